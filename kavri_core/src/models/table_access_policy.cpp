/*
 * Decides what a waiter may see, open or override on a table, and reads and writes the settings
 * behind that decision. Settings text is turned into a mode through one name table, and the mode
 * and three options form the config. The evaluation first works out who serves the table and who
 * is assigned to it, then lets operators with full access through, and only then applies the mode.
 * Its results come from two small builders, one for open and one for locked tables. Nothing is
 * kept between calls except constants.
 */
#include "table_access_policy.h"

#include "utils/enum_names.h"
#include "utils/map_values.h"

namespace {

const EnumNames<WaiterTableAccessMode>& modeNames()
{
    // Built on the first call and shared afterwards, so it does not depend on the start-up order
    // of other static objects. The value after the first list is the fallback for unknown text,
    // and the last list holds further spellings: "locked" and "visible_locked" both read as
    // visibleLocked.
    static const EnumNames<WaiterTableAccessMode> names(
        {{WaiterTableAccessMode::allAccess, "allAccess"}, {WaiterTableAccessMode::visibleLocked, "visibleLocked"},
         {WaiterTableAccessMode::hideOthers, "hideOthers"}, {WaiterTableAccessMode::ownOrdersOnly, "ownOrdersOnly"}},
        WaiterTableAccessMode::allAccess,
        {{"visible_locked", WaiterTableAccessMode::visibleLocked}, {"locked", WaiterTableAccessMode::visibleLocked},
         {"hide_others", WaiterTableAccessMode::hideOthers},
         {"assignedonlyhidden", WaiterTableAccessMode::hideOthers},
         {"assigned_only_hidden", WaiterTableAccessMode::hideOthers},
         {"own_orders_only", WaiterTableAccessMode::ownOrdersOnly},
         {"privateorders", WaiterTableAccessMode::ownOrdersOnly},
         {"private_orders", WaiterTableAccessMode::ownOrdersOnly}},
        EnumNames<WaiterTableAccessMode>::Matching::caseInsensitive);
    return names;
}

// A key that is missing and a key stored as null are treated alike and take `whenMissing`; any
// other value is left to MapValues::flag.
bool settingFlag(const QVariantMap& settings, const char* key, bool whenMissing)
{
    const QVariant value = settings.value(QString::fromLatin1(key));
    return MapValues::isNull(value) ? whenMissing : MapValues::flag(value);
}

// No name becomes an empty string, so callers have to treat empty as "no name"; matchesOperator
// does this explicitly, and the role list has no empty entry.
QString normalised(const std::optional<QString>& name)
{
    return name ? name->trimmed().toLower() : QString();
}

// Keeps a blank name from reaching the decision as an owner: the result then has no owner at all.
std::optional<QString> nonEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// Stands in for the owner when the other waiter is known by id but has no name, so that the
// refusal text never ends in a blank.
const QString kOtherWaiter = QStringLiteral("Autre serveur");
const QString kNotYourSection = QStringLiteral("Table non attribuée à votre section");

// Relies on the defaults of TableAccessDecision: visible, openable, amounts shown, not restricted
// and nothing to override. Changing those defaults changes every open result.
TableAccessDecision opened(const std::optional<QString>& owner)
{
    TableAccessDecision d;
    d.ownerName = owner;
    return d;
}

// A locked table can never be opened directly; the caller chooses whether it is seen, whether it
// can be overridden and whether its amounts show. Owner and message are filled in even when the
// table is hidden.
TableAccessDecision locked(bool visible, bool canOverride, bool showAmounts, const std::optional<QString>& owner,
                           const QString& message)
{
    TableAccessDecision d;
    d.visible = visible;
    d.canOpen = false;
    d.canOverride = canOverride;
    d.showAmounts = showAmounts;
    d.restricted = true;
    d.ownerName = owner;
    d.message = message;
    return d;
}

} // namespace

QString enumName(WaiterTableAccessMode value)
{
    return modeNames().name(value);
}

WaiterTableAccessMode waiterTableAccessModeFromString(const QString& text)
{
    return modeNames().read(text.trimmed());
}

TableAccessConfig TableAccessConfig::fromSettings(const QVariantMap& settings)
{
    TableAccessConfig config;
    // Without a mode text an empty string is read, which falls back to allAccess.
    config.mode = waiterTableAccessModeFromString(
        MapValues::text(settings.value(QStringLiteral("pos_waiter_table_access_mode"))).value_or(QString()));
    config.allowOpenUnassignedTables = settingFlag(settings, "pos_allow_open_unassigned_tables", true);
    config.hideOtherWaitersAmounts = settingFlag(settings, "pos_hide_other_waiters_amounts", true);
    config.allowManagerOverrideLockedTable = settingFlag(settings, "pos_allow_manager_override_locked_table", true);
    return config;
}

QVariantMap TableAccessConfig::toMap() const
{
    // These keys lack the "pos_" prefix that fromSettings looks for, so this map is not an input
    // for it.
    return {
        {QStringLiteral("waiter_table_access_mode"), enumName(mode)},
        {QStringLiteral("allow_open_unassigned_tables"), allowOpenUnassignedTables},
        {QStringLiteral("hide_other_waiters_amounts"), hideOtherWaitersAmounts},
        {QStringLiteral("allow_manager_override_locked_table"), allowManagerOverrideLockedTable},
    };
}

