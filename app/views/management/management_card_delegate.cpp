/*
 * Turns the item view's mouse releases and tooltip requests into calls to the subclass hooks
 * tapped() and tipAt(), with positions in the same viewport coordinates as option.rect. Other
 * events keep the stock delegate behaviour.
 */
#include "views/management/management_card_delegate.h"

#include <algorithm>

#include <QHelpEvent>

#include "views/management/management_card_painter.h"

ManagementCardDelegate::ManagementCardDelegate(QObject* parent, int minWidth, int height)
    : QStyledItemDelegate(parent)
    , _minWidth(minWidth)
    , _height(height)
{
}

const QWidget* ManagementCardDelegate::themeOf(const QStyleOptionViewItem& option) const
{
    // The QPointer becomes null when the context widget is destroyed, and the view itself then
    // supplies the theme.
    return _themeContext ? _themeContext.data() : option.widget;
}

QSize ManagementCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {std::max(_minWidth, option.rect.width()), _height};
}

bool ManagementCardDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const std::optional<QPoint> pos = ManagementCardPainter::leftRelease(event);
    // Releases of other buttons return false without reaching tapped() or the base class.
    return pos && tapped(option, index, *pos);
}

bool ManagementCardDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    ManagementCardPainter::showTip(event, view, tipAt(option, index, event->pos()));
    // Handled even with an empty tip, so the base class never falls back on the model's own
    // tooltip.
    return true;
}
