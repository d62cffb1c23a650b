/*
 * Drives the stock transfer dialog on a local database and checks what it leaves behind: warehouse
 * stocks, journal rows, queued ERP movements, notices and the printed voucher. Tests fill the
 * database first, open the dialog with openTransfer(), which returns once its lists are loaded,
 * and press the button through validate(), which waits for a running transfer to end. One accepted
 * transfer gives two journal rows, one per warehouse, so the row count also shows whether it was
 * recorded twice. The last test clicks the button itself, because it destroys the dialog while the
 * transfer is still running.
 */
#include "test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include "../../core/sync/fake_erp_server.h"
#include "core/hardware/printer_service.h"
#include "log_capture.h"
#include "loopback_devices.h"
#include "stock_dialog_fixture.h"
#include "views/management/product_search_field.h"
#include "views/management/stock_transfer_dialog.h"
#include "views/management/warehouse_management_dialog.h"
#include "views/widgets/cart_panel_support.h"

namespace {

class StockTransferDialogTest : public StockScreenTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run before the DELETE, which needs the database. With the table
        // emptied, a test starts from the warehouses it puts in itself, and the default source and
        // destination and the list counts depend on that.
        StockScreenTest::SetUp();
        db().writer()->execute(QStringLiteral("DELETE FROM warehouses"));
    }

    void putShop()
    {
        putWarehouse(1, QStringLiteral("Magasin"), QStringLiteral("Rabat"));
        putWarehouse(4, QStringLiteral("Dépôt Nord"));
        // No stock in warehouse 4 is set for either article here: taking 2 of article 1 from it
        // later leaves -2.
        putArticles({article(1, QStringLiteral("Coca 33cl"), QStringLiteral("BOI-1"), 12, {{"barcode", "6111ABC"}}),
                     article(2, QStringLiteral("Fanta 33cl"), QStringLiteral("ECO-1"), 3)});
    }

    // The caller owns the dialog and has to drop it before the window it was opened on. Without
    // warehouse ids the dialog chooses its own source and destination.
    std::unique_ptr<StockTransferDialog> openTransfer(const std::optional<Product>& product = std::nullopt, std::optional<qint64> source = std::nullopt,
                                                      std::optional<qint64> destination = std::nullopt, QSize windowSize = QSize(1280, 800))
    {
        window->resize(windowSize);
        window->show();
        auto dialog = std::make_unique<StockTransferDialog>(product, window.get(), source, destination);
        QSignalSpy loaded(dialog.get(), &StockDialogBase::listsLoaded);
        dialog->show();
        // The lists may finish loading during show(). wait() sees just the signals that come after
        // it starts, so the count is looked at first; otherwise a fast load would end in a
        // timeout. EXPECT is used because ASSERT cannot leave a function that returns a value.
        EXPECT_TRUE(loaded.count() > 0 || loaded.wait(10000));
        TestSupport::settleLayouts();
        return dialog;
    }

    static void validate(StockTransferDialog& d)
    {
        // The spy has to exist before the click, as the end may come at any time after it. A
        // refusal leaves isSubmitting() false, and waiting then would run into the time limit.
        QSignalSpy ended(&d, &StockTransferDialog::transferEnded);
        d.findChild<QPushButton*>(QStringLiteral("stockTransferValidate"))->click();
        if (d.isSubmitting()) {
            EXPECT_TRUE(ended.count() > 0 || ended.wait(10000));
        }
    }

    QList<StockMovementRow> transferRows()
    {
        QList<StockMovementRow> rows;
        for (const StockMovementRow& r : journal())
            if (r.movementType == u"transfert")
                rows.append(r);
        return rows;
    }
};

