/*
 * Turns mouse, wheel, pinch and key events on the floor plan into taps, long presses, table drags,
 * zoom and pan. A press records its place and the id of the table under it; the move, the release
 * or the long-press timer then decides which gesture it was. A drag lives partly here in
 * `_dragTable` and partly in the workspace's drag state, so `startDrag`, `updateDrag` and then
 * `endDrag` or `cancelDrag` have to keep the two in step. Changes of zoom or pan go through
 * `clampPan` before the redraw.
 */
#include "views/restaurant/floor_blueprint_canvas.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <QApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>

#include "providers/restaurant_provider.h"
#include "views/restaurant/floor_plan_workspace.h"

// Mouse, wheel and keys of the blueprint: taps and long presses go to the workspace's tap
// rules, a press-move drags a table in edit mode and pans the plan otherwise.

void FloorBlueprintCanvas::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    // The mouse hides the focus ring. Enter, Space and Menu then act on no table until an arrow
    // key shows the ring again.
    _focusVisible = false;
    const QPointF position = event->position();
    const std::optional<Entry> under = hit(position);
    if (event->button() == Qt::RightButton) {
        if (under && !_workspace.editMode() && !_dragTable)
            _workspace.longPressTable(under->table);
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    _pressed = true;
    _moved = false;
    _longPressed = false;
    _panning = false;
    _pressPos = position;
    _lastPos = position;
    // Only the id is kept: a drag or a long press looks the table up again with `entryOf`, and
    // does nothing if it has left the plan by then.
    _pressedId = under ? under->table.id : QString();
    if (under && !_workspace.editMode())
        _longPress.start();
    update();
    event->accept();
}

void FloorBlueprintCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF position = event->position();
    if (!_pressed || !(event->buttons() & Qt::LeftButton)) {
        updateCursor(position);
        return;
    }
    // Shorter movements still count as a tap. `_moved` stays set until the next press, so bringing
    // the pointer back to its start does not make the gesture a tap again.
    if (!_moved && (position - _pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        _moved = true;
        _longPress.stop();
        update();
        // In edit mode a press on the bare floor moves nothing: there is no table to drag, and
        // panning is kept for outside edit mode.
        if (_workspace.editMode() && !_pressedId.isEmpty()) {
            if (const std::optional<Entry> entry = entryOf(_pressedId))
                startDrag(*entry);
        } else if (!_workspace.editMode() && !_workspace.draggingTable()) {
            _panning = true;
        }
    }
    // The step since the last event, not since the press, so `_lastPos` has to advance even on
    // moves that drag and pan nothing.
    const QPointF delta = position - _lastPos;
    _lastPos = position;
    if (_dragTable) {
        updateDrag(delta);
    } else if (_panning) {
        _pan += delta;
        clampPan();
        // The cached entries hold boxes with the pan applied; without this, hit tests would still
        // look for the tables at their old places.
        invalidate();
    }
}

void FloorBlueprintCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    // A long press or a cancelled drag has already cleared `_pressed`, so the release that follows
    // it ends here and taps nothing.
    if (event->button() != Qt::LeftButton || !_pressed)
        return;
    _pressed = false;
    _longPress.stop();
    _panning = false;
    update();
    if (_dragTable) {
        endDrag();
    } else if (!_moved && !_longPressed) {
        if (const std::optional<Entry> under = hit(event->position()))
            _workspace.tapTable(under->table);
        else if (_workspace.restaurant().selectedTable())
            _workspace.restaurant().selectTable(std::nullopt);
    }
    updateCursor(event->position());
    event->accept();
}

void FloorBlueprintCanvas::onLongPress()
{
    // The timer starts only on a table outside edit mode, but the press may have ended or edit
    // mode begun while it ran.
    if (!_pressed || _moved || _workspace.editMode())
        return;
    _longPressed = true;
    // The gesture ends here: the actions' menu may take the release, so nothing waits for it.
    _pressed = false;
    update();
    if (const std::optional<Entry> entry = entryOf(_pressedId))
        _workspace.longPressTable(entry->table);
}

