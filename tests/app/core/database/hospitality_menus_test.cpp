/*
 * Runs the menu side of the hospitality store against a temporary database: modifier groups,
 * pricing rules with time windows, combos and the sold-out flag on products. The two builders fill
 * records with just the fields a test varies; the tests save these through the store, then read
 * them back through the store or with raw SQL on the same connection. Change notices are counted
 * too, and drainEvents has to run before a count is read.
 */
#include <gtest/gtest.h>

#include "hospitality_test_support.h"
#include "core/database/catalog_store.h"
#include "core/database/hospitality_store.h"

namespace {

// With neither a filter nor product ids, the group is unrestricted and applies to any product.
// Option ids derive from the group id, so group "g" with two options holds "g-o0" and "g-o1", and
// building "g" again repeats the same ids.
ModifierGroup group(const QString& id, std::optional<QString> filter = std::nullopt, QList<qint64> products = {}, int options = 0)
{
    ModifierGroup g;
    g.id = id;
    g.name = QStringLiteral("Groupe ") + id;
    g.category_filter = filter;
    g.product_ids = products;
    for (int i = 0; i < options; ++i) {
        ProductModifier option;
        option.id = id + QStringLiteral("-o%1").arg(i);
        option.group_id = id;
        option.name = QStringLiteral("Option %1").arg(i);
        g.modifiers.append(option);
    }
    return g;
}

QStringList groupIds(const QList<ModifierGroup>& groups)
{
    QStringList out;
    for (const ModifierGroup& g : groups)
        out << g.id;
    return out;
}

// Times are "HH:mm" text, and an end earlier than the start stands for a window that runs past
// midnight. The weekdays stay at their default unless the test sets them.
PricingRule rule(const QString& id, const QString& name, const QString& start, const QString& end, qint64 priority = 0)
{
    PricingRule r;
    r.id = id;
    r.name = name;
    r.startTime = start;
    r.endTime = end;
    r.priority = priority;
    r.discountValue = 10;
    return r;
}

} // namespace

TEST(HospitalityMenus, ModifierGroupsForAProductComeInBands)
{
    TempDatabase t;
    // Groups already present in a new database would show up in the lists below, so they go first;
    // the final count of five then covers this test's own groups.
    for (const ModifierGroup& seeded : t.db->hospitality().getModifierGroups())
        t.db->hospitality().deleteModifierGroup(seeded.id);
    t.db->hospitality().saveModifierGroup(group(QStringLiteral("global")));
    t.db->hospitality().saveModifierGroup(group(QStringLiteral("cat"), QStringLiteral("Boissons chaudes; Desserts")));
    t.db->hospitality().saveModifierGroup(group(QStringLiteral("other-product"), std::nullopt, { 9 }));
    t.db->hospitality().saveModifierGroup(group(QStringLiteral("other-cat"), QStringLiteral("Pizzas")));
    t.db->hospitality().saveModifierGroup(group(QStringLiteral("listed"), std::nullopt, { 5, 6 }));
    // "listed" names product 5, "cat" matches the second entry of its semicolon list although the
    // accent differs, and "global" has no restriction. The result is neither in saving order nor
    // in id order, so it has to come from how closely a group is tied to the product. The groups
    // for product 9 and for "Pizzas" drop out.
    EXPECT_EQ(groupIds(t.db->hospitality().getModifierGroups(5, QStringLiteral("Dessérts"))), (QStringList { "listed", "cat", "global" }));
    EXPECT_EQ(t.db->hospitality().getModifierGroups().size(), 5);
}

