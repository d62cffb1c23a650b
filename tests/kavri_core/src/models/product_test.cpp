/*
 * Tests Product from its map form to the answers it derives from its fields. Reading is lenient:
 * most unsuitable values fall back to a default, though an out-of-range service flag throws. The
 * later tests set fields directly and check phone detection, pack pricing and the EAN-13 code for
 * labels, which depends on the id when the barcode cannot be used.
 */
#include <gtest/gtest.h>

#include "models/product.h"
#include "models/record_reading.h"
#include "utils/ean_barcode_helper.h"

namespace {
// The id is fixed at 7 because the generated label code depends on it.
Product article(const QString& category, const QString& label, const QString& ref)
{
    Product p;
    p.id = 7;
    p.category = category;
    p.label = label;
    p.ref = ref;
    return p;
}
} // namespace

TEST(Product, ReaderTakesTextLeniently)
{
    struct Case { const char* name; QVariantMap row; double priceHt; double vat; qint64 service; qint64 id; };
    // The expected columns are price, VAT, service flag and id. A price in text is read when it
    // stands alone, but after an unreadable price_ht just a numeric price takes over: 10 gives 10,
    // "10" gives 0. Unreadable VAT becomes 20. The service flag is read from text under
    // fk_product_type but not under is_service, and a real 42.0 is no valid id.
    const Case cases[] = {
        {"price text", {{"price", "12.5"}}, 12.5, 20, 0, 0},
        {"price_ht bad, price number", {{"price_ht", "abc"}, {"price", 10}}, 10, 20, 0, 0},
        {"price_ht bad, price text", {{"price_ht", "abc"}, {"price", "10"}}, 0, 20, 0, 0},
        {"tva_tx text", {{"tva_tx", "5.5"}}, 0, 5.5, 0, 0},
        {"vat_rate bad", {{"vat_rate", "x"}}, 0, 20, 0, 0},
        {"fk_product_type text", {{"fk_product_type", "1"}}, 0, 20, 1, 0},
        {"is_service text", {{"is_service", "1"}}, 0, 20, 0, 0},
        {"is_service two", {{"is_service", 2}}, 0, 20, 2, 0},
        {"id text", {{"id", "42"}}, 0, 20, 0, 42},
        {"id bad text", {{"id", "x42"}}, 0, 20, 0, 0},
        {"id real", {{"id", 42.0}}, 0, 20, 0, 0},
    };
    for (const Case& c : cases) {
        const Product p = Product::fromMap(c.row);
        EXPECT_DOUBLE_EQ(p.priceHt, c.priceHt) << c.name;
        EXPECT_DOUBLE_EQ(p.vatRate, c.vat) << c.name;
        EXPECT_EQ(p.isService, c.service) << c.name;
        EXPECT_EQ(p.id, c.id) << c.name;
    }
    // The word NULL counts as no barcode, even with spaces and in capitals. A path under
    // assets/images/products is dropped while a file path is kept, trimmed. With cost_price null,
    // the cost comes from pmp, here 4.5.
    const Product p = Product::fromMap({{"barcode", "  NULL "}, {"pack_barcode", " 123 "},
                                        {"image_path", "assets/images/products/a.png"}, {"min_stock_alert", "3"},
                                        {"pack_qty", ""}, {"cost_price", QVariant()}, {"pmp", 4.5}});
    EXPECT_FALSE(p.barcode);
    EXPECT_EQ(p.packBarcode, "123");
    EXPECT_FALSE(p.imagePath);
    EXPECT_DOUBLE_EQ(p.minStockAlert, 3);
    EXPECT_DOUBLE_EQ(p.packQty, 0);
    EXPECT_DOUBLE_EQ(p.costPriceHt, 4.5);
    EXPECT_EQ(p.category, "Général");
    EXPECT_EQ(Product::fromMap({{"image_path", "  /tmp/x.png "}}).imagePath, "/tmp/x.png");
}

TEST(Product, FlagsAreTrueOnlyForOneOrTrue)
{
    for (const QVariant& v : {QVariant(1), QVariant(1.0), QVariant(true)})
        EXPECT_TRUE(Product::fromMap({{"is_86", v}}).is86) << v.toString().toStdString();
    // Text "1" and the number 2 do not set the flag, unlike is_service above, which keeps a 2.
    for (const QVariant& v : {QVariant("1"), QVariant(2), QVariant(false), QVariant()})
        EXPECT_FALSE(Product::fromMap({{"is_86", v}}).is86) << v.toString().toStdString();
}

