/*
 * Runs the till's main screen: it picks between a blank waiting page, an embedded lock screen and
 * the working page, and keeps the top bar and workspace in step with settings, shift, sync and
 * login. Change signals from those holders lead to _redraw, which derives the page from the login
 * state and builds what is missing. Start-up runs once after the first show and ends, when the
 * catalogue is loaded, in the request to open a shift. Unlocks pass through _redraw as well, which
 * queues the steps owed to the new operator. An application-wide event filter feeds keys, activity
 * and workspace resizes into the screen.
 */
#include "views/sales_screen/sales_screen.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/root_holders.h"
#include "core/hardware/barcode_scanner_listener.h"
#include "core/hardware/barcode_scanner_service.h"
#include "core/hardware/print_queue_service.h"
#include "core/hardware/printer_service.h"
#include "core/hardware/tpe_service.h"
#include "core/services/inactivity_guard_service.h"
#include "providers/auth_provider.h"
#include "providers/cart_provider.h"
#include "providers/catalog_provider.h"
#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"
#include "providers/shift_provider.h"
#include "providers/sync_status_provider.h"
#include "utils/log.h"
#include "views/auth/lock_screen_dialog.h"
#include "views/restaurant/table_access_gate.h"
#include "views/sales_screen/hospitality_top_bar.h"
#include "views/sales_screen/retail_top_bar.h"
#include "views/sales_screen/sales_message_bar.h"
#include "views/sales_screen/sales_screen_openers.h"
#include "views/shifts/shift_dialog.h"
#include "views/widgets/quillon_drawer.h"
#include "views/widgets/standard_order_view.h"

namespace {

QString css(const QColor& colour)
{
    return colour.name(QColor::HexArgb);
}

// The dark colour of the lock pages, the blank waiting page included.
QColor lockColour()
{
    return QColor::fromRgb(10, 13, 19);
}

} // namespace

SalesScreen::SalesScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("salesScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _pages = new QStackedWidget(this);
    layout->addWidget(_pages);

    _blankPage = new QWidget(_pages);
    _blankPage->setObjectName(QStringLiteral("salesBlankPage"));
    _blankPage->setAttribute(Qt::WA_StyledBackground);
    _blankPage->setStyleSheet(QStringLiteral("#salesBlankPage { background: %1; }").arg(css(lockColour())));
    _pages->addWidget(_blankPage);

    _bar = new SalesMessageBar(this);

    _scanRetryTimer.setSingleShot(true);
    _scanRetryTimer.setInterval(150);
    connect(&_scanRetryTimer, &QTimer::timeout, this, &SalesScreen::_drainScans);

    // A cart change does not redraw the screen from here; it only reaches the two handlers for the
    // pending weight and the lookup ticket.
    if (RootHolders* h = holders()) {
        SettingsProvider& settings = h->settings();
        connect(&settings, &SettingsProvider::changed, this, &SalesScreen::_redraw);
        connect(&h->shift(), &ShiftProvider::changed, this, &SalesScreen::_redraw);
        connect(&h->sync(), &SyncProvider::changed, this, &SalesScreen::_redraw);
        connect(&h->cart(), &CartProvider::changed, this, &SalesScreen::_dropPendingWeightIfTicketEnded);
        connect(&h->cart(), &CartProvider::changed, this, &SalesScreen::_followLookupTicket);
        // Stored now so that the first working redraw finds the same signature and does not take
        // start-up for a change of mode. The floor plan flag below therefore needs the same rule
        // as _onModeChanged.
        _modeSignature = _computeModeSignature();
        _showFloorPlan = settings.posOperatingMode() != PosOperatingMode::supermarket && settings.isTableServiceMode();
    }
    if (AuthProvider* auth = AuthProvider::of(this)) {
        // With an operator already logged in, both flags start true, so the first _redraw sees
        // neither a first unlock nor a hand-over.
        _sessionUnlocked = auth->currentUser().has_value() && !auth->isLocked();
        _unlockedAtLastRedraw = _sessionUnlocked;
        connect(auth, &AuthProvider::changed, this, &SalesScreen::_redraw);
    }
    InactivityGuardService::recordActivity();
    _keyClock.start();
    _lineKeyHold.setSingleShot(true);
    // Installed on the application, so eventFilter sees the events of widgets outside this screen
    // too and has to sort them out itself. The destructor takes it off again.
    qApp->installEventFilter(this);
}

