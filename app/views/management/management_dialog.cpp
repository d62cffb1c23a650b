/*
 * Builds the modal back-office window and drives it: which page shows, which tab is open, and how
 * a refresh runs. The constructor connects the ManagementContext signals before it starts the
 * first load, so the status, banner and counts follow from them. A navigation click goes through
 * selectTab for its gate, then showTab, which builds a tab on first use. A manual refresh is a
 * chain: reload, ERP pull if the link is on, reload. Steps that resume after a dialog or a worker
 * check a QPointer to the window first, and done() closes the context before the window goes.
 */
#include "views/management/management_dialog.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "providers/auth_provider.h"
#include "providers/catalog_provider.h"
#include "providers/keyboard_provider.h"
#include "providers/settings_provider.h"
#include "utils/log.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/management/management_context.h"
#include "views/management/management_header.h"
#include "views/management/warehouse_management_dialog.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/shifts/shift_fitted_label.h"
#include "views/widgets/product_grid_notice.h"

namespace {

// The ERP pull of a manual refresh is given up after this; the catalogue goes on alone.
constexpr int kErpPullTimeoutMs = 20000;

// HexArgb writes #AARRGGBB, a form Qt style sheets read, so a translucent theme colour keeps its
// alpha: black at alpha 128 gives #80000000. Plain name() would drop the alpha.
QString css(const QColor& colour)
{
    return colour.name(QColor::HexArgb);
}

} // namespace

ManagementDialog::ManagementDialog(int initialTab, QWidget* parent)
    : QDialog(parent)
    , _context(new ManagementContext(this))
    , _selectedTab(initialTab)
{
    setObjectName(QStringLiteral("managementDialog"));
    setModal(true);
    setWindowTitle(QStringLiteral("Administration & gestion · KAVRI"));
    _context->setWindow(this);
    // The frame has to exist before the connections below, as their slots touch _header, _nav,
    // _content and _banner without a null check.
    buildFrame();
    connect(_context, &ManagementContext::loadingChanged, this, &ManagementDialog::refreshStatus);
    connect(_context, &ManagementContext::dataChanged, this, [this] {
        refreshCounts();
        refreshStatus();
    });
    connect(_context, &ManagementContext::loadFinished, this, &ManagementDialog::refreshStatus);
    // RootHolders::of can give null. The header then gets a fixed label and _settingsConnection
    // stays empty, which done() may still pass to disconnect.
    if (SettingsProvider* settings = RootHolders::of(this) ? &RootHolders::of(this)->settings() : nullptr) {
        _header->setWarehouseLabel(ManagementHeader::warehouseLabel(*settings));
        // The label follows the settings while the window is open.
        _settingsConnection = connect(settings, &SettingsProvider::changed, this, [this, settings] {
            _header->setWarehouseLabel(ManagementHeader::warehouseLabel(*settings));
        });
    } else {
        _header->setWarehouseLabel(QStringLiteral("Magasin Principal (Local)"));
    }
    // No gate on the first tab: the opener passed the management gate already.
    showTab(initialTab);
    refreshCounts();
    refreshStatus();
    // Started last, when the signals are connected and a tab is in place, so that no change of the
    // load goes unseen.
    _context->loadData(false);
}

// The context is a child and outlives this body, so it is closed here for a window deleted without
// done(). After a normal closing this is the second close().
ManagementDialog::~ManagementDialog()
{
    _context->close();
}

