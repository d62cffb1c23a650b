/*
 * Builds supplier purchase orders as PDF bytes and checks them by reading the result back with
 * Ghostscript. One kind of check looks at the extracted text, another at the coordinates of glyphs
 * on page 1, which shows where columns and labels were placed. The tests of file names and status
 * labels need no external program; those that render a page are skipped when gs is not found. Some
 * tests also save a page as a PNG in the test output folder for viewing, and no assertion depends
 * on those pictures.
 */
#include <gtest/gtest.h>

#include "test_support.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "../../providers/settings_fixture.h"
#include "core/services/pdf_invoice_service.h"

namespace {

// Gives each test its own stored company details and the helpers that make orders and read PDFs.
// The helpers are static and work only on their arguments.
class PdfPurchaseOrderTest : public SettingsFixture {
protected:
    std::unique_ptr<SettingsProvider> settings;

    // The company values are saved before each test, and the text expectations further down repeat
    // them literally, so both places have to change together.
    void SetUp() override
    {
        SettingsFixture::SetUp();
        settings = loaded();
        SettingsUpdate u;
        u.companyName = QStringLiteral("Quincaillerie Atlas");
        u.companyAddress = QStringLiteral("12 rue de Fès, Meknès");
        u.companyPhone = QStringLiteral("05 35 12 34 56");
        u.companyEmail = QStringLiteral("achats@atlas.ma");
        u.companyIce = QStringLiteral("001525896000029");
        u.companyRc = QStringLiteral("RC 4521");
        save(*settings, u);
    }

    static bool haveGhostscript() { return !QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty(); }

