#include <gtest/gtest.h>

#include <QSignalSpy>

#include "../database/database_test_support.h"
#include "core/database/catalog_store.h"
#include "core/services/csv_product_dry_run.h"
#include "core/services/csv_product_import_writer.h"
#include "core/services/csv_product_reader.h"
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using F = CsvProductField;

// The VAT rate of 14, the cost of 3 and the category "Boissons" differ from what the import gives
// a new article (20, 0 and "Général" in these tests), so a check can tell a value kept from the
// stored article from a default.
Product stock(qint64 id, const QString& ref, const QString& barcode, double vat = 14, double cost = 3)
{
    Product p;
    p.id = id;
    p.ref = ref;
    p.label = QStringLiteral("Stocké ") + ref;
    // An empty argument means no barcode at all, not an empty one.
    p.barcode = barcode.isEmpty() ? std::nullopt : std::optional<QString>(barcode);
    p.priceTtc = 10;
    p.vatRate = vat;
    p.costPriceHt = cost;
    p.stockReel = 7;
    p.category = QStringLiteral("Boissons");
    p.packBarcode = QStringLiteral("PACK-") + ref;
    p.packQty = 6;
    return p;
}

// Needs no database: the list stands for the catalogue. When it is left empty, a row can match
// only an earlier row of the same text.
CsvImportDryRun analyze(const QString& csv, const QList<Product>& stored = {}, double defaultVat = 20)
{
    const ParsedCsvData parsed = CsvProductReader::parseCsvContent(csv);
    return CsvProductDryRun::analyzeRows(stored, parsed.mapping, parsed.rows, defaultVat);
}

// An empty catalogue in a file of its own (the test run seeds showcase articles at open).
struct ImportDatabase : TempDatabase {
    ImportDatabase()
    {
        // The movements and the queue are emptied along with the articles, since the tests compare
        // or count the rows of both.
        conn().execute(QStringLiteral("DELETE FROM products"));
        conn().execute(QStringLiteral("DELETE FROM stock_movements"));
        conn().execute(QStringLiteral("DELETE FROM sync_queue"));
    }

    // An exception of the writer passes through to the caller, which the failure tests rely on.
    BulkCsvImportResult run(const QString& csv, double defaultVat = 20)
    {
        const ParsedCsvData parsed = CsvProductReader::parseCsvContent(csv);
        CsvProductImportWriter::Options options;
        options.defaultVatRate = defaultVat;
        return CsvProductImportWriter::importMappedRows(*db, parsed.mapping, parsed.rows, options);
    }

    // Compares with case, unlike the import's own matching by reference, so "abc" and "ABC" are
    // found as two articles.
    std::optional<Product> byRef(const QString& ref)
    {
        for (const Product& p : db->catalog().getProducts())
            if (p.ref == ref)
                return p;
        return std::nullopt;
    }

    // The fixed order lets a test compare the whole queue before and after an import.
    QList<QVariantMap> queue() { return conn().query(QStringLiteral("SELECT * FROM sync_queue ORDER BY id")); }
};

} // namespace

