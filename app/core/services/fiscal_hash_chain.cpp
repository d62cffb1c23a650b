/*
 * Joins the fields of a record with "|", hashes the text with SHA-256, and replays stored records
 * to find broken links. Sales and shifts form two separate chains, both starting at
 * kGenesisMarker. verify() rebuilds each digest through the same compute functions that produce
 * new ones, so a change to field order, tags or amount format makes digests already stored fail.
 */
#include "core/services/fiscal_hash_chain.h"

#include <QCryptographicHash>

#include "utils/rounding.h"

const QString FiscalHashChain::kGenesisMarker = QStringLiteral("GENESIS");
const QString FiscalHashChain::kSaleTag = QStringLiteral("SALE");
const QString FiscalHashChain::kShiftTag = QStringLiteral("SHIFT");

namespace {

QString sha256Hex(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace

QString FiscalHashChain::amountText(double value)
{
    return Rounding::fixedText(value, 2);
}

QString FiscalHashChain::computeSaleFiscalHash(const QString& previousHash, const QString& localRef, const QString& createdAt,
                                               double totalHt, double totalVat, double totalTtc, const QString& paymentMethod)
{
    // With previous hash GENESIS, reference A1, creation text T, amounts 10, 2 and 12 and method
    // CASH, the hashed text is "GENESIS|SALE|A1|T|10.00|2.00|12.00|CASH".
    const QStringList fields{previousHash, kSaleTag, localRef, createdAt, amountText(totalHt), amountText(totalVat),
                             amountText(totalTtc), paymentMethod};
    return sha256Hex(fields.join(QLatin1Char('|')));
}

QString FiscalHashChain::computeShiftFiscalHash(const QString& previousHash, const QString& id, const QString& cashierName,
                                                const QString& startTime, const QString& endTime, const std::vector<double>& amounts)
{
    // Six texts come first, then the amounts in the order given; thirteen amounts make nineteen
    // fields.
    QStringList fields{previousHash, kShiftTag, id, cashierName, startTime, endTime};
    for (const double amount : amounts)
        fields << amountText(amount);
    return sha256Hex(fields.join(QLatin1Char('|')));
}

QString FiscalHashChain::computeShiftFiscalHash(const QString& previousHash, const ShiftRow& r)
{
    // The order of this list is part of the digest, so it must not follow a reordering of the
    // struct. Only the id is trimmed; the other texts are hashed as stored.
    return computeShiftFiscalHash(previousHash, r.id.trimmed(), r.cashierName, r.startTime, r.endTime,
                                  {r.startingCash, r.totalCashSales, r.totalCardSales, r.totalCreditSales, r.totalMealVoucherSales,
                                   r.totalCheckSales, r.totalTransferSales, r.totalMobilePaySales, r.totalVoucherSales, r.totalTips,
                                   r.cashIn, r.cashOut, r.actualCash});
}

FiscalHashChain::Report FiscalHashChain::verify(const std::vector<SaleRow>& sales, const std::vector<ShiftRow>& shifts)
{
    Report report;
    QString expectedPrevious = kGenesisMarker;
    for (const SaleRow& row : sales) {
        const QString ref = row.localRef.trimmed();
        const QString label = !ref.isEmpty() ? ref : (!row.id.isEmpty() ? row.id : kSaleTag);
        const QString storedPrevious = row.prevFiscalHash.trimmed();
        const QString storedHash = row.fiscalHash.trimmed();
        // The digest is rebuilt from the expected link, not the stored one. If B is removed from
        // A, B, C, D, then C still names B's digest while A's is expected, so C is reported.
        const QString recomputed = computeSaleFiscalHash(expectedPrevious, ref, row.createdAt, row.totalHt, row.totalVat, row.totalTtc,
                                                         row.paymentMethod);
        if (storedPrevious != expectedPrevious || storedHash != recomputed)
            report.brokenRefs << label;
        // Following the stored digest keeps one fault from spreading: in that example D links to
        // C's stored digest and passes.
        expectedPrevious = storedHash; // the next link follows what is stored, matched or not
    }
    report.checkedSales = static_cast<int>(sales.size());

    // The shift chain has its own first record, so it restarts from the marker instead of
    // following the last sale.
    expectedPrevious = kGenesisMarker;
    for (const ShiftRow& row : shifts) {
        const QString id = row.id.trimmed();
        const QString storedPrevious = row.prevFiscalHash.trimmed();
        const QString storedHash = row.fiscalHash.trimmed();
        if (storedPrevious != expectedPrevious || storedHash != computeShiftFiscalHash(expectedPrevious, row))
            report.brokenRefs << (id.isEmpty() ? kShiftTag : id);
        expectedPrevious = storedHash;
    }
    report.checkedShifts = static_cast<int>(shifts.size());
    // Two empty lists give a valid report with both counts at zero.
    report.valid = report.brokenRefs.isEmpty();
    return report;
}
