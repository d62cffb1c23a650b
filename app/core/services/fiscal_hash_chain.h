#pragma once

#include <vector>

#include <QString>
#include <QStringList>

// The two tamper-evident chains of the fiscal journal: every hashed sale and every sealed
// local shift stores the SHA-256 digest of its fiscal content linked to the digest of the
// record before it. The sales store writes the links with these digests and the fiscal
// archive checks them with verify(), so writer and checker compute the same texts.
class FiscalHashChain {
public:
    FiscalHashChain() = delete;

    // The previous digest of the first record of each chain, and the record tags.
    static const QString kGenesisMarker;
    static const QString kSaleTag;
    static const QString kShiftTag;

    // A sales row as stored (NULL texts as empty, NULL amounts as 0).
    struct SaleRow {
        QString id;
        QString localRef;
        QString createdAt; // the ISO-8601 text exactly as stored
        double totalHt = 0;
        double totalVat = 0;
        double totalTtc = 0;
        QString paymentMethod;
        QString prevFiscalHash;
        QString fiscalHash;
    };

    // A closed local shifts row as stored (NULL texts as empty, NULL amounts as 0).
    struct ShiftRow {
        QString id;
        QString cashierName;
        QString startTime;
        QString endTime;
        double startingCash = 0;
        double totalCashSales = 0;
        double totalCardSales = 0;
        double totalCreditSales = 0;
        double totalMealVoucherSales = 0;
        double totalCheckSales = 0;
        double totalTransferSales = 0;
        double totalMobilePaySales = 0;
        double totalVoucherSales = 0;
        double totalTips = 0;
        double cashIn = 0;
        double cashOut = 0;
        double actualCash = 0; // 0 when not counted
        QString prevFiscalHash;
        QString fiscalHash;
    };

    struct Report {
        QStringList brokenRefs; // failing sales (reference, else id) first, then failing shift ids
        int checkedSales = 0;
        int checkedShifts = 0;
        bool valid = true; // exactly when brokenRefs is empty
    };

    // Lower-case hexadecimal SHA-256 of the sale's hashed text.
    static QString computeSaleFiscalHash(const QString& previousHash, const QString& localRef, const QString& createdAt,
                                         double totalHt, double totalVat, double totalTtc, const QString& paymentMethod);
    // The shift digest; `amounts` are the thirteen amounts in chain order (starting cash, cash,
    // card, credit, meal voucher, check, transfer, mobile pay and voucher sales, tips, cash in,
    // cash out, counted cash).
    static QString computeShiftFiscalHash(const QString& previousHash, const QString& id, const QString& cashierName,
                                          const QString& startTime, const QString& endTime, const std::vector<double>& amounts);
    static QString computeShiftFiscalHash(const QString& previousHash, const ShiftRow& row);

    // An amount as the hashed texts write it: two decimals, a point, ties away from zero.
    static QString amountText(double value);
    // An amount as it is stored and hashed: -0.0 becomes 0.0. SQLite stores -0.0 as the integer 0,
    // so a digest over "-0.00" could never be verified from the stored row.
    static double storedAmount(double value) { return value == 0.0 ? 0.0 : value; }

    // Recomputes both chains. `sales` are the rows that carry a digest in insertion order;
    // `shifts` the closed local shifts that carry one, by end time then insertion order.
    static Report verify(const std::vector<SaleRow>& sales, const std::vector<ShiftRow>& shifts);
};
