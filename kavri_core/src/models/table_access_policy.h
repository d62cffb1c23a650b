#pragma once

#include <optional>

#include <QString>
#include <QVariantMap>

#include "models/restaurant_table.h"

// How far a waiter without full access is kept to their own tables.
enum class WaiterTableAccessMode { allAccess, visibleLocked, hideOthers, ownOrdersOnly };

QString enumName(WaiterTableAccessMode value);
// Trimmed and lower-cased; null or unknown gives `allAccess`.
WaiterTableAccessMode waiterTableAccessModeFromString(const QString& text);

struct TableAccessConfig {
    WaiterTableAccessMode mode = WaiterTableAccessMode::allAccess;
    bool allowOpenUnassignedTables = true;
    bool hideOtherWaitersAmounts = true;
    bool allowManagerOverrideLockedTable = true;

    // Built from the settings map, keys pos_waiter_table_access_mode,
    // pos_allow_open_unassigned_tables, pos_hide_other_waiters_amounts and
    // pos_allow_manager_override_locked_table; a missing option is on.
    static TableAccessConfig fromSettings(const QVariantMap& settings);

    // Four keys; the options as JSON truth values.
    QVariantMap toMap() const;

    bool operator==(const TableAccessConfig&) const = default;
};

struct TableAccessDecision {
    bool visible = true;
    bool canOpen = true;
    bool canOverride = false;
    bool showAmounts = true;
    bool restricted = false;
    std::optional<QString> ownerName;
    std::optional<QString> message;
};

// The one rule that decides, on every device, what an operator may do with a table.
class TableAccessPolicy {
public:
    TableAccessPolicy() = delete;

    // `canAccessAllTables` is the operator's accessAllTables permission; `isOccupiedOverride`,
    // when given, says whether the table counts as occupied instead of its status.
    static TableAccessDecision evaluate(const TableAccessConfig& config, bool canAccessAllTables,
                                        bool isAdminOrManager, std::optional<qint64> operatorId,
                                        const QString& operatorName, const std::optional<QString>& operatorRole,
                                        const RestaurantTable& table,
                                        std::optional<bool> isOccupiedOverride = std::nullopt);

    static bool isElevatedRole(const std::optional<QString>& role);

    // Ids decide when both are at least 1; otherwise the trimmed, lower-cased names.
    static bool matchesOperator(std::optional<qint64> operatorId, const std::optional<QString>& operatorName,
                                std::optional<qint64> waiterId, const std::optional<QString>& waiterName);
};
