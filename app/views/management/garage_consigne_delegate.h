#pragma once

#include <QRect>

#include "views/management/garage_consigne_model.h"
#include "views/management/management_card_delegate.h"

// Paints one deposit card (status tile, part and customer, amount and status; when it was
// taken, its reference and when the part came back; the notes; the refund button of a held
// deposit) and reports a tap on that button.
class GarageConsigneDelegate : public ManagementCardDelegate {
    Q_OBJECT

public:
    explicit GarageConsigneDelegate(QObject* parent = nullptr);

    // The refund button of the card in `option.rect` (logical); empty when it has none.
    QRect refundRect(const QStyleOptionViewItem& option, const GarageConsigneRow& row) const;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void refundRequested(const QString& depositId);

private:
    bool tapped(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) override;
    QString tipAt(const QStyleOptionViewItem&, const QModelIndex&, QPoint) const override { return QString(); }
};
