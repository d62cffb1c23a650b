#pragma once

#include <functional>

#include <QTimer>
#include <QWidget>

#include "models/restaurant_table.h"
#include "views/widgets/deferred_redraw.h"

class CartProvider;
class FloorPlanTableModel;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class RestaurantProvider;
class SettingsProvider;

// The floor-plan workspace of the sales screen: the floors of the venue as chips with their
// occupancy, and the tables of the selected floor as a grid of cards (status, covers, amount
// of the open ticket) that a search narrows down. A tap on a table, or Enter on the current
// card, opens its order (with the leisure add-on, a leisure table's session dialog instead);
// the context menu of a card also settles it or splits its bill, and a table in service takes
// its quick actions there (kitchen, pre-bill, transfer or merge, freeing); the takeaway button
// goes back to the counter. The order itself changes only through the actions the sales
// screen gives it or the table actions, for a table the operator may open (the waiter
// table-access rule hides,
// locks or lets a manager unlock another waiter's tables). It redraws on every change of the
// restaurant state, of the cart, of the settings and of the operator, and reloads the tables
// every 30 seconds. UI thread only.
class FloorPlanView : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(const RestaurantTable&)> openTableOrder;
        std::function<void()> backToCounter;
        std::function<void(const RestaurantTable&)> settleTable;
        // Brings the table's check to the front and opens its split bill.
        std::function<void(const RestaurantTable&)> splitTable;
    };

    FloorPlanView(RestaurantProvider& restaurant, CartProvider& cart, const SettingsProvider& settings, Actions actions,
        QWidget* parent = nullptr);

    static constexpr int kRefreshMs = 30000;
    // Columns of the grid for its width: one per 196, between 2 and 7.
    static int columnsFor(int width);

    FloorPlanTableModel* model() const { return _model; }
    QListView* grid() const { return _grid; }
    // The table shown at `row` of the grid.
    RestaurantTable tableAt(int row) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void rebuildFloors();
    void relayoutGrid();
    void openRow(int row);
    void showCardMenu(const QPoint& position);
    void scheduleRebuild();
    // The tables of a floor the operator is shown.
    QList<RestaurantTable> visibleTables(const QList<RestaurantTable>& tables) const;

    RestaurantProvider& _restaurant;
    CartProvider& _cart;
    const SettingsProvider& _settings;
    Actions _actions;
    FloorPlanTableModel* _model = nullptr;
    QHBoxLayout* _floorRow = nullptr;
    QLineEdit* _search = nullptr;
    QLabel* _count = nullptr;
    QStackedWidget* _pages = nullptr;
    QListView* _grid = nullptr;
    QLabel* _empty = nullptr;
    QTimer _refresh;
    DeferredRedraw _redraw { this, [this] { rebuild(); } };
    bool _listensToOperator = false;
};
