/*
 * Turns deposits into rows of ready-made display text and serves them as a flat list. The texts
 * are built once in setDeposits, so data and the delegate just read them, and a changed deposit
 * shows after the list is set again.
 */
#include "views/management/garage_consigne_model.h"

#include "config/app_theme.h"
#include "views/management/garage_rules.h"

// Empty texts mean that the card leaves that piece out: no reference found, no valid return date,
// or notes that are blank after trimming. Badge and refundable both rest on isHeld, so the refund
// button goes with the "Détenue" badge.
GarageConsigneRow GarageConsigneRow::of(const ConsigneDeposit& deposit, const QHash<QString, RepairOrder>& ordersById)
{
    GarageConsigneRow row;
    row.deposit = deposit;
    row.amountText = AppTheme::formatCurrency(deposit.deposit_amount_ttc);
    if (deposit.isHeld())
        row.badgeText = QStringLiteral("Détenue");
    else if (deposit.isReturnedRefunded())
        row.badgeText = QStringLiteral("Remboursée (") + GarageRules::refundMethodLabel(deposit.refund_method) + QStringLiteral(")");
    else
        row.badgeText = deposit.statusLabel();
    row.createdText = QStringLiteral("Enregistrée le ") + deposit.created_at.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    const QString reference = GarageRules::depositReference(deposit, ordersById);
    if (!reference.isEmpty())
        row.referenceText = QStringLiteral("Réf. ") + reference;
    if (deposit.returned_at.isValid())
        row.returnedText = QStringLiteral("Restituée le ") + deposit.returned_at.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    row.notes = deposit.notes.value_or(QString()).trimmed();
    row.refundable = deposit.isHeld();
    return row;
}

int GarageConsigneModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant GarageConsigneModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    const GarageConsigneRow& row = _rows.at(index.row());
    switch (role) {
    case RowRole:
        return QVariant::fromValue(row);
    case IdRole:
        return row.deposit.id;
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.deposit.part_label + QStringLiteral(" ") + row.amountText + QStringLiteral(" ") + row.badgeText;
    default:
        return {};
    }
}

void GarageConsigneModel::setDeposits(const QList<ConsigneDeposit>& deposits, const QHash<QString, RepairOrder>& ordersById)
{
    // The rows may change only between the begin and end calls, since views drop their indexes on
    // a reset.
    beginResetModel();
    _rows.clear();
    for (const ConsigneDeposit& deposit : deposits)
        _rows << GarageConsigneRow::of(deposit, ordersById);
    endResetModel();
}

// Returns -1 for an unknown id, so callers must test before building an index.
int GarageConsigneModel::rowOf(const QString& depositId) const
{
    for (int i = 0; i < _rows.size(); ++i)
        if (_rows.at(i).deposit.id == depositId)
            return i;
    return -1;
}
