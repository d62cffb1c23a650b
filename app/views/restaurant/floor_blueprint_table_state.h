#pragma once

#include <optional>

#include <QColor>
#include <QDateTime>
#include <QString>

#include "models/billiard_session.h"
#include "models/restaurant_table.h"
#include "models/table_access_policy.h"
#include "providers/order_tab.h"
#include "views/restaurant/floor_plan_status_filter.h"

class BilliardProvider;
class CartProvider;

// What the blueprint reads off one table on this redraw: its status as the service sees it
// (a running game or a ticket with lines makes it occupied), the amount, the covers, whether
// the filter or the access rule dims it, and whether it is drawn small.
struct FloorBlueprintTableState {
    struct Inputs {
        bool leisureAddon = false;
        const BilliardProvider* billiard = nullptr; // none: no game is looked up
        QDateTime now;
        bool editMode = false;
        FloorStatusFilter filter = FloorStatusFilter::all;
        // The operator's decision for the table; none in edit mode.
        std::optional<TableAccessDecision> access;
        bool ready = false;
        bool selected = false;
        double scale = 1; // floor units to pixels, for `compact`
    };

    bool leisure = false;
    bool billiardLike = false;
    std::optional<BilliardSession> session;
    bool sessionRunning = false;
    bool prepaidExpired = false;
    bool paused = false;
    std::optional<OrderTab> tab;
    bool tabHasItems = false;
    TableStatus status = TableStatus::free;
    bool occupied = false;
    QColor statusColor;
    double amount = 0;
    qint64 guests = 0;
    bool shownByFilter = true;
    std::optional<TableAccessDecision> access;
    bool locked = false;
    bool ready = false;
    bool selected = false;
    bool compact = false;

    static FloorBlueprintTableState of(const RestaurantTable& table, const CartProvider& cart, const Inputs& inputs);

    // The session clock chip: games played, the prepaid time left or "EXPIRÉ", the time played,
    // or the kind's label and " · Libre" when no game runs.
    QString clockChipText(const RestaurantTable& table, const QDateTime& now) const;
    // The drawn table: 0.25 when filtered out, 0.56 when locked, else whole.
    double opacity() const { return !shownByFilter ? 0.25 : locked ? 0.56 : 1.0; }

    static QColor colorOfKind(TableKind kind);
};
