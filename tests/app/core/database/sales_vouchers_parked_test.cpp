/*
 * Checks three parts of the sales store that sit beside the sale itself: store vouchers, customer
 * loyalty points and parked tickets. Each test opens its own database, calls the store and reads
 * the result back through the store or by SQL. The parked ticket tests go furthest: they cover
 * parking, resuming and claiming a ticket, then how parking depends on the open check of a table,
 * which must match the version the till last saw.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "models/record_reading.h"
#include "sales_test_support.h"
#include "core/database/sales_store.h"

TEST(StoreVouchers, IssueFindAndRedeem)
{
    SalesDatabase t;
    const StoreVoucher voucher = t.db->sales().createStoreVoucher(100, QStringLiteral("Sara"), 7, QStringLiteral("Karim"), QStringLiteral("Bon"), QStringLiteral("TK-1"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^AVO-[0-9A-F]{8}$")).match(voucher.code).hasMatch());
    // The code is derived from the voucher's id: hyphens removed, first eight characters, upper
    // case. An id starting 3f2a91bc gives AVO-3F2A91BC.
    EXPECT_EQ(voucher.code.mid(4), QString(voucher.id).remove(QLatin1Char('-')).left(8).toUpper());
    // 180 days of 86400 seconds.
    EXPECT_EQ(voucher.created_at.secsTo(voucher.expires_at), 15552000);
    EXPECT_FALSE(t.db->sales().getStoreVoucherByCode(QStringLiteral("   ")));
    // Spaces around the code and its case are ignored, so a code typed by hand is still found.
    ASSERT_TRUE(t.db->sales().getStoreVoucherByCode(QStringLiteral("  ") + voucher.code.toLower() + QStringLiteral(" ")));

    std::optional<StoreVoucher> after = t.db->sales().redeemStoreVoucher(voucher.code, QStringLiteral("s1"), 40);
    EXPECT_DOUBLE_EQ(after->remaining_amount, 60);
    EXPECT_EQ(after->status, QStringLiteral("active"));
    // 60 - 59.996 leaves 0.004, less than half a cent. It is treated as nothing left, and the
    // voucher closes instead of staying active with an amount nobody can spend.
    after = t.db->sales().redeemStoreVoucher(voucher.code, QStringLiteral("s2"), 59.996);
    EXPECT_DOUBLE_EQ(after->remaining_amount, 0);
    EXPECT_EQ(after->status, QStringLiteral("redeemed"));
    // A closed voucher gives an empty result, not an exception, so callers have to test the
    // returned value.
    EXPECT_FALSE(t.db->sales().redeemStoreVoucher(voucher.code, QStringLiteral("s3"), 1));

    const StoreVoucher old = t.db->sales().createStoreVoucher(50, QStringLiteral("Sara"), 7, std::nullopt, QString(), std::nullopt);
    // Only the date is moved to the past. The 50 is still there, so the refusal below comes from
    // the expiry alone.
    t.conn().execute(QStringLiteral("UPDATE store_vouchers SET expires_at = '2020-01-01T00:00:00.000' WHERE id = ?"), { old.id });
    EXPECT_FALSE(t.db->sales().redeemStoreVoucher(old.code, QStringLiteral("s4"), 10));
}

TEST(LoyaltyPoints, ClampedRoundedAndJournalled)
{
    SalesDatabase t;
    t.conn().execute(QStringLiteral("INSERT INTO customers (id, name, is_particulier, loyalty_points) VALUES (7, 'Karim', 0, 10), (8, 'Big', 0, 9999990)"));
    // 10 + 2.345678 = 12.345678, rounded to two decimals.
    EXPECT_DOUBLE_EQ(t.db->sales().adjustCustomerLoyaltyPoints(7, 2.345678, QStringLiteral("adjust"), std::nullopt, std::nullopt, 0, QStringLiteral("Caisse"), std::nullopt), 12.35);
    // Taking 50 from 12.35 stops at 0 instead of going negative.
    EXPECT_DOUBLE_EQ(t.db->sales().adjustCustomerLoyaltyPoints(7, -50, QStringLiteral("redeem"), std::nullopt, std::nullopt, 0, QStringLiteral("Caisse"), std::nullopt), 0);
    // 9999990 + 100 would be 10000090; the balance is capped at 9999999.
    EXPECT_DOUBLE_EQ(t.db->sales().adjustCustomerLoyaltyPoints(8, 100, QStringLiteral("earn"), std::nullopt, std::nullopt, 0, QStringLiteral("Caisse"), std::nullopt), 9999999);
    // Customer 99 does not exist. The call returns 0 and writes no journal row, which is why four
    // calls leave three transactions.
    EXPECT_DOUBLE_EQ(t.db->sales().adjustCustomerLoyaltyPoints(99, 5, QStringLiteral("earn"), std::nullopt, std::nullopt, 0, QStringLiteral("Caisse"), std::nullopt), 0);
    const QVariantMap last = t.conn().query(QStringLiteral("SELECT * FROM loyalty_transactions WHERE customer_id = 7 ORDER BY rowid DESC")).first();
    // The journal keeps the change as asked, -50, and not the 12.35 really taken, so adding up the
    // deltas need not give balance_after.
    EXPECT_DOUBLE_EQ(last.value(QStringLiteral("points_delta")).toDouble(), -50);
    EXPECT_DOUBLE_EQ(last.value(QStringLiteral("balance_after")).toDouble(), 0);
    EXPECT_EQ(t.count(QStringLiteral("loyalty_transactions")), 3);
}

TEST(ParkedTickets, ParkClaimAndResumeEveryLine)
{
    SalesDatabase t;
    insertProduct(t.conn(), 1, QStringLiteral("A"), 10);
    insertProduct(t.conn(), 2, QStringLiteral("B"), 10);
    const QList<CartItem> lines { line(catalogProduct(*t.db, 1), 2), line(catalogProduct(*t.db, 2), 1) };
    t.db->sales().parkOrder(QStringLiteral("p1"), QStringLiteral("Table 4"), 0, QStringLiteral("Client Passager"), lines, std::nullopt);
    // Parking again under the same id replaces the ticket, so one row is left with the newer name.
    t.db->sales().parkOrder(QStringLiteral("p1"), QStringLiteral("Table 4 bis"), 0, QStringLiteral("Client Passager"), lines, std::nullopt, QString());
    const QList<QVariantMap> parked = t.db->sales().getParkedOrders();
    ASSERT_EQ(parked.size(), 1);
    EXPECT_EQ(parked[0].value(QStringLiteral("name")).toString(), QStringLiteral("Table 4 bis"));
    EXPECT_EQ(parked[0].value(QStringLiteral("station_code")).toString(), QString());

    // A product deleted since: the line stays, with a placeholder, in its place.
    t.conn().execute(QStringLiteral("DELETE FROM products WHERE id = 1"));
    // The ref and quantity come from the stored items, as the catalogue no longer has product 1.
    // Losing the line would make the customer's bill too small without notice.
    const QList<CartItem> resumed = t.db->sales().parseParkedItems(parked[0].value(QStringLiteral("items_json")).toString());
    ASSERT_EQ(resumed.size(), 2);
    EXPECT_EQ(resumed[0].product.ref, QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(resumed[0].quantity, 2);
    EXPECT_EQ(resumed[1].product.id, 2);
    EXPECT_TRUE(t.db->sales().parseParkedItems(QStringLiteral("[]")).isEmpty());
    // Broken JSON is an error and must not be read as an empty cart, which is what a valid empty
    // list gives.
    EXPECT_THROW(t.db->sales().parseParkedItems(QStringLiteral("{")), RecordFormatError);

    // Claiming removes the ticket and reports whether this call was the one that got it. The
    // second claim returns false, so the same ticket can't be resumed twice.
    ASSERT_TRUE(t.db->sales().claimParkedOrder(QStringLiteral("p1")));
    EXPECT_FALSE(t.db->sales().claimParkedOrder(QStringLiteral("p1")));
    EXPECT_TRUE(t.db->sales().getParkedOrders().isEmpty());
}

TEST(ParkedTickets, RawRowsFromOtherStations)
{
    SalesDatabase t;
    // An empty record is accepted and filled with defaults, so a sparse row from another station
    // still shows up in the list. A missing note stays null and is not turned into text.
    t.db->sales().upsertParkedOrderRaw({});
    const QVariantMap row = t.db->sales().getParkedOrders().first();
    EXPECT_EQ(row.value(QStringLiteral("name")).toString(), QStringLiteral("Panier en attente"));
    EXPECT_EQ(row.value(QStringLiteral("customer_name")).toString(), QStringLiteral("Client Passager"));
    EXPECT_EQ(row.value(QStringLiteral("items_json")).toString(), QStringLiteral("[]"));
    EXPECT_EQ(row.value(QStringLiteral("created_at")), row.value(QStringLiteral("updated_at")));
    EXPECT_TRUE(row.value(QStringLiteral("note")).isNull());
    // An id sent as a number is stored so that it can be found by its text form.
    t.db->sales().upsertParkedOrderRaw({ { QStringLiteral("id"), 42 } });
    EXPECT_TRUE(t.conn().scalar(QStringLiteral("SELECT 1 FROM parked_orders WHERE id = '42'")).isValid());
    // A missing customer id is allowed, but one that is present and not a number is refused
    // instead of being turned into 0.
    EXPECT_THROW(t.db->sales().upsertParkedOrderRaw({ { QStringLiteral("customer_id"), QStringLiteral("x") } }), RecordFormatError);
}

// The open check goes with the parked ticket only as the till last saw it: any other stored state
// refuses the park and leaves both the check and the parked list as they were.
TEST(ParkedTickets, TheOpenCheckGoesOnlyAtTheVersionTheTillSaw)
{
    struct Case {
        const char* what;
        const char* storedId; // nullptr: no check stored on the table
        // The stored version is what the database holds and the expected one is what the till last
        // saw; 0 stands for a check it has not seen stored.
        qint64 storedVersion;
        qint64 expected;
        bool parks;
    };
    // Each refused case breaks the match in its own way: a newer version (4 against 3), another id
    // with the same version, and a stored check where the till expects none. The second shows that
    // comparing versions alone would not be enough.
    const Case cases[] = {
        { "check as the till saw it", "tab-1", 3, 3, true },
        { "no check, none expected", nullptr, 0, 0, true },
        { "a line added elsewhere since", "tab-1", 4, 3, false },
        { "another check opened on the table", "tab-other", 3, 3, false },
        { "a check the till never saw", "tab-1", 1, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SalesDatabase t;
        // The row is on table t4, the table passed to the park below, so a check with another id
        // can still be noticed there.
        if (c.storedId)
            t.conn().execute(QStringLiteral("INSERT INTO open_order_tabs (id, title, table_id, items_json, tab_version, updated_at) "
                                            "VALUES (?, 'Table 4', 't4', '[]', ?, '2027-01-02T10:00:00')"),
                { QString::fromLatin1(c.storedId), c.storedVersion });
        const auto park = [&] {
            t.db->sales().parkOrder(QStringLiteral("p1"), QStringLiteral("Table 4"), 0, QStringLiteral("Client Passager"), {}, std::nullopt,
                std::nullopt, std::nullopt, std::nullopt, QStringLiteral("tab-1"), QStringLiteral("t4"), c.expected);
        };
        if (c.parks) {
            park();
            EXPECT_EQ(t.db->sales().getParkedOrders().size(), 1);
            // A successful park takes the check off the table, so the same order is not held in
            // two places.
            EXPECT_EQ(t.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM open_order_tabs")).toLongLong(), 0);
        } else {
            EXPECT_THROW(park(), OpenTabChangedError);
            EXPECT_TRUE(t.db->sales().getParkedOrders().isEmpty());
            // The stored check must survive a refused park with its version unchanged, or other
            // stations would see a change that did not happen.
            EXPECT_EQ(t.conn().scalar(QStringLiteral("SELECT tab_version FROM open_order_tabs")).toLongLong(), c.storedVersion);
        }
    }
}

// A check the till read at a stored version and that is gone since (paid or deleted on another
// station) is not parked: resumed, the parked copy would be paid a second time.
TEST(ParkedTickets, ACheckSettledElsewhereIsNotParked)
{
    // No check is stored in either round. A version above 0 says the till did see one, so its
    // absence means it was settled or removed.
    for (const qint64 expected : { qint64(1), qint64(5) }) {
        SCOPED_TRACE(expected);
        SalesDatabase t;
        // Caught by hand and not with EXPECT_THROW, because the wording shown to the cashier is
        // checked as well.
        try {
            t.db->sales().parkOrder(QStringLiteral("p1"), QStringLiteral("Table 4"), 0, QStringLiteral("Client Passager"), {}, std::nullopt,
                std::nullopt, std::nullopt, std::nullopt, QStringLiteral("tab-1"), QStringLiteral("t4"), expected);
            ADD_FAILURE() << "a check gone elsewhere was parked";
        } catch (const OpenTabGoneError& error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("réglée ou supprimée sur un autre poste"))) << error.what();
        }
        EXPECT_TRUE(t.db->sales().getParkedOrders().isEmpty());
    }
    // Never stored, or parked with no check to compare: parked as before.
    for (const std::optional<qint64> expected : { std::optional<qint64>(0), std::optional<qint64>() }) {
        // Here too no check is stored, but a version of 0 or none at all does not claim that there
        // was one, so the ticket is parked.
        SalesDatabase t;
        t.db->sales().parkOrder(QStringLiteral("p1"), QStringLiteral("Table 4"), 0, QStringLiteral("Client Passager"), {}, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, QStringLiteral("tab-1"), QStringLiteral("t4"), expected);
        EXPECT_EQ(t.db->sales().getParkedOrders().size(), 1);
    }
}
