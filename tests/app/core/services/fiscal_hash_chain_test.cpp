/*
 * Checks how fiscal digests are computed and how a broken chain is reported. Two helpers build
 * intact chains in which each row stores the digest of the row before it, the first one storing
 * the genesis marker. The tests then alter, remove or relabel rows without recomputing any digest
 * and compare the labels that verify returns. Fixed digests pin the hashed text itself, which the
 * chains alone could not do, since they are built with the same functions that check them.
 */
#include <gtest/gtest.h>

#include "core/services/fiscal_hash_chain.h"
#include "core/services/moroccan_fiscal_archive_service.h"

using Chain = FiscalHashChain;

namespace {

// The fields are filled before the digest, which covers them and the previous digest. Row 2, for
// example, hashes 200.00, 40.00 and 240.00 with "split"; odd rows use "cash". The row number
// serves as the minute, so a count below 60 keeps the times valid.
std::vector<Chain::SaleRow> saleChain(int count)
{
    std::vector<Chain::SaleRow> rows;
    QString previous = Chain::kGenesisMarker;
    for (int i = 1; i <= count; ++i) {
        Chain::SaleRow r;
        r.id = QStringLiteral("id-%1").arg(i);
        r.localRef = QStringLiteral("TK-C01-2026-%1").arg(i, 6, 10, QLatin1Char('0'));
        r.createdAt = QStringLiteral("2026-01-05T10:%1:00.000").arg(i, 2, 10, QLatin1Char('0'));
        r.totalHt = 100.0 * i;
        r.totalVat = 20.0 * i;
        r.totalTtc = 120.0 * i;
        r.paymentMethod = i % 2 ? QStringLiteral("cash") : QStringLiteral("split");
        r.prevFiscalHash = previous;
        r.fiscalHash = Chain::computeSaleFiscalHash(previous, r.localRef, r.createdAt, r.totalHt, r.totalVat, r.totalTtc, r.paymentMethod);
        previous = r.fiscalHash;
        rows.push_back(r);
    }
    return rows;
}

// The day is a literal 0 and the row number, so the dates hold for up to nine rows. The digest is
// computed from the row itself, after its previous digest is set.
std::vector<Chain::ShiftRow> shiftChain(int count)
{
    std::vector<Chain::ShiftRow> rows;
    QString previous = Chain::kGenesisMarker;
    for (int i = 1; i <= count; ++i) {
        Chain::ShiftRow r;
        r.id = QStringLiteral("shift-%1").arg(i);
        r.cashierName = QStringLiteral("Amina");
        r.startTime = QStringLiteral("2026-01-0%1T08:00:00.000").arg(i);
        r.endTime = QStringLiteral("2026-01-0%1T20:00:00.000").arg(i);
        r.startingCash = 500;
        r.totalCashSales = 1200.5 * i;
        r.actualCash = 1700.5;
        r.prevFiscalHash = previous;
        r.fiscalHash = Chain::computeShiftFiscalHash(previous, r);
        previous = r.fiscalHash;
        rows.push_back(r);
    }
    return rows;
}

} // namespace

TEST(FiscalHashChain, DigestsOfTheHashedTexts)
{
    // sha256("GENESIS|SALE|TK-C01-2026-000001|2026-01-05T10:00:00.000|100.00|20.00|120.00|cash")
    EXPECT_EQ(Chain::computeSaleFiscalHash(Chain::kGenesisMarker, QStringLiteral("TK-C01-2026-000001"),
                                           QStringLiteral("2026-01-05T10:00:00.000"), 100, 20, 120, QStringLiteral("cash")),
              "4a9df651e0acb05a46408856a2a8360505e15f3124295042de8b763980a1de46");
    // sha256("GENESIS|SHIFT|shift-1|Amina|2026-01-05T08:00:00.000|2026-01-05T20:00:00.000|500.00|1200.50|300.00|0.00|0.00|0.00|
    //         0.00|0.00|0.00|10.00|0.00|100.00|1600.50")
    EXPECT_EQ(Chain::computeShiftFiscalHash(Chain::kGenesisMarker, QStringLiteral("shift-1"), QStringLiteral("Amina"),
                                            QStringLiteral("2026-01-05T08:00:00.000"), QStringLiteral("2026-01-05T20:00:00.000"),
                                            {500, 1200.5, 300, 0, 0, 0, 0, 0, 0, 10, 0, 100, 1600.5}),
              "7de1c85ba53acb66202d69969d6b2f47c7df245530033897e9419e0734209d23");
    // 10.125 is exact in binary, so this is a true tie and shows that halves round away from zero;
    // rounding to even would give 10.12.
    EXPECT_EQ(Chain::amountText(10.125), "10.13");
    EXPECT_EQ(Chain::amountText(-12.5), "-12.50");
    EXPECT_EQ(Chain::amountText(0), "0.00");
    // The sizes would show a terminating null counted into the hashed text.
    EXPECT_EQ(Chain::kGenesisMarker.size(), 7);
    EXPECT_EQ(Chain::kSaleTag.size(), 4);
    EXPECT_EQ(Chain::kShiftTag.size(), 5);
}

