/*
 * Draws a warehouse card and resolves taps and tooltips on its buttons from the same geometry.
 * actionsOf and actionRects describe the buttons as two parallel lists: paint draws the entry at
 * each position, and actionAt turns the position that was hit back into an action. Both depend on
 * whether the row is the active warehouse, which is asked of the model each time. A hit ends in
 * actionTriggered with the row number, and the receiver does the work.
 */
#include "views/management/warehouse_management_delegate.h"

#include <algorithm>

#include <QPainter>

#include "config/app_theme.h"
#include "views/management/management_card_painter.h"
#include "views/management/warehouse_management_dialog.h"
#include "views/management/warehouse_management_model.h"
#include "views/widgets/cart_panel_support.h"

using namespace ManagementCardPainter;
using CartViews::withAlpha;

namespace {

constexpr int kGap = 4;
// The row height handed to the base class is the card plus a gap above and below: 100 + 2 * 4 =
// 108.
constexpr int kCardHeight = 100;
constexpr int kActivateWidth = 96;

} // namespace

WarehouseManagementDelegate::WarehouseManagementDelegate(QObject* parent)
    : ManagementCardDelegate(parent, 280, kCardHeight + 2 * kGap)
{
}

// Same order and length as the list from actionRects; change both together, or a tap would run
// another button's action. The active warehouse offers neither activation nor removal.
QList<WarehouseManagementDelegate::Action> WarehouseManagementDelegate::actionsOf(bool active) const
{
    if (active)
        return {Action::edit};
    return {Action::edit, Action::activate, Action::remove};
}

QList<QRect> WarehouseManagementDelegate::actionRects(const QRect& rowRect, bool active) const
{
    const QRect card = rowRect.adjusted(0, kGap, 0, -kGap);
    const int top = card.center().y() - kButton / 2 + 1;
    // QRect::right() is the last pixel inside, so the + 1 gives the edge just past it and the last
    // button ends exactly kPad before the card's right side.
    const int right = card.right() - kPad + 1;
    if (active)
        return {QRect(right - kButton, top, kButton, kButton)};
    // Placed from the right edge leftwards, but returned from left to right, to match actionsOf.
    const QRect remove(right - kButton, top, kButton, kButton);
    const QRect activate(remove.left() - kButtonGap - kActivateWidth, top, kActivateWidth, kButton);
    const QRect edit(activate.left() - kButtonGap - kButton, top, kButton, kButton);
    return {edit, activate, remove};
}

QString WarehouseManagementDelegate::tooltipOf(Action action)
{
    switch (action) {
    case Action::edit:
        return QStringLiteral("Modifier ce dépôt");
    case Action::remove:
        return QStringLiteral("Supprimer ce dépôt");
    // The activation button carries its own text and needs no tip; `none` also ends here, so a
    // spot beside the buttons shows nothing.
    default:
        return QString();
    }
}

void WarehouseManagementDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* theme = themeOf(option);
    // The warehouse and its active state come from this model class directly, not through roles,
    // so an index of another model, such as a proxy, paints nothing.
    const auto* model = qobject_cast<const WarehouseManagementModel*>(index.model());
    if (!model)
        return;
    const DolibarrWarehouse warehouse = model->warehouseAt(index.row());
    const bool active = model->isActive(index.row());
    const QColor green = AppTheme::primaryGreenOf(theme);
    p->save();
    QRect card;
    if (active) {
        p->setRenderHint(QPainter::Antialiasing, true);
        p->setLayoutDirection(option.direction);
        card = option.rect.adjusted(0, kGap, 0, -kGap);
        p->setPen(QPen(green, 2.5));
        p->setBrush(withAlpha(green, 0.08));
        // The inset is half of the 2.5 pen, which keeps the whole stroke inside the card.
        p->drawRoundedRect(QRectF(card).adjusted(1.25, 1.25, -1.25, -1.25), 12, 12);
    } else {
        card = paintCard(p, option, theme, kGap);
    }
    const QList<QRect> rects = actionRects(option.rect, active);
    int textLeft = card.left() + kPad;
    // The first rectangle is the leftmost button, so the text ends 12 pixels before it whichever
    // buttons the card has.
    const int textRight = rects.first().left() - 12;

    if (active) {
        const QRect check(textLeft, card.top() + 12, 24, 24);
        p->setFont(CartViews::iconFont(20));
        p->setPen(green);
        p->drawText(shown(option, check), Qt::AlignCenter, CartViews::iconText(QStringLiteral("check_circle")));
        // Moves only the name to the right of the check mark; the lines below start again at the
        // card's padding.
        textLeft = check.right() + 6;
    }
    const QFont nameFont = pixelFont(option.font, 15, true);
    p->setFont(nameFont);
    p->setPen(AppTheme::textOf(theme));
    // The minimum of 20 keeps a usable width for eliding when the row is very narrow. Down the
    // card, the name fills 12 to 35, the details 39 to 56 and the chips 64 to 83 of the 100
    // pixels.
    const QRect name(textLeft, card.top() + 12, std::max(20, textRight - textLeft), 24);
    p->drawText(shown(option, name), Qt::AlignLeading | Qt::AlignVCenter,
                QFontMetrics(nameFont).elidedText(warehouse.displayName(), Qt::ElideRight, name.width()));
    const QFont small = pixelFont(option.font, 12, false);
    p->setFont(small);
    p->setPen(AppTheme::textMutedOf(theme));
    const QRect details(card.left() + kPad, name.bottom() + 4, std::max(20, textRight - card.left() - kPad), 18);
    p->drawText(shown(option, details), Qt::AlignLeading | Qt::AlignVCenter,
                QFontMetrics(small).elidedText(WarehouseManagementDialog::detailsOf(warehouse), Qt::ElideRight, details.width()));

    const QFont chips = chipFont(option.font);
    const QString idText = QStringLiteral("ID #") + QString::number(warehouse.id);
    const QRect idChip(card.left() + kPad, details.bottom() + 8, chipWidth(idText, option.font, 16), 20);
    drawChip(*p, shown(option, idChip), idText, AppTheme::textMutedOf(theme), chips);
    if (active) {
        const QString activeText = QStringLiteral("ACTIF CAISSE");
        const QRect activeChip(idChip.right() + 6, idChip.top(), chipWidth(activeText, option.font, 16), 20);
        drawChip(*p, shown(option, activeChip), activeText, green, chips);
    }

    const QList<Action> actions = actionsOf(active);
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const Action action = actions.at(i);
        if (action == Action::activate) {
            const QRect r = shown(option, rects.at(i));
            p->setPen(QPen(green, 1.5));
            p->setBrush(Qt::NoBrush);
            // As with the card outline, the inset is half of the pen width.
            p->drawRoundedRect(QRectF(r).adjusted(0.75, 0.75, -0.75, -0.75), 10, 10);
            p->setFont(pixelFont(option.font, 13, true));
            p->drawText(r, Qt::AlignCenter, QStringLiteral("Activer"));
        } else {
            paintButton(p, option, rects.at(i), action == Action::edit ? AppTheme::accentBlueOf(theme) : AppTheme::accentRedOf(theme),
                        action == Action::edit ? QStringLiteral("edit") : QStringLiteral("delete"));
        }
    }
    p->restore();
}

WarehouseManagementDelegate::Action WarehouseManagementDelegate::actionAt(const QStyleOptionViewItem& option, const QModelIndex& index,
                                                                          QPoint pos) const
{
    const auto* model = qobject_cast<const WarehouseManagementModel*>(index.model());
    const bool active = model && model->isActive(index.row());
    // Uses the rectangles that paint used, so what is drawn and what reacts stay together. A
    // negative result means no button was hit, and it must be tested before it is used as a
    // position in `actions`.
    const int hit = buttonAt(option, actionRects(option.rect, active), pos);
    const QList<Action> actions = actionsOf(active);
    return hit < 0 ? Action::none : actions.at(hit);
}

bool WarehouseManagementDelegate::tapped(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos)
{
    const Action action = actionAt(option, index, pos);
    // Returning false reports the tap as unhandled when it fell on the card but not on a button.
    if (action == Action::none)
        return false;
    emit actionTriggered(index.row(), action);
    return true;
}

QString WarehouseManagementDelegate::tipAt(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) const
{
    return tooltipOf(actionAt(option, index, pos));
}
