/*
 * Checks the PDF documents made from a sale: their legal number, file name, saving, opening in a
 * viewer and printed content. The content tests sell through the cart, build the bytes and let
 * Ghostscript read them back, as plain text or as characters with their positions; they skip when
 * it is not installed. The save path chooser and the document opener belong to the service and not
 * to a test, so each must be put back after use. Numbers already drawn are kept in the test
 * database, which ties them to the id of the sale.
 */
#include <gtest/gtest.h>

#include "test_support.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/services/pdf_invoice_service.h"
#include "payment_test_fixture.h"
#include "core/database/people_store.h"

namespace {

class ReceiptPdfTest : public PaymentFixture {
protected:
    QTemporaryDir dir;

    void TearDown() override
    {
        // A chooser set by a test captures that test's locals by reference, so it must not outlive
        // the test. This runs after a failed ASSERT too.
        PdfInvoiceService::setSavePathChooser(nullptr);
        PaymentFixture::TearDown();
    }

    // Sells the given price and quantity pairs as products 701, 702 and so on, paid exactly in
    // cash so that no change is due. It checks with EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    SaleOrder writtenSale(const QList<std::pair<double, double>>& lines)
    {
        qint64 id = 700;
        for (const auto& [price, quantity] : lines)
            EXPECT_TRUE(cart().addProduct(product(++id, price), quantity));
        CheckoutRequest request;
        double total = 0;
        for (const auto& [price, quantity] : lines)
            total += price * quantity;
        request.amountPaid = total;
        request.cashAmount = total;
        return cart().completeCheckout(request);
    }

