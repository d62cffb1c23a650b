/*
 * Switches between a locked card and the figures, and builds the chosen view again from one held
 * map whenever the period, the sub-tab or the figures change. A period choice stores its bounds,
 * redraws with the figures held and starts a read; the answer arrives in applyFigures, which
 * replaces the map and redraws. The window's own load enters by the same method. Exports and the
 * printout take the map and the period label as they stand at that moment.
 */
#include "views/management/reports_tab.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "providers/auth_provider.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/management/analytics_cashiers_view.h"
#include "views/management/analytics_daily_view.h"
#include "views/management/analytics_figures.h"
#include "views/management/analytics_overview_view.h"
#include "views/management/analytics_payments_view.h"
#include "views/management/analytics_products_view.h"
#include "views/management/analytics_vat_view.h"
#include "views/management/management_context.h"
#include "views/management/reports_export.h"
#include "views/management/reports_export_menu.h"
#include "views/management/reports_period_bar.h"
#include "views/management/reports_print.h"
#include "views/management/reports_range_dialog.h"
#include "views/management/reports_stats_load.h"
#include "views/management/reports_sub_tab_bar.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

namespace {

const QString kGateTitle = QStringLiteral("Rapports & Marges");
const QString kGateMessage = QStringLiteral("Autorisation requise pour consulter les coûts d'achat et marges bénéficiaires.");
// Tested by refreshAccess and asked of the supervisor in unlockWithSupervisor, so both go by the
// same right.
const QString kPermission = QStringLiteral("viewCostAndProfit");

} // namespace

ReportsTab::ReportsTab(ManagementContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
    setObjectName(QStringLiteral("reportsTab"));
    _load = new ReportsStatsLoad(this);
    // Starts from the figures the window already holds. The second copy shares its storage with
    // the window's map, and the dataChanged handler below relies on that.
    _stats = _context.data().marginStats;
    _adoptedWindowStats = _stats;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    _pages = new QStackedWidget(this);
    // The open page connects to _load, so _load must exist by now; refreshAccess, at the end,
    // needs both pages in the stack.
    _locked = buildLockedCard();
    _open = buildOpenPage();
    _pages->addWidget(_locked);
    _pages->addWidget(_open);
    column->addWidget(_pages);

    connect(_load, &ReportsStatsLoad::loaded, this, &ReportsTab::applyFigures);
    // The figures of the window's load are those of every ticket: they serve the period "Tout"
    // only; another period is read again for its own bounds once the window's load is in.
    connect(&_context, &ManagementContext::dataChanged, this, [this] {
        // isSharedWith compares storage, not contents. A dataChanged about something else finds
        // the map still shared and costs no redraw, while a map with storage of its own is applied
        // even if its figures are equal. Because _adoptedWindowStats holds a reference, writing to
        // the window's map in place detaches it, and the change is noticed.
        const QVariantMap& windowStats = _context.data().marginStats;
        if (_period.code != QLatin1String("ALL") || windowStats.isSharedWith(_adoptedWindowStats))
            return;
        _adoptedWindowStats = windowStats;
        applyFigures(windowStats);
    });
    connect(&_context, &ManagementContext::loadFinished, this, [this] {
        if (_period.code != QLatin1String("ALL"))
            loadFigures();
    });
    // With no provider in reach, access rests on the unlock recorded in the context.
    if (AuthProvider* auth = AuthProvider::of(this))
        connect(auth, &AuthProvider::changed, this, &ReportsTab::refreshAccess);
    refreshAccess();
}

ReportsTab::~ReportsTab() = default;

// The page shown is itself the record of access. No separate flag is kept, so refreshAccess and
// rebuildView cannot disagree with what is on screen.
bool ReportsTab::isOpen() const
{
    return _pages->currentWidget() == _open;
}

bool ReportsTab::isLoadingFigures() const
{
    return _load->isRunning();
}

void ReportsTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window's own gate may have unlocked the tab since it was last shown.
    refreshAccess();
}

