#include "config/root_app_view.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <functional>

#include "config/app_theme.h"
#include "config/kavri_inactivity_watchdog.h"
#include "config/pos_route_activity_observer.h"
#include "config/settings_wiring.h"
#include "config/theme_transition.h"
#include "core/database/pos_database.h"
#include "core/platform/preference_store.h"
#include "core/database/shifts_store.h"
#include "core/services/inactivity_guard_service.h"
#include "core/services/kavri_locale_controller.h"
#include "core/services/sound_service.h"
#include "providers/auth_provider.h"
#include "providers/keyboard_provider.h"
#include "providers/settings_provider.h"
#include "utils/log.h"
#include "views/auth/lock_screen_dialog.h"
#include "views/sales_screen/sales_screen.h"
#include "views/setup/setup_wizard_screen.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/modal_keyboard_host.h"
#include "views/widgets/sideways_wheel.h"
#include "views/widgets/virtual_keyboard.h"

namespace {

// Hands the presses and releases below the root to the keyboard state without consuming them:
// those the page's background passes up to the window, and those on the field that has the focus,
// which takes its press for itself (a touch on it brings a hidden keyboard back). The keypads'
// keys leave the focus where it is, so a touch on them stays the keypad's.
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
        if (!widget || widget->window() != _area->window())
            return false;
        if (!widget->isWindow() && widget != QApplication::focusWidget())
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

// A page of the start, on the dark ground the window opens on.
QWidget* startPage(QWidget* parent, const QString& name)
{
    auto* page = new QWidget(parent);
    page->setObjectName(name);
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, QColor(0x0B, 0x0F, 0x17));
    page->setPalette(palette);
    return page;
}

QWidget* progressView(QWidget* parent)
{
    QWidget* page = startPage(parent, QStringLiteral("rootProgressView"));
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

// A page that says why the station cannot go on: `name` prefixes its parts' object names.
// `retry` adds a button that tries again before the one that quits.
QWidget* errorView(QWidget* parent, const QString& name, const QString& title, const QString& hint,
                   const std::function<void()>& retry = {})
{
    QWidget* page = startPage(parent, name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(48, 48, 48, 48);
    layout->setSpacing(20);
    auto* heading = new QLabel(title, page);
    heading->setObjectName(name + QStringLiteral("Title"));
    heading->setStyleSheet(QStringLiteral("color: #F87171; font-size: 26px; font-weight: 700;"));
    heading->setAlignment(Qt::AlignCenter);
    auto* message = new QLabel(page);
    message->setObjectName(name + QStringLiteral("Message"));
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message->setStyleSheet(QStringLiteral("color: #F1F5F9; font-size: 17px;"));
    auto* advice = new QLabel(hint, page);
    advice->setObjectName(name + QStringLiteral("Hint"));
    advice->setWordWrap(true);
    advice->setAlignment(Qt::AlignCenter);
    advice->setStyleSheet(QStringLiteral("color: #94A3B8; font-size: 15px;"));
    const auto button = [page](const QString& text, const QString& objectName, const char* background) {
        auto* b = new QPushButton(text, page);
        b->setObjectName(objectName);
        b->setMinimumSize(220, 56);
        b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; font-size: 17px; font-weight: 600; border-radius: 10px; }"
                                        "QPushButton:focus { border: 3px solid #93C5FD; }")
                             .arg(QLatin1String(background)));
        return b;
    };
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch();
    if (retry) {
        QPushButton* again = button(QStringLiteral("Réessayer"), name + QStringLiteral("Retry"), "#2563EB");
        QObject::connect(again, &QPushButton::clicked, page, retry, Qt::QueuedConnection);
        buttons->addWidget(again);
    }
    QPushButton* quit = button(QStringLiteral("Quitter"), name + QStringLiteral("Quit"), retry ? "#475569" : "#2563EB");
    QObject::connect(quit, &QPushButton::clicked, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    buttons->addWidget(quit);
    buttons->addStretch();
    layout->addStretch();
    layout->addWidget(heading);
    layout->addWidget(message);
    layout->addWidget(advice);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    layout->addStretch();
    return page;
}

