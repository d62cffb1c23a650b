/*
 * Paints a lot as a card and turns a tap on it into a signal carrying the row number. paint()
 * reads the values from the model by role, takes badge, icon and tone from LotsExpiryRules, and
 * lays the pieces out from left to right. Their rectangles pass through shown() just before
 * drawing, so the arithmetic is the same for both layout directions. drawPiece() returns the next
 * free x, which chains one piece to the next.
 */
#include "views/management/lots_expiry_delegate.h"

#include <algorithm>

#include <QPainter>

#include "config/app_theme.h"
#include "utils/material_icons.h"
#include "views/management/lots_expiry_model.h"
#include "views/management/lots_expiry_rules.h"
#include "views/management/management_card_painter.h"
#include "views/widgets/cart_panel_support.h"

using namespace ManagementCardPainter;

namespace {

constexpr int kGap = 5; // half of the gap between cards
constexpr int kCardHeight = 84;
constexpr int kIcon = 48;

// Draws `text` at `x` on the line at `top` and returns where the next piece starts.
int drawPiece(QPainter* p, const QStyleOptionViewItem& option, int x, int top, int right, const QString& text, const QFont& font,
              const QColor& colour)
{
    // With no room left the piece is skipped and x comes back unchanged, so the pieces after it on
    // the line are skipped too.
    if (x >= right)
        return x;
    const QFontMetrics metrics(font);
    const QString shownText = metrics.elidedText(text, Qt::ElideRight, right - x);
    // A text 50 wide at x = 100 gets a box 52 wide if `right` allows; QRect::right() is then 151
    // and the next piece starts at 159.
    const QRect r(x, top, std::min(metrics.horizontalAdvance(shownText) + 2, right - x), 20);
    p->setFont(font);
    p->setPen(colour);
    p->drawText(shown(option, r), Qt::AlignLeading | Qt::AlignVCenter, shownText);
    return r.right() + 8;
}

} // namespace

LotsExpiryDelegate::LotsExpiryDelegate(QObject* parent)
    : ManagementCardDelegate(parent, 300, kCardHeight + 2 * kGap)
{
}

void LotsExpiryDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* theme = themeOf(option);
    p->save();
    const QRect card = paintCard(p, option, theme, kGap);
    // The pieces change sides under Arabic; each French text still reads left to right.
    p->setLayoutDirection(Qt::LeftToRight);
    const int days = index.data(LotsExpiryModel::DaysRole).toInt();
    const LotsExpiryRules::Status status = LotsExpiryRules::statusOf(days);
    const QColor tone = LotsExpiryRules::toneColour(status.tone, theme);
    // A lot that expires today has the same red tone but no outline. The one-pixel inset keeps the
    // 2-pixel stroke inside the card.
    if (days < 0) {
        p->setPen(QPen(CartViews::withAlpha(AppTheme::accentRedOf(theme), 0.5), 2));
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(QRectF(card).adjusted(1, 1, -1, -1), 12, 12);
    }

    // On an 84-pixel card from y = 0, center() is 41, so the box starts at 41 - 24 + 1 = 18 and
    // leaves 18 pixels above and below.
    const QRect iconBox(card.left() + kPad, card.center().y() - kIcon / 2 + 1, kIcon, kIcon);
    p->setPen(Qt::NoPen);
    p->setBrush(CartViews::withAlpha(tone, 0.15));
    p->drawRoundedRect(shown(option, iconBox), 10, 10);
    QFont glyphs(MaterialIcons::fontFamily());
    glyphs.setPixelSize(26);
    p->setFont(glyphs);
    p->setPen(tone);
    p->drawText(shown(option, iconBox), Qt::AlignCenter, MaterialIcons::named(status.icon).text());

    const int left = iconBox.right() + 14;
    const int right = card.right() - kPad;
    const int top = card.top() + 16;

    // Title, then the badge after it (the badge keeps its width, the title is elided).
    const QFont chips = chipFont(option.font);
    const int badgeWidth = chipWidth(status.badge, option.font, 18);
    const QFont titleFont = pixelFont(option.font, 15, true);
    // The title stops early enough for the whole badge to follow, but keeps at least 40 pixels on
    // a very narrow card.
    const int titleEnd = drawPiece(p, option, left, top, std::max(left + 40, right - badgeWidth - 8), index.data(LotsExpiryModel::TitleRole).toString(),
                                   titleFont, AppTheme::textOf(theme));
    // Where that 40-pixel minimum cuts into the badge's space, the badge shrinks to what is left,
    // down to zero.
    drawChip(*p, shown(option, QRect(titleEnd, top + 1, std::min(badgeWidth, std::max(0, right - titleEnd)), 20)), status.badge, tone, chips);

    // The details line: lot chip, expiry, quantity, cost.
    const int line = top + 30;
    const QString lot = index.data(LotsExpiryModel::LotNumberRole).toString();
    const int lotWidth = std::min(chipWidth(lot, option.font, 18), std::max(60, (right - left) / 3));
    drawChip(*p, shown(option, QRect(left, line, lotWidth, 20)), QFontMetrics(chips).elidedText(lot, Qt::ElideRight, lotWidth - 12),
             AppTheme::accentBlueOf(theme), chips);
    const QFont detail = pixelFont(option.font, 13, false);
    int x = left + lotWidth + 10;
    x = drawPiece(p, option, x, line, right, index.data(LotsExpiryModel::ExpiryTextRole).toString(), detail, AppTheme::textMutedOf(theme));
    x = drawPiece(p, option, x, line, right, QStringLiteral("• Qté : ") + index.data(LotsExpiryModel::QuantityTextRole).toString(),
                  pixelFont(option.font, 13, true), AppTheme::primaryGreenOf(theme));
    drawPiece(p, option, x, line, right, QStringLiteral("• Coût HT : ") + AppTheme::formatCurrency(index.data(LotsExpiryModel::CostRole).toDouble()), detail,
              AppTheme::textMutedOf(theme));
    p->restore();
}

bool LotsExpiryDelegate::tapped(const QStyleOptionViewItem&, const QModelIndex& index, QPoint)
{
    emit lotTapped(index.row());
    return true;
}