// Built once and swapped in by refreshAccess. While this card is up rebuildView returns early, so
// no view is built behind it.
QWidget* ReportsTab::buildLockedCard()
{
    auto* page = new QWidget(this);
    auto* outer = new QVBoxLayout(page);
    outer->addStretch(1);
    auto* card = new QFrame(page);
    card->setObjectName(QStringLiteral("reportsLockedCard"));
    card->setMaximumWidth(440);
    card->setStyleSheet(QStringLiteral("#reportsLockedCard { background: %1; border: 1px solid %2; border-radius: 16px; }")
                            .arg(CartViews::colourText(AppTheme::cardOf(this)), CartViews::colourText(AppTheme::borderOf(this))));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(28, 24, 28, 24);
    column->setSpacing(12);
    auto* lock = CartViews::iconLabel(QStringLiteral("lock"), 48, AppTheme::accentOrangeOf(this), card);
    lock->setAlignment(Qt::AlignCenter);
    column->addWidget(lock);
    auto* title = new QLabel(QStringLiteral("Rapports & Marges protégés"), card);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 18px; font-weight: 800;").arg(CartViews::colourText(AppTheme::textOf(this))));
    column->addWidget(title);
    auto* text = new QLabel(QStringLiteral("Votre profil n'a pas le droit \"Voir Prix d'Achat & Marges\"."), card);
    text->setObjectName(QStringLiteral("reportsLockedText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(CartViews::colourText(AppTheme::textMutedOf(this))));
    column->addWidget(text);
    auto* unlock = new QPushButton(glyphIcon(QStringLiteral("verified_user"), Qt::white, 20), QStringLiteral("Autoriser avec PIN Superviseur"), card);
    unlock->setObjectName(QStringLiteral("reportsUnlock"));
    unlock->setDefault(true);
    CartViews::styleButton(unlock, AppTheme::accentOrangeOf(this), Qt::white, 48, std::nullopt, true);
    connect(unlock, &QPushButton::clicked, this, &ReportsTab::unlockWithSupervisor);
    column->addWidget(unlock);
    outer->addWidget(card, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    return page;
}

QWidget* ReportsTab::buildOpenPage()
{
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(10);
    _periodBar = new ReportsPeriodBar(page);
    _periodBar->showPeriod(_period);
    connect(_periodBar, &ReportsPeriodBar::fixedPeriodChosen, this, [this](const QString& code) { setPeriod(code); });
    connect(_periodBar, &ReportsPeriodBar::customPeriodAsked, this, [this] { pickCustomRange(); });
    ReportsExportMenu::attach(_periodBar->exportsButton(), ReportsExport::of(_context), true,
                              [this](const QString& key) { exportAccountingCsv(key); });
    connect(_periodBar, &ReportsPeriodBar::printAsked, this, &ReportsTab::printAnalyticsReport);
    column->addWidget(_periodBar);
    _subTabs = new ReportsSubTabBar(page);
    connect(_subTabs, &ReportsSubTabBar::selected, this, &ReportsTab::selectSubTab);
    column->addWidget(_subTabs);
    // A thin line under the bars; while the figures of a new period are read it runs as a
    // busy bar, and the figures held stay readable.
    auto* progress = new QProgressBar(page);
    progress->setObjectName(QStringLiteral("reportsLoading"));
    progress->setTextVisible(false);
    progress->setFixedHeight(3);
    progress->setRange(0, 1);
    progress->setValue(0);
    progress->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; } QProgressBar::chunk { background: %2; }")
                                .arg(CartViews::colourText(AppTheme::borderOf(this)), CartViews::colourText(AppTheme::accentBlueOf(this))));
    // A range of 0 to 0 is Qt's busy state, while 0 to 1 with the value 0 draws an empty line. The
    // bar is the context of the connection, which therefore ends with it.
    const auto busy = [progress, this] { progress->setRange(0, _load->isRunning() ? 0 : 1); };
    connect(_load, &ReportsStatsLoad::runningChanged, progress, busy);
    column->addWidget(progress);
    _scroll = new QScrollArea(page);
    _scroll->setObjectName(QStringLiteral("reportsScroll"));
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(_scroll, 1);
    return page;
}

// The tab opens on the user's own right or on the unlock recorded in the context. The view is
// built when the tab goes from locked to open, or when there is none yet; showing an open tab
// again leaves its view and scroll position alone.
void ReportsTab::refreshAccess()
{
    AuthProvider* auth = AuthProvider::of(this);
    const bool open = (auth && auth->hasPermission(kPermission)) || _context.costAndProfitUnlocked();
    // Read before the page is switched, since isOpen looks at the current page.
    const bool wasOpen = isOpen();
    _pages->setCurrentWidget(open ? _open : _locked);
    if (open && (!wasOpen || !_view))
        rebuildView();
}

void ReportsTab::unlockWithSupervisor()
{
    // The tab may be destroyed or hidden by the time the dialog returns. The pointer is tested
    // before isVisible, which would otherwise be called on a deleted object.
    QPointer<ReportsTab> self(this);
    const auto who = SupervisorAuthDialog::ensurePermission(dialogParent(), kGateTitle, kGateMessage, kPermission);
    if (!who || !self || !isVisible())
        return;
    // Recorded in the context rather than in the tab; refreshAccess reads it back on the next line
    // and at each later call.
    _context.setCostAndProfitUnlocked();
    refreshAccess();
}

// The bounds are worked out once from `now` and stored, so the read and a later export use the
// same ones. The first redraw shows the new period's label without waiting for the read, whose
// answer brings a second one.
void ReportsTab::setPeriod(const QString& code, const QDateTime& now)
{
    _period = ReportsPeriod::fixed(code, now);
    _periodBar->showPeriod(_period);
    rebuildView();
    loadFigures();
}

void ReportsTab::pickCustomRange(const QDateTime& now)
{
    // A bound the period lacks gets a default: 604800 seconds are seven days, so at noon on 15
    // March the dialog opens on 8 to 15 March. The 86400 seconds below are one day, which makes 16
    // March the latest day offered.
    const QDate first = _period.start ? _period.start->date() : now.addSecs(-604800).date();
    const QDate last = _period.end ? _period.end->date() : now.date();
    QPointer<ReportsTab> self(this);
    const auto range = ReportsRangeDialog::ask(dialogParent(), first, last, now.addSecs(86400).date());
    if (!self)
        return;
    // Dismissed, the period stays as it is and no read starts; the bar is told again which period
    // holds.
    if (!range) {
        _periodBar->showPeriod(_period);
        return;
    }
    _period = ReportsPeriod::custom(range->first, range->second);
    _periodBar->showPeriod(_period);
    rebuildView();
    loadFigures();
}

// An index outside 0 to 5 is kept as given, but it marks the first tab and reaches the default of
// the switch in rebuildView: 7 checks tab 0 and shows the overview.
void ReportsTab::selectSubTab(int index)
{
    _subTab = index;
    _subTabs->showSelected(index < 0 || index > 5 ? 0 : index);
    // Must come before rebuildView, which notes the scroll position and restores it when above
    // zero. Done afterwards, the new view would open at the offset of the one before.
    if (_scroll)
        _scroll->verticalScrollBar()->setValue(0);
    rebuildView();
}

void ReportsTab::loadFigures()
{
    _load->start(database(), _period);
}

// Both sources of figures end here, the worker's read and the window's load. While the tab is
// locked the map is still stored and the signal still sent; the view follows when access opens.
// The signal comes after the redraw, so a listener finds the new view in place.
void ReportsTab::applyFigures(const QVariantMap& stats)
{
    _stats = stats;
    rebuildView();
    emit figuresChanged();
}

void ReportsTab::rebuildView()
{
    if (!isOpen())
        return;
    // Noted before the old content is taken out, because the bar's range follows its content. The
    // value is put back from a zero timer at the end: set at once, 340 could be clamped to the
    // range of a holder not yet laid out.
    const int scrolled = _scroll->verticalScrollBar()->value();
    // takeWidget gives ownership back, so the old holder has to be deleted here. deleteLater keeps
    // it alive until control returns to the event loop, in case a signal from one of its own
    // widgets led here.
    if (QWidget* old = _scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    // Worked out once for each redraw and shared by the overview and the VAT view, which therefore
    // start from the same net amounts.
    const AnalyticsFigures::Headline headline = AnalyticsFigures::Headline::of(_stats);
    auto* holder = new QWidget();
    holder->setObjectName(QStringLiteral("reportsViewHolder"));
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 16, 0, 16);
    // Built inside the holder, so that they find the window's theme and holders at once.
    _scroll->setWidget(holder);
    // The products view is handed the tab's own _productsState, which stays when the view is
    // replaced. _view is assigned in every branch, so it does not keep pointing at the holder
    // being deleted.
    switch (_subTab) {
    case 1: _view = new AnalyticsProductsView(_stats, _productsState, holder); break;
    case 2: _view = new AnalyticsPaymentsView(_stats, holder); break;
    case 3: _view = new AnalyticsCashiersView(_stats, holder); break;
    case 4: _view = new AnalyticsVatView(_stats, headline.netHt, headline.netTtc, periodLabel(), holder); break;
    case 5: _view = new AnalyticsDailyView(_context, _stats, holder); break;
    default: _view = new AnalyticsOverviewView(_context, _stats, headline, periodLabel(), holder); break;
    }
    column->addWidget(_view);
    // A reload after a sale elsewhere keeps the reader where they were, once the new view is laid out.
    if (scrolled > 0)
        QTimer::singleShot(0, _scroll, [bar = _scroll->verticalScrollBar(), scrolled] { bar->setValue(scrolled); });
}

void ReportsTab::exportAccountingCsv(const QString& key)
{
    ReportsExport::Request request;
    request.key = key;
    request.respectAnalyticsPeriod = true;
    request.start = _period.start;
    request.end = _period.end;
    // The figures as last loaded: the summary is not read again for the file.
    request.stats = _stats;
    request.periodLabel = periodLabel();
    ReportsExport::of(_context).start(database(), request, dialogParent());
}

void ReportsTab::printAnalyticsReport()
{
    ReportsPrint::printAnalyticsReport(dialogParent(), _stats, periodLabel());
}

// Dialogs belong to the context's window when it has one, otherwise to the top-level window around
// the tab.
QWidget* ReportsTab::dialogParent()
{
    return _context.window() ? _context.window() : window();
}

// The search for the holders starts from the context's window, or from the tab when there is none;
// if no holders are found, the shared instance serves.
PosDatabase& ReportsTab::database() const
{
    if (RootHolders* h = RootHolders::of(_context.window() ? _context.window() : this))
        return h->database();
    return PosDatabase::instance();
}
