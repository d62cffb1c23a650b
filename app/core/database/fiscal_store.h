#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

#include "core/services/fiscal_hash_chain.h"
#include "app/models/shift.h"

class PosDatabase;
class SqliteConnection;

// Fiscal numbering and the hash chains of sales and sealed shifts, reached through
// PosDatabase::fiscal().
class FiscalStore {
public:
    FiscalStore(const FiscalStore&) = delete;
    FiscalStore& operator=(const FiscalStore&) = delete;

    // The next document number P-S-Y-NNNNNN of a counter per prefix, station and year; drawn in
    // a transaction of its own and committed at once (numbers may have gaps, never repeat).
    QString nextMonotonicFiscalRef(const QString& prefix, const std::optional<QString>& stationCode = std::nullopt);
    // The same inside the caller's transaction (the number is kept only if it commits).
    QString nextMonotonicFiscalRefInTxn(SqliteConnection& txn, const QString& prefix,
        const std::optional<QString>& stationCode = std::nullopt);
    // Walks both chains from their first link to their last (sales by insertion order, shifts by
    // seal order) and lists the records whose link does not match.
    FiscalHashChain::Report verifyFiscalHashChain();
    // The fiscal number of the A4 invoice (or credit note) of a sale: the one stored for it, or
    // else a new number of the `prefix` sequence, stored with the sale in the same transaction,
    // so a sale never consumes two numbers and every copy of its invoice carries the same one.
    QString invoiceRefForSale(const QString& saleId, const QString& prefix);

private:
    friend class PosDatabase;
    friend class ShiftsStore;
    explicit FiscalStore(PosDatabase& db);
    PosDatabase& _db;

    // Seals a local shift written closed: sets end_time (and the record's end time when it had
    // none), prev_fiscal_hash, fiscal_hash and the seal order in `row`. A shift is sealed once.
    void _sealClosedShiftInTxn(SqliteConnection& txn, Shift& shift, QVariantMap& row);
};