    // Writes the PDF to a temporary folder, runs gs on it with the given device options and
    // returns what gs prints. The options are placed before the path because gs handles its
    // arguments in order.
    static QByteArray ghostscript(const QByteArray& bytes, const QStringList& device)
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("doc.pdf"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing flushes the buffered bytes; without it gs could open a file that is still
        // incomplete.
        file.close();
        QProcess gs;
        // NOPAUSE and BATCH stop gs from waiting for a key after a page or for input at the end,
        // which would otherwise hold the test until the timeout.
        gs.start(QStringLiteral("gs"), QStringList { QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"), QStringLiteral("-dSAFER") }
                                           + device + QStringList { path });
        EXPECT_TRUE(gs.waitForFinished(60000));
        return gs.readAllStandardOutput();
    }

    // simplified() turns each run of spaces and line breaks into one space. Expected strings are
    // therefore written with single spaces and can span several cells of a row.
    static QString pdfText(const QByteArray& bytes)
    {
        return QString::fromUtf8(ghostscript(bytes, { QStringLiteral("-sDEVICE=txtwrite"), QStringLiteral("-sOutputFile=-") })).simplified();
    }

    // Saves one page, counted from 1, at 90 dpi. The output goes to a file, so the returned bytes
    // are ignored.
    static void pdfPicture(const QByteArray& bytes, const QString& name, int page = 1)
    {
        ghostscript(bytes, { QStringLiteral("-sDEVICE=png16m"), QStringLiteral("-r90"), QStringLiteral("-dFirstPage=%1").arg(page),
                             QStringLiteral("-dLastPage=%1").arg(page),
                             QStringLiteral("-sOutputFile=") + TestSupport::outputDir() + u'/' + name + QStringLiteral(".png") });
    }

    // The left edge of each run of `word` drawn on page 1, in points from the page's left.
    static QList<double> leftEdgesOf(const QByteArray& bytes, const QString& word)
    {
        // With TextFormat 0 the txtwrite device prints XML with a bounding box for each character.
        // The pattern keeps the first box coordinate, the left edge, and the character itself.
        static const QRegularExpression pattern(QStringLiteral(R"re(<char bbox="([-\d.]+) [-\d.]+ [-\d.]+ [-\d.]+" c="([^"]*)")re"));
        const QString xml = QString::fromUtf8(ghostscript(bytes, { QStringLiteral("-sDEVICE=txtwrite"), QStringLiteral("-dTextFormat=0"),
                                                                   QStringLiteral("-dFirstPage=1"), QStringLiteral("-dLastPage=1"),
                                                                   QStringLiteral("-sOutputFile=-") }));
        QString text;
        QList<double> xs;
        for (auto it = pattern.globalMatch(xml); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // Each glyph adds exactly one character to the text and one number to xs, so a
            // position found in the text is also the index of its edge. An XML entity such as
            // &amp; is longer than one character and would shift the rest, so it becomes a
            // question mark.
            text += m.captured(2).size() == 1 ? m.captured(2) : QStringLiteral("?");
            xs.append(m.captured(1).toDouble());
        }
        QList<double> found;
        for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1))
            found.append(xs[at]);
        return found;
    }

    // The left edge of every glyph of page 1 drawn in the fallback font that holds the Arabic
    // letters (the reader cannot map those glyphs back to letters).
    static QList<double> arabicLeftEdges(const QByteArray& bytes)
    {
        // This works on spans, because a span names its font while the char elements matched above
        // are read without one.
        static const QRegularExpression pattern(QStringLiteral(R"re(<span bbox="([-\d.]+) [-\d.]+ [-\d.]+ [-\d.]+" font="([^"]*)")re"));
        const QString xml = QString::fromUtf8(ghostscript(bytes, { QStringLiteral("-sDEVICE=txtwrite"), QStringLiteral("-dTextFormat=0"),
                                                                   QStringLiteral("-dFirstPage=1"), QStringLiteral("-dLastPage=1"),
                                                                   QStringLiteral("-sOutputFile=-") }));
        QList<double> xs;
        for (auto it = pattern.globalMatch(xml); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // The hyphen matters: a font called NotoSansArabic, for instance, does not begin with
            // NotoSans- and so is kept, while the regular and bold cuts of the main font are left
            // out.
            if (!m.captured(2).startsWith(QStringLiteral("NotoSans-")))
                xs.append(m.captured(1).toDouble());
        }
        return xs;
    }

    // The cost is per unit without VAT and the rate is a percentage, 20 for 20 %.
    static PurchaseOrderItem item(const QString& ref, const QString& label, double qty, double cost, double rate)
    {
        PurchaseOrderItem i;
        i.product_ref = ref;
        i.product_label = label;
        i.ordered_qty = qty;
        i.unit_cost_ht = cost;
        i.vat_rate = rate;
        return i;
    }

    // Fills the header fields and adds up the totals without rounding: 2.5 x 100 at 7 % adds 250
    // without tax and 267.50 with it. Delivery date, supplier id and notes are not set here, so a
    // test that needs them sets them afterwards.
    static PurchaseOrder order(const QList<PurchaseOrderItem>& items)
    {
        PurchaseOrder o;
        o.id = QStringLiteral("po-17");
        o.po_ref = QStringLiteral("BC-2026-0017");
        o.created_at = QDateTime(QDate(2026, 3, 9), QTime(10, 15));
        o.supplier_name = QStringLiteral("Atlas Distribution");
        o.status = QStringLiteral("sent");
        o.created_by = QStringLiteral("Karim");
        o.items_json = items;
        for (const PurchaseOrderItem& i : items) {
            o.total_ht += i.ordered_qty * i.unit_cost_ht;
            o.total_ttc += i.ordered_qty * i.unit_cost_ht * (1 + i.vat_rate / 100);
        }
        return o;
    }
};

TEST_F(PdfPurchaseOrderTest, FileNameUsesTheReferenceOrTheIdAndIsMadeSafe)
{
    struct Case {
        const char* ref;
        const char* id;
        const char* name;
    };
    // Traced on the third case: in BC/é 3:x the slash, é, the blank and the colon each become one
    // underscore, giving BC___3_x. Dots and hyphens stay, so the last case keeps its dots but
    // loses its slashes and cannot name another folder.
    for (const Case& c : { Case { " BC-2026-0017 ", "po-1", "Bon_Commande_BC-2026-0017.pdf" }, Case { "   ", "po-7", "Bon_Commande_po-7.pdf" },
                           Case { "BC/é 3:x", "po-2", "Bon_Commande_BC___3_x.pdf" }, Case { "", "../../etc", "Bon_Commande_.._.._etc.pdf" } }) {
        PurchaseOrder o;
        o.po_ref = QString::fromUtf8(c.ref);
        o.id = QString::fromUtf8(c.id);
        EXPECT_EQ(PdfInvoiceService::suggestedFileNameForPurchaseOrder(o).toStdString(), c.name) << c.ref;
    }
}

TEST_F(PdfPurchaseOrderTest, StatusLabelsIgnoreCaseAndBlanksAndFallBackToDraft)
{
    struct Case {
        const char* status;
        const char* fr;
        const char* ar;
    };
    // The word partial stands for any status the label function does not know: it is shown as a
    // draft and causes no error.
    for (const Case& c : { Case { "SENT ", "Envoyé", "مرسل" }, Case { "received", "Reçu", "مستلم" }, Case { " Cancelled", "Annulé", "ملغى" },
                           Case { "draft", "Brouillon", "مسودة" }, Case { "partial", "Brouillon", "مسودة" }, Case { "", "Brouillon", "مسودة" } }) {
        EXPECT_EQ(PdfInvoiceService::_poStatusLabel(QString::fromUtf8(c.status), false).toStdString(), c.fr) << c.status;
        EXPECT_EQ(PdfInvoiceService::_poStatusLabel(QString::fromUtf8(c.status), true).toStdString(), c.ar) << c.status;
    }
}

// Lines at 7 %, 20 % and 20.004 % give two VAT groups, 7 % first; every entry of the page
// with its value, and the company's identifiers in the footer.
TEST_F(PdfPurchaseOrderTest, TheFrenchOrderShowsItsEntriesTotalsAndVatGroups)
{
    if (!haveGhostscript())
        GTEST_SKIP() << "gs (ghostscript) is not installed";
    // The numbers are chosen for their rounding. 2.0004 prints as 2 but still counts in full,
    // 2.0004 x 10 = 20.004. The total without tax is 20.004 + 250 + 0.335 = 270.339, printed as
    // 270,34, and with tax it is 24.0048 + 267.50 + 0.4020 = 291.9068, printed as 291,91.
    PurchaseOrder o = order({ item(QStringLiteral("VIS-1"), QStringLiteral("Vis inox 4x40"), 2.0004, 10, 20),
                              item(QStringLiteral("HUI-2"), QStringLiteral("Huile moteur 5W30"), 2.5, 100, 7),
                              item(QStringLiteral("COL-3"), QStringLiteral("Colle forte"), 1, 0.335, 20.004) });
    o.expected_date = QDateTime(QDate(2026, 3, 20), QTime(0, 0));
    o.supplier_id = 42;
    o.notes = QStringLiteral("  Livrer le matin  ");
    const QByteArray bytes = PdfInvoiceService::buildPurchaseOrderPdfBytes(o, *settings);
    // Stops here when the result is not a PDF, since running gs on it would only bury the cause
    // under further failures.
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    pdfPicture(bytes, QStringLiteral("pdf_purchase_order_french"));
    const QString text = pdfText(bytes);
    for (const char* expected :
         { "BON DE COMMANDE FOURNISSEUR", "Réf. BC : BC-2026-0017", "Date : 09/03/2026", "Livraison prévue : 20/03/2026", "Statut : Envoyé",
           "Établi par : Karim", "FOURNISSEUR", "Atlas Distribution", "Code Fournisseur : #42", "Instructions : Livrer le matin",
           "Quincaillerie Atlas", "Tél : 05 35 12 34 56", "Email : achats@atlas.ma", "Réf Désignation Qté P.U HT TVA % Total TTC",
           // A unit cost finer than the centime is written with its decimals.
           "VIS-1 2 10,00 DH 20% 24,00 DH Vis inox 4x40", "HUI-2 2,50 100,00 DH 7% 267,50 DH Huile moteur 5W30", "COL-3 1 0,335 DH 20% 0,40 DH",
           // 7 %: 250 HT, 17.50 VAT; 20 %: 20.004 + 0.335 HT, 4.0008 + 0.0670 VAT.
           "7% 250,00 DH 17,50 DH", "20% 20,34 DH 4,07 DH", "Total HT 270,34 DH", "Total TVA 21,57 DH", "TOTAL TTC 291,91 DH",
           "Arrêté le présent bon de commande à la somme de :", "Visa Responsable Achats / Cachet", "Accusé Fournisseur (Date & Signature)",
           "ICE : 001525896000029", "RC : RC 4521", "Page 1 / 1" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // The loop above proves only that both groups are present; this checks that the lower rate
    // comes first.
    EXPECT_LT(text.indexOf(QStringLiteral("7% 250,00")), text.indexOf(QStringLiteral("20% 20,34")));
    EXPECT_EQ(text.count(QStringLiteral("% 20,34 DH")), 1) << "20 % and 20.004 % make one group";
    // The sum in words has to follow the rounded total, 291,91, split into 291 dirhams and 91
    // centimes.
    EXPECT_TRUE(text.contains(QStringLiteral("Deux cent quatre-vingt-onze Dirhams et quatre-vingt-onze centimes."))) << text.toStdString();
}

// Without a reference the id names the order; the optional entries leave nothing behind; a
// stored TTC below the HT shows no VAT and the box of a document without VAT.
TEST_F(PdfPurchaseOrderTest, AMinimalOrderLeavesOutItsMissingEntries)
{
    if (!haveGhostscript())
        GTEST_SKIP() << "gs (ghostscript) is not installed";
    PurchaseOrder o = order({ item(QStringLiteral("VIS-1"), QStringLiteral("Vis"), 1, 50, 0) });
    o.po_ref = QStringLiteral("  ");
    o.status = QStringLiteral("draft");
    // A supplier id of 0 means there is no code, so the entry with its label must disappear; #0
    // must not be printed.
    o.supplier_id = 0;
    o.notes = QStringLiteral("   ");
    // Replaces the totals computed by order(). The difference is 45 - 50 = -5, and the page has to
    // show 0,00 for the VAT, not a negative amount.
    o.total_ht = 50;
    o.total_ttc = 45;
    const QString text = pdfText(PdfInvoiceService::buildPurchaseOrderPdfBytes(o, *settings));
    for (const char* expected : { "Réf. BC : po-17", "Statut : Brouillon", "Total TVA 0,00 DH", "Régime TVA : Exonéré / Non applicable (0%)" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    for (const char* absent : { "Livraison prévue", "Code Fournisseur", "Instructions" })
        EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent;
}

// Signs outside the font are folded or dropped; a long label wraps in its cell; an Arabic
// label sits at the right of its cell in the French layout.
TEST_F(PdfPurchaseOrderTest, LabelsAreSanitisedWrappedAndAlignedByScript)
{
    if (!haveGhostscript())
        GTEST_SKIP() << "gs (ghostscript) is not installed";
    const QString longLabel = QStringLiteral("Perceuse visseuse sans fil 18V avec deux batteries lithium, chargeur rapide et coffret de transport renforcé");
    // The second label gathers signs that need replacing: œ becomes oe, curly quotes become
    // straight ones, the long dash a hyphen and the euro sign EUR, while the emoji disappears.
    const PurchaseOrder o = order({ item(QStringLiteral("PER-1"), longLabel, 1, 900, 20),
                                    item(QStringLiteral("OEU-2"), QStringLiteral("Cœur “premium” – 5€ \U0001F600"), 1, 5, 20),
                                    item(QStringLiteral("AR-3"), QStringLiteral("زيت الزيتون"), 3, 40, 20) });
    const QByteArray bytes = PdfInvoiceService::buildPurchaseOrderPdfBytes(o, *settings);
    pdfPicture(bytes, QStringLiteral("pdf_purchase_order_labels"));
    const QString text = pdfText(bytes);
    EXPECT_TRUE(text.contains(QStringLiteral("Coeur \"premium\" - 5EUR"))) << text.toStdString();
    // U+FFFD is the replacement character, which would show that a sign came through without a
    // usable mapping.
    EXPECT_FALSE(text.contains(QChar(0xFFFD)));
    // Every word of the long label is printed, over more than one line of its cell.
    for (const QString& word : { QStringLiteral("Perceuse"), QStringLiteral("renforcé") })
        EXPECT_TRUE(text.contains(word)) << word.toStdString();
    EXPECT_FALSE(text.contains(longLabel)) << "the label did not wrap";
    // Repeats the page geometry: a width of 595.28 points, margins of 32, and a reference column
    // of 1.3 parts out of 10. That gives 32 + 531.28 x 0.13 = about 101.1 points, so a change of
    // column widths in the layout has to be repeated here.
    const double designationLeft = 32 + (595.28 - 64) * 1.3 / 10.0;
    const QList<double> latin = leftEdgesOf(bytes, QStringLiteral("OEU-2"));
    ASSERT_FALSE(latin.isEmpty());
    EXPECT_LT(latin.first(), designationLeft);
    const QList<double> refs = leftEdgesOf(bytes, QStringLiteral("AR-3"));
    ASSERT_FALSE(refs.isEmpty());
    EXPECT_LT(refs.first(), designationLeft) << "the reference keeps its left alignment";
    // The label column is 3.8 parts wide, so its middle lies at about 101.1 + 100.9 = 202 points.
    const double designationMiddle = designationLeft + (595.28 - 64) * 3.8 / 10.0 / 2;
    // Collects the glyphs of the whole page, not of one cell. That works because the Arabic label
    // is the only Arabic text in this French layout.
    const QList<double> arabic = arabicLeftEdges(bytes);
    ASSERT_FALSE(arabic.isEmpty());
    for (double x : arabic)
        EXPECT_GT(x, designationMiddle) << "the Arabic label sits at the right of its cell";
}

// The Arabic layout mirrors the page: the reference column at the right, the labels in Arabic,
// the amounts whole.
TEST_F(PdfPurchaseOrderTest, TheArabicOrderIsMirrored)
{
    if (!haveGhostscript())
        GTEST_SKIP() << "gs (ghostscript) is not installed";
    // The first line gives 1234.50 without tax and 1234.50 x 1.2 = 1481.40 with it. Amounts above
    // a thousand are needed to see that the grouping blank and the digits stay in order in a
    // right-to-left page.
    PurchaseOrder o = order({ item(QStringLiteral("VIS-1"), QStringLiteral("Vis inox"), 12, 102.875, 20),
                              item(QStringLiteral("HUI-2"), QStringLiteral("زيت محرك"), 2.5, 100, 7) });
    o.supplier_id = 42;
    o.expected_date = QDateTime(QDate(2026, 3, 20), QTime(0, 0));
    o.notes = QStringLiteral("Livrer le matin");
    // The last argument selects the Arabic layout; the other tests leave it out and get the French
    // one.
    const QByteArray bytes = PdfInvoiceService::buildPurchaseOrderPdfBytes(o, *settings, true);
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    pdfPicture(bytes, QStringLiteral("pdf_purchase_order_arabic"));
    const QString text = pdfText(bytes);
    // 12 x 102.875 = 1234.50 HT.
    for (const char* expected : { "1 234,50 DH", "1 481,40 DH", "#42", "20/03/2026", "BC-2026-0017", "ICE : 001525896000029" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // No French heading may remain once the Arabic layout is chosen.
    EXPECT_FALSE(text.contains(QStringLiteral("FOURNISSEUR")));
    const QList<double> ref = leftEdgesOf(bytes, QStringLiteral("VIS-1"));
    ASSERT_FALSE(ref.isEmpty());
    // Mirrored, the reference column starts at 595.28 - 32 - 69.07 = about 494.2 points. One point
    // of tolerance is allowed on the left edge of the text.
    EXPECT_GT(ref.first(), 595.28 - 32 - (595.28 - 64) * 1.3 / 10.0 - 1) << "the reference column is at the right";
}

// More lines than a page holds: the table goes on, and each page shows its number.
TEST_F(PdfPurchaseOrderTest, ALongOrderContinuesOnASecondPage)
{
    if (!haveGhostscript())
        GTEST_SKIP() << "gs (ghostscript) is not installed";
    QList<PurchaseOrderItem> items;
    // Forty lines are enough to overflow the first page. The rates alternate between 20 % and 10
    // %, so the order also ends with two VAT groups.
    for (int i = 1; i <= 40; ++i)
        items.append(item(QStringLiteral("REF-%1").arg(i), QStringLiteral("Article %1").arg(i), i, 1.5, i % 2 ? 20 : 10));
    const QByteArray bytes = PdfInvoiceService::buildPurchaseOrderPdfBytes(order(items), *settings);
    pdfPicture(bytes, QStringLiteral("pdf_purchase_order_second_page"), 2);
    const QString text = pdfText(bytes);
    // The blank after REF-1 keeps REF-10 to REF-19 from satisfying the check. Finding both the
    // first and the last reference shows that no end of the table was lost at the page break.
    for (const char* expected : { "Page 1 / 2", "Page 2 / 2", "REF-1 ", "REF-40 ", "TOTAL TTC" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // The second page continues the rows without repeating the column titles, so they occur once
    // in the whole text.
    EXPECT_EQ(text.count(QStringLiteral("Réf Désignation")), 1) << "the header row is drawn once";
}

} // namespace