void FloorBlueprintCanvas::updateCursor(const QPointF& position)
{
    if (_dragTable)
        setCursor(Qt::ClosedHandCursor);
    else if (hit(position))
        setCursor(_workspace.editMode() ? Qt::OpenHandCursor : Qt::PointingHandCursor);
    else
        unsetCursor();
}

void FloorBlueprintCanvas::wheelEvent(QWheelEvent* event)
{
    if (_workspace.draggingTable() || isEmptyFloor()) {
        event->ignore();
        return;
    }
    // The power makes steps multiply evenly: an angle of 120 zooms by about 1.2, and -120 by the
    // inverse, about 0.84, which leads back to the same zoom.
    zoomAround(event->position(), std::pow(1.0015, event->angleDelta().y()));
    event->accept();
}

bool FloorBlueprintCanvas::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture && !_workspace.draggingTable()) {
            // The gesture's value is the change since the last event, so 0.1 means a factor of
            // 1.1.
            zoomAround(gesture->position(), 1 + gesture->value());
            return true;
        }
    }
    return QWidget::event(event);
}

void FloorBlueprintCanvas::zoomAround(const QPointF& anchor, double factor)
{
    // Clamped before the pan is worked out: at a zoom limit the ratio below is 1 and the plan does
    // not slide. For example, from zoom 1 to 1.5 around x = 300 with no pan, the new pan is 300 -
    // 300 * 1.5 = -150.
    const double zoom = std::clamp(_zoom * factor, kMinZoom, kMaxZoom);
    // The point under the pointer stays under it.
    _pan = anchor - (anchor - _pan) * (zoom / _zoom);
    // Set only now, because the pan above needs the old zoom.
    _zoom = zoom;
    clampPan();
    invalidate();
}

void FloorBlueprintCanvas::clampPan()
{
    constexpr double margin = 40;
    // Lets the plan's edges go at most `margin` inside the canvas when zoomed in. With an extent
    // of 1000, zoom 2 allows -1040 to 40. At zoom 0.85 the second bound is 110 and exceeds the
    // first, hence the min and max: `std::clamp` needs its bounds in order.
    const auto clampAxis = [&](double value, double extent) {
        const double a = margin;
        const double b = extent - extent * _zoom - margin;
        return std::clamp(value, std::min(a, b), std::max(a, b));
    };
    _pan = QPointF(clampAxis(_pan.x(), width()), clampAxis(_pan.y(), height()));
}

void FloorBlueprintCanvas::startDrag(const Entry& entry)
{
    _dragTable = entry.table;
    _dragDisplay = entry.position;
    _workspace.restaurant().selectTable(entry.table);
    _workspace.setDragRawPosition(entry.position);
    _workspace.setDraggingTable(true);
    _workspace.setDragPosition(entry.table.id, entry.position);
    setCursor(Qt::ClosedHandCursor);
    update();
}

void FloorBlueprintCanvas::updateDrag(const QPointF& pixels)
{
    if (!_dragTable)
        return;
    const FloorBlueprintLayout::Plan p = plan();
    // Pixels become floor units: 30 pixels at scale 2 and zoom 1.5 are 10 units. The raw position
    // is kept apart from the drop position, so that small steps add up even when the drop position
    // snaps to the grid.
    const QPointF raw = _workspace.dragRawPosition().value_or(_dragDisplay) + pixels / (p.scale * _zoom);
    _workspace.setDragRawPosition(raw);
    _workspace.setDragPosition(_dragTable->id, FloorBlueprintLayout::dropPosition(raw, *_dragTable, p.units, _workspace.snapToGrid()));
    invalidate();
}

