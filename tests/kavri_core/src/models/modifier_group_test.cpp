/*
 * Tests ProductModifier, an option with a price, and ModifierGroup, which decides by category
 * text, by product ids or globally whether it applies to a product. The reader tests cover
 * defaults, refused kinds of value and the round trip through toMap. The matching and sorting
 * tests build groups in memory with group(), where the filter and the ids passed in select the
 * rule under test.
 */
#include <gtest/gtest.h>

#include "models/record_reading.h"
#include "models/restaurant/modifier_group.h"

namespace {
// Without a filter and without ids the group is global; with ids alone it is product-only. Other
// fields keep their defaults.
ModifierGroup group(const char* id, std::optional<QString> filter, QList<qint64> ids = {})
{
    ModifierGroup g;
    g.id = id;
    g.category_filter = filter;
    g.product_ids = ids;
    return g;
}
} // namespace

TEST(ProductModifier, ReaderDefaultsAndRefusesWrongKinds)
{
    // A numeric id is read as text, and absent fields get defaults.
    const ProductModifier m = ProductModifier::fromMap({{"id", 5}, {"name", "Bleu"}});
    EXPECT_EQ(m.id, "5");
    EXPECT_TRUE(m.is_default);
    EXPECT_EQ(m.max_qty, 1);
    EXPECT_DOUBLE_EQ(m.price_delta, 0);
    EXPECT_FALSE(ProductModifier::fromMap({{"is_default", 0}}).is_default);
    // Fractions are cut off, not rounded: 2.9 gives 2.
    EXPECT_EQ(ProductModifier::fromMap({{"max_qty", 2.9}}).max_qty, 2);
    // Numbers given as text are refused rather than parsed, and so is a bool for is_default, which
    // is written as 0 or 1.
    EXPECT_THROW(ProductModifier::fromMap({{"price_delta", "5"}}), RecordFormatError);
    EXPECT_THROW(ProductModifier::fromMap({{"is_default", true}}), RecordFormatError);
    EXPECT_THROW(ProductModifier::fromMap({{"max_qty", "2"}}), RecordFormatError);
    ProductModifier full;
    full.id = "m1";
    full.group_id = "g1";
    full.name = "Sauce";
    full.price_delta = 2.5;
    full.max_qty = 3;
    const QVariantMap map = full.toMap();
    // QVariantMap keeps its keys sorted, hence the alphabetical list.
    EXPECT_EQ(map.keys(), QStringList({"group_id", "id", "is_default", "max_qty", "name", "price_delta"}));
    // An option built in code starts as not default, whereas one read from a map without
    // is_default starts as default.
    EXPECT_EQ(map.value("is_default"), QVariant(0));
    EXPECT_EQ(ProductModifier::fromMap(map).toMap(), map);
}