TEST(CsvProductDryRun, NumbersAsShopsWriteThem)
{
    // Spaces are dropped, the no-break U+00A0 and U+202F included, a comma is a decimal sign and a
    // percent sign is ignored. A unit, or a dot and a comma together, makes the cell no number. So
    // do "inf", "nan" and "0x10", which C's own number parsing would take.
    const struct {
        QString cell;
        std::optional<double> expected;
    } cases[] = {
        { "12,50", 12.5 }, { "1 250,00", 1250 }, { QStringLiteral("1\u00A0250,00"), 1250 }, { QStringLiteral("1\u202F250,00"), 1250 },
        { " 20 % ", 20 }, { "-5", -5 }, { "1e2", 100 }, { ".5", 0.5 },
        { "15 DH", std::nullopt }, { "1.250,00", std::nullopt }, { "", std::nullopt }, { "abc", std::nullopt },
        { "inf", std::nullopt }, { "nan", std::nullopt }, { "0x10", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CsvProductDryRun::parseNumber(c.cell), c.expected) << c.cell.toStdString();
    EXPECT_EQ(CsvProductDryRun::cellAt({ " a " }, 0), QStringLiteral("a"));
    // An index past the end of a short row and a column that isn't mapped both read as a blank
    // cell.
    EXPECT_EQ(CsvProductDryRun::cellAt({ "a" }, 3), QString());
    EXPECT_EQ(CsvProductDryRun::cellAt({ "a" }, std::nullopt), QString());
}

TEST(CsvProductDryRun, SkipsWithTheirReasons)
{
    const CsvImportDryRun run = analyze(QStringLiteral("label;price_ttc\n;x\nEau;15 DH\nThé;-5\nCafé;\nJus;1.250,00\n"));
    ASSERT_EQ(run.rows.size(), 5);
    EXPECT_EQ(run.skipCount, 5);
    // A blank price is reported as missing, while an unreadable or negative one is reported as
    // invalid with the cell quoted, so that the user can find it.
    const QStringList expected = { "Désignation manquante", "Prix TTC invalide (\"15 DH\")", "Prix TTC invalide (\"-5\")", "Prix TTC manquant",
                                   "Prix TTC invalide (\"1.250,00\")" };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(run.rows[i].message.value_or(QString()), expected[i]);
        EXPECT_EQ(run.rows[i].priceTtc, 0.0);
    }
    EXPECT_EQ(run.rows[1].rowNumber, 3);
    // The label is tested first and the row keeps its price.
    EXPECT_EQ(analyze(QStringLiteral("label;price_ttc\n ;9\n")).rows[0].priceTtc, 9.0);
}

// "1.250" or "1,250" is 1 250 to one spreadsheet and 1,25 to another: a selling price read the
// wrong way is a thousand times off, so such a row waits for a clear figure.
TEST(CsvProductDryRun, ASellingPriceThatReadsAsThousandsOrDecimalsIsSkipped)
{
    // In the first four rows a dot or comma is followed by exactly three digits, in the selling
    // price, wholesale price or pack price column. One such cell is enough to skip the row, even
    // when its main price is a clear 12.
    const CsvImportDryRun run = analyze(QStringLiteral("label;price_ttc;price_wholesale;pack_price_ttc;cost_price_ht;stock_reel\n"
                                                       "Téléphone;1.250;;;;\n"
                                                       "Tablette;2,500;;;;\n"
                                                       "Carton;12;10,500;;;\n"
                                                       "Pack;12;;1.200;;\n"
                                                       "Clair;1 250,00;1250;12,5;1.250;2,500\n"
                                                       "Décimales;0,500;12,50;1.25;;\n"));
    ASSERT_EQ(run.rows.size(), 6);
    // The message spells out both readings of the cell, without trailing zeros: "2,500" is either
    // 2500 or 2,5.
    const QStringList expected = { "Prix TTC ambigu (\"1.250\") : écrivez 1250 ou 1,25", "Prix TTC ambigu (\"2,500\") : écrivez 2500 ou 2,5",
                                   "Prix de gros ambigu (\"10,500\") : écrivez 10500 ou 10,5",
                                   "Prix du pack ambigu (\"1.200\") : écrivez 1200 ou 1,2" };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(run.rows[i].action, CsvDryRunAction::skip) << i;
        EXPECT_EQ(run.rows[i].message.value_or(QString()), expected[i]);
    }
    // Spaces for thousands, two decimals, a leading zero, and the cost and stock columns read as before.
    EXPECT_EQ(run.rows[4].action, CsvDryRunAction::create);
    EXPECT_EQ(run.rows[4].priceTtc, 1250.0);
    // The cell "1.250", which skips the first row as a selling price, is simply 1.25 in the cost
    // column.
    EXPECT_EQ(run.rows[4].costPriceHt, 1.25);
    EXPECT_EQ(run.rows[4].stockReel, 2.5);
    EXPECT_EQ(run.rows[5].action, CsvDryRunAction::create);
    // "0,500" has three digits after the comma too, but no thousands figure starts with a zero, so
    // it is 0.5.
    EXPECT_EQ(run.rows[5].priceTtc, 0.5);
}

