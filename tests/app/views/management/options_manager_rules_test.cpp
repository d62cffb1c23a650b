/*
 * Checks the functions of OptionsManagerRules on values built in memory, with no widget and no
 * database. Small builders in the anonymous namespace fill the few fields the rules read, and each
 * test hands their results to one group of functions. Together the tests pin the category list,
 * the scope and bounds wording, price and quantity reading, the choice of the selected group, and
 * edits to a group's option list.
 */
#include <gtest/gtest.h>

#include "views/management/options_manager_rules.h"

namespace {

using namespace OptionsManagerRules;

// Converts to UTF-8, so a failed comparison prints readable text and the result can be compared
// with a plain string literal.
std::string u8(const QString& text)
{
    return text.toStdString();
}

Product product(qint64 id, const QString& label, const QString& category)
{
    return Product::fromMap({{"id", id}, {"label", label}, {"category", category}, {"price_ttc", 10.0}});
}

PosCategory category(const QString& name)
{
    PosCategory c;
    c.name = name;
    return c;
}

ProductModifier option(const QString& id, const QString& name)
{
    ProductModifier o;
    o.id = id;
    o.group_id = QStringLiteral("g");
    o.name = name;
    return o;
}

// The id doubles as the name. Leaving out both the filter and the product ids gives a group that
// describeScope reports as applying to all articles.
ModifierGroup group(const QString& id, const std::optional<QString>& filter = std::nullopt, const QList<qint64>& products = {})
{
    ModifierGroup g;
    g.id = id;
    g.name = id;
    g.category_filter = filter;
    g.product_ids = products;
    return g;
}

} // namespace

TEST(OptionsManagerRulesTest, CategoryNamesDropAllAndBlanksKeepEachTextOnceAndSortWithoutCase)
{
    // "Boissons" comes from both lists and is kept once, and " Desserts " is trimmed. "TOUS" and
    // "Tous" are both dropped, so that test ignores case. The check for duplicates does not:
    // "plats" and "Plats" both stay and merely sort side by side.
    const QStringList names = availableCategories(
        {category(QStringLiteral("Boissons")), category(QStringLiteral("  ")), category(QStringLiteral("TOUS")), category(QStringLiteral("plats")),
         category(QStringLiteral(" Desserts "))},
        {product(1, QStringLiteral("Coca"), QStringLiteral("Boissons")), product(2, QStringLiteral("Sans"), QStringLiteral("Tous")),
         product(3, QStringLiteral("Burger"), QStringLiteral("Burgers")), product(4, QStringLiteral("Soupe"), QStringLiteral("Plats")),
         product(5, QStringLiteral("Vide"), QString())});
    EXPECT_EQ(names, (QStringList{QStringLiteral("Boissons"), QStringLiteral("Burgers"), QStringLiteral("Desserts"), QStringLiteral("plats"),
                                  QStringLiteral("Plats")}));
}

