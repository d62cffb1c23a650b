/*
 * Lays out and paints one cake order as a card of variable height, and turns a tap on its buttons
 * into actionTriggered(). The vertical layout is written twice, as sums in actionsTop() and as
 * steps of y in paint(), and the two must change together. heightOf() and actionRects() build on
 * actionsTop(), so the row height, the drawn buttons and the tap areas agree. The row data and the
 * busy flag are read from the model on each call; the delegate itself stores nothing about an
 * order.
 */
#include "views/management/cake_order_delegate.h"

#include <algorithm>

#include <QPainter>

#include "config/app_theme.h"
#include "views/management/bakery_card_painter.h"
#include "views/management/cake_order_status.h"
#include "views/management/management_card_painter.h"
#include "views/widgets/cart_panel_support.h"

using namespace ManagementCardPainter;

namespace {

constexpr int kGap = 5; // half of the 10 between cards
// These heights are used both to reserve room in actionsTop() and heightOf() and to place things
// in paint(), so a new value moves both.
constexpr int kChips = 24;
constexpr int kLine = 24;
constexpr int kTags = 26;
constexpr int kActions = 44;

// Distance from the card's top edge to its buttons, adding the same steps as paint(). Without
// inscription or notes it is kPad + 82 for the upper lines, then 55 for the amounts, the divider
// and their gaps: kPad + 137. An inscription adds 32 and notes add 22.
int actionsTop(const CakeOrderRow& row)
{
    int y = kPad + kChips + 8 + 22 + 4 + kLine;
    if (!row.inscription.isEmpty())
        y += 4 + 28;
    if (!row.notes.isEmpty())
        y += 22;
    return y + 8 + kTags + 10 + 1 + 10;
}

// heightOf() and paint() both ask this, so the divider and button row are drawn exactly when room
// was kept for them.
bool hasActionRow(const CakeOrderRow& row)
{
    return !row.actions.isEmpty() || !row.doneBadge.isEmpty();
}

QColor pickupColour(const QWidget* theme, CakeOrderRow::Pickup pickup)
{
    switch (pickup) {
    case CakeOrderRow::Pickup::overdue:
        return AppTheme::accentRedOf(theme);
    case CakeOrderRow::Pickup::today:
        return AppTheme::accentOrangeOf(theme);
    default:
        return AppTheme::accentBlueOf(theme);
    }
}

} // namespace

CakeOrderDelegate::CakeOrderDelegate(QObject* parent)
    : ManagementCardDelegate(parent, 300, 200)
{
}

// Without an action row the last 21 pixels of actionsTop(), the divider and the gaps around it,
// are taken back. The shortest card is thus 126 + 2 * kPad high, or 191 + 2 * kPad with buttons.
// Both figures include kGap above and below.
int CakeOrderDelegate::heightOf(const CakeOrderRow& row)
{
    const int top = actionsTop(row);
    return (hasActionRow(row) ? top + kActions : top - 10 - 1 - 10) + kPad + 2 * kGap;
}

// actionRects() measures this text and paint() draws it, so the button width always fits the label
// in use.
QString CakeOrderDelegate::actionText(CakeOrderRow::Action action)
{
    switch (action) {
    case CakeOrderRow::prep:
        return QStringLiteral("En préparation");
    case CakeOrderRow::ready:
        return QStringLiteral("Prêt");
    default:
        return QStringLiteral("Encaisser Solde / Retrait");
    }
}

// Shared by paint() and tapped(), so that a button reacts where it is drawn. The rects are in
// logical coordinates; tapped() passes them through shown() before it compares them with the tap
// position.
QList<QPair<CakeOrderRow::Action, QRect>> CakeOrderDelegate::actionRects(const QStyleOptionViewItem& option, const CakeOrderRow& row) const
{
    QList<QPair<CakeOrderRow::Action, QRect>> out;
    const QRect card = option.rect.adjusted(0, kGap, 0, -kGap);
    int x = card.left() + kPad;
    const int top = card.top() + actionsTop(row);
    for (CakeOrderRow::Action action : row.actions) {
        // A button takes the width of its label, or what is left before the right padding if that
        // is less: a label needing 200 with 150 left gets 150.
        const int width = std::min(BakeryCardPainter::buttonWidth(option, actionText(action)), card.right() - kPad - x);
        out << qMakePair(action, QRect(x, top, std::max(60, width), kActions));
        x += width + 8;
    }
    return out;
}

