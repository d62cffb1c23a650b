#pragma once

#include <optional>

#include <QString>

#include "models/restaurant_table.h"
#include "providers/order_tab.h"
#include "views/restaurant/floor_card_head.h"
#include "views/restaurant/floor_card_look.h"

class FloorCardPreviewList;
class FloorCardQuickOp;
class FloorPlanWorkspace;
class FloorReadyBadge;
class QLabel;
class QPushButton;

// The card of a table in service: its state, covers, a preview of its check with what is still
// to go to the kitchen, its total and the actions of table service. Refilled in place at each
// redraw. UI thread only.
class FloorCardOccupied : public FloorCardLook::Frame {
    Q_OBJECT

public:
    explicit FloorCardOccupied(FloorPlanWorkspace& workspace, QWidget* parent = nullptr);

    // `status` the table's effective status, `tab` its check when the cart holds one.
    void showTable(const RestaurantTable& table, TableStatus status, bool ready, const std::optional<OrderTab>& tab, const QString& floorName);

    // What the card shows of a table, worked out from the table and its check.
    struct Figures {
        bool hasLines = false;
        double total = 0;
        qint64 covers = 1;
        qint64 toSend = 0;
    };
    static Figures figuresOf(const RestaurantTable& table, const std::optional<OrderTab>& tab, const CartSettings& settings);
    // "Serveur" stands for a table without a waiter; the time since seating when it has one.
    static QString subtitleOf(const RestaurantTable& table, const QString& floorName);

private:
    void buildHeader(class QVBoxLayout* column);
    void buildPreview(class QVBoxLayout* column);
    void buildActions(class QVBoxLayout* column);
    void restyle();
    void split();
    void settle();

    FloorPlanWorkspace& _workspace;
    RestaurantTable _table;
    std::optional<OrderTab> _tab;
    QString _floorName;
    TableStatus _status = TableStatus::occupied;
    bool _ready = false;
    Figures _figures;
    QString _iconKey;

    QLabel* _icon = nullptr;
    QLabel* _chip = nullptr;
    FloorReadyBadge* _readyBadge = nullptr;
    FloorCardHead _head;
    QLabel* _previewHeading = nullptr;
    QLabel* _toSend = nullptr;
    FloorCardPreviewList* _lines = nullptr;
    QLabel* _empty = nullptr;
    QFrame* _totalDivider = nullptr;
    QLabel* _totalCaption = nullptr;
    QLabel* _total = nullptr;
    QPushButton* _open = nullptr;
    FloorCardQuickOp* _kitchen = nullptr;
    FloorCardQuickOp* _bill = nullptr;
    FloorCardQuickOp* _split = nullptr;
    FloorCardQuickOp* _transfer = nullptr;
    QPushButton* _settle = nullptr;
    QFrame* _freeDivider = nullptr;
    QPushButton* _free = nullptr;
};
