// Fiscal document numbers and the two hash chains (sales, sealed shifts).

#include "core/database/fiscal_store.h"

#include "core/database/pos_database.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include "core/database/database_settings.h"
#include "utils/iso_date_time.h"
#include "utils/log.h"

namespace {

// Upper-casing comes before the filter because the pattern keeps only A-Z and 0-9: " c-01 "
// becomes "C01", while the other order would leave "01". Text without such characters gives an
// empty string.
QString cleanCounterPart(const QString& text)
{
    static const QRegularExpression notAlnum(QStringLiteral("[^A-Z0-9]"));
    return text.trimmed().toUpper().remove(notAlnum);
}

// Closed local shifts that carry a seal, in the order they were sealed. Files sealed before
// the seal order was recorded have no order number: those come first, by end time.
const char* const kSealedShiftsOrder = "COALESCE(fiscal_seal_seq, 0) %1, COALESCE(end_time, '') %1, rowid %1";
// Sealing uses this condition to find the previous link and verification uses it to choose the
// rows it walks. Both must share it, or the walk would meet other neighbours than the seals were
// built on.
const char* const kSealedShiftsWhere =
    "status = 'closed' AND COALESCE(is_remote, 0) = 0 AND fiscal_hash IS NOT NULL AND fiscal_hash <> ''";

// arg() replaces every %1, so the three sort keys turn round together and the first descending row
// is the last ascending one.
QString sealedShiftsOrder(bool descending)
{
    return QString::fromLatin1(kSealedShiftsOrder).arg(descending ? QStringLiteral("DESC") : QStringLiteral("ASC"));
}

double amountOf(const QVariantMap& row, const char* key)
{
    return row.value(QString::fromLatin1(key)).toDouble(); // NULL reads as 0
}

} // namespace

FiscalStore::FiscalStore(PosDatabase& db)
    : _db(db)
{
}

// ---------------------------------------------------------------------------------------------
// Schema additions of the sales store

// ---------------------------------------------------------------------------------------------
// Document numbers

QString FiscalStore::nextMonotonicFiscalRef(const QString& prefix, const std::optional<QString>& stationCode)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    // Immediate takes the write lock before the counter is read, so two connections cannot both
    // read the same last value.
    Transaction transaction(handle, Transaction::Mode::Immediate);
    const QString ref = nextMonotonicFiscalRefInTxn(handle, prefix, stationCode);
    transaction.commit();
    return ref;
}

// Keeps one counter row per cleaned prefix, station and year. With prefix "TK", station "c01",
// year 2025 and a stored value of 41, the row "TK_C01_2025" moves to 42 and the result is
// "TK-C01-2025-000042"; without a station it would be "TK-2025-" and that counter's own number.
QString FiscalStore::nextMonotonicFiscalRefInTxn(SqliteConnection& txn, const QString& prefix, const std::optional<QString>& stationCode)
{
    QString p = cleanCounterPart(prefix);
    if (p.isEmpty())
        p = QStringLiteral("TK");
    const QString s = cleanCounterPart(stationCode.value_or(QString()));
    const int year = QDate::currentDate().year();
    const QString y = QString::number(year);
    const QStringList nameParts = s.isEmpty() ? QStringList { p, y } : QStringList { p, s, y };
    // The cleaned parts can hold neither "_" nor "-", so the separators stay unambiguous. As the
    // year is part of the name, each new year starts a new counter.
    const QString seqName = nameParts.join(QLatin1Char('_'));

    const QVariant last = txn.scalar(QStringLiteral("SELECT last_value FROM fiscal_sequences WHERE seq_name = ? LIMIT 1"), { seqName });
    // A missing row and a NULL value both count as 0, so a new counter starts at 1.
    const qint64 next = (last.isValid() && !last.isNull() ? last.toLongLong() : 0) + 1;
    txn.execute(QStringLiteral("INSERT OR REPLACE INTO fiscal_sequences (seq_name, year, last_value, updated_at) VALUES (?, ?, ?, ?)"),
        { seqName, year, next, IsoDateTime::nowText() });

    QStringList refParts = nameParts;
    // Six digits is a minimum width: 42 gives "000042", and 1000000 is written in full with seven.
    refParts << QStringLiteral("%1").arg(next, 6, 10, QLatin1Char('0'));
    return refParts.join(QLatin1Char('-'));
}

