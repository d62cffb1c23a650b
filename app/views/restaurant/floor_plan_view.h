#pragma once

#include <algorithm>
#include <functional>
#include <optional>

#include <QTimer>
#include <QWidget>

#include "models/restaurant_table.h"
#include "views/restaurant/floor_plan_status_filter.h"
#include "views/widgets/deferred_redraw.h"

class CartProvider;
class FloorArchitectToolbar;
class FloorBlueprintCanvas;
class FloorInspectorPanel;
class FloorPlanEmptyState;
class FloorPlanWorkspace;
class FloorPlanFloorStrip;
class FloorPlanMobileFloors;
class FloorPlanRail;
class FloorPlanTableModel;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class RestaurantProvider;
class SettingsProvider;

// The floor-plan workspace of the sales screen: a strip of status filters (with their counts),
// the view switch, the inspector toggle with the number of open checks and the manager's
// entries; the floors of the venue in a rail at the left (a row of tiles on a narrow layout)
// with their occupancy, leisure alerts and ready orders; and the tables of the selected floor
// drawn on the blueprint or as a grid of cards that the filter and a search narrow down, with
// the inspector of the selected table over them (a side column, or a bottom sheet when
// narrow). A tap on a table opens its order (covers asked first when the settings say so; a
// leisure table's session dialog with the add-on; a table waiting to be cleared opens the
// inspector); a long press or a right click inspects it. Administrators draw the floor in edit
// mode, where a tap selects and Ctrl+D duplicates the selected table. The takeaway button goes
// back to the counter. The order itself changes only through the actions
// the sales screen gives it or the table actions, for a table the operator may open (the
// waiter table-access rule hides, locks or lets a manager unlock another waiter's tables). It
// redraws on every change of the restaurant state, of the cart, of the settings, of the
// operator, of the kitchen display and of the leisure sessions, and reloads the tables every
// 30 seconds. UI thread only.
class FloorPlanView : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(const RestaurantTable&)> openTableOrder;
        std::function<void()> backToCounter;
        std::function<void(const RestaurantTable&)> settleTable;
        // The floor and table editor; its entries are hidden while it is empty.
        std::function<void()> openEditor;
        // The waiter sections of the floor (empty id: no floor chosen); its button is hidden
        // while it is empty.
        std::function<void(const QString& floorId)> openSections;
    };

    FloorPlanView(RestaurantProvider& restaurant, CartProvider& cart, const SettingsProvider& settings, Actions actions,
        QWidget* parent = nullptr);

    static constexpr int kRefreshMs = 30000;
    // Columns of the grid for its width: one per 196, between 2 and 7.
    static int columnsFor(int width);
    // Layout by the width of the view: below 720 narrow (tiles of floors instead of the rail,
    // the compact filter menu); the rail is 182 wide below 1120, else 210.
    static bool isNarrow(int width) { return width < 720; }
    static int railWidthFor(int width) { return width < 1120 ? 182 : 210; }

    FloorPlanTableModel* model() const { return _model; }
    QListView* grid() const { return _grid; }
    // The table shown at `row` of the grid.
    RestaurantTable tableAt(int row) const;

    FloorStatusFilter statusFilter() const { return _statusFilter; }
    void setStatusFilter(FloorStatusFilter filter);
    FloorPlanFloorStrip* floorStrip() const { return _strip; }
    FloorPlanRail* rail() const { return _rail; }
    FloorPlanMobileFloors* mobileFloors() const { return _mobileFloors; }
    FloorPlanEmptyState* emptyState() const { return _emptyState; }
    FloorPlanWorkspace& workspace() const { return *_workspace; }
    FloorBlueprintCanvas* blueprint() const { return _blueprint; }
    FloorArchitectToolbar* architectToolbar() const { return _toolbar; }
    FloorInspectorPanel* inspector() const { return _inspector; }
    // The layer that dims the tables behind the open inspector (a click closes it).
    QWidget* dimmer() const { return _dimmer; }
    // Whether the blueprint (not the grid page) is the page shown.
    bool showsBlueprintPage() const;
    // The width of the inspector column beside the tables, and the height of the bottom sheet
    // over a canvas `canvasHeight` high.
    static int sideInspectorWidth(int width) { return std::clamp(width - railWidthFor(width), 280, 360); }
    static int bottomSheetHeight(int canvasHeight) { return std::min(canvasHeight, std::min(int(canvasHeight * 0.88), 560)); }
    // Tables in service that the operator is shown (of every floor when the settings say so)
    // and counter tickets with lines.
    int openChecksCount() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Table service, carried out for every part of the workspace through its hooks.
    void wireHooks();
    void tapTable(const RestaurantTable& table);
    void longPressTable(const RestaurantTable& table);
    void enterTable(const RestaurantTable& table, std::optional<int> covers);
    void updateGuestCount(const RestaurantTable& table, int covers);
    void duplicateTable(const RestaurantTable& table, int count);
    // Ctrl+D (or Meta+D) in edit mode, and Escape over the open inspector.
    bool handleWindowKey(QObject* watched, QKeyEvent* event);
    static bool isTypingInField();
    void placeOverlays();
    void refreshCanvasArea(bool narrow, bool hasTables);
    void forceEditModeOffLater();
    void installWindowKeys();
    void rebuild();
    void rebuildFloors(bool narrow, bool mayAdminister);
    void rebuildStrip(bool narrow, bool mayAdminister);
    void relayoutHeader();
    void relayoutGrid();
    void openRow(int row);
    void scheduleRebuild();
    void quickAddTable();
    void chooseView(bool blueprint);
    void toggleEditMode();
    void listenToHolders();
    bool mayAdminister() const;
    // The tables of a floor the operator is shown.
    QList<RestaurantTable> visibleTables(const QList<RestaurantTable>& tables) const;

    RestaurantProvider& _restaurant;
    CartProvider& _cart;
    const SettingsProvider& _settings;
    Actions _actions;
    FloorPlanWorkspace* _workspace = nullptr;
    FloorStatusFilter _statusFilter = FloorStatusFilter::all;
    FloorPlanTableModel* _model = nullptr;
    FloorPlanFloorStrip* _strip = nullptr;
    FloorPlanMobileFloors* _mobileFloors = nullptr;
    FloorPlanRail* _rail = nullptr;
    QWidget* _canvas = nullptr;
    QLineEdit* _search = nullptr;
    QLabel* _count = nullptr;
    QLabel* _countBox = nullptr;
    QStackedWidget* _pages = nullptr;
    QListView* _grid = nullptr;
    FloorPlanEmptyState* _emptyState = nullptr;
    QWidget* _gridPage = nullptr;
    QStackedWidget* _canvasPages = nullptr;
    FloorBlueprintCanvas* _blueprint = nullptr;
    FloorArchitectToolbar* _toolbar = nullptr;
    FloorInspectorPanel* _inspector = nullptr;
    QWidget* _dimmer = nullptr;
    QObject* _keysWatched = nullptr;
    bool _entering = false;
    bool _duplicating = false;
    bool _editOffPending = false;
    int _shownCount = 0;
    int _filteredCount = 0;
    QTimer _refresh;
    DeferredRedraw _redraw { this, [this] { rebuild(); } };
    bool _listensToOperator = false;
    bool _listensToBilliard = false;
    bool _listensToKds = false;
    bool _firstLoadChecked = false;
};
