#include "config/root_app_view.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/kavri_inactivity_watchdog.h"
#include "config/settings_wiring.h"
#include "providers/auth_provider.h"
#include "providers/keyboard_provider.h"
#include "providers/settings_provider.h"
#include "views/auth/keyboard_attach_hook.h"
#include "views/auth/lock_screen_dialog.h"
#include "views/sales_screen/sales_screen.h"
#include "views/setup/setup_wizard_screen.h"
#include "views/widgets/virtual_keyboard.h"

namespace {

// Hands every press and release below the root to the keyboard state without consuming it.
class PointerForwarder : public QObject {
public:
    PointerForwarder(QWidget* area, VirtualKeyboardProvider& keyboard)
        : QObject(area), _area(area), _keyboard(keyboard)
    {
        qApp->installEventFilter(this);
    }
    ~PointerForwarder() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->isWindow() || !(widget == _area->window()))
            return false;
        if (type == QEvent::MouseButtonPress)
            _keyboard.handleGlobalPointerDown();
        else
            _keyboard.handleGlobalPointerUp();
        return false;
    }

private:
    QWidget* _area;
    VirtualKeyboardProvider& _keyboard;
};

QWidget* progressView(QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("rootProgressView"));
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, QColor(0x0B, 0x0F, 0x17));
    page->setPalette(palette);
    auto* layout = new QVBoxLayout(page);
    auto* indicator = new QProgressBar(page);
    indicator->setObjectName(QStringLiteral("rootProgressIndicator"));
    indicator->setRange(0, 0);
    indicator->setTextVisible(false);
    indicator->setFixedWidth(160);
    layout->addStretch();
    layout->addWidget(indicator, 0, Qt::AlignCenter);
    layout->addStretch();
    return page;
}

} // namespace

KavriPosApp::KavriPosApp(AuthProvider* auth, SettingsProvider& settings, SettingsWiring& wiring, QWidget* parent)
    : QWidget(parent)
    , _settings(settings)
{
    setObjectName(QStringLiteral("rootView"));
    setWindowTitle(QStringLiteral("Kavri POS"));
    if (!auth) {
        _ownedAuth = std::make_unique<AuthProvider>(nullptr, &wiring);
        auth = _ownedAuth.get();
    }
    _auth = auth;
    AuthProvider::provide(this, _auth);

    _keyboard = std::make_unique<VirtualKeyboardProvider>();
    SettingsProvider* store = &_settings;
    _keyboard->setSoundsMasterSource([store] { return store->soundsMaster(); });
    VirtualKeyboardProvider* keyboard = _keyboard.get();
    KeyboardAttachHook::install(
        [keyboard](const KeyboardAttachHook::Request& request) {
            VirtualKeyboardProvider::AttachOptions options;
            options.autoShow = request.autoShow;
            if (!request.hint.isEmpty())
                options.hint = request.hint;
            options.isNumeric = request.isNumeric;
            options.isObscure = request.isObscure;
            keyboard->attach(request.field, options);
        },
        [keyboard](QLineEdit* field) { keyboard->detach(field); });

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _errorBanner = new QLabel(content);
    _errorBanner->setObjectName(QStringLiteral("rootSettingsError"));
    _errorBanner->setWordWrap(true);
    _errorBanner->setStyleSheet(QStringLiteral("background:#B91C1C;color:white;padding:8px;font-weight:bold;"));
    _errorBanner->hide();
    column->addWidget(_errorBanner);
    _navigator = new QStackedWidget(content);
    _navigator->setObjectName(QStringLiteral("rootNavigator"));
    column->addWidget(_navigator, 1);
    _keyboardView = new VirtualKeyboard(*_keyboard, true, content);
    column->addWidget(_keyboardView);
    new PointerForwarder(this, *_keyboard);

    _watchdog = new KavriInactivityWatchdog(content, &wiring, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_watchdog);

    connect(&_settings, &SettingsProvider::changed, this, &KavriPosApp::_rebuild);
    connect(&_settings, &SettingsProvider::changed, _watchdog, &KavriInactivityWatchdog::settingsChanged);
    connect(_auth, &AuthProvider::changed, this, &KavriPosApp::_rebuild);
    _rebuild();
}

KavriPosApp::~KavriPosApp()
{
    KeyboardAttachHook::install({}, {});
    // The pages and the keyboard view read the holders below: they go first.
    delete _watchdog;
    _watchdog = nullptr;
    if (_keyboard)
        _keyboard->dispose();
}

void KavriPosApp::setSettingsError(const QString& message)
{
    _settingsError = message;
    _errorBanner->setText(QStringLiteral("Les réglages n'ont pas pu être chargés : %1. Les réglages par défaut sont utilisés.")
                              .arg(message));
    _errorBanner->setVisible(!message.isEmpty());
    _rebuild();
}

QWidget* KavriPosApp::currentPage() const
{
    return _navigator->currentWidget();
}

KavriPosApp::HomePage KavriPosApp::homePageFor(bool settingsLoaded, bool usersLoaded, bool setupCompleted, bool needsInitialAdmin)
{
    if (!settingsLoaded || !usersLoaded)
        return HomePage::progress;
    if (setupCompleted && !needsInitialAdmin)
        return HomePage::salesScreen;
    return HomePage::setupWizard;
}

void KavriPosApp::_rebuild()
{
    const bool settingsReady = _settings.isLoaded() || !_settingsError.isEmpty();
    _homePage = homePageFor(settingsReady, _auth->isInitialized(), _settings.isSetupCompleted(), _auth->needsInitialAdminSetup());
    const int dark = _settings.isDarkMode() ? 1 : 0;
    if (dark != _installedTheme) {
        _installedTheme = dark;
        AppTheme::install(dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
    }
    QWidget* page = _page(_homePage);
    if (_navigator->currentWidget() != page)
        _navigator->setCurrentWidget(page);
}

QWidget* KavriPosApp::_page(HomePage page)
{
    QPointer<QWidget>* slot = nullptr;
    switch (page) {
    case HomePage::progress:
        slot = &_progressPage;
        break;
    case HomePage::salesScreen:
        slot = &_salesPage;
        break;
    case HomePage::setupWizard:
        slot = &_setupPage;
        break;
    }
    if (!*slot) {
        QWidget* widget = nullptr;
        if (page == HomePage::progress)
            widget = progressView(_navigator);
        else if (page == HomePage::salesScreen)
            widget = new SalesScreen(_navigator);
        else
            widget = new SetupWizardScreen(_navigator);
        _navigator->addWidget(widget);
        *slot = widget;
    }
    return *slot;
}