TEST(Product, MapFormHasTheTwentyNineColumnsAndRoundTrips)
{
    Product p = article("Téléphonie", "iPhone 15", "IPH-15");
    p.barcode = "6110064971704";
    p.supplierId = 3;
    p.trackLots = true;
    p.priceTtc = 120;
    p.priceHt = 100;
    p.vatRate = 20;
    const QVariantMap m = p.toMap();
    // Fails when a column is added or removed, a reminder to keep the reader and the writer in
    // step.
    EXPECT_EQ(m.size(), 29);
    EXPECT_EQ(m.value("track_lots"), QVariant(1));
    EXPECT_EQ(m.value("track_imei"), QVariant(0));
    // An unset optional is written as a null under its key, not left out.
    EXPECT_TRUE(m.contains("warehouse_id"));
    EXPECT_TRUE(m.value("warehouse_id").isNull());
    const Product back = Product::fromMap(m);
    // Comparing maps covers all written columns at once.
    EXPECT_EQ(back.toMap(), m);
}

TEST(Product, PhoneTestPrefersAccessoryWords)
{
    // "Coque" outweighs both the phone category and the iPhone in the label.
    EXPECT_FALSE(article("Smartphones", "Coque iPhone 15", "C1").isPhone());
    // The ref alone is enough, whatever its case.
    EXPECT_TRUE(article("Divers", "Appareil", "iph-15").isPhone());
    EXPECT_TRUE(article("Smartphones", "Modèle X", "X1").isPhone());
    EXPECT_TRUE(article("Divers", "Samsung Galaxy S24", "S24").isPhone());
    EXPECT_FALSE(article("Divers", "Chaise", "CH1").isPhone());
    Product tracked = article("Accessoires", "Câble", "C2");
    // IMEI tracking decides before the words do, so even an accessory counts as a phone.
    tracked.trackImei = true;
    EXPECT_TRUE(tracked.isPhone());
}

TEST(Product, PackPricingNeedsBarcodeMoreThanOneUnitAndAPrice)
{
    Product p;
    p.packBarcode = "123";
    p.packQty = 6;
    p.packPriceTtc = 30;
    EXPECT_TRUE(p.hasPackPricing());
    p.packQty = 1;
    EXPECT_FALSE(p.hasPackPricing());
    // Restores a valid quantity so that the blank barcode is the sole reason for the refusal.
    p.packQty = 6;
    p.packBarcode = "  ";
    EXPECT_FALSE(p.hasPackPricing());
}

TEST(Product, LabelCodeIsStable)
{
    Product p = article("Divers", "Stylo", "ST-1");
    // Dashes are removed first; the 13 digits left have a correct check digit and are used as they
    // are.
    p.barcode = "611-006497-1704";
    EXPECT_EQ(p.effectiveBarcodeEan(), "6110064971704");
    // Twelve digits get their check digit: 25 from the odd positions plus 3 x 17 from the even
    // ones is 76, and 4 more reach 80.
    p.barcode = "611006497170";
    EXPECT_EQ(p.effectiveBarcodeEan(), "6110064971704");
    // The check digit should be 4, so this code is not used and a valid one starting with 611
    // takes its place.
    p.barcode = "6110064971705";
    const QString fromDigits = p.effectiveBarcodeEan();
    EXPECT_TRUE(EanBarcodeHelper::isValidEan13(fromDigits));
    EXPECT_TRUE(fromDigits.startsWith("611"));
    EXPECT_NE(fromDigits, "6110064971705");
    // With no digits to use, the code is the same as with no barcode at all, and it changes with
    // the id.
    p.barcode = "ABC";
    const QString generated = p.effectiveBarcodeEan();
    EXPECT_TRUE(EanBarcodeHelper::isValidEan13(generated));
    EXPECT_EQ(generated, p.effectiveBarcodeEan());
    p.barcode.reset();
    EXPECT_EQ(generated, p.effectiveBarcodeEan());
    p.id = 8;
    EXPECT_NE(generated, p.effectiveBarcodeEan());
}

TEST(Product, AServiceFlagBeyondTheIntegerRangeIsAFormatErrorNotAWrappedValue)
{
    // Both values lie outside the 64-bit range of about 9.2e18 either way, where converting a
    // double to an integer is undefined in C++. Inside the range, fractions are cut off, so 0.4
    // gives 0.
    EXPECT_THROW(Product::fromMap({{"is_service", 8e88}}), RecordFormatError);
    EXPECT_THROW(Product::fromMap({{"is_service", -1e19}}), RecordFormatError);
    EXPECT_EQ(Product::fromMap({{"is_service", 1.0}}).isService, 1);
    EXPECT_EQ(Product::fromMap({{"is_service", 0.4}}).isService, 0);
}