QWidget* databaseErrorView(QWidget* parent)
{
    return errorView(parent, QStringLiteral("rootDatabaseError"), QStringLiteral("Base de données inaccessible"),
        QStringLiteral("Aucune donnée n'a été modifiée. Corrigez la cause indiquée ci-dessus (mise à jour du logiciel, "
                       "disque plein ou dossier protégé, caisse déjà ouverte sur ce poste), puis relancez l'application."));
}

QWidget* usersErrorView(QWidget* parent, const std::function<void()>& retry)
{
    return errorView(parent, QStringLiteral("rootUsersError"), QStringLiteral("Opérateurs inaccessibles"),
        QStringLiteral("Aucune donnée n'a été modifiée et la configuration initiale n'est pas proposée : la caisse a des opérateurs "
                       "qu'elle ne peut pas lire. Vérifiez le disque et le dossier de la caisse, puis touchez « Réessayer »."),
        retry);
}

} // namespace

KavriPosApp::KavriPosApp(AuthProvider* auth, SettingsProvider& settings, SettingsWiring& wiring, RootHolderServices services,
                         QWidget* parent)
    : QWidget(parent)
    , _settings(settings)
    , _database(*services.checked().database)
{
    setObjectName(QStringLiteral("rootView"));
    setWindowTitle(QStringLiteral("Kavri POS"));
    if (!auth) {
        _ownedAuth = std::make_unique<AuthProvider>(_database, *services.sounds, &wiring);
        auth = _ownedAuth.get();
    }
    _auth = auth;
    AuthProvider::provide(this, _auth);
    // Inside the host's window, dialogs parented to that window find the same state.
    if (window() != this)
        AuthProvider::provide(window(), _auth);
    _holders = std::make_unique<RootHolders>(_settings, services);
    _holders->provideOn(this);
    _holders->setAppOpener([this](const QString& appId, bool replaceTop) { return openApp(appId, replaceTop) != nullptr; });
    _routes = new PosRouteActivityObserver(this);
    _routes->watchDialogsOver(this);
    _theme = new ThemeTransition(200, this);

    _keyboard = std::make_unique<VirtualKeyboardProvider>(PreferenceStore::instance());
    VirtualKeyboardProvider::provide(this, _keyboard.get());
    // Dialogs parented to the host's window type through it too (their own keyboard panels).
    if (window() != this)
        VirtualKeyboardProvider::provide(window(), _keyboard.get());
    SettingsProvider* store = &_settings;
    _keyboard->setSoundsMasterSource([store] { return store->soundsMaster(); });
    // Every on-screen keyboard's keys click through the station's sounds.
    SoundService* sounds = services.checked().sounds;
    VirtualKeyboard::setClickPlayer([sounds] { sounds->playClick(true); });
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
    new ModalKeyboardHost(*_keyboard, this);
    column->addWidget(_keyboardView);
    // Docked under the pages, the keys take half a low screen's height from them: a field
    // tapped low in a scrolling page (the set-up wizard's) is brought above them.
    DialogKeyboard::keepFieldInSight(this, _keyboard.get());
    new PointerForwarder(this, *_keyboard);
    SidewaysWheel::installOnce();

    _watchdog = new KavriInactivityWatchdog(content, &wiring, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_watchdog);

    connect(&_settings, &SettingsProvider::changed, this, &KavriPosApp::_rebuild);
    connect(&_settings, &SettingsProvider::changed, _watchdog, &KavriInactivityWatchdog::settingsChanged);
    connect(_auth, &AuthProvider::changed, this, &KavriPosApp::_rebuild);
    // The language controller lays the application out and sets its font itself; the pages
    // are built again so that their texts follow.
    connect(&KavriLocaleController::instance(), &KavriLocaleController::changed, this, &KavriPosApp::_rebuild);
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        _appState = QGuiApplication::applicationState();
        connect(gui, &QGuiApplication::applicationStateChanged, this, &KavriPosApp::didChangeAppLifecycleState);
    }
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &KavriPosApp::didDetach);
    _rebuild();
}