// Stacks the window as one column: header, strip slot, then the body row, which takes the height
// left over. The pages and widgets made here stay for the life of the window; later calls only
// switch or move them.
void ManagementDialog::buildFrame()
{
    // The #managementDialog selector keeps the background to the window; a bare rule would spread
    // to the child widgets.
    setStyleSheet(QStringLiteral("#managementDialog { background: %1; }").arg(css(AppTheme::backgroundOf(this))));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    _header = new ManagementHeader(this);
    outer->addWidget(_header);
    connect(_header, &ManagementHeader::closeRequested, this, &QDialog::reject);
    connect(_header, &ManagementHeader::refreshRequested, this, &ManagementDialog::handleManualRefresh);
    connect(_header, &ManagementHeader::warehouseRequested, this, &ManagementDialog::openWarehouseDialog);

    _stripSlot = new QVBoxLayout;
    _stripSlot->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(_stripSlot);

    _bodyRow = new QHBoxLayout;
    _bodyRow->setContentsMargins(0, 0, 0, 0);
    _bodyRow->setSpacing(0);
    outer->addLayout(_bodyRow, 1);

    // The navigation gets no layout here. applyLayout puts it in _stripSlot or at the left of
    // _bodyRow, and moves it when the form changes.
    _nav = new ManagementNav(this);
    _nav->setEntries(tabEntries());
    connect(_nav, &ManagementNav::tabRequested, this, &ManagementDialog::selectTab);
    _divider = new QFrame(this);
    _divider->setObjectName(QStringLiteral("managementNavDivider"));
    _divider->setFixedWidth(1);
    _divider->setStyleSheet(QStringLiteral("background: %1;").arg(css(AppTheme::borderOf(this))));
    // Added before _content, so that a navigation inserted at index 0 later gives navigation,
    // divider, content from left to right.
    _bodyRow->addWidget(_divider);

    _content = new QStackedWidget(this);
    _content->setObjectName(QStringLiteral("managementContent"));
    _bodyRow->addWidget(_content, 1);

    _progressPage = new QWidget(_content);
    _progressPage->setObjectName(QStringLiteral("managementProgress"));
    auto* progressColumn = new QVBoxLayout(_progressPage);
    progressColumn->addStretch(1);
    auto* bar = new QProgressBar(_progressPage);
    // A range from 0 to 0 turns the bar into an endless busy indicator without a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(220, 6);
    progressColumn->addWidget(bar, 0, Qt::AlignHCenter);
    auto* wait = new QLabel(QStringLiteral("Chargement…"), _progressPage);
    wait->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(css(AppTheme::textMutedOf(this))));
    progressColumn->addWidget(wait, 0, Qt::AlignHCenter);
    progressColumn->addStretch(1);
    _content->addWidget(_progressPage);

    _mainPage = new QWidget(_content);
    auto* mainColumn = new QVBoxLayout(_mainPage);
    mainColumn->setContentsMargins(0, 0, 0, 0);
    mainColumn->setSpacing(0);
    _banner = new QFrame(_mainPage);
    _banner->setObjectName(QStringLiteral("managementErrorBanner"));
    const QColor amber = AppTheme::accentOrangeOf(this);
    // Each arg() replaces every occurrence of the lowest marker left, so three calls fill both
    // rgba() groups, the 0.14 fill and the 0.45 border.
    _banner->setStyleSheet(QStringLiteral("#managementErrorBanner { background: rgba(%1, %2, %3, 0.14); border-bottom: 1px solid rgba(%1, %2, %3, 0.45); }")
                               .arg(amber.red())
                               .arg(amber.green())
                               .arg(amber.blue()));
    auto* bannerRow = new QHBoxLayout(_banner);
    bannerRow->setContentsMargins(14, 6, 10, 6);
    bannerRow->setSpacing(10);
    auto* warning = new QLabel(_banner);
    warning->setPixmap(glyphIcon(QStringLiteral("warning"), amber, 20).pixmap(20, 20));
    bannerRow->addWidget(warning);
    _bannerText = new ShiftFittedLabel(_banner);
    _bannerText->setObjectName(QStringLiteral("managementErrorText"));
    _bannerText->setElides(true);
    // Ignored lets a long error shrink to the width left in the row instead of claiming its full
    // length. refreshStatus puts the whole text in the tooltip.
    _bannerText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _bannerText->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; font-weight: 600;").arg(css(AppTheme::textOf(this))));
    bannerRow->addWidget(_bannerText, 1);
    _retry = new QPushButton(QStringLiteral("Réessayer"), _banner);
    _retry->setObjectName(QStringLiteral("managementRetry"));
    _retry->setMinimumHeight(40);
    _retry->setCursor(Qt::PointingHandCursor);
    _retry->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 10px; padding: 0 14px; font-weight: 800; }"
                                         "QPushButton:focus { border: 2px solid %2; }")
                              .arg(css(amber), css(AppTheme::textOf(this))));
    // Repeats the opening load with the same argument. It does not pass through
    // handleManualRefresh, so no ERP pull follows.
    connect(_retry, &QPushButton::clicked, this, [this] { _context->loadData(false); });
    bannerRow->addWidget(_retry);
    mainColumn->addWidget(_banner);
    _tabStack = new QStackedWidget(_mainPage);
    _tabStack->setObjectName(QStringLiteral("managementTabs"));
    // Shown when buildTab knows no tab for an index, so that the previous tab does not stay on
    // screen under a new selection.
    _emptyTab = new QWidget(_tabStack);
    _emptyTab->setObjectName(QStringLiteral("managementEmptyTab"));
    _tabStack->addWidget(_emptyTab);
    mainColumn->addWidget(_tabStack, 1);
    _content->addWidget(_mainPage);
    // A first layout without keyboard inset, so that the navigation has its place before the
    // window is shown. It needs the header, navigation, divider and both slots made above;
    // showEvent works the layout out again with the actual inset.
    applyLayout(layoutFor(hostSize(), 0));
}