    // Ghostscript's output for a PDF given its device arguments (no reader of our own).
    static QByteArray ghostscript(const QByteArray& bytes, const QStringList& device)
    {
        // The PDF goes through a file in a folder that is deleted on return, so only the standard
        // output is handed back. It is empty when the device arguments send the result to a file.
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("doc.pdf"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing writes out the buffered bytes before the other process opens the file.
        file.close();
        QProcess gs;
        // "-q" keeps the banner out of the output that is parsed later, and "-dNOPAUSE" with
        // "-dBATCH" makes the program run through all pages and quit instead of waiting at a
        // prompt. The device arguments stand before the path because they apply only to files
        // named after them.
        gs.start(QStringLiteral("gs"), QStringList { QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"), QStringLiteral("-dSAFER") }
                                           + device + QStringList { path });
        EXPECT_TRUE(gs.waitForFinished(60000));
        return gs.readAllStandardOutput();
    }

    // The text of a PDF as Ghostscript reads it back.
    static QString pdfText(const QByteArray& bytes)
    {
        // The reader puts tabs and runs of blanks between words: one blank stands for all.
        return QString::fromUtf8(ghostscript(bytes, { QStringLiteral("-sDEVICE=txtwrite"), QStringLiteral("-sOutputFile=-") })).simplified();
    }

    // Page `page` of a PDF as a PNG in the test output folder, for a person to look at.
    static void pdfPicture(const QByteArray& bytes, const QString& name, int page = 1)
    {
        // First and last page are the same number, so exactly one page is drawn into the one
        // output file.
        ghostscript(bytes, { QStringLiteral("-sDEVICE=png16m"), QStringLiteral("-r90"), QStringLiteral("-dFirstPage=%1").arg(page),
                             QStringLiteral("-dLastPage=%1").arg(page),
                             QStringLiteral("-sOutputFile=") + TestSupport::outputDir() + u'/' + name + QStringLiteral(".png") });
    }

    // A business customer whose ICE is not valid, stored and chosen for the ticket.
    Customer chooseBusinessWithoutIce(qint64 id)
    {
        Customer business;
        business.name = QStringLiteral("Société Nord");
        business.isParticulier = 0;
        business.ice = QStringLiteral("000000000000000");
        business.id = id;
        // Selecting the customer puts it on the ticket; storing it as well lets a later lookup
        // through the database find the full record.
        db.people().upsertCustomers({ business });
        cart().selectCustomer(business);
        return business;
    }

    // Every character drawn on page `page`, with its box in points from the page's top left.
    struct DrawnChar {
        QString c;
        QRectF box;
    };
    // The characters come in the order in which Ghostscript writes them. The search for a label
    // relies on this, as it compares neighbours in the list.
    static QList<DrawnChar> pdfChars(const QByteArray& bytes, int page = 1)
    {
        QList<DrawnChar> chars;
        // The raw string needs its own "re" delimiter because the pattern itself contains a
        // bracket followed by a quote, which would end a plain one. The groups are the four box
        // numbers and the character.
        static const QRegularExpression pattern(QStringLiteral(R"re(<char bbox="([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+)" c="([^"]*)")re"));
        // Text format 0 gives XML with one element for each character, where pdfText() gets plain
        // text.
        const QString xml = QString::fromUtf8(ghostscript(bytes, { QStringLiteral("-sDEVICE=txtwrite"), QStringLiteral("-dTextFormat=0"),
                                                                   QStringLiteral("-dFirstPage=%1").arg(page), QStringLiteral("-dLastPage=%1").arg(page),
                                                                   QStringLiteral("-sOutputFile=-") }));
        for (auto it = pattern.globalMatch(xml); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QRectF box(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()), QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
            QString c = m.captured(5);
            // A character written by its code loses the "&#x" in front and the ";" behind:
            // "&#xe9;" has 6 characters, mid(3, 2) leaves "e9", and that is "é".
            if (c.startsWith(QStringLiteral("&#x")))
                c = QChar(char16_t(c.mid(3, c.size() - 4).toUInt(nullptr, 16)));
            else if (c == QStringLiteral("&amp;"))
                c = QStringLiteral("&");
            // A tab between words counts as a blank, so a label such as "Ligne 1" is still found.
            if (c == QStringLiteral("\t"))
                c = QStringLiteral(" ");
            // normalized() swaps corners given the other way round, so left <= right and top <=
            // bottom hold for the callers that compare them.
            chars.append({ c, box.normalized() });
        }
        return chars;
    }

    static bool haveGhostscript() { return !QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty(); }
};

} // namespace

TEST_F(ReceiptPdfTest, TheLegalReferenceOfADocument)
{
    SaleOrder sale;
    sale.id = QStringLiteral("sale-1");
    sale.createdAt = QDateTime::currentDateTime();
    sale.totalTtc = 50;
    // The numbers drawn below carry the current year, so it is read from the clock and not written
    // down.
    const QString year = QString::number(QDate::currentDate().year());
    // A null pointer means that the value is not given at all, which differs from the empty local
    // reference of the fifth case.
    struct Case {
        const char* local;
        const char* erp;
        const char* override;
        PdfDocumentType type;
        const char* expected;
    };
    // The order of choice: an explicit reference, trimmed, wins over everything; then the ERP's;
    // then the local one; and the id of the sale when there is none. The local reference is kept
    // as written, small letters included. An invoice needs it in the fiscal form, while a delivery
    // note takes "ECH-77" as it is.
    const Case cases[] = {
        { "TK-C01-2026-000123", nullptr, "  FAC-2026-000010 ", PdfDocumentType::devis, "FAC-2026-000010" },
        { "TK-C01-2026-000123", "FA2601-0042", nullptr, PdfDocumentType::facture, "FA2601-0042" },
        { "TK-C01-2026-000123", nullptr, nullptr, PdfDocumentType::facture, "TK-C01-2026-000123" },
        { "tk-c01-2026-000123", nullptr, nullptr, PdfDocumentType::facture, "tk-c01-2026-000123" },
        { "", nullptr, nullptr, PdfDocumentType::devis, "sale-1" },
        { "ECH-77", nullptr, nullptr, PdfDocumentType::bonLivraison, "ECH-77" },
    };
    for (const Case& c : cases) {
        SaleOrder s = sale;
        s.localRef = QString::fromUtf8(c.local);
        if (c.erp)
            s.dolibarrInvoiceRef = QString::fromUtf8(c.erp);
        const std::optional<QString> override = c.override ? std::optional<QString>(QString::fromUtf8(c.override)) : std::nullopt;
        EXPECT_EQ(PdfInvoiceService::resolveLegalDocumentRef(s, c.type, db, override), QString::fromUtf8(c.expected)) << c.local;
    }
    // A credit note number, "AV-" before a till's ticket number, is in the fiscal form.
    // "TK-2026-12345" has no till part and only five digits, so an invoice cannot use it.
    EXPECT_TRUE(PdfInvoiceService::isMonotonicFiscalRef(QStringLiteral("AV-TK-C01-2026-000004")));
    EXPECT_FALSE(PdfInvoiceService::isMonotonicFiscalRef(QStringLiteral("TK-2026-12345")));

    // An invoice of a sale without a fiscal number draws one, once: every later document of the
    // same sale carries the same number, the next sale the next one.
    SaleOrder plain = sale;
    plain.localRef = QStringLiteral("TK-2026-12345");
    const QString first = PdfInvoiceService::resolveLegalDocumentRef(plain, PdfDocumentType::facture, db);
    EXPECT_TRUE(first.startsWith(QStringLiteral("FAC-") + year + u'-')) << first.toStdString();
    // Compares lengths only: "FAC-", four digits of the year, a dash and six digits make 15
    // characters, whatever number was drawn.
    EXPECT_EQ(first.size(), QStringLiteral("FAC-2026-000001").size());
    EXPECT_EQ(PdfInvoiceService::resolveLegalDocumentRef(plain, PdfDocumentType::facture, db), first);
    SaleOrder other = plain;
    // Only the id differs from the sale before, which shows that the number is tied to the id and
    // not to the ticket reference.
    other.id = QStringLiteral("sale-2");
    const QString second = PdfInvoiceService::resolveLegalDocumentRef(other, PdfDocumentType::facture, db);
    // The last six digits are compared as numbers, so "000002" after "000001" gives 2 = 1 + 1.
    EXPECT_EQ(second.right(6).toInt(), first.right(6).toInt() + 1);
    SaleOrder refund = plain;
    refund.id = QStringLiteral("sale-3");
    // A negative total turns the invoice into a credit note, with the prefix "AV-" in place of
    // "FAC-".
    refund.totalTtc = -20;
    EXPECT_TRUE(PdfInvoiceService::resolveLegalDocumentRef(refund, PdfDocumentType::facture, db).startsWith(QStringLiteral("AV-") + year));
}

TEST_F(ReceiptPdfTest, FileNamesTextsAndTheSaveDialog)
{
    SaleOrder sale;
    sale.id = QStringLiteral("s1");
    EXPECT_EQ(PdfInvoiceService::suggestedFileNameForSale(sale, true, QStringLiteral("TK-C01-2026-000123"), PdfDocumentType::facture),
              QStringLiteral("Facture_TK-C01-2026-000123_DUPLICATA.pdf"));
    // The blank, the slash and the accented letter each become one underscore, so "BL 12/é" gives
    // "BL_12__".
    EXPECT_EQ(PdfInvoiceService::suggestedFileNameForSale(sale, false, QStringLiteral("BL 12/é"), PdfDocumentType::bonLivraison),
              QStringLiteral("Bon_Livraison_BL_12__.pdf"));
    // Without a reference the name falls back to the id of the sale.
    EXPECT_EQ(PdfInvoiceService::suggestedFileNameForSale(sale, false, QString(), PdfDocumentType::devis), QStringLiteral("Devis_s1.pdf"));

    // Typographic signs get a plain spelling: dash, "EUR", straight quotes, three dots. Accented
    // and Arabic letters stay, and emoji disappear without leaving a blank.
    EXPECT_EQ(PdfInvoiceService::_sanitizeRaw(QStringLiteral("a – b € “c” … é")), QStringLiteral("a - b EUR \"c\" ... é"));
    EXPECT_EQ(PdfInvoiceService::_sanitizeRaw(QStringLiteral("😀😀")), QString());
    EXPECT_EQ(PdfInvoiceService::_sanitizeRaw(QStringLiteral("فاتورة")), QStringLiteral("فاتورة"));

    QString proposed;
    QString chosen = dir.filePath(QStringLiteral("facture"));
    // Takes the place of the desktop dialog. `chosen` is captured by reference, so each assignment
    // below changes the next answer.
    PdfInvoiceService::setSavePathChooser([&](QWidget*, const QString& title, const QString& name) {
        EXPECT_EQ(title, QStringLiteral("Enregistrer le document PDF"));
        proposed = name;
        return chosen;
    });
    // The path returned is the one really written, with ".pdf" added to what was chosen. The name
    // offered to the user has been cleaned as well: "Devis x" became "Devis_x.pdf".
    EXPECT_EQ(PdfInvoiceService::savePdfToFile(nullptr, "%PDF-1.4", QStringLiteral("Devis x")), dir.filePath(QStringLiteral("facture.pdf")));
    EXPECT_EQ(proposed, QStringLiteral("Devis_x.pdf"));
    QFile saved(dir.filePath(QStringLiteral("facture.pdf")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("%PDF-1.4"));
    // A suffix in capitals is recognised, so no second one is added.
    chosen = dir.filePath(QStringLiteral("B.PDF"));
    EXPECT_EQ(PdfInvoiceService::savePdfToFile(nullptr, "x", QStringLiteral("b")), chosen);
    chosen = QStringLiteral("  ");
    // A blank path counts as a cancelled dialog and gives no value. A path that cannot be written
    // throws instead, so the caller can tell the two apart.
    EXPECT_FALSE(PdfInvoiceService::savePdfToFile(nullptr, "x", QStringLiteral("b")).has_value());
    chosen = dir.filePath(QStringLiteral("missing/folder/doc.pdf"));
    EXPECT_THROW(PdfInvoiceService::savePdfToFile(nullptr, "x", QStringLiteral("b")), std::runtime_error);
}

// The desktop's save dialog asks before replacing the file it will write, also when the name
// is typed without ".pdf"; answered no, nothing is written.
TEST_F(ReceiptPdfTest, TheSaveDialogAsksBeforeReplacingTheFileWithItsSuffix)
{
    const QString existing = dir.filePath(QStringLiteral("facture.pdf"));
    {
        // The inner block closes the file, so "OLD" is on the disk before the dialog looks for it.
        QFile old(existing);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("OLD");
    }
    // Without a chooser the service opens its real file dialog, which is what this test is about.
    PdfInvoiceService::setSavePathChooser(nullptr);
    int step = 0;
    bool asked = false;
    QElapsedTimer elapsed;
    elapsed.start();
    // savePdfToFile() returns only when its dialog closes, so a timer has to play the user from
    // inside the dialog's own event loop.
    QTimer driver;
    // Each step in its own turn of the loop: the dialog's question runs a loop of its own.
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            asked = true;
            // The click waits for the next turn of the loop, and naming the box as context drops
            // it if the box has gone by then.
            QTimer::singleShot(0, box, [box] { box->button(QMessageBox::No)->click(); });
        } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            // The name is typed once, on the first tick that sees the dialog; later ticks only
            // wait for the question.
            if (step == 0) {
                step = 1;
                // Typed without ".pdf" although "facture.pdf" exists: the question must concern
                // the name with its suffix.
                files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(dir.filePath(QStringLiteral("facture")));
                // accept() is protected in QFileDialog, so it is called by name. Queued, it runs
                // after this slot has returned and can open the question without holding up the
                // timer.
                QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
            } else if (asked || elapsed.elapsed() > 10000) {
                // Once the question has been answered no, the file dialog is on top again and gets
                // cancelled. Should the question never come, the 10 s limit closes it too, and the
                // test fails on `asked` instead of hanging.
                QTimer::singleShot(0, files, [files] { files->reject(); });
            }
        }
    });
    driver.start(20);
    EXPECT_FALSE(PdfInvoiceService::savePdfToFile(nullptr, "NEW", QStringLiteral("Facture x")).has_value());
    driver.stop();
    EXPECT_TRUE(asked);
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The old content proves more than the empty result: the file was not emptied before the
    // question either.
    EXPECT_EQ(old.readAll(), QByteArray("OLD"));
}

// A document handed to the viewer stays in the cache folder for the viewer, and the ones of
// earlier days go.
TEST_F(ReceiptPdfTest, TheViewersCopiesOfEarlierDaysGo)
{
    const SaleOrder sale = writtenSale({ { 45.5, 3 } });
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/documents");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Stands for a copy left by an earlier day; it lies in the same folder as the one about to be
    // written.
    const QString stale = folder + QStringLiteral("/Facture_TK-old_Ab12Cd.pdf");
    {
        QFile file(stale);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4");
        // The bytes must be on the disk before the time is set, or the write at closing would make
        // the file look new again.
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    }
    // A program that ends at once and shows nothing, so no viewer opens during the test.
    PdfInvoiceService::setDocumentOpener(QStringLiteral("/bin/true"));
    EXPECT_FALSE(PdfInvoiceService::previewAndPrintSalePdf(nullptr, sale, std::nullopt, PdfDocumentType::facture, false, *settings, db).has_value());
    // The opener is shared by the whole process, so the usual command is put back before the
    // checks.
    PdfInvoiceService::setDocumentOpener(QStringLiteral("xdg-open"));
    EXPECT_FALSE(QFile::exists(stale));
    const QStringList kept = QDir(folder).entryList({ QStringLiteral("*.pdf") }, QDir::Files);
    // The one file left is the copy just made: it must stay, as the viewer may still be reading
    // it.
    EXPECT_EQ(kept.size(), 1) << kept.join(u',').toStdString();
    // Empties the folder, or the count of one would fail on the next run.
    QDir(folder).removeRecursively();
}

TEST_F(ReceiptPdfTest, TheInvoiceOfABusinessCustomerCarriesTheLegalMentions)
{
    if (!haveGhostscript())
        GTEST_SKIP() << "gs (ghostscript) is not installed";
    save([] {
        SettingsUpdate u;
        u.companyName = QStringLiteral("Épicerie Atlas");
        u.companyIce = QStringLiteral("001525896000029");
        u.companyRc = QStringLiteral("RC 4521");
        u.companyAddress = QStringLiteral("12 rue de Fès, Casablanca");
        return u;
    }());
    // The customer has to be chosen before the sale is written, because the checkout takes it from
    // the cart.
    const Customer business = chooseBusinessWithoutIce(42);
    // 3 x 45.50 = 136.50 and 2.5 x 12 = 30.00 make 166.50, the total expected below in figures and
    // in words. The half unit shows that quantities are printed with decimals.
    SaleOrder sale = writtenSale({ { 45.5, 3 }, { 12, 2.5 } });
    const std::optional<Customer> record = PdfInvoiceService::_resolveCustomerForOrder(sale, *settings, db);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->id, business.id);

    const QByteArray bytes = PdfInvoiceService::buildSalePdfBytes(sale, record, true, std::nullopt, PdfDocumentType::facture, *settings, db);
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    pdfPicture(bytes, QStringLiteral("pdf_invoice_business_duplicate"));
    const QString text = pdfText(bytes);
    // The expected strings go through simplified() just as pdfText() does, so runs of blanks
    // cannot make them differ.
    for (const char* expected : { "FACTURE", "DUPLICATA", "Épicerie Atlas", "Société Nord", "ICE CLIENT (B2B)", "Avertissement conformité CGI Art. 145-III",
                                  "2,50", "NET À PAYER TTC", "166,50 DH", "Arrêtée la présente facture à la somme de :", "Cent soixante-six",
                                  "Cachet & Signature Établissement", "Signature Client", "ICE : 001525896000029", "RC : RC 4521", "Page 1 / 1" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected).simplified())) << expected << "\n" << text.toStdString();

