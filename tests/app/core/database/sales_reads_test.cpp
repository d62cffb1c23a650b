/*
 * Checks that stored sales are read back correctly: their JSON lines turned into cart items, a
 * ticket found from what is typed or scanned, the search and customer lists, and the lists of
 * sales waiting to be sent. Sales enter the database either through insertSaleAtomic, as a real
 * write, or through insertSale with hand-written JSON, statuses and references. Cancelling goes
 * through deleteSale, which keeps the row and marks it, so several tests check that a read leaves
 * marked rows out. A raw DELETE is used where the row must really be gone.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "sales_test_support.h"
#include "utils/iso_date_time.h"
#include "core/database/sales_store.h"

namespace {

// GoogleTest builds a new fixture object for each test, so ids and references can be used again
// from one test to the next. store() returns the copy it wrote, whose id the lookups are compared
// with.
struct SaleReads : ::testing::Test {
    SalesDatabase t;
    SqliteConnection& c() { return t.conn(); }
    SaleOrder store(const QString& ref, const QList<CartItem>& lines)
    {
        SaleOrder sale = makeSale(ref, lines);
        t.db->sales().insertSaleAtomic(sale, false);
        return sale;
    }
};

// Runs the work and returns how many result rows SQLite handed out on this connection meanwhile,
// which shows how much a read loads whatever the machine's speed. Rows that SQLite scans and
// filters out inside a statement are not counted. Calls must not be nested: the inner one would
// reset the count and switch the trace off.
int rowsStepped(SqliteConnection& conn, const std::function<void()>& work)
{
    // The trace callback is a plain C function pointer, so the lambda can capture nothing and
    // needs a static to count in. The static outlives the call, hence the reset.
    static int counter = 0;
    counter = 0;
    sqlite3_trace_v2(conn.handle(), SQLITE_TRACE_ROW, [](unsigned, void*, void*, void*) -> int { ++counter; return 0; }, nullptr);
    work();
    sqlite3_trace_v2(conn.handle(), 0, nullptr, nullptr);
    return counter;
}

} // namespace

TEST_F(SaleReads, LinesResolveByIdThenRefElsePlaceholder)
{
    EXPECT_TRUE(t.db->sales().parseSalesRows({}).isEmpty());
    insertProduct(c(), 1, QStringLiteral("COCA"), 10);
    insertProduct(c(), 2, QStringLiteral("FANTA"), 10);
    // The three lines cover the three outcomes. " fanta " names product 2 although the id says 1,
    // and the reference wins, trimmed and whatever its case. "GONE" matches no product, so the
    // line must not turn into COCA just because its id is 1. The last line has neither id,
    // reference nor label and falls back on default texts.
    insertSale(c(), QStringLiteral("s1"),
        QStringLiteral("[{\"product_id\":1,\"product_ref\":\" fanta \",\"product_label\":\"Fanta\",\"quantity\":1,\"unit_price_ttc\":5},"
                       "{\"product_id\":1,\"product_ref\":\"GONE\",\"product_label\":\"Ancien\",\"quantity\":2,\"unit_price_ttc\":3},"
                       "{\"product_id\":0,\"product_ref\":\" \",\"product_label\":\"\",\"quantity\":1,\"unit_price_ttc\":1}]"));
    insertSale(c(), QStringLiteral("s2"), QStringLiteral("[]"));
    const QList<SaleOrder> sales = t.db->sales().getRecentSales(10);
    ASSERT_EQ(sales.size(), 2);
    // The two tickets are told apart by id, so the test does not depend on which one the list puts
    // first.
    const SaleOrder& s1 = sales[0].id == QLatin1String("s1") ? sales[0] : sales[1];
    const SaleOrder& s2 = sales[0].id == QLatin1String("s1") ? sales[1] : sales[0];
    ASSERT_EQ(s1.items.size(), 3);
    EXPECT_EQ(s1.items[0].product.id, 2);
    EXPECT_EQ(s1.items[1].product.ref, QStringLiteral("GONE"));
    // The placeholder keeps the id written on the ticket, while its reference stays the ticket's
    // own and not that of product 1.
    EXPECT_EQ(s1.items[1].product.id, 1);
    EXPECT_EQ(s1.items[1].product.category, QStringLiteral("Général"));
    EXPECT_EQ(s1.items[2].product.ref, QStringLiteral("REF"));
    EXPECT_EQ(s1.items[2].product.label, QStringLiteral("Article"));
    EXPECT_DOUBLE_EQ(s1.items[2].product.vatRate, 20);
    EXPECT_TRUE(s2.items.isEmpty());
}

TEST_F(SaleReads, OneMalformedTicketDoesNotFailTheList)
{
    insertSale(c(), QStringLiteral("good"), QStringLiteral("[{\"product_id\":1,\"product_ref\":\"A\",\"quantity\":1,\"unit_price_ttc\":5}]"));
    // The JSON stops in the middle, so no line can be recovered from it. The next ticket is valid
    // JSON with text where the quantity should be: there the line is kept, label included, and
    // only the ticket is reported.
    insertSale(c(), QStringLiteral("broken"), QStringLiteral("[{\"product_id\":1,"));
    insertSale(c(), QStringLiteral("badline"), QStringLiteral("[{\"product_id\":1,\"product_ref\":\"A\",\"product_label\":\"Eau\",\"quantity\":\"x\",\"unit_price_ttc\":5}]"));
    QStringList unreadable;
    // Sorting by rowid gives the order of insertion, which the indexes and the list of unreadable
    // ids below rely on.
    const QList<SaleOrder> sales = t.db->sales().parseSalesRows(c().query(QStringLiteral("SELECT * FROM sales ORDER BY rowid")), &unreadable);
    ASSERT_EQ(sales.size(), 3);
    EXPECT_EQ(unreadable, (QStringList { QStringLiteral("broken"), QStringLiteral("badline") }));
    EXPECT_EQ(sales[0].items.size(), 1);
    EXPECT_TRUE(sales[1].items.isEmpty());
    ASSERT_EQ(sales[2].items.size(), 1);
    EXPECT_EQ(sales[2].items[0].product.label, QStringLiteral("Eau"));
}

TEST_F(SaleReads, NumbersBeyondTheIntegerRangeReadAsAPlaceholderNeverAWrappedId)
{
    insertProduct(c(), 1, QStringLiteral("A"), 10);
    // A signed 64-bit integer ends near 9.22e18, so 1e19, 93e18 and 8e88 are all beyond it.
    // Converting such a double to an integer is undefined in C++ and could give the id of some
    // other product, so the reader has to check the range first.
    insertSale(c(), QStringLiteral("huge"),
        QStringLiteral("[{\"product_id\":1e19,\"product_ref\":\"\",\"product_label\":\"Loin\",\"is_service\":8e88,"
                       "\"quantity\":1,\"unit_price_ttc\":5},"
                       "{\"product_id\":1,\"product_ref\":\"A\",\"quantity\":93e18,\"unit_price_ttc\":5}]"));
    QStringList unreadable;
    const QList<SaleOrder> sales = t.db->sales().parseSalesRows(c().query(QStringLiteral("SELECT * FROM sales")), &unreadable);
    ASSERT_EQ(sales.size(), 1);
    ASSERT_EQ(sales[0].items.size(), 2);
    EXPECT_EQ(sales[0].items[0].product.id, 0);
    EXPECT_EQ(sales[0].items[0].product.label, QStringLiteral("Loin"));
    EXPECT_EQ(sales[0].items[0].product.isService, 0);
    // The line with the impossible quantity stays in the list and carries a note saying so. The
    // ticket's id is reported once, not once for each bad line.
    EXPECT_EQ(sales[0].items[1].note, CartItem::unreadableNote());
    EXPECT_EQ(unreadable, QStringList{QStringLiteral("huge")});
}

TEST_F(SaleReads, OnlyTheNamedProductsAreRead)
{
    {
        // One transaction for the 3000 inserts: without it SQLite would commit each of them on its
        // own, which is far slower. The block ends before the sales are stored, so their writes do
        // not fall inside it.
        Transaction bulk(c());
        for (int i = 1; i <= 3000; ++i)
            insertProduct(c(), i, QStringLiteral("P%1").arg(i), 1000);
        bulk.commit();
    }
    // Three lines but two distinct products, 7 and 2500, out of 3000.
    store(QStringLiteral("TK-1"), { line(catalogProduct(*t.db, 7), 1), line(catalogProduct(*t.db, 2500), 1) });
    store(QStringLiteral("TK-2"), { line(catalogProduct(*t.db, 7), 1) });
    QList<SaleOrder> sales;
    // Only the list read is measured; the inserts and the catalogProduct calls above are outside
    // the count.
    const int rows = rowsStepped(c(), [&] { sales = t.db->sales().getRecentSales(10); });
    ASSERT_EQ(sales.size(), 2);
    EXPECT_EQ(sales[0].items.size() + sales[1].items.size(), 3);
    // Two sales and two products need a handful of rows, while loading the whole catalogue would
    // give at least 3000. The limit leaves room for a few extra queries without letting that
    // through.
    EXPECT_LT(rows, 20);
}

TEST_F(SaleReads, TicketLookup)
{
    insertProduct(c(), 1, QStringLiteral("A"), 10);
    const SaleOrder sale = store(QStringLiteral("TK-C01-2026-000042"), { line(catalogProduct(*t.db, 1), 1) });
    // A credit note for the ticket above: its id is REF-1 and its reference is the ticket's with
    // AV- in front.
    insertSale(c(), QStringLiteral("REF-1"), QStringLiteral("[]"), -12, QStringLiteral("pending"), QStringLiteral("AV-TK-C01-2026-000042"));
    EXPECT_FALSE(t.db->sales().getSaleByRefOrBarcode(QStringLiteral("   ")));
    EXPECT_EQ(t.db->sales().getSaleByRefOrBarcode(QStringLiteral("tk-c01-2026-000042"))->id, sale.id);
    EXPECT_EQ(t.db->sales().getSaleByRefOrBarcode(QStringLiteral("TKC012026000042"))->id, sale.id);
    // The key that types a hyphen on a US keyboard types ")" on a French one, so a scanner and a
    // computer set to different layouts produce this text.
    EXPECT_EQ(t.db->sales().getSaleByRefOrBarcode(QStringLiteral("TK)C01)2026)000042"))->id, sale.id);
    // The reference of a credit note leads to the ticket it refunds as long as that ticket exists;
    // the credit note itself is reached by its id.
    EXPECT_EQ(t.db->sales().getSaleByRefOrBarcode(QStringLiteral("AV-TK-C01-2026-000042"))->id, sale.id);
    EXPECT_EQ(t.db->sales().getSaleByRefOrBarcode(QStringLiteral("REF-1"))->id, QStringLiteral("REF-1"));
    // The last eight digits are enough: TKC012026000042 ends in 26000042. "042" ends it too, but
    // is too short to point to one ticket.
    EXPECT_EQ(t.db->sales().getSaleByRefOrBarcode(QStringLiteral("26000042"))->id, sale.id);
    EXPECT_FALSE(t.db->sales().getSaleByRefOrBarcode(QStringLiteral("042")));
    // With the original ticket really gone, the same AV- reference falls back on the credit note.
    c().execute(QStringLiteral("DELETE FROM sales WHERE id = ?"), { sale.id });
    EXPECT_EQ(t.db->sales().getSaleByRefOrBarcode(QStringLiteral("AV-TK-C01-2026-000042"))->id, QStringLiteral("REF-1"));
}

// A cancelled ticket keeps its row, marked: no lookup finds it, so it cannot be refunded again.
TEST_F(SaleReads, TicketLookupLeavesCancelledTicketsOut)
{
    insertProduct(c(), 1, QStringLiteral("A"), 10);
    const SaleOrder sale = store(QStringLiteral("TK-C01-2026-000077"), { line(catalogProduct(*t.db, 1), 1) });
    ASSERT_TRUE(t.db->sales().deleteSale(sale.id, true));
    // Proves that the row is still there, so the lookups below fail because of the cancellation
    // mark and not because there is nothing to find.
    ASSERT_TRUE(c().scalar(QStringLiteral("SELECT 1 FROM sales WHERE id = ?"), { sale.id }).isValid());
    for (const QString& typed : { QStringLiteral("TK-C01-2026-000077"), sale.id, QStringLiteral("TKC012026000077"), QStringLiteral("26000077") })
        EXPECT_FALSE(t.db->sales().getSaleByRefOrBarcode(typed)) << qPrintable(typed);
}

// The check looks at the text alone and needs no database, hence a plain TEST. Case and outer
// spaces do not matter.
TEST(SaleReadsScan, LooksLikeTicketScan)
{
    EXPECT_TRUE(SalesStore::looksLikeTicketScan(QStringLiteral("tk-c01-2026-000001")));
    EXPECT_TRUE(SalesStore::looksLikeTicketScan(QStringLiteral(" AV-TK-1 ")));
    EXPECT_TRUE(SalesStore::looksLikeTicketScan(QStringLiteral("FAC2026")));
    EXPECT_FALSE(SalesStore::looksLikeTicketScan(QStringLiteral("T-123")));
    EXPECT_FALSE(SalesStore::looksLikeTicketScan(QString()));
    // Thirteen digits are the shape of a product barcode, which must not be taken for a ticket.
    EXPECT_FALSE(SalesStore::looksLikeTicketScan(QStringLiteral("3760001234567")));
}

TEST_F(SaleReads, SearchAndCustomerLists)
{
    insertProduct(c(), 1, QStringLiteral("PHONE"), 10);
    CartItem::Init init;
    init.serialNumber = QStringLiteral("356938035643809");
    store(QStringLiteral("TK-1"), { line(catalogProduct(*t.db, 1), 1, init) });
    store(QStringLiteral("TK-2"), { line(catalogProduct(*t.db, 1), 1) });
    // The typed digits come from the middle of the serial number: 356938 0356438 09. Only TK-1
    // carries it.
    EXPECT_EQ(t.db->sales().searchSalesIncludingImei(QStringLiteral("0356438")).size(), 1);
    // A blank search filters nothing and returns both sales.
    EXPECT_EQ(t.db->sales().searchSalesIncludingImei(QStringLiteral("  ")).size(), 2);
    // What is typed matches as written: "%" and "_" are no wildcards.
    for (const char* typed : { "%", "TK_", "TK-%" })
        EXPECT_TRUE(t.db->sales().searchSalesIncludingImei(QString::fromLatin1(typed)).isEmpty()) << typed;

    // A letter beyond ASCII matches whatever its case, in a customer name as in a line, as the
    // list's own filter matches it before the answer: "École" was not found by "école" nor by
    // "ÉCRAN", SQLite folding the case of ASCII letters only.
    insertProduct(c(), 2, QStringLiteral("Écran Incurvé"), 10);
    SaleOrder school = makeSale(QStringLiteral("TK-3"), { line(catalogProduct(*t.db, 2), 1) });
    school.customerName = QStringLiteral("École Ibn Sina");
    t.db->sales().insertSaleAtomic(school, false);
    for (const char* typed : { "école ibn", "ÉCOLE", "École Ibn", "écran", "ÉCRAN INCURVÉ", "incurvé" }) {
        const QList<SaleOrder> found = t.db->sales().searchSalesIncludingImei(QString::fromUtf8(typed));
        ASSERT_EQ(found.size(), 1) << typed;
        EXPECT_EQ(found.first().localRef, QStringLiteral("TK-3")) << typed;
    }
    // The letter stands for itself, not for any other one; an Arabic name is found as typed.
    EXPECT_TRUE(t.db->sales().searchSalesIncludingImei(QStringLiteral("écolé")).isEmpty());
    SaleOrder arabic = makeSale(QStringLiteral("TK-4"), { line(catalogProduct(*t.db, 2), 1) });
    arabic.customerName = QStringLiteral("مكتبة النور");
    t.db->sales().insertSaleAtomic(arabic, false);
    const QList<SaleOrder> byArabic = t.db->sales().searchSalesIncludingImei(QStringLiteral("النور"));
    ASSERT_EQ(byArabic.size(), 1);
    EXPECT_EQ(byArabic.first().localRef, QStringLiteral("TK-4"));

    const QDate day(2026, 3, 10);
    // Ticket a belongs to customer 5; b belongs to customer 1 but bears the same name in other
    // case and spacing; c shares neither. Ticket b is half a second before midnight to test the
    // end of a day.
    for (const auto& [id, customer, name, time] : { std::tuple { "a", 5, "Karim", QTime(9, 0) }, { "b", 1, " KARIM ", QTime(23, 59, 59, 500) },
             { "c", 1, "Autre", QTime(10, 0) } }) {
        insertSale(c(), QString::fromLatin1(id), QStringLiteral("[]"), 10, QStringLiteral("pending"), QStringLiteral("X"), QVariant(),
            QStringLiteral("cash"), 0, customer);
        c().execute(QStringLiteral("UPDATE sales SET customer_name = ?, created_at = ? WHERE id = ?"),
            { QString::fromLatin1(name), IsoDateTime::toText(QDateTime(day, time)), QString::fromLatin1(id) });
    }
    // A sale counts if its customer id or its name matches: a by id, b by name. With an empty name
    // only the id is left, hence one sale.
    EXPECT_EQ(t.db->sales().getSalesByCustomer(5, QStringLiteral("  karim ")).size(), 2);
    EXPECT_EQ(t.db->sales().getSalesByCustomer(5, QString()).size(), 1);
    // The bounds count as whole days, their times being ignored. Taken literally, 12:00 to 01:00
    // would hold nothing: a is at 09:00, before the start, and b at 23:59:59.5, after the end.
    EXPECT_EQ(t.db->sales().getSalesByCustomer(5, QStringLiteral("Karim"), QDateTime(day, QTime(12, 0)), QDateTime(day, QTime(1, 0))).size(), 2);
    EXPECT_EQ(t.db->sales().getSalesByCustomer(5, QStringLiteral("Karim"), QDateTime(day.addDays(1), QTime(0, 0))).size(), 0);
    // With a cancelled, b is still found, through its name.
    ASSERT_TRUE(t.db->sales().deleteSale(QStringLiteral("a"), true));
    const QList<SaleOrder> left = t.db->sales().getSalesByCustomer(5, QStringLiteral("karim"));
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first().id, QStringLiteral("b"));
}

TEST_F(SaleReads, SynchronisationStates)
{
    insertSale(c(), QStringLiteral("a"), QStringLiteral("[]"));
    insertSale(c(), QStringLiteral("b"), QStringLiteral("[]"), 10, QStringLiteral("pending_master"));
    // In SQL, NULL + 1 is NULL, so a retry counter that starts as NULL would never move unless it
    // is read as 0. Two errors must give 2.
    c().execute(QStringLiteral("UPDATE sales SET retry_count = NULL"));
    t.db->sales().recordSaleSyncError(QStringLiteral("a"), QStringLiteral("HTTP 500"));
    t.db->sales().recordSaleSyncError(QStringLiteral("a"), QStringLiteral("HTTP 502"));
    // An id with no row is passed over without an exception.
    t.db->sales().recordSaleSyncError(QStringLiteral("missing"), QStringLiteral("x"));
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT retry_count FROM sales WHERE id = 'a'")).toInt(), 2);
    // A failed push leaves the sale pending so that it is tried again. Sales waiting for the
    // master are in a list of their own, and neither list shows the other's.
    EXPECT_EQ(t.db->sales().getPendingSales().size(), 1);
    EXPECT_EQ(t.db->sales().getPendingMasterRelaySales().size(), 1);
    // Success clears the error text but keeps the number of attempts.
    t.db->sales().markSaleSynced(QStringLiteral("a"), 42, QStringLiteral("FA2026-0042"));
    const QVariantMap a = c().query(QStringLiteral("SELECT * FROM sales WHERE id = 'a'")).first();
    EXPECT_EQ(a.value(QStringLiteral("sync_status")).toString(), QStringLiteral("synced"));
    EXPECT_TRUE(a.value(QStringLiteral("sync_error")).isNull());
    EXPECT_EQ(a.value(QStringLiteral("retry_count")).toInt(), 2);
    // Once handed to the master, the sale leaves both lists, so this station does not send it a
    // second time.
    t.db->sales().markSaleDelegatedToMaster(QStringLiteral("b"));
    EXPECT_TRUE(t.db->sales().getPendingSales().isEmpty());
    EXPECT_TRUE(t.db->sales().getPendingMasterRelaySales().isEmpty());
}

// A ticket cancelled while its ERP push was under way: the late answer leaves it cancelled, so
// it never comes back into the pending list and the ERP never invoices it.
TEST_F(SaleReads, LateSyncResultLeavesACancelledTicketCancelled)
{
    insertSale(c(), QStringLiteral("c"), QStringLiteral("[]"));
    insertSale(c(), QStringLiteral("d"), QStringLiteral("[]"));
    ASSERT_TRUE(t.db->sales().deleteSale(QStringLiteral("c"), false));
    ASSERT_TRUE(t.db->sales().deleteSale(QStringLiteral("d"), false));
    // Each possible late answer is tried on a cancelled sale: an error on c, then a success and a
    // hand-over on d.
    t.db->sales().recordSaleSyncError(QStringLiteral("c"), QStringLiteral("HTTP 500"));
    t.db->sales().markSaleSynced(QStringLiteral("d"), 43, QStringLiteral("FA2026-0043"));
    t.db->sales().markSaleDelegatedToMaster(QStringLiteral("d"));
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT sync_status FROM sales WHERE id = 'c'")).toString(), QStringLiteral("cancelled"));
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT sync_status FROM sales WHERE id = 'd'")).toString(), QStringLiteral("cancelled"));
    // The invoice the ERP made meanwhile stays known, so it can be cancelled there.
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT dolibarr_invoice_id FROM sales WHERE id = 'd'")).toInt(), 43);
    // A row cancelled by an older version of the program kept its pending state.
    c().execute(QStringLiteral("UPDATE sales SET sync_status = 'pending' WHERE id = 'c'"));
    // The status says pending again, so the list has to rely on the other mark that deleteSale
    // left on the row.
    EXPECT_TRUE(t.db->sales().getPendingSales().isEmpty());
}
