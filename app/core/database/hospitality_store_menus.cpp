/*
 * Stores and serves what shapes a product's sale: modifier groups with their options, pricing
 * rules, combo menus and the sold-out flag. The modifier reads load both tables in one
 * transaction, join them in memory and then filter for a product or category. Each write goes to
 * the database first and notifies through `_db` afterwards, so a listener that reads again finds
 * the new state. Modifier changes also queue a mesh event carrying the complete list of groups.
 */
#include "core/database/hospitality_store.h"

#include "core/database/pos_database.h"

#include "core/database/row_sql.h"
#include "utils/log.h"

// The menu configuration of a venue: modifier groups and their options, time-window pricing
// rules, combo menus and the kitchen's sold-out ("86") flags.

namespace {

QList<ModifierGroup> readAllGroups(SqliteConnection& handle)
{
    // Options are gathered by group id first, so two queries serve however many groups there are.
    // A group without options gets an empty list, and an option whose group row is absent appears
    // nowhere.
    QHash<QString, QList<ProductModifier>> optionsByGroup;
    for (const QVariantMap& row : handle.query(QStringLiteral("SELECT * FROM product_modifiers ORDER BY rowid")))
        optionsByGroup[row.value(QStringLiteral("group_id")).toString()].append(ProductModifier::fromMap(row));
    QList<ModifierGroup> groups;
    for (const QVariantMap& row : handle.query(QStringLiteral("SELECT * FROM product_modifier_groups ORDER BY rowid")))
        groups.append(ModifierGroup::fromMap(row, optionsByGroup.value(row.value(QStringLiteral("id")).toString())));
    return groups;
}

} // namespace

QList<ModifierGroup> HospitalityStore::getModifierGroups(std::optional<qint64> productId, const QString& category)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    QList<ModifierGroup> groups;
    {
        // Both tables are read inside one transaction: a save committed between the two queries
        // could otherwise pair a group with options from another state.
        Transaction read(handle, Transaction::Mode::Deferred);
        groups = readAllGroups(handle);
        read.commit();
    }
    // With neither a product nor a category the list goes out whole, in stored order; the mesh
    // broadcast depends on this path.
    if (!productId && category.trimmed().isEmpty())
        return groups;
    const qint64 id = productId.value_or(0);
    QList<ModifierGroup> kept;
    for (const ModifierGroup& group : groups) {
        // The id falls back to 0 when no product is given, so `productId` is tested before the
        // product list. With category "Pizza" and no product, a group is kept only if it is global
        // or its category filter matches.
        if (group.isGlobal() || (productId && group.product_ids.contains(id)) || (group.hasCategoryFilter() && group.matchesCategory(category)))
            kept.append(group);
    }
    return ModifierGroup::sortForProduct(kept, category, id);
}

void HospitalityStore::saveModifierGroup(const ModifierGroup& group)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    {
        Transaction txn(handle);
        insertRowMap(handle, QStringLiteral("product_modifier_groups"), group.toMap(), QStringLiteral("INSERT OR REPLACE"));
        // The stored options are replaced as a set, so one dropped from `group.modifiers`
        // disappears. Each option must carry this group's id as its `group_id`, since that is how
        // the reads find it again.
        handle.execute(QStringLiteral("DELETE FROM product_modifiers WHERE group_id = ?"), { group.id });
        for (const ProductModifier& option : group.modifiers)
            insertRowMap(handle, QStringLiteral("product_modifiers"), option.toMap());
        txn.commit();
    }
    _db.notifyRestaurantUpdated();
    _broadcastModifiersToMesh();
}

void HospitalityStore::deleteModifierGroup(const QString& groupId)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    {
        Transaction txn(handle);
        handle.execute(QStringLiteral("DELETE FROM product_modifiers WHERE group_id = ?"), { groupId });
        handle.execute(QStringLiteral("DELETE FROM product_modifier_groups WHERE id = ?"), { groupId });
        txn.commit();
    }
    _db.notifyRestaurantUpdated();
    _broadcastModifiersToMesh();
}

