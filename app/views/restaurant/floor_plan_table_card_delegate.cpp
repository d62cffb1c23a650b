// The painting of a card of the floor plan's table grid.

#include "views/restaurant/floor_plan_table_model.h"

#include <algorithm>

#include <QListView>
#include <QPainter>
#include <QPainterPath>

#include "config/app_theme.h"
#include "views/restaurant/billiard_session_dialog.h"
#include "views/restaurant/floor_plan_status_filter.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cell_mirror.h"

namespace {

// Shared by the accent and the frame, so a table whose time is up shows one red throughout.
constexpr QRgb kTimeUpRed = 0xFFDC2626;

// The accent as text and pictograms: the deep kind accents are lightened on a dark theme.
QColor inkOf(const FloorPlanCard& card, const QColor& accent)
{
    // Only a running game takes its accent from kindAccent; the other accents are used as they
    // are.
    return card.game == FloorPlanCard::Game::running ? BilliardSessionDialog::readableAccent(accent) : accent;
}

} // namespace

QColor FloorPlanCardDelegate::accentOf(const QWidget* context, TableStatus status)
{
    // There is no default case, so a compiler can warn when a new status is left out. The return
    // after the switch covers a value outside the enumerators.
    switch (status) {
    case TableStatus::free:
        return AppTheme::outcomeColor(AppTheme::Outcome::success);
    case TableStatus::occupied:
        return AppTheme::accentOrangeOf(context);
    case TableStatus::kitchenSent:
        return AppTheme::accentBlueOf(context);
    case TableStatus::billRequested:
        return AppTheme::outcomeColor(AppTheme::Outcome::scaleInfo);
    case TableStatus::paidCleaning:
        return AppTheme::textMutedOf(context);
    }
    return AppTheme::textMutedOf(context);
}

// The game decides first, and the status counts only when there is none: a paused game is orange
// even on a table whose bill is requested.
QColor FloorPlanCardDelegate::accentOf(const QWidget* context, const FloorPlanCard& card)
{
    switch (card.game) {
    case FloorPlanCard::Game::timeUp:
        return QColor::fromRgba(kTimeUpRed);
    case FloorPlanCard::Game::paused:
        // The amber of an occupied table: the clock stands still.
        return AppTheme::accentOrangeOf(context);
    case FloorPlanCard::Game::running:
        return BilliardSessionDialog::kindAccent(card.table.tableKind);
    case FloorPlanCard::Game::none:
        break;
    }
    return accentOf(context, card.status);
}

// The first matching state wins: selected, time up, ready, then busy. A card both selected and
// ready therefore gets the blue frame. A card that is merely busy keeps the thin 1.2 line, in its
// accent at 65 % opacity.
FloorPlanCardDelegate::Frame FloorPlanCardDelegate::frameOf(const QWidget* context, const FloorPlanCard& card, bool focused)
{
    Frame frame{AppTheme::borderOf(context), 1.2};
    if (card.selected)
        frame = {AppTheme::accentBlueOf(context), 2.2};
    else if (card.game == FloorPlanCard::Game::timeUp)
        frame = {QColor::fromRgba(kTimeUpRed), 2.2};
    else if (card.ready)
        frame = {FloorPlanStatusFilter::colourOf(FloorStatusFilter::free), 2.2};
    else if (card.busy) {
        frame.colour = accentOf(context, card);
        frame.colour.setAlphaF(0.65);
    }
    // The keyboard's current card shows as selected would, so that Enter's target is visible.
    if (focused)
        frame = {AppTheme::accentBlueOf(context), std::max<qreal>(frame.width, 2.2)};
    return frame;
}

// Without a list view, or with one that has no grid size set, the fixed size below applies.
QSize FloorPlanCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The card fills its cell of the grid.
    if (const auto* view = qobject_cast<const QListView*>(option.widget); view && view->gridSize().isValid())
        return view->gridSize();
    return {196, 152};
}