TEST(ModifierGroup, ParsesProductIdsFromEveryForm)
{
    // Commas, semicolons and bars separate ids, and brackets are accepted. Unreadable parts are
    // skipped and repeats dropped with the first position kept, so "7, 7, x, 9" gives 7, 9. Zero
    // and negative ids stay, and 2.9 in a list becomes 2.
    const struct { QVariant in; QList<qint64> out; } cases[] = {
        {QVariant(42), {42}},
        {QVariant("[]"), {}},
        {QVariant("7, 7, x, 9"), {7, 9}},
        {QVariant(QVariantList{3, "4", QVariant(), 2.9}), {3, 4, 2}},
        {QVariant("[3, 5]"), {3, 5}},
        {QVariant("3;5"), {3, 5}},
        {QVariant("3 | 5"), {3, 5}},
        {QVariant("3,5,3"), {3, 5}},
        {QVariant("0,-2"), {0, -2}},
        {QVariant(), {}},
        {QVariant("  "), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModifierGroup::parseProductIds(c.in), c.out) << c.in.toString().toStdString();
}

TEST(ModifierGroup, ReaderAndWriter)
{
    // A filter of spaces counts as no filter; with no ids either, the group is global and matches
    // whatever product it is asked about.
    const ModifierGroup blank = ModifierGroup::fromMap({{"id", "g"}, {"category_filter", "   "}});
    EXPECT_FALSE(blank.category_filter);
    EXPECT_TRUE(blank.isGlobal());
    EXPECT_TRUE(blank.matchesProduct("Anything", 99));
    EXPECT_TRUE(blank.is_required);
    EXPECT_EQ(blank.max_selections, 1);
    EXPECT_FALSE(ModifierGroup::fromMap({{"is_required", 0}}).is_required);
    // The reader accepts the productIds spelling as well, although toMap writes product_ids.
    EXPECT_EQ(ModifierGroup::fromMap({{"productIds", "1,2"}}).product_ids, QList<qint64>({1, 2}));
    EXPECT_THROW(ModifierGroup::fromMap({{"min_selections", "1"}}), RecordFormatError);

    ModifierGroup g = group("g", QString("Pizzas"), {12, 40});
    EXPECT_EQ(g.serializedProductIds(), QVariant("12,40"));
    const QVariantMap m = g.toMap();
    EXPECT_EQ(m.size(), 7);
    EXPECT_EQ(ModifierGroup::fromMap(m).toMap(), m);
    g.product_ids.clear();
    // An empty id list is written as null, but its key stays in the map.
    EXPECT_TRUE(g.serializedProductIds().isNull());
    EXPECT_TRUE(g.toMap().value("product_ids").isNull());
    EXPECT_TRUE(g.toMap().contains("product_ids"));
    g.category_filter.reset();
    EXPECT_TRUE(g.isGlobal());
}

TEST(ModifierGroup, MatchesCategoriesThroughFoldedTokens)
{
    // The filter splits into three tokens, and letter case is ignored even on accented letters:
    // "PÂTES FRAÎCHES" matches through "Pâtes".
    const ModifierGroup g = group("g", QStringLiteral("Pizzas ; Pâtes|Desserts"));
    EXPECT_TRUE(g.matchesCategory(QStringLiteral("PÂTES FRAÎCHES")));
    EXPECT_FALSE(g.matchesCategory(QStringLiteral("Crêpes")));
    EXPECT_TRUE(g.matchesCategory("desserts"));
    // Containment works in both directions: the filter may be shorter than the category name, or
    // longer as in the next two checks.
    EXPECT_TRUE(group("g", QString("burger")).matchesCategory("Burgers Maison"));
    EXPECT_TRUE(group("g", QString("Burgers Maison")).matchesCategory("Burger"));
    EXPECT_TRUE(group("g", QString("pizzas maison")).matchesCategory("Pizzas"));
    // A blank category must not match, though an empty string is contained in any token.
    EXPECT_FALSE(g.matchesCategory("  "));
    const ModifierGroup productOnly = group("p", std::nullopt, {7});
    EXPECT_TRUE(productOnly.isProductOnly());
    EXPECT_TRUE(productOnly.matchesProduct("Autre", 7));
    EXPECT_FALSE(productOnly.matchesProduct("Autre", 8));
    EXPECT_FALSE(productOnly.matchesCategory("Autre"));
    // With both a filter and ids, either one is enough: product 8 enters by category, product 7 by
    // id.
    const ModifierGroup both = group("b", QString("Pizzas"), {7});
    EXPECT_TRUE(both.matchesProduct("Pizzas", 8));
    EXPECT_TRUE(both.matchesProduct("Salades", 7));
    EXPECT_FALSE(both.matchesProduct("Salades", 8));
}

TEST(ModifierGroup, SortsIdThenCategoryThenTheRest)
{
    // C lists product 5, B matches the category, A is global and D matches neither way. D comes
    // last but is not dropped, so sorting does not filter.
    const QList<ModifierGroup> sorted = ModifierGroup::sortForProduct(
        {group("A", std::nullopt), group("B", QString("Pizzas")), group("C", std::nullopt, {5}),
         group("D", QString("Salades"))},
        "Pizzas", 5);
    QStringList ids;
    for (const ModifierGroup& g : sorted)
        ids << g.id;
    EXPECT_EQ(ids, QStringList({"C", "B", "A", "D"}));
}

TEST(ModifierGroup, PresetsAreFreshEachCall)
{
    QList<ModifierGroup> presets = ModifierGroup::defaultRestaurantPresets();
    ASSERT_EQ(presets.size(), 4);
    EXPECT_EQ(presets[0].id, "group_cuisson");
    EXPECT_TRUE(presets[0].is_required);
    EXPECT_EQ(presets[0].modifiers.size(), 4);
    EXPECT_TRUE(presets[0].modifiers[1].is_default);
    EXPECT_EQ(presets[1].modifiers.size(), 7);
    EXPECT_EQ(presets[2].modifiers[1].name, QStringLiteral("+ Bacon Grillé (Halal)"));
    EXPECT_DOUBLE_EQ(presets[2].modifiers[4].price_delta, 10);
    EXPECT_EQ(presets[3].max_selections, 5);
    EXPECT_EQ(presets[3].modifiers[0].group_id, "group_retrait");
    // Edits the returned list; were the presets shared between calls, the next call would show the
    // new name and three groups.
    presets[0].name = "changé";
    presets.removeLast();
    EXPECT_EQ(ModifierGroup::defaultRestaurantPresets()[0].name, "Cuisson de la viande");
    EXPECT_EQ(ModifierGroup::defaultRestaurantPresets().size(), 4);
}
