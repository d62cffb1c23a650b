/*
 * Lays out, paints and hit-tests a deposit card from one shared calculation. sizeHint, paint and
 * refundRect each run layoutOf for the row, so the height, the drawing and the tap target agree as
 * long as they are given the same width. The layout is in logical left-to-right coordinates and is
 * mirrored when drawing or testing a tap. Texts come ready-made from the model through RowRole,
 * and an empty one takes its piece off the card.
 */
#include "views/management/garage_consigne_delegate.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QPainter>

#include "config/app_theme.h"
#include "utils/material_icons.h"
#include "views/management/bakery_card_painter.h"
#include "views/management/garage_card_painter.h"
#include "views/management/garage_look.h"
#include "views/management/management_card_painter.h"
#include "views/widgets/cart_panel_support.h"

using namespace ManagementCardPainter;
namespace Paint = GarageCardPainter;

namespace {

constexpr int kGap = 5; // half of the 10 between cards
constexpr int kTile = 40;
constexpr int kButtonHeight = 44;
const QString kRefundText = QStringLiteral("Rembourser Consigne");

// Logical rectangles of one card. notes and refund stay null when the row has none, and divider is
// meaningful just for a refundable row. meta holds the created text, then the reference and the
// return date where present. bottom is a coordinate that includes the lower padding.
struct CardLayout {
    QRect tile;
    QRect label;
    int labelLines = 1;
    QRect customer;
    QRect amount;
    QRect badge;
    QList<QRect> meta;
    QRect notes;
    int divider = 0;
    QRect refund;
    int bottom = 0;
};

QFont labelFont(const QStyleOptionViewItem& option)
{
    return pixelFont(option.font, 15, true);
}

QFont amountFont(const QStyleOptionViewItem& option)
{
    return CartViews::figuresFont(option.font, 18, true);
}

QFont notesFont(const QStyleOptionViewItem& option)
{
    return pixelFont(option.font, 13, false);
}

// Works downwards from the card's top and reads its left, right and width but not its height,
// which is what lets sizeHint measure with a placeholder height.
CardLayout layoutOf(const QStyleOptionViewItem& option, const GarageConsigneRow& row, const QRect& card)
{
    CardLayout out;
    const int left = card.left() + kPad;
    const int width = card.width() - 2 * kPad;
    const bool compact = card.width() < 560;
    int y = card.top() + kPad;

    const int amountWidth = QFontMetrics(amountFont(option)).horizontalAdvance(row.amountText) + 4;
    const int badgeWidth = BakeryCardPainter::badgeWidth(option, QString(), row.badgeText);
    const int rightWidth = std::max(amountWidth, badgeWidth);
    const int textLeft = left + kTile + 12;
    const int textMax = compact ? 210 : 420;
    const QFontMetrics labelMetrics(labelFont(option));
    const QFontMetrics small(pixelFont(option.font, 13, false));
    const int wanted = std::max(labelMetrics.horizontalAdvance(row.deposit.part_label), small.horizontalAdvance(row.deposit.customer_name)) + 4;
    int textWidth = std::min({textMax, wanted, std::max(60, card.right() - kPad - textLeft + 1)});
    // The amount column drops below the head when it does not fit beside the text. On a compact
    // card 300 wide inside its padding, a text of 180 and a column of 120 need 52 + 180 + 12 + 120
    // = 364, so it drops; a column of 50 needs 294 and stays.
    const bool wraps = textLeft + textWidth + 12 + rightWidth > card.right() - kPad;
    // With the column staying beside it, the text may grow into the free space up to textMax; in
    // the example above it goes from 180 to 185.
    if (!wraps)
        textWidth = std::min(textMax, card.right() - kPad - rightWidth - 12 - textLeft);
    out.tile = QRect(left, y, kTile, kTile);
    out.labelLines = Paint::needsTwoLines(row.deposit.part_label, labelFont(option), textWidth) ? 2 : 1;
    // The 20 per line must match the line height paint passes to twoLines.
    out.label = QRect(textLeft, y, textWidth, 20 * out.labelLines);
    out.customer = QRect(textLeft, out.label.bottom() + 3, textWidth, 18);
    int headBottom = std::max(out.tile.bottom(), out.customer.bottom());
    const int rightTop = wraps ? headBottom + 8 : y;
    // QRect::right() is the last pixel inside the rectangle, hence the + 1 when aligning to the
    // right edge.
    const int rightLeft = wraps ? left : card.right() - kPad - rightWidth + 1;
    out.amount = QRect(rightLeft, rightTop, wraps ? amountWidth : rightWidth, 26);
    out.badge = QRect(wraps ? left : card.right() - kPad - badgeWidth + 1, rightTop + 28, badgeWidth, 22);
    headBottom = std::max(headBottom, out.badge.bottom());
    y = headBottom + 10;

    // The order of these widths is the order in which paint takes the rectangles, and the
    // conditions must be the same in both places.
    QList<int> meta{Paint::inlineMetaWidth(option, row.createdText)};
    if (!row.referenceText.isEmpty())
        meta << Paint::infoBadgeWidth(option, row.referenceText);
    if (!row.returnedText.isEmpty())
        meta << Paint::inlineMetaWidth(option, row.returnedText);
    const Paint::Flow metaFlow = Paint::flow(meta, left, y, width, 22, 14, 4);
    out.meta = metaFlow.rects;
    y += metaFlow.height;

    if (!row.notes.isEmpty()) {
        y += 8;
        // Measured with the font and word wrap used by paint; the tall bound lets long notes run
        // to their full height.
        const QRect bound = QFontMetrics(notesFont(option)).boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, row.notes);
        out.notes = QRect(left, y, width, bound.height() + 2);
        y += out.notes.height();
    }
    if (row.refundable) {
        y += 10;
        out.divider = y;
        y += 1 + 10;
        const int buttonWidth = std::min(width, BakeryCardPainter::buttonWidth(option, kRefundText));
        out.refund = QRect(card.right() - kPad - buttonWidth + 1, y, buttonWidth, kButtonHeight);
        y += kButtonHeight;
    }
    out.bottom = y + kPad;
    return out;
}

