/*
 * Paints a table card straight onto the list's viewport and answers where its buttons lie. One set
 * of rectangles, worked out left to right and mirrored at the end, serves the painting, the hit
 * test and the tooltips, so what is drawn and what reacts stay together. The content comes from
 * the model's roles, while the compact look and the pressed and focused buttons are asked of the
 * list at each paint; the delegate keeps no state of its own. A change in the list's state thus
 * shows only once its viewport is repainted.
 */
#include "views/restaurant/floor_plan_editor_table_delegate.h"

#include <algorithm>
#include <utility>

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QListView>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include "config/app_theme.h"
#include "views/restaurant/floor_plan_editor_table_list.h"
#include "views/restaurant/floor_plan_editor_table_model.h"
#include "views/restaurant/table_batch_shape_picker.h"
#include "views/widgets/form_look.h"
#include "views/restaurant/table_transfer_merge_list.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/cell_mirror.h"

using CartViews::withAlpha;
using Part = FloorPlanEditorTableDelegate::Part;

namespace {

constexpr int kButton = 44;
constexpr int kBadge = 40;
// Serves at both ends of the card: the top row starts 9 below the top edge and the buttons end 9
// above the bottom one. The buttons therefore start at 112 - 9 - 44 = 59, ten pixels under the
// badge, which ends at 49.
constexpr int kTopInset = 9;
constexpr int kPillHeight = 22;

int padOf(bool compact)
{
    return compact ? 8 : 12;
}

int innerOf(bool compact)
{
    return compact ? 6 : 10;
}

// Width of the count between minus and plus. The stepper is then 136 wide when compact and 148
// otherwise, and with the pads, buttons and gaps a card needs 296 or 324 pixels before the stepper
// meets the duplicate button. Check both sums when changing a width here.
int seatWidthOf(bool compact)
{
    return compact ? 48 : 60;
}

// The rectangles of a card laid out left to right.
QRect leftToRight(const QRect& card, Part part, bool compact)
{
    // The stepper is anchored at the left edge and the other buttons at the right. On a card 340
    // wide at x = 0, not compact, minus starts at 12, plus at 116, duplicate at 176, edit at 230
    // and delete at 284.
    const int pad = padOf(compact);
    const int inner = innerOf(compact);
    const int bottom = card.top() + FloorPlanEditorTableDelegate::kCardHeight - kTopInset - kButton;
    const int stepperLeft = card.left() + pad;
    // QRect::right() is the last pixel inside the rectangle, hence the + 1: delete covers 284 to
    // 327 and leaves 12 pixels up to the edge at 339.
    const QRect remove(card.right() - pad - kButton + 1, bottom, kButton, kButton);
    switch (part) {
    case Part::minus:
        return {stepperLeft, bottom, kButton, kButton};
    case Part::plus:
        return {stepperLeft + kButton + seatWidthOf(compact), bottom, kButton, kButton};
    case Part::remove:
        return remove;
    case Part::edit:
        return remove.translated(-(kButton + inner), 0);
    case Part::duplicate:
        return remove.translated(-2 * (kButton + inner), 0);
    case Part::none:
        break;
    }
    return {};
}

// Leaves the rectangle alone in a left-to-right layout and flips it across the card's middle
// otherwise: on a card 340 wide, minus moves from x = 12 to x = 284. Apply it once only, since a
// second pass would flip it back.
QRect shown(const QRect& card, const QRect& rect, Qt::LayoutDirection direction)
{
    return QStyle::visualRect(direction, card, rect);
}

void drawIcon(QPainter* painter, const QRect& rect, const QString& name, const QColor& colour, int size)
{
    // The centre of an even-sided QRect is rounded down, and the + 1 makes up for it. In a 44
    // pixel button a 22 pixel icon starts at 21 - 11 + 1 = 11, with 11 pixels free on each side.
    const QRect target(rect.center().x() - size / 2 + 1, rect.center().y() - size / 2 + 1, size, size);
    glyphIcon(name, colour, size).paint(painter, target);
}

// The duplicate, edit and delete buttons: their colour at 10 % (22 % held down), a border at
// 35 %, 2 pixels of the full colour while the keyboard stands on it.
void drawSquareButton(QPainter* painter, const QRect& rect, const QString& icon, const QColor& colour, bool pressed, bool focused)
{
    painter->setPen(focused ? QPen(colour, 2) : QPen(withAlpha(colour, 0.35), 1));
    painter->setBrush(withAlpha(colour, pressed ? 0.22 : 0.10));
    // The half pixel inset puts a 1 pixel pen on pixel centres, so the border stays sharp and
    // inside the rectangle.
    painter->drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    drawIcon(painter, rect, icon, colour, 22);
}

} // namespace