TEST(CsvProductDryRun, ValuesOfCreationsAndUpdates)
{
    const QList<Product> stored = { stock(1, "A-1", "611A"), stock(2, "B-2", "611B") };
    const CsvImportDryRun run = analyze(QStringLiteral("ref;label;barcode;category;price_ttc;vat_rate;cost_price_ht;stock_reel;price_wholesale;pack_barcode\n"
                                                       "N-1;Neuf;;;7,50;120;-3;-2;-1;\n"
                                                       ";Maj;  611a ;;8;;;;;\n"
                                                       " b-2 ;Maj B;;;9;20 %;4;;;\n"
                                                       "X-9;Double;611X;;5;;;;;\n"
                                                       ";Double bis;611x;;6;;;;;\n"),
                                        stored, 20);
    ASSERT_EQ(run.rows.size(), 5);
    // Rows 0 and 3 are new. Row 1 is found by its barcode, row 2 by its reference, and row 4 by
    // the barcode of row 3.
    EXPECT_EQ(run.createCount, 2);
    EXPECT_EQ(run.updateCount, 3);
    const CsvDryRunRow& created = run.rows[0];
    EXPECT_EQ(created.action, CsvDryRunAction::create);
    EXPECT_EQ(created.category, QStringLiteral("Général"));
    // The cell says 120, which is not accepted as a rate, so the default of 20 passed to the
    // analysis is used; the row is not skipped for it.
    EXPECT_EQ(created.vatRate, 20.0);
    // A negative cost or wholesale price becomes 0, while the negative stock below is kept as
    // written.
    EXPECT_EQ(created.costPriceHt, 0.0);
    EXPECT_EQ(created.priceWholesale, 0.0);
    EXPECT_EQ(created.stockReel, -2.0);
    EXPECT_FALSE(created.barcode);
    // Matched by barcode, ignoring case and spaces: blanks come from the stored article.
    const CsvDryRunRow& byBarcode = run.rows[1];
    EXPECT_EQ(byBarcode.action, CsvDryRunAction::update);
    EXPECT_EQ(byBarcode.ref, QStringLiteral("A-1"));
    EXPECT_EQ(byBarcode.category, QStringLiteral("Boissons"));
    EXPECT_EQ(byBarcode.vatRate, 14.0);
    EXPECT_EQ(byBarcode.costPriceHt, 3.0);
    EXPECT_EQ(byBarcode.stockReel, 7.0);
    // The file has no column for the pack quantity: an unmapped field is taken from the stored
    // article just as a blank cell is.
    EXPECT_EQ(byBarcode.packQty, 6.0);
    EXPECT_EQ(byBarcode.packBarcode, QStringLiteral("PACK-A-1"));
    // The barcode cell is blank, so " b-2 " finds the article by reference, ignoring case and
    // outer spaces. The stored barcode stays, while the rate and cost of the file replace the
    // stored 14 and 3.
    const CsvDryRunRow& byRef = run.rows[2];
    EXPECT_EQ(byRef.action, CsvDryRunAction::update);
    EXPECT_EQ(byRef.barcode, QStringLiteral("611B"));
    EXPECT_EQ(byRef.vatRate, 20.0);
    EXPECT_EQ(byRef.costPriceHt, 4.0);
    // A barcode repeated in the file: an update of the row created above, blanks at their defaults.
    EXPECT_EQ(run.rows[3].action, CsvDryRunAction::create);
    const CsvDryRunRow& repeated = run.rows[4];
    EXPECT_EQ(repeated.action, CsvDryRunAction::update);
    // The row was matched to X-9 above, yet its blank reference stays blank: the dry run fills
    // blanks from stored articles, not from earlier rows of the file.
    EXPECT_EQ(repeated.ref, QString());
    EXPECT_EQ(repeated.category, QStringLiteral("Général"));
    EXPECT_EQ(repeated.vatRate, 20.0);
    EXPECT_EQ(repeated.costPriceHt, 0.0);
}

