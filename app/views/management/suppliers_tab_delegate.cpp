/*
 * Lays out and paints a supplier's card, and turns a position on it into an edit or delete action.
 * actionRects() is the single source of the button positions, shared by paint() and by the hit
 * test, so what is drawn and what reacts stay together. A tap goes through actionAt() and leaves
 * as a signal with the row number; the tooltip uses the same path.
 */
#include "views/management/suppliers_tab_delegate.h"

#include <algorithm>

#include <QPainter>

#include "config/app_theme.h"
#include "views/management/management_card_painter.h"
#include "views/management/suppliers_tab_model.h"

using namespace ManagementCardPainter;

namespace {

constexpr int kGap = 5; // half of the gap between cards
constexpr int kCardHeight = 72;

} // namespace

// The gap counts on both sides of the card, so a row is 72 + 2 * 5 = 82 pixels high.
SuppliersTabDelegate::SuppliersTabDelegate(QObject* parent)
    : ManagementCardDelegate(parent, 240, kCardHeight + 2 * kGap)
{
}

// Takes the whole row, not the card, and trims the gap itself. The order is part of the contract:
// index 0 is edit, index 1 is delete, as actionAt() expects.
QList<QRect> SuppliersTabDelegate::actionRects(const QRect& rowRect) const
{
    const QRect card = rowRect.adjusted(0, kGap, 0, -kGap);
    // The + 1 makes up for QRect's inclusive edges. In a row from 0 to 81 the card covers 5 to 76
    // and center() gives 40, while the middle line is at 41. The same holds for right() below.
    const int top = card.center().y() - kButton / 2 + 1;
    const int right = card.right() - kPad + 1;
    return {QRect(right - 2 * kButton - kButtonGap, top, kButton, kButton), QRect(right - kButton, top, kButton, kButton)};
}

QString SuppliersTabDelegate::tooltipOf(Action action)
{
    switch (action) {
    case Action::edit:
        return QStringLiteral("Modifier le fournisseur");
    case Action::remove:
        return QStringLiteral("Supprimer le fournisseur");
    default:
        return QString();
    }
}

void SuppliersTabDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* widget = themeOf(option);
    p->save();
    const QRect card = paintCard(p, option, widget, kGap);
    const QList<QRect> buttons = actionRects(option.rect);
    const int textLeft = card.left() + kPad;
    const int textRight = buttons.first().left() - 14;

    const QFont chips = chipFont(option.font);
    const QString code = index.data(SuppliersTabListModel::CodeRole).toString();
    // Without a code no width is kept; a long one is capped, so a 200 pixel chip becomes 160 and
    // its text is cut with an ellipsis at 148.
    const int codeWidth = code.isEmpty() ? 0 : std::min(chipWidth(code, option.font, 16), 160);
    const Title title = paintTitle(p, option, widget, {textLeft, card.top() + kPad}, textRight - textLeft,
                                   index.data(SuppliersTabListModel::NameRole).toString(), index.data(SuppliersTabListModel::IdRole).toLongLong(),
                                   codeWidth);
    if (!code.isEmpty()) {
        // Placed from the id chip that paintTitle() returned, because its position is known only
        // after the title has been laid out.
        const QRect codeChip(title.idChip.right() + 6, title.idChip.top(), codeWidth, 18);
        drawChip(*p, shown(option, codeChip), QFontMetrics(chips).elidedText(code, Qt::ElideRight, codeWidth - 12), AppTheme::accentOrangeOf(widget),
                 chips);
    }
    paintDetails(p, option, widget, title, textRight - textLeft, index.data(SuppliersTabListModel::DetailsRole).toString());

    paintEditAndDelete(p, option, widget, buttons);
    p->restore();
}

// The indexes are those of actionRects(); a position outside both buttons gives none.
SuppliersTabDelegate::Action SuppliersTabDelegate::actionAt(const QStyleOptionViewItem& option, QPoint pos) const
{
    switch (buttonAt(option, actionRects(option.rect), pos)) {
    case 0:
        return Action::edit;
    case 1:
        return Action::remove;
    default:
        return Action::none;
    }
}

// Returns true only when a button was hit. The signal carries the row, so the receiver must look
// the supplier up before the list changes.
bool SuppliersTabDelegate::tapped(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos)
{
    const Action action = actionAt(option, pos);
    if (action == Action::none)
        return false;
    emit actionTriggered(index.row(), action);
    return true;
}

QString SuppliersTabDelegate::tipAt(const QStyleOptionViewItem& option, const QModelIndex&, QPoint pos) const
{
    return tooltipOf(actionAt(option, pos));
}
