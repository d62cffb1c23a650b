/*
 * Feeds bytes, text and header names to CsvProductReader and checks what comes back at the stages
 * of reading a product catalogue. decodeBytes turns bytes into text, which may still start with a
 * byte order mark; parseCsvContent turns that text into headers, data rows and a column mapping.
 * Delimiter choice, row splitting, header keys and mapping are also called directly, so a failure
 * there can be told from one in the whole path. The tests share no state and need no order.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/services/csv_product_reader.h"

namespace {

QString tab()
{
    return QStringLiteral("\t");
}

// Sends the bytes through a real file opened without text mode, so line ends and null bytes reach
// decodeBytes unchanged. Closing the file between the two opens flushes the write. The directory
// is declared before the file, so the file is closed before its directory is removed.
QString fromFile(const QByteArray& bytes)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("catalogue.csv")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return CsvProductReader::decodeBytes(file.readAll());
}

} // namespace

TEST(CsvProductReader, DelimiterFromTheFirstNonBlankLineOutsideQuotes)
{
    // The highest count wins and ties go to the semicolon, then the comma: two tabs against two
    // commas give the comma, three tabs against two commas give the tab. Commas inside quotes are
    // not counted, and a text with no candidate falls back to the semicolon.
    const struct {
        QString line;
        QString expected;
    } cases[] = {
        { QStringLiteral("a;b,c"), QStringLiteral(";") },
        { QStringLiteral("a,b,c;d"), QStringLiteral(",") },
        { QStringLiteral("a\tb\tc,d,e"), QStringLiteral(",") },
        { QStringLiteral("a\tb\tc\td,e,f"), tab() },
        { QStringLiteral("\"x,y,z\";b"), QStringLiteral(";") },
        { QStringLiteral("nothing here"), QStringLiteral(";") },
        { QStringLiteral("\n  \r\n\xFEFF"), QStringLiteral(";") },
        { QStringLiteral("\r\n   \na,b"), QStringLiteral(",") },
        { QString(QChar(0xFEFF)) + QStringLiteral("a,b"), QStringLiteral(",") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CsvProductReader::detectDelimiter(c.line), c.expected) << c.line.toStdString();
    // A lone CR does not end the sample line: its commas are counted over the whole text.
    EXPECT_EQ(CsvProductReader::detectDelimiter(QStringLiteral("a;b\rc,d\re,f")), QStringLiteral(","));
}

TEST(CsvProductReader, SplitterKeepsQuotedDelimitersLineBreaksAndDoubledQuotes)
{
    // The lone CR after "x" ends a row here, although detectDelimiter does not stop at one, and
    // CRLF counts as a single break. The line break inside the quotes belongs to its cell, so four
    // rows come out.
    const QList<QStringList> rows = CsvProductReader::parseDelimitedRows(
        QStringLiteral("a;\"b;c\";\"say \"\"hi\"\"\"\r\n\"two\nlines\";x\ry\nlast;\"open"), QStringLiteral(";"));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], (QStringList{ "a", "b;c", "say \"hi\"" }));
    EXPECT_EQ(rows[1], (QStringList{ "two\nlines", "x" }));
    EXPECT_EQ(rows[2], (QStringList{ "y" }));
    // An unterminated quote runs to the end of the text.
    EXPECT_EQ(rows[3], (QStringList{ "last", "open" }));
    // A quote inside a cell opens a quoted stretch of that same cell; a final line break adds no row.
    EXPECT_EQ(CsvProductReader::parseDelimitedRows(QStringLiteral("ab\"c;d\"e;f\n"), QStringLiteral(";")),
              (QList<QStringList>{ { "abc;de", "f" } }));
}

TEST(CsvProductReader, BlankRowsDropAndTheBomGoes)
{
    // Rows holding only spaces and delimiters are dropped before the headers as well as between
    // products, so "Désignation" opens the header row. With the mark in front, the first line
    // holds nothing else and must still count as blank.
    const QString body = QStringLiteral("\n ; \nDésignation;Prix TTC\r\n\r\nEau;6,00\n;\nThé;12\n");
    const ParsedCsvData withBom = CsvProductReader::parseCsvContent(QString(QChar(0xFEFF)) + body);
    const ParsedCsvData plain = CsvProductReader::parseCsvContent(body);
    EXPECT_EQ(withBom.headers, (QStringList{ "Désignation", "Prix TTC" }));
    EXPECT_EQ(withBom.headers, plain.headers);
    EXPECT_EQ(withBom.rows, plain.rows);
    EXPECT_EQ(withBom.rows, (QList<QStringList>{ { "Eau", "6,00" }, { "Thé", "12" } }));
    EXPECT_EQ(withBom.mapping.value(CsvProductField::label), 0);
    EXPECT_EQ(withBom.mapping.value(CsvProductField::priceTtc), 1);

    const ParsedCsvData headerOnly = CsvProductReader::parseCsvContent(QStringLiteral(" ref , label \n\n"));
    EXPECT_EQ(headerOnly.headers, (QStringList{ "ref", "label" }));
    EXPECT_TRUE(headerOnly.rows.isEmpty());
    // The mapping depends on the headers alone: its 13 entries exist even without a data row,
    // while a text with no header row leaves it empty.
    EXPECT_EQ(headerOnly.mapping.size(), 13);
    const ParsedCsvData blank = CsvProductReader::parseCsvContent(QStringLiteral(" \r\n;;\n"));
    EXPECT_TRUE(blank.headers.isEmpty());
    EXPECT_TRUE(blank.rows.isEmpty());
    EXPECT_TRUE(blank.mapping.isEmpty());
}

TEST(CsvProductReader, DecodesUtf8OrElseLatin1FromRealFiles)
{
    const QString utf8 = fromFile(QByteArray("\xEF\xBB\xBFref;D\xC3\xA9signation\n"));
    // decodeBytes keeps the mark as U+FEFF; parseCsvContent is what removes it, or the first
    // header would not equal "ref".
    EXPECT_EQ(utf8, QString(QChar(0xFEFF)) + QStringLiteral("ref;Désignation\n"));
    EXPECT_EQ(CsvProductReader::parseCsvContent(utf8).headers, (QStringList{ "ref", "Désignation" }));
    // Windows-1252 exports: "é" as the single byte E9.
    const QString latin = fromFile(QByteArray("ref;D\xE9signation;Caf\xE9\n"));
    EXPECT_EQ(latin, QStringLiteral("ref;Désignation;Café\n"));
}

// Spreadsheets on the shop's PC write the typographic apostrophe, the euro sign and the
// "oe" ligature as Windows-1252 bytes 80 to 9F, and their "Unicode text" export is UTF-16.
TEST(CsvProductReader, DecodesTheSpreadsheetsOwnEncodings)
{
    // The UTF-16 samples give their length, 14 bytes, because a null byte would otherwise end the
    // literal early. Bytes 27 06 after FF FE and 06 27 after FE FF both read as U+0627. The
    // literal is split before "b" since b is a hex digit and would join the escape before it.
    const struct {
        QByteArray bytes;
        QString expected;
    } cases[] = {
        { QByteArray("Jus d\x92orange;B\x9C" "uf;5\x80;\x85;\x96\n"),
          QStringLiteral("Jus d\u2019orange;B\u0153uf;5\u20AC;\u2026;\u2013\n") },
        // Bytes Windows-1252 leaves unassigned keep their Latin-1 reading.
        { QByteArray("a\x81\x8D\x8F\x90\x9D" "b"), QString::fromLatin1("a\x81\x8D\x8F\x90\x9D" "b") },
        { QByteArray("\xFF\xFEr\0e\0f\0\t\0'\x06\n\0", 14), QStringLiteral("\uFEFFref\t\u0627\n") },
        { QByteArray("\xFE\xFF\0r\0e\0f\0\t\x06'\0\n", 14), QStringLiteral("\uFEFFref\t\u0627\n") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(fromFile(c.bytes), c.expected) << c.bytes.toHex().toStdString();
    // An Excel "Unicode text" file reads as its columns.
    const QByteArray utf16 = QByteArray("\xFF\xFE", 2)
        + QByteArray(reinterpret_cast<const char*>(u"D\u00E9signation\tPrix TTC\r\n\u0634\u0627\u064A\t12,50\r\n"), 2 * 33);
    // The text has 33 UTF-16 units, 22 in the header line and 11 in the data line, hence 2 * 33
    // bytes. The header line has a tab and no comma, so "12,50" stays one cell.
    const ParsedCsvData parsed = CsvProductReader::parseCsvContent(fromFile(utf16));
    EXPECT_EQ(parsed.headers, (QStringList{ "Désignation", "Prix TTC" }));
    EXPECT_EQ(parsed.rows, (QList<QStringList>{ { QStringLiteral("\u0634\u0627\u064A"), "12,50" } }));
}

TEST(CsvProductReader, HeaderKeys)
{
    // A run of other characters becomes one underscore and the ends are trimmed, so " / " gives a
    // single one. Accent folding does not reach every letter: ñ leaves no n behind.
    EXPECT_EQ(CsvProductReader::normalizeHeaderKey(QStringLiteral(" Prix Achat HT ")), QStringLiteral("prix_achat_ht"));
    EXPECT_EQ(CsvProductReader::normalizeHeaderKey(QStringLiteral("Code-barres (EAN)")), QStringLiteral("code_barres_ean"));
    EXPECT_EQ(CsvProductReader::normalizeHeaderKey(QStringLiteral("Qté / Pack")), QStringLiteral("qte_pack"));
    EXPECT_EQ(CsvProductReader::normalizeHeaderKey(QStringLiteral("Désignation")), QStringLiteral("designation"));
    EXPECT_EQ(CsvProductReader::normalizeHeaderKey(QStringLiteral("__Çà&ñ__")), QStringLiteral("ca"));
}

TEST(CsvProductReader, AutomaticMapping)
{
    using F = CsvProductField;
    // The values are optional column indexes, so column 0 is a real match and differs from an
    // unset field. All 13 fields get a key, matched or not.
    const CsvColumnMapping french = CsvProductReader::autoMapHeaders({ "Désignation", "Réf", "Code barre", "Prix TTC", "TVA %" });
    EXPECT_EQ(french.value(F::label), 0);
    EXPECT_EQ(french.value(F::ref), 1);
    EXPECT_EQ(french.value(F::barcode), 2);
    EXPECT_EQ(french.value(F::priceTtc), 3);
    EXPECT_EQ(french.value(F::vatRate), 4);
    EXPECT_EQ(french.keys().size(), 13);
    EXPECT_EQ(french.firstKey(), F::label);

    // Exact beats contains: "Prix achat" goes to the cost first, "Prix de vente" then contains "prix".
    const CsvColumnMapping prices = CsvProductReader::autoMapHeaders({ "Prix de vente", "Prix achat" });
    EXPECT_EQ(prices.value(F::costPriceHt), 1);
    EXPECT_EQ(prices.value(F::priceTtc), 0);
    // Earlier fields choose first in the contains pass.
    EXPECT_EQ(CsvProductReader::autoMapHeaders({ "Prix achat TTC" }).value(F::priceTtc), 0);
    const CsvColumnMapping stocks = CsvProductReader::autoMapHeaders({ "Stock", "Stock", "" });
    EXPECT_EQ(stocks.value(F::stockReel), 0);
    // The second "Stock" must stay unmapped: a repeated header does not spill over into another
    // field.
    for (const F field : kCsvProductFields)
        EXPECT_NE(stocks.value(field), std::optional<int>(1)) << enumName(field).toStdString();
    // An empty header claims no field, although an empty string is contained in any other.
    EXPECT_FALSE(CsvProductReader::autoMapHeaders({ "", "nom" }).value(F::category));
    EXPECT_EQ(CsvProductReader::autoMapHeaders({ "", "nom" }).value(F::label), 1);
}
