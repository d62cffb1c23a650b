#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/services/csv_product_field.h"

// One CSV file, read: its delimiter, the trimmed header cells, the data rows as read (rows may
// differ in length) and the first guess of the column mapping. A file without any non-blank
// row has no headers, no rows and an empty mapping.
struct ParsedCsvData {
    QString delimiter;
    QStringList headers;
    QList<QStringList> rows;
    CsvColumnMapping mapping;
};

// The reading layer of the product import: decoding, delimiter detection, a quote-aware
// splitter and the automatic column mapping. Pure functions, safe on any thread.
class CsvProductReader {
public:
    // UTF-16 when the bytes open with its byte-order mark, else strict UTF-8, or Windows-1252
    // (Latin-1 with the spreadsheet's characters at 80 to 9F) when the bytes are not valid
    // UTF-8. A byte-order mark survives as U+FEFF.
    static QString decodeBytes(const QByteArray& bytes);
    static QString fromWindows1252(const QByteArray& bytes);
    static ParsedCsvData parseCsvContent(const QString& content);
    // ";", "," or a TAB, decided from the first non-blank line, ";" winning every tie with it.
    static QString detectDelimiter(const QString& content);
    static QList<QStringList> parseDelimitedRows(const QString& content, const QString& delimiter);
    static QString normalizeHeaderKey(const QString& header);
    // Every field present, in field order; an exact header wins over one that only contains a
    // synonym, and no column is given to two fields.
    static CsvColumnMapping autoMapHeaders(const QStringList& headers);
};
