/*
 * Builds the list of operators offered as brushes and decides what a tap on a table writes. One
 * test, isInSectionOf, serves both the count per operator and the choice between assigning and
 * releasing, so the two agree. Nothing is stored here.
 */
#include "views/restaurant/waiter_section_rules.h"

#include <algorithm>

#include "models/table_access_policy.h"
#include "providers/auth_provider.h"

namespace WaiterSectionRules {

namespace {

int rankOf(const PosUser& user)
{
    if (user.isAdmin())
        return 2;
    return user.isManager() ? 1 : 0;
}

} // namespace

QList<PosUser> activeOperators(const AuthProvider* auth)
{
    QList<PosUser> operators;
    if (!auth)
        return operators;
    for (const PosUser& user : auth->users())
        if (user.isActive)
            operators << user;
    // The stable sort leaves operators of equal rank and lower-cased name in the order
    // auth->users() gave them.
    std::stable_sort(operators.begin(), operators.end(), [](const PosUser& a, const PosUser& b) {
        const int rankA = rankOf(a);
        const int rankB = rankOf(b);
        if (rankA != rankB)
            return rankA < rankB;
        return a.name.toLower() < b.name.toLower();
    });
    return operators;
}

bool isInSectionOf(const RestaurantTable& table, const PosUser& user)
{
    // The policy is asked only once the table is known to have a waiter.
    return table.hasAssignedWaiter()
           && TableAccessPolicy::matchesOperator(user.id, user.name, table.assignedWaiterId, table.assignedWaiterName);
}

int countForUser(const QList<RestaurantTable>& tables, const PosUser& user)
{
    return int(std::count_if(tables.begin(), tables.end(), [&](const RestaurantTable& table) { return isInSectionOf(table, user); }));
}

int unassignedCount(const QList<RestaurantTable>& tables)
{
    return int(std::count_if(tables.begin(), tables.end(), [](const RestaurantTable& table) { return !table.hasAssignedWaiter(); }));
}

Assignment paintFor(const RestaurantTable& table, const std::optional<PosUser>& brush)
{
    // The empty pair unassigns the table in both cases.
    if (!brush || isInSectionOf(table, *brush))
        return {};
    return {brush->id, brush->name};
}

} // namespace WaiterSectionRules
