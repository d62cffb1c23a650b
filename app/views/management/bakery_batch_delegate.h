#pragma once

#include "views/management/management_card_delegate.h"

// Paints one batch card: the flame square, the title with its quantity badge, the cost tags,
// the "BOM déduite" badge, the operator and time, and the notes when there are any.
class BakeryBatchDelegate : public ManagementCardDelegate {
    Q_OBJECT

public:
    explicit BakeryBatchDelegate(QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool tapped(const QStyleOptionViewItem&, const QModelIndex&, QPoint) override { return false; }
    QString tipAt(const QStyleOptionViewItem&, const QModelIndex&, QPoint) const override { return QString(); }
};
