/*
 * Checks the map form of three stock records: each is built with fromMap from loosely typed
 * values, inspected field by field, then written with toMap. The shared pattern is a round trip,
 * where reading a written map and writing it again must give an equal map. A record without an id
 * leaves that key out, so the expected map sizes differ by one before and after an id is set.
 * Quantities and month counts given as text raise RecordFormatError instead of being defaulted.
 * The lot tests also tie expiry to the current calendar date.
 */
#include <gtest/gtest.h>

#include "models/product_lot.h"
#include "models/product_serial.h"
#include "models/product_variant.h"
#include "models/record_reading.h"
#include "utils/iso_date_time.h"

TEST(ProductVariant, LabelsFlagsAndIds)
{
    // The separator appears only when both parts hold text, so a size of one blank with "Rouge"
    // gives "Rouge" and not " / Rouge".
    const struct { const char* size; const char* colour; const char* label; } labels[] = {
        {"M", "Noir", "M / Noir"}, {" ", "Rouge", "Rouge"}, {"42", "", "42"}, {"", "", ""},
    };
    for (const auto& c : labels) {
        ProductVariant v;
        v.size_label = c.size;
        v.color_label = c.colour;
        EXPECT_EQ(v.displayLabel(), c.label);
    }
    // A missing flag means active, but a flag that is present has to be a true value: the text "1"
    // reads as inactive.
    EXPECT_FALSE(ProductVariant::fromMap({{"is_active", 0}}).is_active);
    EXPECT_TRUE(ProductVariant::fromMap({}).is_active);
    EXPECT_FALSE(ProductVariant::fromMap({{"is_active", "1"}}).is_active);
    EXPECT_TRUE(ProductVariant::fromMap({{"is_active", true}}).is_active);
    // The parent id is lenient where stock_reel is strict: "17" reads as 17 and "x" becomes 0,
    // while the text "3" for a stock figure throws.
    EXPECT_EQ(ProductVariant::fromMap({{"parent_product_id", "17"}}).parent_product_id, 17);
    EXPECT_EQ(ProductVariant::fromMap({{"parent_product_id", "x"}}).parent_product_id, 0);
    EXPECT_THROW(ProductVariant::fromMap({{"stock_reel", "3"}}), RecordFormatError);

    // A blank barcode becomes no value at all, yet its key is still written with a null, so it
    // counts among the eleven entries.
    const ProductVariant blank = ProductVariant::fromMap({{"barcode", "  "}, {"parent_product_id", 3}});
    EXPECT_FALSE(blank.barcode);
    const QVariantMap m = blank.toMap();
    EXPECT_FALSE(m.contains("id"));
    EXPECT_TRUE(m.contains("barcode"));
    EXPECT_TRUE(m.value("barcode").isNull());
    EXPECT_EQ(m.size(), 11);

    ProductVariant stored = blank;
    stored.id = 8;
    stored.price_ttc_override = 129.0;
    EXPECT_EQ(stored.toMap().size(), 12);
    EXPECT_EQ(ProductVariant::fromMap(stored.toMap()).toMap(), stored.toMap());
}

TEST(ProductLot, DaysUntilExpiryByCalendarDate)
{
    const QDate today = QDate::currentDate();
    // Days are counted between dates, not in spans of 24 hours: 23:59 yesterday is -1 and 00:01
    // tomorrow is 1, however few hours away they are. Any time today gives 0, which is not yet
    // expired.
    const struct { QDateTime expiry; int days; } cases[] = {
        {QDateTime(today.addDays(-1), QTime(23, 59)), -1},
        {QDateTime(today, QTime(0, 0)), 0},
        {QDateTime(today, QTime(23, 59, 59)), 0},
        {QDateTime(today.addDays(1), QTime(0, 1)), 1},
        {QDateTime(today.addDays(30), QTime(12, 0)), 30},
    };
    for (const auto& c : cases) {
        const ProductLot lot = ProductLot::fromMap({{"expiry_date", IsoDateTime::toText(c.expiry)}});
        EXPECT_EQ(lot.daysUntilExpiry(), c.days) << c.expiry.toString().toStdString();
        EXPECT_EQ(lot.isExpired(), c.days < 0);
    }
    // A date without a time part is accepted too.
    EXPECT_EQ(ProductLot::fromMap({{"expiry_date", today.addDays(2).toString(Qt::ISODate)}}).daysUntilExpiry(), 2);
}