bool TableAccessPolicy::isElevatedRole(const std::optional<QString>& role)
{
    // The comparison is exact after normalised(), so new entries must be lower-case and trimmed. "
    // Manager " matches, while a title with extra words around "manager" does not.
    static const QStringList elevated{
        QStringLiteral("admin"),        QStringLiteral("administrator"), QStringLiteral("administrateur"),
        QStringLiteral("manager"),      QStringLiteral("responsable"),   QStringLiteral("chef de salle"),
        QStringLiteral("supervisor"),   QStringLiteral("superviseur"),
    };
    return elevated.contains(normalised(role));
}

bool TableAccessPolicy::matchesOperator(std::optional<qint64> operatorId, const std::optional<QString>& operatorName,
                                        std::optional<qint64> waiterId, const std::optional<QString>& waiterName)
{
    // Two usable ids settle the question alone: operator 4 and waiter 7 differ even if they share
    // a name. An id that is missing or below 1 sends the comparison to the names.
    if (operatorId && *operatorId >= 1 && waiterId && *waiterId >= 1)
        return *operatorId == *waiterId;
    const QString a = normalised(operatorName);
    const QString b = normalised(waiterName);
    // The empty check stops two nameless sides from counting as the same person.
    return !a.isEmpty() && a == b;
}

TableAccessDecision TableAccessPolicy::evaluate(const TableAccessConfig& config, bool canAccessAllTables,
                                                bool isAdminOrManager, std::optional<qint64> operatorId,
                                                const QString& operatorName,
                                                const std::optional<QString>& operatorRole,
                                                const RestaurantTable& table, std::optional<bool> isOccupiedOverride)
{
    // Without an override, every status other than free counts as occupied, paidCleaning included.
    const bool occupied = isOccupiedOverride.value_or(table.status != TableStatus::free);
    const QString activeName = table.waiterName.value_or(QString()).trimmed();
    // A waiter left on a table that is not occupied is ignored. An occupied table with neither a
    // usable id nor a name has no active waiter and is judged by its assignment.
    const bool hasActiveWaiter =
        occupied && ((table.activeWaiterId && *table.activeWaiterId >= 1) || !activeName.isEmpty());
    const bool ownActive =
        hasActiveWaiter && matchesOperator(operatorId, operatorName, table.activeWaiterId, activeName);
    const bool otherActive = hasActiveWaiter && !ownActive;
    const bool hasAssigned = table.hasAssignedWaiter();
    const bool ownAssigned = hasAssigned
                             && matchesOperator(operatorId, operatorName, table.assignedWaiterId,
                                                table.assignedWaiterName);
    const bool otherAssigned = hasAssigned && !ownAssigned;
    const QString assignedName = table.assignedWaiterName.value_or(QString()).trimmed();

    // Another waiter who is serving comes before another who is assigned: for a table assigned to
    // A and served by B, operator C sees B as owner. An operator serving a table assigned to
    // someone else sees the assigned waiter.
    std::optional<QString> owner;
    if (otherActive)
        owner = activeName.isEmpty() ? kOtherWaiter : activeName;
    else if (otherAssigned)
        owner = assignedName.isEmpty() ? kOtherWaiter : assignedName;
    else if (!ownActive)
        owner = nonEmpty(assignedName);
    else
        owner = nonEmpty(activeName);
    const QString ownerText = owner.value_or(QString());

    // Three ways in: serving the table, being assigned while nobody else serves it, or finding it
    // unassigned and unserved with the option on. Being assigned is not enough once another waiter
    // serves it.
    const bool mayOpen = ownActive || (ownAssigned && !otherActive)
                         || (!hasAssigned && !otherActive && config.allowOpenUnassignedTables);
    // Tested in the same order as the owner, so the name in the text is the owner's. The last text
    // is left for an unassigned table when opening those is switched off.
    QString refusal;
    if (otherActive)
        refusal = QStringLiteral("Table en service par ") + ownerText;
    else if (otherAssigned)
        refusal = QStringLiteral("Table attribuée à ") + ownerText;
    else
        refusal = kNotYourSection;

    // One of the four grounds is enough, and it skips the mode entirely; the owner is still
    // reported.
    const bool fullAccess = config.mode == WaiterTableAccessMode::allAccess || isAdminOrManager
                            || isElevatedRole(operatorRole) || canAccessAllTables;
    if (fullAccess)
        return opened(owner);

    const bool O = config.allowManagerOverrideLockedTable;
    const bool H = config.hideOtherWaitersAmounts;
    switch (config.mode) {
    case WaiterTableAccessMode::allAccess:
        return opened(owner);
    case WaiterTableAccessMode::visibleLocked:
        return mayOpen ? opened(owner) : locked(true, O, !H, owner, refusal);
    case WaiterTableAccessMode::hideOthers:
        // The table disappears and its amounts are off whatever the option says, but the override
        // still follows its own option.
        return mayOpen ? opened(owner) : locked(false, O, false, owner, refusal);
    // Stricter about running orders than about assignments: an order served by someone else hides
    // its amounts regardless of the option, while a table merely assigned to someone else follows
    // the option. The operator's own service is tested first, so it wins over another waiter's
    // assignment.
    case WaiterTableAccessMode::ownOrdersOnly:
        if (ownActive)
            return opened(owner);
        if (otherActive)
            return locked(true, O, false, owner, QStringLiteral("Commande privée en cours par ") + ownerText);
        if (otherAssigned)
            return locked(true, O, !H, owner, QStringLiteral("Table attribuée à ") + ownerText);
        if (!hasAssigned && !config.allowOpenUnassignedTables)
            return locked(true, O, !H, owner, kNotYourSection);
        // Left here are tables assigned to the operator and unassigned ones that may be opened,
        // none of them served by another waiter.
        return opened(owner);
    }
    return opened(owner);
}
