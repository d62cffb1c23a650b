#pragma once

#include <functional>

#include <QTimer>
#include <QWidget>

#include "models/restaurant_table.h"
#include "views/restaurant/floor_plan_status_filter.h"
#include "views/widgets/deferred_redraw.h"

class CartProvider;
class FloorPlanEmptyState;
class FloorPlanFloorStrip;
class FloorPlanMobileFloors;
class FloorPlanRail;
class FloorPlanTableModel;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class RestaurantProvider;
class SettingsProvider;

// The floor-plan workspace of the sales screen: a strip of status filters (with their counts),
// the number of open checks and the manager's entries; the floors of the venue in a rail at the
// left (a row of tiles on a narrow layout) with their occupancy, leisure alerts and ready
// orders; and the tables of the selected floor as a grid of cards (status, covers, amount of
// the open ticket) that the filter and a search narrow down. A tap on a table, or Enter on the
// current card, opens its order (with the leisure add-on, a leisure table's session dialog
// instead); the context menu of a card also settles it or splits its bill, and a table in
// service takes its quick actions there (kitchen, pre-bill, transfer or merge, freeing); the
// takeaway button goes back to the counter. The order itself changes only through the actions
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
        // Brings the table's check to the front and opens its split bill.
        std::function<void(const RestaurantTable&)> splitTable;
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
    // Tables in service that the operator is shown (of every floor when the settings say so)
    // and counter tickets with lines.
    int openChecksCount() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void rebuildFloors(bool narrow, bool mayAdminister);
    void rebuildStrip(bool narrow, bool mayAdminister);
    void relayoutHeader();
    void relayoutGrid();
    void openRow(int row);
    void showCardMenu(const QPoint& position);
    void scheduleRebuild();
    void quickAddTable();
    void listenToHolders();
    bool mayAdminister() const;
    // The tables of a floor the operator is shown.
    QList<RestaurantTable> visibleTables(const QList<RestaurantTable>& tables) const;

    RestaurantProvider& _restaurant;
    CartProvider& _cart;
    const SettingsProvider& _settings;
    Actions _actions;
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
    int _shownCount = 0;
    int _filteredCount = 0;
    QTimer _refresh;
    DeferredRedraw _redraw { this, [this] { rebuild(); } };
    bool _listensToOperator = false;
    bool _listensToBilliard = false;
    bool _listensToKds = false;
    bool _firstLoadChecked = false;
};
