/*
 * Follows a PDF export from the button in the articles tab, through the modal orders window and
 * its history list, to the file written on disk. The service's document opener and save path
 * chooser are static settings, so the test replaces them before the export and TearDown puts them
 * back. All work inside the orders window happens in a callback registered before the click that
 * opens it.
 */
#include "purchase_order_fixture.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/services/pdf_invoice_service.h"
#include "views/management/articles_stock_tab.h"
#include "views/management/purchase_order_history_delegate.h"
#include "views/management/purchase_order_history_model.h"
#include "views/management/purchase_order_history_tab.h"

namespace {

using Action = PurchaseOrderHistoryDelegate::Action;

// The orders window as the articles tab opens it: its history offers the PDF, and a document
// that no viewer takes is saved where the user says, which the window then tells.
class PurchaseOrderPdfTest : public PurchaseOrderTest {
protected:
    QTemporaryDir saved;
    // Created by openArticles with the window as parent, and deleted in TearDown before the base
    // fixture takes down what the tab refers to.
    ArticlesStockTab* articles = nullptr;

    // The chooser set by the test captures the fixture and a local variable, so it must be removed
    // before they are gone; left in place, it would also answer for later tests in the same
    // process.
    void TearDown() override
    {
        PdfInvoiceService::setSavePathChooser(nullptr);
        PdfInvoiceService::setDocumentOpener(QStringLiteral("xdg-open"));
        delete articles;
        articles = nullptr;
        PurchaseOrderTest::TearDown();
    }

    void openArticles()
    {
        load();
        articles = new ArticlesStockTab(*context, window.get());
        window->resize(1280, 820);
        articles->resize(1280, 820);
        window->show();
        articles->show();
        TestSupport::settleLayouts();
    }
};

TEST_F(PurchaseOrderPdfTest, TheHistoryExportsThePdfAndTellsWhereItWasSaved)
{
    const Product a = article(1, QStringLiteral("Vis inox"), QStringLiteral("VIS-1"), 4);
    putArticles({a});
    putOrder(QStringLiteral("s"), QStringLiteral("sent"), {line(a, 2)});
    openArticles();

    // No viewer takes the document: it goes to the save dialog, answered with a path here.
    PdfInvoiceService::setDocumentOpener(QStringLiteral("false"));
    QString proposed;
    // The path is returned without an extension, yet the file is expected at commande.pdf: the
    // export has to add the suffix itself.
    PdfInvoiceService::setSavePathChooser([this, &proposed](QWidget*, const QString&, const QString& name) {
        proposed = name;
        return saved.filePath(QStringLiteral("commande"));
    });
    bool seen = false;
    QString notice;
    whenModal<PurchaseOrderDialog>(
        [&](PurchaseOrderDialog* d) {
            PurchaseOrderHistoryTab* history = d->historyTab();
            // The rows may arrive after the window opens, so the callback waits for the single
            // order before it reads row 0.
            KAVRI_WAIT_TRUE(history->model()->rowCount() == 1, 10000);
            TestSupport::settleLayouts();
            EXPECT_TRUE(d->hasPdfExport());
            const PurchaseOrder order = history->model()->orderAt(0);
            const QList<Action> actions = history->delegate()->actionsOf(order);
            const int at = int(actions.indexOf(Action::exportPdf));
            // A failed ASSERT leaves only this callback, not the test around it.
            ASSERT_GE(at, 0) << "the history offers no PDF export";
            QListView* list = history->list();
            const QRect rect = history->delegate()->actionRects(list->visualRect(list->model()->index(0, 0)), actions, list->font()).at(at);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
            // Read while the window is still open, because the notice belongs to it.
            notice = CartViews::currentNoticeText(d);
            picture(d, QStringLiteral("purchase_order_pdf_saved"));
        },
        &seen);
    QTest::mouseClick(articles->findChild<QPushButton*>(QStringLiteral("articlesPurchaseOrders")), Qt::LeftButton);
    ASSERT_TRUE(seen);
    const QString path = saved.filePath(QStringLiteral("commande.pdf"));
    EXPECT_EQ(proposed.toStdString(), "Bon_Commande_BC-TEST-s.pdf");
    EXPECT_EQ(notice.toStdString(), (QStringLiteral("Bon de commande PDF enregistré : ") + path).toStdString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file begins with these four characters, so this shows that a real document was
    // written, not just an empty file.
    EXPECT_TRUE(file.read(4) == "%PDF");
}

} // namespace
