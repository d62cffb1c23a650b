/*
 * Checks the fiscal exports and the integrity check against records written by the real stores
 * instead of hand-built rows. The fixture gives each of its tests a fresh database with two sales
 * and one closed shift; the tests then alter, cancel or add records and read the result through
 * the two export services. Where a store or a lower-level builder offers the same result, both are
 * compared. One test uses the process-wide database instead, and so has to prepare and release
 * that shared object itself.
 */
#include <gtest/gtest.h>

#include "../database/sales_test_support.h"
#include "core/database/sqlite_connection.h"
#include "core/services/accounting_export_service.h"
#include "core/services/moroccan_fiscal_archive_service.h"
#include "models/customer.h"
#include "core/database/people_store.h"
#include "core/database/shifts_store.h"
#include "core/database/fiscal_store.h"
#include "core/database/sales_store.h"

namespace {

// Two tickets written through the real sale write and one sealed closure.
struct StoredFiscalRecords : ::testing::Test {
    // The orders are kept as they were written: index 0 is the older ticket and index 1 the newer,
    // which the ordering checks rely on.
    SalesDatabase t;
    QList<SaleOrder> sales;

    void SetUp() override
    {
        // The product goes in first because catalogProduct then looks it up by its id for the sale
        // lines.
        insertProduct(t.conn(), 1, QStringLiteral("A"), 100);
        const Product product = catalogProduct(*t.db, 1);
        // Starting an hour back places the tickets 59 and 58 minutes ago, in the order they are
        // inserted, and leaves room for later records that must sort as newer.
        const QDateTime start = QDateTime::currentDateTime().addSecs(-3600);
        for (int i = 1; i <= 2; ++i) {
            sales << makeSale(QStringLiteral("TK-C01-2026-00000%1").arg(i), { line(product, i) });
            sales.last().createdAt = start.addSecs(60 * i);
            ASSERT_TRUE(t.db->sales().insertSaleAtomic(sales.last(), false));
        }
        // The shift is inserted first and closed by an update, the same two writes a session goes
        // through. The integrity check then counts it as its one checked shift.
        Shift shift = makeShift(QStringLiteral("z1"), start);
        t.db->shifts().insertShift(shift);
        shift.status = QStringLiteral("closed");
        shift.end_time = start.addSecs(1800);
        shift.total_cash_sales = 36;
        shift.actual_cash = 236;
        t.db->shifts().updateShift(shift);
    }

    // Static so that the test on the process-wide database, which has no fixture object, can call
    // it too.
    static void expectSameReport(const FiscalHashChain::Report& a, const FiscalHashChain::Report& b)
    {
        EXPECT_EQ(a.valid, b.valid);
        EXPECT_EQ(a.brokenRefs, b.brokenRefs);
        EXPECT_EQ(a.checkedSales, b.checkedSales);
        EXPECT_EQ(a.checkedShifts, b.checkedShifts);
    }
};

} // namespace

TEST_F(StoredFiscalRecords, IntegrityOfTheStoredRowsAgreesWithTheDatabaseCheck)
{
    const FiscalHashChain::Report intact = MoroccanFiscalArchiveService::verifyIntegrity(*t.db);
    EXPECT_TRUE(intact.valid) << intact.brokenRefs.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(intact.checkedSales, 2);
    EXPECT_EQ(intact.checkedShifts, 1);

    // Table and column names cannot be bound as SQL parameters, so they are spliced into the
    // statement, while the value and the id are bound. The last member is the label the report
    // should show, which for a changed local_ref is the new text, as the report reads the row as
    // stored.
    struct Change {
        const char* table;
        const char* column;
        QVariant value;
        QString id;
        QString broken;
    };
    // One value changes at a time and the stored digest stays as it was. The following record
    // still links to that digest, so only the altered record is reported, even when it is the
    // first of two.
    const std::vector<Change> changes {
        { "sales", "total_ttc", 999.0, sales[0].id, sales[0].localRef },
        { "sales", "payment_method", QStringLiteral("card"), sales[1].id, sales[1].localRef },
        { "sales", "local_ref", QStringLiteral("TK-C01-2026-000099"), sales[1].id, QStringLiteral("TK-C01-2026-000099") },
        { "shifts", "total_cash_sales", 1.0, QStringLiteral("z1"), QStringLiteral("z1") },
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.column);
        // Both checks have to run before the rollback, while the change is in place. The rollback
        // gives the next change an intact chain to start from, and the check after the loop
        // confirms that nothing was left behind.
        Transaction undo(t.conn());
        t.conn().execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = ?").arg(QString::fromLatin1(change.table), QString::fromLatin1(change.column)),
                         { change.value, change.id });
        const FiscalHashChain::Report report = MoroccanFiscalArchiveService::verifyIntegrity(*t.db);
        EXPECT_FALSE(report.valid);
        EXPECT_EQ(report.brokenRefs, QStringList { change.broken });
        expectSameReport(report, t.db->fiscal().verifyFiscalHashChain());
        undo.rollback();
    }
    EXPECT_TRUE(MoroccanFiscalArchiveService::verifyIntegrity(*t.db).valid);
}

