/*
 * Repeats the dry run on the products read inside the write transaction, then takes its rows one
 * by one: a row is skipped, updates a product or creates one. The product index is refreshed after
 * each write, so a row is matched against what the earlier rows wrote as well as the stored
 * catalogue. Each write is paired with a sync queue item, and the notifications go out after the
 * commit.
 */
#include "core/services/csv_product_import_writer.h"

#include <QHash>
#include <QSet>
#include <QVariantMap>

#include "core/database/catalog_store.h"
#include "core/database/pos_database.h"
#include "core/database/sqlite_connection.h"
#include "core/database/sync_queue_store.h"
#include "core/services/csv_product_dry_run.h"
#include "utils/rounding.h"

namespace {

std::optional<Product> findRow(const CsvProductIndex& index, const CsvDryRunRow& row)
{
    return index.find(CsvProductDryRun::matchKey(row.barcode.value_or(QString())), CsvProductDryRun::matchKey(row.ref));
}

// The figures every written product takes from its row.
void takeRowValues(Product& product, const CsvDryRunRow& row)
{
    product.label = row.label;
    product.priceTtc = row.priceTtc;
    // The rate is a percentage and the row's price includes it: 120 at 20 % gives 120 / 1.2 = 100.
    // At rate 0 both prices are the same.
    product.priceHt = row.vatRate > 0 ? Rounding::roundTo(row.priceTtc / (1 + row.vatRate / 100), 4) : row.priceTtc;
    product.vatRate = row.vatRate;
    product.costPriceHt = row.costPriceHt;
    product.stockReel = row.stockReel;
    product.category = row.category;
    product.minStockAlert = row.minStockAlert;
    product.priceWholesale = row.priceWholesale;
    product.packQty = row.packQty;
    product.packPriceTtc = row.packPriceTtc;
}

} // namespace

BulkCsvImportResult CsvProductImportWriter::importMappedRows(PosDatabase& database, const CsvColumnMapping& mapping,
                                                             const QList<QStringList>& rows, const Options& options,
                                                             const Progress& progress)
{
    BulkCsvImportResult result;
    QList<qint64> createdIds;
    {
        // The lease is declared before the transaction, so at the end of the block the transaction
        // ends first and the writer is given back after it, both before the notifications.
        const ConnectionLease lease = database.writer();
        Transaction transaction(*lease);
        // Read inside the transaction: reads asked for while the writer is held stay on it.
        const QList<Product> stored = database.catalog().getProducts();
        // Only the skip decision is taken from the dry run; update or create is decided again in
        // the loop, from the index as it stands at that row.
        const CsvImportDryRun dryRun = CsvProductDryRun::analyzeRows(stored, mapping, rows, options.defaultVatRate);
        CsvProductIndex index;
        for (const Product& product : stored)
            index.add(product);
        // A reference a later row gives explicitly is not free for an automatic one: that row
        // would otherwise find the new article and overwrite it.
        QSet<QString> refsOfFile;
        for (const CsvDryRunRow& row : dryRun.rows) {
            const QString ref = CsvProductDryRun::matchKey(row.ref);
            if (!ref.isEmpty())
                refsOfFile.insert(ref);
        }
        // The counter runs on across rows, so a number already tried is not tried again. With
        // IMP-0001 in the catalogue and IMP-0002 given in the file, the first automatic reference
        // is IMP-0003. Four digits is a minimum width: 10000 gives IMP-10000.
        int counter = 1;
        const auto allocateAutoRef = [&] {
            QString candidate;
            do {
                candidate = QStringLiteral("IMP-%1").arg(counter++, 4, 10, QLatin1Char('0'));
            } while (index.byRef.contains(candidate.toLower()) || refsOfFile.contains(candidate.toLower()));
            return candidate;
        };
        const auto payloadOf = [&options](const Product& product) {
            QVariantMap payload = product.toMap();
            payload.insert(QStringLiteral("price_base_type"), options.priceBaseType);
            return payload;
        };

        const int total = int(dryRun.rows.size());
        int done = 0;
        for (const CsvDryRunRow& row : dryRun.rows) {
            if (row.action == CsvDryRunAction::skip) {
                if (row.message)
                    result.errors.append(QStringLiteral("Ligne %1 : ").arg(row.rowNumber) + *row.message);
                ++result.skippedCount;
            } else if (const std::optional<Product> existing = findRow(index, row);
                       existing && index.refKeyHeldByAnother(CsvProductDryRun::matchKey(row.ref), existing->id)) {
                result.errors.append(QStringLiteral("Ligne %1 : ").arg(row.rowNumber) + CsvProductDryRun::refTakenMessage(row.ref));
                ++result.skippedCount;
            } else if (existing) {
                // Starts from the stored product, so whatever the row does not carry keeps its
                // value. The reference and both barcodes are replaced only when the row gives
                // them, while the figures set by takeRowValues are overwritten each time.
                Product product = *existing;
                takeRowValues(product, row);
                const QString ref = row.ref.trimmed();
                if (!ref.isEmpty())
                    product.ref = ref;
                if (row.barcode)
                    product.barcode = row.barcode;
                if (row.packBarcode)
                    product.packBarcode = row.packBarcode;
                database.catalog().updateProduct(product);
                database.syncQueue().upsertPendingProductUpdateSyncItem(payloadOf(product), existing->id);
                index.add(product);
                ++result.updatedCount;
            } else {
                Product product;
                takeRowValues(product, row);
                const QString ref = row.ref.trimmed();
                product.ref = ref.isEmpty() ? allocateAutoRef() : ref;
                product.barcode = row.barcode;
                product.packBarcode = row.packBarcode;
                // The id must be set before the steps below: the queue item carries it, and the
                // index compares ids to tell whether a reference belongs to another product.
                product.id = database.catalog().createProductUnannounced(product);
                createdIds.append(product.id);
                database.syncQueue().enqueueSyncItem(QStringLiteral("create"), QStringLiteral("product"), payloadOf(product), product.id);
                index.add(product);
                ++result.createdCount;
            }
            // Called for skipped rows too, and while the transaction is still open: a slow
            // callback holds the writer longer, and an exception from it leaves before the commit.
            if (progress)
                progress(++done, total);
        }
        transaction.commit();
    }
    // Only created ids are passed; updated products are not in the list.
    database.notifyProductsChanged(createdIds);
    database.notifyStockUpdated();
    return result;
}

// Updates alone are enough: 0 created and 3 updated starts the queue, while an import whose rows
// were all skipped does not.
bool CsvProductImportWriter::shouldStartErp(const BulkCsvImportResult& result, bool erpEnabled, bool testRun)
{
    return result.createdCount + result.updatedCount > 0 && erpEnabled && !testRun;
}