TEST(CsvProductDryRun, ABarcodeOfOneArticleWithTheReferenceOfAnotherIsSkipped)
{
    const QList<Product> stored = { stock(1, "A-1", "611A"), stock(2, "B-2", "611B") };
    // The barcode finds A-1 while the reference is that of B-2. Writing the row would leave two
    // articles with one reference, so it is skipped rather than matched to either.
    const CsvImportDryRun run = analyze(QStringLiteral("ref;label;barcode;price_ttc\nB-2;Mélange;611A;5\n"), stored);
    ASSERT_EQ(run.rows.size(), 1);
    EXPECT_EQ(run.rows[0].action, CsvDryRunAction::skip);
    EXPECT_EQ(run.rows[0].message, QStringLiteral("Référence \"B-2\" déjà utilisée par un autre article"));
}

TEST(CsvProductDryRun, TheTemplateReadsBackWhole)
{
    const QString sample = CsvProductDryRun::buildSampleCsvContent();
    // The byte order mark tells spreadsheet programs that the text is UTF-8, which keeps the
    // accents of a cell such as "Épicerie".
    EXPECT_TRUE(sample.startsWith(QChar(0xFEFF)));
    EXPECT_TRUE(sample.endsWith(QStringLiteral("\r\n")));
    const ParsedCsvData parsed = CsvProductReader::parseCsvContent(sample);
    // The template swaps the first two fields: field 0 is in column 1 and field 1 in column 0.
    // From the third on, the column is the field's own index.
    for (int i = 0; i < int(kCsvProductFields.size()); ++i)
        EXPECT_EQ(parsed.mapping.value(kCsvProductFields[i]), i == 0 ? 1 : (i == 1 ? 0 : i));
    const CsvImportDryRun run = CsvProductDryRun::analyzeRows({}, parsed.mapping, parsed.rows, 20);
    EXPECT_EQ(run.createCount, 3);
    EXPECT_EQ(run.rows[1].category, QStringLiteral("Épicerie"));
    EXPECT_EQ(run.rows[0].packPriceTtc, 32.0);
}

