#include <gtest/gtest.h>

#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "payment_test_fixture.h"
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
    QTRY_VERIFY_WITH_TIMEOUT(!preview.isVisible(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(printer.jobs >= 1, 10000);
    EXPECT_TRUE(printer.bytes.contains("DUPLICATA"));
}
