#pragma once

#include <QList>
#include <QPair>
#include <QRect>

#include "views/management/cake_order_model.h"
#include "views/management/management_card_delegate.h"

// Paints one cake order card (reference, status and pickup chips, the cake, the customer, the
// inscription and notes, the three amounts, then the actions its status allows) and reports a
// tap on one of its buttons. The status buttons do nothing while the model is busy.
class CakeOrderDelegate : public ManagementCardDelegate {
    Q_OBJECT

public:
    explicit CakeOrderDelegate(QObject* parent = nullptr);

    static int heightOf(const CakeOrderRow& row);
    // The buttons of the card in `rowRect` (logical, left to right).
    QList<QPair<CakeOrderRow::Action, QRect>> actionRects(const QStyleOptionViewItem& option, const CakeOrderRow& row) const;
    static QString actionText(CakeOrderRow::Action action);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void actionTriggered(const QString& orderId, CakeOrderRow::Action action);

private:
    bool tapped(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) override;
    QString tipAt(const QStyleOptionViewItem&, const QModelIndex&, QPoint) const override { return QString(); }
};
