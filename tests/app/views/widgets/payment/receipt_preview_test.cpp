#include <gtest/gtest.h>

#include "test_support.h"

#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "payment_test_fixture.h"
#include "views/widgets/payment/payment_notice.h"
#include "views/widgets/payment/receipt_preview_dialog.h"
#include "views/widgets/payment/receipt_symbol_view.h"

namespace {

class ReceiptPreviewTest : public PaymentFixture {
protected:
    // A cash sale written through the checkout of the cart.
    SaleOrder writtenSale(double price, double quantity)
    {
        ticketOf(price, quantity);
        CheckoutRequest request;
        request.amountPaid = 200;
        request.cashAmount = price * quantity;
        request.changeGiven = 200 - price * quantity;
        return cart().completeCheckout(request);
    }

    static QString zbar(const QImage& image)
    {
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

TEST_F(ReceiptPreviewTest, ThePaperShowsTheSaleAndItsSymbolReadsBackAsTheReference)
{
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
    EXPECT_TRUE(lines.contains(QStringLiteral("3x Article 501 136,50 DH")));
    EXPECT_TRUE(lines.contains(QStringLiteral("TOTAL TTC 136,50 DH")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Monnaie rendue: 63,50 DH")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Poste: POS 1 - Comptoir")));
    picture(&preview, QStringLiteral("receipt_preview_duplicate_code128"));

    ReceiptSymbolView* symbol = find<ReceiptSymbolView>(&preview, QStringLiteral("receiptSymbol"));
    ASSERT_FALSE(symbol->isQr());
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    EXPECT_EQ(zbar(symbol->render(3)), sale.localRef);

    save([] {
        SettingsUpdate u;
        u.barcodeType = QStringLiteral("QR");
        return u;
    }());
    ReceiptSymbolView* qr = find<ReceiptSymbolView>(&preview, QStringLiteral("receiptSymbol"));
    ASSERT_TRUE(qr->isQr());
    picture(&preview, QStringLiteral("receipt_preview_duplicate_qr"));
    EXPECT_EQ(zbar(qr->render(4)), sale.localRef);
}

TEST_F(ReceiptPreviewTest, AReprintGoesToThePrinterAsADuplicateAndClosesThePreview)
{
    const SaleOrder sale = writtenSale(20, 1);
    ReceiptPreviewDialog preview(sale, true, window.get());
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    click(&preview, QStringLiteral("previewPrint"));
    EXPECT_TRUE(preview.isPrinting());
    KAVRI_WAIT_TRUE(!preview.isVisible(), 10000);
    KAVRI_WAIT_TRUE(printer.jobs >= 1, 10000);
    EXPECT_TRUE(printer.bytes.contains("DUPLICATA"));
}

TEST_F(ReceiptPreviewTest, TheMessagingShareCarriesTheSummaryToTheCustomersPhone)
{
    const struct {
        const char* in;
        const char* out;
    } phones[] = { { "06 12.34-56 78", "212612345678" }, { "+212 612345678", "212612345678" }, { "00212612345678", "212612345678" },
                   { "612345678", "612345678" },       { "061234567", "061234567" },        { "+33 6 12 34 56 78", "33612345678" },
                   { "abc", "" } };
    for (const auto& p : phones)
        EXPECT_EQ(ReceiptPreviewDialog::normalizeWhatsAppPhone(QString::fromUtf8(p.in)), QString::fromLatin1(p.out)) << p.in;

    SaleOrder sale = writtenSale(20, 1.5);
    sale.deliveryPhone = QStringLiteral("0612345678");
    const QString text = ReceiptPreviewDialog::buildWhatsAppReceiptText(sale, true, *settings);
    const QStringList lines = text.split(u'\n');
    EXPECT_EQ(lines.at(0), QStringLiteral("*KAVRI POS*"));
    EXPECT_EQ(lines.at(1), QStringLiteral("[DUPLICATA]"));
    EXPECT_TRUE(lines.contains(QStringLiteral("1.50x Article 501 - 30,00 DH")));
    EXPECT_TRUE(lines.contains(QStringLiteral("TOTAL TTC : *30,00 DH*")));
    EXPECT_EQ(lines.last(), QStringLiteral("Merci pour votre confiance !"));

    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("opener.sh"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("#!/bin/sh\nprintf '%s' \"$1\" > \"") + dir.filePath(QStringLiteral("link.txt")).toUtf8() + "\"\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ReceiptPreviewDialog::setLinkOpener(script);
    ReceiptPreviewDialog preview(sale, true, window.get());
    preview.show();
    click(&preview, QStringLiteral("previewWhatsApp"));
    ReceiptPreviewDialog::setLinkOpener(QStringLiteral("xdg-open"));
    QFile link(dir.filePath(QStringLiteral("link.txt")));
    ASSERT_TRUE(link.open(QIODevice::ReadOnly));
    const QString url = QString::fromUtf8(link.readAll());
    EXPECT_TRUE(url.startsWith(QStringLiteral("https://wa.me/212612345678?text=*KAVRI%20POS*%0A%5BDUPLICATA%5D"))) << url.toStdString();
    EXPECT_EQ(PaymentNotice::current(&preview)->text(), QStringLiteral("Ticket copié et ouvert dans WhatsApp."));
}