// Swaps the whole main page for the progress page during a load; the tabs stay alive behind it.
// The banner is held back meanwhile, so a retry does not run under the error of the load before.
void ManagementDialog::refreshStatus()
{
    const bool loading = _context->isLoading();
    _content->setCurrentWidget(loading ? _progressPage : _mainPage);
    const QString error = _context->loadError();
    _banner->setVisible(!loading && !error.isEmpty());
    // Filled even without an error, which leaves empty brackets in the label. bannerText() checks
    // that the banner is shown before it returns this.
    const QString text = QStringLiteral("Certaines données n'ont pas pu être chargées (") + error + u')';
    _bannerText->setText(text);
    _bannerText->setToolTip(text);
}

// The counts go by position, not by tab index, so this walks the same tabEntries() list that
// setEntries was given. Index 7 stands third there, so the third value is the number of
// categories. Tabs 0 and 4 both count the sales.
void ManagementDialog::refreshCounts()
{
    const ManagementData& d = _context->data();
    QList<std::optional<int>> counts;
    for (const ManagementTabEntry& entry : tabEntries()) {
        switch (entry.index) {
        case 0: counts << int(d.sales.size()); break;
        case 1: counts << int(d.products.size()); break;
        case 2: counts << int(d.customers.size()); break;
        case 3: counts << int(d.shifts.size()); break;
        case 4: counts << int(d.sales.size()); break;
        case 5: counts << int(d.stockMovements.size()); break;
        case 6: counts << int(d.suppliers.size()); break;
        case 7: counts << int(d.categories.size()); break;
        case 8: counts << int(d.productReturns.size()); break;
        // An entry without a count still needs its place in the list, or the values after it would
        // move up to the wrong entries.
        default: counts << std::nullopt; break;
        }
    }
    _nav->setCounts(counts);
}

bool ManagementDialog::isProgressShown() const
{
    return _content->currentWidget() == _progressPage;
}

bool ManagementDialog::isBannerShown() const
{
    // isHidden() reads the banner's own state, while isVisible() would also be false as long as
    // the window itself is not on screen. The progress page can cover a banner that is not hidden,
    // hence the second test.
    return !_banner->isHidden() && !isProgressShown();
}

QString ManagementDialog::bannerText() const
{
    return isBannerShown() ? _bannerText->text() : QString();
}

