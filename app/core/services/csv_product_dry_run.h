#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/services/csv_import_dry_run.h"
#include "core/services/csv_product_field.h"
#include "models/product.h"

// Products by the matching key of their barcode and of their reference (CsvProductDryRun::matchKey).
struct CsvProductIndex {
    QHash<QString, Product> byBarcode;
    QHash<QString, Product> byRef;

    void add(const Product& product);
    // The barcode's product first, else the reference's.
    std::optional<Product> find(const QString& barcodeKey, const QString& refKey) const;
    // Whether a product other than `id` holds the reference key.
    bool refKeyHeldByAnother(const QString& refKey, qint64 id) const;
};

// The decision, row by row, of what the product import creates, updates or skips, and the
// template file. Pure functions of their arguments, safe on any thread.
class CsvProductDryRun {
public:
    static CsvImportDryRun analyzeRows(const QList<Product>& existingProducts, const CsvColumnMapping& mapping,
                                       const QList<QStringList>& rows, double defaultVatRate);
    // "12,50", "1 250,00" (plain, no-break or narrow no-break spaces), "20 %"; none for
    // anything else ("15 DH", "1.250,00").
    static std::optional<double> parseNumber(const QString& cell);
    // The trimmed cell, empty when the column is none or outside the row.
    static QString cellAt(const QStringList& row, std::optional<int> index);
    // The matching key of a barcode or a reference: trimmed, lower case.
    static QString matchKey(const QString& code);
    static QString buildSampleCsvContent();
    // The skip reason of a row whose barcode finds one article and whose reference is held by
    // another: references are unique, so writing it would fail the whole import.
    static QString refTakenMessage(const QString& ref);
};