TEST(FiscalHashChain, IntactAndEmptyChainsAreValid)
{
    // An empty chain is valid, so only the counts tell it from a chain that was really checked.
    auto report = MoroccanFiscalArchiveService::verifyIntegrity({}, {});
    EXPECT_TRUE(report.valid);
    EXPECT_EQ(report.checkedSales, 0);
    EXPECT_EQ(report.checkedShifts, 0);

    auto sales = saleChain(4);
    // The padding affects two comparisons: row 2 against its own digest, and the link that row 3
    // holds to it.
    sales[1].fiscalHash = QStringLiteral("  ") + sales[1].fiscalHash + QStringLiteral("\n"); // stored text is trimmed
    report = MoroccanFiscalArchiveService::verifyIntegrity(sales, shiftChain(2));
    EXPECT_TRUE(report.valid) << report.brokenRefs.join(", ").toStdString();
    EXPECT_EQ(report.checkedSales, 4);
    EXPECT_EQ(report.checkedShifts, 2);
}

TEST(FiscalHashChain, AlteredRowIsReportedAlone)
{
    auto sales = saleChain(4);
    // The built value is 240.00. Row 3 links to the stored digest of row 2, which has not changed,
    // so the error does not spread down the chain.
    sales[1].totalTtc = 239.99;
    auto report = Chain::verify(sales, {});
    EXPECT_FALSE(report.valid);
    EXPECT_EQ(report.brokenRefs, QStringList{"TK-C01-2026-000002"});

    sales = saleChain(4);
    sales[2].paymentMethod = QStringLiteral("card");
    EXPECT_EQ(Chain::verify(sales, {}).brokenRefs, QStringList{"TK-C01-2026-000003"});
}

TEST(FiscalHashChain, DeletedRowIsReportedOnTheNextOne)
{
    auto sales = saleChain(4);
    // Row 3 still names the digest of the removed row 2, while the row now before it is row 1. Its
    // own content is intact, and row 4 still follows row 3, so one label is expected.
    sales.erase(sales.begin() + 1);
    EXPECT_EQ(Chain::verify(sales, {}).brokenRefs, QStringList{"TK-C01-2026-000003"});
}

TEST(FiscalHashChain, LabelsFallBackToIdThenTagAndShiftsComeAfterSales)
{
    // The third sale stays out of the list because the stored digest it links to is untouched.
    auto sales = saleChain(3);
    sales[0].localRef = QStringLiteral("   "); // the digest was computed over another reference
    sales[1].localRef.clear();
    sales[1].id.clear();
    auto shifts = shiftChain(3);
    shifts[1].totalTips = 5;
    // Not expected among the broken labels: spaces around a shift id do not change its digest.
    shifts[2].id = QStringLiteral(" shift-3 ");
    const auto report = Chain::verify(sales, shifts);
    EXPECT_EQ(report.brokenRefs, (QStringList{"id-1", "SALE", "shift-2"}));
    // The counts include the broken rows, so they tell how many were examined, not how many
    // passed.
    EXPECT_EQ(report.checkedSales, 3);
    EXPECT_EQ(report.checkedShifts, 3);
    EXPECT_FALSE(report.valid);
}