SalesScreen::~SalesScreen()
{
    qApp->removeEventFilter(this);
    // The guard's drawer state is static and outlives the screen: left at open, it would go on
    // describing a drawer that no longer exists.
    if (_drawer && _drawer->isVisible())
        InactivityGuardService::setDrawerOpen(false);
}

RootHolders* SalesScreen::holders() const
{
    return RootHolders::of(this);
}

bool SalesScreen::_isLoggedInAndUnlocked() const
{
    AuthProvider* auth = AuthProvider::of(this);
    return auth && auth->currentUser().has_value() && !auth->isLocked();
}

// Supermarket mode wins over the hospitality setting: with both on, the answer is still false and
// the retail bar is used.
bool SalesScreen::_isHospitalityLayout() const
{
    RootHolders* h = holders();
    if (!h)
        return false;
    const SettingsProvider& s = h->settings();
    return s.posOperatingMode() != PosOperatingMode::supermarket && s.isHospitalityMode();
}

// Joins the four mode flags into one comparable text, so _redraw can tell a change of mode from
// other settings changes. Table service in a hospitality shop, without fast food, reads
// "true:true:false:false".
QString SalesScreen::_computeModeSignature() const
{
    RootHolders* h = holders();
    if (!h)
        return QString();
    const SettingsProvider& s = h->settings();
    auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    return QStringList{flag(s.isHospitalityMode()), flag(s.isTableServiceMode()), flag(s.isFastFoodMode()),
                       flag(s.posOperatingMode() == PosOperatingMode::supermarket)}
        .join(u':');
}

// ---------------------------------------------------------------------------------------------
// Start-up

void SalesScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    _redraw();
    // The flag is set before the timer is queued, so hiding and showing the screen again only
    // redraws it. The zero delay lets this show event finish before the loads begin.
    if (!_initScheduled) {
        _initScheduled = true;
        QPointer<SalesScreen> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->_initData();
        });
    }
}

// Order matters: the login attempt comes first so that the cart has its cashier name, then the
// services, then the loads. Without holders there is nothing to load and start-up counts as done.
void SalesScreen::_initData()
{
    RootHolders* h = holders();
    AuthProvider* auth = AuthProvider::of(this);
    if (!h) {
        _startupDone = true;
        return;
    }
    SettingsProvider& settings = h->settings();
    CartProvider& cart = h->cart();

    // 1. Single-operator login: the till opens without a PIN, but the session holds no right,
    // so every protected action still asks for one (the authentication state sees to it).
    if (auth && (!auth->currentUser() || auth->isLocked()) && settings.singleUser() && !settings.lockAfterSale()) {
        const bool ok = auth->autoLoginSingleOperator();
        if (ok && auth->currentUser()) {
            cart.setCashierName(auth->currentUser()->name);
            _sessionUnlocked = true;
            _autoLoginFailed = false;
            InactivityGuardService::recordActivity();
        } else {
            // Ends the wait on the blank page: the _redraw below then falls through to the lock
            // screen, where the operator can log in by hand.
            _autoLoginFailed = true;
        }
        _redraw();
    }

    // 2. Services started without waiting.
    PrintQueueService::instance().attachDatabaseListener();
    PrintQueueService::instance().refresh();
    cart.refreshActivePricingRules();
    h->sync().checkStatus();
    PrinterService::instance().probePrinterStatus();
    TpeService::instance().probeTpeStatus();

    // 3. Loads: the shift and the restaurant state are read in place, the catalogue on a
    // worker; the prompt waits for all of them.
    h->shift().loadActiveShift();
    // _promptShiftOpeningIfRequired returns early until this is set, so an unlock made before the
    // shift was read cannot ask for a shift that may already be open.
    _activeShiftLoaded = true;
    if (_isHospitalityLayout()) {
        h->restaurant().loadRestaurantData();
        cart.loadPersistedOpenTabs();
        _switchFastFoodCounterIfNeeded();
    }
    // The load may end after this screen is gone. The continuation runs in the application's
    // thread, with qApp as its context, and the guarded pointer turns it into a no-op once the
    // screen is destroyed.
    QPointer<SalesScreen> self(this);
    h->catalog().loadCatalog().then(qApp, [self] {
        if (self)
            self->_finishStartup();
    });
}

void SalesScreen::_finishStartup()
{
    _startupDone = true;
    // When nobody is logged in yet, the prompt is left to _afterUnlock.
    if (_isLoggedInAndUnlocked()) {
        _sessionUnlocked = true;
        _promptShiftOpeningIfRequired();
    }
}

