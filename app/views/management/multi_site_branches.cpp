/*
 * Turns a list of branch summaries into a widget tree for the caller, keeping no state between
 * calls. section() frames a titled card and gives it one of four bodies: a busy bar, an empty
 * sentence, one grid for all the branches or one card per branch. The grid and the cards read the
 * same summary fields and share nameCell() and lowStockBadge(), so a branch keeps its icon,
 * colours and alert pill in both. Object names carry the warehouse id, which lets a single figure
 * be found in the finished tree.
 */
#include "views/management/multi_site_branches.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/management/analytics_look.h"
#include "views/management/multi_site_look.h"
#include "views/shifts/shift_fitted_label.h"
#include "views/widgets/cart_panel_support.h"

namespace MultiSiteBranches {

namespace {

using AnalyticsLook::css;

// Green at exactly zero, red for any other count. The colour is also kept in the "accent"
// property, where it can be read without parsing a style sheet.
QWidget* lowStockBadge(qint64 count, QWidget* parent)
{
    const QColor colour = count == 0 ? AppTheme::primaryGreenOf(parent) : AppTheme::accentRedOf(parent);
    QWidget* badge = MultiSiteLook::pill(QString(), QString::number(count), colour, parent);
    badge->setObjectName(QStringLiteral("lowStockBadge"));
    badge->setProperty("accent", colour.name());
    return badge;
}

// The icon, the name and, for this station's branch, the "Local" pill.
QWidget* nameCell(const BranchPerformanceSummary& s, int pixelSize, QWidget* parent)
{
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // One test on is_local_branch drives the colour here, the icon below and the pill further
    // down, so the three agree. The icon is 4 px larger than the text: 17 for the table's 13, 18
    // for the card's 14.
    const QColor colour = s.is_local_branch ? AppTheme::primaryGreenOf(parent) : AppTheme::accentBlueOf(parent);
    row->addWidget(CartViews::iconLabel(s.is_local_branch ? QStringLiteral("store") : QStringLiteral("inventory_2"), pixelSize + 4, colour, cell));
    ShiftFittedLabel* name = MultiSiteLook::line(displayName(s), AppTheme::textOf(parent), pixelSize, 700, cell);
    name->setObjectName(QStringLiteral("branchName"));
    // The pill follows the name; a long name gives way before it.
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The Preferred policy just set replaces the Ignored one that MultiSiteLook::line() gives, so
    // the name claims its natural width. This floor keeps a few letters visible when the column is
    // squeezed.
    name->setMinimumWidth(40);
    row->addWidget(name);
    if (s.is_local_branch) {
        QWidget* local = MultiSiteLook::pill(QString(), QStringLiteral("Local"), AppTheme::primaryGreenOf(parent), cell, 11);
        local->setObjectName(QStringLiteral("localBadge"));
        row->addWidget(local);
    }
    // The stretch takes the spare width, which keeps icon, name and pill packed together at the
    // start of the cell.
    row->addStretch(1);
    return cell;
}

// All the branches share one grid, so their figures line up under the headers whatever the length
// of each text.
QWidget* comparisonTable(const QList<BranchPerformanceSummary>& summaries, QWidget* parent)
{
    auto* table = new QWidget(parent);
    table->setObjectName(QStringLiteral("branchComparisonTable"));
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    const QStringList headers {QStringLiteral("Site / Dépôt"), QStringLiteral("CA TTC"), QStringLiteral("Tickets"), QStringLiteral("Panier Moy."),
                               QStringLiteral("SKUs"), QStringLiteral("Stock HT"), QStringLiteral("Alertes")};
    // Read with the same index as the headers: a new column needs an entry in both lists and a
    // put() in the loop below. The weights add up to 12, so the name column is given about a
    // quarter of the width.
    const QList<int> stretch {3, 2, 1, 2, 1, 2, 1};
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    for (int c = 0; c < headers.size(); ++c) {
        grid->addWidget(AnalyticsLook::columnHeader(headers[c], c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : right, table), 0, c);
        grid->setColumnStretch(c, stretch[c]);
    }
    AnalyticsLook::addRule(grid, 1, headers.size(), table);
    const QColor text = AppTheme::textOf(parent);
    // Row 0 holds the headers and row 1 the rule, so the branches start at 2.
    int row = 2;
    for (const BranchPerformanceSummary& s : summaries) {
        const QString prefix = QStringLiteral("branchRow_%1_").arg(s.warehouse_id);
        // Names the cell and places it: branch 7 gives "branchRow_7_revenue". `row` is captured by
        // reference, so it may only advance once the seven cells of the branch are placed.
        const auto put = [&](int column, QWidget* cell, const QString& key) {
            cell->setObjectName(prefix + key);
            grid->addWidget(cell, row, column);
        };
        put(0, nameCell(s, 13, table), QStringLiteral("name"));
        put(1, AnalyticsLook::figure(AppTheme::formatCurrency(s.revenue_ttc), text, true, right, table), QStringLiteral("revenue"));
        put(2, AnalyticsLook::figure(QString::number(s.ticket_count), text, false, right, table), QStringLiteral("tickets"));
        put(3, AnalyticsLook::figure(AppTheme::formatCurrency(s.avg_basket_ttc), text, false, right, table), QStringLiteral("basket"));
        put(4, AnalyticsLook::figure(QString::number(s.sku_count), text, false, right, table), QStringLiteral("skus"));
        put(5, AnalyticsLook::figure(AppTheme::formatCurrency(s.stock_valuation_ht), text, false, right, table), QStringLiteral("stock"));
        // The pill sits in a cell of its own because put() renames what it places, which would
        // overwrite "lowStockBadge". The stretch before it pushes the pill to the far side, under
        // its right-aligned header.
        auto* pillCell = new QWidget(table);
        auto* pillRow = new QHBoxLayout(pillCell);
        pillRow->setContentsMargins(0, 0, 0, 0);
        pillRow->addStretch(1);
        pillRow->addWidget(lowStockBadge(s.low_stock_count, pillCell));
        put(6, pillCell, QStringLiteral("alerts"));
        ++row;
    }
    return table;
}

// Adding `value` to the column moves it from its first parent to this cell, which owns it from
// then on.
QWidget* compactMetric(const QString& label, QWidget* value, QWidget* parent)
{
    auto* cell = new QFrame(parent);
    cell->setProperty("compactMetric", true);
    // QLabel is itself a QFrame, so a bare QFrame rule would also paint a background behind the
    // labels inside. Selecting on the property limits it to the cell.
    cell->setStyleSheet(QStringLiteral("QFrame[compactMetric=\"true\"] { background: %1; border-radius: 8px; }").arg(css(AppTheme::panelRecessedOf(parent))));
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(10, 6, 10, 6);
    column->setSpacing(2);
    column->addWidget(MultiSiteLook::line(label, AppTheme::textMutedOf(parent), 11, 600, cell));
    column->addWidget(value);
    return cell;
}

// The narrow form of a table row: the same name cell on top, then the six figures as captioned
// tiles.
QWidget* compactCard(const BranchPerformanceSummary& s, const Look& look, QWidget* parent)
{
    QVBoxLayout* column = nullptr;
    QFrame* card = MultiSiteLook::card(parent, &column, AppTheme::borderOf(parent));
    card->setObjectName(QStringLiteral("branchCard_%1").arg(s.warehouse_id));
    column->addWidget(nameCell(s, 14, card));
    auto* grid = new QGridLayout();
    grid->setSpacing(10);
    const QColor text = AppTheme::textOf(parent);
    // The key is appended to the card's own name, as in "branchCard_7_revenue", so the card must
    // be named before this is called.
    const auto value = [&](const QString& t, const QString& key) {
        ShiftFittedLabel* l = MultiSiteLook::line(t, text, 15, 700, card, true);
        l->setObjectName(card->objectName() + u'_' + key);
        return l;
    };
    auto* badgeCell = new QWidget(card);
    auto* badgeRow = new QHBoxLayout(badgeCell);
    badgeRow->setContentsMargins(0, 0, 0, 0);
    badgeRow->addWidget(lowStockBadge(s.low_stock_count, badgeCell));
    // Keeps the pill at the start of its tile, in line with the caption above it.
    badgeRow->addStretch(1);
    const QList<QWidget*> metrics {
        compactMetric(QStringLiteral("CA TTC"), value(AppTheme::formatCurrency(s.revenue_ttc), QStringLiteral("revenue")), card),
        compactMetric(QStringLiteral("Tickets"), value(QString::number(s.ticket_count), QStringLiteral("tickets")), card),
        compactMetric(QStringLiteral("Panier moyen"), value(AppTheme::formatCurrency(s.avg_basket_ttc), QStringLiteral("basket")), card),
        compactMetric(QStringLiteral("Références (SKUs)"), value(QString::number(s.sku_count), QStringLiteral("skus")), card),
        compactMetric(QStringLiteral("Valorisation HT"), value(AppTheme::formatCurrency(s.stock_valuation_ht), QStringLiteral("stock")), card),
        compactMetric(QStringLiteral("Stock bas"), badgeCell, card),
    };
    // The tiles fill the grid in list order. With two per line, index 3 lands on row 1, column 1;
    // with one per line, it lands on row 3, column 0.
    const int perLine = look.figuresInPairs ? 2 : 1;
    for (int i = 0; i < metrics.size(); ++i)
        grid->addWidget(metrics[i], i / perLine, i % perLine);
    // Equal stretch gives both columns the same width, however long the amounts are.
    for (int c = 0; c < perLine; ++c)
        grid->setColumnStretch(c, 1);
    column->addLayout(grid);
    return card;
}

} // namespace

// Only an empty name falls back to the id, so id 7 gives "Dépôt #7"; a name made of spaces is
// shown as it is.
QString displayName(const BranchPerformanceSummary& summary)
{
    return summary.warehouse_name.isEmpty() ? QStringLiteral("Dépôt #") + QString::number(summary.warehouse_id) : summary.warehouse_name;
}

// The order of the tests matters: the two empty cases come first, so the table and the cards
// receive at least one branch.
QWidget* section(const QList<BranchPerformanceSummary>& summaries, bool loading, const Look& look, QWidget* parent)
{
    QVBoxLayout* column = nullptr;
    QFrame* card = MultiSiteLook::card(parent, &column, AppTheme::borderOf(parent));
    card->setObjectName(QStringLiteral("branchesSection"));
    column->setSpacing(12);
    auto* title = new QLabel(QStringLiteral("Comparatif des Sites & Dépôts"), card);
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: 800; border: none;").arg(css(AppTheme::textOf(parent))).arg(look.titleSize - 2));
    column->addWidget(title);
    // The busy bar needs both conditions. During a reload the branches already known stay on
    // screen instead of being replaced by it.
    if (loading && summaries.isEmpty()) {
        auto* ring = new QProgressBar(card);
        ring->setObjectName(QStringLiteral("branchesProgress"));
        // An empty range makes Qt draw a moving busy bar, as the progress of the query is not
        // known.
        ring->setRange(0, 0);
        ring->setTextVisible(false);
        ring->setMaximumHeight(6);
        column->addWidget(ring);
    } else if (summaries.isEmpty()) {
        QLabel* empty = AnalyticsLook::emptySentence(QStringLiteral("Aucun dépôt synchronisé pour la période sélectionnée."), card);
        empty->setObjectName(QStringLiteral("branchesEmpty"));
        column->addWidget(empty);
    } else if (look.wide) {
        column->addWidget(comparisonTable(summaries, card));
    } else {
        for (const BranchPerformanceSummary& s : summaries)
            column->addWidget(compactCard(s, look, card));
    }
    return card;
}

} // namespace MultiSiteBranches
