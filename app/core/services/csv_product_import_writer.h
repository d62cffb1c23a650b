#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

#include "core/services/csv_import_dry_run.h"
#include "core/services/csv_product_field.h"

class PosDatabase;

// Writes a mapped CSV file into the catalogue: the dry run again against the products stored
// now, then every row created or updated with its ERP queue item, all in one transaction, so
// that a failure part-way writes nothing and leaves the queue as it was. The created products
// and the stock change are announced once, after the commit (nothing after a failure);
// starting the ERP queue is the caller's (see shouldStartErp).
//
// Runs on any thread (the dialog runs it on a worker); throws what the database throws.
class CsvProductImportWriter {
public:
    struct Options {
        double defaultVatRate = 20.0;
        // "TTC" or "HT", added to each queued payload as `price_base_type`.
        QString priceBaseType = QStringLiteral("TTC");
    };
    // Called after each row with the rows done and the total.
    using Progress = std::function<void(int done, int total)>;

    static BulkCsvImportResult importMappedRows(PosDatabase& database, const CsvColumnMapping& mapping,
                                                const QList<QStringList>& rows, const Options& options,
                                                const Progress& progress = {});

    // Whether the ERP queue is started after an import: something was written, the link is on
    // and this is not a test run.
    static bool shouldStartErp(const BulkCsvImportResult& result, bool erpEnabled, bool testRun);
};