    // A quote of the same sale carries no ICE warning; a long ticket continues on a second page.
    const QString quote = pdfText(PdfInvoiceService::buildSalePdfBytes(sale, record, false, std::nullopt, PdfDocumentType::devis, *settings, db));
    EXPECT_TRUE(quote.contains(QStringLiteral("DEVIS")));
    EXPECT_FALSE(quote.contains(QStringLiteral("Avertissement")));
    EXPECT_TRUE(quote.contains(QStringLiteral("Bon pour Accord Client")));
    // Adds 40 lines to the two sold, enough for a second page. The totals are left as they were,
    // since only the page count matters here.
    SaleOrder longSale = sale;
    for (int i = 0; i < 40; ++i) {
        CartItem line = sale.items.first();
        line.product.label = QStringLiteral("Produit %1").arg(i);
        line.product.id = 900 + i;
        longSale.items.append(line);
    }
    // The reference is given, so this document draws no fiscal number.
    const QByteArray longBytes = PdfInvoiceService::buildSalePdfBytes(longSale, record, false, QStringLiteral("FAC-2026-000010"), PdfDocumentType::facture,
                                                                      *settings, db);
    const QString longText = pdfText(longBytes);
    EXPECT_TRUE(longText.contains(QStringLiteral("Page 1 / 2")));
    EXPECT_TRUE(longText.contains(QStringLiteral("Page 2 / 2")));
    pdfPicture(longBytes, QStringLiteral("pdf_invoice_second_page"), 2);