TEST(CsvProductImportWriter, CreatesAndUpdatesWithTheirQueueItems)
{
    ImportDatabase t;
    t.db->catalog().createProduct(stock(0, "imp-0001", "611A"));
    // Clears what creating the stored article queued, so that the items counted at the end come
    // from the import.
    t.conn().execute(QStringLiteral("DELETE FROM sync_queue"));
    // The stored article starts with a stock of 7 and has a movement already, so the check below
    // is on the difference.
    const qint64 movementsBefore = t.count(QStringLiteral("stock_movements"));
    QSignalSpy stockChanged(t.db.get(), &PosDatabase::onStockUpdated);

    // Traced by file line: 2, 4 and 6 create Croissant, Pain and Lait; 3 updates the stored
    // article by its barcode; 5 has no label; 7 matches Lait but has no price, which an update
    // needs as well; 8 updates Lait. That gives 3 created, 2 updated and 2 skipped.
    const BulkCsvImportResult result = t.run(QStringLiteral("ref;label;barcode;price_ttc;vat_rate;stock_reel\n"
                                                            ";Croissant;;7,50;10;30\n"
                                                            ";Eau;611A;6;20;\n"
                                                            ";Pain;;2;0;5\n"
                                                            ";;;1;;\n"
                                                            ";Lait;611L;9;;\n"
                                                            ";Lait bis;611l;;;\n"
                                                            ";Lait ter;611L;11;;\n"));
    EXPECT_EQ(result.createdCount, 3);
    EXPECT_EQ(result.updatedCount, 2);
    EXPECT_EQ(result.skippedCount, 2);
    EXPECT_EQ(result.errors, (QStringList{ "Ligne 5 : Désignation manquante", "Ligne 7 : Prix TTC manquant" }));

    // Automatic references skip the one already stored (any case).
    const std::optional<Product> croissant = t.byRef(QStringLiteral("IMP-0002"));
    ASSERT_TRUE(croissant);
    EXPECT_EQ(croissant->label, QStringLiteral("Croissant"));
    // 7.50 with 10 % VAT is 7.50 / 1.10 = 6.81818..., rounded to four decimals.
    EXPECT_DOUBLE_EQ(croissant->priceHt, 6.8182);
    const std::optional<Product> pain = t.byRef(QStringLiteral("IMP-0003"));
    ASSERT_TRUE(pain);
    // A rate of 0 is a value and not a blank: with the default of 20 the net price would be
    // 1.6667.
    EXPECT_DOUBLE_EQ(pain->priceHt, 2.0);
    // The stored article updated by its barcode keeps its reference and takes the row's stock
    // (mapped but blank: its own), with no stock movement of its own.
    const std::optional<Product> eau = t.byRef(QStringLiteral("imp-0001"));
    ASSERT_TRUE(eau);
    EXPECT_EQ(eau->label, QStringLiteral("Eau"));
    EXPECT_EQ(eau->stockReel, 7.0);
    // The repeated barcode updated the product created two rows above.
    const std::optional<Product> lait = t.byRef(QStringLiteral("IMP-0004"));
    ASSERT_TRUE(lait);
    EXPECT_EQ(lait->label, QStringLiteral("Lait ter"));
    EXPECT_EQ(lait->priceTtc, 11.0);
    // The stored article and the three created ones; neither update added a row.
    EXPECT_EQ(t.db->catalog().getProducts().size(), 4);
    // Initial movements for the two created with stock.
    EXPECT_EQ(t.count(QStringLiteral("stock_movements")) - movementsBefore, 2);

    const QList<QVariantMap> queue = t.queue();
    int creates = 0;
    int updates = 0;
    for (const QVariantMap& item : queue) {
        EXPECT_EQ(item.value(QStringLiteral("entity_type")).toString(), QStringLiteral("product"));
        const QVariantMap payload = QJsonDocument::fromJson(item.value(QStringLiteral("payload")).toString().toUtf8()).object().toVariantMap();
        EXPECT_EQ(payload.value(QStringLiteral("price_base_type")).toString(), QStringLiteral("TTC"));
        (item.value(QStringLiteral("action")).toString() == QStringLiteral("create") ? creates : updates)++;
    }
    // Lait is counted on both sides: its creation and its later update in the same import are
    // separate queue items.
    EXPECT_EQ(creates, 3);
    EXPECT_EQ(updates, 2);
    // The signal may have come during the import or may still be on its way. The count is looked
    // at first, since waiting would need a further signal.
    EXPECT_TRUE(stockChanged.count() > 0 || stockChanged.wait(5000));
}

