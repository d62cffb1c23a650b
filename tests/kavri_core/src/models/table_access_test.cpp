/*
 * Pins what a waiter may see and open on a table, given the access mode, the waiter serving it,
 * the section it belongs to and the operator's role, and then how the two settings records are
 * read, written and compared. The helpers build a config, an occupied table and a decision from
 * defaults, so that each test names only what it changes. The cases fix an order of precedence:
 * elevated operators get through first, then the active waiter counts before the section, and the
 * rule for unassigned tables applies when neither names anyone.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "models/table_access_policy.h"
#include "models/waiter_pay_config.h"

namespace {

// Defaults to unassigned tables open, amounts hidden and override offered. The braces fill the
// fields by position, so a changed order among the three flags would still compile and silently
// swap their meaning.
TableAccessConfig config(WaiterTableAccessMode mode, bool unassignedOpen = true, bool hideAmounts = true,
                         bool managerOverride = true)
{
    return {mode, unassignedOpen, hideAmounts, managerOverride};
}

// Both arguments are optional so that a table can be served by an id without a name. The status is
// set to occupied because the active waiter of a free table is ignored.
RestaurantTable servedBy(std::optional<qint64> waiterId, std::optional<QString> waiterName)
{
    RestaurantTable t;
    t.status = TableStatus::occupied;
    t.activeWaiterId = waiterId;
    t.waiterName = waiterName;
    return t;
}

// Evaluates with both leading flags off; either of them alone would grant full access. Without an
// occupied argument the table's own status decides whether it is in service.
TableAccessDecision decide(const TableAccessConfig& c, std::optional<qint64> id, const QString& name,
                           const RestaurantTable& t, std::optional<QString> role = std::nullopt,
                           std::optional<bool> occupied = std::nullopt)
{
    return TableAccessPolicy::evaluate(c, false, false, id, name, role, t, occupied);
}

// Full access leaves nothing to override, hence canOverride is false. The owner's name is not
// checked, because it differs between full decisions: it is set on Sara's table and empty on a
// free one.
void expectFull(const TableAccessDecision& d)
{
    EXPECT_TRUE(d.visible);
    EXPECT_TRUE(d.canOpen);
    EXPECT_FALSE(d.canOverride);
    EXPECT_TRUE(d.showAmounts);
    EXPECT_FALSE(d.restricted);
    EXPECT_FALSE(d.message.has_value());
}

} // namespace

TEST(TableAccessPolicy, ServedByAnotherWaiterIsLockedUnlessElevated)
{
    const RestaurantTable sara = servedBy(7, "Sara");
    const TableAccessDecision d = decide(config(WaiterTableAccessMode::visibleLocked), 9, "Omar", sara);
    EXPECT_TRUE(d.visible);
    EXPECT_FALSE(d.canOpen);
    EXPECT_TRUE(d.canOverride);
    EXPECT_FALSE(d.showAmounts);
    EXPECT_TRUE(d.restricted);
    EXPECT_EQ(d.ownerName, "Sara");
    EXPECT_EQ(d.message, "Table en service par Sara");

    // Turning off the last two flags changes one field each: amounts are shown and no override is
    // offered.
    const TableAccessDecision shown = decide(config(WaiterTableAccessMode::visibleLocked, true, false, false), 9, "Omar", sara);
    EXPECT_TRUE(shown.showAmounts);
    EXPECT_FALSE(shown.canOverride);

    // The role is recognised despite outer spaces and capitals. The decision still names the
    // waiter who serves the table.
    const TableAccessDecision chef = decide(config(WaiterTableAccessMode::visibleLocked), 9, "Omar", sara,
                                            QStringLiteral("  Chef De Salle "));
    expectFull(chef);
    EXPECT_EQ(chef.ownerName, "Sara");
    // hideOthers is the mode that would hide the table from operator 9, so full access here and in
    // the next check can come only from the one flag that is set.
    expectFull(TableAccessPolicy::evaluate(config(WaiterTableAccessMode::hideOthers), true, false, 9, "Omar",
                                           std::nullopt, sara));
    expectFull(TableAccessPolicy::evaluate(config(WaiterTableAccessMode::hideOthers), false, true, 9, "Omar",
                                           std::nullopt, sara));
    expectFull(decide(config(WaiterTableAccessMode::allAccess), 9, "Omar", sara));
}

TEST(TableAccessPolicy, OperatorMatchingByIdThenName)
{
    const RestaurantTable sara = servedBy(7, "Sara");
    const TableAccessDecision byId = decide(config(WaiterTableAccessMode::visibleLocked), 7, "Someone", sara);
    expectFull(byId);
    EXPECT_EQ(byId.ownerName, "Sara");
    // Without an id the names are compared, ignoring case and outer spaces.
    expectFull(decide(config(WaiterTableAccessMode::visibleLocked), std::nullopt, "  sara ", sara));
    // An id of 0 counts as no id, so the name decides here as well.
    expectFull(decide(config(WaiterTableAccessMode::visibleLocked), 0, "SARA", sara));

    EXPECT_TRUE(TableAccessPolicy::matchesOperator(7, "x", 7, "y"));
    // Two usable ids settle the matter alone: 7 and 8 are different people even though both are
    // called Sara.
    EXPECT_FALSE(TableAccessPolicy::matchesOperator(7, "Sara", 8, "Sara"));
    EXPECT_TRUE(TableAccessPolicy::matchesOperator(0, "Sara", 8, "sara"));
    // Blank names never match. Otherwise an operator with neither id nor name would own each table
    // that has neither.
    EXPECT_FALSE(TableAccessPolicy::matchesOperator(std::nullopt, "  ", std::nullopt, ""));
    EXPECT_FALSE(TableAccessPolicy::isElevatedRole(std::nullopt));
    EXPECT_FALSE(TableAccessPolicy::isElevatedRole(QStringLiteral("serveur")));
    EXPECT_TRUE(TableAccessPolicy::isElevatedRole(QStringLiteral(" Superviseur")));
}

TEST(TableAccessPolicy, WaiterWithoutNameIsAnotherWaiter)
{
    // Waiter 7 has no name, but the id is enough to lock the table; the name is replaced by a
    // general wording in both the owner and the message.
    const TableAccessDecision d = decide(config(WaiterTableAccessMode::visibleLocked), 9, "Omar",
                                         servedBy(7, std::nullopt));
    EXPECT_FALSE(d.canOpen);
    EXPECT_EQ(d.ownerName, "Autre serveur");
    EXPECT_EQ(d.message, "Table en service par Autre serveur");
}

TEST(TableAccessPolicy, FreeTablesAndUnassignedSections)
{
    RestaurantTable stale = servedBy(7, "Sara");
    // The status says free while the waiter's id and name are still in the record. The status must
    // win, so the leftover waiter neither locks the table nor appears as its owner.
    stale.status = TableStatus::free;
    const TableAccessDecision open = decide(config(WaiterTableAccessMode::visibleLocked), 9, "Omar", stale);
    expectFull(open);
    EXPECT_FALSE(open.ownerName.has_value());

    // With unassigned tables closed, the three restricting modes give the same message for the
    // same free table. They differ in visibility: visibleLocked still shows it, hideOthers does
    // not.
    const TableAccessDecision closed = decide(config(WaiterTableAccessMode::visibleLocked, false), 9, "Omar", stale);
    EXPECT_FALSE(closed.canOpen);
    EXPECT_TRUE(closed.visible);
    EXPECT_EQ(closed.message, "Table non attribuée à votre section");
    const TableAccessDecision hidden = decide(config(WaiterTableAccessMode::hideOthers, false), 9, "Omar", stale);
    EXPECT_FALSE(hidden.visible);
    EXPECT_EQ(hidden.message, "Table non attribuée à votre section");
    const TableAccessDecision own = decide(config(WaiterTableAccessMode::ownOrdersOnly, false), 9, "Omar", stale);
    EXPECT_FALSE(own.canOpen);
    EXPECT_EQ(own.message, "Table non attribuée à votre section");

    // the caller's count of open tickets makes the stale waiter active again
    const TableAccessDecision override = decide(config(WaiterTableAccessMode::visibleLocked), 9, "Omar", stale,
                                                std::nullopt, true);
    EXPECT_FALSE(override.canOpen);
    EXPECT_EQ(override.message, "Table en service par Sara");
    // and a table whose status says occupied can be declared empty
    expectFull(decide(config(WaiterTableAccessMode::visibleLocked), 9, "Omar", servedBy(7, "Sara"), std::nullopt,
                      false));
}

TEST(TableAccessPolicy, ActiveWaiterWinsOverTheSection)
{
    // Operator 9 has the table in his section but waiter 7 is serving it, so it is locked for 9
    // and the message names Sara, not Omar.
    RestaurantTable t = servedBy(7, "Sara");
    t.assignedWaiterId = 9;
    t.assignedWaiterName = "Omar";
    const TableAccessDecision locked = decide(config(WaiterTableAccessMode::visibleLocked), 9, "Omar", t);
    EXPECT_FALSE(locked.canOpen);
    EXPECT_EQ(locked.message, "Table en service par Sara");
    // For an order in progress, ownOrdersOnly hides the amounts whatever the amounts flag says,
    // which is why both values are tried.
    for (bool hide : {true, false}) {
        const TableAccessDecision priv = decide(config(WaiterTableAccessMode::ownOrdersOnly, true, hide), 9, "Omar", t);
        EXPECT_TRUE(priv.visible);
        EXPECT_FALSE(priv.canOpen);
        EXPECT_FALSE(priv.showAmounts);
        EXPECT_EQ(priv.message, "Commande privée en cours par Sara");
    }
}

TEST(TableAccessPolicy, SectionsByMode)
{
    // No active waiter is set, so the section alone decides. The spaces around the name must be
    // gone in the owner and in the message.
    RestaurantTable aliTable;
    aliTable.assignedWaiterId = 3;
    aliTable.assignedWaiterName = " Ali ";
    for (auto mode : {WaiterTableAccessMode::visibleLocked, WaiterTableAccessMode::ownOrdersOnly}) {
        // Amounts are hidden only if the flag says so, in ownOrdersOnly too: the stricter rule for
        // private orders needs a waiter who is serving.
        const TableAccessDecision d = decide(config(mode, true, false), 9, "Omar", aliTable);
        EXPECT_TRUE(d.visible);
        EXPECT_FALSE(d.canOpen);
        EXPECT_TRUE(d.showAmounts);
        EXPECT_EQ(d.ownerName, "Ali");
        EXPECT_EQ(d.message, "Table attribuée à Ali");
    }
    // The amounts flag is off, yet a hidden table still shows no amounts. The override follows its
    // own flag, as the check with that flag off shows.
    const TableAccessDecision hidden = decide(config(WaiterTableAccessMode::hideOthers, true, false, true), 9, "Omar",
                                              aliTable);
    EXPECT_FALSE(hidden.visible);
    EXPECT_FALSE(hidden.showAmounts);
    EXPECT_TRUE(hidden.canOverride);
    EXPECT_FALSE(decide(config(WaiterTableAccessMode::hideOthers, true, false, false), 9, "Omar", aliTable).canOverride);

    const TableAccessDecision mine = decide(config(WaiterTableAccessMode::hideOthers), 3, "Ali", aliTable);
    expectFull(mine);
    EXPECT_EQ(mine.ownerName, "Ali");
    // own section, served by nobody: open in every mode
    expectFull(decide(config(WaiterTableAccessMode::ownOrdersOnly, false), 3, "Ali", aliTable));

    RestaurantTable nameless;
    nameless.assignedWaiterId = 3;
    EXPECT_EQ(decide(config(WaiterTableAccessMode::visibleLocked), 9, "Omar", nameless).message,
              "Table attribuée à Autre serveur");
}

TEST(TableAccessConfig, SettingsModeNamesAndMapForm)
{
    // Several spellings lead to one mode, ignoring case and outer spaces. A name that is not
    // known, such as "strict", gives allAccess, the open mode, and not a restricting one.
    EXPECT_EQ(waiterTableAccessModeFromString(" Locked "), WaiterTableAccessMode::visibleLocked);
    EXPECT_EQ(waiterTableAccessModeFromString("assigned_only_hidden"), WaiterTableAccessMode::hideOthers);
    EXPECT_EQ(waiterTableAccessModeFromString("PRIVATEORDERS"), WaiterTableAccessMode::ownOrdersOnly);
    EXPECT_EQ(waiterTableAccessModeFromString("strict"), WaiterTableAccessMode::allAccess);

    // No settings must give the same record as a default-constructed one, so the two sets of
    // defaults have to be changed together.
    const TableAccessConfig defaults = TableAccessConfig::fromSettings({});
    EXPECT_EQ(defaults, TableAccessConfig{});
    EXPECT_EQ(TableAccessConfig::fromSettings({{"pos_waiter_table_access_mode", "bogus"}}).mode,
              WaiterTableAccessMode::allAccess);
    // Settings keys begin with pos_, whereas the keys written by toMap below do not.
    const TableAccessConfig set = TableAccessConfig::fromSettings(
        {{"pos_waiter_table_access_mode", "hide_others"}, {"pos_hide_other_waiters_amounts", false}});
    EXPECT_EQ(set.mode, WaiterTableAccessMode::hideOthers);
    EXPECT_FALSE(set.hideOtherWaitersAmounts);
    EXPECT_NE(set, defaults);
    const QVariantMap map = set.toMap();
    EXPECT_EQ(map.size(), 4);
    EXPECT_EQ(map.value("waiter_table_access_mode").toString(), "hideOthers");
    // Checks the stored type, because toBool would also accept a number or a text.
    EXPECT_EQ(map.value("hide_other_waiters_amounts").typeId(), QMetaType::Bool);
}

TEST(WaiterPayConfig, MethodsSettingsAndHash)
{
    WaiterPayConfig c = WaiterPayConfig::fromSettings({});
    EXPECT_EQ(c, WaiterPayConfig{});
    // The main switch is off by default and refuses even cash; turning it on is all that the next
    // check needs to have cash accepted.
    EXPECT_FALSE(c.isMethodAllowed("cash"));
    c.waiterPayEnabled = true;
    EXPECT_TRUE(c.isMethodAllowed(" CASH "));
    EXPECT_TRUE(c.isMethodAllowed("  Mixed "));
    // "split" and "mixed" hang on the same flag: once it is off, both are refused below.
    EXPECT_TRUE(c.isMethodAllowed("split"));
    EXPECT_FALSE(c.isMethodAllowed("voucher"));
    c.waiterPayAllowMixed = false;
    EXPECT_FALSE(c.isMethodAllowed("MIXED"));
    EXPECT_FALSE(c.isMethodAllowed("split"));
    c.waiterPayAllowCard = false;
    EXPECT_FALSE(c.isMethodAllowed("card"));

    // The tips setting comes as the number 1 and must still be read as true.
    const WaiterPayConfig fromSettings = WaiterPayConfig::fromSettings(
        {{"pos_waiter_pay_enabled", true}, {"pos_enable_tips", 1}, {"pos_waiter_pay_allow_cash", false}});
    EXPECT_TRUE(fromSettings.waiterPayEnabled);
    EXPECT_TRUE(fromSettings.waiterPayEnableTips);
    EXPECT_FALSE(fromSettings.waiterPayAllowCash);
    const QVariantMap map = fromSettings.toMap();
    EXPECT_EQ(map.size(), 8);
    EXPECT_EQ(map.value("waiter_pay_enable_tips"), QVariant(true));

    WaiterPayConfig same = fromSettings;
    EXPECT_EQ(qHash(same), qHash(fromSettings));
    // Equal records must have equal hashes, or the set would keep both copies. Three values go in,
    // two of them equal, so two remain.
    QSet<WaiterPayConfig> set{same, fromSettings, WaiterPayConfig{}};
    EXPECT_EQ(set.size(), 2);
}
