#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

enum class CsvDryRunAction { create, update, skip };

// One data row as the import would treat it, with the values it would write.
struct CsvDryRunRow {
    int rowNumber = 0; // position among the kept data rows + 2 (the header is line 1)
    CsvDryRunAction action = CsvDryRunAction::skip;
    QString ref;
    QString label;
    std::optional<QString> barcode;
    QString category;
    double priceTtc = 0;
    double vatRate = 0;
    double costPriceHt = 0;
    double stockReel = 0;
    double minStockAlert = 0;
    double priceWholesale = 0;
    std::optional<QString> packBarcode;
    double packQty = 0;
    double packPriceTtc = 0;
    std::optional<QString> message; // the reason of a skip
};

struct CsvImportDryRun {
    QList<CsvDryRunRow> rows;
    int createCount = 0;
    int updateCount = 0;
    int skipCount = 0;
};

// What an import wrote; `errors` holds one "Ligne n : raison" per skipped row, in file order.
struct BulkCsvImportResult {
    int createdCount = 0;
    int updatedCount = 0;
    int skippedCount = 0;
    QStringList errors;
};