KavriPosApp::~KavriPosApp()
{
    for (const QPointer<QWidget>& page : std::as_const(_pushed))
        if (page)
            disconnect(page, nullptr, this, nullptr);
    // The pages and the keyboard view read the holders below: they go first.
    delete _watchdog;
    _watchdog = nullptr;
    // So do the dialogs still over the window (one closed but not yet deleted, or the window
    // closed under them): their own keys read the keyboard service, which goes next.
    QList<QPointer<QWidget>> dialogs;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isWindow())
            dialogs << child;
    for (const QPointer<QWidget>& dialog : std::as_const(dialogs))
        delete dialog.data();
    if (_keyboard)
        _keyboard->dispose();
    VirtualKeyboard::setClickPlayer({});
    _holders->dispose();
}

void KavriPosApp::setSettingsError(const QString& message)
{
    _settingsError = message;
    // The stores' messages end with their own full stop.
    QString reason = message.trimmed();
    while (reason.endsWith(u'.'))
        reason.chop(1);
    _errorBanner->setText(QStringLiteral("Les réglages n'ont pas pu être chargés : %1. Les réglages par défaut sont utilisés.")
                              .arg(reason));
    _errorBanner->setVisible(!message.isEmpty());
    _rebuild();
}

void KavriPosApp::setDatabaseError(const QString& message)
{
    _databaseError = message;
    _showDatabaseError();
    _rebuild();
}

void KavriPosApp::_showDatabaseError()
{
    if (!_databaseErrorPage)
        return;
    if (auto* label = _databaseErrorPage->findChild<QLabel*>(QStringLiteral("rootDatabaseErrorMessage")))
        label->setText(QStringLiteral("La base de données de cette caisse n'a pas pu être ouverte : %1").arg(_databaseError));
}

void KavriPosApp::_showUsersError()
{
    if (!_usersErrorPage)
        return;
    if (auto* label = _usersErrorPage->findChild<QLabel*>(QStringLiteral("rootUsersErrorMessage")))
        label->setText(QStringLiteral("Les opérateurs de cette caisse n'ont pas pu être lus : %1").arg(_auth->usersReadError().value_or(QString())));
}

QWidget* KavriPosApp::currentPage() const
{
    return _navigator->currentWidget();
}

KavriPosApp::HomePage KavriPosApp::homePageFor(bool settingsLoaded, bool usersLoaded, bool setupCompleted, bool needsInitialAdmin,
                                               bool dedicatedRole, bool usersUnreadable)
{
    if (!settingsLoaded || !usersLoaded)
        return HomePage::progress;
    // Operators that could not be read leave an empty list: that is no shop without operators,
    // and the first-run setup would make whoever stands at the till an administrator.
    if (usersUnreadable)
        return HomePage::usersError;
    if (setupCompleted && !needsInitialAdmin)
        return dedicatedRole ? HomePage::dedicatedApp : HomePage::salesScreen;
    return HomePage::setupWizard;
}

