/*
 * Checks discount rules and combo menus: the price a rule yields, when it applies, which products
 * it covers, and how both kinds of record are read and written. A rule answers three separate
 * questions through isActiveAt, matchesProduct and applyToPrice, each tested here without the
 * others. The readers mix two policies, falling back quietly for some values and throwing
 * RecordFormatError for others, and the cases pin down which value gets which. All moments are
 * built from fixed days, so no result depends on the clock.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "models/hospitality_promotions.h"
#include "models/record_reading.h"

namespace {

// Sets only what the price calculation is tested on; the other members keep their defaults.
PricingRule rule(const char* type, double value)
{
    PricingRule r;
    r.discountType = type;
    r.discountValue = value;
    return r;
}

// 2026-01-16 is a Friday.
QDateTime at(int day, int hour, int minute, int second = 0)
{
    // Year and month are fixed, so the day number alone selects the weekday: 14 is a Wednesday, 16
    // a Friday, 17 a Saturday and 18 a Sunday.
    return QDateTime(QDate(2026, 1, day), QTime(hour, minute, second));
}

} // namespace

TEST(PricingRule, PriceAfterTheRule)
{
    // The result stays between 0 and the original price. A percentage is limited to 0 to 100, so
    // 150 gives 0 and -10 changes nothing. A fixed price of 50 does not raise a price of 40, and a
    // negative price becomes 0. The unknown type "promo" is handled as a percentage: 40 less 25
    // percent is 30.
    const struct { const char* type; double value; double price; double expected; } cases[] = {
        {"percent", 20, 40, 32},
        {"percent", 150, 40, 0},
        {"percent", -10, 40, 40},
        {"percent", 100, 40, 0},
        {"promo", 25, 40, 30},
        {"fixed_amount", 15, 10, 0},
        {"fixed_amount", 4.5, 10, 5.5},
        {"fixed_amount", -5, 10, 10},
        {"fixed_price", 50, 40, 40},
        {"fixed_price", 25, 40, 25},
        {"fixed_price", -1, 40, 0},
        {"fixed_price", 25, 0, 0},
        {"percent", 20, -8, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(rule(c.type, c.value).applyToPrice(c.price), c.expected)
            << c.type << " " << c.value << " on " << c.price;
    // not rounded: the caller brings the chosen price to cents
    EXPECT_DOUBLE_EQ(rule("percent", 15).applyToPrice(9.99), 9.99 * 0.85);
}

TEST(PricingRule, DailyWindowsAndWeekdays)
{
    // This window runs past midnight, and the weekday is taken from the moment itself, not from
    // the evening on which the window opened. Saturday 01:00 is therefore refused, while Friday
    // 01:00 is accepted.
    PricingRule night;
    night.startTime = "22:00";
    night.endTime = "02:00";
    night.weekdays = {5};
    PricingRule evening; // 17:00-20:00 every day
    // Equal start and end make an empty window, not one that lasts the whole day.
    PricingRule noon;
    noon.startTime = "12:00";
    noon.endTime = "12:00";
    // An empty weekday list sets no restriction, so the rule applies on every day.
    PricingRule everyDay;
    everyDay.weekdays = {};
    PricingRule off;
    off.isActive = false;
    // The start belongs to the window and the end does not: 17:00 is in, 19:59:59 is in, 20:00 is
    // out. The rows point to the rules above, which must outlive this array.
    const struct { const PricingRule* rule; QDateTime moment; bool expected; const char* label; } cases[] = {
        {&night, at(16, 23, 30), true, "Friday 23:30"},
        {&night, at(17, 1, 0), false, "Saturday 01:00"},
        {&night, at(16, 1, 0), true, "Friday 01:00"},
        {&night, at(16, 2, 0), false, "Friday 02:00"},
        {&night, at(16, 21, 59, 59), false, "Friday 21:59:59"},
        {&night, at(16, 22, 0), true, "Friday 22:00"},
        {&evening, at(14, 17, 0), true, "17:00"},
        {&evening, at(14, 19, 59, 59), true, "19:59:59"},
        {&evening, at(14, 20, 0), false, "20:00"},
        {&evening, at(14, 16, 59), false, "16:59"},
        {&noon, at(14, 12, 0), false, "equal start and end"},
        {&everyDay, at(18, 18, 0), true, "empty weekday list"},
        {&off, at(14, 18, 0), false, "inactive"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rule->isActiveAt(c.moment), c.expected) << c.label;

    // An unreadable start becomes 00:00, so the window is the first half hour of the day and 00:30
    // is already outside.
    PricingRule midi;
    midi.startTime = "midi";
    midi.endTime = "0:30";
    EXPECT_TRUE(midi.isActiveAt(at(14, 0, 0)));
    EXPECT_FALSE(midi.isActiveAt(at(14, 0, 30)));
    // "7:5" is 07:05, "25:99" is 23:59, three parts or none give 00:00
    const struct { const char* start; const char* end; QTime inside; QTime outside; } times[] = {
        {"7:5", "7:6", QTime(7, 5), QTime(7, 6)},
        {"25:99", "0:00", QTime(23, 59), QTime(23, 58)},
        {"17:00:00", "0:01", QTime(0, 0), QTime(0, 1)},
        {"1700", "0:01", QTime(0, 0), QTime(17, 0)},
    };
    // Each start is checked with one moment inside and one outside, since a single hit could also
    // come from a window that is too wide. "25:99" is limited to 23:59 and ends at 0:00, which
    // leaves exactly one minute.
    for (const auto& c : times) {
        PricingRule r;
        r.startTime = c.start;
        r.endTime = c.end;
        EXPECT_TRUE(r.isActiveAt(QDateTime(QDate(2026, 1, 14), c.inside))) << c.start;
        EXPECT_FALSE(r.isActiveAt(QDateTime(QDate(2026, 1, 14), c.outside))) << c.start;
    }
}

TEST(PricingRule, ProductMatch)
{
    PricingRule r;
    // The category is compared as a whole after trimming and ignoring case; "Pizzas maison" merely
    // begins with it and is refused.
    r.targetCategory = " Pizzas ";
    EXPECT_TRUE(r.matchesProduct("pizzas", 1));
    EXPECT_FALSE(r.matchesProduct("Pizzas maison", 1));
    // A blank target category matches nothing, not even a product whose own category is empty. An
    // incomplete rule thus discounts no product instead of many.
    r.targetCategory = "  ";
    EXPECT_FALSE(r.matchesProduct("", 1));
    // The product scope without a target id refuses everything; the category left over from before
    // plays no part.
    r.targetScope = "product";
    EXPECT_FALSE(r.matchesProduct("x", 12));
    r.targetProductId = 12;
    EXPECT_TRUE(r.matchesProduct("x", 12));
    EXPECT_FALSE(r.matchesProduct("x", 13));
    r.targetScope = "all";
    EXPECT_TRUE(r.matchesProduct("", 0));
    // An unknown scope matches nothing, whereas an unknown discount type is still applied as a
    // percentage.
    r.targetScope = "everything";
    EXPECT_FALSE(r.matchesProduct("", 12));
}

TEST(PricingRule, ReaderAndWriter)
{
    const PricingRule empty = PricingRule::fromMap({});
    EXPECT_EQ(empty.discountType, "percent");
    EXPECT_EQ(empty.targetScope, "category");
    EXPECT_EQ(empty.weekdays, QList<int>({1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(empty.startTime, "17:00");
    EXPECT_EQ(empty.endTime, "20:00");
    EXPECT_TRUE(empty.isActive);

    // Days outside 1 to 7 are dropped and duplicates are kept, so [1,9,0,3,3] gives 1, 3, 3. A
    // value that is not a list gives all seven days, but "[]" stays empty, which isActiveAt also
    // treats as every day. A blank days_json passes on to days_of_week.
    const struct { QVariantMap map; QList<int> expected; } days[] = {
        {{{"days_json", "[1,9,0,3,3]"}}, {1, 3, 3}},
        {{{"days_json", R"(["3", 2.0, true, 5])"}}, {3, 5}},
        {{{"days_json", "abc"}}, {1, 2, 3, 4, 5, 6, 7}},
        {{{"days_json", "{\"a\":1}"}}, {1, 2, 3, 4, 5, 6, 7}},
        {{{"days_json", "[]"}}, {}},
        {{{"days_json", "  "}, {"days_of_week", QVariantList{6, "7"}}}, {6, 7}},
        {{{"days_of_week", "1,2"}}, {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto& c : days)
        EXPECT_EQ(PricingRule::fromMap(c.map).weekdays, c.expected) << c.map.value("days_json").toString().toStdString();

    // Only a numeric zero or a boolean false switches a rule off; the text "0" leaves it on.
    EXPECT_TRUE(PricingRule::fromMap({{"is_active", "0"}}).isActive);
    EXPECT_FALSE(PricingRule::fromMap({{"is_active", 0.0}}).isActive);
    EXPECT_FALSE(PricingRule::fromMap({{"is_active", false}}).isActive);
    EXPECT_FALSE(PricingRule::fromMap({{"is_active", 0}}).isActive);
    EXPECT_EQ(PricingRule::fromMap({{"target_product_id", "12"}}).targetProductId, 12);
    // The id accepts a whole number or a numeric text, but not a floating-point value, even one
    // without a fraction.
    EXPECT_FALSE(PricingRule::fromMap({{"target_product_id", 12.0}}).targetProductId.has_value());
    EXPECT_EQ(PricingRule::fromMap({{"target_product_id", 12}}).targetProductId, 12);
    EXPECT_EQ(PricingRule::fromMap({{"priority", 3.7}}).priority, 3);
    // Amounts and priorities given as text are refused. Falling back would silently turn a damaged
    // rule into a different discount.
    EXPECT_THROW(PricingRule::fromMap({{"discount_value", "20"}}), RecordFormatError);
    EXPECT_THROW(PricingRule::fromMap({{"priority", "1"}}), RecordFormatError);

    PricingRule r;
    r.id = "r1";
    r.name = "Happy hour";
    r.discountValue = 20;
    r.targetCategory = "Bières";
    r.weekdays = {5, 6};
    r.isActive = false;
    const QVariantMap map = r.toMap();
    EXPECT_EQ(map.size(), 12);
    EXPECT_EQ(map.value("days_json").toString(), "[5,6]");
    EXPECT_EQ(map.value("is_active"), QVariant(0));
    EXPECT_TRUE(map.value("target_product_id").isNull());
    EXPECT_EQ(PricingRule::fromMap(map).toMap(), map);
    EXPECT_EQ(PricingRule{}.toMap().value("days_json").toString(), "[1,2,3,4,5,6,7]");
}

TEST(ComboMenu, ReaderAndWriter)
{
    const ComboMenu empty = ComboMenu::fromMap({});
    EXPECT_EQ(empty.vatRate, 10);
    EXPECT_EQ(empty.category, "Menus & Formules");
    EXPECT_TRUE(empty.comboSlots.empty());
    EXPECT_TRUE(empty.isActive);

    // Only positive whole ids are kept, as a number or as text. The entries "x", -2, 0 and 2.0 are
    // skipped one by one without losing the rest of the list.
    const ComboSlot slot = ComboSlot::fromMap({{"allowed_product_ids", QVariantList{3, "4", "x", -2, 0, 2.0}}});
    EXPECT_EQ(slot.allowedProductIds, QList<qint64>({3, 4}));
    EXPECT_EQ(slot.name, "Choix");
    EXPECT_EQ(slot.quantity, 1);
    EXPECT_TRUE(slot.isRequired);
    EXPECT_FALSE(ComboSlot::fromMap({{"is_required", 0}}).isRequired);
    EXPECT_FALSE(ComboSlot::fromMap({{"is_required", false}}).isRequired);
    // The text "false" is not read as a boolean, so the slot stays required.
    EXPECT_TRUE(ComboSlot::fromMap({{"is_required", "false"}}).isRequired);
    EXPECT_EQ(ComboSlot::fromMap({{"quantity", 2.9}}).quantity, 2);
    EXPECT_THROW(ComboSlot::fromMap({{"quantity", "2"}}), RecordFormatError);
    EXPECT_THROW(ComboSlot::fromMap({{"allowed_product_ids", "3,4"}}), RecordFormatError);

    // The same faulty slot ends differently by route. Inside slots_json it empties the whole slot
    // list, while in a ready-made slots list the exception reaches the caller.
    const QString badSlot = R"([{"name":"Burger","allowed_product_ids":"3,4"}])";
    EXPECT_TRUE(ComboMenu::fromMap({{"slots_json", badSlot}}).comboSlots.empty());
    const QVariantList badList{QVariantMap{{"name", "Burger"}, {"allowed_product_ids", "3,4"}}};
    EXPECT_THROW(ComboMenu::fromMap({{"slots", badList}}), RecordFormatError);
    EXPECT_TRUE(ComboMenu::fromMap({{"slots_json", "[oops"}}).comboSlots.empty());
    // Entries that are not objects are skipped, so the 3 disappears and two slots remain.
    EXPECT_EQ(ComboMenu::fromMap({{"slots_json", R"([{"name":"A"}, 3, {"name":"B"}])"}}).comboSlots.size(), 2u);
    EXPECT_EQ(ComboMenu::fromMap({{"slots_json", " "}, {"slots", QVariantList{QVariantMap{{"name", "C"}}}}}).comboSlots[0].name,
              "C");
    EXPECT_THROW(ComboMenu::fromMap({{"price_ttc", "49"}}), RecordFormatError);

    ComboMenu menu;
    menu.id = "m1";
    menu.name = "Menu Burger";
    menu.priceTtc = 59.5;
    menu.colorHex = "#FF5722";
    ComboSlot burger;
    burger.name = "Burger";
    burger.allowedCategory = "Burgers";
    ComboSlot drink;
    drink.name = "Boisson";
    drink.allowedProductIds = {7, 8};
    drink.quantity = 2;
    drink.isRequired = false;
    menu.comboSlots = {burger, drink};
    const QVariantMap map = menu.toMap();
    EXPECT_EQ(map.size(), 10);
    // The text is compared literally, so the key order is part of the check: name comes first, not
    // alphabetical order. An unset category is written as null and an empty id list as [].
    EXPECT_EQ(map.value("slots_json").toString(),
              R"([{"name":"Burger","allowed_category":"Burgers","allowed_product_ids":[],"quantity":1,"is_required":true},)"
              R"({"name":"Boisson","allowed_category":null,"allowed_product_ids":[7,8],"quantity":2,"is_required":false}])");
    EXPECT_EQ(ComboMenu::fromMap(map).toMap(), map);
    EXPECT_EQ(drink.toMap().value("allowed_product_ids").toList().size(), 2);
    // A slot keeps its flag as a boolean, while the menu around it writes is_active as the number
    // 0.
    EXPECT_EQ(drink.toMap().value("is_required").typeId(), QMetaType::Bool);
    // The argument replaces only the active flag; the slots are carried over.
    const ComboMenu off = menu.copyWith(false);
    EXPECT_FALSE(off.isActive);
    EXPECT_EQ(off.toMap().value("is_active"), QVariant(0));
    EXPECT_EQ(off.comboSlots.size(), 2u);
}
