#pragma once

#include <QList>

#include "views/management/management_list_tab.h"
#include "views/management/purchase_order_rules.h"

// The lines of the order being prepared, in the order they were added; a change repaints the
// lines that changed.
class PurchaseOrderDraftModel : public ManagementCardListModel {
    Q_OBJECT

public:
    explicit PurchaseOrderDraftModel(QObject* parent = nullptr);

    void setLines(const QList<DraftPoLine>& lines);
    DraftPoLine lineAt(int row) const { return _rows.value(row); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<DraftPoLine> _rows;
};