TEST(CsvProductImportWriter, AFailurePartWayWritesNothing)
{
    ImportDatabase t;
    t.db->catalog().createProduct(stock(0, "A-1", "611A"));
    const QList<QVariantMap> queueBefore = t.queue();
    // The trigger refuses the third row, after N-1 was inserted with its stock and A-1 was
    // renamed. The checks below therefore show that work already done is rolled back, not merely
    // that the bad row is left out.
    t.conn().execute(QStringLiteral("CREATE TRIGGER refuse_boom BEFORE INSERT ON products WHEN NEW.label = 'Boom' "
                                    "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    EXPECT_THROW(t.run(QStringLiteral("ref;label;barcode;price_ttc;stock_reel\nN-1;Neuf;;5;3\nA-1;Renommé;;6;1\nN-2;Boom;;5;1\n")),
                 std::exception);
    EXPECT_EQ(t.db->catalog().getProducts().size(), 1);
    EXPECT_EQ(t.byRef(QStringLiteral("A-1"))->label, QStringLiteral("Stocké A-1"));
    EXPECT_EQ(t.queue(), queueBefore);
    // The one movement left belongs to the article stored before the import; the one for N-1's
    // stock of 3 is gone.
    EXPECT_EQ(t.count(QStringLiteral("stock_movements")), 1);
}

// A spreadsheet saves a long number column as it shows it: two articles whose barcodes it wrote
// "6,11104E+12" would be one, the second overwriting the first.
TEST(CsvProductImportWriter, BarcodesTheSpreadsheetWroteInScientificNotationAreRefused)
{
    ImportDatabase t;
    // The notation is recognised with a comma or a dot and with either case of the letter. The
    // third row has a readable barcode of its own, but an unreadable pack barcode is enough to
    // refuse the whole row.
    const BulkCsvImportResult result = t.run(QStringLiteral("ref;label;barcode;price_ttc;pack_barcode\n"
                                                            "E-1;Eau;6,11104E+12;6;\n"
                                                            "T-1;Thé;6,11104E+12;8;\n"
                                                            "J-1;Jus;6111035000018;7; 6.111035e+12 \n"
                                                            "C-1;Café;6111245001234;9;\n"));
    EXPECT_EQ(result.createdCount, 1);
    EXPECT_EQ(result.updatedCount, 0);
    EXPECT_EQ(result.errors, (QStringList{ "Ligne 2 : Code-barres illisible (\"6,11104E+12\") : le tableur l'a écrit en notation scientifique",
                                           "Ligne 3 : Code-barres illisible (\"6,11104E+12\") : le tableur l'a écrit en notation scientifique",
                                           "Ligne 4 : Code-barres du pack illisible (\"6.111035e+12\") : le tableur l'a écrit en notation scientifique" }));
    const QList<Product> stored = t.db->catalog().getProducts();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].label, QStringLiteral("Café"));
    // A letter E among digits without the sign the spreadsheet writes after it stays a code.
    EXPECT_EQ(analyze(QStringLiteral("label;barcode;price_ttc\nA;12E45;1\nB;E12;1\n")).createCount, 2);
}

TEST(CsvProductImportWriter, StartsTheErpOnlyAfterAWriteWithTheLinkOnOutsideTests)
{
    BulkCsvImportResult nothing;
    nothing.skippedCount = 3;
    BulkCsvImportResult some;
    some.updatedCount = 1;
    // Skipped rows alone count as no write. Each of the later refusals changes a single argument
    // of the accepted call: the link switched off, or a test run.
    EXPECT_FALSE(CsvProductImportWriter::shouldStartErp(nothing, true, false));
    // One updated article is enough; no creation is needed.
    EXPECT_TRUE(CsvProductImportWriter::shouldStartErp(some, true, false));
    EXPECT_FALSE(CsvProductImportWriter::shouldStartErp(some, false, false));
    EXPECT_FALSE(CsvProductImportWriter::shouldStartErp(some, true, true));
}

