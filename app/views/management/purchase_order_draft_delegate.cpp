/*
 * Draws one draft order line as a card and turns a tap on one of its buttons into a signal
 * carrying the row and the action. The button geometry comes from actionRects alone: paint draws
 * from it, while tapped and tipAt pass it to buttonAt, so what is seen and what reacts stay
 * aligned. Painting needs an index that belongs to a PurchaseOrderDraftModel, because the whole
 * line is read through lineAt and not through data roles.
 */
#include "views/management/purchase_order_draft_delegate.h"

#include <QPainter>

#include "config/app_theme.h"
#include "views/management/management_card_painter.h"
#include "views/management/purchase_order_draft_model.h"
#include "views/management/purchase_order_rules.h"
#include "views/widgets/cart_panel_support.h"

using namespace ManagementCardPainter;
using CartViews::withAlpha;

namespace {

constexpr int kGap = 4;
constexpr int kRowHeight = 72;
constexpr int kCostWidth = 150;
constexpr int kQtyWidth = 52;
constexpr int kTotalWidth = 130;

} // namespace

PurchaseOrderDraftDelegate::PurchaseOrderDraftDelegate(QObject* parent)
    : ManagementCardDelegate(parent, 300, kRowHeight + 2 * kGap)
{
}

// Places the buttons from the right edge inwards. The returned order must match the Action enum (0
// cost, 1 minus, 2 plus, 3 remove), because tapped casts the hit index straight to an Action and
// paint picks rectangles by number.
QList<QRect> PurchaseOrderDraftDelegate::actionRects(const QRect& rowRect) const
{
    const QRect card = rowRect.adjusted(0, kGap, 0, -kGap);
    // QRect::center rounds down, hence the + 1: in a 72-pixel card the centre row is at offset 35,
    // so an even button of height 2h starts at 36 - h, exactly in the middle.
    const int top = card.center().y() - kButton / 2 + 1;
    // QRect::right() is the last pixel inside the card; the + 1 gives an exclusive edge from which
    // whole widths can be subtracted.
    const int right = card.right() - kPad + 1;
    const QRect remove(right - kButton, top, kButton, kButton);
    // The slot left between plus and remove holds the line total drawn by paint.
    const QRect plus(remove.left() - kButtonGap - kTotalWidth - kButtonGap - kButton, top, kButton, kButton);
    const QRect minus(plus.left() - kQtyWidth - kButton, top, kButton, kButton);
    const QRect cost(minus.left() - kButtonGap - kCostWidth, top, kCostWidth, kButton);
    return {cost, minus, plus, remove};
}

void PurchaseOrderDraftDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* theme = themeOf(option);
    const auto* model = qobject_cast<const PurchaseOrderDraftModel*>(index.model());
    // This leaves before save(), so the painter's state stack stays balanced.
    if (!model)
        return;
    const DraftPoLine line = model->lineAt(index.row());
    p->save();
    const QRect card = paintCard(p, option, theme, kGap);
    const QList<QRect> rects = actionRects(option.rect);
    const int textLeft = card.left() + kPad;
    // The text column ends 12 pixels before the cost button, the leftmost one, so longer labels
    // and details are elided.
    const int textWidth = rects.at(0).left() - 12 - textLeft;

    const QFont labelFont = pixelFont(option.font, 14, true);
    p->setFont(labelFont);
    p->setPen(AppTheme::textOf(theme));
    const QRect label(textLeft, card.top() + 14, textWidth, 22);
    p->drawText(shown(option, label), Qt::AlignLeading | Qt::AlignVCenter,
                QFontMetrics(labelFont).elidedText(line.product.label, Qt::ElideRight, label.width()));
    const QFont small = pixelFont(option.font, 12, false);
    p->setFont(small);
    p->setPen(AppTheme::textMutedOf(theme));
    const QString details = QStringLiteral("Réf : ") + line.product.ref + QStringLiteral("  •  Stock : ")
                            + PurchaseOrderRules::formatQty(line.product.stockReel) + QStringLiteral("  •  Seuil : ")
                            + PurchaseOrderRules::formatQty(line.product.minStockAlert);
    const QRect detailsRect(textLeft, label.bottom() + 4, textWidth, 18);
    p->drawText(shown(option, detailsRect), Qt::AlignLeading | Qt::AlignVCenter,
                QFontMetrics(small).elidedText(details, Qt::ElideRight, detailsRect.width()));

    const QColor blue = AppTheme::accentBlueOf(theme);
    const QRect cost = shown(option, rects.at(0));
    p->setPen(QPen(withAlpha(blue, 0.35), 1));
    p->setBrush(withAlpha(blue, 0.10));
    p->drawRoundedRect(QRectF(cost).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    p->setPen(blue);
    // The font has to be set before the drawText below, whose metrics are built from p->font().
    p->setFont(CartViews::figuresFont(option.font, 13, true));
    p->drawText(cost, Qt::AlignCenter,
                QFontMetrics(p->font()).elidedText(PurchaseOrderRules::unitCostText(line.unitCost) + QStringLiteral(" HT"), Qt::ElideRight, cost.width() - 8));

    paintButton(p, option, rects.at(1), AppTheme::accentOrangeOf(theme), QStringLiteral("remove"));
    // Starting one pixel after minus, the 52-pixel quantity box ends exactly where plus begins.
    const QRect qty(rects.at(1).right() + 1, rects.at(1).top(), kQtyWidth, kButton);
    p->setFont(CartViews::figuresFont(option.font, 16, true));
    p->setPen(AppTheme::textOf(theme));
    p->drawText(shown(option, qty), Qt::AlignCenter, PurchaseOrderRules::formatQty(line.quantity));
    paintButton(p, option, rects.at(2), AppTheme::primaryGreenOf(theme), QStringLiteral("add"));

    const QRect total(rects.at(2).right() + kButtonGap, rects.at(2).top(), kTotalWidth, kButton);
    p->setFont(CartViews::figuresFont(option.font, 14, true));
    p->setPen(AppTheme::primaryGreenOf(theme));
    p->drawText(shown(option, total), Qt::AlignTrailing | Qt::AlignVCenter, AppTheme::formatCurrency(line.lineTotalTtc()));
    paintButton(p, option, rects.at(3), AppTheme::accentRedOf(theme), QStringLiteral("close"));
    p->restore();
}

bool PurchaseOrderDraftDelegate::tapped(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos)
{
    const int hit = buttonAt(option, actionRects(option.rect), pos);
    if (hit < 0)
        return false;
    emit actionTriggered(index.row(), static_cast<Action>(hit));
    return true;
}

QString PurchaseOrderDraftDelegate::tipAt(const QStyleOptionViewItem& option, const QModelIndex&, QPoint pos) const
{
    // Index 3 is the remove button; the other positions give an empty tip.
    return buttonAt(option, actionRects(option.rect), pos) == 3 ? QStringLiteral("Retirer la ligne") : QString();
}
