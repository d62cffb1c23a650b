#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QStyledItemDelegate>

#include "models/table_enums.h"

// Draws one table card of the floor and table editor, tinted by the status shown: the shape
// badge, "Table " and the name, the shape and the seats, the status pill, then the seat stepper
// (minus, "n pl.", plus) and the duplicate, edit and delete buttons. It also says where each
// button of a card lies, for the list to hit-test taps and to draw the keyboard's focus; the
// card's own look of a pressed or focused button comes from the list (FloorPlanEditorTableList).
class FloorPlanEditorTableDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // The targets of a card; `none` is the card itself.
    enum class Part { none, minus, plus, duplicate, edit, remove };

    static constexpr int kCardHeight = 112;
    static constexpr int kRowGap = 12;
    static constexpr int kColumnGap = 14;

    using QStyledItemDelegate::QStyledItemDelegate;

    // The card inside its cell of the list's grid (the gaps shared between neighbours).
    static QRect cardRect(const QRect& cell);
    // Where a part of the card drawn in `card` lies, mirrored under a right-to-left layout; an
    // empty rectangle for `none`.
    static QRect partRect(const QRect& card, Part part, bool compact, Qt::LayoutDirection direction);
    // The part under `point`, `none` on the card's body.
    static Part partAt(const QRect& card, const QPoint& point, bool compact, Qt::LayoutDirection direction);
    // The parts a tap or the keyboard reaches, in the order Tab walks them.
    static QList<Part> partsOf(bool minusEnabled);
    static QString tooltipOf(Part part);
    // The status colours of the floor plan ("Libre" green, "Occupée" amber...).
    static QColor statusColour(TableStatus status);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index) override;
};