// A passed gate is remembered in the context, so the question is not asked again on the next
// visit. A refusal returns before showTab, so neither _selectedTab nor the navigation has changed
// and nothing needs undoing.
void ManagementDialog::selectTab(int tabIndex)
{
    QPointer<ManagementDialog> self(this);
    if (tabIndex == 4 && !_context->costAndProfitUnlocked()) {
        const auto who = SupervisorAuthDialog::ensurePermission(this, QStringLiteral("Rapports & Marges"),
                                                                QStringLiteral("Autorisation requise pour consulter les coûts d'achat et marges bénéficiaires."),
                                                                QStringLiteral("viewCostAndProfit"));
        // The window may have been closed or deleted by the time the answer comes. The order
        // matters: isVisible() touches this object, so self has to be tested before it.
        if (!who || !self || !isVisible())
            return;
        _context->setCostAndProfitUnlocked();
    }
    if (tabIndex == 3 && !_context->sessionsUnlocked()) {
        AuthProvider* auth = AuthProvider::of(this);
        // Either permission opens the sessions without a question: a user holding just
        // closeZReport goes straight in. Without an AuthProvider mayRead is false, and the
        // supervisor dialog decides.
        const bool mayRead = auth && (auth->hasPermission(QStringLiteral("viewXReport")) || auth->hasPermission(QStringLiteral("closeZReport")));
        if (!mayRead) {
            const auto who = SupervisorAuthDialog::ensurePermission(this, QStringLiteral("Sessions & Clôtures Z"),
                                                                    QStringLiteral("Autorisation requise pour consulter l'historique des sessions de caisse."),
                                                                    QStringLiteral("viewXReport"));
            if (!who || !self || !isVisible())
                return;
        }
        _context->setSessionsUnlocked();
    }
    showTab(tabIndex);
}

// Tabs are kept in _tabs by index, so coming back to one finds it as it was left. An unknown index
// gives null, is not stored, and falls back to _emptyTab.
void ManagementDialog::showTab(int tabIndex)
{
    _selectedTab = tabIndex;
    _nav->setSelected(tabIndex);
    QWidget* tab = _tabs.value(tabIndex);
    if (!tab) {
        tab = buildTab(tabIndex);
        if (tab) {
            _tabs.insert(tabIndex, tab);
            _tabStack->addWidget(tab);
        }
    }
    _tabStack->setCurrentWidget(tab ? tab : _emptyTab);
}

void ManagementDialog::handleManualRefresh()
{
    // _refreshRunning covers the chain from the first reload to the end of the pull, _erpSyncing
    // just the pull. A call in between is dropped and gets no manualRefreshFinished of its own.
    if (_erpSyncing || _refreshRunning)
        return;
    _refreshRunning = true;
    // A load already running takes this one as its follow-up: wait for that one too.
    const bool folded = _context->isLoadInFlight();
    // folded has to be read before this call; afterwards an older load could not be told from the
    // one asked for here.
    _context->loadData(true);
    afterFirstReload(folded);
}

// Waits for the load that carries the refresh. Say load A was running at the click: its
// loadFinished comes first, the queued check finds follow-up B in flight and waits once more with
// false, and the end of B leads to pullErp(). If nothing is in flight after A, the pull starts at
// once.
void ManagementDialog::afterFirstReload(bool secondWait)
{
    QPointer<ManagementDialog> self(this);
    // Receiver for a single loadFinished: deleting it cuts the connection. As a child of the
    // window it also goes away with it when no load ends.
    auto* once = new QObject(this);
    connect(_context, &ManagementContext::loadFinished, once, [self, once, secondWait] {
        once->deleteLater();
        if (!self)
            return;
        // Queued: the context starts its follow-up load right after this signal.
        QTimer::singleShot(0, self, [self, secondWait] {
            if (!self)
                return;
            if (secondWait && self->_context->isLoadInFlight())
                self->afterFirstReload(false);
            else
                self->pullErp();
        });
    });
}

