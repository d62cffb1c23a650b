// Fiscal numbers of the A4 sale documents.

#include "core/database/fiscal_store.h"

#include "core/database/pos_database.h"
#include "core/database/sqlite_connection.h"
#include "utils/iso_date_time.h"

QString FiscalStore::invoiceRefForSale(const QString& saleId, const QString& prefix)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    // The write lock is taken before the lookup, so no other connection can store a reference for
    // this sale between the read and the insert.
    Transaction transaction(handle, Transaction::Mode::Immediate);
    const QVariant stored = handle.scalar(QStringLiteral("SELECT invoice_ref FROM sale_document_refs WHERE sale_id = ? LIMIT 1"), { saleId });
    if (stored.isValid() && !stored.isNull() && !stored.toString().trimmed().isEmpty())
        return stored.toString();
    // The number is drawn inside this transaction, so if the insert fails the counter's step is
    // not committed either.
    const QString ref = nextMonotonicFiscalRefInTxn(handle, prefix, std::nullopt);
    handle.execute(QStringLiteral("INSERT INTO sale_document_refs (sale_id, invoice_ref, created_at) VALUES (?, ?, ?)"),
                   { saleId, ref, IsoDateTime::nowText() });
    transaction.commit();
    return ref;
}
