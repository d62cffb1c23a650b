#pragma once

#include <QList>
#include <QPair>
#include <QRect>

#include "views/management/garage_order_model.h"
#include "views/management/management_card_delegate.h"

// Paints one repair order card (reference, status, time and total; the vehicle; customer,
// mechanic, bay and lines; the diagnosis; the first lines; the actions its status allows) and
// reports a tap on one of its buttons. The card grows where a narrow list wraps its rows.
class GarageOrderDelegate : public ManagementCardDelegate {
    Q_OBJECT

public:
    explicit GarageOrderDelegate(QObject* parent = nullptr);

    static QString actionText(GarageOrderRow::Action action);
    // The buttons of the card in `option.rect` (logical, left to right).
    QList<QPair<GarageOrderRow::Action, QRect>> actionRects(const QStyleOptionViewItem& option, const GarageOrderRow& row) const;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void actionTriggered(const QString& orderId, GarageOrderRow::Action action);

private:
    bool tapped(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) override;
    QString tipAt(const QStyleOptionViewItem&, const QModelIndex&, QPoint) const override { return QString(); }
};