TEST(OptionsManagerRulesTest, ScopeNamesTheFilterAndTheArticlesAndWritesAMissingOneByItsId)
{
    const QHash<qint64, Product> byId = productsById({product(1, QStringLiteral("Burger"), QStringLiteral("Burgers")),
                                                     product(2, QStringLiteral("Frites"), QStringLiteral("Plats")),
                                                     product(3, QStringLiteral("Salade"), QStringLiteral("Plats"))});
    // One or two articles are all named, and an id absent from the map, such as 99, becomes
    // "Article #99". With four, {3, 1, 2, 7}, the first two are named in the order of the list,
    // not by id, and the rest are counted: 4 - 2 gives "+2", with the unknown 7 included.
    const struct {
        ModifierGroup group;
        QString scope;
    } cases[] = {
        {group(QStringLiteral("a")), QStringLiteral("Tous les articles (Global)")},
        {group(QStringLiteral("b"), QStringLiteral("  Burgers, Pizzas ")), QStringLiteral("Catégories : Burgers, Pizzas")},
        {group(QStringLiteral("c"), std::nullopt, {2}), QStringLiteral("Article : Frites")},
        {group(QStringLiteral("d"), std::nullopt, {1, 99}), QStringLiteral("Articles : Burger, Article #99")},
        {group(QStringLiteral("e"), std::nullopt, {3, 1, 2, 7}), QStringLiteral("Articles (4) : Salade, Burger +2")},
        {group(QStringLiteral("f"), QStringLiteral("Plats"), {1}), QStringLiteral("Catégories : Plats · Article : Burger")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(u8(describeScope(c.group, byId)), u8(c.scope)) << u8(c.group.id);
    ModifierGroup required = group(QStringLiteral("r"));
    required.is_required = true;
    required.min_selections = 1;
    required.max_selections = 2;
    EXPECT_EQ(u8(detailLine(required, byId)), u8(QStringLiteral("Tous les articles (Global) · Obligatoire (Min 1, Max 2)")));
    EXPECT_EQ(u8(boundsText(required)), "Min 1 / Max 2");
}

TEST(OptionsManagerRulesTest, PricesReadCommasAndNeverGoBelowZeroAndQuantitiesStayWithinOneToTen)
{
    const struct {
        const char* text;
        double price;
    } prices[] = {{"2,5", 2.5}, {" 4.25 ", 4.25}, {"-3", 0}, {"abc", 0}, {"", 0}, {"inf", 0}, {"nan", 0}, {"12", 12}, {"2,556", 2.56}, {"4,125", 4.13}, {"0,004", 0}, {"2,555", 2.56}};
    for (const auto& p : prices)
        EXPECT_DOUBLE_EQ(readPrice(QString::fromUtf8(p.text)), p.price) << p.text;
    EXPECT_EQ(clampMaxQty(25), 10);
    EXPECT_EQ(clampMaxQty(0), 1);
    EXPECT_EQ(clampMaxQty(-4), 1);
    EXPECT_EQ(clampMaxQty(3), 3);
    EXPECT_EQ(u8(priceFieldText(0)), "0.00");
    EXPECT_EQ(u8(priceFieldText(2.5)), "2.50");
    EXPECT_TRUE(newOptionId().startsWith(QStringLiteral("mod_")));
}

TEST(OptionsManagerRulesTest, SelectionPrefersTheAskedIdThenTheCurrentOneThenTheFirstGroup)
{
    const QList<ModifierGroup> groups {group(QStringLiteral("a")), group(QStringLiteral("b"))};
    const auto s = [](const char* id) { return std::optional<QString>(QString::fromUtf8(id)); };
    // The asked id wins only if a group has it. "gone" matches none, so the choice falls to the
    // current "b", then to the first group when the current one is missing too. An empty list
    // selects nothing, even with both ids given.
    EXPECT_EQ(chooseSelection(groups, s("b"), s("a")), s("b"));
    EXPECT_EQ(chooseSelection(groups, s("gone"), s("b")), s("b"));
    EXPECT_EQ(chooseSelection(groups, std::nullopt, s("gone")), s("a"));
    EXPECT_EQ(chooseSelection({}, s("a"), s("a")), std::nullopt);
}

TEST(OptionsManagerRulesTest, AnEditedOptionKeepsItsPlaceAndARemovalTakesEveryOptionOfThatId)
{
    ModifierGroup g = group(QStringLiteral("g"));
    g.modifiers = {option(QStringLiteral("1"), QStringLiteral("Un")), option(QStringLiteral("2"), QStringLiteral("Deux")),
                   option(QStringLiteral("3"), QStringLiteral("Trois"))};
    const ModifierGroup replaced = withOptionReplaced(g, option(QStringLiteral("2"), QStringLiteral("Deux bis")));
    ASSERT_EQ(replaced.modifiers.size(), 3);
    EXPECT_EQ(replaced.modifiers.at(1).name, QStringLiteral("Deux bis"));
    // The replacement is made on a copy: the group passed in still holds "Deux".
    EXPECT_EQ(g.modifiers.at(1).name, QStringLiteral("Deux"));
    const ModifierGroup added = withOptionAdded(g, option(QStringLiteral("4"), QStringLiteral("Quatre")));
    EXPECT_EQ(added.modifiers.last().id, QStringLiteral("4"));
    // A second option with id "2" makes the ids 1, 2, 3, 2. Removal must take both, leaving 1 and
    // 3, so it cannot stop at the first match.
    g.modifiers.append(option(QStringLiteral("2"), QStringLiteral("Doublon")));
    const ModifierGroup removed = withOptionRemoved(g, QStringLiteral("2"));
    ASSERT_EQ(removed.modifiers.size(), 2);
    EXPECT_EQ(removed.modifiers.at(1).id, QStringLiteral("3"));
}
