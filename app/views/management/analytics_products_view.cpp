/*
 * Shows the product_stats rows as a table with a total line, narrowed and ordered from a toolbar.
 * Each toolbar handler writes the query, the sort key or the direction into the shared
 * AnalyticsProductsState and then calls refresh, which asks keptRows for the rows, sums them and
 * hands rows and total to the table. The stats are copied, but the state is held by reference, so
 * it must outlive the view.
 */
#include "views/management/analytics_products_view.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/settings_provider.h"
#include "utils/rounding.h"
#include "views/management/analytics_figures.h"
#include "views/management/analytics_look.h"
#include "views/management/analytics_table_view.h"
#include "views/management/management_blocks.h"
#include "views/management/management_list_tab.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace AnalyticsFigures;

namespace {

// The order of the columns is a contract with refresh, which addresses the total line by column
// number: 0 is the article, 1 the quantity, 4 the turnover and 5 the margin. Inserting or moving a
// column means changing those keys too. The six given widths add up to 482, which leaves 234 of
// the 716 minimum for the article column.
std::vector<AnalyticsColumn> productColumns()
{
    const auto green = [](const QVariantMap&, const QWidget* t) { return AppTheme::primaryGreenOf(t); };
    return {
        {QStringLiteral("ARTICLE · RÉF. & RAYON"), 0, Qt::AlignLeft, [](const QVariantMap& r) { return text(r, "label", QStringLiteral("-")); }, {},
         true,
         [](const QVariantMap& r) { return text(r, "ref", QStringLiteral("-")) + QStringLiteral(" · ") + text(r, "category", QStringLiteral("Autres")); }},
        {QStringLiteral("QTÉ"), 58, Qt::AlignRight, [](const QVariantMap& r) { return AnalyticsProductsView::quantityText(number(r, { "quantity" })); }},
        {QStringLiteral("P.U TTC"), 82, Qt::AlignRight, [](const QVariantMap& r) { return money(number(r, { "price_ttc" })); },
         [](const QVariantMap&, const QWidget* t) { return AppTheme::textMutedOf(t); }},
        {QStringLiteral("COÛT HT"), 82, Qt::AlignRight, [](const QVariantMap& r) { return money(number(r, { "cost_ht" })); },
         [](const QVariantMap&, const QWidget* t) { return AppTheme::textSubtleOf(t); }},
        {QStringLiteral("TOTAL TTC"), 96, Qt::AlignRight, [](const QVariantMap& r) { return money(number(r, { "total_ttc" })); }, {}, true},
        {QStringLiteral("MARGE HT"), 96, Qt::AlignRight, [](const QVariantMap& r) { return QStringLiteral("+") + money(number(r, { "profit_ht" })); }, green},
        {QStringLiteral("% MARGE"), 68, Qt::AlignRight,
         [](const QVariantMap& r) { return percent(number(r, { "margin_rate_pct" })) + QStringLiteral("%"); },
         [](const QVariantMap& r, const QWidget* t) {
             // The limit itself counts as green: 20.0 is green, 19.9 is orange.
             return number(r, { "margin_rate_pct" }) >= 20.0 ? AppTheme::primaryGreenOf(t) : AppTheme::accentOrangeOf(t);
         }},
    };
}

} // namespace

