/*
 * Verifies the fiscal records: reference numbers that are not repeated, and the hash chains that
 * link sales and closed shifts. A record stores its own hash and that of its predecessor, with a
 * genesis marker at the start of a chain. The tests write through the sales and shifts stores,
 * alter rows with direct SQL, and run verifyFiscalHashChain to see which references it reports.
 * Sales and shifts form separate chains, counted separately in the report.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QSet>

#include <thread>

#include "sales_test_support.h"
#include "core/database/shifts_store.h"
#include "core/database/fiscal_store.h"
#include "core/database/sales_store.h"

namespace {

QString year()
{
    return QString::number(QDate::currentDate().year());
}

} // namespace

TEST(FiscalNumbering, CounterPerPrefixStationAndYear)
{
    SalesDatabase t;
    EXPECT_EQ(t.db->fiscal().nextMonotonicFiscalRef(QStringLiteral("TK"), QStringLiteral("C01")), QStringLiteral("TK-C01-%1-000001").arg(year()));
    // The counter's key joins the same parts with underscores, and last_value holds the number
    // just given, not the next one.
    EXPECT_EQ(t.conn().scalar(QStringLiteral("SELECT last_value FROM fiscal_sequences WHERE seq_name = ?"), { QStringLiteral("TK_C01_") + year() }).toInt(), 1);
    EXPECT_EQ(t.db->fiscal().nextMonotonicFiscalRef(QStringLiteral("TK"), QStringLiteral("C01")), QStringLiteral("TK-C01-%1-000002").arg(year()));
    // Prefix and station are put in upper case and stripped of anything but letters and digits: "
    // fac 2 " becomes FAC2 and "c-01" becomes C01. The new prefix starts its own counter at 1.
    EXPECT_EQ(t.db->fiscal().nextMonotonicFiscalRef(QStringLiteral(" fac 2 "), QStringLiteral("c-01")), QStringLiteral("FAC2-C01-%1-000001").arg(year()));
    // Without a station, that part is left out of the reference and the numbering is separate from
    // that of C01.
    EXPECT_EQ(t.db->fiscal().nextMonotonicFiscalRef(QStringLiteral("TK")), QStringLiteral("TK-%1-000001").arg(year()));
    // A prefix with nothing left after cleaning falls back to TK, so this call shares the counter
    // above and gives 2. The next one, with an empty prefix and a station made of dashes, gives 3.
    EXPECT_EQ(t.db->fiscal().nextMonotonicFiscalRef(QStringLiteral("#!")), QStringLiteral("TK-%1-000002").arg(year()));
    EXPECT_EQ(t.db->fiscal().nextMonotonicFiscalRef(QString(), QStringLiteral("--")), QStringLiteral("TK-%1-000003").arg(year()));

    t.conn().execute(QStringLiteral("UPDATE fiscal_sequences SET last_value = 1234566 WHERE seq_name = ?"), { QStringLiteral("K_") + year() });
    // This call creates the counter row for K, which the UPDATE after it needs: an UPDATE on an
    // absent row changes nothing.
    t.db->fiscal().nextMonotonicFiscalRef(QStringLiteral("K"));
    t.conn().execute(QStringLiteral("UPDATE fiscal_sequences SET last_value = 1234566 WHERE seq_name = ?"), { QStringLiteral("K_") + year() });
    // Six digits are a minimum width: 1234566 + 1 is written in full with seven.
    EXPECT_EQ(t.db->fiscal().nextMonotonicFiscalRef(QStringLiteral("K")), QStringLiteral("K-%1-1234567").arg(year()));
}

TEST(FiscalNumbering, NoNumberTwiceUnderConcurrentWriters)
{
    SalesDatabase t;
    t.conn();
    // A second connection to the same file stands for another process of the station.
    PosDatabase other(t.path);
    // Opens the second connection before the threads start, so that the race is about numbering
    // and not about opening the file.
    other.writer();
    constexpr int kPerWriter = 150;
    // One list per thread, so no lock is needed; they are read after the joins.
    QStringList a, b, c;
    std::thread first([&] {
        for (int i = 0; i < kPerWriter; ++i)
            a << t.db->fiscal().nextMonotonicFiscalRef(QStringLiteral("TK"), QStringLiteral("C01"));
    });
    std::thread second([&] {
        for (int i = 0; i < kPerWriter; ++i)
            b << t.db->fiscal().nextMonotonicFiscalRef(QStringLiteral("TK"), QStringLiteral("C01"));
    });
    std::thread third([&] {
        for (int i = 0; i < kPerWriter; ++i)
            c << other.fiscal().nextMonotonicFiscalRef(QStringLiteral("TK"), QStringLiteral("C01"));
    });
    first.join();
    second.join();
    third.join();
    // The set drops duplicates, so 450 entries from 3 * 150 calls mean that no reference was given
    // twice.
    QSet<QString> all;
    for (const QStringList* list : { &a, &b, &c })
        for (const QString& ref : *list)
            all.insert(ref);
    EXPECT_EQ(all.size(), 3 * kPerWriter);
    // The first number is 1, so reaching 450 after 450 calls shows that no increment was lost
    // between the connections.
    EXPECT_TRUE(all.contains(QStringLiteral("TK-C01-%1-000450").arg(year())));
}

TEST(FiscalChain, EmptyDatabaseIsValid)
{
    SalesDatabase t;
    const FiscalHashChain::Report report = t.db->fiscal().verifyFiscalHashChain();
    // With nothing to check, the chain counts as valid rather than as missing.
    EXPECT_TRUE(report.valid);
    EXPECT_EQ(report.checkedSales, 0);
    EXPECT_EQ(report.checkedShifts, 0);
}

// Three hashed sales with a refund row between the first two.
struct ChainFixture : ::testing::Test {
    SalesDatabase t;
    QList<SaleOrder> sales;
    void SetUp() override
    {
        insertProduct(t.conn(), 1, QStringLiteral("A"), 100);
        const Product product = catalogProduct(*t.db, 1);
        for (int i = 1; i <= 3; ++i) {
            // The quantity grows with i, so the sales cover 1, 2 and 3 units.
            sales << makeSale(QStringLiteral("TK-C01-2026-00000%1").arg(i), { line(product, i) });
            ASSERT_TRUE(t.db->sales().insertSaleAtomic(sales.last(), false));
            // The refund is inserted with plain SQL and gets no hash. It sits between sales 1 and
            // 2 to show that the link passes over it.
            if (i == 1)
                insertSale(t.conn(), newId(), QStringLiteral("[]"), -12.0, QStringLiteral("pending"), QStringLiteral("AV-TK-C01-2026-000001"));
        }
    }
};

TEST_F(ChainFixture, SalesLinkFromGenesisAndPassOverRefunds)
{
    EXPECT_EQ(t.conn().scalar(QStringLiteral("SELECT prev_fiscal_hash FROM sales WHERE id = ?"), { sales[0].id }).toString(),
        FiscalHashChain::kGenesisMarker);
    // Sale 2 carries the hash of sale 1, not an empty value taken from the refund row stored
    // between them.
    EXPECT_EQ(t.conn().scalar(QStringLiteral("SELECT prev_fiscal_hash FROM sales WHERE id = ?"), { sales[1].id }).toString(),
        t.conn().scalar(QStringLiteral("SELECT fiscal_hash FROM sales WHERE id = ?"), { sales[0].id }).toString());
    const FiscalHashChain::Report report = t.db->fiscal().verifyFiscalHashChain();
    EXPECT_TRUE(report.valid) << report.brokenRefs.join(QLatin1Char(',')).toStdString();
    // The table holds four rows, but the refund is not counted as checked.
    EXPECT_EQ(report.checkedSales, 3);
}

TEST_F(ChainFixture, OneFieldChangeOfAnyStoredSaleIsFound)
{
    const QList<std::pair<const char*, QVariant>> changes {
        { "local_ref", QStringLiteral("TK-C01-2026-000099") },
        { "created_at", QStringLiteral("2020-01-01T00:00:00.000") },
        { "total_ht", 1.0 },
        { "total_vat", 0.01 },
        { "total_ttc", 999.0 },
        { "payment_method", QStringLiteral("card") },
        { "prev_fiscal_hash", QStringLiteral("0000") },
    };
    for (const auto& [column, value] : changes) {
        SCOPED_TRACE(column);
        // Rolled back at the end of each pass, so the next column is altered on an intact chain
        // and one fault cannot hide another.
        Transaction undo(t.conn());
        t.conn().execute(QStringLiteral("UPDATE sales SET %1 = ? WHERE id = ?").arg(QString::fromLatin1(column)), { value, sales[1].id });
        const FiscalHashChain::Report report = t.db->fiscal().verifyFiscalHashChain();
        EXPECT_FALSE(report.valid);
        // Only the altered sale is reported. Its stored fiscal_hash is not touched, so the link
        // held by sale 3 still matches.
        ASSERT_EQ(report.brokenRefs.size(), 1);
        // The report names a sale by the reference now in the row, so a changed local_ref shows up
        // under its new value.
        const QString expected = QString::fromLatin1(column) == QLatin1String("local_ref") ? QStringLiteral("TK-C01-2026-000099") : sales[1].localRef;
        EXPECT_EQ(report.brokenRefs.first(), expected);
        undo.rollback();
    }
    EXPECT_TRUE(t.db->fiscal().verifyFiscalHashChain().valid);
}

TEST_F(ChainFixture, DeletedSaleShowsOnTheNextOneOnly)
{
    t.conn().execute(QStringLiteral("DELETE FROM sales WHERE id = ?"), { sales[0].id });
    const FiscalHashChain::Report report = t.db->fiscal().verifyFiscalHashChain();
    // Sale 2 points to a hash that no longer precedes it. Sale 3 still links to sale 2, so the
    // break does not spread.
    EXPECT_EQ(report.brokenRefs, QStringList { sales[1].localRef });
}

TEST_F(ChainFixture, StoringAKnownIdAgainNeitherRelinksNorRepeatsEffects)
{
    const double stock = t.stockOf(1);
    // A known id returns false and leaves the stock alone; the four rows counted below are the
    // three sales and the refund.
    EXPECT_FALSE(t.db->sales().insertSaleAtomic(sales[0], false));
    EXPECT_DOUBLE_EQ(t.stockOf(1), stock);
    EXPECT_EQ(t.count(QStringLiteral("sales")), 4);
    EXPECT_TRUE(t.db->fiscal().verifyFiscalHashChain().valid);
}

// ---------------------------------------------------------------------------------------------
// Shift chain

namespace {

Shift closedShift(const QString& id, const QDateTime& start, const QDateTime& end, double cash)
{
    Shift shift = makeShift(id, start, QStringLiteral("closed"));
    shift.end_time = end;
    shift.total_cash_sales = cash;
    // The counted cash follows the sales: with cash at 50, actual_cash is 250.
    shift.actual_cash = 200 + cash;
    return shift;
}

// The column name is placed in the SQL text because a bound parameter cannot stand for an
// identifier. A NULL hash comes back as an empty string, which is how the tests recognise an
// unsealed shift.
QString hashOf(SqliteConnection& conn, const QString& id, const char* column = "fiscal_hash")
{
    return conn.scalar(QStringLiteral("SELECT %1 FROM shifts WHERE id = ?").arg(QString::fromLatin1(column)), { id }).toString();
}

} // namespace

TEST(FiscalShiftChain, SealedOnceLinkedInSealOrderAndRemoteLeftOut)
{
    SalesDatabase t;
    const QDateTime base = QDateTime(QDate(2026, 3, 10), QTime(8, 0));
    // The second shift was opened first but ends later: it links to the first.
    t.db->shifts().insertShift(closedShift(QStringLiteral("s1"), base.addSecs(3600), base.addSecs(4 * 3600), 50));
    // The first shift runs from 09:00 to 12:00, this one from 08:00 to 14:00. Linking by start
    // time would put them the other way round.
    t.db->shifts().insertShift(closedShift(QStringLiteral("s2"), base, base.addSecs(6 * 3600), 70));
    EXPECT_EQ(hashOf(t.conn(), QStringLiteral("s1"), "prev_fiscal_hash"), FiscalHashChain::kGenesisMarker);
    EXPECT_EQ(hashOf(t.conn(), QStringLiteral("s2"), "prev_fiscal_hash"), hashOf(t.conn(), QStringLiteral("s1")));

    // Closed again: the first seal stays.
    const QString seal = hashOf(t.conn(), QStringLiteral("s1"));
    Shift again = t.db->shifts().getShiftById(QStringLiteral("s1")).value();
    again.station_name = QStringLiteral("Caisse 2");
    // Both write paths, the update and the repeated insert, must keep the existing seal. A new one
    // would break the link already stored in s2.
    t.db->shifts().updateShift(again);
    t.db->shifts().insertShift(again);
    EXPECT_EQ(hashOf(t.conn(), QStringLiteral("s1")), seal);

    Shift remote = closedShift(QStringLiteral("r1"), base, base.addSecs(60), 10);
    t.db->shifts().upsertRemoteShift(remote);
    // A shift received from elsewhere is stored without a hash, so it cannot enter this station's
    // chain.
    EXPECT_TRUE(hashOf(t.conn(), QStringLiteral("r1")).isEmpty());

    // A late close of a shift that ended earlier than the last sealed one still verifies:
    // the chain is walked in the order it was sealed.
    t.db->shifts().insertShift(closedShift(QStringLiteral("s3"), base, base.addSecs(2 * 3600), 20));
    // This shift ends at 10:00, before both others, yet links to s2 because that was the last one
    // sealed.
    EXPECT_EQ(hashOf(t.conn(), QStringLiteral("s3"), "prev_fiscal_hash"), hashOf(t.conn(), QStringLiteral("s2")));
    const FiscalHashChain::Report report = t.db->fiscal().verifyFiscalHashChain();
    EXPECT_TRUE(report.valid) << report.brokenRefs.join(QLatin1Char(',')).toStdString();
    // Four shifts are stored; the remote one is not counted.
    EXPECT_EQ(report.checkedShifts, 3);
}

TEST(FiscalShiftChain, OneFieldChangeOfAnyClosedShiftIsFound)
{
    SalesDatabase t;
    const QDateTime base = QDateTime(QDate(2026, 3, 10), QTime(8, 0));
    for (int i = 1; i <= 3; ++i)
        t.db->shifts().insertShift(closedShift(QStringLiteral("s%1").arg(i), base.addSecs(i * 3600), base.addSecs(i * 3600 + 1800), 10.0 * i));
    // Confirms an intact chain first, otherwise the failures below could come from the setup.
    ASSERT_TRUE(t.db->fiscal().verifyFiscalHashChain().valid);
    // Some values would also move s2 in time: an end at 23:00 falls after s3, which ends at 11:30.
    // Still only s2 may be reported, so the walk cannot depend on the stored times.
    const QList<std::pair<const char*, QVariant>> changes {
        { "cashier_name", QStringLiteral("Autre") }, { "start_time", QStringLiteral("2026-03-10T07:00:00.000") },
        { "end_time", QStringLiteral("2026-03-10T23:00:00.000") }, { "starting_cash", 1.0 }, { "total_cash_sales", 1.0 },
        { "total_card_sales", 1.0 }, { "total_credit_sales", 1.0 }, { "total_meal_voucher_sales", 1.0 }, { "total_check_sales", 1.0 },
        { "total_transfer_sales", 1.0 }, { "total_mobile_pay_sales", 1.0 }, { "total_voucher_sales", 1.0 }, { "total_tips", 1.0 },
        { "cash_in", 1.0 }, { "cash_out", 1.0 }, { "actual_cash", 1.0 }, { "prev_fiscal_hash", QStringLiteral("x") },
    };
    for (const auto& [column, value] : changes) {
        SCOPED_TRACE(column);
        Transaction undo(t.conn());
        t.conn().execute(QStringLiteral("UPDATE shifts SET %1 = ? WHERE id = 's2'").arg(QString::fromLatin1(column)), { value });
        EXPECT_EQ(t.db->fiscal().verifyFiscalHashChain().brokenRefs, QStringList { QStringLiteral("s2") });
        undo.rollback();
    }
    // Columns outside the digest change nothing.
    t.conn().execute(QStringLiteral("UPDATE shifts SET difference = 3, total_card_refunds = 4, station_name = 'X' WHERE id = 's2'"));
    EXPECT_TRUE(t.db->fiscal().verifyFiscalHashChain().valid);
}

// A total computed as -0.0 (a fully discounted ticket, a shift without movements) is stored by
// SQLite as 0: the digest must be the one of 0.00, or any verifier reads a lawful record as
// tampered.
TEST(FiscalChain, NegativeZeroAmountsHashAsTheZeroThatIsStored)
{
    SalesDatabase t;
    insertProduct(t.conn(), 1, QStringLiteral("A"), 100);
    SaleOrder sale = makeSale(QStringLiteral("TK-C01-2026-000001"), { line(catalogProduct(*t.db, 1), 1) });
    // Minus zero compares equal to zero but can be formatted with a minus sign, which would give
    // the hash a different input text.
    sale.totalHt = -0.0;
    sale.totalVat = -0.0;
    sale.totalTtc = -0.0;
    ASSERT_TRUE(t.db->sales().insertSaleAtomic(sale, false));
    // The row is read back because the expected hash has to come from the stored date and payment
    // method, not from the object in memory.
    const QVariantMap row = t.conn().query(QStringLiteral("SELECT * FROM sales WHERE id = ?"), { sale.id }).first();
    // What an independent verifier computes from the row as stored.
    EXPECT_EQ(row.value(QStringLiteral("fiscal_hash")).toString(),
        FiscalHashChain::computeSaleFiscalHash(FiscalHashChain::kGenesisMarker, sale.localRef, row.value(QStringLiteral("created_at")).toString(),
            0.0, 0.0, 0.0, row.value(QStringLiteral("payment_method")).toString()));

    Shift shift = closedShift(QStringLiteral("s1"), QDateTime::currentDateTime().addSecs(-3600), QDateTime::currentDateTime(), 0);
    shift.cash_out = -0.0;
    shift.total_card_sales = -0.0;
    shift.starting_cash = -0.0;
    t.db->shifts().insertShift(shift);
    // Verification recomputes both hashes from the stored rows, so it fails if either was sealed
    // from a negative zero.
    const FiscalHashChain::Report report = t.db->fiscal().verifyFiscalHashChain();
    EXPECT_TRUE(report.valid) << report.brokenRefs.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(report.checkedSales, 1);
    EXPECT_EQ(report.checkedShifts, 1);
}