void HospitalityStore::_broadcastModifiersToMesh()
{
    // The queued call runs later from the event loop of `_db`'s thread and reads the groups as
    // they stand then. Two quick saves may thus send the same final list twice. A deleted group
    // shows only by its absence from the list.
    QMetaObject::invokeMethod(&_db, [this] {
        try {
            QVariantList list;
            for (const ModifierGroup& group : getModifierGroups()) {
                QVariantMap map = group.toMap();
                QVariantList options;
                for (const ProductModifier& option : group.modifiers)
                    options << option.toMap();
                // The group's own map holds just its table columns, so the options are added here
                // under their own key.
                map.insert(QStringLiteral("modifiers"), options);
                list << map;
            }
            _db.broadcastMeshEvent(QStringLiteral("MODIFIERS_UPDATED"), QVariantMap { { QStringLiteral("modifier_groups"), list } });
        } catch (const std::exception& error) {
            // The change is already committed, so a failed broadcast is logged and not thrown into
            // the event loop.
            kWarning("PosDatabase") << "Error broadcasting modifiers to mesh: " + QString::fromUtf8(error.what());
        } }, Qt::QueuedConnection);
}

QList<PricingRule> HospitalityStore::getPricingRules(bool onlyActive)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createProductionTablesIfNotExists(handle);
    // Higher priority comes first and names settle ties: priority 10 precedes 5, and two rules at
    // 10 go alphabetically.
    const QString sql = onlyActive ? QStringLiteral("SELECT * FROM pricing_rules WHERE is_active = 1 ORDER BY priority DESC, name ASC")
                                   : QStringLiteral("SELECT * FROM pricing_rules ORDER BY priority DESC, name ASC");
    QList<PricingRule> rules;
    for (const QVariantMap& row : handle.query(sql))
        rules.append(PricingRule::fromMap(row));
    return rules;
}

QList<PricingRule> HospitalityStore::getActivePricingRulesAt(const QDateTime& moment)
{
    QList<PricingRule> active;
    // SQL drops the inactive rules and `isActiveAt` then tests the moment; the priority order is
    // kept.
    for (const PricingRule& rule : getPricingRules(true)) {
        if (rule.isActiveAt(moment))
            active.append(rule);
    }
    return active;
}

void HospitalityStore::savePricingRule(const PricingRule& rule)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createProductionTablesIfNotExists(handle);
    insertRowMap(handle, QStringLiteral("pricing_rules"), rule.toMap(), QStringLiteral("INSERT OR REPLACE"));
    _db.notifyPromotionsUpdated();
}

void HospitalityStore::deletePricingRule(const QString& ruleId)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createProductionTablesIfNotExists(handle);
    handle.execute(QStringLiteral("DELETE FROM pricing_rules WHERE id = ?"), { ruleId });
    _db.notifyPromotionsUpdated();
}

QList<ComboMenu> HospitalityStore::getComboMenus(bool onlyActive)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createProductionTablesIfNotExists(handle);
    const QString sql = onlyActive ? QStringLiteral("SELECT * FROM combo_menus WHERE is_active = 1 ORDER BY name ASC")
                                   : QStringLiteral("SELECT * FROM combo_menus ORDER BY name ASC");
    QList<ComboMenu> combos;
    for (const QVariantMap& row : handle.query(sql))
        combos.append(ComboMenu::fromMap(row));
    return combos;
}

void HospitalityStore::saveComboMenu(const ComboMenu& combo)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createProductionTablesIfNotExists(handle);
    // REPLACE removes the old row before inserting, so a column missing from the map takes its
    // default, not its former value.
    insertRowMap(handle, QStringLiteral("combo_menus"), combo.toMap(), QStringLiteral("INSERT OR REPLACE"));
    _db.notifyPromotionsUpdated();
}

void HospitalityStore::deleteComboMenu(const QString& comboId)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createProductionTablesIfNotExists(handle);
    handle.execute(QStringLiteral("DELETE FROM combo_menus WHERE id = ?"), { comboId });
    _db.notifyPromotionsUpdated();
}

void HospitalityStore::setProduct86(qint64 productId, bool is86)
{
    // An unknown product id changes no row, yet both notifications still go out.
    _db.writer()->update(QStringLiteral("UPDATE products SET is_86 = ? WHERE id = ?"), { is86 ? 1 : 0, productId });
    _db.notifyProduct86Updated(productId, is86);
    _db.notifyProductsChanged({ productId });
}

