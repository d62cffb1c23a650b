#pragma once

#include <QStyledItemDelegate>

// One recent ticket of the refund dialog: the reference in a badge, the customer and the time,
// the articles bought, the total and the "Choisir ce ticket" button (the whole row chooses).
class RefundRecentDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