QColor FloorPlanEditorTableDelegate::statusColour(TableStatus status)
{
    return TableTransferCandidateModel::statusColour(status, true);
}

// Half of each gap is left on either side: a cell of 340 by 124 at the origin gives a card at (7,
// 6) of 326 by 112. The height is fixed, so the cell has to be kCardHeight + kRowGap tall for the
// lower half of the gap to remain.
QRect FloorPlanEditorTableDelegate::cardRect(const QRect& cell)
{
    return QRect(cell.left() + kColumnGap / 2, cell.top() + kRowGap / 2, cell.width() - kColumnGap, kCardHeight);
}

QRect FloorPlanEditorTableDelegate::partRect(const QRect& card, Part part, bool compact, Qt::LayoutDirection direction)
{
    const QRect rect = leftToRight(card, part, compact);
    // The empty rectangle of `none` is returned as it is, since mirroring would only move it.
    return rect.isNull() ? rect : shown(card, rect, direction);
}

// Tests the mirrored rectangles, so `point` must be in the same coordinates as `card`. The seat
// count and the gaps between buttons yield `none`. Minus is reported even when it is disabled; the
// list's trigger() is what drops that tap.
Part FloorPlanEditorTableDelegate::partAt(const QRect& card, const QPoint& point, bool compact, Qt::LayoutDirection direction)
{
    for (Part part : {Part::minus, Part::plus, Part::duplicate, Part::edit, Part::remove})
        if (partRect(card, part, compact, direction).contains(point))
            return part;
    return Part::none;
}

// The list relies on this order and content: delete comes last, which is where Shift+Tab enters
// the previous card, and a focused minus missing from the result sends the focus back to the card
// itself.
QList<Part> FloorPlanEditorTableDelegate::partsOf(bool minusEnabled)
{
    QList<Part> parts;
    if (minusEnabled)
        parts << Part::minus;
    parts << Part::plus << Part::duplicate << Part::edit << Part::remove;
    return parts;
}

QString FloorPlanEditorTableDelegate::tooltipOf(Part part)
{
    switch (part) {
    case Part::minus:
        return QStringLiteral("Une place de moins");
    case Part::plus:
        return QStringLiteral("Une place de plus");
    case Part::duplicate:
        return QStringLiteral("Dupliquer la table");
    case Part::edit:
        return QStringLiteral("Modifier la table");
    case Part::remove:
        return QStringLiteral("Supprimer la table");
    case Part::none:
        break;
    }
    return {};
}

QSize FloorPlanEditorTableDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The card fills its cell of the list's grid.
    if (const auto* view = qobject_cast<const QListView*>(option.widget); view && view->gridSize().isValid())
        return view->gridSize();
    // Used for a view that is not a QListView or has no grid set.
    return {320, kCardHeight + kRowGap};
}