TEST(CsvProductImportWriter, AnnouncesTheCreatedArticlesOnceAfterTheCommitAndNothingAfterAFailure)
{
    ImportDatabase t;
    t.db->catalog().createProduct(stock(0, "A-1", "611A"));
    // Delivers what creating the stored article may have left in the event queue before the spies
    // are attached, so that they count signals of the import only.
    QCoreApplication::sendPostedEvents();
    QSignalSpy productsChanged(t.db.get(), &PosDatabase::onProductsChanged);
    QSignalSpy stockChanged(t.db.get(), &PosDatabase::onStockUpdated);

    const BulkCsvImportResult result = t.run(QStringLiteral("ref;label;barcode;price_ttc\nN-1;Neuf;;5\nA-1;Renommé;;6\nN-2;Autre;;7\n"));
    EXPECT_EQ(result.createdCount, 2);
    QCoreApplication::sendPostedEvents();
    // One signal carries both new ids, rather than one signal for each article. The updated A-1 is
    // not among them.
    ASSERT_EQ(productsChanged.count(), 1);
    QList<qint64> announced = productsChanged.at(0).at(0).value<QList<qint64>>();
    // Both lists are sorted because the order of the ids in the signal is not part of what is
    // checked.
    std::sort(announced.begin(), announced.end());
    QList<qint64> created = { t.byRef(QStringLiteral("N-1"))->id, t.byRef(QStringLiteral("N-2"))->id };
    std::sort(created.begin(), created.end());
    EXPECT_EQ(announced, created);
    // Fewer signals than the three rows written: stock changes are not announced row by row.
    EXPECT_LE(stockChanged.count(), 2);

    productsChanged.clear();
    stockChanged.clear();
    t.conn().execute(QStringLiteral("CREATE TRIGGER refuse_boom BEFORE INSERT ON products WHEN NEW.label = 'Boom' "
                                    "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    // N-3 goes in before Boom is refused. Its id must not be announced, since the rollback removes
    // the article and a listener would look for one that doesn't exist.
    EXPECT_THROW(t.run(QStringLiteral("ref;label;barcode;price_ttc\nN-3;Encore;;5\nN-4;Boom;;5\n")), std::exception);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(productsChanged.count(), 0);
    EXPECT_EQ(stockChanged.count(), 0);
}

TEST(CsvProductImportWriter, AnAutomaticReferenceLeavesFreeTheOnesTheFileGivesLater)
{
    // Numbering by row order alone would give Eau IMP-0001, and Jus, which asks for that reference
    // on the next line, would then overwrite it as an update. The references written in the file
    // have to be known before the first automatic one is chosen, so Eau gets IMP-0002.
    const QString csv = QStringLiteral("ref;label;barcode;price_ttc\n;Eau;;5\nIMP-0001;Jus;;6\n");
    EXPECT_EQ(analyze(csv).createCount, 2);
    ImportDatabase t;
    const BulkCsvImportResult result = t.run(csv);
    EXPECT_EQ(result.createdCount, 2);
    EXPECT_EQ(result.updatedCount, 0);
    ASSERT_EQ(t.db->catalog().getProducts().size(), 2);
    EXPECT_EQ(t.byRef(QStringLiteral("IMP-0001")).value_or(Product()).label, QStringLiteral("Jus"));
    EXPECT_EQ(t.byRef(QStringLiteral("IMP-0002")).value_or(Product()).label, QStringLiteral("Eau"));
}

// References stored apart only by case: each row found by its barcode asks for the other
// article's reference, which the unique column refuses.
TEST(CsvProductImportWriter, AReferenceHeldAsWrittenByAnotherArticleSkipsTheRow)
{
    const QString csv = QStringLiteral("ref;label;barcode;price_ttc\nABC;Premier;611A;5\nabc;Second;611B;6\n");
    const QStringList expected = { QStringLiteral("Ligne 2 : Référence \"ABC\" déjà utilisée par un autre article"),
                                   QStringLiteral("Ligne 3 : Référence \"abc\" déjà utilisée par un autre article") };
    const CsvImportDryRun dryRun = analyze(csv, { stock(1, "abc", "611A"), stock(2, "ABC", "611B") });
    EXPECT_EQ(dryRun.skipCount, 2);

    ImportDatabase t;
    t.db->catalog().createProduct(stock(0, "abc", "611A"));
    t.db->catalog().createProduct(stock(0, "ABC", "611B"));
    BulkCsvImportResult result;
    // The clash must be found before the write: an error from the unique column would be thrown
    // and lose the whole import, where a skip costs one row.
    ASSERT_NO_THROW(result = t.run(csv));
    EXPECT_EQ(result.skippedCount, 2);
    EXPECT_EQ(result.errors, expected);
    // Both stored labels are unchanged, so neither row was applied in part.
    EXPECT_EQ(t.byRef(QStringLiteral("abc")).value_or(Product()).label, QStringLiteral("Stocké abc"));
    EXPECT_EQ(t.byRef(QStringLiteral("ABC")).value_or(Product()).label, QStringLiteral("Stocké ABC"));
}
