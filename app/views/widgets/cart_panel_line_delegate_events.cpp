// The ticket line's pointer handling: taps on its drawn controls, their tooltips, and the swipe
// that uncovers "Supprimer" while the row is dragged.
#include "views/widgets/cart_panel_line_delegate.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "config/app_theme.h"
#include "models/cart_item.h"
#include "views/widgets/cart_panel_lines_model.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/cell_mirror.h"
#include "views/widgets/second_tap_filter.h"

using namespace CartViews;

namespace {

// Below this a drag is a tap that wobbled, not a swipe under way.
constexpr int kDragSlop = 8;

} // namespace

QString CartPanelLineDelegate::tooltipFor(Part part, const CartItem& line, const QString& currencySymbol)
{
    switch (part) {
    case Part::discountChip:
        return QStringLiteral("Modifier la remise (") + discountText(line, currencySymbol) + u')';
    case Part::discountClear:
        return QStringLiteral("Supprimer la remise sur cet article");
    case Part::actionWeigh:
        return QStringLiteral("Peser cet article sur la balance");
    case Part::actionDuplicate:
        return QStringLiteral("Dupliquer cette ligne");
    default:
        return {};
    }
}

bool CartPanelLineDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event && event->type() == QEvent::ToolTip && index.isValid()) {
        if (const CartItem* line = _model->line(index.row())) {
            const Part part = partAt(option.rect, index.row(), event->pos(), option.direction);
            const QString tip = tooltipFor(part, *line, _model->flags().currencySymbol);
            if (!tip.isEmpty()) {
                QToolTip::showText(event->globalPos(), tip, view, option.rect);
                return true;
            }
        }
        QToolTip::hideText();
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

void CartPanelLineDelegate::paintSwipeBand(QPainter* painter, const QStyleOptionViewItem& option, int offset)
{
    const QWidget* view = option.widget;
    const QRect row = option.rect;
    painter->fillRect(row, AppTheme::accentRedOf(view));
    const bool rtl = option.direction == Qt::RightToLeft;
    const QRect band = rtl ? QRect(row.left(), row.top(), offset, row.height()) : QRect(row.right() - offset + 1, row.top(), offset, row.height());
    QFont caption;
    caption.setPixelSize(14);
    caption.setBold(true);
    painter->setFont(caption);
    const int captionWidth = painter->fontMetrics().horizontalAdvance(QStringLiteral("Supprimer"));
    const int iconWidth = 24;
    const int content = iconWidth + 6 + captionWidth;
    // Held against the trailing edge, as the band opens from there.
    const int x = rtl ? band.left() + 16 : band.right() - 16 - content;
    painter->setPen(Qt::white);
    painter->setFont(iconFont(22));
    CellMirror::drawTextAsPlaced(*painter, QRect(x, row.top(), iconWidth, row.height()), Qt::AlignCenter, iconText(QStringLiteral("delete")));
    painter->setFont(caption);
    CellMirror::drawTextAsPlaced(*painter, QRect(x + iconWidth + 6, row.top(), captionWidth + 2, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                                 QStringLiteral("Supprimer"));
}

void CartPanelLineDelegate::endDrag()
{
    if (_dragRow < 0)
        return;
    _dragRow = -1;
    _dragOffset = 0;
    if (_viewport)
        _viewport->update();
}

bool CartPanelLineDelegate::eventFilter(QObject* watched, QEvent* event)
{
    if (_viewport && watched == _viewport) {
        if (event->type() == QEvent::MouseButtonPress) {
            // A release outside every row never reaches the row pressed: a press starts afresh,
            // and only a press on a row (read next) makes a row draggable again.
            _pressRow = -1;
        } else if (event->type() == QEvent::MouseMove && _pressRow >= 0) {
            const auto* e = static_cast<QMouseEvent*>(event);
            if (e->buttons() & Qt::LeftButton) {
                const int dx = e->position().toPoint().x() - _pressPos.x();
                const int toward = _view->layoutDirection() == Qt::RightToLeft ? dx : -dx;
                const QRect rect = _view->visualRect(_model->index(_pressRow, 0));
                const int offset = std::clamp(toward, 0, rect.width());
                if (offset > kDragSlop || _dragRow == _pressRow) {
                    _dragRow = _pressRow;
                    _dragOffset = offset;
                    _viewport->update(rect);
                }
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // The row springs back before the release is read: a swipe the supervisor refuses,
            // or one too short, leaves it where it was.
            endDrag();
        }
        // The viewport is no editor: the base class's editor handling must not see it.
        return false;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

bool CartPanelLineDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    Q_UNUSED(model);
    if (!index.isValid())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // A double tap whose first tap removed its line: not for the line that moved up.
        if (_secondTaps && _secondTaps->takeSecondTap()) {
            _pressRow = -1;
            return true;
        }
        const auto* e = static_cast<QMouseEvent*>(event);
        _pressPos = e->position().toPoint();
        _pressRow = index.row();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* e = static_cast<QMouseEvent*>(event);
        const QPoint pos = e->position().toPoint();
        const int row = index.row();
        if (_pressRow != row) {
            _pressRow = -1;
            return true;
        }
        _pressRow = -1;
        const int dx = pos.x() - _pressPos.x();
        const int towardLeading = option.direction == Qt::RightToLeft ? dx : -dx;
        if (towardLeading > option.rect.width() / 3) {
            emit rowSwiped(row);
            return true;
        }
        const Part part = partAt(option.rect, row, pos, option.direction);
        if (part == Part::none)
            emit rowTapped(row);
        else
            emit partActivated(row, part);
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        if (_secondTaps)
            _secondTaps->takeSecondTap();
        const auto* e = static_cast<QMouseEvent*>(event);
        if (partAt(option.rect, index.row(), e->position().toPoint(), option.direction) == Part::none)
            emit rowDoubleTapped(index.row());
        return true;
    }
    default:
        return false;
    }
}
