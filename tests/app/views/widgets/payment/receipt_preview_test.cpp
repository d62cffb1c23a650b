/*
 * Drives the receipt preview dialog with sales written through the cart's checkout, covering the
 * paper's text, its scannable symbol, reprinting, the messaging share, narrow layouts, A4 export
 * and a failed print. The tests share one path: write a sale, open a preview on it, click a button
 * by its object name, then check the dialog's state, a notice or a file. Desktop programs are
 * stood in for by shell scripts that leave files in a temporary directory, so their effects can be
 * read back. The openers, the save path chooser and the preferred paper width are set
 * process-wide, so a test that changes one puts it back before ending.
 */
#include <gtest/gtest.h>

#include "test_support.h"

#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QScrollArea>
#include <QStyle>

#include "core/hardware/printer_service.h"
#include "core/services/pdf_invoice_service.h"
#include "payment_test_fixture.h"
#include "views/widgets/payment/payment_ui.h"
#include "views/widgets/payment/pdf_options_dialog.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/widgets/payment/checkout_notice_dialog.h"
#include "views/widgets/payment/payment_notice.h"
#include "views/widgets/payment/button_progress_ring.h"
#include "views/widgets/eliding_label.h"
#include "views/widgets/payment/receipt_preview_dialog.h"
#include "views/widgets/payment/receipt_symbol_view.h"
#include "core/database/people_store.h"

namespace {

// Adds to the payment fixture a way to get a finished sale and a way to decode a rendered symbol
// with an independent program. The previews take the SaleOrder that checkout returned, so
// `localRef` is compared as checkout gave it and never hard-coded.
class ReceiptPreviewTest : public PaymentFixture {
protected:
    // A cash sale written through the checkout of the cart.
    SaleOrder writtenSale(double price, double quantity)
    {
        ticketOf(price, quantity);
        CheckoutRequest request;
        // The customer always hands over 200, so `price * quantity` has to stay at or below 200 or
        // the change turns negative. For 45.50 x 3 the cash amount is 136.50 and the change 63.50,
        // which is the figure the first test looks for on the paper.
        request.amountPaid = 200;
        request.cashAmount = price * quantity;
        request.changeGiven = 200 - price * quantity;
        return cart().completeCheckout(request);
    }

    // Decodes the image by saving it as a PNG and running zbarimg on it. `--raw` leaves out the
    // symbology prefix, and trimming drops the final newline, so the result can be compared
    // directly with a reference. If the program is missing, fails or outlasts the 20 second wait,
    // the text comes back without the reference and the caller's comparison fails.
    static QString zbar(const QImage& image)
    {
        // The directory is deleted on return, so the reader has to be waited for inside this
        // function.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("receipt_symbol.png"));
        image.save(path);
        QProcess reader;
        reader.start(QStringLiteral("zbarimg"), { QStringLiteral("--raw"), QStringLiteral("-q"), path });
        reader.waitForFinished(20000);
        return QString::fromUtf8(reader.readAllStandardOutput()).trimmed();
    }
};

} // namespace

