/*
 * Moves product returns and store vouchers between QVariantMap rows and typed records and checks
 * both directions. The readers supply defaults for absent values, tolerate some malformed ones and
 * throw RecordFormatError for others, so the tests fix which column gets which treatment. The
 * round trips compare toMap output before and after a read. The voucher tests also fix when a
 * voucher may be spent and what its redeemed copy keeps.
 */
#include <gtest/gtest.h>

#include "app/models/product_return.h"
#include "models/record_reading.h"
#include "app/models/store_voucher.h"

TEST(ProductReturn, ReaderDefaultsAndFlag)
{
    const ProductReturn r = ProductReturn::fromMap({{"created_at", ""}});
    EXPECT_DOUBLE_EQ(r.quantity, 1);
    EXPECT_EQ(r.customer_name, "Client Passager");
    EXPECT_EQ(r.reason, QStringLiteral("SAV / Défectueux"));
    EXPECT_EQ(r.cashier_name, "Caissier");
    EXPECT_EQ(r.sync_status, "local");
    EXPECT_EQ(r.supplier_tracking_status, "pending");
    // An empty created_at is read as the current time; the five seconds absorb the delay between
    // the read and this check.
    EXPECT_LE(qAbs(r.created_at.secsTo(QDateTime::currentDateTime())), 5);
    EXPECT_FALSE(r.is_restocked);
    EXPECT_FALSE(ProductReturn::fromMap({{"is_restocked", 0}}).is_restocked);
    EXPECT_EQ(ProductReturn::fromMap({{"is_restocked", 0}}).toMap().value("is_restocked"), QVariant(0));
    EXPECT_TRUE(ProductReturn::fromMap({{"is_restocked", 1}}).is_restocked);
    // Numbers are accepted as flags whatever their type, while the text "1" is a format error.
    EXPECT_TRUE(ProductReturn::fromMap({{"is_restocked", 1.0}}).is_restocked);
    EXPECT_THROW(ProductReturn::fromMap({{"is_restocked", "1"}}), RecordFormatError);
    EXPECT_THROW(ProductReturn::fromMap({{"quantity", "2"}}), RecordFormatError);
    // An unreadable date is tolerated and becomes an invalid QDateTime, unlike text in a numeric
    // column, which throws.
    EXPECT_FALSE(ProductReturn::fromMap({{"supplier_refund_date", "nope"}}).supplier_refund_date.isValid());
}

TEST(ProductReturn, RoundTripsItsTwentySixKeys)
{
    ProductReturn r;
    r.id = "ret-1";
    r.sale_order_id = "sale-1";
    r.original_ticket_ref = "TK-2024-00001";
    r.created_at = QDateTime(QDate(2024, 6, 1), QTime(9, 15));
    r.product_id = 12;
    r.quantity = 2;
    r.unit_price_ttc = 49.9;
    r.total_refund_amount = 99.8;
    r.supplier_id = 4;
    r.is_restocked = true;
    r.supplier_refund_date = QDateTime(QDate(2024, 6, 9), QTime(10, 0));
    const QVariantMap m = r.toMap();
    EXPECT_EQ(m.size(), 26);
    // A key that one side writes and the other ignores shows up here as a lost value, but only for
    // the fields given a value above.
    EXPECT_EQ(ProductReturn::fromMap(m).toMap(), m);
}

TEST(StoreVoucher, RedeemableOnlyWhenActiveFundedAndValid)
{
    struct Case { const char* status; double remaining; int expiresInSecs; bool hasExpiry; bool redeemable; };
    // The cut-off is strict: 0.005 left is treated as spent and 0.006 is not. The status is
    // compared case-sensitively, so "Active" fails with 50 left, and an expiry one second in the
    // past is enough to refuse.
    const Case cases[] = {
        {"active", 0.005, 0, false, false},
        {"active", 0.006, 0, false, true},
        {"redeemed", 50, 0, false, false},
        {"Active", 50, 0, false, false},
        {"active", 50, -1, true, false},
        {"active", 50, 3600, true, true},
    };
    for (const Case& c : cases) {
        StoreVoucher v;
        v.status = c.status;
        v.remaining_amount = c.remaining;
        if (c.hasExpiry)
            v.expires_at = QDateTime::currentDateTime().addSecs(c.expiresInSecs);
        EXPECT_EQ(v.isRedeemable(), c.redeemable) << c.status << " " << c.remaining << " " << c.expiresInSecs;
    }
    EXPECT_FALSE(StoreVoucher().isExpired());
}

TEST(StoreVoucher, ReaderAndRedemptionCopy)
{
    // The customer id is read leniently: digits in text are converted and other text gives no id.
    // Amounts are strict and throw on text.
    EXPECT_EQ(StoreVoucher::fromMap({{"customer_id", "42"}}).customer_id, 42);
    EXPECT_FALSE(StoreVoucher::fromMap({{"customer_id", "abc"}}).customer_id);
    EXPECT_THROW(StoreVoucher::fromMap({{"remaining_amount", "10"}}), RecordFormatError);
    const StoreVoucher defaults = StoreVoucher::fromMap({});
    EXPECT_EQ(defaults.created_by, "Admin");
    EXPECT_EQ(defaults.status, "active");
    EXPECT_FALSE(defaults.expires_at.isValid());

    StoreVoucher v;
    v.id = "v1";
    v.code = "AVO-1A2B3C4D";
    v.original_amount = 100;
    v.remaining_amount = 100;
    v.created_at = QDateTime(QDate(2024, 1, 1), QTime(12, 0));
    v.expires_at = v.created_at.addDays(180);
    // Only the remaining amount, status and sale id are replaced; code, original amount and both
    // dates must come through untouched.
    const StoreVoucher used = v.copyWith(0, "redeemed", QString("sale-9"));
    EXPECT_EQ(used.code, v.code);
    EXPECT_DOUBLE_EQ(used.original_amount, 100);
    EXPECT_EQ(used.created_at, v.created_at);
    EXPECT_EQ(used.expires_at, v.expires_at);
    EXPECT_DOUBLE_EQ(used.remaining_amount, 0);
    EXPECT_EQ(used.status, "redeemed");
    EXPECT_EQ(used.redeemed_sale_id, "sale-9");
    const QVariantMap m = used.toMap();
    EXPECT_EQ(m.size(), 13);
    EXPECT_EQ(StoreVoucher::fromMap(m).toMap(), m);
}