TEST(FiscalIntegrityOfTheProcessDatabase, SaleWrittenThroughTheSaleWriteVerifiesUntilChanged)
{
    // This object is shared by the whole process. Products are cleared so that id 1 can be
    // inserted again, and the count of one checked sale holds only if no sale was stored in it
    // earlier.
    PosDatabase& db = PosDatabase::instance();
    SalesSettings config;
    db.setSettings(&config);
    db.writer()->execute(QStringLiteral("DELETE FROM products"));
    insertProduct(*db.writer(), 1, QStringLiteral("A"), 100);
    const SaleOrder sale = makeSale(QStringLiteral("TK-C01-2026-000001"), { line(catalogProduct(db, 1), 2) });
    ASSERT_TRUE(db.sales().insertSaleAtomic(sale, false));

    const FiscalHashChain::Report intact = MoroccanFiscalArchiveService::verifyIntegrity();
    EXPECT_TRUE(intact.valid);
    EXPECT_EQ(intact.checkedSales, 1);

    // One cent is the smallest change that shows in amounts hashed with two decimals.
    db.writer()->execute(QStringLiteral("UPDATE sales SET total_ht = total_ht + 0.01 WHERE id = ?"), { sale.id });
    const FiscalHashChain::Report changed = MoroccanFiscalArchiveService::verifyIntegrity();
    EXPECT_FALSE(changed.valid);
    EXPECT_EQ(changed.brokenRefs, QStringList { sale.localRef });
    StoredFiscalRecords::expectSameReport(changed, db.fiscal().verifyFiscalHashChain());
    // The settings object is a local variable, so the shared database must let go of its address
    // before the test returns.
    db.setSettings(nullptr);
}

TEST_F(StoredFiscalRecords, FecJournalOfTheStoredSalesNewestFirst)
{
    const std::optional<QString> csv = MoroccanFiscalArchiveService::buildCncFecCsv(*t.db, QStringLiteral("DH"));
    ASSERT_TRUE(csv);
    const QList<SaleOrder> history = t.db->sales().getSalesHistory();
    // The database overload must give the same text as the one taking a list, fed with the history
    // in the store's own order.
    EXPECT_EQ(*csv, MoroccanFiscalArchiveService::buildCncFecCsv(std::vector<SaleOrder>(history.begin(), history.end()), QStringLiteral("DH")));
    ASSERT_TRUE(csv->contains(sales[0].localRef));
    EXPECT_LT(csv->indexOf(sales[1].localRef), csv->indexOf(sales[0].localRef));

    // A cancelled ticket keeps its row with every effect reversed: the journal books it no more,
    // and the newest ticket that stands is the one exported.
    ASSERT_TRUE(t.db->sales().deleteSale(sales[1].id, true));
    const std::optional<QString> after = MoroccanFiscalArchiveService::buildCncFecCsv(*t.db, QStringLiteral("DH"));
    ASSERT_TRUE(after);
    EXPECT_FALSE(after->contains(sales[1].localRef));
    EXPECT_TRUE(after->contains(sales[0].localRef));
    // With the newer ticket cancelled, the latest invoice has to fall back to the older one.
    const std::optional<MoroccanFiscalArchiveService::LatestUblInvoice> latest
        = MoroccanFiscalArchiveService::buildLatestUbl21Invoice(*t.db, MoroccanFiscalArchiveService::CompanySettings());
    ASSERT_TRUE(latest);
    EXPECT_TRUE(latest->xml.contains(sales[0].localRef));
    EXPECT_FALSE(latest->xml.contains(sales[1].localRef));

    // A database without sales gives no value at all, not a journal holding only its headings.
    SalesDatabase empty;
    EXPECT_FALSE(MoroccanFiscalArchiveService::buildCncFecCsv(*empty.db, QStringLiteral("DH")));
}