// Moves a fast-food till to a takeaway counter ticket unless the active one already belongs to a
// table or a call number. An empty id or number counts as none, just like an unset one.
void SalesScreen::_switchFastFoodCounterIfNeeded()
{
    RootHolders* h = holders();
    if (!h)
        return;
    const SettingsProvider& s = h->settings();
    if (s.posOperatingMode() == PosOperatingMode::supermarket || !s.isFastFoodMode())
        return;
    CartProvider& cart = h->cart();
    const OrderTab& tab = cart.activeTab();
    const bool hasTable = tab.tableId && !tab.tableId->isEmpty();
    const bool hasCall = tab.callNumber && !tab.callNumber->isEmpty();
    if (!hasTable && !hasCall)
        cart.openOrSwitchToCounterTab(QStringLiteral("takeaway"));
}

// Two flags keep this to one dialog: _shiftPromptPending covers the 350 ms pause,
// _isShiftPromptOpen the time the dialog is up. Callers may therefore ask freely, from start-up
// and from an unlock.
void SalesScreen::_promptShiftOpeningIfRequired()
{
    RootHolders* h = holders();
    if (!h || _isShiftPromptOpen || _shiftPromptPending || !_activeShiftLoaded)
        return;
    if (!_isLoggedInAndUnlocked() || h->shift().hasActiveShift())
        return;
    // A short pause lets an unlock settle; two requests in that time show one dialog.
    _shiftPromptPending = true;
    QPointer<SalesScreen> self(this);
    QTimer::singleShot(350, this, [self] {
        if (!self)
            return;
        self->_shiftPromptPending = false;
        // The conditions are tested again because the pause is long enough for the till to be
        // locked or a shift to be opened.
        RootHolders* holders = self->holders();
        if (!holders || self->_isShiftPromptOpen || holders->shift().hasActiveShift() || !self->_isLoggedInAndUnlocked())
            return;
        // Raised before the dialog is opened and lowered on each way out: an answer, no dialog
        // created, or the dialog destroyed without an answer. A flag left up would block later
        // prompts for the life of the screen.
        self->_isShiftPromptOpen = true;
        ShiftDialog* dialog = ShiftDialog::openFor(self, 0, true, [self](const QString& answer) {
            if (!self)
                return;
            self->_isShiftPromptOpen = false;
            if (answer == u"switch_user")
                self->_showLockScreen(false);
        });
        if (!dialog)
            self->_isShiftPromptOpen = false;
        else
            QObject::connect(dialog, &QObject::destroyed, self, [self] {
                if (self)
                    self->_isShiftPromptOpen = false;
            });
    });
}

// ---------------------------------------------------------------------------------------------
// Locking

void SalesScreen::_afterUnlock(const QString& name)
{
    // The new name goes to the cart first, ahead of the shift prompt and the draining of waiting
    // scans, so neither starts under the previous cashier's name.
    if (RootHolders* h = holders())
        h->cart().setCashierName(name);
    InactivityGuardService::recordActivity();
    _promptShiftOpeningIfRequired();
    _drainScans();
}

// The check the last operator left open stays the active ticket across the lock: whoever
// unlocks the till now goes back to the plan unless the access rule lets them open that table.
void SalesScreen::_leaveTableTheOperatorMayNotOpen()
{
    RootHolders* h = holders();
    if (!h)
        return;
    CartProvider& cart = h->cart();
    const OrderTab& active = cart.activeTab();
    // Only a ticket tied to a table is subject to the access rule; a counter ticket stays active
    // for the next operator.
    if (!active.isTableOrder() || !active.tableId)
        return;
    const std::optional<RestaurantTable> table = h->restaurant().findTableById(*active.tableId);
    if (!table || TableAccessGate::evaluate(this, h->settings(), cart, *table).canOpen)
        return;
    // The table selection is cleared and the ticket switched before the plan is shown, so the plan
    // does not open with the refused table still active.
    h->restaurant().selectTable(std::nullopt);
    cart.openOrSwitchToCounterTab(QStringLiteral("takeaway"));
    if (h->settings().hasFloorPlanWorkspace())
        setShowFloorPlan(true);
}