// Takes the viewport's width so that the wrapping measured here is that of the shown row. Without
// an item view it falls back to the option's rectangle, and neither goes below 300.
int listWidth(const QStyleOptionViewItem& option)
{
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        return std::max(300, view->viewport()->width());
    return std::max(300, option.rect.width());
}

} // namespace

GarageConsigneDelegate::GarageConsigneDelegate(QObject* parent)
    : ManagementCardDelegate(parent, 300, 160)
{
}

// This card rectangle must equal the one paintCard gives to paint, or the tap area drifts away
// from the drawn button.
QRect GarageConsigneDelegate::refundRect(const QStyleOptionViewItem& option, const GarageConsigneRow& row) const
{
    return layoutOf(option, row, option.rect.adjusted(0, kGap, 0, -kGap)).refund;
}

QSize GarageConsigneDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int width = listWidth(option);
    const GarageConsigneRow row = index.data(GarageConsigneModel::RowRole).value<GarageConsigneRow>();
    // Measured from y 0, so bottom is the card's height; the gap above and below is added to it.
    return {width, layoutOf(option, row, QRect(0, 0, width, 1000)).bottom + 2 * kGap};
}

void GarageConsigneDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* theme = themeOf(option);
    const GarageConsigneRow row = index.data(GarageConsigneModel::RowRole).value<GarageConsigneRow>();
    const QColor colour = GarageLook::consigneStatusColour(theme, row.deposit.status);
    const QColor muted = AppTheme::textMutedOf(theme);
    p->save();
    const QRect card = paintCard(p, option, theme, kGap);
    // A held deposit gets an orange outline over the card, inset by half its 1.2 pen so that it
    // stays inside.
    if (row.deposit.isHeld()) {
        p->setPen(QPen(CartViews::withAlpha(AppTheme::accentOrangeOf(theme), 0.4), 1.2));
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(QRectF(card).adjusted(0.6, 0.6, -0.6, -0.6), 12, 12);
    }
    const CardLayout layout = layoutOf(option, row, card);

    // Removes the outline pen, which would otherwise also draw around the status tile.
    p->setPen(Qt::NoPen);
    p->setBrush(CartViews::withAlpha(colour, 0.14));
    p->drawRoundedRect(shown(option, layout.tile), 10, 10);
    QFont glyphs(MaterialIcons::fontFamily());
    glyphs.setPixelSize(22);
    p->setFont(glyphs);
    p->setPen(colour);
    p->drawText(shown(option, layout.tile), Qt::AlignCenter, MaterialIcons::named(GarageLook::consigneStatusIcon(row.deposit.status)).text());

    Paint::twoLines(p, option, layout.label, row.deposit.part_label, labelFont(option), AppTheme::textOf(theme), 20);
    Paint::text(p, option, layout.customer, row.deposit.customer_name, pixelFont(option.font, 13, false), muted);
    Paint::text(p, option, layout.amount, row.amountText, amountFont(option), colour, Qt::AlignVCenter | Qt::AlignTrailing);
    BakeryCardPainter::badge(p, option, layout.badge.topLeft(), QString(), row.badgeText, colour, 22);

    // m steps through layout.meta. Testing a different condition here than in layoutOf would put a
    // text in the wrong rectangle or read past the list.
    int m = 0;
    Paint::inlineMeta(p, option, theme, layout.meta.at(m++), QStringLiteral("event_available"), row.createdText);
    if (!row.referenceText.isEmpty())
        Paint::infoBadge(p, option, theme, layout.meta.at(m++), QStringLiteral("confirmation_number"), row.referenceText,
                         AppTheme::accentBlueOf(theme));
    if (!row.returnedText.isEmpty())
        Paint::inlineMeta(p, option, theme, layout.meta.at(m++), QStringLiteral("verified"), row.returnedText);

    if (!row.notes.isEmpty()) {
        p->setFont(notesFont(option));
        p->setPen(muted);
        p->drawText(shown(option, layout.notes), Qt::TextWordWrap | Qt::AlignLeading | Qt::AlignTop, row.notes);
    }
    if (row.refundable) {
        const QRect line = shown(option, QRect(card.left() + kPad, layout.divider, card.width() - 2 * kPad, 1));
        p->setPen(QPen(AppTheme::borderOf(theme), 1));
        p->drawLine(line.topLeft(), line.topRight());
        BakeryCardPainter::button(p, option, layout.refund, QStringLiteral("assignment_return"), kRefundText, GarageLook::darkGreen(), true, true, theme);
    }
    p->restore();
}

// pos is in on-screen coordinates, so the logical button rectangle is mirrored before the test. A
// row that is not refundable has a null rectangle and reports nothing.
bool GarageConsigneDelegate::tapped(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos)
{
    const GarageConsigneRow row = index.data(GarageConsigneModel::RowRole).value<GarageConsigneRow>();
    const QRect rect = refundRect(option, row);
    if (rect.isNull() || !shown(option, rect).contains(pos))
        return false;
    emit refundRequested(row.deposit.id);
    return true;
}
