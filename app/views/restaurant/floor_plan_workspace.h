#pragma once

#include <functional>
#include <optional>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>

#include "models/floor.h"
#include "models/restaurant_table.h"
#include "views/restaurant/floor_plan_rail_summary.h"
#include "views/restaurant/floor_plan_status_filter.h"

class CartProvider;
class RestaurantProvider;
class SettingsProvider;

// What the floor plan shows on this redraw, worked out once by the view from the holders and
// read by every part of the workspace (blueprint, inspector, architect tools).
struct FloorPlanFrame {
    std::optional<Floor> floor;
    // The tables of the selected floor the operator is shown (every one in edit mode).
    QList<RestaurantTable> shown;
    FloorPlanReadySets ready;
    std::optional<RestaurantTable> selected;
    bool mayAdminister = false;
    bool narrow = false;
    int openChecks = 0;
    FloorStatusFilter filter = FloorStatusFilter::all;
};

// The floor plan's own state, shared by the parts of the workspace: which view is shown, edit
// mode, the inspector, the tables being dragged, the covers proposed for the selected table.
// It holds no business data (tables, floors and checks stay in the holders) and is owned by the
// floor plan view, which redraws on `changed`. The hooks are the table service operations the
// view carries out for its parts (the tap rules, entering a table, duplicating one). UI thread only.
class FloorPlanWorkspace : public QObject {
    Q_OBJECT

public:
    FloorPlanWorkspace(RestaurantProvider& restaurant, CartProvider& cart, const SettingsProvider& settings, QObject* parent = nullptr);

    RestaurantProvider& restaurant() const { return _restaurant; }
    CartProvider& cart() const { return _cart; }
    const SettingsProvider& settings() const { return _settings; }

    const FloorPlanFrame& frame() const { return _frame; }
    void setFrame(FloorPlanFrame frame) { _frame = std::move(frame); }

    bool useBlueprintView() const { return _useBlueprintView; }
    bool viewModeChosen() const { return _viewModeChosen; }
    // Choosing a view is remembered: a narrow layout then shows it too.
    void chooseBlueprintView(bool blueprint);
    // The blueprint unless on a narrow layout where no view was chosen yet.
    bool showsBlueprint(bool narrow) const { return _useBlueprintView && (!narrow || _viewModeChosen); }

    bool editMode() const { return _editMode; }
    void setEditMode(bool on);
    bool snapToGrid() const { return _snapToGrid; }
    void setSnapToGrid(bool on);
    bool inspectorOpen() const { return _inspectorOpen; }
    void setInspectorOpen(bool open);

    // Drags on the blueprint: the positions of the tables being dragged or just dropped (they
    // win over the stored ones), and the unsnapped position of the one under the pointer.
    bool draggingTable() const { return _draggingTable; }
    void setDraggingTable(bool dragging);
    const QHash<QString, QPointF>& dragPositions() const { return _dragPositions; }
    void setDragPosition(const QString& tableId, const QPointF& position);
    void removeDragPosition(const QString& tableId);
    void clearDragPositions();
    std::optional<QPointF> dragRawPosition() const { return _dragRawPosition; }
    void setDragRawPosition(const std::optional<QPointF>& position) { _dragRawPosition = position; }

    // Covers proposed for the selected free table, and the name loaded in the edit inspector's
    // name field, each kept for the table they were taken from.
    int selectedGuestCount() const { return _selectedGuestCount; }
    void setSelectedGuestCount(int count);
    QString tableNameText() const { return _tableNameText; }
    void setTableNameText(const QString& text) { _tableNameText = text; }
    std::optional<QString> coversTableId() const { return _coversTableId; }
    std::optional<QString> nameFieldTableId() const { return _nameFieldTableId; }
    // Follows the selected table: another table reloads its covers and its name, without a redraw.
    void syncSelectedTable(const std::optional<RestaurantTable>& table);
    // Loads `table` as the one whose covers and name are shown, as a duplicate does.
    void takeTable(const RestaurantTable& table);

    // The guest count when at least 1, else the seats clamped to 1..6.
    static int proposedCovers(const RestaurantTable& table);

    struct Hooks {
        std::function<void(const RestaurantTable&)> tapTable;
        std::function<void(const RestaurantTable&)> longPressTable;
        // Opens the table's order, with these covers when given.
        std::function<void(const RestaurantTable&, std::optional<int> covers)> enterTable;
        // The covers of an open table, held to 1..30.
        std::function<void(const RestaurantTable&, int covers)> updateGuestCount;
        std::function<void(const RestaurantTable&, int count)> duplicateTable;
        std::function<void()> quickAddTable;
        std::function<void()> quickCreateFloor;
        std::function<void()> openFullEditor;
        std::function<void(const RestaurantTable&)> settleTable;
        std::function<void()> backToCounter;
    };
    Hooks hooks;

    void tapTable(const RestaurantTable& table) const { call(hooks.tapTable, table); }
    void longPressTable(const RestaurantTable& table) const { call(hooks.longPressTable, table); }
    void enterTable(const RestaurantTable& table, std::optional<int> covers = std::nullopt) const { call(hooks.enterTable, table, covers); }
    void updateGuestCount(const RestaurantTable& table, int covers) const { call(hooks.updateGuestCount, table, covers); }
    void duplicateTable(const RestaurantTable& table, int count) const { call(hooks.duplicateTable, table, count); }
    void quickAddTable() const { call(hooks.quickAddTable); }
    void quickCreateFloor() const { call(hooks.quickCreateFloor); }
    void openFullEditor() const { call(hooks.openFullEditor); }
    void settleTable(const RestaurantTable& table) const { call(hooks.settleTable, table); }
    void backToCounter() const { call(hooks.backToCounter); }

    // For changes made through the holders' side that the workspace must show.
    void requestRedraw() { emit changed(); }

signals:
    void changed();

private:
    template <typename Hook, typename... Args>
    static void call(const Hook& hook, Args&&... args)
    {
        if (hook)
            hook(std::forward<Args>(args)...);
    }

    RestaurantProvider& _restaurant;
    CartProvider& _cart;
    const SettingsProvider& _settings;
    FloorPlanFrame _frame;
    bool _useBlueprintView = true;
    bool _viewModeChosen = false;
    bool _editMode = false;
    bool _snapToGrid = true;
    bool _inspectorOpen = false;
    bool _draggingTable = false;
    QHash<QString, QPointF> _dragPositions;
    std::optional<QPointF> _dragRawPosition;
    std::optional<QString> _coversTableId;
    int _selectedGuestCount = 4;
    QString _tableNameText;
    std::optional<QString> _nameFieldTableId;
};