// Locks the till or ends the session, then asks for a login. A plain lock hands the cart's cashier
// name to the dialog; a logout passes none.
void SalesScreen::_showLockScreen(bool logout)
{
    AuthProvider* auth = AuthProvider::of(this);
    if (!auth)
        return;
    if (logout)
        auth->logout();
    else
        auth->lock();
    std::optional<QString> name;
    if (!logout && holders())
        name = holders()->cart().cashierName();
    QPointer<SalesScreen> self(this);
    LockScreenDialog::show(this, name, [self](const QString& unlockedName) {
        if (self)
            self->_afterUnlock(unlockedName);
    });
}

// ---------------------------------------------------------------------------------------------
// Redraw: the page, the mode, the bar and the workspace

void SalesScreen::_redraw()
{
    // Drawing builds widgets and may set off another change signal. Such a nested call is dropped
    // rather than drawn inside the half-finished one, so the flag must be lowered again before the
    // end.
    if (_isRedrawing)
        return;
    _isRedrawing = true;
    RootHolders* h = holders();
    AuthProvider* auth = AuthProvider::of(this);
    const bool unlocked = _isLoggedInAndUnlocked();
    // The first login of the session, made on the embedded lock screen: the page that holds it
    // goes at once, before the lock screen's own unlock step could run, so it runs from here.
    const bool firstUnlock = unlocked && !_sessionUnlocked && auth && auth->currentUser();
    // Every unlock hands the till over, whichever lock it ends (the lock screen's own road, the
    // side drawer's, the inactivity lock, the lock after a sale): the check left active is held
    // to the table rule for whoever unlocked.
    const bool handOver = unlocked && !_unlockedAtLastRedraw && auth && auth->currentUser();
    // Updated only after handOver has been computed from the old value; set any earlier, it would
    // make handOver false at each unlock.
    _unlockedAtLastRedraw = unlocked;
    // Once true, this is not lowered by a later lock, unlike _unlockedAtLastRedraw. That is what
    // keeps the working page in place under a lock dialog in the middle of a session.
    if (unlocked)
        _sessionUnlocked = true;
    else {
        _scanQueue.clear(); // held under a dialog, they were for the cashier who left, not whoever unlocks
        _heldLookupCode.reset();
        _pendingScaleWeightKg.reset();
        if (auto* listView = findChild<StandardOrderView*>())
            listView->dropPendingWeight();
        ++_scanEpoch;
    }
    // Before the first login, a single-operator till shows blank while the automatic login is
    // still to come, and the lock screen once it has failed. After a first login the page is
    // working, even while locked. Without holders it is the lock screen whatever the login state.
    Page page = Page::lockScreen;
    const bool singleOperatorWait = h && h->settings().singleUser() && !h->settings().lockAfterSale() && !_autoLoginFailed;
    if (!_sessionUnlocked && !unlocked && singleOperatorWait && auth)
        page = Page::blank;
    else if (_sessionUnlocked || unlocked)
        page = Page::working;
    if (!h)
        page = Page::lockScreen;
    _showPage(page);
    if (page == Page::working) {
        // Compared only for the working page, so a mode changed while the lock screen is up is
        // picked up at the next working redraw.
        const QString signature = _computeModeSignature();
        if (signature != _modeSignature) {
            _modeSignature = signature;
            _onModeChanged();
        }
        _rebuildTopBar();
        _relayoutWorkspace();
    }
    _isRedrawing = false;
    // Queued ahead of the first-unlock step and outside the redraw, since leaving the table
    // changes the cart and may switch the workspace. The login is checked again in case the till
    // was locked in between.
    if (handOver) {
        QPointer<SalesScreen> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self && self->_isLoggedInAndUnlocked())
                self->_leaveTableTheOperatorMayNotOpen();
        });
    }
    if (firstUnlock) {
        // Copied now, as the current user may have changed by the time the queued step runs.
        const QString name = auth->currentUser()->name;
        QPointer<SalesScreen> self(this);
        QTimer::singleShot(0, this, [self, name] {
            if (!self || !self->_isLoggedInAndUnlocked())
                return;
            self->_afterUnlock(name);
            if (AuthProvider* current = AuthProvider::of(self))
                LockScreenDialog::showLoginNotice(self->window(), current->currentUser(), name);
        });
    }
}

void SalesScreen::_onModeChanged()
{
    RootHolders* h = holders();
    if (!h)
        return;
    const SettingsProvider& s = h->settings();
    // A change of mode puts the workspace back to the new mode's starting view, whatever the
    // operator had open.
    _showFloorPlan = s.posOperatingMode() != PosOperatingMode::supermarket && s.isTableServiceMode();
    if (_isHospitalityLayout()) {
        // This runs inside _redraw, where nested redraws are dropped, so the load waits for the
        // next turn of the event loop.
        QPointer<SalesScreen> self(this);
        QTimer::singleShot(0, this, [self] {
            if (!self || !self->holders())
                return;
            self->holders()->restaurant().loadRestaurantData();
            self->_switchFastFoodCounterIfNeeded();
        });
    }
}