// ---------------------------------------------------------------------------------------------
// Shift seal

void FiscalStore::_sealClosedShiftInTxn(SqliteConnection& txn, Shift& shift, QVariantMap& row)
{
    if (shift.is_remote)
        return;
    // The seal already in the database decides, not the caller's record. For a sealed shift the
    // method returns before it touches the record or the row.
    const QString stored = txn.scalar(QStringLiteral("SELECT fiscal_hash FROM shifts WHERE id = ? LIMIT 1"), { shift.id }).toString();
    if (!stored.trimmed().isEmpty())
        return;

    // The end time must be settled before hashing, since its text is part of the seal. The same
    // text goes into the row, so verification later reads back exactly what was hashed.
    if (!shift.end_time.isValid())
        shift.end_time = QDateTime::currentDateTime();
    const QString endText = IsoDateTime::toText(shift.end_time);
    row.insert(QStringLiteral("end_time"), endText);

    // The most recently sealed other shift is the previous link; a shift can never be its own
    // predecessor.
    const QList<QVariantMap> previous = txn.query(QStringLiteral("SELECT fiscal_hash FROM shifts WHERE ") + QString::fromLatin1(kSealedShiftsWhere)
            + QStringLiteral(" AND id <> ? ORDER BY ") + sealedShiftsOrder(true) + QStringLiteral(" LIMIT 1"),
        { shift.id });
    QString previousHash = previous.isEmpty() ? QString() : previous.first().value(QStringLiteral("fiscal_hash")).toString().trimmed();
    // The first sealed shift has no predecessor and links to the fixed genesis marker instead.
    if (previousHash.isEmpty())
        previousHash = FiscalHashChain::kGenesisMarker;

    // The amounts hashed are the amounts stored.
    const auto normalise = [&row](double& amount, const char* column) {
        // The converted amount replaces the value in the record and in the row alike, so the hash
        // below, which reads the record, covers the very figures written to the columns.
        amount = FiscalHashChain::storedAmount(amount);
        row.insert(QString::fromLatin1(column), amount);
    };
    normalise(shift.starting_cash, "starting_cash");
    normalise(shift.total_cash_sales, "total_cash_sales");
    normalise(shift.total_card_sales, "total_card_sales");
    normalise(shift.total_credit_sales, "total_credit_sales");
    normalise(shift.total_meal_voucher_sales, "total_meal_voucher_sales");
    normalise(shift.total_check_sales, "total_check_sales");
    normalise(shift.total_transfer_sales, "total_transfer_sales");
    normalise(shift.total_mobile_pay_sales, "total_mobile_pay_sales");
    normalise(shift.total_voucher_sales, "total_voucher_sales");
    normalise(shift.total_tips, "total_tips");
    normalise(shift.cash_in, "cash_in");
    normalise(shift.cash_out, "cash_out");
    // An uncounted drawer stays unset and its column is not touched here; only a real count is
    // converted.
    if (shift.actual_cash) {
        double counted = *shift.actual_cash;
        normalise(counted, "actual_cash");
        shift.actual_cash = counted;
    }
    // The hash covers the previous hash, the id, the cashier, both times and thirteen amounts. A
    // missing count is hashed as 0.0, which agrees with amountOf reading a NULL actual_cash as 0
    // during verification.
    const QString hash = FiscalHashChain::computeShiftFiscalHash(previousHash, shift.id, shift.cashier_name,
        IsoDateTime::toText(shift.start_time), endText,
        { shift.starting_cash, shift.total_cash_sales, shift.total_card_sales, shift.total_credit_sales, shift.total_meal_voucher_sales,
            shift.total_check_sales, shift.total_transfer_sales, shift.total_mobile_pay_sales, shift.total_voucher_sales, shift.total_tips,
            shift.cash_in, shift.cash_out, shift.actual_cash.value_or(0.0) });
    // Shifts without an order number sort as 0 and the first number given here is 1, so newly
    // sealed shifts come after them. Reading the maximum within the caller's transaction ties the
    // number to that transaction's view of the table.
    const qint64 sealOrder = txn.scalar(QStringLiteral("SELECT COALESCE(MAX(fiscal_seal_seq), 0) + 1 FROM shifts")).toLongLong();
    // The link is only placed in the row. The caller must write that row in the same transaction,
    // otherwise the next seal will not find this shift as its predecessor.
    row.insert(QStringLiteral("prev_fiscal_hash"), previousHash);
    row.insert(QStringLiteral("fiscal_hash"), hash);
    row.insert(QStringLiteral("fiscal_seal_seq"), sealOrder);
}

