/*
 * Shows the ticket's lines and turns taps into changes of the dialog state. A release is matched
 * against the delegate's areas() and becomes a step, a toggle or the associateRequested signal.
 * The state then reports its change, and the model's dataChanged makes the list lay out its rows
 * again. The header is a separate widget that draws its titles in the delegate's column bands,
 * given the width announced by rowsWidthChanged.
 */
#include "views/refund/refund_lines_view.h"

#include <QMouseEvent>
#include <QPainter>

#include "config/app_theme.h"
#include "views/refund/refund_dialog_state.h"
#include "views/refund/refund_lines_delegate.h"
#include "views/refund/refund_lines_model.h"
#include "views/widgets/cart_panel_support.h"

RefundLinesView::RefundLinesView(RefundDialogState& state, QWidget* parent)
    : QListView(parent)
    , _state(state)
    , _model(new RefundLinesModel(state, this))
    , _delegate(new RefundLinesDelegate(this))
{
    setObjectName(QStringLiteral("refundLinesView"));
    setModel(_model);
    setItemDelegate(_delegate);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Each row must be asked for its own height, as serial, variant and a wrapped chip make rows
    // differ.
    setUniformItemSizes(false);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    // Rows change height when a line gains or loses its destination chip.
    connect(_model, &QAbstractItemModel::dataChanged, this, [this] { doItemsLayout(); });
}

// Builds the option just as mouseReleaseEvent() does, so the rectangle returned is the one a tap
// is tested against. A row out of range gives an empty rectangle.
QRect RefundLinesView::areaRect(int row, Area area) const
{
    const QModelIndex index = _model->index(row);
    if (!index.isValid())
        return {};
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    const RefundLinesDelegate::Areas a = RefundLinesDelegate::areas(option, index);
    switch (area) {
    case Area::checkBox:
        return a.checkBox;
    case Area::minus:
        return a.minus;
    case Area::plus:
        return a.plus;
    case Area::restockChip:
        return a.restockChip;
    case Area::associate:
        return a.associate;
    case Area::row:
        // Stands for the row as a whole: the sold column holds no control, so a tap there toggles
        // the line.
        return a.columns.sold;
    }
    return {};
}

void RefundLinesView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // The viewport leaves out the scroll bar, so this is the width the rows really have.
    emit rowsWidthChanged(viewport()->width());
}

void RefundLinesView::mousePressEvent(QMouseEvent* event)
{
    // Taps are acted on at release; the press must not start a drag or a selection.
    event->accept();
}

void RefundLinesView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (event->button() != Qt::LeftButton || !index.isValid())
        return;
    event->accept();
    const int line = index.row();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    const RefundLinesDelegate::Areas a = RefundLinesDelegate::areas(option, index);
    // The control areas are tried before the row itself. A disabled minus or plus still takes the
    // tap and does nothing, so a tap at the limit doesn't toggle the whole line by accident.
    if (a.minus.contains(at)) {
        if (index.data(RefundLinesModel::CanMinusRole).toBool())
            _state.stepReturnQty(line, -1);
    } else if (a.plus.contains(at)) {
        if (index.data(RefundLinesModel::CanPlusRole).toBool())
            _state.stepReturnQty(line, +1);
    } else if (a.restockChip.contains(at)) {
        _state.toggleRestock(line);
    } else if (a.associate.contains(at)) {
        emit associateRequested(line);
    } else if (!a.supplierChip.contains(at)) {
        _state.toggleLine(line);
    }
}

RefundLinesHeader::RefundLinesHeader(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("refundLinesHeader"));
    setMinimumHeight(34);
}

void RefundLinesHeader::setRowsWidth(int width)
{
    _rowsWidth = width;
    update();
}

void RefundLinesHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::tableHeaderOf(this));
    QRect row = rect();
    // Until a width has been given, _rowsWidth is -1 and the header uses its own width.
    if (_rowsWidth > 0)
        row.setWidth(_rowsWidth);
    const RefundLinesDelegate::Columns c = RefundLinesDelegate::columns(row, layoutDirection());
    QFont f = font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(AppTheme::textMutedOf(this));
    // The insets repeat those of the delegate's article and total cells, so that titles and values
    // share their edges.
    p.drawText(c.article.adjusted(4, 0, -4, 0), Qt::AlignLeading | Qt::AlignVCenter, QStringLiteral("ARTICLE ACHETÉ"));
    p.drawText(c.unit, Qt::AlignCenter, QStringLiteral("P.U TTC"));
    p.drawText(c.sold, Qt::AlignCenter, QStringLiteral("QTÉ ACHETÉE"));
    p.drawText(c.qty, Qt::AlignCenter, QStringLiteral("QTÉ À RETOURNER"));
    p.drawText(c.total.adjusted(4, 0, -8, 0), Qt::AlignTrailing | Qt::AlignVCenter, QStringLiteral("TOTAL AVOIR"));
}
