/*
 * Holds the rows of the stock journal and turns a movement into the words, signs and colours shown
 * for it. Most of the work is in static functions that take a row or a list, so they can be used
 * without a filled model. `filtered` and `totals` work on the lists they are given and leave the
 * stored rows alone; `setRows` is what replaces those. The type key of a row drives the filter,
 * the badge and the colour, so a new code has to be considered in each of them.
 */
#include "views/management/stock_movements_model.h"

#include <cmath>

#include <QWidget>

#include "config/app_theme.h"
#include "utils/iso_date_time.h"
#include "views/management/stock_dialog_rules.h"

namespace {

// One filter and one badge cover these four codes.
const QStringList kExitCodes{QStringLiteral("sortie"), QStringLiteral("perte"), QStringLiteral("casse"), QStringLiteral("vol")};

// These codes count as arrivals whatever the sign of their quantity.
bool countsIn(const QString& key)
{
    return key == u"reception" || key == u"avoir" || key == u"initial";
}

// Must name the same codes as `badgeText` and `typeColour`. A code given a badge there but left
// out here would still be read by its sign.
bool hasOwnBadge(const QString& key)
{
    return countsIn(key) || key == u"vente" || key == u"audit" || kExitCodes.contains(key);
}

// A code without a badge of its own (a transfer's arriving side, an order's reception, a count
// that raised the stock, a restored sale) is read by its signed quantity: shown as an exit, it
// would tell the staff that goods which came in went out.
bool entersStock(const StockMovementRow& row, const QString& key)
{
    // A code without a badge enters with +3 and leaves with -3, 0 or a quantity that is not
    // finite. A "vente" stays an exit even with +3.
    return countsIn(key) || (!hasOwnBadge(key) && std::isfinite(row.quantity) && row.quantity > 0);
}

// A field newly shown on the card must be added here, or a change to it alone would pass for no
// change. A row holding a NaN never equals itself, so it counts as changed each time.
bool same(const StockMovementRow& a, const StockMovementRow& b)
{
    return a.id == b.id && a.createdAt == b.createdAt && a.movementType == b.movementType && a.quantity == b.quantity
        && a.previousStock == b.previousStock && a.newStock == b.newStock && a.unitCostHt == b.unitCostHt && a.reason == b.reason
        && a.cashierName == b.cashierName && a.productLabel == b.productLabel && a.productRef == b.productRef;
}

} // namespace

// The first text of an entry is what `filtered` compares with the type key, so it must stay in
// step with the codes; the second is only for display. "ALL" and "sortie" are special: the first
// lets everything through, the second stands for a group.
QList<StockMovementsModel::TypeEntry> StockMovementsModel::typeEntries()
{
    return {{QStringLiteral("ALL"), QStringLiteral("Tous les types"), QStringLiteral("layers")},
            {QStringLiteral("reception"), QStringLiteral("Réceptions / Entrées"), QStringLiteral("add_circle_outline")},
            {QStringLiteral("vente"), QStringLiteral("Ventes"), QStringLiteral("point_of_sale")},
            {QStringLiteral("sortie"), QStringLiteral("Sorties / Pertes / Casse"), QStringLiteral("remove_circle_outline")},
            {QStringLiteral("avoir"), QStringLiteral("Retours / Avoirs"), QStringLiteral("assignment_return")},
            {QStringLiteral("audit"), QStringLiteral("Régularisations Audit"), QStringLiteral("edit_note")},
            {QStringLiteral("initial"), QStringLiteral("Stock Initial"), QStringLiteral("inventory_2")}};
}

QList<StockMovementRow> StockMovementsModel::filtered(const QList<StockMovementRow>& rows, const QString& filter, const QString& query)
{
    // Case is ignored, but spaces in the query count as typed. An empty query keeps every row that
    // passes the type filter.
    const QString needle = query.toLower();
    QList<StockMovementRow> kept;
    for (const StockMovementRow& row : rows) {
        const QString key = typeKey(row);
        // "sortie" also keeps a "vol" or "casse" row, while any other filter but "ALL" wants the
        // exact key. Codes missing from `typeEntries` are thus seen only under "ALL".
        if (filter == u"sortie" ? !kExitCodes.contains(key) : (filter != u"ALL" && key != filter))
            continue;
        if (!needle.isEmpty() && !row.productRef.toLower().contains(needle) && !row.productLabel.toLower().contains(needle)
            && !row.reason.toLower().contains(needle) && !row.cashierName.toLower().contains(needle))
            continue;
        kept.append(row);
    }
    return kept;
}

StockMovementsModel::Totals StockMovementsModel::totals(const QList<StockMovementRow>& rows)
{
    Totals t;
    t.count = int(rows.size());
    for (const StockMovementRow& row : rows) {
        // Sizes are added without their sign, as the side is chosen on the next line: a reception
        // of 5 and a sale of -2 give 5 in and 2 out. A quantity that is not finite adds nothing,
        // yet its row is still counted.
        const double amount = std::isfinite(row.quantity) ? std::abs(row.quantity) : 0.0;
        (entersStock(row, typeKey(row)) ? t.in : t.out) += amount;
    }
    return t;
}