// The lock and working pages are built on first need; the blank one exists from the constructor
// on. The working page is then kept for good, while the lock page is thrown away after a login.
void SalesScreen::_showPage(Page page)
{
    if (page == Page::lockScreen && !_lockPage) {
        _lockPage = new QWidget(_pages);
        _lockPage->setObjectName(QStringLiteral("salesLockPage"));
        _lockPage->setAttribute(Qt::WA_StyledBackground);
        _lockPage->setStyleSheet(QStringLiteral("#salesLockPage { background: %1; }").arg(css(lockColour())));
        auto* column = new QVBoxLayout(_lockPage);
        column->setContentsMargins(0, 0, 0, 0);
        _pages->addWidget(_lockPage);
        // With a lock dialog already open, the page stays a plain dark backdrop instead of holding
        // a second login form.
        if (!LockScreenDialog::isOpen()) {
            // No unlock step of its own: its login reaches `_redraw`, which hides this page and
            // runs the first unlock's step before the lock screen could.
            _lockScreen = new LockScreenDialog(AuthProvider::of(this), std::nullopt, true, {}, _lockPage);
            column->addWidget(_lockScreen);
            _lockScreen->show();
        }
    }
    if (page == Page::working && !_workingPage)
        _buildWorkingScreen();
    _page = page;
    QWidget* target = page == Page::blank ? _blankPage : page == Page::lockScreen ? _lockPage : _workingPage;
    _pages->setCurrentWidget(target);
    if (page == Page::working && _lockPage) {
        // The embedded lock screen ends after its own login notice has been handled.
        QPointer<QWidget> lockPage(_lockPage);
        // Cleared at once although the widget is deleted later, so that a new request for the lock
        // page builds a fresh one instead of reusing one about to go.
        _lockPage = nullptr;
        QTimer::singleShot(0, this, [lockPage] {
            if (lockPage)
                lockPage->deleteLater();
        });
    }
}

// Stacks the top bar holder, a one-pixel divider and the workspace, which takes the remaining
// height. The scanner listener wraps this content and is itself the page put in the stack.
void SalesScreen::_buildWorkingScreen()
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("salesWorkingContent"));
    content->setFocusPolicy(Qt::StrongFocus);
    _workingColumn = new QVBoxLayout(content);
    _workingColumn->setContentsMargins(0, 0, 0, 0);
    _workingColumn->setSpacing(0);
    _topBarHolder = new QWidget(content);
    _topBarHolder->setObjectName(QStringLiteral("salesTopBarHolder"));
    auto* barLayout = new QVBoxLayout(_topBarHolder);
    barLayout->setContentsMargins(0, 0, 0, 0);
    _workingColumn->addWidget(_topBarHolder);
    _divider = new QFrame(content);
    _divider->setObjectName(QStringLiteral("salesTopBarDivider"));
    _divider->setFixedHeight(1);
    _divider->setStyleSheet(QStringLiteral("background: %1;").arg(css(AppTheme::borderOf(this))));
    _workingColumn->addWidget(_divider);
    _workspaceHolder = new QWidget(content);
    _workspaceHolder->setObjectName(QStringLiteral("salesWorkspace"));
    auto* workspaceLayout = new QVBoxLayout(_workspaceHolder);
    workspaceLayout->setContentsMargins(0, 0, 0, 0);
    _workingColumn->addWidget(_workspaceHolder, 1);
    // The layout choice follows the space the workspace really gets.
    _workspaceHolder->installEventFilter(this);

    QPointer<SalesScreen> self(this);
    _scannerListener = new BarcodeScannerListener(BarcodeScannerService::instance(), content, [self](const QString& code) {
        if (self)
            self->_onBarcodeScanned(code);
    });
    // The keys of a burst typed on the focused pad never reach this screen after the first: that
    // first one ("-" of an AZERTY "6") must not go on to take a unit off the line.
    connect(&BarcodeScannerService::instance(), &BarcodeScannerService::padKeysTakenAsScan, this, [this] { _lineKeyHold.stop(); });
    _workingPage = _scannerListener;
    _workingPage->setObjectName(QStringLiteral("salesWorkingPage"));
    _pages->addWidget(_workingPage);

    _drawer = new QuillonDrawer(this);
    // Keeps the inactivity guard informed of the drawer's state as it opens and closes; the
    // destructor covers a screen that goes while it is open.
    connect(_drawer, &QuillonDrawer::openChanged, this, [](bool open) { InactivityGuardService::setDrawerOpen(open); });
    // Delayed until the page is in place: the content needs the keyboard focus so that keys reach
    // the screen before anything is clicked.
    QTimer::singleShot(0, content, [content] { content->setFocus(); });
}

