/*
 * Shows the consolidated figures of the branches for a chosen period, rebuilding its whole content
 * at each change of state. The constructor, choosePeriod() and refresh() all go through
 * loadSummaries(), which queries on a worker thread and applies the answer on the UI thread.
 * redraw() then builds everything from _period, _summaries, _error, _loading and _layout, so these
 * must be set before it is called. A change of settings, a change in the standby service or a new
 * width arrangement calls redraw() alone, without a new query.
 */
#include "views/management/multi_site_panel.h"

#include <QFrame>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "core/database/reports_store.h"
#include "core/network/standby_failover_service.h"
#include "providers/settings_provider.h"
#include "views/management/analytics_look.h"
#include "views/management/management_context.h"
#include "views/management/multi_site_branches.h"
#include "views/management/multi_site_look.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/shifts/shift_fitted_label.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/payment/button_progress_ring.h"

namespace {

// What the worker hands back to the UI thread. `ok` tells a failed query from one that found no
// branch, since the list is empty in both cases.
struct SummariesAnswer {
    bool ok = false;
    QList<BranchPerformanceSummary> summaries;
    QString error;
};

// French plural: the "s" starts at 2, so 0 and 1 stay singular ("0 ticket", "1 ticket", "2
// tickets"). Callers pass the word with its leading space.
QString plural(qint64 count, const QString& word)
{
    return count >= 2 ? word + u's' : word;
}

} // namespace