QSize CakeOrderDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return {std::max(300, option.rect.width()), heightOf(index.data(CakeOrderModel::RowRole).value<CakeOrderRow>())};
}

void CakeOrderDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* theme = themeOf(option);
    const CakeOrderRow row = index.data(CakeOrderModel::RowRole).value<CakeOrderRow>();
    // The cast is unchecked, so the view must use a CakeOrderModel directly; a proxy model in
    // between would make this undefined behaviour. tapped() relies on the same.
    const bool busy = static_cast<const CakeOrderModel*>(index.model())->isBusy();
    const QColor green = AppTheme::primaryGreenOf(theme);
    const QColor orange = AppTheme::accentOrangeOf(theme);
    const QColor muted = AppTheme::textMutedOf(theme);
    p->save();
    const QRect card = paintCard(p, option, theme, kGap);
    if (row.status == u"ready") {
        p->setPen(QPen(CartViews::withAlpha(green, 0.55), 1.4));
        p->setBrush(Qt::NoBrush);
        // The inset is half the 1.4 pen width, which keeps the whole stroke inside the card's
        // edge.
        p->drawRoundedRect(QRectF(card).adjusted(0.7, 0.7, -0.7, -0.7), 12, 12);
    }
    const int left = card.left() + kPad;
    const int width = card.width() - 2 * kPad;
    int y = card.top() + kPad;

    int x = left;
    x += BakeryCardPainter::badge(p, option, {x, y}, QString(), row.refText, AppTheme::accentBlueOf(theme), kChips) + 6;
    x += BakeryCardPainter::badge(p, option, {x, y}, CakeOrderStatus::icon(row.status), row.order.statusLabel(),
                                  CakeOrderStatus::colour(theme, row.status), kChips) + 6;
    // A pickup chip that would pass the right padding is moved back to end there, but never starts
    // left of the card's content.
    if (x + BakeryCardPainter::badgeWidth(option, QStringLiteral("schedule"), row.pickupText) > card.right() - kPad)
        x = std::max(left, card.right() - kPad - BakeryCardPainter::badgeWidth(option, QStringLiteral("schedule"), row.pickupText));
    BakeryCardPainter::badge(p, option, {x, y}, QStringLiteral("schedule"), row.pickupText, pickupColour(theme, row.pickup), kChips);
    y += kChips + 8;

    const QFont titleFont = pixelFont(option.font, 15, true);
    p->setFont(titleFont);
    p->setPen(AppTheme::textOf(theme));
    p->drawText(shown(option, QRect(left, y, width, 22)), Qt::AlignVCenter | Qt::AlignLeading,
                QFontMetrics(titleFont).elidedText(row.order.cake_description, Qt::ElideRight, width));
    y += 22 + 4;

    const QFont small = pixelFont(option.font, 13, false);
    x = left;
    const int servingsWidth = BakeryCardPainter::badgeWidth(option, QString(), row.servingsText);
    // The servings badge is measured first so that name and phone cannot push it out. With a width
    // of 400 and a badge of 60, room is 328: the name is offered 196 beside a phone, or all 328
    // without one, and the phone gets what the name leaves.
    const int room = width - servingsWidth - 12;
    x += BakeryCardPainter::iconText(p, option, {x, y + 2}, QStringLiteral("person"), row.order.customer_name, AppTheme::textOf(theme),
                                     row.phone.isEmpty() ? room : room * 3 / 5, small) + 12;
    if (!row.phone.isEmpty())
        x += BakeryCardPainter::iconText(p, option, {x, y + 2}, QStringLiteral("phone_iphone"), row.phone, muted, left + room - x, small) + 12;
    BakeryCardPainter::badge(p, option, {x, y + 1}, QString(), row.servingsText, muted);
    y += kLine;

    if (!row.inscription.isEmpty()) {
        y += 4;
        const QRect box(left, y, width, 28);
        p->setPen(Qt::NoPen);
        p->setBrush(AppTheme::panelRecessedOf(theme));
        p->drawRoundedRect(shown(option, box), 8, 8);
        QFont italic = small;
        italic.setItalic(true);
        p->setFont(italic);
        p->setPen(AppTheme::textOf(theme));
        // The text is inset by 10 on both sides, hence the 20 less when it is elided.
        p->drawText(shown(option, box.adjusted(10, 0, -10, 0)), Qt::AlignVCenter | Qt::AlignLeading,
                    QFontMetrics(italic).elidedText(row.inscription, Qt::ElideRight, width - 20));
        y += 28;
    }
    if (!row.notes.isEmpty()) {
        p->setFont(pixelFont(option.font, 12, false));
        p->setPen(muted);
        p->drawText(shown(option, QRect(left, y + 2, width, 20)), Qt::AlignVCenter | Qt::AlignLeading,
                    QFontMetrics(p->font()).elidedText(row.notes, Qt::ElideRight, width));
        y += 22;
    }
    y += 8;
    x = left;
    x += BakeryCardPainter::tag(p, option, theme, {x, y}, QStringLiteral("Total"), row.totalText, AppTheme::textOf(theme), false) + 8;
    x += BakeryCardPainter::tag(p, option, theme, {x, y}, QStringLiteral("Acompte versé"), row.depositText, green, false) + 8;
    BakeryCardPainter::tag(p, option, theme, {x, y}, QStringLiteral("Reste à payer"), row.remainingText, row.remainingDue ? orange : green, true);
    y += kTags + 10;

    if (hasActionRow(row)) {
        p->setPen(QPen(AppTheme::borderOf(theme), 1));
        p->drawLine(shown(option, QRect(left, y, width, 1)).topLeft(), shown(option, QRect(left, y, width, 1)).topRight());
        // The badge is 28 high, so the extra 8 centres it in the 44 of the action row.
        if (!row.doneBadge.isEmpty())
            BakeryCardPainter::badge(p, option, {left, y + 11 + 8}, QStringLiteral("verified"), row.doneBadge, CakeOrderStatus::colour(theme, row.status),
                                     28);
        for (const auto& [action, rect] : actionRects(option, row)) {
            // Checkout stays enabled while the model is busy; the two status buttons do not.
            // tapped() makes the same distinction.
            if (action == CakeOrderRow::checkout)
                BakeryCardPainter::button(p, option, rect, QStringLiteral("point_of_sale"), actionText(action), green, true, true, theme);
            else if (action == CakeOrderRow::prep)
                BakeryCardPainter::button(p, option, rect, QStringLiteral("soup_kitchen"), actionText(action), orange, false, !busy, theme);
            else
                BakeryCardPainter::button(p, option, rect, QStringLiteral("check"), actionText(action), green, false, !busy, theme);
        }
    }
    p->restore();
}

bool CakeOrderDelegate::tapped(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos)
{
    const CakeOrderRow row = index.data(CakeOrderModel::RowRole).value<CakeOrderRow>();
    const bool busy = static_cast<const CakeOrderModel*>(index.model())->isBusy();
    for (const auto& [action, rect] : actionRects(option, row)) {
        if (!shown(option, rect).contains(pos))
            continue;
        // The tap did hit a button, so it is reported as handled, but no signal goes out while a
        // status change is blocked.
        if (busy && action != CakeOrderRow::checkout)
            return true;
        emit actionTriggered(row.order.id, action);
        return true;
    }
    return false;
}
