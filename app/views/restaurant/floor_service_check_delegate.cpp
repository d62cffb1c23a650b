/*
 * Paints the rows of the open checks list and tells which part of a row a point falls on. paint()
 * fetches the check from the model and hands it to the table or the counter layout, then adds the
 * focus ring on top. Both layouts work out their boxes as if reading left to right and mirror each
 * one inside the card just before drawing. The button areas come from static functions that
 * painting and hitAt() share, so what is drawn and what answers the pointer stay in the same
 * place.
 */
#include "views/restaurant/floor_service_check_delegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include "config/app_theme.h"
#include "views/restaurant/floor_ready_badge.h"
#include "views/restaurant/floor_service_checks.h"
#include "views/restaurant/floor_table_check.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cell_mirror.h"

namespace {

constexpr int kButton = 36;
constexpr int kPad = 10;

QFont sized(const QFont& base, int pixels, bool bold)
{
    QFont font(base);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Gives null when the index does not come directly from a FloorServiceChecksModel, as behind a
// proxy model, or when its row is out of range. The pointer leads into the model's own list, so it
// must not be kept past the next setChecks().
const FloorServiceCheck* checkOf(const QModelIndex& index)
{
    const auto* model = qobject_cast<const FloorServiceChecksModel*>(index.model());
    return model && index.row() >= 0 && index.row() < model->rowCount() ? &model->check(index.row()) : nullptr;
}

// Leaves the box alone when reading left to right, else reflects it within the card: in a card
// spanning x 0 to 319, a box at 274 to 309 moves to 10 to 45. Mirroring a box twice would put it
// back on the wrong side.
QRect mirrored(Qt::LayoutDirection direction, const QRect& within, const QRect& rect)
{
    return QStyle::visualRect(direction, within, rect);
}

// The boxes are mirrored already: their text keeps to the side the row reads from, and reads in
// its own direction ("3 couv.", not "couv. 3", in an Arabic window).
int aligned(Qt::LayoutDirection direction, Qt::Alignment horizontal)
{
    return int(QStyle::visualAlignment(direction, horizontal) | Qt::AlignVCenter);
}

// The half-pixel inset centres the 1-pixel border on whole pixels, inside the box. The icon gets
// 36 - 16 = 20 pixels, the size the callers ask glyphIcon() for.
void roundedButton(QPainter& painter, const QRect& box, const QColor& fill, const QColor& border, const QIcon& icon)
{
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    icon.paint(&painter, box.adjusted(8, 8, -8, -8));
}

} // namespace

// The theme widget is not owned, and its pointer is used at every paint, so it must outlive the
// delegate's use.
FloorServiceCheckDelegate::FloorServiceCheckDelegate(const QWidget* themeContext, QObject* parent)
    : QStyledItemDelegate(parent)
    , _theme(themeContext)
{
}

QRect FloorServiceCheckDelegate::cardRect(const QRect& rowRect)
{
    return rowRect.adjusted(0, 0, 0, -rowSpacing);
}

// QRect::right() is the last pixel inside the card, hence the + 1. In a card spanning x 0 to 319
// the box starts at 319 - 10 - 36 + 1 = 274 and ends at 309, which leaves the 10 pixels of
// padding.
QRect FloorServiceCheckDelegate::clearRect(const QRect& rowRect, Qt::LayoutDirection direction)
{
    const QRect card = cardRect(rowRect);
    const QRect box(card.right() - kPad - kButton + 1, card.center().y() - kButton / 2, kButton, kButton);
    return mirrored(direction, card, box);
}

// Sits before the clear button with 6 pixels between them: in the same card it covers 232 to 267,
// and the clear button starts at 274.
QRect FloorServiceCheckDelegate::actionsRect(const QRect& rowRect, Qt::LayoutDirection direction)
{
    const QRect card = cardRect(rowRect);
    const QRect box(card.right() - kPad - 2 * kButton - 6 + 1, card.center().y() - kButton / 2, kButton, kButton);
    return mirrored(direction, card, box);
}

// The row rectangle and direction must be those the row was painted with, and the point in the
// same coordinates. A counter ticket has no buttons, so its whole row answers as one, as do the
// padding and the spacing of a table's row.
FloorServiceCheckDelegate::Hit FloorServiceCheckDelegate::hitAt(const FloorServiceCheck& check, const QRect& rowRect,
    Qt::LayoutDirection direction, const QPoint& point)
{
    if (check.kind != FloorServiceCheck::Kind::table)
        return Hit::row;
    if (clearRect(rowRect, direction).contains(point))
        return Hit::clear;
    if (actionsRect(rowRect, direction).contains(point))
        return Hit::actions;
    return Hit::row;
}

// The height includes the spacing that cardRect() takes off again: 68 + 8 = 76. The width falls
// back to 320 while the option has no rectangle yet.
QSize FloorServiceCheckDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width() > 0 ? option.rect.width() : 320, rowHeight + rowSpacing);
}

void FloorServiceCheckDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const FloorServiceCheck* check = checkOf(index);
    if (!check)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (check->kind == FloorServiceCheck::Kind::table)
        paintTable(*painter, option, *check);
    else
        paintCounter(*painter, option, *check);
    // The keyboard's row.
    if (option.state & QStyle::State_HasFocus) {
        QColor ring = AppTheme::textOf(_theme);
        ring.setAlpha(150);
        painter->setPen(QPen(ring, 2, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        // Inset by 3 pixels so that the ring stays clear of the card's own border, which may carry
        // the selected or ready colour.
        painter->drawRoundedRect(QRectF(cardRect(option.rect)).adjusted(3, 3, -3, -3), 10, 10);
    }
    painter->restore();
}

void FloorServiceCheckDelegate::paintTable(QPainter& painter, const QStyleOptionViewItem& option, const FloorServiceCheck& check) const
{
    const QWidget* w = _theme;
    const Qt::LayoutDirection dir = option.direction;
    const QRect card = cardRect(option.rect);
    QColor border = AppTheme::borderOf(w);
    qreal borderWidth = 1;
    // Selection wins over ready for the border. A table that is both still shows its readiness
    // through the green bar and the badge.
    if (check.selected) {
        border = FloorServiceCheck::selectedColour();
        borderWidth = 1.8;
    } else if (check.ready) {
        border = FloorServiceCheck::readyColour();
        borderWidth = 1.8;
    }
    painter.setPen(QPen(border, borderWidth));
    painter.setBrush(AppTheme::cardOf(w));
    // Moving in by half the pen's width keeps the whole stroke inside the card, whether it is 1 or
    // 1.8 wide.
    painter.drawRoundedRect(QRectF(card).adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2), 12, 12);

    const QColor bar = check.ready ? FloorServiceCheck::readyColour() : FloorTableCheck::statusColour(check.status);
    painter.setPen(Qt::NoPen);
    painter.setBrush(bar);
    painter.drawRoundedRect(QRectF(mirrored(dir, card, QRect(card.left() + 8, card.top() + 12, 4, card.height() - 24))), 2, 2);

    // These two are already mirrored, so they serve only to draw the buttons, not to place the
    // text.
    const QRect actions = actionsRect(option.rect, dir);
    const QRect clear = clearRect(option.rect, dir);
    const QFont amountFont = sized(option.font, 15, true);
    const QString amount = check.amountText();
    const int amountWidth = QFontMetrics(amountFont).horizontalAdvance(amount) + 4;
    const int textLeft = card.left() + 22;
    // The left edge of the actions button before mirroring. It repeats the formula of
    // actionsRect() and must change with it, or the text would run under the buttons.
    const int buttonsLeft = card.right() - kPad - 2 * kButton - 6 + 1;
    // The amount heads the row beside the name, so that the second line runs up to the buttons.
    const QRect amountBox(buttonsLeft - 10 - amountWidth, card.top() + 10, amountWidth, 22);
    const int textRight = amountBox.left() - 10;

    // First line: the name, then the floor's chip.
    const QFont nameFont = sized(option.font, 15, true);
    const QFontMetrics nameMetrics(nameFont);
    const QFont chipFont = sized(option.font, 11, true);
    const QFontMetrics chipMetrics(chipFont);
    // The 14 pixels are the chip's side padding, taken off again when its text is elided.
    const int chipWidth = check.floorName.isEmpty() ? 0 : chipMetrics.horizontalAdvance(check.floorName) + 14;
    // The amount is never shortened, so the name yields first, down to 20 pixels. With 70 pixels
    // between the edges and a chip of 50, 70 - 58 = 12 is raised to 20, and the chip then gives up
    // the difference.
    const int nameRoom = qMax(20, textRight - textLeft - (chipWidth > 0 ? chipWidth + 8 : 0));
    const QString name = nameMetrics.elidedText(check.heading(), Qt::ElideRight, nameRoom);
    const int nameWidth = nameMetrics.horizontalAdvance(name);
    const QRect nameBox(textLeft, card.top() + 10, nameWidth + 2, 22);
    painter.setFont(nameFont);
    painter.setPen(AppTheme::textOf(w));
    CellMirror::drawText(painter, mirrored(dir, card, nameBox), aligned(dir, Qt::AlignLeft), name);
    if (chipWidth > 0) {
        // Measured from the name as drawn, after eliding, so the chip follows a short name
        // closely.
        const int room = qMax(0, textRight - nameBox.right() - 8);
        const QString chip = chipMetrics.elidedText(check.floorName, Qt::ElideRight, qMax(0, qMin(chipWidth, room) - 14));
        const QRect chipBox(nameBox.right() + 8, nameBox.top() + 2, qMin(chipWidth, room), 18);
        // At 18 pixels or less the chip would be no wider than it is high, so it is left out.
        if (chipBox.width() > 18) {
            const QColor ink = check.otherFloor ? FloorServiceCheck::selectedColour() : AppTheme::textMutedOf(w);
            QColor fill = ink;
            fill.setAlpha(check.otherFloor ? 36 : 24);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            const QRect shown = mirrored(dir, card, chipBox);
            painter.drawRoundedRect(QRectF(shown), 9, 9);
            painter.setFont(chipFont);
            painter.setPen(ink);
            CellMirror::drawText(painter, shown, Qt::AlignCenter, chip);
        }
    }

    // Second line: the ready badge, or covers, time and status.
    const int secondTop = card.top() + 36;
    if (check.ready) {
        const QSizeF badge = FloorReadyBadge::paintedSize(true);
        // Only the box is mirrored: inside the pill the bell stays to the left of the text in both
        // directions. The size is rounded up so that the box holds all of it.
        const QRect badgeBox = mirrored(dir, card, QRect(textLeft, secondTop, qCeil(badge.width()), qCeil(badge.height())));
        FloorReadyBadge::paint(painter, badgeBox.topLeft(), true);
    } else {
        const QFont detailFont = sized(option.font, 13, false);
        painter.setFont(detailFont);
        painter.setPen(AppTheme::textMutedOf(w));
        const QRect detailBox(textLeft, secondTop, qMax(0, buttonsLeft - 10 - textLeft), 20);
        CellMirror::drawText(painter, mirrored(dir, card, detailBox), aligned(dir, Qt::AlignLeft),
            QFontMetrics(detailFont).elidedText(check.detailText(), Qt::ElideRight, detailBox.width()));
    }

    painter.setFont(amountFont);
    painter.setPen(AppTheme::textOf(w));
    CellMirror::drawText(painter, mirrored(dir, card, amountBox), aligned(dir, Qt::AlignRight), amount);

    const QColor blue = FloorServiceCheck::selectedColour();
    const QColor actionsInk = check.selected ? blue : AppTheme::textMutedOf(w);
    // Only the selected table's blue is thinned by the alpha below; the theme's chip colour is
    // used as it comes.
    QColor actionsFill = check.selected ? blue : AppTheme::chipBgOf(w);
    if (check.selected)
        actionsFill.setAlpha(30);
    roundedButton(painter, actions, actionsFill, AppTheme::borderOf(w), glyphIcon(QStringLiteral("visibility"), actionsInk, 20));
    const QColor red = AppTheme::accentRedOf(w);
    QColor redFill = red;
    redFill.setAlpha(26);
    roundedButton(painter, clear, redFill, AppTheme::borderOf(w), glyphIcon(QStringLiteral("cleaning_services"), red, 20));
}

