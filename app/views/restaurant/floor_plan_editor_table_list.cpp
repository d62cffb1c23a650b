#include "views/restaurant/floor_plan_editor_table_list.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QScroller>

using Delegate = FloorPlanEditorTableDelegate;

namespace {

// The grid's cells share the gaps between cards; these margins make up the rest of the 16
// across and 14 down around the cards.
constexpr int kSideMargin = 16 - Delegate::kColumnGap / 2;
constexpr int kEndMargin = 14 - Delegate::kRowGap / 2;

} // namespace

FloorPlanEditorTableList::FloorPlanEditorTableList(QWidget* parent)
    : QListView(parent)
    , _model(new FloorPlanEditorTableModel(this))
{
    setObjectName(QStringLiteral("editorTableList"));
    setModel(_model);
    setItemDelegate(new FloorPlanEditorTableDelegate(this));
    setViewMode(QListView::IconMode);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSpacing(0);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setSingleStep(24);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setViewportMargins(kSideMargin, kEndMargin, kSideMargin, kEndMargin);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    setMouseTracking(false);
    // A finger slides the cards up and down.
    QScroller::grabGesture(viewport(), QScroller::TouchGesture);
    relayout();
}

void FloorPlanEditorTableList::setRows(QList<FloorPlanEditorTableModel::Row> rows)
{
    const QString currentId = currentIndex().isValid() ? currentIndex().data(FloorPlanEditorTableModel::TableIdRole).toString() : QString();
    const Part part = _currentPart;
    const int scrolled = verticalScrollBar()->value();
    _pressedRow = QPersistentModelIndex();
    _pressedPart = Part::none;
    _model->setRows(std::move(rows));
    relayout();
    executeDelayedItemsLayout();
    if (const int row = currentId.isEmpty() ? -1 : _model->rowOf(currentId); row >= 0) {
        if (currentIndex().row() != row)
            selectionModel()->setCurrentIndex(_model->index(row), QItemSelectionModel::ClearAndSelect);
        // The seat count may have taken the minus away from under the keyboard.
        const bool minusEnabled = _model->index(row).data(FloorPlanEditorTableModel::MinusEnabledRole).toBool();
        _currentPart = Delegate::partsOf(minusEnabled).contains(part) ? part : Part::none;
    }
    verticalScrollBar()->setValue(scrolled);
    viewport()->update();
}

void FloorPlanEditorTableList::setCurrentPart(Part part)
{
    _currentPart = part;
    viewport()->update();
}

QRect FloorPlanEditorTableList::partRect(int row, Part part) const
{
    const QRect card = Delegate::cardRect(visualRect(_model->index(row)));
    return part == Part::none ? card : Delegate::partRect(card, part, _compact, layoutDirection());
}

std::optional<FloorPlanEditorTableList::Part> FloorPlanEditorTableList::partUnder(const QModelIndex& index, const QPoint& point) const
{
    if (!index.isValid())
        return std::nullopt;
    const QRect card = Delegate::cardRect(visualRect(index));
    if (!card.contains(point))
        return std::nullopt;
    return Delegate::partAt(card, point, _compact, layoutDirection());
}

void FloorPlanEditorTableList::relayout()
{
    const int available = width();
    _columns = available >= kTwoColumnsWidth ? 2 : 1;
    _compact = available < kCompactWidth;
    // The list lays its cells out in its viewport less the scroll bar it will need, and a row
    // filled to the last pixel wraps its last card: without both a column is lost.
    const QSize most = maximumViewportSize();
    const int rows = (_model->rowCount() + _columns - 1) / _columns;
    const bool scrolls = rows * (Delegate::kCardHeight + Delegate::kRowGap) > most.height();
    const int scrollBar = scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) : 0;
    const int room = std::max(most.width() - scrollBar - 1, 2 * Delegate::kColumnGap);
    const QSize cell(room / _columns, Delegate::kCardHeight + Delegate::kRowGap);
    if (gridSize() != cell)
        setGridSize(cell);
}

void FloorPlanEditorTableList::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    relayout();
}

void FloorPlanEditorTableList::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QListView::currentChanged(current, previous);
    _currentPart = Part::none;
    viewport()->update();
}

void FloorPlanEditorTableList::trigger(int row, Part part)
{
    if (row < 0 || row >= _model->rowCount())
        return;
    if (part == Part::minus && !_model->index(row).data(FloorPlanEditorTableModel::MinusEnabledRole).toBool())
        return;
    // The flow may ask its questions and redraw the list before it returns.
    const RestaurantTable table = _model->tableAt(row);
    emit partTriggered(table, part == Part::none ? Part::edit : part);
}

void FloorPlanEditorTableList::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && currentIndex().isValid()) {
        // Accepted: Enter runs the card's button, never the editor's default "Terminer".
        event->accept();
        trigger(currentIndex().row(), _currentPart);
        return;
    }
    QListView::keyPressEvent(event);
}

bool FloorPlanEditorTableList::focusNextPrevChild(bool next)
{
    const int count = _model->rowCount();
    if (!hasFocus() || count == 0)
        return QListView::focusNextPrevChild(next);
    int row = currentIndex().isValid() ? currentIndex().row() : 0;
    const auto sequenceOf = [this](int r) {
        QList<Part> sequence {Part::none};
        sequence << Delegate::partsOf(_model->index(r).data(FloorPlanEditorTableModel::MinusEnabledRole).toBool());
        return sequence;
    };
    QList<Part> sequence = sequenceOf(row);
    const int at = std::max<int>(0, int(sequence.indexOf(_currentPart)));
    Part part = Part::none;
    if (!currentIndex().isValid()) {
        part = Part::none;
    } else if (next && at + 1 < sequence.size()) {
        part = sequence.at(at + 1);
    } else if (!next && at > 0) {
        part = sequence.at(at - 1);
    } else if (next && row + 1 < count) {
        ++row;
    } else if (!next && row > 0) {
        --row;
        part = sequenceOf(row).last();
    } else {
        // Past the last button of the last card, or before the first card: on to the editor's
        // other controls.
        return QListView::focusNextPrevChild(next);
    }
    const QModelIndex target = _model->index(row);
    if (currentIndex() != target)
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    scrollTo(target);
    setCurrentPart(part);
    return true;
}

void FloorPlanEditorTableList::mousePressEvent(QMouseEvent* event)
{
    QListView::mousePressEvent(event);
    _pressedRow = QPersistentModelIndex();
    _pressedPart = Part::none;
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (const std::optional<Part> part = partUnder(index, event->position().toPoint())) {
        _pressedRow = index;
        _pressedPart = *part;
        // The tapped button becomes the keyboard's, as a tapped push button takes the focus.
        _currentPart = *part;
    }
    viewport()->update();
}

void FloorPlanEditorTableList::mouseReleaseEvent(QMouseEvent* event)
{
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !_pressedRow.isValid())
        return;
    const int row = _pressedRow.row();
    const Part pressed = _pressedPart;
    const QModelIndex index = indexAt(event->position().toPoint());
    const std::optional<Part> released = partUnder(index, event->position().toPoint());
    _pressedRow = QPersistentModelIndex();
    _pressedPart = Part::none;
    viewport()->update();
    // A tap is a press and a release on the same button (or on the same card's body).
    if (index.row() == row && released == pressed)
        trigger(row, pressed);
}
