/*
 * Shows the replacement lines of an exchange and turns taps into changes of the dialog's state.
 * The model keeps no copy of the lines: it reads them from the state and refreshes the view when
 * the state signals a change. A tap therefore only calls the state, and the new quantity or the
 * missing row comes back through that signal. One function computes the button places for both
 * painting and tap detection, so what is drawn and what reacts stay in step.
 */
#include "views/refund/refund_replacement_list.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "config/app_theme.h"
#include "views/refund/refund_dialog_state.h"
#include "views/refund/refund_lines_model.h"
#include "views/widgets/cart_panel_support.h"

namespace {

constexpr int kRowHeight = 44;
constexpr int kButton = 34;
constexpr int kValueWidth = 120;

enum Role { LabelRole = Qt::UserRole + 1, QtyRole, ValueRole };

// Presents the state's replacement lines to the view. It holds a reference, so the state must
// outlive it.
class ReplacementModel : public QAbstractListModel {
public:
    ReplacementModel(RefundDialogState& state, QObject* parent)
        : QAbstractListModel(parent)
        , _state(state)
    {
        _rows = int(_state.replacementItems().size());
        connect(&_state, &RefundDialogState::changed, this, [this] {
            const int rows = int(_state.replacementItems().size());
            // A changed count needs a reset; with the same count a repaint of the rows is enough.
            // An empty list that stays empty emits nothing, as there is no valid index to name.
            if (rows != _rows) {
                beginResetModel();
                _rows = rows;
                endResetModel();
            } else if (_rows > 0) {
                emit dataChanged(index(0), index(_rows - 1));
            }
        });
    }
    // Gives the count last announced to the view, not the live one, since the state has already
    // changed when its signal arrives.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : _rows; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Checked against the live list, which can be shorter than the announced count until the
        // signal is handled.
        if (!index.isValid() || index.row() >= _state.replacementItems().size())
            return {};
        const CartItem& line = _state.replacementItems().at(index.row());
        switch (role) {
        case Qt::DisplayRole:
        case LabelRole:
            return line.product.label + (line.variantLabel && !line.variantLabel->isEmpty() ? QStringLiteral(" (") + *line.variantLabel + QLatin1Char(')') : QString());
        case QtyRole:
            return RefundLinesModel::wholeText(line.quantity);
        case ValueRole:
            // Discounted price times quantity: 3 at 12.50 shows 37.50.
            return AppTheme::formatCurrency(line.unitPriceDiscountedTtc() * line.quantity);
        default:
            return {};
        }
    }

private:
    RefundDialogState& _state;
    // Row count the view knows of; changed only between the begin and end of a reset.
    int _rows = 0;
};