TEST_F(StoredFiscalRecords, LatestInvoiceNamesItsCustomerAndReference)
{
    Customer buyer;
    buyer.id = 77;
    buyer.name = QStringLiteral("Atlas Distribution SARL");
    buyer.ice = QStringLiteral("001234567000089");
    buyer.isParticulier = 0;
    t.db->people().upsertCustomers({ buyer });
    SaleOrder latest = makeSale(QStringLiteral("TK-C01-2026-000003"), { line(catalogProduct(*t.db, 1), 1) });
    // Only the id and name are set on the order here, so the ICE expected in the XML has to come
    // from the stored customer.
    latest.customerId = 77;
    latest.customerName = buyer.name;
    ASSERT_TRUE(t.db->sales().insertSaleAtomic(latest, false));

    MoroccanFiscalArchiveService::CompanySettings company;
    company.companyName = QStringLiteral("Épicerie du Port");
    std::optional<MoroccanFiscalArchiveService::LatestUblInvoice> invoice =
        MoroccanFiscalArchiveService::buildLatestUbl21Invoice(*t.db, company);
    ASSERT_TRUE(invoice);
    EXPECT_EQ(invoice->suggestedFileName, QStringLiteral("facture_ubl21_TK-C01-2026-000003.xml"));
    EXPECT_TRUE(invoice->xml.contains(QStringLiteral("001234567000089")));
    // The order is read back so that the comparison uses the stored values, not those held in
    // memory before the write.
    const SaleOrder stored = t.db->sales().getRecentSales(1).first();
    EXPECT_EQ(invoice->xml, MoroccanFiscalArchiveService::buildUbl21InvoiceXml(stored, &buyer, company));

    // Once a sale has a synced reference, the file name uses it in place of the local one, with
    // the surrounding spaces trimmed.
    t.db->sales().markSaleSynced(latest.id, 12, QStringLiteral("  FA2026-0042 "));
    invoice = MoroccanFiscalArchiveService::buildLatestUbl21Invoice(*t.db, company);
    EXPECT_EQ(invoice->suggestedFileName, QStringLiteral("facture_ubl21_FA2026-0042.xml"));

    SalesDatabase empty;
    EXPECT_FALSE(MoroccanFiscalArchiveService::buildLatestUbl21Invoice(*empty.db, company));
}

TEST_F(StoredFiscalRecords, ZArchiveOfTheLocalSessionsNewestFirst)
{
    // Started ten minutes ago against an hour for z1, so it must come first; it is listed although
    // it was never closed here.
    t.db->shifts().insertShift(makeShift(QStringLiteral("z2"), QDateTime::currentDateTime().addSecs(-600)));
    Shift remote = makeShift(QStringLiteral("remote"), QDateTime::currentDateTime());
    // This shift has the latest start, so without the filter on remote sessions it would be the
    // first data line and the count would be four.
    remote.is_remote = true;
    t.db->shifts().upsertRemoteShift(remote);

    const QString csv = AccountingExportService::buildZReportsCsv(*t.db);
    const QStringList lines = csv.split(AccountingExportService::kLineEnd, Qt::SkipEmptyParts);
    // One heading line and two sessions. Skipping empty parts drops the piece after a final line
    // end.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("z2;")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("z1;")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(";Clôturé")));
    EXPECT_FALSE(csv.contains(QStringLiteral("remote")));
}