// Paints from the back forward: body and frame, top row, middle row, bottom pill. A single QFont
// is altered along the way, so a setting lasts until the next change: the bold set for the name
// holds down to the pill. Texts are measured with the painter's metrics, so setFont must come
// before the measuring.
void FloorPlanCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const FloorPlanCard card = index.data(FloorPlanTableModel::cardRole).value<FloorPlanCard>();
    const QWidget* view = option.widget;
    const QColor accent = accentOf(view, card);
    const QColor ink = inkOf(card, accent);
    // The painter is shared with the other cells. Without this and the restore at the end, the
    // opacity of a locked card, its pens and its fonts would carry over to the cards painted next.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (card.locked)
        painter->setOpacity(0.58);
    // The margin of 6 separates neighbouring cards and holds the outer half of the frame line,
    // which is centred on the path. A cell of 196 by 152 gives a card of 184 by 140.
    const QRectF frame = QRectF(option.rect).adjusted(6, 6, -6, -6);
    const QColor green = FloorPlanStatusFilter::colourOf(FloorStatusFilter::free);
    const Frame border = frameOf(view, card, option.state & QStyle::State_HasFocus);
    QPainterPath shape;
    shape.addRoundedRect(frame, 13, 13);
    painter->fillPath(shape, AppTheme::cardOf(view));
    painter->setPen(QPen(border.colour, border.width));
    painter->drawPath(shape);

    // In a cell of 196 by 152 this leaves 160 by 120. The top row takes heights 0 to 22, the
    // middle row 32 to 54 and the pill 86 to 120, so a cell lower by more than 32 would make the
    // last two overlap.
    const QRectF inner = frame.adjusted(12, 10, -12, -10);
    // Decides whether `placed` mirrors a box within `inner`. With inner running from 18 to 178, an
    // icon at 18 to 36 moves to 160 to 178.
    const bool rtl = view && view->isRightToLeft();
    QFont font = option.font;
    // Top row: the status dot (a leisure table's kind icon), the name, the seats (its kind).
    // Laid out left to right, its boxes swap sides in an Arabic window; the texts already do.
    const auto placed = [&](const QRectF& box) { return rtl ? QRectF(inner.left() + inner.right() - box.right(), box.top(), box.width(), box.height()) : box; };
    // Where the name starts: 16 clears the dot of 9, and the leisure icon of 18 raises it to 24.
    qreal nameLeft = 16;
    if (card.leisure) {
        constexpr int kIcon = 18;
        const QRectF icon(inner.left(), inner.top() + 2, kIcon, kIcon);
        glyphIcon(BilliardSessionDialog::kindIcon(card.table.tableKind), ink, kIcon).paint(painter, placed(icon).toRect());
        nameLeft = 24;
    } else {
        painter->setPen(Qt::NoPen);
        painter->setBrush(card.ready ? green : accent);
        painter->drawEllipse(placed(QRectF(inner.left() + 0.5, inner.top() + 6.5, 9, 9)));
    }
    font.setBold(false);
    font.setPixelSize(13);
    painter->setFont(font);
    // At least 40 wide, so short seat texts leave names the same room from card to card. It is
    // measured in the regular 13-pixel font, before the name's font is set.
    const qreal seatsWidth = std::max(40, painter->fontMetrics().horizontalAdvance(card.seatsText) + 2);
    painter->setPen(AppTheme::textMutedOf(view));
    CellMirror::drawTextAsPlaced(*painter, placed(QRectF(inner.right() - seatsWidth, inner.top(), seatsWidth, 22)), Qt::AlignRight | Qt::AlignVCenter, card.seatsText);
    font.setBold(true);
    font.setPixelSize(17);
    painter->setFont(font);
    painter->setPen(AppTheme::textOf(view));
    // The name gets what the marker and the seats leave, less a gap of 6: with 160 inside, a dot
    // and seats of 40, that is 160 - 16 - 40 - 6 = 98.
    const QRectF nameBox(inner.left() + nameLeft, inner.top(), inner.width() - nameLeft - seatsWidth - 6, 22);
    CellMirror::drawTextAsPlaced(*painter, placed(nameBox), Qt::AlignLeft | Qt::AlignVCenter, painter->fontMetrics().elidedText(card.table.name, Qt::ElideRight, int(nameBox.width())));
    // Middle row: the game, or the status and how long the table has been seated.
    font.setPixelSize(13);
    painter->setFont(font);
    painter->setPen(ink);
    const QRectF middle(inner.left(), inner.top() + 32, inner.width(), 22);
    // A game takes this row ahead of the ready badge, and the badge ahead of the status. A card
    // that is ready while a game is on still shows it in the frame, unless a stronger state claims
    // that.
    if (card.game != FloorPlanCard::Game::none) {
        font.setPixelSize(16);
        painter->setFont(font);
        // The 24 held back fit the pause sign of 20 and a gap of 4.
        CellMirror::drawTextAsPlaced(*painter, middle, Qt::AlignLeft | Qt::AlignVCenter, painter->fontMetrics().elidedText(card.gameText, Qt::ElideRight, int(middle.width() - 24)));
        // A paused game's clock stands still: the pause sign says why.
        if (card.game == FloorPlanCard::Game::paused) {
            const QRectF pause(middle.right() - 20, middle.top() + 1, 20, 20);
            glyphIcon(QStringLiteral("pause_circle"), ink, 20).paint(painter, (rtl ? QRectF(middle.left(), pause.top(), 20, 20) : pause).toRect());
        }
    } else if (card.ready) {
        // The ready-at-the-pass badge: a bell and "Prêt au passe", white on green.
        const QString text = QStringLiteral("Prêt au passe");
        // The 38 covers the 26 before the label (6, the bell's 16, 4), the 6 after it and 6 to
        // spare. The cap keeps 50 free for the elapsed time: in a row of 160 the badge stops at
        // 110 and its label at 78, where the text is elided.
        const qreal badgeWidth = std::min<qreal>(painter->fontMetrics().horizontalAdvance(text) + 38, middle.width() - 50);
        const QRectF badge(middle.left(), middle.top(), badgeWidth, middle.height());
        QPainterPath badgeShape;
        badgeShape.addRoundedRect(badge, 11, 11);
        painter->fillPath(badgeShape, green);
        const QRectF bell = rtl ? QRectF(badge.right() - 22, badge.top() + 3, 16, 16) : QRectF(badge.left() + 6, badge.top() + 3, 16, 16);
        glyphIcon(QStringLiteral("notifications_active"), Qt::white, 16).paint(painter, bell.toRect());
        painter->setPen(Qt::white);
        const QRectF label = badge.adjusted(rtl ? 6 : 26, 0, rtl ? -26 : -6, 0);
        CellMirror::drawTextAsPlaced(*painter, label, Qt::AlignLeft | Qt::AlignVCenter, painter->fontMetrics().elidedText(text, Qt::ElideRight, int(label.width())));
    } else {
        CellMirror::drawTextAsPlaced(*painter, middle, Qt::AlignLeft | Qt::AlignVCenter, painter->fontMetrics().elidedText(card.statusLabel, Qt::ElideRight, int(middle.width() - 50)));
    }
    // Drawn at the far end of the same row, in the font the branch above left set: 16 pixels
    // beside a game, otherwise 13.
    if (!card.elapsedText.isEmpty()) {
        painter->setPen(AppTheme::textMutedOf(view));
        CellMirror::drawTextAsPlaced(*painter, middle, Qt::AlignRight | Qt::AlignVCenter, card.elapsedText);
    }
    // Bottom pill.
    const QRectF pill(inner.left(), inner.bottom() - 34, inner.width(), 34);
    // A copy of the accent, so thinning it to 13 % leaves the accent itself opaque. A locked busy
    // card keeps this tint, though its text is muted and smaller.
    QColor pillColour = card.busy ? accent : AppTheme::tableHeaderOf(view);
    if (card.busy)
        pillColour.setAlphaF(0.13);
    QPainterPath pillShape;
    pillShape.addRoundedRect(pill, 9, 9);
    painter->fillPath(pillShape, pillColour);
    font.setPixelSize(card.busy && !card.locked ? 15 : 13);
    painter->setFont(font);
    const QColor pillText = card.busy && !card.locked ? ink : AppTheme::textMutedOf(view);
    painter->setPen(pillText);
    QRectF textBox = pill.adjusted(8, 0, -8, 0);
    if (card.locked) {
        // The padlock before the owner's name, the two centred together.
        constexpr int kLock = 16;
        // In an inner width of 160 the text box is 144 wide, which leaves 144 - 16 - 4 = 124 for
        // the text.
        const int room = int(textBox.width()) - kLock - 4;
        // A name too long for the pill is cut, not the amount after it.
        const QFontMetrics metrics = painter->fontMetrics();
        QString text = card.pillText;
        if (metrics.horizontalAdvance(text) > room) {
            const int amountWidth = metrics.horizontalAdvance(card.pillAmount);
            // Cuts by length, so `pillAmount` has to be the tail of `pillText`. With a room of 124
            // and an amount 50 wide, the owner is elided to 66. Once the amount needs 116 or more,
            // no room is left for the owner, and the whole text is elided instead.
            const QString owner = text.left(text.size() - card.pillAmount.size());
            // A little room spare: the two parts shaped together can run wider than measured apart.
            text = amountWidth + 8 < room ? metrics.elidedText(owner, Qt::ElideRight, room - amountWidth - 8) + card.pillAmount
                                      : metrics.elidedText(text, Qt::ElideRight, room);
        }
        // Measured after the shortening, so that padlock and text are centred at their final
        // width: a text of 80 makes a group of 100, which starts 22 into a box of 144.
        const qreal width = kLock + 4 + painter->fontMetrics().horizontalAdvance(text);
        const qreal left = textBox.left() + (textBox.width() - width) / 2;
        glyphIcon(QStringLiteral("lock"), pillText, kLock).paint(painter, QRect(int(left), int(pill.center().y()) - kLock / 2, kLock, kLock));
        CellMirror::drawTextAsPlaced(*painter, QRectF(left + kLock + 4, pill.top(), width - kLock - 4 + 1, pill.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    } else {
        CellMirror::drawTextAsPlaced(*painter, textBox, Qt::AlignCenter, painter->fontMetrics().elidedText(card.pillText, Qt::ElideRight, int(pill.width() - 16)));
    }
    painter->restore();
}
