#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "app/models/pos_user.h"
#include "models/restaurant_table.h"

class AuthProvider;

// Who the section dialog offers as brushes, whose section a table is in, and what a tap on a
// table writes. Pure rules over values: the dialog reads the holders and hands them in.
namespace WaiterSectionRules {

// The assigned-waiter pair a paint writes; both empty for "no waiter".
struct Assignment {
    std::optional<qint64> waiterId;
    std::optional<QString> waiterName;

    bool operator==(const Assignment&) const = default;
};

// The active operators of `auth` (none without it), whatever their role: floor staff first,
// then managers, then administrators; within a rank by lower-cased name.
QList<PosUser> activeOperators(const AuthProvider* auth);

// The table is in `user`'s section: equal ids when both are at least 1, else equal trimmed
// names ignoring case.
bool isInSectionOf(const RestaurantTable& table, const PosUser& user);
int countForUser(const QList<RestaurantTable>& tables, const PosUser& user);
int unassignedCount(const QList<RestaurantTable>& tables);

// What tapping `table` with `brush` (none: the unassigned brush) writes: the brush's operator,
// or nothing when the table already is in that operator's section (a second tap releases it).
Assignment paintFor(const RestaurantTable& table, const std::optional<PosUser>& brush);

} // namespace WaiterSectionRules