TEST(ProductLot, UnreadableExpiryCountsAsExpiredAndStaysSo)
{
    // Unreadable text, blank text, a missing value and a number all take the same path: expired,
    // with a negative day count.
    for (const QVariant& bad : {QVariant("31/12/2099"), QVariant("garbage"), QVariant(""), QVariant(), QVariant(42)}) {
        const ProductLot lot = ProductLot::fromMap({{"product_id", 5}, {"expiry_date", bad}, {"qty_remaining", 10}});
        EXPECT_TRUE(lot.isExpired()) << bad.toString().toStdString();
        EXPECT_LT(lot.daysUntilExpiry(), 0);
        // Written back and read again, the lot must not turn into a fresh one.
        const ProductLot again = ProductLot::fromMap(lot.toMap());
        EXPECT_TRUE(again.isExpired()) << bad.toString().toStdString();
        // The key is written as text even when the input was null or the number 42, which keeps
        // the lot unreadable, and so expired, on the next read.
        EXPECT_EQ(lot.toMap().value("expiry_date").typeId(), QMetaType::QString);
    }
    EXPECT_EQ(ProductLot::fromMap({{"expiry_date", "31/12/2099"}}).toMap().value("expiry_date"), QVariant("31/12/2099"));
}

TEST(ProductLot, MapForm)
{
    ProductLot lot = ProductLot::fromMap({{"product_id", "9"}, {"lot_number", " L-42 "},
                                          {"expiry_date", "2030-05-01T00:00:00.000"}, {"qty_remaining", 12.5}});
    EXPECT_EQ(lot.product_id, 9);
    // No warehouse was given, so this is the default.
    EXPECT_EQ(lot.warehouse_id, 1);
    EXPECT_EQ(lot.lot_number, "L-42");
    EXPECT_FALSE(lot.toMap().contains("id"));
    EXPECT_EQ(lot.toMap().size(), 7);
    lot.id = 3;
    EXPECT_EQ(ProductLot::fromMap(lot.toMap()).toMap(), lot.toMap());
    EXPECT_THROW(ProductLot::fromMap({{"qty_remaining", "1"}}), RecordFormatError);
}

TEST(ProductSerial, ReaderDefaultsAndAlternateKey)
{
    // The camel-case key is accepted in place of serial_number. Blank text counts as missing:
    // status falls back to "in_stock" and imei2 stays empty.
    const ProductSerial s = ProductSerial::fromMap({{"serialNumber", " 3520000000000 "}, {"status", "  "},
                                                    {"imei2", " "}, {"sold_at", "never"}});
    EXPECT_EQ(s.serial_number, "3520000000000");
    EXPECT_EQ(s.status, "in_stock");
    EXPECT_FALSE(s.imei2);
    EXPECT_EQ(s.warranty_months, 12);
    EXPECT_FALSE(s.sold_at.isValid());
    // With both spellings present, the snake-case key wins.
    EXPECT_EQ(ProductSerial::fromMap({{"serial_number", "A"}, {"serialNumber", "B"}}).serial_number, "A");
    // A status outside the usual ones is kept as it is, not replaced by the default.
    EXPECT_EQ(ProductSerial::fromMap({{"status", "rma"}}).status, "rma");
    EXPECT_THROW(ProductSerial::fromMap({{"warranty_months", "6"}}), RecordFormatError);

    ProductSerial sold = s;
    sold.id = "SER-1";
    sold.status = "sold";
    sold.sale_id = "sale-1";
    sold.customer_id = 4;
    sold.sold_at = QDateTime(QDate(2024, 7, 1), QTime(15, 30));
    const QVariantMap m = sold.toMap();
    EXPECT_EQ(m.size(), 12);
    EXPECT_TRUE(m.value("imei2").isNull());
    EXPECT_EQ(ProductSerial::fromMap(m).toMap(), m);
}
