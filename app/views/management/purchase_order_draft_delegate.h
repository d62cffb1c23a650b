#pragma once

#include <QList>
#include <QRect>

#include "views/management/management_card_delegate.h"

// Paints one line of the order being prepared (label, ref, stock and threshold, the unit cost
// button, the quantity with its − and + buttons, the line total, the remove button) and tells
// which button a tap hit.
class PurchaseOrderDraftDelegate : public ManagementCardDelegate {
    Q_OBJECT

public:
    enum class Action { cost, minus, plus, remove, none };

    explicit PurchaseOrderDraftDelegate(QObject* parent = nullptr);

    // Cost, minus, plus and remove, in a row of `rowRect`.
    QList<QRect> actionRects(const QRect& rowRect) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void actionTriggered(int row, PurchaseOrderDraftDelegate::Action action);

private:
    bool tapped(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) override;
    QString tipAt(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) const override;
};