// Positions are computed left to right throughout and passed through `place` only when drawing.
// Mirroring one earlier would upset the widths and neighbours derived from it.
void FloorPlanEditorTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* widget = option.widget;
    // Null when another kind of widget does the painting; the card is then drawn in its wide form,
    // with no button pressed or focused.
    const auto* list = qobject_cast<const FloorPlanEditorTableList*>(widget);
    const bool compact = list && list->isCompact();
    const Qt::LayoutDirection direction = option.direction;
    const QRect card = cardRect(option.rect);
    const auto place = [&](const QRect& rect) { return shown(card, rect, direction); };
    // The boxes are mirrored already: their text keeps to the side the card reads from, and reads
    // in its own direction ("6 pl.", not ".pl 6", in an Arabic window).
    const int leading = int(QStyle::visualAlignment(direction, Qt::AlignLeft) | Qt::AlignVCenter);
    const TableStatus status = TableStatus(index.data(FloorPlanEditorTableModel::StatusRole).toInt());
    const TableShape shape = TableShape(index.data(FloorPlanEditorTableModel::ShapeRole).toInt());
    const bool minusEnabled = index.data(FloorPlanEditorTableModel::MinusEnabledRole).toBool();
    const QColor tint = statusColour(status);
    const QColor blue = AppTheme::accentBlueOf(widget);
    // The view sets this flag on its current item while it has the keyboard focus, so the rings
    // vanish when the focus moves elsewhere, though the list still remembers its current part.
    const bool current = option.state & QStyle::State_HasFocus;
    const Part focusedPart = current && list ? list->currentPart() : Part::none;
    const Part pressedPart = list && list->pressedRow() == index.row() ? list->pressedPart() : Part::none;
    const int pad = padOf(compact);
    const int inner = innerOf(compact);
    const int top = card.top() + kTopInset;

    // The view uses one painter for all its cells, so the fonts, pens and render hint set below
    // must not reach the next card.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The keyboard's current card is ringed in blue while no button of it is chosen.
    const bool ringed = current && focusedPart == Part::none;
    painter->setPen(ringed ? QPen(blue, 2) : QPen(withAlpha(tint, 0.40), 1));
    painter->setBrush(withAlpha(tint, 0.07));
    painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);

    const QRect badge(card.left() + pad, top, kBadge, kBadge);
    painter->setPen(Qt::NoPen);
    painter->setBrush(withAlpha(tint, 0.16));
    const int badgeRadius = shape == TableShape::round ? kBadge / 2 : 9;
    painter->drawRoundedRect(place(badge), badgeRadius, badgeRadius);
    const QRect icon = place(badge);
    // The centre of the 40 pixel badge is at 19 from its edge; less 11, the 24 pixel icon starts
    // at 8 and has 8 pixels free on both sides.
    TableFormLook::shapeIcon(shape, tint, 24).paint(painter, QRect(icon.center().x() - 11, icon.center().y() - 11, 24, 24));

    QFont pillFont = option.font;
    pillFont.setPixelSize(12);
    pillFont.setBold(true);
    const QString statusText = index.data(FloorPlanEditorTableModel::StatusLabelRole).toString();
    // Measured in the font it is drawn with, plus 10 pixels at each end. The pill has to be sized
    // before the name and detail, which get the room it leaves.
    const int pillWidth = QFontMetrics(pillFont).horizontalAdvance(statusText) + 20;
    const QRect pill(card.right() - pad - pillWidth + 1, top, pillWidth, kPillHeight);
    painter->setBrush(withAlpha(tint, 0.14));
    painter->drawRoundedRect(place(pill), kPillHeight / 2, kPillHeight / 2);
    painter->setFont(pillFont);
    painter->setPen(tint);
    CellMirror::drawText(*painter, place(pill), Qt::AlignCenter, statusText);

    const int textLeft = badge.right() + 1 + inner;
    // With a card 340 wide and a pill of 70, the pill starts at 258 and the text at 62, which
    // leaves 258 - 10 - 62 = 186. A status label too long for the card would make this negative,
    // so it stops at zero.
    const int textWidth = std::max(0, pill.left() - inner - textLeft);
    QFont nameFont = option.font;
    nameFont.setPixelSize(15);
    nameFont.setBold(true);
    const QRect name(textLeft, top, textWidth, 21);
    painter->setFont(nameFont);
    painter->setPen(AppTheme::textOf(widget));
    CellMirror::drawText(*painter, place(name), leading,
                      QFontMetrics(nameFont).elidedText(index.data(FloorPlanEditorTableModel::NameRole).toString(), Qt::ElideRight, name.width()));
    QFont detailFont = option.font;
    detailFont.setPixelSize(12);
    // The two lines take 21 + 18 = 39 pixels, just within the height of the badge beside them.
    const QRect detail(textLeft, name.bottom() + 1, textWidth, 18);
    painter->setFont(detailFont);
    painter->setPen(AppTheme::textMutedOf(widget));
    CellMirror::drawText(*painter, place(detail), leading,
                      QFontMetrics(detailFont).elidedText(index.data(FloorPlanEditorTableModel::DetailRole).toString(), Qt::ElideRight,
                                                          detail.width()));

    // The seat stepper: minus, the count, plus, in one framed capsule.
    const QRect minus = leftToRight(card, Part::minus, compact);
    const QRect plus = leftToRight(card, Part::plus, compact);
    // The bounding rectangle of the two buttons also covers the count that lies between them.
    const QRect stepper = minus.united(plus);
    painter->setPen(QPen(AppTheme::borderOf(widget), 1));
    painter->setBrush(AppTheme::cardOf(widget));
    painter->drawRoundedRect(QRectF(place(stepper)).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    for (const auto& [part, glyph] : {std::pair {Part::minus, QStringLiteral("remove")}, std::pair {Part::plus, QStringLiteral("add")}}) {
        const QRect rect = place(leftToRight(card, part, compact));
        const bool enabled = part != Part::minus || minusEnabled;
        // A disabled minus shows no pressed look, in keeping with the list, which ignores the tap.
        if (pressedPart == part && enabled) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(withAlpha(blue, 0.12));
            painter->drawRoundedRect(QRectF(rect).adjusted(2, 2, -2, -2), 10, 10);
        }
        if (focusedPart == part) {
            painter->setPen(QPen(blue, 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), 10, 10);
        }
        painter->setOpacity(enabled ? 1.0 : 0.3);
        drawIcon(painter, rect, glyph, AppTheme::textOf(widget), 20);
        // Back to full opacity, or a faded minus would leave the count and the buttons after it
        // faded too.
        painter->setOpacity(1.0);
    }
    // Fills exactly the space between the buttons: with minus ending at 55 and plus starting at
    // 116, the width is 116 - 55 - 1 = 60, the value of seatWidthOf().
    const QRect seats(minus.right() + 1, minus.top(), plus.left() - minus.right() - 1, minus.height());
    painter->setFont(CartViews::figuresFont(option.font, 14, true));
    painter->setPen(AppTheme::textOf(widget));
    CellMirror::drawText(*painter, place(seats), Qt::AlignCenter, index.data(FloorPlanEditorTableModel::SeatCountRole).toString());

    drawSquareButton(painter, place(leftToRight(card, Part::duplicate, compact)), QStringLiteral("content_copy"), AppTheme::primaryGreenOf(widget),
                     pressedPart == Part::duplicate, focusedPart == Part::duplicate);
    drawSquareButton(painter, place(leftToRight(card, Part::edit, compact)), QStringLiteral("edit"), blue, pressedPart == Part::edit,
                     focusedPart == Part::edit);
    drawSquareButton(painter, place(leftToRight(card, Part::remove, compact)), QStringLiteral("delete"), AppTheme::accentRedOf(widget),
                     pressedPart == Part::remove, focusedPart == Part::remove);
    painter->restore();
}

// The card is a single item to the view, so the part under the cursor is worked out here to give
// each button its own tooltip.
bool FloorPlanEditorTableDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const auto* list = qobject_cast<const FloorPlanEditorTableList*>(view);
    const Part part = partAt(cardRect(option.rect), event->pos(), list && list->isCompact(), option.direction);
    // Over the body or a gap, a tooltip left from a button is taken down, and the event counts as
    // handled so that the default item tooltip does not appear.
    if (part == Part::none) {
        QToolTip::hideText();
        return true;
    }
    // With the button's rectangle given in viewport coordinates, Qt hides the tooltip as soon as
    // the cursor leaves that button, even if it stays on the same card.
    QToolTip::showText(event->globalPos(), tooltipOf(part), view->viewport(), partRect(cardRect(option.rect), part, list && list->isCompact(), option.direction));
    return true;
}
