/*
 * Runs the modal lookup window and keeps its three tabs, header, vehicle strip and optional
 * on-screen keyboard in step. The shared AutoPartsLookupState is the single source for the current
 * tab: clicks change the state, and its change signal brings the tab bar and pages into line. Size
 * and compact mode are worked out afresh when the host window resizes, the keyboard changes or the
 * dialog is shown. However the dialog ends, the state is closed first, so that work finishing late
 * can tell nobody is waiting for it.
 */
#include "views/pos/widgets/auto_parts_lookup_dialog.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "providers/keyboard_provider.h"
#include "views/pos/widgets/auto_parts_lookup_header.h"
#include "views/pos/widgets/auto_parts_lookup_state.h"
#include "views/pos/widgets/auto_parts_lookup_tab_bar.h"
#include "views/pos/widgets/auto_parts_make_model_tab.h"
#include "views/pos/widgets/auto_parts_part_actions.h"
#include "views/pos/widgets/auto_parts_parts_panel.h"
#include "views/pos/widgets/auto_parts_reference_tab.h"
#include "views/pos/widgets/auto_parts_vehicle_strip.h"
#include "views/pos/widgets/auto_parts_vin_tab.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/virtual_keyboard.h"

// Both the keyboard provider and the host window can be null. Without a provider no keyboard panel
// is made; without a host the size comes from the screen.
AutoPartsLookupDialog::AutoPartsLookupDialog(const AutoPartsLookupServices& services, std::optional<VehicleInfo> initialVehicle, QWidget* parent)
    : QDialog(parent)
    , _keyboard(VirtualKeyboardProvider::of(parent))
    , _host(parent ? parent->window() : nullptr)
{
    setObjectName(QStringLiteral("AutoPartsLookupDialog"));
    setWindowTitle(QStringLiteral("CATALOGUE PIÈCES AUTO"));
    setModal(true);
    setStyleSheet(QStringLiteral("#AutoPartsLookupDialog { background: %1; }").arg(CartViews::colourText(AppTheme::backgroundOf(this))));
    _state = new AutoPartsLookupState(services, std::move(initialVehicle), this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _header = new AutoPartsLookupHeader(_keyboard, this);
    column->addWidget(_header);
    _strip = new AutoPartsVehicleStrip(*_state, this);
    column->addWidget(_strip);
    _tabBar = new AutoPartsLookupTabBar(this);
    column->addWidget(_tabBar);
    _pages = new QStackedWidget(this);
    _pages->setObjectName(QStringLiteral("autoPartsLookupPages"));
    // The tabs scroll inside whatever height is left: the dialog never outgrows its window.
    _pages->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    // The order of insertion is the tab number: syncFromState() and keyboardTarget() address these
    // pages as 0, 1 and 2.
    _pages->addWidget(new AutoPartsVinTab(*_state, _pages));
    _pages->addWidget(new AutoPartsMakeModelTab(*_state, _pages));
    _pages->addWidget(new AutoPartsReferenceTab(*_state, _pages));
    column->addWidget(_pages, 1);
    if (_keyboard) {
        // A modal dialog blocks the window's docked keyboard: it carries its own.
        _keyboardPanel = new VirtualKeyboard(*_keyboard, false, this);
        column->addWidget(_keyboardPanel);
        // Showing the keyboard changes both the height rule and the compact rule, so the whole
        // dialog is fitted again and not just the header button.
        connect(_keyboard, &VirtualKeyboardProvider::changed, this, [this] {
            _header->keyboardChanged();
            refit();
        });
    }

    connect(_header, &AutoPartsLookupHeader::closeRequested, this, &QDialog::reject);
    connect(_header, &AutoPartsLookupHeader::consigneRequested, this,
        [this] { AutoPartsPartActions::promptConsigneAddition(*_state, AutoPartsPartActions::manualConsigneGroup(), this); });
    connect(_header, &AutoPartsLookupHeader::keyboardToggled, this, &AutoPartsLookupDialog::toggleKeyboard);
    // A click does not switch the page directly. It sets the tab in the state, whose changed
    // signal leads to syncFromState(); requests made by the state itself take the same way.
    connect(_tabBar, &AutoPartsLookupTabBar::tabClicked, _state, &AutoPartsLookupState::setCurrentTab);
    connect(_state, &AutoPartsLookupState::tabRequested, _state, &AutoPartsLookupState::setCurrentTab);
    connect(_state, &AutoPartsLookupState::changed, this, &AutoPartsLookupDialog::syncFromState);
    if (_host)
        _host->installEventFilter(this);
    syncFromState();
    refit();
    // Comes last, when the signals are connected and the widgets exist, so that changes it reports
    // reach the dialog.
    _state->bootstrap();
}

AutoPartsLookupDialog::~AutoPartsLookupDialog()
{
    // The children go after this body: their keyboard and window events must not reach us.
    if (_keyboard)
        disconnect(_keyboard, nullptr, this, nullptr);
    if (_host)
        _host->removeEventFilter(this);
    // Repeats what done() does, for a dialog that is destroyed without having been finished.
    _state->close();
}

void AutoPartsLookupDialog::show(QWidget* context, const std::optional<VehicleInfo>& initialVehicle)
{
    RootHolders& holders = RootHolders::require(context);
    AutoPartsLookupServices services;
    services.cart = &holders.cart();
    services.catalog = &holders.catalog();
    services.database = &holders.database();
    services.settings = &holders.settings();
    services.sounds = &holders.sounds();
    services.parts = &AutoPartsService::instance();
    // exec() runs an event loop of its own, in which the parent window may be destroyed and take
    // the dialog with it. The QPointer is then null and the delete below does nothing.
    QPointer<AutoPartsLookupDialog> dialog = new AutoPartsLookupDialog(services, initialVehicle, context ? context->window() : nullptr);
    dialog->exec();
    delete dialog.data();
}

// Takes 98 % by 97 % of the area within fixed limits: 1260 x 780 gives 1234 x 756, and 1900 x 1060
// is cut to 1460 x 940. The lower limits are themselves capped by the area, so a 700 px wide one
// gives 700 and not 760. With the keyboard shown the full height is used.
QSize AutoPartsLookupDialog::sizeFor(QSize area, bool keyboardShown)
{
    const int w = area.width();
    const int h = area.height();
    const int width = qBound(qMin(w, 760), int(w * 0.98), 1460);
    const int height = keyboardShown ? h : qBound(qMin(h, 560), int(h * 0.97), 940);
    return { width, height };
}

void AutoPartsLookupDialog::refit()
{
    QSize area;
    if (_host)
        area = _host->size();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry().size();
    else
        area = QSize(1280, 800);
    area -= QSize(20, 20);
    const bool keyboardShown = _keyboard && _keyboard->isVisible();
    const QSize size = sizeFor(area, keyboardShown);
    if (size != this->size())
        resize(size);
    if (_host) {
        const QPoint centre = _host->mapToGlobal(QPoint(_host->width() / 2, _host->height() / 2));
        move(centre.x() - size.width() / 2, centre.y() - size.height() / 2);
    }
    // Applied here as well as in resizeEvent(), because the keyboard can change the mode while the
    // size stays the same and no resize event follows.
    applyCompact(isCompactFor(size.height(), keyboardShown));
}

void AutoPartsLookupDialog::applyCompact(bool compact)
{
    _compact = compact;
    _header->setCompact(compact);
    _strip->setCompact(compact);
    _tabBar->setCompact(compact);
}

void AutoPartsLookupDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    applyCompact(isCompactFor(height(), _keyboard && _keyboard->isVisible()));
}

void AutoPartsLookupDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    refit();
}

bool AutoPartsLookupDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The host is only observed: the event goes on to the base class, so the window still handles
    // its own resize.
    if (watched == _host && event->type() == QEvent::Resize)
        refit();
    return QDialog::eventFilter(watched, event);
}

// The state's tab is clamped to the existing pages, and each widget is set only if it differs,
// which makes the call cheap on changes that have nothing to do with tabs.
void AutoPartsLookupDialog::syncFromState()
{
    const int tab = qBound(0, _state->currentTab(), 2);
    if (_tabBar->current() != tab)
        _tabBar->setCurrent(tab);
    if (_pages->currentIndex() != tab)
        _pages->setCurrentIndex(tab);
}

// Chooses the field the keyboard will type into. With an active vehicle, the first two tabs prefer
// the parts panel of the current page if it has one. The result is null when the chosen page holds
// no line edit, and toggleKeyboard() then does nothing.
QLineEdit* AutoPartsLookupDialog::keyboardTarget() const
{
    QWidget* page = _pages->widget(_state->currentTab() == 2 ? 2 : 0);
    if (_state->currentTab() != 2 && _state->activeVehicle()) {
        if (auto* panel = _pages->currentWidget()->findChild<AutoPartsPartsPanel*>())
            page = panel;
    }
    return page ? page->findChild<QLineEdit*>() : nullptr;
}

void AutoPartsLookupDialog::toggleKeyboard()
{
    if (!_keyboard)
        return;
    if (_keyboard->isVisible()) {
        _keyboard->hide();
        return;
    }
    QLineEdit* field = keyboardTarget();
    if (!field)
        return;
    VirtualKeyboardProvider::AttachOptions options;
    options.autoShow = true;
    // The provider receives this callback, so it captures a guarded pointer to the provider and
    // nothing of the dialog.
    QPointer<VirtualKeyboardProvider> keyboard = _keyboard;
    options.onSubmitted = [keyboard] {
        if (keyboard)
            keyboard->hide();
    };
    field->setFocus();
    _keyboard->attach(field, options);
    _keyboard->show();
    _attachedByButton = true;
}

void AutoPartsLookupDialog::releaseKeyboard()
{
    if (!_keyboard)
        return;
    // Guarded pointers, because show() deletes the dialog as soon as exec() returns, possibly
    // before the delayed call below runs; fields already gone are skipped.
    QList<QPointer<QLineEdit>> fields;
    for (QLineEdit* field : findChildren<QLineEdit*>())
        fields.append(field);
    QPointer<VirtualKeyboardProvider> keyboard = _keyboard;
    // After the current event: the field that is attached may be the one whose key closed us.
    QTimer::singleShot(0, keyboard, [keyboard, fields] {
        // The provider is also the timer's context object, so this body does not run once it is
        // destroyed, and `keyboard` needs no test here.
        for (const QPointer<QLineEdit>& field : fields) {
            if (field)
                keyboard->detach(field);
        }
        if (keyboard->isVisible())
            keyboard->hide();
    });
}

// accept() and reject() both end here. The state is closed and the fields are collected before the
// base call, which ends exec() and lets show() delete the dialog.
void AutoPartsLookupDialog::done(int result)
{
    _state->close();
    releaseKeyboard();
    QDialog::done(result);
}
