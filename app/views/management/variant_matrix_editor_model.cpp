/*
 * Holds the editor's rows in a list model and tells the attached views about each change. Rows
 * enter through appendRows and leave through takeRow, while typed text goes through setData, one
 * role at a time. Callers read the same list back through rows() when they generate or save, so
 * the texts kept here are exactly what gets saved.
 */
#include "views/management/variant_matrix_editor_model.h"

VariantMatrixEditorModel::VariantMatrixEditorModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void VariantMatrixEditorModel::appendRows(const QList<VariantRowDraft>& rows)
{
    // An empty insertion would announce a last row smaller than the first, which Qt does not
    // accept.
    if (rows.isEmpty())
        return;
    beginInsertRows(QModelIndex(), int(_rows.size()), int(_rows.size() + rows.size() - 1));
    _rows.append(rows);
    endInsertRows();
}

std::optional<VariantRowDraft> VariantMatrixEditorModel::takeRow(int row)
{
    if (row < 0 || row >= _rows.size())
        return std::nullopt;
    beginRemoveRows(QModelIndex(), row, row);
    VariantRowDraft taken = _rows.takeAt(row);
    endRemoveRows();
    return taken;
}

int VariantMatrixEditorModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant VariantMatrixEditorModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    const VariantRowDraft& row = _rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.displayLabel();
    case BarcodeRole:
        return row.barcode;
    case PriceRole:
        return row.forcedPrice;
    case StockRole:
        return row.stock;
    case SkuRole:
        return row.sku;
    case ColourRole: {
        const std::optional<QColor> colour = VariantMatrixEditorRules::parseHexColor(row.colorHex);
        return colour ? QVariant(*colour) : QVariant();
    }
    default:
        return {};
    }
}

bool VariantMatrixEditorModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= _rows.size())
        return false;
    VariantRowDraft& row = _rows[index.row()];
    // Only the three typed texts can be written; the SKU and the colour are refused.
    QString* text = role == BarcodeRole ? &row.barcode : role == PriceRole ? &row.forcedPrice : role == StockRole ? &row.stock : nullptr;
    if (!text)
        return false;
    // Unchanged text counts as accepted but emits nothing, which spares the views a needless
    // repaint.
    if (*text == value.toString())
        return true;
    *text = value.toString();
    emit dataChanged(index, index, {role});
    return true;
}

Qt::ItemFlags VariantMatrixEditorModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsEditable : Qt::NoItemFlags;
}
