/*
 * Paints a production batch as a card and gives the height it needs. Both sizeHint and paint take
 * the prepared BakeryBatchRow from the model, so no text is formatted here beyond shortening it to
 * fit. paint works from the card rectangle outwards: the icon square fixes the left edge of the
 * text column, and the title, tags, operator line and notes are stacked in it at fixed steps.
 */
#include "views/management/bakery_batch_delegate.h"

#include <algorithm>

#include <QPainter>

#include "config/app_theme.h"
#include "utils/material_icons.h"
#include "views/management/bakery_batch_model.h"
#include "views/management/bakery_card_painter.h"
#include "views/management/management_card_painter.h"
#include "views/widgets/cart_panel_support.h"

using namespace ManagementCardPainter;

namespace {

constexpr int kGap = 4; // half of the 8 between cards
constexpr int kHeight = 112;
// Room for the notes line, equal to the step of 22 between the operator line and the notes in
// paint.
constexpr int kNotes = 22;

} // namespace

BakeryBatchDelegate::BakeryBatchDelegate(QObject* parent)
    : ManagementCardDelegate(parent, 300, kHeight + 2 * kGap)
{
}

QSize BakeryBatchDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const BakeryBatchRow row = index.data(BakeryBatchModel::RowRole).value<BakeryBatchRow>();
    QSize size = ManagementCardDelegate::sizeHint(option, index);
    // Must test the same condition as paint, otherwise the notes would fall outside the card or
    // leave an empty strip.
    if (!row.notes.isEmpty())
        size.rheight() += kNotes;
    return size;
}

void BakeryBatchDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* theme = themeOf(option);
    const BakeryBatchRow row = index.data(BakeryBatchModel::RowRole).value<BakeryBatchRow>();
    const QColor green = AppTheme::primaryGreenOf(theme);
    const QColor blue = AppTheme::accentBlueOf(theme);
    // Pairs with the restore at the end: the view uses one painter for many items, so the pen,
    // brush and fonts set here must not leak into the next.
    p->save();
    const QRect card = paintCard(p, option, theme, kGap);

    const QRect square(card.left() + kPad, card.top() + kPad, 42, 42);
    p->setPen(Qt::NoPen);
    p->setBrush(CartViews::withAlpha(green, 0.14));
    p->drawRoundedRect(shown(option, square), 10, 10);
    QFont glyphs(MaterialIcons::fontFamily());
    glyphs.setPixelSize(24);
    p->setFont(glyphs);
    p->setPen(green);
    p->drawText(shown(option, square), Qt::AlignCenter, MaterialIcons::named(QStringLiteral("local_fire_department")).text());

    // QRect::right() is the last pixel inside the square, so adding 13 leaves a gap of 12.
    const int left = square.right() + 13;
    const int width = card.right() - kPad - left;
    // Measured before the title, which gives way to it: with a width of 300 and a badge of 60, the
    // title is cut at 300 - 60 - 10 = 230.
    const int badgeWidth = BakeryCardPainter::badgeWidth(option, QString(), row.quantityBadge);
    const QFont titleFont = pixelFont(option.font, 15, true);
    const QFontMetrics titleMetrics(titleFont);
    const QString title = titleMetrics.elidedText(row.title, Qt::ElideRight, std::max(30, width - badgeWidth - 10));
    const int titleWidth = titleMetrics.horizontalAdvance(title) + 2;
    p->setFont(titleFont);
    p->setPen(AppTheme::textOf(theme));
    p->drawText(shown(option, QRect(left, card.top() + kPad, titleWidth, 22)), Qt::AlignVCenter | Qt::AlignLeading, title);
    // Follows the shortened title rather than the card's edge: a title 100 wide gives titleWidth
    // 102, and the badge starts at left + 112.
    BakeryCardPainter::badge(p, option, {left + titleWidth + 10, card.top() + kPad}, QString(), row.quantityBadge, green);

    // x moves past each tag drawn plus 8, so a missing unit cost leaves no hole and the badge
    // moves up to the left.
    int x = left;
    const int tagsTop = card.top() + kPad + 30;
    x += BakeryCardPainter::tag(p, option, theme, {x, tagsTop}, QStringLiteral("Coût matières HT"), row.costText, AppTheme::accentOrangeOf(theme),
                                row.costHighlighted) + 8;
    if (!row.unitCostText.isEmpty())
        x += BakeryCardPainter::tag(p, option, theme, {x, tagsTop}, QStringLiteral("Coût unitaire HT"), row.unitCostText, blue, false) + 8;
    if (row.bomDeducted)
        BakeryCardPainter::badge(p, option, {x, tagsTop + 2}, QString(), QStringLiteral("BOM déduite"), blue);

    const QFont small = pixelFont(option.font, 12, false);
    const int lineTop = tagsTop + 34;
    const QColor muted = AppTheme::textMutedOf(theme);
    // The operator gets at most half the width, but no less than 60. The time takes what is left:
    // with a width of 300 and 90 used, it starts at left + 104 and has 196.
    const int used = BakeryCardPainter::iconText(p, option, {left, lineTop}, QStringLiteral("person"), row.operatorName, muted,
                                                 std::max(60, width / 2), small);
    BakeryCardPainter::iconText(p, option, {left + used + 14, lineTop}, QStringLiteral("schedule"), row.createdText, muted, width - used - 14, small);

    if (!row.notes.isEmpty()) {
        QFont italic = small;
        italic.setItalic(true);
        p->setFont(italic);
        p->setPen(muted);
        p->drawText(shown(option, QRect(left, lineTop + 22, width, 20)), Qt::AlignVCenter | Qt::AlignLeading,
                    QFontMetrics(italic).elidedText(row.notes, Qt::ElideRight, width));
    }
    p->restore();
}