QString StockMovementsModel::badgeText(const StockMovementRow& row)
{
    const QString key = typeKey(row);
    if (key == u"reception")
        return QStringLiteral("Réception");
    if (key == u"vente")
        return QStringLiteral("Vente");
    if (key == u"avoir")
        return QStringLiteral("Retour / Avoir");
    if (kExitCodes.contains(key))
        return QStringLiteral("Sortie / Casse");
    if (key == u"audit")
        return QStringLiteral("Audit / Inv.");
    if (key == u"initial")
        return QStringLiteral("Stock Initial");
    // An unlisted code shows itself, so "transfert" reads "TRANSFERT".
    return key.toUpper();
}

QColor StockMovementsModel::tealOf(const QWidget* theme)
{
    return AppTheme::isDarkContext(theme) ? QColor(0x0D, 0x94, 0x88) : QColor(0x0F, 0x76, 0x6E);
}

QColor StockMovementsModel::purpleOf(const QWidget* theme)
{
    return AppTheme::isDarkContext(theme) ? QColor(0xC0, 0x84, 0xFC) : QColor(0x7C, 0x3A, 0xED);
}

QColor StockMovementsModel::typeColour(const StockMovementRow& row, const QWidget* theme)
{
    const QString key = typeKey(row);
    if (key == u"reception")
        return AppTheme::primaryGreenOf(theme);
    if (key == u"vente")
        return AppTheme::accentBlueOf(theme);
    if (key == u"avoir")
        return purpleOf(theme);
    if (kExitCodes.contains(key))
        return AppTheme::accentRedOf(theme);
    if (key == u"audit")
        return AppTheme::accentOrangeOf(theme);
    if (key == u"initial")
        return tealOf(theme);
    // The muted colour goes with the codes that `badgeText` shows as they are.
    return AppTheme::textMutedOf(theme);
}

bool StockMovementsModel::isIn(const StockMovementRow& row)
{
    const QString key = typeKey(row);
    // A count is judged by the stock before and after, with decimals cut off: 5 to 3 is a minus,
    // while 4.2 to 4.9 compares 4 with 4 and gives a plus, as does an unchanged stock.
    if (key == u"audit")
        return std::trunc(row.newStock) >= std::trunc(row.previousStock);
    return entersStock(row, key);
}

// The sign comes from `isIn` and the stored one is dropped, so a sale kept as 2 or as -2 reads
// "-2" either way.
QString StockMovementsModel::amountText(const StockMovementRow& row)
{
    return (isIn(row) ? QStringLiteral("+") : QStringLiteral("-")) + StockDialogRules::wholeStock(std::abs(row.quantity));
}

QString StockMovementsModel::stockText(const StockMovementRow& row)
{
    return StockDialogRules::wholeStock(row.previousStock) + QStringLiteral(" → ") + StockDialogRules::wholeStock(row.newStock);
}

// Zero, a negative cost and NaN all fail the test and show the dash.
QString StockMovementsModel::costText(const StockMovementRow& row)
{
    return row.unitCostHt > 0 ? QStringLiteral("Coût HT : ") + AppTheme::formatCurrency(row.unitCostHt) : QStringLiteral("Coût HT : —");
}

QString StockMovementsModel::labelText(const StockMovementRow& row)
{
    return row.productLabel.isEmpty() ? QStringLiteral("Article inconnu") : row.productLabel;
}

// A lone "-" counts as no reference; the delegate then draws nothing and gives its place to the
// label.
QString StockMovementsModel::refText(const StockMovementRow& row)
{
    const QString ref = row.productRef.trimmed();
    return ref == u"-" ? QString() : ref;
}

QString StockMovementsModel::detailText(const StockMovementRow& row)
{
    const QDateTime at = IsoDateTime::parse(row.createdAt);
    // A date that cannot be parsed is shown as stored, so the line never starts empty. A blank or
    // "-" reason is left out, but a blank cashier becomes "Admin", so at least two parts are
    // joined.
    QStringList parts{at.isValid() ? at.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : row.createdAt};
    const QString reason = row.reason.trimmed();
    if (!reason.isEmpty() && reason != u"-")
        parts << reason;
    const QString cashier = row.cashierName.trimmed();
    parts << (cashier.isEmpty() ? QStringLiteral("Admin") : cashier);
    return parts.join(QStringLiteral(" · "));
}

void StockMovementsModel::setRows(const QList<StockMovementRow>& rows)
{
    // The first test tells whether two entries are the same movement, the second whether its
    // content is unchanged.
    replaceRows(_rows, rows, [](const StockMovementRow& a, const StockMovementRow& b) { return a.id == b.id; }, same);
}

int StockMovementsModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a row has no children of its own.
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant StockMovementsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    // The card is painted from the row itself; this text, such as "Clavier +5", serves screen
    // readers and the view's search by typing, which is why the label comes first.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return labelText(_rows.at(index.row())) + QStringLiteral(" ") + amountText(_rows.at(index.row()));
    return {};
}