    const QByteArray arabic = PdfInvoiceService::buildSalePdfBytes(sale, record, false, QStringLiteral("FAC-2026-000010"), PdfDocumentType::facture,
                                                                   *settings, db, true);
    ASSERT_TRUE(arabic.startsWith("%PDF"));
    pdfPicture(arabic, QStringLiteral("pdf_invoice_arabic"));
}

// A sale made without VAT whose lines still carry their article's rate (a tablet's payment
// with VAT switched off): the unit price before tax is the price, as the "0%" beside it says and
// as the ERP gets it; 2 x 41,67 made no 100,00.
TEST_F(ReceiptPdfTest, AnInvoiceWithoutVatTakesNoVatOffItsUnitPrices)
{
    if (!haveGhostscript())
        GTEST_SKIP() << "gs (ghostscript) is not installed";
    SaleOrder sale = writtenSale({ { 50, 2 } });
    // With a rate of zero on the article the test would pass without proving anything, so the rate
    // is checked first.
    ASSERT_GT(sale.items.first().product.vatRate, 0);
    // The document now says that no tax is due while its line still carries a rate. At 20% that
    // rate would turn 50 into 50 / 1.20 = 41.67.
    sale.totalHt = sale.totalTtc;
    sale.totalVat = 0;
    const QByteArray bytes = PdfInvoiceService::buildSalePdfBytes(sale, std::nullopt, false, QStringLiteral("FAC-2026-000012"), PdfDocumentType::facture,
                                                                  *settings, db);
    pdfPicture(bytes, QStringLiteral("pdf_invoice_without_vat"));
    const QString text = pdfText(bytes);
    // Unit price, rate and line total are looked for as one run, so they have to stand side by
    // side in the same row.
    EXPECT_TRUE(text.contains(QStringLiteral("50,00 DH 0% 100,00 DH"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("41,67"))) << text.toStdString();
}

// A reference longer than its column (an ERP's codes) wraps inside it: all its characters are
// printed, left of the designation, and its row grows to hold it above the next one.
TEST_F(ReceiptPdfTest, ALongReferenceWrapsInsideItsColumn)
{
    if (!haveGhostscript())
        GTEST_SKIP() << "gs (ghostscript) is not installed";
    // Each has 16 or 17 characters and no blank, so there is no natural place to break it.
    const QStringList refs { QStringLiteral("61112450000012345"), QStringLiteral("HUILEMOTEUR5W30XL"), QStringLiteral("SKUAB12345XLNOIR") };
    for (int i = 0; i < refs.size(); ++i) {
        // Products 801 to 803 at 10, 11 and 12 add up to the 33 paid below.
        Product article = product(801 + i, 10 + i);
        article.ref = refs[i];
        article.label = QStringLiteral("Ligne %1").arg(i + 1);
        // The article goes through the catalogue and is read back, so the ticket carries the
        // reference as it was stored.
        db.catalog().upsertProducts({ article });
        ASSERT_TRUE(cart().addProduct(*db.catalog().getProductById(801 + i), 1));
    }
    CheckoutRequest request;
    request.amountPaid = 33;
    request.cashAmount = 33;
    const SaleOrder sale = cart().completeCheckout(request);
    for (const bool arabic : { false, true }) {
        const QByteArray bytes = PdfInvoiceService::buildSalePdfBytes(sale, std::nullopt, false, QStringLiteral("FAC-2026-000013"), PdfDocumentType::facture,
                                                                      *settings, db, arabic);
        pdfPicture(bytes, arabic ? QStringLiteral("pdf_invoice_long_refs_arabic") : QStringLiteral("pdf_invoice_long_refs"));
        const QList<DrawnChar> chars = pdfChars(bytes);
        // Each line's row, from the baseline of its designation.
        QList<double> rows;
        for (int i = 0; i < refs.size(); ++i) {
            const QString label = QStringLiteral("Ligne %1").arg(i + 1);
            // Slides over the characters until the label appears. The test on rows.size() stops at
            // the first match, so each label gives exactly one row.
            for (int k = 0; k + label.size() <= chars.size() && rows.size() == i; ++k) {
                QString run;
                for (int j = 0; j < label.size(); ++j)
                    run += chars[k + j].c;
                if (run == label)
                    rows.append(chars[k].box.top());
            }
            // The code below reads rows[i] for each line, so a label that was not found has to end
            // the test here.
            ASSERT_EQ(rows.size(), i + 1) << (arabic ? "arabic " : "french ") << label.toStdString();
        }
        // The Réf column, on the left of the French page and mirrored on the Arabic one.
        const double column = (595.28 - 64) * 1.3 / 9.9;
        // 595.28 points is the width of an A4 page, with 32 left free on each side. The column
        // gets 1.3 shares of 9.9 of the remaining 531.28, about 69.8 points: from 32 to 101.8 in
        // French, from 493.5 to 563.3 in Arabic.
        const double left = arabic ? 595.28 - 32 - column : 32;
        for (int i = 0; i < refs.size(); ++i) {
            // A row runs from 3 points above its label to 3 above the next label, so no character
            // is counted in two rows. The last one has no next label and gets 40 points.
            const double top = rows[i] - 3;
            const double bottom = i + 1 < refs.size() ? rows[i + 1] - 3 : rows[i] + 40;
            QString printed;
            // A character counts only when its whole box lies within the column, so one that
            // spills over into the designation is lost and the reference comes out incomplete.
            for (const DrawnChar& ch : chars)
                if (ch.box.left() >= left && ch.box.right() <= left + column && ch.box.top() >= top && ch.box.top() < bottom)
                    printed += ch.c;
            // The wrapped pieces, joined in the order read, must give the full reference again.
            EXPECT_TRUE(printed.contains(refs[i])) << (arabic ? "arabic " : "french ") << refs[i].toStdString() << " printed " << printed.toStdString();
        }
    }
}

// In the Arabic layout the amounts, the discount, the phone and the article of law inside
// Arabic lines keep their own left-to-right order.
TEST_F(ReceiptPdfTest, TheArabicInvoiceKeepsNumbersWholeInsideArabicLines)
{
    if (!haveGhostscript())
        GTEST_SKIP() << "gs (ghostscript) is not installed";
    save([] {
        SettingsUpdate u;
        u.companyName = QStringLiteral("Épicerie Atlas");
        u.companyPhone = QStringLiteral("06 12 34 56 78");
        return u;
    }());
    chooseBusinessWithoutIce(43);
    // 1482.78 less 10% is 1334.502, rounded to 1334.50, which is the 1234.50 in cash plus the 100
    // by card.
    ASSERT_TRUE(cart().addProduct(product(701, 1482.78), 1));
    cart().setItemDiscount(0, DiscountType::percentage, 10);
    CheckoutRequest request;
    // A split payment prints two amounts, and the one in cash has a thousands separator that could
    // be torn apart in a right-to-left line.
    request.method = PaymentMethodType::split;
    request.cashAmount = 1234.5;
    request.cardAmount = 100;
    request.amountPaid = 1334.5;
    const SaleOrder sale = cart().completeCheckout(request);
    // Checks the sum above to within half a centime; if it were off, the amounts looked for below
    // would not belong to this sale.
    ASSERT_NEAR(sale.totalTtc, 1334.5, 0.005);
    const std::optional<Customer> record = PdfInvoiceService::_resolveCustomerForOrder(sale, *settings, db);
    const QByteArray bytes = PdfInvoiceService::buildSalePdfBytes(sale, record, false, QStringLiteral("FAC-2026-000011"), PdfDocumentType::facture,
                                                                  *settings, db, true);
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    pdfPicture(bytes, QStringLiteral("pdf_invoice_arabic_split"));
    const QString text = pdfText(bytes);
    // Each string mixes digits with signs or blanks, which right-to-left text tends to reorder.
    // Finding it in one piece shows that its parts kept their order.
    for (const char* expected : { "1 234,50 DH", "100,00 DH", "-10%", "06 12 34 56 78", "145-III" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}