// Draws a row by asking areaIn() for the three buttons and fitting the label and the value around
// them.
class ReplacementDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override { return { option.rect.width(), kRowHeight }; }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QWidget* w = option.widget;
        using Area = RefundReplacementList::Area;
        const QRect minus = RefundReplacementList::areaIn(option.rect, Area::minus, option.direction);
        const QRect plus = RefundReplacementList::areaIn(option.rect, Area::plus, option.direction);
        const QRect remove = RefundReplacementList::areaIn(option.rect, Area::remove, option.direction);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(AppTheme::borderSubtleOf(w));
        p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        // The label fills the space between the start of the row and the minus button, which lies
        // on its other side in a right-to-left layout.
        const QRect labelRect = option.direction == Qt::RightToLeft ? QRect(minus.right() + 8, option.rect.top(), option.rect.right() - minus.right() - 16, option.rect.height())
                                                                    : QRect(option.rect.left() + 8, option.rect.top(), minus.left() - option.rect.left() - 16, option.rect.height());
        QFont f = option.font;
        f.setPixelSize(13);
        f.setBold(true);
        p->setFont(f);
        p->setPen(AppTheme::textOf(w));
        p->drawText(labelRect, Qt::AlignLeading | Qt::AlignVCenter, p->fontMetrics().elidedText(index.data(LabelRole).toString(), Qt::ElideRight, labelRect.width()));
        for (const auto& [r, glyph] : { std::pair { minus, QStringLiteral("−") }, std::pair { plus, QStringLiteral("+") }, std::pair { remove, QStringLiteral("✕") } }) {
            QPainterPath path;
            path.addRoundedRect(QRectF(r), 7, 7);
            p->fillPath(path, AppTheme::chipBgOf(w));
            p->setPen(AppTheme::borderOf(w));
            p->drawPath(path);
            // The three rectangles never coincide, so comparing them is enough to give the remove
            // button alone its red sign.
            p->setPen(r == remove ? AppTheme::accentRedOf(w) : AppTheme::textOf(w));
            p->drawText(r, Qt::AlignCenter, glyph);
        }
        p->setFont(CartViews::figuresFont(option.font, 14, true));
        p->setPen(AppTheme::textOf(w));
        p->drawText(QRect(minus.right(), option.rect.top(), plus.left() - minus.right(), option.rect.height()), Qt::AlignCenter, index.data(QtyRole).toString());
        // Sits in the gap that areaIn() leaves between plus and remove; both use kValueWidth, so a
        // change of that width moves them together.
        const QRect value = option.direction == Qt::RightToLeft ? QRect(remove.right() + 4, option.rect.top(), kValueWidth, option.rect.height())
                                                                : QRect(remove.left() - 4 - kValueWidth, option.rect.top(), kValueWidth, option.rect.height());
        p->drawText(value, Qt::AlignTrailing | Qt::AlignVCenter, index.data(ValueRole).toString());
        p->restore();
    }
};

} // namespace

RefundReplacementList::RefundReplacementList(RefundDialogState& state, QWidget* parent)
    : QListView(parent)
    , _state(state)
{
    setObjectName(QStringLiteral("refundReplacementLines"));
    // Model and delegate are children of the list and are deleted with it.
    setModel(new ReplacementModel(state, this));
    setItemDelegate(new ReplacementDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    // Holds because the delegate gives each row the same height.
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    // Two and a half rows of 44 pixels: the cut third row hints that the list scrolls.
    setMaximumHeight(110);
}

// Offsets from the end of the row are 8 for remove, 178 for plus (8 + 34 + 8 + 120 + 8) and 256
// for minus (178 + 34 + 44), where the 44 pixels hold the quantity. In a left-to-right row from 0
// to 399 the buttons start at 357, 187 and 109.
QRect RefundReplacementList::areaIn(const QRect& row, Area area, Qt::LayoutDirection direction)
{
    // From the end of the row: remove, the value, plus, the quantity, minus.
    const int y = row.center().y() - kButton / 2;
    int fromEnd = 8;
    if (area != Area::remove) {
        fromEnd += kButton + 8 + kValueWidth + 8;
        if (area != Area::plus)
            fromEnd += kButton + 44;
    }
    const int x = direction == Qt::RightToLeft ? row.left() + fromEnd : row.right() - fromEnd - kButton;
    return { x, y, kButton, kButton };
}

QRect RefundReplacementList::areaRect(int row, Area area) const
{
    const QModelIndex index = model()->index(row, 0);
    // A row outside the list gives an invalid index and so an empty rectangle; otherwise the
    // result is in viewport coordinates.
    return index.isValid() ? areaIn(visualRect(index), area, layoutDirection()) : QRect();
}

// Acts on the release of the left button, by its position alone; a tap beside the three buttons
// changes nothing. The base class is not called, so the view's own release handling, such as its
// clicked signal, does not run.
void RefundReplacementList::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (event->button() != Qt::LeftButton || !index.isValid())
        return;
    event->accept();
    const QRect row = visualRect(index);
    // At most one branch runs, and the index is not used after the call: the state's signal may
    // reset the model meanwhile and make it stale.
    if (areaIn(row, Area::minus, layoutDirection()).contains(at))
        _state.stepReplacement(index.row(), -1);
    else if (areaIn(row, Area::plus, layoutDirection()).contains(at))
        _state.stepReplacement(index.row(), +1);
    else if (areaIn(row, Area::remove, layoutDirection()).contains(at))
        _state.removeReplacement(index.row());
}