// The order matters: redraw() puts its content into _scroll and takes its margins from _layout, so
// both must be ready before the first call. The load comes last and draws again in its loading
// state.
MultiSiteBiPanel::MultiSiteBiPanel(ManagementContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
    , _alive(std::make_shared<bool>(true))
{
    setObjectName(QStringLiteral("multiSiteBiPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("multiSiteScroll"));
    _scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport. With the horizontal bar off, whatever is too
    // wide could not be reached, hence the arrangements of layoutFor().
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(_scroll);
    // Without a provider the panel still works but does not redraw on a settings change. Having
    // `this` as receiver ends both connections when the panel is destroyed.
    if (SettingsProvider* s = settings())
        connect(s, &StationSettings::changed, this, &MultiSiteBiPanel::redraw);
    connect(&standby(), &StandbyFailoverService::changed, this, &MultiSiteBiPanel::redraw);
    _layout = layoutFor(width());
    redraw();
    loadSummaries();
}

// Lowers the flag shared with the pending loads, so that their answers are dropped. A query
// already running is not stopped.
MultiSiteBiPanel::~MultiSiteBiPanel()
{
    *_alive = false;
}

// There is no default label, so a compiler that checks switches can point out a new period left
// without a text.
QString MultiSiteBiPanel::periodLabel(BiPeriod period)
{
    switch (period) {
    case BiPeriod::today: return QStringLiteral("Aujourd'hui");
    case BiPeriod::week: return QStringLiteral("7 jours");
    case BiPeriod::month: return QStringLiteral("30 jours");
    case BiPeriod::all: break;
    }
    return QStringLiteral("Tout");
}

// Today starts at midnight, while the other two are rolling windows: 604800 s is 7 × 24 h and
// 2592000 s is 30 × 24 h. At 15:00 on the 10th, the week therefore starts at 15:00 on the 3rd,
// unless the clocks changed in between. "Tout" has no bound on either side.
std::pair<std::optional<QDateTime>, std::optional<QDateTime>> MultiSiteBiPanel::resolvePeriodBounds(BiPeriod period, const QDateTime& now)
{
    switch (period) {
    case BiPeriod::today: return {QDateTime(now.date(), QTime(0, 0)), now};
    case BiPeriod::week: return {now.addSecs(-604800), now};
    case BiPeriod::month: return {now.addSecs(-2592000), now};
    case BiPeriod::all: break;
    }
    return {std::nullopt, std::nullopt};
}

// Choosing the current period again starts no query; refresh() is the way to reload it. The period
// is stored first because loadSummaries() reads it.
void MultiSiteBiPanel::choosePeriod(BiPeriod period)
{
    if (period == _period)
        return;
    _period = period;
    loadSummaries();
}

// The bounds are worked out again from the present time, so figures recorded since the last load
// come in.
void MultiSiteBiPanel::refresh()
{
    loadSummaries();
}

// Starts a query without waiting for it. The summaries of the previous load are kept meanwhile, so
// the panel goes on showing them until the answer lands.
void MultiSiteBiPanel::loadSummaries()
{
    _loading = true;
    _error.clear();
    // Drawn before the query starts, so that the button is disabled, its ring turns and an earlier
    // error disappears at once.
    redraw();
    const auto [from, to] = resolvePeriodBounds(_period, QDateTime::currentDateTime());
    // Resolved here because database() walks the widgets, which belongs to the UI thread. The
    // worker only gets the pointer, so the database must outlive the query.
    PosDatabase* db = &database();
    // Unparented, so that an answer arriving after the panel closed touches nothing but the flag.
    auto* watcher = new QFutureWatcher<SummariesAnswer>();
    QPointer<MultiSiteBiPanel> self(this);
    std::shared_ptr<bool> alive = _alive;
    // Numbers the loads so that only the latest may land. If load 4 is still running when load 5
    // starts, its answer finds 4 against 5 and is dropped, even when it arrives last.
    const quint64 serial = ++_loadSerial;
    connect(watcher, &QFutureWatcher<SummariesAnswer>::finished, watcher, [watcher, self, alive, serial] {
        // Comes before the early return, so that the watcher is freed for a dropped answer too.
        watcher->deleteLater();
        if (!*alive || !self || serial != self->_loadSerial)
            return;
        const SummariesAnswer answer = watcher->result();
        // A failure leaves the old summaries in place, and the banner then appears above figures
        // that may belong to the previous period.
        if (answer.ok)
            self->_summaries = answer.summaries;
        else
            self->_error = QStringLiteral("Impossible de charger les indicateurs multi-sites : ") + answer.error;
        self->_loading = false;
        self->redraw();
        // Sent last, once state and widgets are up to date, so a listener can read the result. A
        // superseded load does not send it.
        emit self->loadFinished();
    });
    // The future is set after the connection, so a very quick query cannot finish unheard. `from`
    // and `to` are copied by name because C++17 does not let a lambda capture structured bindings
    // directly.
    watcher->setFuture(QtConcurrent::run([db, from = from, to = to] {
        SummariesAnswer answer;
        // A std::exception becomes a text in the answer here, instead of being thrown again on the
        // UI thread by result().
        try {
            answer.summaries = db->reports().getBranchPerformanceSummaries(from, to);
            answer.ok = true;
        } catch (const std::exception& error) {
            answer.error = QString::fromUtf8(error.what());
        }
        return answer;
    }));
}

// Looks from the panel first, then from the context's window. The result may be null, which
// callers must check.
SettingsProvider* MultiSiteBiPanel::settings() const
{
    if (SettingsProvider* s = CartViews::settings(this))
        return s;
    RootHolders* h = _context.window() ? RootHolders::of(_context.window()) : nullptr;
    return h ? &h->settings() : nullptr;
}

// Same search order as settings(), but it ends on the global instance and so can return a
// reference.
PosDatabase& MultiSiteBiPanel::database() const
{
    if (RootHolders* h = RootHolders::of(this))
        return h->database();
    if (RootHolders* h = _context.window() ? RootHolders::of(_context.window()) : nullptr)
        return h->database();
    return PosDatabase::instance();
}

StandbyFailoverService& MultiSiteBiPanel::standby() const
{
    return StandbyFailoverService::instance();
}

// A width of 800 gives a margin of 20, an inner width of 760 and two KPI cards per line; four need
// an inner width of 920, that is 960 in all.
MultiSiteBiPanel::Layout MultiSiteBiPanel::layoutFor(int width) const
{
    // Only the breakpoints are kept, so that a redraw follows a change of arrangement, not every pixel.
    Layout l;
    l.compact = width < 600;
    // From 600 to 759 the panel is neither compact nor wide: it has the large margins, yet shows
    // the branches as cards.
    l.wide = width >= 760;
    l.margin = l.compact ? 12 : 20;
    const int inner = std::max(0, width - 2 * l.margin);
    l.kpiPerLine = inner >= 920 ? 4 : inner >= 520 ? 2 : 1;
    // True from an inner width of 336, since 336 - 56 = 280. With the compact margins that is a
    // panel 360 wide.
    l.figuresInPairs = std::max(160, inner - 56) >= 280;
    return l;
}

// Going from 800 to 850 gives an equal Layout and rebuilds nothing; going from 750 to 770 turns
// `wide` on and redraws.
void MultiSiteBiPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const Layout next = layoutFor(event->size().width());
    if (!(next == _layout)) {
        _layout = next;
        redraw();
    }
}

void MultiSiteBiPanel::redraw()
{
    // Built without a parent and handed to the scroll area at the end, so the old content stays in
    // place until the new one is complete.
    auto* content = new QWidget();
    content->setObjectName(QStringLiteral("multiSiteContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(_layout.margin, _layout.margin, _layout.margin, _layout.margin);
    column->setSpacing(16);
    column->addWidget(buildHeader(content));
    if (!_error.isEmpty())
        column->addWidget(buildErrorBanner(content));
    column->addWidget(buildKpiGrid(content));
    MultiSiteBranches::Look look;
    look.wide = _layout.wide;
    look.figuresInPairs = _layout.figuresInPairs;
    // section() takes 2 px off this size for its own title, which comes out at 14 or 16, just
    // below the panel's title.
    look.titleSize = _layout.compact ? 16 : 18;
    column->addWidget(MultiSiteBranches::section(_summaries, _loading, look, content));
    column->addWidget(buildEnterpriseInfrastructureSection(content));
    column->addStretch(1);
    // The old content may hold the button whose click led here: it goes once the click is over.
    if (QWidget* old = _scroll->takeWidget())
        old->deleteLater();
    _scroll->setWidget(content);
}

QWidget* MultiSiteBiPanel::buildHeader(QWidget* parent)
{
    QVBoxLayout* column = nullptr;
    QFrame* card = MultiSiteLook::card(parent, &column, AppTheme::borderOf(parent));
    card->setObjectName(QStringLiteral("multiSiteHeader"));
    auto* top = new QHBoxLayout();
    top->setSpacing(12);
    top->addWidget(CartViews::iconLabel(QStringLiteral("business"), 30, AppTheme::accentBlueOf(parent), card), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("BI Multi-Sites & Résilience Entreprise"), card);
    title->setObjectName(QStringLiteral("multiSiteTitle"));
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: 800; border: none;")
                             .arg(AnalyticsLook::css(AppTheme::textOf(parent)))
                             .arg(_layout.compact ? 16 : 18));
    texts->addWidget(title);
    auto* subtitle = new QLabel(QStringLiteral("Performance consolidée des dépôts, Hot-Standby LAN et webhooks livraison"), card);
    subtitle->setWordWrap(true);
    subtitle->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; border: none;").arg(AnalyticsLook::css(AppTheme::textMutedOf(parent))));
    texts->addWidget(subtitle);
    top->addLayout(texts, 1);
    column->addLayout(top);

    auto* controls = new QGridLayout();
    controls->setSpacing(8);
    const QList<BiPeriod> periods {BiPeriod::today, BiPeriod::week, BiPeriod::month, BiPeriod::all};
    const QColor blue = AppTheme::accentBlueOf(parent);
    // Narrow: the chips two by two and the button under them.
    const int perRow = _layout.compact ? 2 : 5;
    // With five places per row, the four chips take columns 0 to 3 and leave column 4 to the
    // refresh button. In compact form they fill rows 0 and 1.
    for (int i = 0; i < periods.size(); ++i) {
        const BiPeriod p = periods[i];
        QPushButton* chip = MultiSiteLook::chip(periodLabel(p), p == _period, blue, card);
        chip->setObjectName(QStringLiteral("biPeriodChip_%1").arg(i));
        connect(chip, &QPushButton::clicked, this, [this, p] { choosePeriod(p); });
        controls->addWidget(chip, i / perRow, i % perRow);
    }
    auto* refresh = new QPushButton(QStringLiteral("Actualiser"), card);
    refresh->setObjectName(QStringLiteral("biRefreshButton"));
    refresh->setIcon(glyphIcon(QStringLiteral("refresh"), Qt::white, 18));
    CartViews::styleButton(refresh, blue, Qt::white, 44, std::nullopt, true);
    // Nothing enables this button again: the redraw that follows the load builds a new one.
    refresh->setEnabled(!_loading);
    auto* ring = new ButtonProgressRing(refresh, Qt::white);
    ring->setRunning(_loading);
    connect(refresh, &QPushButton::clicked, this, &MultiSiteBiPanel::refresh);
    // Compact: the first free row, across both chip columns.
    if (_layout.compact)
        controls->addWidget(refresh, 2, 0, 1, 2);
    else
        controls->addWidget(refresh, 0, 4);
    column->addLayout(controls);
    return card;
}

QWidget* MultiSiteBiPanel::buildErrorBanner(QWidget* parent)
{
    return MultiSiteLook::messageBox(QStringLiteral("error_outline"), _error, AppTheme::accentRedOf(parent), QStringLiteral("biErrorBanner"), parent);
}

// `name` is the prefix of the three lines inside, as in "biKpiStockValue". The accent colours the
// value in full and the border at 45 %.
QWidget* MultiSiteBiPanel::buildKpiCard(const QString& label, const QString& value, const QString& caption, const QColor& accent,
                                        const QString& name, QWidget* parent)
{
    QVBoxLayout* column = nullptr;
    QFrame* card = MultiSiteLook::card(parent, &column, CartViews::withAlpha(accent, 0.45));
    card->setObjectName(name);
    card->setProperty("accent", accent.name());
    // The lines inside ignore their own text width, so without this minimum they would do little
    // to keep the card from shrinking.
    card->setMinimumWidth(140);
    column->setSpacing(4);
    ShiftFittedLabel* labelLine = MultiSiteLook::line(label, AppTheme::textMutedOf(parent), 12, 700, card);
    labelLine->setObjectName(name + QStringLiteral("Label"));
    column->addWidget(labelLine);
    ShiftFittedLabel* valueLine = MultiSiteLook::line(value, accent, 24, 800, card, true);
    valueLine->setObjectName(name + QStringLiteral("Value"));
    column->addWidget(valueLine);
    ShiftFittedLabel* captionLine = MultiSiteLook::line(caption, AppTheme::textSubtleOf(parent), 12, 500, card);
    captionLine->setObjectName(name + QStringLiteral("Caption"));
    column->addWidget(captionLine);
    return card;
}

// Adds up the branches at each redraw instead of storing totals, so the cards cannot drift from
// the table below. With no branch they show zeros, also during the first load.
QWidget* MultiSiteBiPanel::buildKpiGrid(QWidget* parent)
{
    double revenue = 0;
    double stock = 0;
    qint64 tickets = 0;
    qint64 skus = 0;
    qint64 local = 0;
    qint64 low = 0;
    for (const BranchPerformanceSummary& s : std::as_const(_summaries)) {
        revenue += s.revenue_ttc;
        stock += s.stock_valuation_ht;
        tickets += s.ticket_count;
        // A plain sum over the branches: references are not compared from one branch to the next.
        skus += s.sku_count;
        local += s.is_local_branch ? 1 : 0;
        low += s.low_stock_count;
    }
    auto* grid = new QWidget(parent);
    grid->setObjectName(QStringLiteral("biKpiGrid"));
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    const QColor green = AppTheme::primaryGreenOf(parent);
    // Both words of the stock caption take the plural: "1 référence suivie", "2 références
    // suivies". The low-stock card picks its caption and its colour with the same test on zero.
    const QList<QWidget*> cards {
        buildKpiCard(QStringLiteral("CA Consolidé (TTC)"), AppTheme::formatCurrency(revenue),
                     QString::number(tickets) + plural(tickets, QStringLiteral(" ticket")), green, QStringLiteral("biKpiRevenue"), grid),
        buildKpiCard(QStringLiteral("Valorisation Stock (HT)"), AppTheme::formatCurrency(stock),
                     QString::number(skus) + plural(skus, QStringLiteral(" référence")) + plural(skus, QStringLiteral(" suivie")),
                     AppTheme::accentBlueOf(parent), QStringLiteral("biKpiStock"), grid),
        buildKpiCard(QStringLiteral("Sites / Dépôts Actifs"), QString::number(_summaries.size()),
                     QString::number(local) + QStringLiteral(" site local connecté"), AppTheme::accentOrangeOf(parent),
                     QStringLiteral("biKpiSites"), grid),
        buildKpiCard(QStringLiteral("Alertes Stock Bas"), QString::number(low),
                     low == 0 ? QStringLiteral("Tous les dépôts sont approvisionnés") : QStringLiteral("Réapprovisionnement conseillé"),
                     low == 0 ? green : AppTheme::accentRedOf(parent), QStringLiteral("biKpiLowStock"), grid),
    };
    // Four per line gives a single row; two put the third card at row 1, column 0; one stacks them
    // all.
    const int perLine = _layout.kpiPerLine;
    for (int i = 0; i < cards.size(); ++i)
        layout->addWidget(cards[i], i / perLine, i % perLine);
    for (int c = 0; c < perLine; ++c)
        layout->setColumnStretch(c, 1);
    return grid;
}
