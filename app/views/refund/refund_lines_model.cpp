/*
 * Presents the selected order's lines as list rows and turns the dialog state into ready-made
 * texts and flags. The model copies no line: data() reads the state on each call, and only the row
 * count is cached. When the state reports a change, onChanged() compares that count with the order
 * and picks a reset or a repaint.
 */
#include "views/refund/refund_lines_model.h"

#include <cmath>

#include "config/app_theme.h"
#include "utils/rounding.h"
#include "views/refund/refund_dialog_state.h"

RefundLinesModel::RefundLinesModel(RefundDialogState& state, QObject* parent)
    : QAbstractListModel(parent)
    , _state(state)
{
    _rows = _state.selectedOrder() ? int(_state.selectedOrder()->items.size()) : 0;
    connect(&_state, &RefundDialogState::changed, this, &RefundLinesModel::onChanged);
}

QString RefundLinesModel::wholeText(double quantity)
{
    // Drops the fraction rather than rounding: 2.75 becomes "2".
    return QString::number(qint64(std::trunc(quantity)));
}

void RefundLinesModel::onChanged()
{
    const int rows = _state.selectedOrder() ? int(_state.selectedOrder()->items.size()) : 0;
    // A different number of lines needs a reset, because the view's indexes no longer fit. The
    // cached count changes between begin and end, as the model protocol asks. With an equal count,
    // even for another ticket, dataChanged over all rows is enough.
    if (rows != _rows) {
        beginResetModel();
        _rows = rows;
        endResetModel();
        return;
    }
    // With no rows there is no valid index to report.
    if (_rows > 0)
        emit dataChanged(index(0), index(_rows - 1));
}

int RefundLinesModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : _rows;
}

QVariant RefundLinesModel::data(const QModelIndex& index, int role) const
{
    const std::optional<SaleOrder>& order = _state.selectedOrder();
    // Checked against the live order, not _rows, since the state may already have changed while
    // the cached count is still the old one.
    if (!order || !index.isValid() || index.row() >= order->items.size())
        return {};
    const int i = index.row();
    const CartItem& line = order->items.at(i);
    const double q = line.quantity;
    const double r = _state.returnQty(i);
    const double unit = line.unitPriceDiscountedTtc();
    switch (role) {
    case LabelRole:
        return line.product.label;
    case DetailRole: {
        QString text = QStringLiteral("Réf: ") + line.product.ref + QStringLiteral(" • Acheté : ") + wholeText(q) + QStringLiteral(" unité(s) à ")
            + AppTheme::formatCurrency(unit) + QStringLiteral(" TTC");
        // The returned part is added only when there is one, so a first return shows just the
        // purchase.
        if (_state.alreadyRefunded(i) > 0)
            text += QStringLiteral(" • Déjà retourné : ") + wholeText(_state.alreadyRefunded(i));
        return text;
    }
    case SerialRole:
        return line.serialNumber() ? QStringLiteral("IMEI: ") + *line.serialNumber() : QString();
    case VariantRole:
        return line.variantLabel && !line.variantLabel->isEmpty() ? QStringLiteral("Variante : ") + *line.variantLabel : QString();
    case SupplierRole: {
        const std::optional<Supplier> s = _state.supplierOf(i);
        if (!s)
            return QStringLiteral("Fournisseur : Non assigné");
        QString text = QStringLiteral("Fournisseur : ") + s->name;
        if (s->code_fournisseur && !s->code_fournisseur->isEmpty())
            text += QStringLiteral(" (") + *s->code_fournisseur + QLatin1Char(')');
        if (s->phone && !s->phone->isEmpty())
            text += QLatin1Char(' ') + *s->phone;
        return text;
    }
    case CanAssociateRole:
        // Offered only when the line has no supplier and there is at least one to choose from.
        return !_state.supplierOf(i) && !_state.suppliers().isEmpty();
    case RestockRole:
        return _state.restockOf(i);
    case SelectedRole:
        return r > 0;
    case UnitPriceRole:
        return AppTheme::formatCurrency(unit);
    case SoldQtyRole:
        return wholeText(q);
    case QtyTextRole:
        return wholeText(r) + QStringLiteral(" / ") + wholeText(q);
    case CanMinusRole:
        return r > 0;
    case CanPlusRole:
        // The limit comes from the state, not from the quantity sold shown in the row.
        return r < _state.maxReturnQty(i);
    case TotalRole:
        // At a unit price of 20, returning 2 gives a minus sign before the formatted 40; an
        // unselected line gives a plain zero without sign.
        return unit * r > 0 ? QStringLiteral("-") + AppTheme::formatCurrency(unit * r) : AppTheme::formatCurrency(0);
    default:
        return {};
    }
}
