#pragma once

#include "views/management/management_card_delegate.h"

// One lot card: the status icon, the product, the status badge, then the lot number chip, the
// expiry, the quantity left and the unit cost. A tap anywhere on the card opens the lot.
class LotsExpiryDelegate : public ManagementCardDelegate {
    Q_OBJECT

public:
    explicit LotsExpiryDelegate(QObject* parent);

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void lotTapped(int row);

protected:
    bool tapped(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) override;
    QString tipAt(const QStyleOptionViewItem&, const QModelIndex&, QPoint) const override { return QString(); }
};
