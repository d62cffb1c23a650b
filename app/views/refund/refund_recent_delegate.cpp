/*
 * Paints one recent ticket as a rounded card and fixes the height of its row. The button and the
 * total are placed from the right edge and the badge from the left, and the texts get the width
 * left between them. A right-to-left layout is obtained by mirroring these finished rectangles
 * inside the card. The texts come from the roles of RefundRecentModel; the button is only drawn,
 * as no click is handled here.
 */
#include "views/refund/refund_recent_delegate.h"

#include <QPainter>
#include <QPainterPath>

#include "config/app_theme.h"
#include "views/refund/refund_recent_model.h"
#include "views/widgets/cart_panel_support.h"

namespace {

constexpr int kRowHeight = 78;
const QString kChoose = QStringLiteral("Choisir ce ticket");

QFont sized(const QFont& base, int pixels, bool bold)
{
    QFont f = base;
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

} // namespace

QSize RefundRecentDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return { option.rect.width(), kRowHeight };
}

void RefundRecentDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* w = option.widget;
    const bool hovered = option.state & QStyle::State_MouseOver;
    // The 3 pixels above and below leave a gap of 6 between neighbouring cards.
    const QRect card = option.rect.adjusted(2, 3, -2, -3);
    // The view hands the same painter to row after row, so pen, font and hints are restored at the
    // end.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(card), 10, 10);
    p->fillPath(path, hovered ? AppTheme::chipBgOf(w) : AppTheme::cardOf(w));
    p->setPen(AppTheme::borderOf(w));
    p->drawPath(path);

    const bool rtl = option.direction == Qt::RightToLeft;
    const QFont buttonFont = sized(option.font, 13, true);
    // The label is centred, so the 28 pixels become 14 on each side.
    const int buttonWidth = QFontMetrics(buttonFont).horizontalAdvance(kChoose) + 28;
    QRect button(0, 0, buttonWidth, 40);
    button.moveCenter(card.center());
    // Changes only the horizontal place; the vertical centring of the line before stays.
    button.moveRight(card.right() - 12);
    const QFont totalFont = CartViews::figuresFont(option.font, 16, true);
    const QString total = index.data(RefundRecentModel::TotalRole).toString();
    const int totalWidth = QFontMetrics(totalFont).horizontalAdvance(total) + 12;
    QRect totalRect(button.left() - 12 - totalWidth, card.top(), totalWidth, card.height());

    const QFont badgeFont = sized(option.font, 13, true);
    const QString ref = index.data(RefundRecentModel::RefRole).toString();
    QRect badge(card.left() + 12, card.top() + 10, QFontMetrics(badgeFont).horizontalAdvance(ref) + 20, 26);
    // Has to be computed before the mirroring below, as it relies on the badge being left of the
    // total. A long total or reference narrows it.
    const QRect textArea(badge.right() + 12, card.top() + 8, totalRect.left() - badge.right() - 24, card.height() - 16);
    if (rtl) {
        // Swaps the distances to the two edges and keeps the width: in a card from 0 to 399, a
        // button ending at 387 then starts at 12.
        const auto mirror = [&card](QRect& r) { r.moveLeft(card.left() + card.right() - r.right()); };
        mirror(button);
        mirror(totalRect);
        mirror(badge);
    }
    QRect texts = textArea;
    if (rtl)
        texts.moveLeft(card.left() + card.right() - textArea.right());

    const QColor blue = AppTheme::accentBlueOf(w);
    QPainterPath badgePath;
    badgePath.addRoundedRect(QRectF(badge), 6, 6);
    p->fillPath(badgePath, CartViews::withAlpha(blue, 0.12));
    p->setFont(badgeFont);
    p->setPen(blue);
    p->drawText(badge, Qt::AlignCenter, ref);

    // Leading alignment follows the layout direction, so the same flags serve both.
    const Qt::Alignment start = Qt::AlignLeading | Qt::AlignVCenter;
    p->setFont(sized(option.font, 14, true));
    p->setPen(AppTheme::textOf(w));
    const QRect first(texts.left(), texts.top(), texts.width(), 24);
    // Shortened to the width of the text area, so a long name cannot run into the total.
    p->drawText(first, start, p->fontMetrics().elidedText(index.data(RefundRecentModel::CustomerLineRole).toString(), Qt::ElideRight, texts.width()));
    p->setFont(sized(option.font, 12, false));
    p->setPen(AppTheme::textMutedOf(w));
    const QRect second(texts.left(), texts.top() + 28, texts.width(), 30);
    p->drawText(second, start, p->fontMetrics().elidedText(index.data(RefundRecentModel::ArticlesRole).toString(), Qt::ElideRight, texts.width()));

    p->setFont(totalFont);
    p->setPen(AppTheme::textOf(w));
    p->drawText(totalRect, Qt::AlignCenter, total);

    QPainterPath buttonPath;
    buttonPath.addRoundedRect(QRectF(button), 8, 8);
    p->fillPath(buttonPath, blue);
    p->setFont(buttonFont);
    p->setPen(Qt::white);
    p->drawText(button, Qt::AlignCenter, kChoose);
    p->restore();
}
