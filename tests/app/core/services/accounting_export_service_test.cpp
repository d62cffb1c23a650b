/*
 * Pins the text rules that the accounting exports rest on: quoting, number and date formats, stock
 * rows, the saved bytes and the proposed file name. Most cases are tables of an input and its
 * exact output, and the failing value is printed with the message. The stock rows then show those
 * rules combined, and the last tests move from text in memory to a file in a temporary directory
 * and to name cleaning.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/services/accounting_export_service.h"
#include "core/services/export_file.h"
#include "models/product.h"

using Csv = AccountingExportService;

TEST(AccountingCsv, FieldsAreQuotedOnlyForSeparatorQuoteOrLineBreak)
{
    // The separator is a semicolon, so a comma needs no quotes. A lone carriage return counts as a
    // line break just as a newline does.
    const struct { const char* value; const char* field; } cases[] = {
        {"Dupont", "Dupont"},
        {"Dupont, fils", "Dupont, fils"},
        {"Dupont; fils", "\"Dupont; fils\""},
        {"Le \"Grand\" Café", "\"Le \"\"Grand\"\" Café\""},
        {"ligne 1\nligne 2", "\"ligne 1\nligne 2\""},
        {"a\rb", "\"a\rb\""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Csv::escapeField(QString::fromUtf8(c.value)), QString::fromUtf8(c.field)) << c.value;
    EXPECT_EQ(Csv::escapeField(QString()), QString());
}

TEST(AccountingCsv, TextThatASpreadsheetWouldRunAsAFormulaIsDefused)
{
    // The apostrophe is put in front first and quoting comes after, so it ends up inside the
    // quotes: =A1;B1 becomes "'=A1;B1". The first character decides, which is why a=b is left
    // alone, and a sign followed by a plain number is not touched.
    const struct { const char* value; const char* field; } cases[] = {
        {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {"=1+1", "'=1+1"},
        {"+212600000000 ext", "'+212600000000 ext"},
        {"-cmd|' /C calc'!A0", "'-cmd|' /C calc'!A0"},
        {"@SUM(A1:A2)", "'@SUM(A1:A2)"},
        {"\tnom", "'\tnom"},
        {"\r=1", "\"'\r=1\""},
        {"=A1;B1", "\"'=A1;B1\""},
        // plain numbers are data: amounts and negative quantities stay as they are
        {"-12,00", "-12,00"},
        {"-3", "-3"},
        {"+5", "+5"},
        {"a=b", "a=b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Csv::escapeField(QString::fromUtf8(c.value)), QString::fromUtf8(c.field)) << c.value;
    // Joining escapes the fields itself, so callers pass raw text. A null field leaves an empty
    // place, and no line ending is added.
    EXPECT_EQ(Csv::_joinRow({QStringLiteral("a"), QStringLiteral("b;c"), QString(), QStringLiteral("=x")}), "a;\"b;c\";;'=x");
}

TEST(AccountingCsv, NumberFormats)
{
    // A decimal comma and no thousands separator. Values that round to zero lose their minus sign.
    // 10.125 is exact in binary and rounds away from zero, whereas 1.005 is stored slightly below
    // its written value and so gives 1,00.
    const struct { double value; const char* text; } decimals[] = {
        {1234.5, "1234,50"}, {-12, "-12,00"}, {0, "0,00"}, {-0.0, "0,00"}, {0.00004, "0,00"}, {-0.004, "0,00"},
        {10.125, "10,13"}, {-10.125, "-10,13"}, {1.005, "1,00"}, {1000000.1, "1000000,10"},
    };
    for (const auto& c : decimals)
        EXPECT_EQ(Csv::_fmtDecimal(c.value), c.text) << c.value;
    // Whole quantities drop their decimals, and one that is whole but for a tiny error, such as
    // 11.99995, counts as whole. Others get two decimals.
    const struct { double value; const char* text; } quantities[] = {
        {12.0, "12"}, {12.5, "12,50"}, {11.99995, "12"}, {-3, "-3"}, {48, "48"}, {0.333, "0,33"},
    };
    for (const auto& c : quantities)
        EXPECT_EQ(Csv::_fmtQuantity(c.value), c.text) << c.value;
    // The seconds are cut off, not rounded: 18:07:59 stays 18:07.
    EXPECT_EQ(Csv::_fmtDateTime(QDateTime(QDate(2026, 3, 5), QTime(18, 7, 59))), "05/03/2026 18:07");
    EXPECT_EQ(Csv::_fmtDateTime(QDateTime()), QString());
}

TEST(AccountingCsv, StockValuationRowsFollowTheProducts)
{
    EXPECT_EQ(Csv::buildStockValuationCsv({}),
              QString(QChar(0xFEFF)) + QStringLiteral("ID;Réf;Code-barres;Désignation;Rayon;Stock Réel;Seuil Min;Prix Achat HT;"
                                                       "Prix Vente TTC;Valorisation Achat HT;Valorisation Vente TTC;Statut 86\r\n"));
    Product a;
    a.id = 7;
    a.ref = QStringLiteral("REF-7");
    a.barcode = QStringLiteral("6111234567890");
    a.label = QStringLiteral("Thé vert; 500 g");
    a.category = QStringLiteral("Épicerie");
    // The valuations multiply the stock by each price: 12.5 * 10 = 125 at cost and 12.5 * 15.6 =
    // 195 at the selling price.
    a.stockReel = 12.5;
    a.minStockAlert = 3;
    a.costPriceHt = 10;
    a.priceTtc = 15.6;
    Product b;
    b.id = 8;
    b.ref = QStringLiteral("SRV");
    b.label = QStringLiteral("=cmd");
    // Negative stock is not clamped to zero: -2 * 4.5 gives -9,00 and -2 * 6 gives -12,00.
    b.stockReel = -2;
    b.costPriceHt = 4.5;
    b.priceTtc = 6;
    b.is86 = true;
    const QStringList lines = Csv::buildStockValuationCsv({a, b}).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1], QStringLiteral("7;REF-7;6111234567890;\"Thé vert; 500 g\";Épicerie;12,50;3;10,00;15,60;125,00;195,00;Disponible"));
    EXPECT_EQ(lines[2], QStringLiteral("8;SRV;;'=cmd;;-2;0;4,50;6,00;-9,00;-12,00;Rupture (86)"));
    EXPECT_EQ(lines[3], QString());
}

TEST(AccountingCsv, SavedFileHasOneByteOrderMarkAndTheCsvExtension)
{
    QTemporaryDir dir;
    // The returned path is the one really written, with the missing extension added, so callers
    // must use it instead of the path they passed.
    const QString path = Csv::writeCsvFile(dir.filePath(QStringLiteral("journal")), QStringLiteral("a;b\r\n"));
    EXPECT_EQ(path, dir.filePath(QStringLiteral("journal.csv")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xef\xbb\xbf" "a;b\r\n"));
    file.close();
    // This text already starts with the mark, as the built exports do, and the file must not get a
    // second one. The shorter content also replaces the earlier one entirely.
    Csv::writeCsvFile(path, QString(QChar(0xFEFF)) + QStringLiteral("c\r\n"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xef\xbb\xbf" "c\r\n"));
    // Missing directories are not created; the failure reaches the caller as an exception.
    EXPECT_THROW(Csv::writeCsvFile(dir.filePath(QStringLiteral("no/such/dir/x.csv")), QStringLiteral("x")), std::runtime_error);
}

TEST(AccountingCsv, ProposedNamesAreCleaned)
{
    // The space, the slash and both accented letters each become an underscore, which explains the
    // double one before the t.
    EXPECT_EQ(ExportFile::cleanSuggestedName(QStringLiteral("ventes mars/été"), QStringLiteral("export_kavri.csv"), QStringLiteral(".csv")),
              "ventes_mars__t_.csv");
    EXPECT_EQ(ExportFile::cleanSuggestedName(QString(), QStringLiteral("export_kavri.csv"), QStringLiteral(".csv")), "export_kavri.csv");
    // The extension is recognised whatever its case, so no second one is appended and the capitals
    // stay.
    EXPECT_EQ(ExportFile::cleanSuggestedName(QStringLiteral("Z.CSV"), QStringLiteral("export_kavri.csv"), QStringLiteral(".csv")), "Z.CSV");
    EXPECT_EQ(ExportFile::cleanSuggestedName(QStringLiteral("facture_TK-1"), QStringLiteral("facture_ubl21.xml"), QStringLiteral(".xml")),
              "facture_TK-1.xml");
}