TEST_F(StockTransferDialogTest, ATransferMovesTheStockOutOfOneWarehouseAndIntoTheOther)
{
    putShop();
    // One Fanta in the depot, so moving 2.5 ends at 1 - 2.5 = -1.5.
    db().stock().upsertWarehouseStock(2, 4, 1);
    auto dialog = openTransfer();
    // Ordered by label: the depot first, so it is the source and the shop the destination.
    EXPECT_EQ(dialog->sourceWarehouseId(), 4);
    EXPECT_EQ(dialog->destinationWarehouseId(), 1);
    EXPECT_EQ(dialog->sourceList()->currentText(), QStringLiteral("Dépôt Nord"));
    EXPECT_EQ(dialog->destinationList()->currentText(), QStringLiteral("Magasin (Rabat)"));
    EXPECT_EQ(dialog->reasonField()->text(), QStringLiteral("Réassort boutique"));
    EXPECT_TRUE(dialog->voucherBox()->isChecked());

    // "eco" finds Fanta by its ref, letter case ignored.
    QTest::keyClicks(dialog->searchField()->lineEdit(), QStringLiteral("eco"));
    QTest::keyClick(dialog->searchField()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(dialog->selectedProduct());
    EXPECT_EQ(dialog->selectedProduct()->id, 2);
    // The comma is accepted as a decimal separator; the notice below writes the same amount as
    // 2.5.
    dialog->quantityField()->setText(QStringLiteral("2,5"));
    dialog->voucherBox()->setChecked(false);
    TestSupport::settleLayouts();
    picture(dialog.get(), QStringLiteral("stock_transfer_dialog_ready"));

    // More than the depot holds is accepted: its stock goes below zero.
    validate(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(notice(), QStringLiteral("Transfert de 2.5 pcs appliqué localement (mis en file Kavri) !"));
    EXPECT_EQ(db().stock().getProductStockInWarehouse(2, 4), -1.5);
    const QList<StockMovementRow> rows = transferRows();
    ASSERT_EQ(rows.size(), 2);
    QHash<qint64, double> moved;
    // Keyed by warehouse: two rows for the same warehouse would overwrite one another and fail the
    // comparison, which wants -2.5 at the depot and 2.5 at the shop.
    for (const StockMovementRow& r : rows)
        moved.insert(r.warehouseId, r.quantity);
    EXPECT_EQ(moved, (QHash<qint64, double>{{4, -2.5}, {1, 2.5}}));
    // The shop is the station's warehouse: the article's own stock follows it.
    EXPECT_EQ(storedStock(2), db().stock().getProductStockInWarehouse(2, 1));
    // Offline: both legs wait in the ERP queue.
    const QList<QVariantMap> legs = queued(QStringLiteral("stock_movement"));
    ASSERT_EQ(legs.size(), 2);
    // The outgoing leg is queued first, and its label adds the destination's id to the reason.
    EXPECT_EQ(payloadOf(legs.at(0)).value(QStringLiteral("movementlabel")).toString(),
              QStringLiteral("Réassort boutique (Sortie vers Entrepôt #1)"));
}

TEST_F(StockTransferDialogTest, AVoucherThatCannotBeBuiltLeavesTheTransferRecordedOnceAndSaidDone)
{
    putShop();
    const Product coca = *db().catalog().getProductById(1);
    auto dialog = openTransfer(coca, 4, 1);
    dialog->quantityField()->setText(QStringLiteral("2"));
    ASSERT_TRUE(dialog->voucherBox()->isChecked());
    // Building the voucher reads these settings, so a reader that throws makes it fail.
    // PrinterService is shared by the whole process, so the reader is taken out again right after
    // validate().
    PrinterService::instance().setReceiptSettingsReader([]() -> ReceiptSettings { throw std::runtime_error("réglages du ticket illisibles"); });
    // Has to be alive while the dialog works, because the exception's text is looked for in the
    // log afterwards.
    LogCapture log;
    validate(*dialog);
    PrinterService::instance().setReceiptSettingsReader(nullptr);
    // Said failed, the transfer would be confirmed again and recorded twice.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isSubmitting());
    EXPECT_EQ(notice(), QStringLiteral("Transfert de 2.0 pcs appliqué localement (mis en file Kavri) !"));
    EXPECT_EQ(transferRows().size(), 2);
    // The depot had no stock of article 1: 0 - 2 = -2. A second recording would give -4 and four
    // journal rows.
    EXPECT_EQ(db().stock().getProductStockInWarehouse(1, 4), -2);
    EXPECT_TRUE(log.joined().contains(QStringLiteral("réglages du ticket illisibles"))) << log.joined().toStdString();
}

TEST_F(StockTransferDialogTest, RefusalsWriteNothingAndKeepTheDialogOpen)
{
    putShop();
    const Product coca = *db().catalog().getProductById(1);
    struct Case {
        bool withProduct;
        qint64 destination;
        const char* quantity;
        const char* said;
    };
    // The source is warehouse 4 throughout, so destination 4 is the same-warehouse case. The last
    // quantity is what a barcode scanned into the quantity field would look like: a valid number,
    // but far above 999999.
    for (const Case& k : {Case{false, 1, "1", "Veuillez sélectionner un article à transférer"},
                          Case{true, 4, "1", "L'entrepôt source et de destination doivent être différents"},
                          Case{true, 1, "0", "Veuillez saisir une quantité valide (> 0)"},
                          Case{true, 1, "abc", "Veuillez saisir une quantité valide (> 0)"},
                          Case{true, 1, "-2", "Veuillez saisir une quantité valide (> 0)"},
                          Case{true, 1, "6111000000017", "Quantité trop élevée (999999 au maximum)"}}) {
        auto dialog = openTransfer(k.withProduct ? std::optional<Product>(coca) : std::nullopt, 4, k.destination);
        dialog->quantityField()->setText(QString::fromLatin1(k.quantity));
        validate(*dialog);
        EXPECT_EQ(CartViews::currentNoticeText(dialog.get()), QString::fromUtf8(k.said)) << k.said;
        EXPECT_TRUE(dialog->isVisible());
    }
    // Checked once after the loop: the six attempts share one database, so a row written by any of
    // them would show here.
    EXPECT_TRUE(transferRows().isEmpty());
    EXPECT_TRUE(queued(QStringLiteral("stock_movement")).isEmpty());
}

TEST_F(StockTransferDialogTest, OneOrNoWarehouseCannotTransfer)
{
    putArticles({article(1, QStringLiteral("Coca 33cl"), QStringLiteral("BOI-1"), 12)});
    const Product coca = *db().catalog().getProductById(1);
    // The settings keep a warehouse list of their own, so it is emptied as well as the table to
    // reach the state without warehouses.
    holders->settings().setAvailableWarehouses({});
    {
        auto dialog = openTransfer(coca);
        EXPECT_EQ(dialog->sourceList()->currentText(), QStringLiteral("Aucun entrepôt disponible"));
        EXPECT_EQ(dialog->destinationList()->currentText(), QStringLiteral("Aucun entrepôt disponible"));
        validate(*dialog);
        // With no warehouse both sides are equally empty and count as the same one.
        EXPECT_EQ(CartViews::currentNoticeText(dialog.get()), QStringLiteral("L'entrepôt source et de destination doivent être différents"));
    }
    putWarehouse(1, QStringLiteral("Magasin"));
    auto dialog = openTransfer(coca);
    EXPECT_EQ(dialog->sourceWarehouseId(), 1);
    // A single warehouse has to serve as source and destination, which is the pair validate() then
    // sees refused.
    EXPECT_EQ(dialog->destinationWarehouseId(), 1);
    validate(*dialog);
    EXPECT_EQ(CartViews::currentNoticeText(dialog.get()), QStringLiteral("L'entrepôt source et de destination doivent être différents"));
    EXPECT_TRUE(transferRows().isEmpty());
}

TEST_F(StockTransferDialogTest, OpenedForAProductAndTwoWarehousesItShowsThem)
{
    putShop();
    const Product coca = *db().catalog().getProductById(1);
    // Shop to depot is the reverse of the default for these two warehouses, so this shows that the
    // ids passed in win over the label order. The small window checks the narrow layout.
    auto dialog = openTransfer(coca, 1, 4, QSize(480, 760));
    EXPECT_EQ(dialog->sourceList()->currentText(), QStringLiteral("Magasin (Rabat)"));
    EXPECT_EQ(dialog->destinationList()->currentText(), QStringLiteral("Dépôt Nord"));
    EXPECT_EQ(dialog->searchField()->lineEdit()->text(), QStringLiteral("Coca 33cl (BOI-1)"));
    EXPECT_FALSE(dialog->searchField()->isListVisible());
    picture(dialog.get(), QStringLiteral("stock_transfer_dialog_narrow"));
    // Any edit of the selection text drops the product.
    QTest::keyClicks(dialog->searchField()->lineEdit(), QStringLiteral("x"));
    EXPECT_FALSE(dialog->selectedProduct());
}

TEST_F(StockTransferDialogTest, AWarehouseAddedThroughTheWarehousesDialogCanBePickedAtOnce)
{
    putWarehouse(1, QStringLiteral("Magasin"));
    putArticles({article(1, QStringLiteral("Coca 33cl"), QStringLiteral("BOI-1"), 12)});
    auto dialog = openTransfer(std::nullopt, 1, 1);
    ASSERT_EQ(dialog->destinationList()->count(), 1);
    // The button's click() runs the warehouses dialog modally and returns when that closes. The
    // timer fires inside its event loop, adds the warehouse and rejects the dialog; without it the
    // click would not return. The flag limits this to one pass and later proves that the dialog
    // came up.
    bool shown = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* warehouses = qobject_cast<WarehouseManagementDialog*>(QApplication::activeModalWidget());
        if (!warehouses || !warehouses->isVisible() || shown)
            return;
        shown = true;
        putWarehouse(4, QStringLiteral("Dépôt Nord"));
        warehouses->reject();
    });
    watch.start();
    QSignalSpy loaded(dialog.get(), &StockDialogBase::listsLoaded);
    dialog->findChild<QPushButton*>(QStringLiteral("stockTransferAddWarehouse"))->click();
    watch.stop();
    ASSERT_TRUE(shown);
    KAVRI_WAIT_TRUE(dialog->destinationList()->count() == 2, 10000);
    // The lists start again from the warehouses the dialog was opened with.
    EXPECT_EQ(dialog->sourceWarehouseId(), 1);
    EXPECT_EQ(dialog->destinationWarehouseId(), 1);
    EXPECT_GE(dialog->destinationList()->findText(QStringLiteral("Dépôt Nord")), 0);
}