void ManagementDialog::pullErp()
{
    RootHolders* holders = RootHolders::of(this);
    const SettingsProvider* settings = holders ? &holders->settings() : nullptr;
    if (!settings || !settings->isDolibarrEnabled() || settings->dolibarrUrl().trimmed().isEmpty()) {
        // Without the link the refresh ends after its first reload. The flag is cleared before the
        // signal, so a slot may start the next refresh straight away.
        _refreshRunning = false;
        emit manualRefreshFinished();
        return;
    }
    _erpSyncing = true;
    _header->setSyncing(true);
    QPointer<ManagementDialog> self(this);
    // The watcher and the timer each hold a copy of finish, so the flag is shared between them and
    // the first to arrive wins. If the pull ends after 3 s, the timer at 20 s finds it set and
    // does nothing; after a timeout the same holds for the late watcher.
    auto ended = std::make_shared<bool>(false);
    auto finish = [self, ended](const QString& warning) {
        if (*ended)
            return;
        *ended = true;
        if (!warning.isEmpty())
            kWarning("ManagementDialog").nospace() << "Dolibarr background refresh warning: " << warning;
        if (self)
            self->endErpPull();
    };
    QFuture<void> pull;
    // An exception thrown before a future is returned ends the pull through finish() too, so the
    // flags are reset and the second reload still runs.
    try {
        pull = holders->catalog().refreshFromDolibarr(true);
    } catch (const std::exception& error) {
        finish(QString::fromUtf8(error.what()));
        return;
    }
    // Unparented, so that the end of a pull after the window closed finds nothing to update.
    auto* watcher = new QFutureWatcher<void>;
    // The watcher is its own context object, which keeps this connection independent of the
    // window, and it deletes itself because no parent will.
    QObject::connect(watcher, &QFutureWatcher<void>::finished, watcher, [watcher, finish] {
        watcher->deleteLater();
        finish(QString());
    });
    // Set after the connect, as the end of a future that is already finished could otherwise be
    // missed.
    watcher->setFuture(pull);
    // Running out of time does not stop the pull; it only ends the wait for it. With this as
    // context, the timer is dropped if the window is destroyed.
    QTimer::singleShot(kErpPullTimeoutMs, this, [finish] {
        finish(QStringLiteral("délai de %1 s dépassé").arg(kErpPullTimeoutMs / 1000));
    });
}

// Both flags are down before the reload and the signal, so a new refresh is possible from then on.
// The signal follows the loadData call directly, without waiting for loadFinished.
void ManagementDialog::endErpPull()
{
    _erpSyncing = false;
    _header->setSyncing(false);
    _refreshRunning = false;
    _context->loadData(true);
    emit manualRefreshFinished();
}

// Unlike the gated tabs, this remembers no unlock here and calls ensurePermission at each opening.
void ManagementDialog::openWarehouseDialog()
{
    QPointer<ManagementDialog> self(this);
    const auto who = SupervisorAuthDialog::ensurePermission(this, QStringLiteral("Gestion des Dépôts & Entrepôts"),
                                                            QStringLiteral("Autorisation requise pour gérer les dépôts et entrepôts."),
                                                            QStringLiteral("stockAudit"));
    if (!who || !self || !isVisible())
        return;
    WarehouseManagementDialog::showOver(this, [self] {
        if (self)
            self->_context->loadData(true);
    });
}

void ManagementDialog::done(int result)
{
    // Nothing more reaches the tabs once the window is going: no reload, no late answer.
    _context->close();
    // The window object may live on after it has closed, so the label's connection is cut by hand.
    disconnect(_settingsConnection);
    if (VirtualKeyboardProvider* keyboard = VirtualKeyboardProvider::of(this)) {
        QPointer<VirtualKeyboardProvider> provider(keyboard);
        QPointer<QWidget> active(keyboard->activeField());
        // Worked out now, while the field still exists: it may be gone when the queued call below
        // runs.
        const bool ours = active && isAncestorOf(active);
        // After the current event, as the field may be the one that closed the window.
        QTimer::singleShot(0, keyboard, [provider, active, ours] {
            if (!provider)
                return;
            // Detaches only if the same field still holds the keyboard; another one may have taken
            // it in the meantime.
            if (ours && active && provider->activeField() == active)
                provider->detach(active);
            // Depends on ours and not on active, which is null once the field was destroyed; the
            // keyboard has to go in that case too.
            if (ours && provider->isVisible())
                provider->hide();
        });
    }
    // Comes last because it hides the window and emits finished(); whoever listens finds the
    // context already closed.
    QDialog::done(result);
}

// QDialog would answer Enter by clicking a default button, and push buttons in a dialog, such as
// _retry, are candidates by default. Accepting the event here stops that.
void ManagementDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter belongs to the tab's fields and lists; only Escape closes the window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