AnalyticsProductsView::AnalyticsProductsView(const QVariantMap& stats, AnalyticsProductsState& state, QWidget* parent)
    : QWidget(parent)
    , _stats(stats)
    , _state(state)
{
    setObjectName(QStringLiteral("analyticsProducts"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The toolbar needs the column layout to be installed already, because it fetches it through
    // layout(). It must also come before refresh, which sets the icon on _direction.
    buildToolbar();
    QVBoxLayout* inner = nullptr;
    QFrame* card = AnalyticsLook::card(this, &inner);
    inner->setContentsMargins(2, 2, 2, 2);
    _table = new AnalyticsTableView(productColumns(), 52, card);
    _table->setObjectName(QStringLiteral("analyticsProductsTable"));
    _tableScroll = _table->scrolledSideways(kTableMinimumWidth, card);
    _tableScroll->setObjectName(QStringLiteral("analyticsProductsScroll"));
    // The scroll area that wraps the table goes into the card, not the table itself.
    inner->addWidget(_tableScroll);
    column->addWidget(card);
    column->addStretch(1);
    // Comes last because refresh uses both the direction button and the table.
    refresh();
}

void AnalyticsProductsView::buildToolbar()
{
    auto* row = new QHBoxLayout();
    row->setSpacing(10);
    _filter = ManagementListTab::searchField(QStringLiteral("analyticsProductsFilter"), _state.query, QStringLiteral("Filtrer les articles"), this);
    _filter->setPlaceholderText(QStringLiteral("Filtrer les articles par référence, désignation ou rayon..."));
    _filter->setMinimumHeight(44);
    // Connected only after the field has been created with the saved query, so restoring it cannot
    // call refresh while _table is still null.
    connect(_filter, &QLineEdit::textChanged, this, [this](const QString& text) {
        _state.query = text;
        refresh();
    });
    row->addWidget(_filter, 1);
    auto* caption = new QLabel(QStringLiteral("Trier par :"), this);
    caption->setStyleSheet(QStringLiteral("color: %1; font-weight: 700;").arg(CartViews::colourText(AppTheme::textMutedOf(this))));
    row->addWidget(caption);
    _sort = new QComboBox(this);
    _sort->setObjectName(QStringLiteral("analyticsProductsSort"));
    _sort->setMinimumHeight(44);
    // Without a settings provider the caption falls back to "DH".
    SettingsProvider* s = CartViews::settings(this);
    const QString symbol = s ? s->currencySymbol() : QStringLiteral("DH");
    _sort->addItem(QStringLiteral("Chiffre d'Affaires (TTC)"), QStringLiteral("revenue"));
    _sort->addItem(QStringLiteral("Quantités Vendues"), QStringLiteral("quantity"));
    _sort->addItem(QStringLiteral("Marge Brute (") + symbol + QStringLiteral(")"), QStringLiteral("margin"));
    // findData gives -1 for a key that is not in the list; the max turns that into the first entry
    // instead of an empty box.
    _sort->setCurrentIndex(std::max(0, _sort->findData(_state.sortBy)));
    // activated fires only when the user picks an entry, not on setCurrentIndex, so restoring the
    // saved choice above triggers nothing.
    connect(_sort, &QComboBox::activated, this, [this](int index) {
        _state.sortBy = _sort->itemData(index).toString();
        refresh();
    });
    row->addWidget(_sort);
    // Created without text or icon: refresh supplies the arrow, the tooltip and the accessible
    // name, so they follow the direction from one place.
    _direction = ManagementBlocks::buildTouchCapsule(AppTheme::accentBlueOf(this), QString(), {}, QString(), this);
    _direction->setObjectName(QStringLiteral("analyticsProductsDirection"));
    connect(_direction, &QPushButton::clicked, this, [this] {
        _state.ascending = !_state.ascending;
        refresh();
    });
    row->addWidget(_direction);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

// Filters first and sorts what is left. It depends on its two arguments alone, so it can be called
// without a view.
QList<QVariantMap> AnalyticsProductsView::keptRows(const QVariantMap& stats, const AnalyticsProductsState& state)
{
    QList<QVariantMap> kept;
    // Both sides are lowered, so "caf" finds "CAFÉ". An empty query skips the test and keeps each
    // row, and one match among reference, label and category is enough.
    const QString needle = state.query.toLower();
    for (const QVariantMap& entry : rows(stats, "product_stats")) {
        if (!needle.isEmpty()) {
            const bool matches = text(entry, "ref", QString()).toLower().contains(needle) || text(entry, "label", QString()).toLower().contains(needle)
                || text(entry, "category", QString()).toLower().contains(needle);
            if (!matches)
                continue;
        }
        kept << entry;
    }
    // The sort key is translated into the field of the row that holds the value. An unknown key
    // gives null, and the rows then stay in the order of the stats.
    const char* key = state.sortBy == QLatin1String("revenue") ? "total_ttc"
        : state.sortBy == QLatin1String("quantity")            ? "quantity"
        : state.sortBy == QLatin1String("margin")              ? "profit_ht"
                                                               : nullptr;
    if (key) {
        const bool ascending = state.ascending;
        // Rows with equal values keep the order of the stats in both directions: totals of 10, 30,
        // 10 sorted descending give 30, then the first 10, then the second. The comparison must
        // stay strict, since >= would break the ordering std::stable_sort requires.
        std::stable_sort(kept.begin(), kept.end(), [key, ascending](const QVariantMap& a, const QVariantMap& b) {
            const double x = number(a, { key });
            const double y = number(b, { key });
            return ascending ? x < y : x > y;
        });
    }
    return kept;
}

QString AnalyticsProductsView::quantityText(double quantity)
{
    // Converting NaN or infinity to an integer is undefined, so such values are caught before the
    // cast below.
    if (!std::isfinite(quantity))
        return QStringLiteral("0");
    if (quantity == std::trunc(quantity))
        return QString::number(qint64(quantity));
    return Rounding::fixedText(quantity, 2);
}

void AnalyticsProductsView::refresh()
{
    const QString arrow = _state.ascending ? QStringLiteral("expand_less") : QStringLiteral("expand_more");
    _direction->setIcon(glyphIcon(arrow, AppTheme::accentBlueOf(this), 20));
    const QString tip = _state.ascending ? QStringLiteral("Ordre croissant") : QStringLiteral("Ordre décroissant");
    _direction->setToolTip(tip);
    _direction->setAccessibleName(tip);
    const QList<QVariantMap> kept = keptRows(_stats, _state);
    // The sums run over the kept rows only, so the total line follows the filter and its count of
    // references does too.
    double quantity = 0, turnover = 0, margin = 0;
    for (const QVariantMap& entry : kept) {
        quantity += number(entry, { "quantity" });
        turnover += number(entry, { "total_ttc" });
        margin += number(entry, { "profit_ht" });
    }
    QVariantMap total;
    // The keys are column numbers written as text, and "colour5" goes with column 5. Unit price,
    // cost and margin rate get no entry, as adding them up would mean nothing.
    total.insert(QStringLiteral("0"), QStringLiteral("TOTAL (%1 références)").arg(kept.size()));
    total.insert(QStringLiteral("1"), quantityText(quantity));
    total.insert(QStringLiteral("4"), money(turnover));
    total.insert(QStringLiteral("5"), QStringLiteral("+") + money(margin));
    total.insert(QStringLiteral("colour5"), AppTheme::primaryGreenOf(this));
    // The placeholder goes into a copy, so that kept stays empty and can still be tested after the
    // rows are set.
    QList<QVariantMap> lines = kept;
    if (lines.isEmpty())
        lines << QVariantMap{{QStringLiteral("__empty"), QStringLiteral("Aucune vente d'article pour la période sélectionnée.")}};
    // A span left by an earlier empty result would stretch the first article across the whole row,
    // so spans are cleared before new rows arrive. The placeholder is spanned only afterwards,
    // once row 0 is there.
    _table->clearSpans();
    _table->setRows(lines, total);
    if (kept.isEmpty())
        _table->setSpan(0, 0, 1, int(_table->tableModel()->columns().size()));
}