TEST_F(StockTransferDialogTest, ATransferStillRunningWhenTheWindowAndItsHoldersGoStillPrintsItsVoucher)
{
    putShop();
    // An ERP that never answers its status keeps the transfer running until the client gives up.
    FakeErpServer server;
    server.silent.insert(QStringLiteral("/api/index.php/status"));
    erp->http().setProxy(server.proxy());
    // The host name has to resolve without DNS; the request itself goes to the fake server through
    // the proxy.
    erp->http().setResolver([](const QString&) { return QList<QHostAddress>{QHostAddress(QStringLiteral("192.168.77.10"))}; });
    save([](SettingsUpdate& u) {
        u.dolibarrUrl = QStringLiteral("http://erp.lan");
        u.dolibarrApiKey = QStringLiteral("k-123");
        u.allowLanHttp = true;
    });
    erp->setForceOffline(false);
    FakePrinter printer;
    PrinterService::instance().setSettingsReader([port = printer.port()] {
        PrinterSettings p;
        p.printerType = QStringLiteral("network");
        p.printerIp = QStringLiteral("127.0.0.1");
        p.printerPort = port;
        return p;
    });
    // A guard, because a failed ASSERT leaves the test early and the shared service would
    // otherwise keep this reader.
    const auto restore = qScopeGuard([] { PrinterService::instance().setSettingsReader({}); });

    auto dialog = openTransfer(*db().catalog().getProductById(1), 4, 1);
    dialog->quantityField()->setText(QStringLiteral("2"));
    ASSERT_TRUE(dialog->voucherBox()->isChecked());
    dialog->findChild<QPushButton*>(QStringLiteral("stockTransferValidate"))->click();
    // Once the server has seen a request the transfer is under way, which must be so before the
    // dialog is destroyed.
    KAVRI_WAIT_TRUE(!server.seen.isEmpty(), 10000);
    // As the root view goes: its dialogs first, then the holders, whose end waits for the ERP's
    // work, so the transfer ends while the catalogue is still there and about to go.
    dialog.reset();
    context.reset();
    window.reset();
    holders.reset();

    // The dialog that asked for the voucher is gone, so there is no signal of its own left to wait
    // on and the printer is polled.
    KAVRI_WAIT_TRUE(printer.jobs == 1, 20000);
    EXPECT_TRUE(printer.bytes.contains("BON DE TRANSFERT DE STOCK")) << printer.bytes.toStdString();
    EXPECT_EQ(transferRows().size(), 2);
    EXPECT_EQ(db().stock().getProductStockInWarehouse(1, 4), -2);
}

} // namespace