void FloorBlueprintCanvas::endDrag()
{
    // A copy, since the reset on the next line destroys the original.
    const RestaurantTable dragged = *_dragTable;
    _dragTable.reset();
    const std::optional<QPointF> dropped
        = _workspace.dragPositions().contains(dragged.id) ? std::optional(_workspace.dragPositions().value(dragged.id)) : std::nullopt;
    _workspace.setDragRawPosition(std::nullopt);
    _workspace.setDraggingTable(false);
    if (dropped) {
        // The table as the holder has it now, so that what another station changed meanwhile
        // stays; the whole row is written back, so a table deleted meanwhile is not stored again.
        std::optional<RestaurantTable> latest;
        for (const RestaurantTable& table : _workspace.restaurant().tablesForSelectedFloor())
            if (table.id == dragged.id)
                latest = table;
        if (!latest) {
            _workspace.removeDragPosition(dragged.id);
        } else {
            try {
                _workspace.restaurant().saveTable(latest->copyWith({.posX = dropped->x(), .posY = dropped->y()}));
                // Reached only if `saveTable` did not throw; after a failure the drag position
                // remains and keeps the table in place.
                _workspace.removeDragPosition(dragged.id);
            } catch (const std::exception& error) {
                // The table stays where it was dropped; the holder has the new place in memory.
                qWarning() << "[FloorBlueprint] table position not stored:" << error.what();
            }
        }
    }
    invalidate();
}

// Gives up the drag without saving: removing the drag position puts the table back at its stored
// place. Clearing `_pressed` makes the button's later release count for nothing.
void FloorBlueprintCanvas::cancelDrag()
{
    if (!_dragTable)
        return;
    const QString id = _dragTable->id;
    _dragTable.reset();
    _pressed = false;
    _workspace.setDragRawPosition(std::nullopt);
    _workspace.setDraggingTable(false);
    _workspace.removeDragPosition(id);
    unsetCursor();
    invalidate();
}

void FloorBlueprintCanvas::focusOutEvent(QFocusEvent* event)
{
    // Once the focus is elsewhere, Escape no longer reaches this widget, so a drag is not left
    // open.
    cancelDrag();
    QWidget::focusOutEvent(event);
}

void FloorBlueprintCanvas::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        if (_dragTable) {
            cancelDrag();
            return;
        }
        break;
    case Qt::Key_Left:
        moveFocus(-1, 0);
        return;
    case Qt::Key_Right:
        moveFocus(1, 0);
        return;
    case Qt::Key_Up:
        moveFocus(0, -1);
        return;
    case Qt::Key_Down:
        moveFocus(0, 1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (const std::optional<Entry> entry = _focusVisible ? entryOf(_focusedId) : std::nullopt) {
            _workspace.tapTable(entry->table);
            return;
        }
        break;
    case Qt::Key_Menu:
        // Like the right click and the long press, the Menu key opens no actions in edit mode,
        // whereas Enter still taps there.
        if (const std::optional<Entry> entry = _focusVisible ? entryOf(_focusedId) : std::nullopt; entry && !_workspace.editMode()) {
            _workspace.longPressTable(entry->table);
            return;
        }
        break;
    default:
        break;
    }
    // Keys not used here go to the base class, which leaves them to the parent widget.
    QWidget::keyPressEvent(event);
}

void FloorBlueprintCanvas::moveFocus(int dx, int dy)
{
    const QList<Entry> all = entries();
    if (all.isEmpty())
        return;
    const std::optional<Entry> current = entryOf(_focusedId);
    if (!current || !_focusVisible) {
        // The first press shows the ring on the selected table, else on the first one.
        const QString selected = _workspace.frame().selected ? _workspace.frame().selected->id : QString();
        _focusedId = entryOf(selected) ? selected : all.first().table.id;
        _focusVisible = true;
        update();
        return;
    }
    // The nearest table whose centre lies that way, the sideways distance counting double.
    const QPointF from = current->box.center();
    // Negative means no candidate yet; real scores are above 1. If no table lies that way, the
    // ring stays where it is.
    double best = -1;
    for (const Entry& entry : all) {
        const QPointF d = entry.box.center() - from;
        // Positive in the direction of the key: for Left, `dx` is -1, so a table 100 to the left
        // gives 100.
        const double along = dx != 0 ? d.x() * dx : d.y() * dy;
        const double across = std::abs(dx != 0 ? d.y() : d.x());
        if (along <= 1 || entry.table.id == current->table.id)
            continue;
        // A table 100 ahead and 30 aside scores 160 and beats one 150 ahead and 10 aside, at 170.
        // On a tie the earlier entry wins.
        const double score = along + 2 * across;
        if (best < 0 || score < best) {
            best = score;
            _focusedId = entry.table.id;
        }
    }
    update();
}