// ---------------------------------------------------------------------------------------------
// Verification

FiscalHashChain::Report FiscalStore::verifyFiscalHashChain()
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    // One read transaction, so that a sale committed between the two reads cannot show as a gap.
    Transaction snapshot(handle, Transaction::Mode::Deferred);

    std::vector<FiscalHashChain::SaleRow> sales;
    Statement saleRows = handle.prepare(QStringLiteral(
        "SELECT id, local_ref, created_at, total_ht, total_vat, total_ttc, payment_method, prev_fiscal_hash, fiscal_hash "
        "FROM sales WHERE fiscal_hash IS NOT NULL AND fiscal_hash <> '' ORDER BY rowid ASC"));
    while (saleRows.step()) {
        FiscalHashChain::SaleRow row;
        // The column numbers follow the order of the SELECT list, so a column added or moved there
        // must be matched here.
        row.id = saleRows.text(0);
        row.localRef = saleRows.text(1);
        row.createdAt = saleRows.text(2);
        row.totalHt = saleRows.real(3);
        row.totalVat = saleRows.real(4);
        row.totalTtc = saleRows.real(5);
        row.paymentMethod = saleRows.text(6);
        row.prevFiscalHash = saleRows.text(7);
        row.fiscalHash = saleRows.text(8);
        sales.push_back(std::move(row));
    }

    std::vector<FiscalHashChain::ShiftRow> shifts;
    // The filter and sort keys are those used for sealing, but ascending, so each shift should
    // come right after the one whose hash it took as its previous link.
    for (const QVariantMap& map : handle.query(QStringLiteral(
             "SELECT id, cashier_name, start_time, end_time, starting_cash, total_cash_sales, total_card_sales, total_credit_sales, "
             "total_meal_voucher_sales, total_check_sales, total_transfer_sales, total_mobile_pay_sales, total_voucher_sales, "
             "total_tips, cash_in, cash_out, actual_cash, prev_fiscal_hash, fiscal_hash FROM shifts WHERE ")
             + QString::fromLatin1(kSealedShiftsWhere) + QStringLiteral(" ORDER BY ") + sealedShiftsOrder(false))) {
        FiscalHashChain::ShiftRow row;
        row.id = map.value(QStringLiteral("id")).toString();
        row.cashierName = map.value(QStringLiteral("cashier_name")).toString();
        row.startTime = map.value(QStringLiteral("start_time")).toString();
        row.endTime = map.value(QStringLiteral("end_time")).toString();
        row.startingCash = amountOf(map, "starting_cash");
        row.totalCashSales = amountOf(map, "total_cash_sales");
        row.totalCardSales = amountOf(map, "total_card_sales");
        row.totalCreditSales = amountOf(map, "total_credit_sales");
        row.totalMealVoucherSales = amountOf(map, "total_meal_voucher_sales");
        row.totalCheckSales = amountOf(map, "total_check_sales");
        row.totalTransferSales = amountOf(map, "total_transfer_sales");
        row.totalMobilePaySales = amountOf(map, "total_mobile_pay_sales");
        row.totalVoucherSales = amountOf(map, "total_voucher_sales");
        row.totalTips = amountOf(map, "total_tips");
        row.cashIn = amountOf(map, "cash_in");
        row.cashOut = amountOf(map, "cash_out");
        row.actualCash = amountOf(map, "actual_cash");
        row.prevFiscalHash = map.value(QStringLiteral("prev_fiscal_hash")).toString();
        row.fiscalHash = map.value(QStringLiteral("fiscal_hash")).toString();
        shifts.push_back(std::move(row));
    }
    // Nothing was written; the commit just ends the read snapshot. The check then runs on the rows
    // copied into memory.
    snapshot.commit();
    return FiscalHashChain::verify(sales, shifts);
}