// Selected and ready play no part here: collect() sets them for tables only. The amount is centred
// over the card's full height, so both text lines stop short of it.
void FloorServiceCheckDelegate::paintCounter(QPainter& painter, const QStyleOptionViewItem& option, const FloorServiceCheck& check) const
{
    const QWidget* w = _theme;
    const Qt::LayoutDirection dir = option.direction;
    const QRect card = cardRect(option.rect);
    painter.setPen(QPen(AppTheme::borderOf(w), 1));
    painter.setBrush(AppTheme::cardOf(w));
    painter.drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);

    const QRect iconBox(card.left() + 12, card.center().y() - 18, 36, 36);
    const QColor accent = AppTheme::accentBlueOf(w);
    QColor iconFill = accent;
    iconFill.setAlpha(28);
    painter.setPen(Qt::NoPen);
    painter.setBrush(iconFill);
    const QRect iconShown = mirrored(dir, card, iconBox);
    painter.drawRoundedRect(QRectF(iconShown), 10, 10);
    glyphIcon(FloorServiceCheck::channelIcon(check.channel), accent, 20).paint(&painter, iconShown.adjusted(8, 8, -8, -8));

    const QRect chevron(card.right() - kPad - 20 + 1, card.center().y() - 10, 20, 20);
    {
        // The chevron points the way the row reads.
        const QRect shown = mirrored(dir, card, chevron);
        painter.save();
        if (dir == Qt::RightToLeft) {
            // Flips the glyph about the box's middle pixel column c, since 2c + 1 - x maps the
            // span from c to c + 1 onto itself. The inner save and restore keep the flip off the
            // texts drawn afterwards.
            painter.translate(shown.center().x() * 2 + 1, 0);
            painter.scale(-1, 1);
        }
        glyphIcon(QStringLiteral("chevron_right"), AppTheme::textMutedOf(w), 20).paint(&painter, shown);
        painter.restore();
    }
    const QFont amountFont = sized(option.font, 15, true);
    const QString amount = check.amountText();
    const int amountWidth = QFontMetrics(amountFont).horizontalAdvance(amount) + 4;
    const QRect amountBox(chevron.left() - 8 - amountWidth, card.top(), amountWidth, card.height());
    painter.setFont(amountFont);
    painter.setPen(AppTheme::textOf(w));
    CellMirror::drawText(painter, mirrored(dir, card, amountBox), aligned(dir, Qt::AlignRight), amount);

    const int textLeft = iconBox.right() + 12;
    // Reaches zero in a very narrow card, where eliding would otherwise be given a negative width.
    const int room = qMax(0, amountBox.left() - 10 - textLeft);
    const QFont titleFont = sized(option.font, 15, true);
    // The pen still holds the text colour set for the amount.
    painter.setFont(titleFont);
    CellMirror::drawText(painter, mirrored(dir, card, QRect(textLeft, card.top() + 10, room, 22)), aligned(dir, Qt::AlignLeft),
        QFontMetrics(titleFont).elidedText(check.heading(), Qt::ElideRight, room));
    const QFont detailFont = sized(option.font, 13, false);
    painter.setFont(detailFont);
    painter.setPen(AppTheme::textMutedOf(w));
    CellMirror::drawText(painter, mirrored(dir, card, QRect(textLeft, card.top() + 36, room, 20)), aligned(dir, Qt::AlignLeft),
        QFontMetrics(detailFont).elidedText(check.detailText(), Qt::ElideRight, room));
}

// The event's position and the option's rectangle must share the view's coordinates for hitAt() to
// work. Other kinds of event, and rows without a check, go to the base class.
bool FloorServiceCheckDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
    const QModelIndex& index)
{
    const FloorServiceCheck* check = checkOf(index);
    if (!event || event->type() != QEvent::ToolTip || !check || !view)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    switch (hitAt(*check, option.rect, option.direction, event->pos())) {
    case Hit::actions:
        QToolTip::showText(event->globalPos(), QStringLiteral("Actions & aperçu de la table"), view);
        return true;
    case Hit::clear:
        QToolTip::showText(event->globalPos(), QStringLiteral("Libérer la table"), view);
        return true;
    case Hit::row:
        break;
    }
    // Away from the buttons, a tip left over from one of them is taken down, and the event counts
    // as handled.
    QToolTip::hideText();
    return true;
}