// The holder has at most one bar. If its class already suits the layout it is asked to redraw
// itself; otherwise it is replaced, for instance when a shop goes from supermarket to hospitality
// mode.
void SalesScreen::_rebuildTopBar()
{
    if (!_topBarHolder)
        return;
    const bool hospitality = _isHospitalityLayout();
    const char* wanted = hospitality ? "HospitalityTopBar" : "RetailTopBar";
    QWidget* current = _topBarHolder->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (current && QString::fromLatin1(current->metaObject()->className()) == QLatin1String(wanted)) {
        // Called by name because the two bars share no type here beyond QWidget; it works only
        // while scheduleRebuild stays invokable in both.
        QMetaObject::invokeMethod(current, "scheduleRebuild");
    } else {
        if (current)
            delete current;
        QWidget* bar = hospitality ? static_cast<QWidget*>(new HospitalityTopBar(this, _topBarHolder))
                                   : static_cast<QWidget*>(new RetailTopBar(this, _topBarHolder));
        _topBarHolder->layout()->addWidget(bar);
    }
    _divider->setVisible(!hospitality);
    const QColor page = hospitality ? AppTheme::backgroundOf(this) : AppTheme::surfaceOf(this);
    _workingPage->setAttribute(Qt::WA_StyledBackground);
    _workingPage->setStyleSheet(QStringLiteral("#salesWorkingPage { background: %1; }").arg(css(page)));
}

void SalesScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The other two pages have no workspace to lay out.
    if (_page == Page::working)
        _relayoutWorkspace();
}

// ---------------------------------------------------------------------------------------------
// Message bars

void SalesScreen::showBar(const QString& text, AppTheme::Outcome outcome, int width, int durationMs, const QString& iconName)
{
    _bar->showMessage(text, outcome, width, durationMs, iconName);
}

void SalesScreen::hideBar()
{
    _bar->hideNow();
}

// The cashier reads a fixed warning; the name in what goes only to the debug log.
void SalesScreen::reportUnavailable(const char* what)
{
    kDebug("SalesScreen") << "screen not available:" << what;
    showBar(QStringLiteral("Écran non disponible sur ce poste."), AppTheme::Outcome::warning, 380);
}

// ---------------------------------------------------------------------------------------------
// Screen-wide inputs: keys to the shortcut handler, presses as activity

bool SalesScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Sees events for the whole application, so each branch first checks whether the event
    // concerns this screen. Apart from key presses, the result is false and the event goes on to
    // its target.
    const QEvent::Type type = event->type();
    if (watched == _workspaceHolder && type == QEvent::Resize) {
        _relayoutWorkspace();
        return false;
    }
    // A layout change held back while a dialog was up is taken up once that dialog hides, one
    // event loop turn later so that the hiding is complete.
    if (type == QEvent::Hide && _relayoutWaitsFor && watched == _relayoutWaitsFor.data()) {
        QTimer::singleShot(0, this, &SalesScreen::_relayoutAfterDialog);
        return false;
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove) {
        // isAncestorOf holds only within one window, so the mouse over a separate dialog does not
        // count as activity here.
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && (widget == this || isAncestorOf(widget)))
            InactivityGuardService::recordActivity();
        return false;
    }
    if (type != QEvent::KeyPress || _page != Page::working || !isVisible())
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    // Each key once: on the focused widget (or on the window when nothing has the focus), not
    // again on the parents it propagates to.
    QWidget* focus = QApplication::focusWidget();
    const bool onFocus = focus ? widget == focus : true;
    // Keys typed in another window, such as a dialog, are left alone, so they cannot set off the
    // screen's shortcuts.
    if (!onFocus || !(widget == window() || widget == this || isAncestorOf(widget)))
        return false;
    // The result decides the key's fate: true stops it here, false lets the focused widget have
    // it.
    return _handleKeyEvent(static_cast<QKeyEvent*>(event));
}