void KavriPosApp::_rebuild()
{
    const bool settingsReady = _settings.isLoaded() || !_settingsError.isEmpty();
    _homePage = !_databaseError.isEmpty()
        ? HomePage::databaseError
        : homePageFor(settingsReady, _auth->isInitialized(), _settings.isSetupCompleted(), _auth->needsInitialAdminSetup(),
                      !dedicatedAppFor(_settings.deviceRole()).isEmpty(), _auth->usersReadError().has_value());
    const int dark = _settings.isDarkMode() ? 1 : 0;
    if (dark != _installedTheme) {
        _installedTheme = dark;
        _theme->apply(dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
    }
    QWidget* page = _page(_homePage);
    if (_homePage != HomePage::dedicatedApp && _appPage) {
        _navigator->removeWidget(_appPage);
        _appPage->deleteLater();
        _appPage = nullptr;
    }
    if (page != _homeRoute) {
        // A new home page takes the old one's place under the pushed pages.
        if (_homeRoute)
            _routes->didReplace(page, _homeRoute);
        else
            _routes->didPush(page, nullptr);
        _homeRoute = page;
    }
    _showTop();
}

void KavriPosApp::_showTop()
{
    QWidget* top = _homeRoute;
    for (const QPointer<QWidget>& page : std::as_const(_pushed))
        if (page)
            top = page;
    if (top && _navigator->currentWidget() != top)
        _navigator->setCurrentWidget(top);
}

void KavriPosApp::pushPage(QWidget* page)
{
    if (!page || _pushed.contains(page))
        return;
    QWidget* below = _navigator->currentWidget();
    _navigator->addWidget(page);
    _pushed.append(page);
    // A page that deletes itself leaves the stack.
    connect(page, &QObject::destroyed, this, [this, page] {
        _pushed.removeAll(QPointer<QWidget>());
        _routes->didRemove(page);
        _showTop();
    });
    _routes->didPush(page, below);
    _showTop();
}

void KavriPosApp::popPage()
{
    while (!_pushed.isEmpty() && !_pushed.constLast())
        _pushed.removeLast();
    if (_pushed.isEmpty())
        return;
    QWidget* page = _pushed.takeLast();
    disconnect(page, nullptr, this, nullptr);
    _navigator->removeWidget(page);
    page->hide();
    page->deleteLater();
    _showTop();
    _routes->didPop(page, _navigator->currentWidget());
}

void KavriPosApp::didChangeAppLifecycleState(Qt::ApplicationState state)
{
    const Qt::ApplicationState previous = _appState;
    _appState = state;
    // Back in the foreground: the idle countdown starts again.
    if (state == Qt::ApplicationActive && previous != Qt::ApplicationActive)
        InactivityGuardService::recordActivity();
}

void KavriPosApp::didDetach()
{
    // Nothing waits on it: the process may end right after.
    try {
        PosDatabase& database = _database;
        // Closed by the update's exit step, which has reconciled already: never reopen it.
        if (!database.isDatabaseOpen())
            return;
        database.shifts().reconcileStaleShifts(std::nullopt, true);
    } catch (const std::exception& error) {
        kWarning("KavriPosApp") << "Stale shifts not reconciled on exit:" << error.what();
    }
}

QWidget* KavriPosApp::_page(HomePage page)
{
    if (page == HomePage::dedicatedApp) {
        const QString appId = dedicatedAppFor(_settings.deviceRole());
        // Another role's app goes: the kiosk keeps its timers only while it is shown.
        if (_appPage && _appPageId != appId) {
            _navigator->removeWidget(_appPage);
            _appPage->deleteLater();
            _appPage = nullptr;
        }
        if (!_appPage) {
            _appPage = _createApp(appId);
            _appPageId = appId;
            _navigator->addWidget(_appPage);
        }
        return _appPage;
    }
    QPointer<QWidget>* slot = nullptr;
    switch (page) {
    case HomePage::dedicatedApp:
        break;
    case HomePage::progress:
        slot = &_progressPage;
        break;
    case HomePage::salesScreen:
        slot = &_salesPage;
        break;
    case HomePage::setupWizard:
        slot = &_setupPage;
        break;
    case HomePage::databaseError:
        slot = &_databaseErrorPage;
        break;
    case HomePage::usersError:
        slot = &_usersErrorPage;
        break;
    }
    if (!*slot) {
        QWidget* widget = nullptr;
        if (page == HomePage::progress)
            widget = progressView(_navigator);
        else if (page == HomePage::salesScreen)
            widget = new SalesScreen(_navigator);
        else if (page == HomePage::databaseError)
            widget = databaseErrorView(_navigator);
        else if (page == HomePage::usersError)
            widget = usersErrorView(_navigator, [auth = QPointer<AuthProvider>(_auth)] {
                if (auth)
                    auth->reloadUsers();
            });
        else
            widget = new SetupWizardScreen(_navigator);
        _navigator->addWidget(widget);
        *slot = widget;
        if (page == HomePage::databaseError)
            _showDatabaseError();
    }
    // The reason may change at each try.
    if (page == HomePage::usersError)
        _showUsersError();
    return *slot;
}
