/*
 * Turns a product's active variants into a size by colour grid, with the stock, price and blocking
 * state of each cell worked out ahead of painting. rebuild() does this inside a model reset, and
 * cellAt() and data() then only read the stored result. The size and colour lists give the row and
 * column order, while the cells sit in a hash keyed by both labels. data() counts the header row
 * and column but cellAt() does not, hence the shift by one between them.
 */
#include "views/widgets/variant_matrix_model.h"

#include <algorithm>

#include "config/app_theme.h"
#include "utils/quantity_text.h"
#include "utils/stock_rule.h"
#include "views/widgets/variant_matrix_picker_dialog.h"

namespace {

QString sizeOf(const ProductVariant& v)
{
    const QString t = v.size_label.trimmed();
    return t.isEmpty() ? QStringLiteral("Unique") : t;
}

QString colourOf(const ProductVariant& v)
{
    const QString t = v.color_label.trimmed();
    return t.isEmpty() ? QStringLiteral("Standard") : t;
}

// The NUL between the labels keeps pairs apart: without it "1" with "0X" and "10" with "X" would
// share one key.
QString key(const QString& size, const QString& colour)
{
    return size + QChar(u'\0') + colour;
}

} // namespace

VariantMatrixModel::VariantMatrixModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int VariantMatrixModel::rowCount(const QModelIndex& parent) const
{
    // With no cells even the header row disappears, so the view sees zero rows, not one.
    return parent.isValid() || _cells.isEmpty() ? 0 : int(_sizes.size()) + 1;
}

int VariantMatrixModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || _cells.isEmpty() ? 0 : int(_colours.size()) + 1;
}

void VariantMatrixModel::rebuild(const Inputs& in)
{
    beginResetModel();
    _sizes.clear();
    _colours.clear();
    _swatches.clear();
    _cells.clear();
    QStringList sizes;
    QHash<QString, QString> codes;
    for (const ProductVariant& v : in.variants) {
        // Skipped before its labels are read, so a size or colour with only inactive variants gets
        // no row or column.
        if (!v.is_active)
            continue;
        const QString s = sizeOf(v);
        const QString c = colourOf(v);
        if (!sizes.contains(s))
            sizes << s;
        if (!_colours.contains(c))
            _colours << c;
        const QString code = v.color_hex.value_or(QString()).trimmed();
        // The first non-empty code met for a colour is kept, whichever size it came from.
        if (!code.isEmpty() && !codes.contains(c))
            codes.insert(c, code);
        Cell cell;
        cell.variant = v;
        const bool service = in.product.isService != 0;
        cell.inCart = in.inCart ? in.inCart(v) : 0.0;
        // A stock of 5 with 2 in the cart leaves 3, and with 7 in the cart it gives 0, not -2. A
        // service keeps its stock figure and is never out, low or blocked.
        cell.freeStock = service ? v.stock_reel : std::max(0.0, v.stock_reel - cell.inCart);
        // The same comparison as the cart's: nothing free means nothing more can be covered.
        cell.outOfStock = !service && cell.freeStock <= StockRule::kTolerance;
        cell.blocked = cell.outOfStock && in.negativeStockForbidden;
        // A threshold of 0 or less turns the low state off.
        cell.low = !cell.outOfStock && !service && in.lowStockThreshold > 0 && cell.freeStock <= double(in.lowStockThreshold);
        cell.badge = cell.outOfStock ? QStringLiteral("0") : QuantityText::twoDecimals(cell.freeStock) + QStringLiteral(" dispo");
        cell.hasOverride = v.price_ttc_override.has_value();
        cell.price = AppTheme::formatCurrency(v.price_ttc_override.value_or(in.product.priceTtc));
        cell.identity = v.id ? QStringLiteral("variant_cell_%1").arg(*v.id) : QStringLiteral("variant_cell_%1_%2").arg(s, c);
        // A second active variant with the same size and colour replaces the first one here.
        _cells.insert(key(s, c), cell);
    }
    _sizes = VariantMatrixPickerDialog::sortedSizes(sizes);
    for (const QString& c : std::as_const(_colours))
        _swatches << VariantMatrixPickerDialog::resolveSwatchColor(c, codes.contains(c) ? std::optional<QString>(codes.value(c)) : std::nullopt);
    endResetModel();
}

// Three outcomes: nothing outside the grid, an empty Cell for a pair that has no variant, and a
// filled one otherwise.
std::optional<VariantMatrixModel::Cell> VariantMatrixModel::cellAt(int sizeRow, int colourColumn) const
{
    if (sizeRow < 0 || sizeRow >= _sizes.size() || colourColumn < 0 || colourColumn >= _colours.size())
        return std::nullopt;
    const QString k = key(_sizes.at(sizeRow), _colours.at(colourColumn));
    if (!_cells.contains(k))
        return Cell();
    return _cells.value(k);
}

QColor VariantMatrixModel::swatch(int colourColumn) const
{
    return colourColumn >= 0 && colourColumn < _swatches.size() ? _swatches.at(colourColumn) : QColor();
}

QVariant VariantMatrixModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int r = index.row();
    const int c = index.column();
    Kind kind = cell;
    if (r == 0 && c == 0)
        kind = corner;
    else if (r == 0)
        kind = colourHeader;
    else if (c == 0)
        kind = sizeHeader;
    // Answered before the switch because the delegate needs the kind for headers as well as for
    // variant cells.
    if (role == KindRole)
        return int(kind);
    switch (kind) {
    case corner:
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("Taille")) : QVariant();
    case colourHeader:
        if (role == Qt::DisplayRole)
            return _colours.value(c - 1);
        if (role == SwatchRole)
            return swatch(c - 1);
        return QVariant();
    case sizeHeader:
        return role == Qt::DisplayRole ? QVariant(_sizes.value(r - 1)) : QVariant();
    case cell:
        break;
    }
    const std::optional<Cell> found = cellAt(r - 1, c - 1);
    if (!found || !found->variant)
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("—")) : QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return found->badge;
    case CellIdentityRole:
        return found->identity;
    case BlockedRole:
        return found->blocked;
    default:
        return QVariant();
    }
}
