#pragma once

#include <QRect>
#include <QStyledItemDelegate>

// Paints one ticket line of the refund dialog as a row of the lines table: check box, the
// article with its chips, unit price, quantity sold, the quantity to return with its minus and
// plus buttons, and the credit-note total. The places a tap acts on come from areas(), which
// the view uses to route clicks, so painting and hit testing never disagree.
class RefundLinesDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    struct Columns {
        QRect check, article, unit, sold, qty, total;
    };
    struct Areas {
        Columns columns;
        QRect checkBox, minus, plus, supplierChip, associate, restockChip;
    };

    using QStyledItemDelegate::QStyledItemDelegate;

    // The column bands of a row (or of the header over the rows), in the proportions 4, 2, 2, 3, 2
    // after the check box column; mirrored in right-to-left.
    static Columns columns(const QRect& row, Qt::LayoutDirection direction);
    static Areas areas(const QStyleOptionViewItem& option, const QModelIndex& index);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