// Checks the paper twice over: as text lines, then by decoding the symbol in both its linear and
// its QR form.
TEST_F(ReceiptPreviewTest, ThePaperShowsTheSaleAndItsSymbolReadsBackAsTheReference)
{
    // The company details are saved before the preview is built, and the name is then expected
    // among its lines.
    save([] {
        SettingsUpdate u;
        u.companyName = QStringLiteral("Épicerie Atlas");
        u.companyIce = QStringLiteral("001525896000029");
        return u;
    }());
    const SaleOrder sale = writtenSale(45.50, 3);
    ReceiptPreviewDialog preview(sale, true, window.get());
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    const QStringList lines = preview.paperLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Épicerie Atlas")));
    EXPECT_TRUE(lines.contains(QStringLiteral("*** DUPLICATA ***")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Réf. Ticket: ") + sale.localRef));
    // Amounts use a decimal comma and two digits, while a whole quantity is shown without
    // decimals: 3 x 45.50 gives "3x" and "136,50 DH".
    EXPECT_TRUE(lines.contains(QStringLiteral("3x Article 501 136,50 DH")));
    EXPECT_TRUE(lines.contains(QStringLiteral("TOTAL TTC 136,50 DH")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Monnaie rendue: 63,50 DH")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Poste: POS 1 - Comptoir")));
    picture(&preview, QStringLiteral("receipt_preview_duplicate_code128"));

    ReceiptSymbolView* symbol = find<ReceiptSymbolView>(&preview, QStringLiteral("receiptSymbol"));
    ASSERT_FALSE(symbol->isQr());
    // Skipping leaves the test at this point, so without zbarimg the QR half below is not run
    // either. The text checks above have already counted.
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    EXPECT_EQ(zbar(symbol->render(3)), sale.localRef);

    // The setting changes while the preview is open, and that same preview is expected to switch
    // to QR without being rebuilt by the test.
    save([] {
        SettingsUpdate u;
        u.barcodeType = QStringLiteral("QR");
        return u;
    }());
    // The view is looked up again instead of reusing `symbol`, so the check holds even if the
    // preview replaced the widget when the setting changed.
    ReceiptSymbolView* qr = find<ReceiptSymbolView>(&preview, QStringLiteral("receiptSymbol"));
    ASSERT_TRUE(qr->isQr());
    picture(&preview, QStringLiteral("receipt_preview_duplicate_qr"));
    EXPECT_EQ(zbar(qr->render(4)), sale.localRef);
}

// A preview opened as a duplicate has to send the duplicate mark to the printer too, not just show
// it on screen.
TEST_F(ReceiptPreviewTest, AReprintGoesToThePrinterAsADuplicateAndClosesThePreview)
{
    const SaleOrder sale = writtenSale(20, 1);
    ReceiptPreviewDialog preview(sale, true, window.get());
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    click(&preview, QStringLiteral("previewPrint"));
    // Checked straight after the click with no wait between, so the printing state has to be set
    // within the click itself. The job then ends later, which is why the next two lines wait.
    EXPECT_TRUE(preview.isPrinting());
    KAVRI_WAIT_TRUE(!preview.isVisible(), 10000);
    KAVRI_WAIT_TRUE(printer.jobs >= 1, 10000);
    EXPECT_TRUE(printer.bytes.contains("DUPLICATA"));
}

TEST_F(ReceiptPreviewTest, TheMessagingShareCarriesTheSummaryToTheCustomersPhone)
{
    // Expected digits for the link: separators, a plus sign and a leading 00 are dropped, and ten
    // digits starting with 0 swap that 0 for 212, so "06 12.34-56 78" becomes 212612345678. Nine
    // digits are left as they are, with or without a leading 0, because they fit neither form.
    // Input without digits gives an empty string.
    const struct {
        const char* in;
        const char* out;
    } phones[] = { { "06 12.34-56 78", "212612345678" }, { "+212 612345678", "212612345678" }, { "00212612345678", "212612345678" },
                   { "612345678", "612345678" },       { "061234567", "061234567" },        { "+33 6 12 34 56 78", "33612345678" },
                   { "abc", "" } };
    for (const auto& p : phones)
        EXPECT_EQ(ReceiptPreviewDialog::normalizeWhatsAppPhone(QString::fromUtf8(p.in)), QString::fromLatin1(p.out)) << p.in;

    SaleOrder sale = writtenSale(20, 1.5);
    // Only this local copy gets the phone number. The share has to take it from the order passed
    // to the preview, and the link further down must carry it as 212612345678.
    sale.deliveryPhone = QStringLiteral("0612345678");
    const QString text = ReceiptPreviewDialog::buildWhatsAppReceiptText(sale, true, *settings);
    const QStringList lines = text.split(u'\n');
    // The first, second and last lines are checked by position because the order of heading,
    // duplicate mark and thanks matters. The lines between are only looked for. The quantity here
    // keeps a point ("1.50x") although the amount uses a comma.
    EXPECT_EQ(lines.at(0), QStringLiteral("*KAVRI POS*"));
    EXPECT_EQ(lines.at(1), QStringLiteral("[DUPLICATA]"));
    EXPECT_TRUE(lines.contains(QStringLiteral("1.50x Article 501 - 30,00 DH")));
    EXPECT_TRUE(lines.contains(QStringLiteral("TOTAL TTC : *30,00 DH*")));
    EXPECT_EQ(lines.last(), QStringLiteral("Merci pour votre confiance !"));

    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("opener.sh"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The script writes its first argument to link.txt. `printf '%s'` adds no newline and
    // interprets nothing in the link, so the percent signs of the encoded text survive.
    file.write(QByteArray("#!/bin/sh\nprintf '%s' \"$1\" > \"") + dir.filePath(QStringLiteral("link.txt")).toUtf8() + "\"\n");
    // The file has to be closed before it is run: that flushes its content, and Linux refuses to
    // execute a file still open for writing.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ReceiptPreviewDialog::setLinkOpener(script);
    ReceiptPreviewDialog preview(sale, true, window.get());
    preview.show();
    click(&preview, QStringLiteral("previewWhatsApp"));
    // The notice is the sign that the share has ended, so link.txt is read only after it appears.
    // Reading earlier could find the file absent or half written.
    KAVRI_WAIT_TRUE(PaymentNotice::current(&preview) && PaymentNotice::current(&preview)->isVisible(), 15000);
    EXPECT_TRUE(find<QPushButton>(&preview, QStringLiteral("previewWhatsApp"))->isEnabled());
    QFile link(dir.filePath(QStringLiteral("link.txt")));
    ASSERT_TRUE(link.open(QIODevice::ReadOnly));
    const QString url = QString::fromUtf8(link.readAll());
    // Spaces, line breaks and brackets arrive percent-encoded (%20, %0A, %5B and %5D) while the
    // asterisks that mark bold text stay as they are.
    EXPECT_TRUE(url.startsWith(QStringLiteral("https://wa.me/212612345678?text=*KAVRI%20POS*%0A%5BDUPLICATA%5D"))) << url.toStdString();
    EXPECT_EQ(PaymentNotice::current(&preview)->text(), QStringLiteral("Ticket copié et ouvert dans WhatsApp."));

    // No opener on this desktop: the summary is on the clipboard, and the message says so.
    PaymentNotice::current(&preview)->hide();
    // A path that does not exist makes the start itself fail. The earlier notice was hidden first,
    // otherwise the wait below would be satisfied at once by the old message.
    ReceiptPreviewDialog::setLinkOpener(dir.filePath(QStringLiteral("no-such-opener")));
    click(&preview, QStringLiteral("previewWhatsApp"));
    KAVRI_WAIT_TRUE(PaymentNotice::current(&preview) && PaymentNotice::current(&preview)->isVisible(), 15000);
    EXPECT_EQ(PaymentNotice::current(&preview)->text(), QStringLiteral("Résumé du ticket copié dans le presse-papiers pour WhatsApp."));

    // A preview closed while the opener still runs (a browser in the foreground) lets it run on,
    // and hears nothing of its end.
    const QString waiting = dir.filePath(QStringLiteral("waiting.sh"));
    QFile waitingFile(waiting);
    ASSERT_TRUE(waitingFile.open(QIODevice::WriteOnly));
    // The script loops until a file named "release" exists, then creates "done". The test thereby
    // decides when the opener may end.
    waitingFile.write(QByteArray("#!/bin/sh\nwhile [ ! -f \"") + dir.filePath(QStringLiteral("release")).toUtf8()
        + "\" ]; do sleep 0.05; done\ntouch \"" + dir.filePath(QStringLiteral("done")).toUtf8() + "\"\n");
    waitingFile.close();
    waitingFile.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ReceiptPreviewDialog::setLinkOpener(waiting);
    // Allocated on the heap so that it can be destroyed at a chosen moment, while the script is
    // still waiting.
    auto* closing = new ReceiptPreviewDialog(sale, false, window.get());
    closing->show();
    click(closing, QStringLiteral("previewWhatsApp"));
    delete closing;
    // Created only after the delete, which guarantees that the opener had not finished when the
    // preview went away. "done" can then appear only if the script outlived the dialog.
    QFile release(dir.filePath(QStringLiteral("release")));
    ASSERT_TRUE(release.open(QIODevice::WriteOnly));
    release.close();
    KAVRI_WAIT_TRUE(QFile::exists(dir.filePath(QStringLiteral("done"))), 15000);
    // The opener is static and would otherwise still point into `dir`, which is deleted when this
    // test ends.
    ReceiptPreviewDialog::setLinkOpener(QStringLiteral("xdg-open"));
}

namespace {

// A program that stands in for the desktop's document viewer: it keeps the path it was given
// and answers with `exitCode`.
QString viewerScript(const QTemporaryDir& dir, int exitCode)
{
    // The exit code is part of the name, so scripts with different answers can sit side by side in
    // one directory. They all write to the same opened.txt, which holds the path from the latest
    // run.
    const QString script = dir.filePath(QStringLiteral("viewer_%1.sh").arg(exitCode));
    QFile file(script);
    // EXPECT is used because the ASSERT macros return without a value and do not compile in a
    // function that returns a QString.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("#!/bin/sh\nprintf '%s' \"$1\" > \"") + dir.filePath(QStringLiteral("opened.txt")).toUtf8() + "\"\nexit "
               + QByteArray::number(exitCode) + "\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

} // namespace

TEST_F(ReceiptPreviewTest, ThePaperKeepsItsWidthAndIsScaledDownInANarrowDialog)
{
    const SaleOrder sale = writtenSale(20, 2);
    {
        // Each preview lives in its own scope, so it is gone before the preferred width changes
        // for the next one.
        ReceiptPreviewDialog preview(sale, false, window.get());
        preview.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
        EXPECT_EQ(preview.paperDisplayWidth(), 380);
        EXPECT_NE(preview.findChild<QWidget*>(QStringLiteral("receiptPaper")), nullptr);
    }
    // The printer's own preference, which the printer service keeps.
    PrinterService::instance().setPreferredWidth(PaperSizeWidth::mm58);
    {
        ReceiptPreviewDialog preview(sale, false, window.get());
        preview.show();
        EXPECT_EQ(preview.paperDisplayWidth(), 290);
    }
    // The narrowest dialog (260) shows a paper 232 wide for either paper, scaled as a whole;
    // a paper that scrolls (the taller 58 mm one, any on a short window) gives the scroll bar
    // its width rather than scroll sideways.
    struct Narrow {
        PaperSizeWidth width;
        int windowHeight;
    };
    // The 420 high window forces the 80 mm paper to scroll, while the 700 high ones leave it to
    // the measured scroll range to decide which width is expected.
    for (const Narrow& narrow : { Narrow { PaperSizeWidth::mm58, 700 }, Narrow { PaperSizeWidth::mm80, 700 }, Narrow { PaperSizeWidth::mm80, 420 } }) {
        const PaperSizeWidth width = narrow.width;
        window->resize(284, narrow.windowHeight);
        PrinterService::instance().setPreferredWidth(width);
        ReceiptPreviewDialog preview(sale, false, window.get());
        preview.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
        // Lets pending layout events run, so that the sizes read below are the settled ones.
        QApplication::processEvents();
        QWidget* scaled = preview.findChild<QWidget*>(QStringLiteral("receiptPaperScaled"));
        ASSERT_NE(scaled, nullptr);
        // A scroll area makes its widget a child of its viewport, so the area itself is two
        // parents up. The cast gives null if that nesting changes, and the assert stops the test
        // there.
        auto* area = qobject_cast<QScrollArea*>(scaled->parentWidget()->parentWidget());
        ASSERT_NE(area, nullptr);
        const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
        // The bar's thickness depends on the style, so the expected width is computed. With an
        // area 240 wide and a bar of 16, a scrolling paper gets min(232, 224) = 224, and one that
        // fits keeps 232.
        const int expected = area->verticalScrollBar()->maximum() > 0 ? std::min(232, area->width() - bar) : 232;
        EXPECT_EQ(preview.paperDisplayWidth(), expected);
        EXPECT_EQ(scaled->width(), expected);
        // A maximum of 0 means there is nothing to scroll sideways.
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
        if (narrow.windowHeight < 700) {
            EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
            picture(&preview, QStringLiteral("receipt_preview_narrow_short_window"));
        }
        // Scaling must change the drawing alone: the lines keep their full text, here 20 x 2 =
        // 40,00 DH.
        EXPECT_TRUE(preview.paperLines().contains(QStringLiteral("TOTAL TTC 40,00 DH")));
        // The buttons stack rather than cut their words.
        QApplication::processEvents();
        for (const char* name : { "previewPdf", "previewWhatsApp", "previewClose", "previewPrint" }) {
            auto* b = preview.findChild<QPushButton*>(QString::fromLatin1(name));
            ASSERT_NE(b, nullptr) << name;
            // Room a button needs beyond its words: the icon plus a gap of 4 when it has one, then
            // 16 for padding. A narrower button would cut its label.
            const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + icon + 16) << name;
        }
        if (width == PaperSizeWidth::mm80 && narrow.windowHeight == 700)
            picture(&preview, QStringLiteral("receipt_preview_narrow_scaled_80mm"));
        // Too long for the narrow header, the ticket number is cut with an ellipsis, never
        // shown as a shorter, plausible number.
        const auto* subtitle = preview.findChild<ElidingLabel*>(QStringLiteral("posDialogShellSubtitle"));
        ASSERT_NE(subtitle, nullptr);
        EXPECT_TRUE(subtitle->text().contains(sale.localRef));
        // Whether the subtitle overflows depends on the font in use, so the ellipsis (U+2026) is
        // required only when the full text is wider than the label. `text()` keeps the whole
        // reference in either case, and `shownText()` is what is drawn.
        if (subtitle->fontMetrics().horizontalAdvance(subtitle->text()) > subtitle->contentsRect().width()) {
            EXPECT_TRUE(subtitle->shownText().endsWith(QChar(0x2026))) << subtitle->shownText().toStdString();
        }
    }
    // The printer service is a singleton, so the 80 mm width is put back for the tests that run
    // after this one.
    PrinterService::instance().setPreferredWidth(PaperSizeWidth::mm80);
}

// Follows one preview through successive exports: saved, handed to a viewer that succeeds, to one
// that keeps running, to one that fails, and finally sent to a path that cannot be written.
TEST_F(ReceiptPreviewTest, TheA4ButtonSavesOrOpensTheDocumentOfTheChosenKind)
{
    QTemporaryDir dir;
    const SaleOrder sale = writtenSale(30, 1);
    ReceiptPreviewDialog preview(sale, false, window.get());
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    EXPECT_FALSE(find<QPushButton>(&preview, QStringLiteral("previewEmail"))->isVisible());

    QStringList proposed;
    auto* pdfButton = find<QPushButton>(&preview, QStringLiteral("previewPdf"));
    // The icon is kept as pixels, so that it can be compared during the export and again once the
    // button is idle.
    const QImage idleIcon = pdfButton->icon().pixmap(20, 20).toImage();
    bool ringSeen = false;
    // Stands in for the save dialog and returns a path in `dir`. It is called in the middle of an
    // export, which makes it the place to observe the busy state. `proposed` also counts how often
    // a save path was asked for.
    PdfInvoiceService::setSavePathChooser([&](QWidget*, const QString&, const QString& name) {
        proposed << name;
        // While the document is under way its button is off and turns a ring in place of its icon.
        auto* ring = pdfButton->findChild<ButtonProgressRing*>();
        EXPECT_TRUE(preview.isExportingPdf());
        EXPECT_FALSE(pdfButton->isEnabled());
        EXPECT_TRUE(ring && ring->isRunning());
        EXPECT_NE(pdfButton->icon().pixmap(20, 20, QIcon::Disabled).toImage(), idleIcon);
        if (!ringSeen)
            picture(&preview, QStringLiteral("receipt_preview_pdf_in_progress"));
        ringSeen = true;
        return dir.filePath(name);
    });
    // Runs one whole export. The handler is registered before the click because the options dialog
    // opens within it. `shown` is checked as soon as the click returns, so the dialog must have
    // been dealt with by then.
    const auto choose = [&](const QString& button) {
        bool shown = false;
        whenModal<PdfOptionsDialog>([&, button](PdfOptionsDialog* dialog) {
            shown = true;
            if (button == u"pdfPrint_facture")
                picture(dialog, QStringLiteral("receipt_pdf_options"));
            click(dialog, button);
        });
        click(&preview, QStringLiteral("previewPdf"));
        EXPECT_TRUE(shown);
    };

    // A quote saved: the label, " enregistré : " and the path.
    choose(QStringLiteral("pdfSave_devis"));
    const QString quotePath = dir.filePath(QStringLiteral("Devis_") + sale.localRef + QStringLiteral(".pdf"));
    EXPECT_TRUE(QFile::exists(quotePath));
    EXPECT_EQ(PaymentNotice::current(&preview)->text(), QStringLiteral("Devis A4 enregistré : ") + quotePath);
    EXPECT_TRUE(ringSeen);
    // The ring is still a child of the button after the export, but stopped, and the button has
    // its own icon back, pixel for pixel.
    EXPECT_FALSE(pdfButton->findChild<ButtonProgressRing*>()->isRunning());
    EXPECT_EQ(pdfButton->icon().pixmap(20, 20).toImage(), idleIcon);

    // The sale's reference is already a fiscal number, so the invoice keeps it.
    choose(QStringLiteral("pdfSave_facture"));
    EXPECT_EQ(proposed.last(), QStringLiteral("Facture_") + sale.localRef + QStringLiteral(".pdf"));

    // Print or preview: the document goes to the desktop's viewer; when none opens it, to the
    // save dialog, and the path saved is shown.
    PdfInvoiceService::setDocumentOpener(viewerScript(dir, 0));
    choose(QStringLiteral("pdfPrint_bonLivraison"));
    QFile opened(dir.filePath(QStringLiteral("opened.txt")));
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    const QString viewed = QString::fromUtf8(opened.readAll());
    opened.close();
    EXPECT_TRUE(QFileInfo(viewed).fileName().startsWith(QStringLiteral("Bon_Livraison_"))) << viewed.toStdString();
    QFile viewedFile(viewed);
    ASSERT_TRUE(viewedFile.open(QIODevice::ReadOnly));
    // "%PDF" is the signature at the start of a PDF file, so this shows that a real document was
    // handed over and that it still exists after the viewer has exited.
    EXPECT_TRUE(viewedFile.readAll().startsWith("%PDF"));
    viewedFile.remove();

    // Outside a desktop the opener shows the document itself and runs until it is closed: the
    // till goes on at once, nothing is saved, and the document stays for the viewer to read.
    const QString stop = dir.filePath(QStringLiteral("stop"));
    const QString ended = dir.filePath(QStringLiteral("ended"));
    const QString foreground = dir.filePath(QStringLiteral("foreground.sh"));
    {
        QFile script(foreground);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Records the path like the other viewers, then runs until the file `stop` exists and
        // creates `ended` on its way out.
        script.write("#!/bin/sh\nprintf '%s' \"$1\" > \"" + dir.filePath(QStringLiteral("opened.txt")).toUtf8() + "\"\nwhile [ ! -e \"" + stop.toUtf8()
                     + "\" ]; do sleep 0.05; done\ntouch \"" + ended.toUtf8() + "\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A short wait keeps the test quick, since this opener is certain to outlast it. The value
    // 5000 is put back below, before the failing viewer is tried.
    PdfInvoiceService::setOpenerWait(300);
    PdfInvoiceService::setDocumentOpener(foreground);
    const qsizetype asked = proposed.size();
    choose(QStringLiteral("pdfPrint_facture"));
    // An unchanged count proves that no save path was asked for: an opener still running counts as
    // success, not as a failure to open.
    EXPECT_EQ(proposed.size(), asked);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    const QString shown = QString::fromUtf8(opened.readAll());
    opened.close();
    EXPECT_TRUE(QFile::exists(shown)) << shown.toStdString();
    // Opening the temporary QFile for writing creates the empty file, and its destructor closes it
    // at the end of the statement. That lets the script leave its loop.
    QFile(stop).open(QIODevice::WriteOnly);
    // The script has to be over before the document and, later, the directory are removed.
    KAVRI_WAIT_TRUE(QFile::exists(ended), 5000);
    QFile::remove(shown);
    PdfInvoiceService::setOpenerWait(5000);

    // A non-zero exit code means that nothing opened the document, so the export falls back to the
    // save chooser. Its last proposed name then forms the path in the notice.
    PdfInvoiceService::setDocumentOpener(viewerScript(dir, 3));
    choose(QStringLiteral("pdfPrint_facture"));
    PdfInvoiceService::setDocumentOpener(QStringLiteral("xdg-open"));
    EXPECT_EQ(PaymentNotice::current(&preview)->text(), QStringLiteral("Document PDF enregistré : ") + dir.filePath(proposed.last()));
    EXPECT_TRUE(find<QPushButton>(&preview, QStringLiteral("previewPdf"))->isEnabled());

    // A file that cannot be written is reported in red.
    PdfInvoiceService::setSavePathChooser([&](QWidget*, const QString&, const QString&) { return dir.filePath(QStringLiteral("no/such/folder/x.pdf")); });
    choose(QStringLiteral("pdfSave_devis"));
    EXPECT_TRUE(PaymentNotice::current(&preview)->text().startsWith(QStringLiteral("Erreur génération PDF A4 : "))) << PaymentNotice::current(&preview)->text().toStdString();
    EXPECT_EQ(PaymentNotice::current(&preview)->colour(), PaymentPalette::failure());
    // The earlier choosers captured locals of this test by reference, so none may stay installed
    // once it returns.
    PdfInvoiceService::setSavePathChooser(nullptr);
}

TEST_F(ReceiptPreviewTest, AFailedPrintKeepsThePreviewAndLeadsToThePrinterSettings)
{
    const SaleOrder sale = writtenSale(20, 1);
    // Gets a port that nobody listens on: port 0 lets the system pick a free one, and closing the
    // server leaves it unused. The number is read before `close()`, after which it is no longer
    // available.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const int deadPort = closed.serverPort();
    closed.close();
    save([deadPort] {
        SettingsUpdate u;
        u.printerPort = deadPort;
        return u;
    }());
    // The PIN given here is the one typed into the supervisor dialog below, so the two have to
    // match.
    PosUser admin = PosUser::withPin(0, QStringLiteral("Nadia"), std::nullopt, QStringLiteral("admin"), QStringLiteral("7391"), true, PosPermissions::admin());
    db.people().insertUser(admin);
    // The administrator was inserted directly in the database, so the user list is reloaded before
    // a PIN is checked against it.
    auth->reloadUsers();
    ReceiptPreviewDialog preview(sale, false, window.get());
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    bool handled = false;
    // Registered before the print click, and run once the connection has failed. The supervisor
    // handler is nested inside it because that dialog appears only after the error is confirmed.
    whenModal<CheckoutNoticeDialog>([&](CheckoutNoticeDialog* error) {
        EXPECT_EQ(error->objectName(), QStringLiteral("printErrorDialog"));
        EXPECT_TRUE(find<QLabel>(error, QStringLiteral("noticeText"))->text().startsWith(QStringLiteral("Impossible de transmettre le ticket au périphérique d'impression :")));
        // Fails only if the close button is enabled while printing is still under way. Either one
        // alone is accepted.
        EXPECT_FALSE(find<QPushButton>(&preview, QStringLiteral("previewClose"))->isEnabled() && preview.isPrinting());
        picture(error, QStringLiteral("receipt_print_error"));
        // The cashier lacks the right to change settings: an administrator's PIN grants it.
        whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog* pin) { QTest::keyClicks(pin, QStringLiteral("7391")); });
        click(error, QStringLiteral("noticeConfirm"));
        // Set after the click on the confirm button has returned, so the wait below ends once that
        // step is over and not merely when the error appears.
        handled = true;
    });
    click(&preview, QStringLiteral("previewPrint"));
    KAVRI_WAIT_TRUE(handled, 20000);
    // Unlike a successful reprint, a failed one leaves the preview open with its print button
    // usable, so the ticket can be tried again.
    EXPECT_TRUE(preview.isVisible());
    EXPECT_FALSE(preview.isPrinting());
    EXPECT_TRUE(find<QPushButton>(&preview, QStringLiteral("previewPrint"))->isEnabled());
    ASSERT_NE(PaymentNotice::current(&preview), nullptr);
    EXPECT_EQ(PaymentNotice::current(&preview)->text(), QStringLiteral("Ouvrez Paramètres > Impression & Tickets pour corriger l'imprimante."));
}
