#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>

#include "models/batch_production.h"
#include "models/product.h"
#include "models/product_recipe.h"

// What one batch card shows, worked out from the batch and the catalogue as loaded now.
struct BakeryBatchRow {
    QString id;
    QString title;
    QString quantityBadge;   // "+50 pcs"
    QString costText;
    bool costHighlighted = false;
    QString unitCostText;    // empty without a cost
    bool bomDeducted = false;
    QString operatorName;
    QString createdText;     // dd/MM/yyyy HH:mm
    QString notes;           // trimmed, may be empty

    bool operator==(const BakeryBatchRow&) const = default;
    static BakeryBatchRow of(const BatchProduction& batch, const QHash<qint64, Product>& productsById,
                             const QHash<qint64, ProductRecipe>& recipesByProductId);
};

// The batches of the panel, newest first. A reload of the same batches repaints the rows that
// changed only.
class BakeryBatchModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { RowRole = Qt::UserRole + 1, IdRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void setRows(const QList<BakeryBatchRow>& rows);
    const BakeryBatchRow& rowAt(int row) const { return _rows.at(row); }

private:
    QList<BakeryBatchRow> _rows;
};

Q_DECLARE_METATYPE(BakeryBatchRow)