TEST(HospitalityMenus, SavingAGroupReplacesItsOptionsAndDeletingRemovesThem)
{
    TempDatabase t;
    t.db->hospitality().saveModifierGroup(group(QStringLiteral("g"), std::nullopt, {}, 3));
    // The second save reuses the ids "g-o0" and "g-o1" and no longer has "g-o2". Two rows must
    // remain: three would mean the old option was left behind.
    t.db->hospitality().saveModifierGroup(group(QStringLiteral("g"), std::nullopt, {}, 2));
    EXPECT_EQ(t.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM product_modifiers WHERE group_id = 'g'")).toLongLong(), 2);
    // A failing option insert leaves the group as it was.
    ModifierGroup broken = group(QStringLiteral("g"), std::nullopt, {}, 1);
    // The same option twice means the same id twice, so the second insert fails. By then the old
    // options may already be gone, and the count of 2 shows that the whole save was undone.
    broken.modifiers.append(broken.modifiers.first());
    EXPECT_THROW(t.db->hospitality().saveModifierGroup(broken), SqliteError);
    EXPECT_EQ(t.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM product_modifiers WHERE group_id = 'g'")).toLongLong(), 2);

    // Notices from the saves above are delivered before the counter is attached, so the count of 1
    // belongs to the deletion.
    drainEvents();
    SignalCounter restaurant(t.db.get(), &PosDatabase::onRestaurantUpdated);
    t.db->hospitality().deleteModifierGroup(QStringLiteral("g"));
    drainEvents();
    EXPECT_EQ(restaurant.count, 1);
    // Counted in the table itself, because options left without a group would not show in the list
    // of groups.
    EXPECT_EQ(t.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM product_modifiers WHERE group_id = 'g'")).toLongLong(), 0);
    EXPECT_FALSE(groupIds(t.db->hospitality().getModifierGroups()).contains(QStringLiteral("g")));
}

TEST(HospitalityMenus, PricingRulesOrderAndWindows)
{
    TempDatabase t;
    SignalCounter promotions(t.db.get(), &PosDatabase::onPromotionsUpdated);
    // Saved before "a" with the same window and priority, so saving order cannot explain "a"
    // coming first below.
    t.db->hospitality().savePricingRule(rule(QStringLiteral("b"), QStringLiteral("Brunch"), QStringLiteral("10:00"), QStringLiteral("12:00")));
    t.db->hospitality().savePricingRule(rule(QStringLiteral("a"), QStringLiteral("Apéro"), QStringLiteral("10:00"), QStringLiteral("12:00")));
    t.db->hospitality().savePricingRule(rule(QStringLiteral("night"), QStringLiteral("Nuit"), QStringLiteral("22:00"), QStringLiteral("02:00"), 5));
    t.db->hospitality().savePricingRule(rule(QStringLiteral("never"), QStringLiteral("Jamais"), QStringLiteral("17:00"), QStringLiteral("17:00")));
    PricingRule weekend = rule(QStringLiteral("we"), QStringLiteral("Weekend"), QStringLiteral("00:00"), QStringLiteral("23:59"));
    weekend.weekdays = { 6, 7 };
    t.db->hospitality().savePricingRule(weekend);
    PricingRule off = rule(QStringLiteral("off"), QStringLiteral("Arrêtée"), QStringLiteral("00:00"), QStringLiteral("23:59"), 9);
    off.isActive = false;
    t.db->hospitality().savePricingRule(off);
    drainEvents();
    EXPECT_EQ(promotions.count, 6);

    QStringList active;
    for (const PricingRule& r : t.db->hospitality().getPricingRules(true))
        active << r.id;
    // Priority 5 puts "night" first. The others tie at 0 and do not follow their start time, since
    // "we" starts at 00:00 and still comes last.
    EXPECT_EQ(active, (QStringList { "night", "a", "b", "never", "we" }));
    // Without the active filter the stopped rule is listed too, and its priority of 9 puts it on
    // top.
    EXPECT_EQ(t.db->hospitality().getPricingRules().first().id, QStringLiteral("off"));

    // Day 1 is Monday 9 March 2026, so the day number equals the weekday number used by the rules:
    // 6 is Saturday.
    const auto activeAt = [&](int day, int hour, int minute) {
        QStringList ids;
        for (const PricingRule& r : t.db->hospitality().getActivePricingRulesAt(QDateTime(QDate(2026, 3, 9).addDays(day - 1), QTime(hour, minute))))
            ids << r.id;
        return ids;
    };
    EXPECT_EQ(activeAt(1, 23, 30), QStringList { QStringLiteral("night") }); // a Monday
    // Tuesday 01:00 lies in the part of the 22:00 to 02:00 window that spills over from Monday.
    EXPECT_EQ(activeAt(2, 1, 0), QStringList { QStringLiteral("night") });
    // The end of a window is exclusive: at 02:00 sharp the night rule has stopped.
    EXPECT_TRUE(activeAt(2, 2, 0).isEmpty());
    EXPECT_EQ(activeAt(5, 17, 0), QStringList {}); // Friday: neither the weekend rule nor the empty window
    // "a" and "b" have no weekdays set and still apply on a Saturday, next to the rule limited to
    // days 6 and 7.
    EXPECT_EQ(activeAt(6, 11, 0), (QStringList { "a", "b", "we" }));

    t.db->hospitality().deletePricingRule(QStringLiteral("night"));
    EXPECT_EQ(t.db->hospitality().getPricingRules().size(), 5);
}

TEST(HospitalityMenus, CombosByNameAndSoldOutFlags)
{
    TempDatabase t;
    // Saved in the reverse of the expected order, so a list in saving order would fail.
    for (const auto& [id, name, active] : { std::tuple { "z", "Zeste", true }, std::tuple { "m", "Midi", false }, std::tuple { "e", "Enfant", true } }) {
        ComboMenu combo;
        combo.id = QString::fromLatin1(id);
        combo.name = QString::fromLatin1(name);
        combo.isActive = active;
        combo.priceTtc = 55;
        t.db->hospitality().saveComboMenu(combo);
    }
    QStringList all;
    for (const ComboMenu& c : t.db->hospitality().getComboMenus())
        all << c.id;
    EXPECT_EQ(all, (QStringList { "e", "m", "z" }));
    EXPECT_EQ(t.db->hospitality().getComboMenus(true).size(), 2);
    t.db->hospitality().deleteComboMenu(QStringLiteral("m"));
    EXPECT_EQ(t.db->hospitality().getComboMenus().size(), 2);

    insertProduct(t.conn(), 7070, QStringLiteral("P7070"));
    QList<std::pair<qint64, bool>> flags;
    // Keeps both arguments in order of arrival, which a plain counter cannot show.
    QObject::connect(t.db.get(), &PosDatabase::onProduct86Updated, t.db.get(), [&](qint64 id, bool is86) { flags.append({ id, is86 }); });
    SignalCounter stock(t.db.get(), &PosDatabase::onStockUpdated);
    t.db->hospitality().setProduct86(7070, true);
    EXPECT_TRUE(t.db->catalog().getProductById(7070)->is86);
    t.db->hospitality().setProduct86(7070, false);
    t.db->hospitality().setProduct86(404, true); // unknown: nothing changes, both notices still go
    drainEvents();
    EXPECT_EQ(flags, (QList<std::pair<qint64, bool>> { { 7070, true }, { 7070, false }, { 404, true } }));
    EXPECT_EQ(stock.count, 3);
    EXPECT_FALSE(t.db->catalog().getProductById(7070)->is86);
}
