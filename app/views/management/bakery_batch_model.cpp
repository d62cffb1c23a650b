/*
 * Prepares batches for display and serves them as a flat list. BakeryBatchRow::of does all the
 * formatting once, so that data only hands out finished rows, and setRows chooses between a full
 * reset and updates of single rows.
 */
#include "views/management/bakery_batch_model.h"

#include "views/management/bakery_text.h"

BakeryBatchRow BakeryBatchRow::of(const BatchProduction& batch, const QHash<qint64, Product>& productsById,
                                  const QHash<qint64, ProductRecipe>& recipesByProductId)
{
    BakeryBatchRow row;
    row.id = batch.id;
    row.title = batch.product_label;
    // The label stored with the batch comes first, then that of the product, then the number, as
    // in "Article #12".
    if (row.title.isEmpty()) {
        const auto product = productsById.constFind(batch.product_id);
        row.title = product != productsById.constEnd() ? product->label
                                                       : QStringLiteral("Article #") + QString::number(batch.product_id);
    }
    row.quantityBadge = QStringLiteral("+") + BakeryText::quantity(batch.quantity_produced) + QStringLiteral(" ") + batch.unit;
    row.costText = BakeryText::money(batch.total_ingredient_cost_ht);
    // Without a cost above zero the unit cost text stays empty, and the delegate then leaves out
    // its tag.
    row.costHighlighted = batch.total_ingredient_cost_ht > 0;
    if (row.costHighlighted)
        row.unitCostText = BakeryText::money(batch.unitCostHt()) + QStringLiteral(" / ") + batch.unit;
    row.bomDeducted = recipesByProductId.contains(batch.product_id);
    const QString name = batch.operator_name.value_or(QString()).trimmed();
    row.operatorName = name.isEmpty() ? QStringLiteral("Boulanger") : name;
    row.createdText = batch.created_at.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    // Notes made only of spaces become empty, so the card reserves no line for them.
    row.notes = batch.notes.value_or(QString()).trimmed();
    return row;
}

int BakeryBatchModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant BakeryBatchModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    const BakeryBatchRow& row = _rows.at(index.row());
    switch (role) {
    case RowRole:
        return QVariant::fromValue(row);
    case IdRole:
        return row.id;
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.title + QStringLiteral(" ") + row.quantityBadge;
    default:
        return {};
    }
}

// With the same ids in the same order only the changed rows are signalled, which spares the view a
// reset and the loss of its selection. Going from ids 5, 4 to 6, 5, 4 resets; new notes on batch 4
// update that row alone.
void BakeryBatchModel::setRows(const QList<BakeryBatchRow>& rows)
{
    bool sameIds = rows.size() == _rows.size();
    for (int i = 0; sameIds && i < rows.size(); ++i)
        sameIds = rows.at(i).id == _rows.at(i).id;
    if (!sameIds) {
        beginResetModel();
        _rows = rows;
        endResetModel();
        return;
    }
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i) == _rows.at(i))
            continue;
        // Stored before the signal, because views read the row again in response to it.
        _rows[i] = rows.at(i);
        emit dataChanged(index(i), index(i));
    }
}
