/*
 * Declares a list model whose rows are losses and whose displayed names are resolved through a
 * product table kept beside them.
 */
#pragma once

#include <QHash>
#include <QList>

#include "models/product.h"
#include "models/waste_log.h"
#include "views/management/management_list_tab.h"

// The cards of the declared losses, newest first, narrowed to one reason (or "all").
class WasteLogModel : public ManagementCardListModel {
    Q_OBJECT

public:
    using ManagementCardListModel::ManagementCardListModel;

    static QList<WasteLog> filtered(const QList<WasteLog>& logs, const QString& reason);
    void setLogs(const QList<WasteLog>& logs, const QHash<qint64, Product>& products);
    // The row must exist. The reference points into the model's list, so it must not be kept
    // across a setLogs.
    const WasteLog& logAt(int row) const { return _logs.at(row); }
    QString productNameAt(int row) const;
    double totalCost() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<WasteLog> _logs;
    // Keyed by product id and replaced together with the logs.
    QHash<qint64, Product> _products;
};
