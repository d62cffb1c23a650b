/*
 * Checks a cart line from construction to storage: its unit price, discounts, tax split, serial
 * numbers, kitchen state and map form. A line is built from a product, a quantity and a set of
 * optional values; the constructor settles the unit price and brings discount percent and amount
 * into step, and the totals follow from those. Reading a stored line is strict about the figures
 * that decide money and lenient about descriptive fields. A line that cannot be read can still be
 * kept, flagged by its note, through a separate path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QJsonDocument>

#include "models/cart_item.h"
#include "models/record_reading.h"

namespace {

// Derives priceHt from the other two figures, so a price of 12 at 20 percent gives 10.
Product article(double priceTtc, double vatRate = 20, const QString& category = "Divers")
{
    Product p;
    p.id = 11;
    p.ref = "A-11";
    p.label = "Article";
    p.category = category;
    p.priceTtc = priceTtc;
    p.vatRate = vatRate;
    p.priceHt = priceTtc / (1 + vatRate / 100);
    return p;
}

// The id serves as the name as well, and all options share one group.
ProductModifier option(const char* id, double delta)
{
    ProductModifier m;
    m.id = id;
    m.group_id = "g";
    m.name = id;
    m.price_delta = delta;
    return m;
}

} // namespace

TEST(CartItem, PriceArithmeticTable)
{
    struct Case {
        const char* name;
        double unit, qty, vat;
        DiscountType type;
        double percent, amount;
        bool comp;
        // Empty means the product's own rate applies; 0.0 is a real rate, and the row "override 0"
        // has no tax at all.
        std::optional<double> override_;
        double discounted, ttc, ht, tva;
    };
    // In the first row 120 less 10 percent is 108, twice that is 216, and dividing by 1.2 leaves
    // 180 and 36 of tax. An amount comes off each unit before the quantity: 15 off 10 gives 0 for
    // both units, where taking it off the whole line would leave 5. A negative quantity turns the
    // totals negative but not the unit price.
    const Case cases[] = {
        {"ten percent off two", 120, 2, 20, DiscountType::percentage, 10, 0, false, {}, 108, 216, 180, 36},
        {"no discount", 50, 3, 20, DiscountType::percentage, 0, 0, false, {}, 50, 150, 125, 25},
        {"amount 30 of 120", 120, 1, 20, DiscountType::amount, 0, 30, false, {}, 90, 90, 75, 15},
        {"amount above price", 10, 2, 20, DiscountType::amount, 0, 15, false, {}, 0, 0, 0, 0},
        {"negative price ignores discount", -20, 1, 20, DiscountType::percentage, 50, 0, false, {}, -20, -20,
         -20 / 1.2, -20 + 20 / 1.2},
        {"negative quantity", 12, -1, 20, DiscountType::percentage, 0, 0, false, {}, 12, -12, -10, -2},
        {"offered", 120, 2, 20, DiscountType::percentage, 10, 0, true, {}, 0, 0, 0, 0},
        {"override 0", 120, 1, 20, DiscountType::percentage, 0, 0, false, 0.0, 120, 120, 120, 0},
        {"override 10", 110, 1, 20, DiscountType::percentage, 0, 0, false, 10.0, 110, 110, 100, 10},
        {"vat 0", 40, 1.5, 0, DiscountType::percentage, 0, 0, false, {}, 40, 60, 60, 0},
        {"percent above 100 not clamped by the getter", 10, 1, 0, DiscountType::percentage, 150, 0, false, {}, -5, -5,
         -5, 0},
    };
    for (const Case& c : cases) {
        CartItem::Init init;
        init.customUnitPriceTtc = c.unit;
        init.discountType = c.type;
        init.discountPercent = c.percent;
        init.discountAmount = c.amount;
        init.isComp = c.comp;
        init.vatRateOverride = c.override_;
        const CartItem line(article(c.unit, c.vat), c.qty, init);
        // Dividing by 1.2 is not exact in binary, so the figures are compared within a tiny
        // margin.
        EXPECT_NEAR(line.unitPriceDiscountedTtc(), c.discounted, 1e-9) << c.name;
        EXPECT_NEAR(line.totalTtc(), c.ttc, 1e-9) << c.name;
        EXPECT_NEAR(line.totalHt(), c.ht, 1e-9) << c.name;
        EXPECT_NEAR(line.totalVat(), c.tva, 1e-9) << c.name;
    }
}

TEST(CartItem, ConstructionNormalisesPriceAndDiscount)
{
    // Without a custom price the options are added to the product price: 50 + 5 + 2.5.
    const CartItem withOptions(article(50), 1, {.selectedModifiers = {option("a", 5), option("b", 2.5)}});
    EXPECT_DOUBLE_EQ(withOptions.unitPriceTtc, 57.5);
    // A custom price is final, and the option's 5 is not added to it.
    const CartItem custom(article(50), 1, {.customUnitPriceTtc = 40, .selectedModifiers = {option("a", 5)}});
    EXPECT_DOUBLE_EQ(custom.unitPriceTtc, 40);

    // The missing half of the discount is worked out from the given one: 30 of 120 is 25 percent,
    // and below, 10 percent is 12.
    const CartItem amount(article(120), 1, {.discountAmount = 30, .discountType = DiscountType::amount});
    EXPECT_DOUBLE_EQ(amount.discountPercent, 25);
    const CartItem percent(article(120), 1, {.discountPercent = 10});
    EXPECT_DOUBLE_EQ(percent.discountAmount, 12);
    // When both are given the percent is kept as it is, though 30 of 120 would make 25.
    const CartItem both(article(120), 1, {.discountPercent = 5, .discountAmount = 30, .discountType = DiscountType::amount});
    EXPECT_DOUBLE_EQ(both.discountPercent, 5);
    // 30 off 10 would be 300 percent; the derived percent stops at 100.
    const CartItem huge(article(10), 1, {.discountAmount = 30, .discountType = DiscountType::amount});
    EXPECT_DOUBLE_EQ(huge.discountPercent, 100);
}

TEST(CartItem, SetDiscountClamps)
{
    CartItem line(article(80), 1);
    // Unlike the getter, the setter clamps: percent to 0..100, amount to 0..unit price. Each call
    // also recomputes the other figure, so 150 becomes 100 percent and 80 off.
    line.setDiscount(DiscountType::percentage, 150);
    EXPECT_DOUBLE_EQ(line.discountPercent, 100);
    EXPECT_DOUBLE_EQ(line.discountAmount, 80);
    line.setDiscount(DiscountType::amount, 20);
    EXPECT_DOUBLE_EQ(line.discountAmount, 20);
    EXPECT_DOUBLE_EQ(line.discountPercent, 25);
    line.setDiscount(DiscountType::amount, 500);
    EXPECT_DOUBLE_EQ(line.discountAmount, 80);
    line.setDiscount(DiscountType::percentage, -3);
    EXPECT_DOUBLE_EQ(line.discountPercent, 0);
    line.clearDiscount();
    EXPECT_EQ(line.discountType, DiscountType::percentage);
    EXPECT_DOUBLE_EQ(line.discountAmount, 0);

    CartItem free(article(0), 1);
    // The percent is a share of the price, so a zero price needs its own answer instead of a
    // division by zero.
    free.setDiscount(DiscountType::amount, 5);
    EXPECT_DOUBLE_EQ(free.discountAmount, 0);
    EXPECT_DOUBLE_EQ(free.discountPercent, 0);
    CartItem refund(article(-10), 1);
    // A negative price cannot serve as the upper limit of an amount, so the discount stays at
    // zero.
    refund.setDiscount(DiscountType::amount, 5);
    EXPECT_DOUBLE_EQ(refund.discountAmount, 0);
}

TEST(CartItem, SerialNumbers)
{
    // Numbers are trimmed, blanks dropped and duplicates merged. "A1" is already in the list, so
    // it keeps its second place and the first entry, "A2", is the line's single serial number.
    CartItem line(article(10), 1, {.serialNumber = QString("  A1 "), .serialNumbers = {"A2", "A1", " "}});
    EXPECT_EQ(line.serialNumbers, QStringList({"A2", "A1"}));
    EXPECT_EQ(line.serialNumber(), "A2");
    EXPECT_EQ(line.toMap().value("serial_number"), QVariant("A2"));
    // Replaces the first number and leaves the others; a blank one, below, empties the whole list.
    line.setSerialNumber(" B1 ");
    EXPECT_EQ(line.serialNumbers, QStringList({"B1", "A1"}));
    line.setSerialNumber("  ");
    EXPECT_TRUE(line.serialNumbers.isEmpty());
    EXPECT_FALSE(line.serialNumber());
    EXPECT_FALSE(line.hasImei());

    const CartItem single(article(10), 1, {.serialNumber = QString("S1")});
    EXPECT_EQ(single.effectiveSerialNumbers(), QStringList({"S1"}));

    Product phone = article(3000, 20, "Smartphones");
    // This category needs one number per unit, so two phones with one number are incomplete, and a
    // quantity of 1.5 cannot be matched. Other articles, such as the five at the end, need none.
    EXPECT_FALSE(CartItem(phone, 2, {.serialNumbers = {"IMEI1"}}).hasCompleteImeis());
    EXPECT_TRUE(CartItem(phone, 2, {.serialNumbers = {"IMEI1", "IMEI2"}}).hasCompleteImeis());
    EXPECT_FALSE(CartItem(phone, 1.5, {.serialNumbers = {"IMEI1"}}).hasCompleteImeis());
    EXPECT_TRUE(CartItem(article(10), 5).hasCompleteImeis());
}

TEST(CartItem, HospitalitySignatureAndKitchenProgress)
{
    // The same options in another order must give the same signature, so they are sorted before
    // being joined.
    const CartItem ab(article(10), 1, {.selectedModifiers = {option("a", 5), option("b", 0)}});
    const CartItem ba(article(10), 1, {.selectedModifiers = {option("b", 0), option("a", 5)}});
    EXPECT_EQ(ab.hospitalitySignature(), ba.hospitalitySignature());
    EXPECT_EQ(ab.hospitalitySignature(), "11::main::a:a:5.00|b:b:0.00::::0::0::0");
    EXPECT_NE(ab.hospitalitySignature(), CartItem(article(10), 1, {.selectedModifiers = {option("a", 5), option("b", 0)},
                                                                  .seatNumber = 2})
                                             .hospitalitySignature());
    // A variant adds a tail to the signature that lines without one do not carry.
    EXPECT_EQ(CartItem(article(10), 1, {.variantId = 4}).hospitalitySignature(), "11::main::::::0::0::0::v4::l0");

    // Sending more than the quantity still counts as fully sent, but a line with quantity 0 does
    // not.
    EXPECT_TRUE(CartItem(article(10), 2, {.sentToKitchenQty = 3}).isFullySentToKitchen());
    EXPECT_FALSE(CartItem(article(10), 2, {.sentToKitchenQty = 1}).isFullySentToKitchen());
    EXPECT_FALSE(CartItem(article(10), 0, {.sentToKitchenQty = 1}).isFullySentToKitchen());
}

TEST(CartItem, LineMapKeysAndRoundTrip)
{
    const CartItem bare(article(120), 2, {.isComp = true});
    const QVariantMap map = bare.toMap();
    // These keys are left out when they have no value, while an unset note is written as null.
    for (const char* key : {"line_id", "serial_numbers", "variant_id", "variant_label", "lot_id", "lot_number"})
        EXPECT_FALSE(map.contains(key)) << key;
    EXPECT_EQ(map.size(), 24);
    EXPECT_TRUE(map.value("note").isNull());
    // value() on a missing key is null as well, so the check above does not prove that the key is
    // there.
    EXPECT_TRUE(map.contains("note"));
    EXPECT_EQ(map.value("modifiers_json"), QVariant("[]"));
    EXPECT_DOUBLE_EQ(map.value("unit_price_ttc").toDouble(), 120);
    // Offering the line brings the totals to zero but keeps the unit price of 120.
    EXPECT_DOUBLE_EQ(map.value("total_ttc").toDouble(), 0);
    EXPECT_DOUBLE_EQ(map.value("total_ht").toDouble(), 0);
    EXPECT_EQ(map.value("is_comp"), QVariant(1));

    // Designated initialisers must follow the order in which the members are declared. Padded
    // texts such as " XL " are there to be trimmed.
    const CartItem full(article(50, 20), 1.5,
                        {.discountPercent = 10, .serialNumbers = {"X1"}, .variantId = 3, .variantLabel = QString(" XL "),
                         .lotId = 9, .lotNumber = QString("L-9"), .note = QString("sans sel"),
                         .selectedModifiers = {option("a", 5)}, .course = CourseType::dessert, .isHeld = true,
                         .seatNumber = 2, .vatRateOverride = 10.0, .compReason = QString("x"),
                         .lineId = QString(" id-1 ")});
    const QString text = CartItem::encodeLineList({full});
    // A QVariantMap sorts its keys, so line_id in front shows that the encoder writes them in an
    // order of its own.
    EXPECT_TRUE(text.startsWith(R"([{"line_id":"id-1","product_id":11,)")) << text.toStdString();
    const QVariantMap written = QJsonDocument::fromJson(text.toUtf8()).toVariant().toList().first().toMap();
    EXPECT_EQ(written.value("variant_label"), QVariant("XL"));
    // The line's override of 10 is written, not the product's 20.
    EXPECT_DOUBLE_EQ(written.value("vat_rate").toDouble(), 10);
    // The delta keeps its decimal point, 5.0, where Qt's own JSON writer would print 5.
    EXPECT_EQ(written.value("modifiers_json").toString(),
              R"([{"id":"a","group_id":"g","name":"a","price_delta":5.0,"is_default":0,"max_qty":1}])");

    const CartItem back = CartItem::fromMap(written, article(50, 20));
    EXPECT_EQ(back.toMap(), full.toMap());
    EXPECT_EQ(back.course, CourseType::dessert);
    EXPECT_EQ(back.selectedModifiers.size(), 1);
    // The stored 55 already includes the option, which must not be added a second time on reading.
    EXPECT_DOUBLE_EQ(back.unitPriceTtc, full.unitPriceTtc);
}

TEST(CartItem, ReaderRules)
{
    const QVariantMap base{{"quantity", 1}, {"unit_price_ttc", 12.0}};
    QVariantMap m = base;
    m["vat_rate"] = 10;
    const CartItem relabelled = CartItem::fromMap(m, article(11, 20));
    // The line's own copy of the product takes the stored rate, and its priceHt is worked out
    // again: 11 / 1.1 = 10.
    EXPECT_DOUBLE_EQ(relabelled.product.vatRate, 10);
    EXPECT_DOUBLE_EQ(relabelled.product.priceHt, 10);
    // A difference this small counts as the same rate, so the product keeps its original 11 / 1.2.
    m["vat_rate"] = 20.0005;
    EXPECT_DOUBLE_EQ(CartItem::fromMap(m, article(11, 20)).product.priceHt, 11 / 1.2);

    m = base;
    // The single number is not in this list, so it goes to the front; " S1 " and "S1" merge and
    // the null is skipped.
    m["serial_numbers"] = R"([" S1 ", null, "S1", "S2"])";
    m["serialNumber"] = "S0";
    m["variantId"] = "7";
    // The text "1" does not count as true here; the flag is written as a number.
    m["is_held"] = "1";
    m["course"] = "BOISSONS";
    // The spelling must match exactly, so the capital letter makes this fall back to percentage,
    // whereas the course above is read in capitals.
    m["discount_type"] = "Amount";
    m["modifiers_json"] = R"([{"id":"a","price_delta":"5"}])";
    const CartItem read = CartItem::fromMap(m, article(12));
    EXPECT_EQ(read.serialNumbers, QStringList({"S0", "S1", "S2"}));
    EXPECT_EQ(read.variantId, 7);
    EXPECT_FALSE(read.isHeld);
    EXPECT_EQ(read.course, CourseType::drinks);
    EXPECT_EQ(read.discountType, DiscountType::percentage);
    EXPECT_TRUE(read.selectedModifiers.isEmpty()) << "a broken modifier list gives no modifiers";

    m = base;
    m["serial_numbers"] = "not json";
    m["modifiers_json"] = "{";
    EXPECT_TRUE(CartItem::fromMap(m, article(12)).serialNumbers.isEmpty());

    // The quantity must be present and be a number. Text is refused, for the discount percent too,
    // instead of being converted.
    EXPECT_THROW(CartItem::fromMap({{"unit_price_ttc", 1}}, article(1)), RecordFormatError);
    EXPECT_THROW(CartItem::fromMap({{"quantity", "1"}, {"unit_price_ttc", 1}}, article(1)), RecordFormatError);
    m = base;
    m["discount_percent"] = "10";
    EXPECT_THROW(CartItem::fromMap(m, article(1)), RecordFormatError);
}

TEST(CartItem, CopyWithKeepsPriceAndPairsSerials)
{
    CartItem line(article(50), 1, {.serialNumber = QString("S1"), .selectedModifiers = {option("a", 5)},
                                    .seatNumber = 3});
    EXPECT_DOUBLE_EQ(line.unitPriceTtc, 55);
    const CartItem moved = line.copyWith({.product = article(80), .quantity = 2});
    // The unit price of 55 is carried over: neither the new product's 80 nor the option changes
    // it.
    EXPECT_DOUBLE_EQ(moved.unitPriceTtc, 55);
    EXPECT_EQ(moved.seatNumber, 3);
    EXPECT_EQ(moved.serialNumbers, QStringList({"S1"}));
    const CartItem reserial = line.copyWith({.serialNumbers = QStringList{"T1", "T2"}});
    // A new list replaces the old one entirely, S1 included.
    EXPECT_EQ(reserial.serialNumbers, QStringList({"T1", "T2"}));
    const CartItem discounted = line.copyWith({.discountPercent = 10.0});
    // 10 percent of the unit price of 55, recomputed for the copy.
    EXPECT_DOUBLE_EQ(discounted.discountAmount, 5.5);
}

TEST(CartItem, StoredLinesWithFiguresNoTicketHoldsAreUnreadableAndKeptFlagged)
{
    Product product;
    product.id = 4;
    product.label = QStringLiteral("Café");
    product.priceTtc = 12;
    product.vatRate = 20;
    const QVariantMap good{{"product_id", 4}, {"quantity", 2}, {"unit_price_ttc", 12.0}};
    // Shows that the base line is readable, so each failure below comes from the one value
    // replaced.
    EXPECT_NO_THROW(CartItem::fromMap(good, product));
    // Some values are not finite and others are finite but out of range, so a test for infinity
    // and NaN alone would let several through.
    const struct {
        const char* key;
        QVariant value;
    } bad[] = {
        {"quantity", 93e18},
        {"quantity", 1e300},
        {"quantity", std::numeric_limits<double>::quiet_NaN()},
        {"unit_price_ttc", std::numeric_limits<double>::infinity()},
        {"unit_price_ttc", 1e12},
        {"discount_percent", 150.0},
        {"discount_amount", 1e300},
        {"sent_to_kitchen_qty", 1e300},
        {"vat_rate_override", -5.0},
    };
    for (const auto& c : bad) {
        QVariantMap line = good;
        line.insert(QLatin1String(c.key), c.value);
        EXPECT_THROW(CartItem::fromMap(line, product), RecordFormatError) << c.key;
        // The same line is kept instead of being lost, with a note that marks it and figures that
        // can still be summed.
        const CartItem kept = CartItem::unreadable(line, product);
        EXPECT_EQ(kept.note, CartItem::unreadableNote()) << c.key;
        EXPECT_TRUE(std::isfinite(kept.totalTtc())) << c.key;
        EXPECT_GT(kept.quantity, 0) << c.key;
    }
    QVariantMap nanQuantity = good;
    nanQuantity.insert("quantity", std::numeric_limits<double>::quiet_NaN());
    // A quantity that is no number becomes 1, while the unit price, which was readable, keeps its
    // 12.
    EXPECT_EQ(CartItem::unreadable(nanQuantity, product).quantity, 1);
    EXPECT_EQ(CartItem::unreadable(nanQuantity, product).unitPriceTtc, 12.0);
}
