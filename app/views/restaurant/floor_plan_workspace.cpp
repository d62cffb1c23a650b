/*
 * Holds the display state that the parts of the floor plan share and announces changes through one
 * signal. Most setters return early when the value is unchanged, which spares listeners a needless
 * redraw. The covers and the name each remember the table they came from, so a selection sync can
 * tell a new table from the one already loaded.
 */
#include "views/restaurant/floor_plan_workspace.h"

#include <algorithm>

FloorPlanWorkspace::FloorPlanWorkspace(RestaurantProvider& restaurant, CartProvider& cart, const SettingsProvider& settings, QObject* parent)
    : QObject(parent)
    , _restaurant(restaurant)
    , _cart(cart)
    , _settings(settings)
{
}

void FloorPlanWorkspace::chooseBlueprintView(bool blueprint)
{
    // The first choice counts even when it equals the default: on a narrow layout, choosing the
    // blueprint switches to it only because _viewModeChosen becomes true.
    if (_viewModeChosen && _useBlueprintView == blueprint)
        return;
    _viewModeChosen = true;
    _useBlueprintView = blueprint;
    emit changed();
}

void FloorPlanWorkspace::setEditMode(bool on)
{
    if (_editMode == on)
        return;
    _editMode = on;
    emit changed();
}

void FloorPlanWorkspace::setSnapToGrid(bool on)
{
    if (_snapToGrid == on)
        return;
    _snapToGrid = on;
    emit changed();
}

void FloorPlanWorkspace::setInspectorOpen(bool open)
{
    if (_inspectorOpen == open)
        return;
    _inspectorOpen = open;
    emit changed();
}

void FloorPlanWorkspace::setDraggingTable(bool dragging)
{
    if (_draggingTable == dragging)
        return;
    _draggingTable = dragging;
    emit changed();
}

void FloorPlanWorkspace::setDragPosition(const QString& tableId, const QPointF& position)
{
    const auto found = _dragPositions.constFind(tableId);
    if (found != _dragPositions.constEnd() && *found == position)
        return;
    _dragPositions.insert(tableId, position);
    emit changed();
}

void FloorPlanWorkspace::removeDragPosition(const QString& tableId)
{
    // Removing an id that has no drag position stays silent.
    if (_dragPositions.remove(tableId) > 0)
        emit changed();
}

void FloorPlanWorkspace::clearDragPositions()
{
    if (_dragPositions.isEmpty())
        return;
    _dragPositions.clear();
    emit changed();
}

void FloorPlanWorkspace::setSelectedGuestCount(int count)
{
    if (_selectedGuestCount == count)
        return;
    _selectedGuestCount = count;
    emit changed();
}

int FloorPlanWorkspace::proposedCovers(const RestaurantTable& table)
{
    // The cap keeps the 64-bit count within int range. Without guests, 8 seats propose 6 covers
    // and 0 seats propose 1.
    if (table.guestCount >= 1)
        return int(std::min<qint64>(table.guestCount, 1000));
    return int(std::clamp<qint64>(table.seats, 1, 6));
}

void FloorPlanWorkspace::syncSelectedTable(const std::optional<RestaurantTable>& table)
{
    // Forgetting both ids makes the next selection reload its values, even for the same table.
    if (!table) {
        _coversTableId.reset();
        _nameFieldTableId.reset();
        return;
    }
    // While the id stays the same, covers and name typed by the operator survive a sync.
    if (_coversTableId != table->id) {
        _coversTableId = table->id;
        _selectedGuestCount = proposedCovers(*table);
    }
    if (_nameFieldTableId != table->id) {
        _nameFieldTableId = table->id;
        _tableNameText = table->name;
    }
}

// Unlike syncSelectedTable, this reloads even when the table is already the loaded one, discarding
// edited values, and always signals. Recording the ids here keeps a later sync of the same table
// from loading them again.
void FloorPlanWorkspace::takeTable(const RestaurantTable& table)
{
    _coversTableId = table.id;
    _nameFieldTableId = table.id;
    _selectedGuestCount = proposedCovers(table);
    _tableNameText = table.name;
    emit changed();
}
