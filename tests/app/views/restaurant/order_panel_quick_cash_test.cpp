#include "order_panel_fixture.h"

#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>

#include "loopback_devices.h"
#include "core/database/sales_store.h"
#include "core/hardware/customer_display_service.h"
#include "core/hardware/print_queue_service.h"
#include "core/hardware/printer_service.h"
#include "core/hardware/printer_settings.h"
#include "views/shifts/shift_dialog.h"
#include "views/widgets/payment/receipt_preview_dialog.h"
#include "views/widgets/payment_dialog.h"
#include "views/widgets/scan_phone_imei_dialog.h"

namespace {

// Closes every receipt preview that comes up while it lives, and counts them: a preview that
// should not open is seen (and closed) instead of holding the test.
class PreviewWatch {
public:
    PreviewWatch()
    {
        QObject::connect(&_timer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* preview = qobject_cast<ReceiptPreviewDialog*>(w); preview && preview->isVisible()) {
                    references << preview->reference();
                    if (onSeen)
                        onSeen();
                    preview->reject();
                }
        });
        _timer.start(10);
    }
    QStringList references;
    std::function<void()> onSeen;

private:
    QTimer _timer;
};

QByteArray drawerPulse()
{
    return QByteArray("\x1b\x70", 2);
}

} // namespace

class OrderPanelQuickCashTest : public OrderPanelTest {
protected:
    // A fast-food counter check in the order panel, with the receipt printer on a loopback port.
    RestaurantOrderPanel* counterPanel(quint16 printerPort)
    {
        receiptPrinterOnLoopback(printerPort);
        SalesScreen* screen = startRestaurant(QSize(1280, 800), QStringLiteral("fastFood"));
        return screen ? shownPanel(screen) : nullptr;
    }

    QPushButton* quickCash(RestaurantOrderPanel* p) { return control<QPushButton>(p, QStringLiteral("orderPanelQuickCash")); }

    void tapQuickCash(RestaurantOrderPanel* p)
    {
        ASSERT_TRUE(waitFor([&] { return quickCash(p)->isVisible() && quickCash(p)->isEnabled(); }));
        QTest::mouseClick(quickCash(p), Qt::LeftButton);
    }

    QList<SaleOrder> sales() { return people.db->sales().getRecentSales(50); }

    // The retry queue's jobs for `ref` that were not there before.
    static QList<PrintJob> queuedSince(const QStringList& before, const QString& ref)
    {
        QList<PrintJob> jobs;
        for (const PrintJob& job : PrintQueueService::instance().jobs())
            if (!before.contains(job.id) && job.order_ref.value_or(QString()) == ref)
                jobs << job;
        return jobs;
    }

    static QStringList queuedIds()
    {
        QStringList ids;
        for (const PrintJob& job : PrintQueueService::instance().jobs())
            ids << job.id;
        return ids;
    }
};

// What is left after a partial payment is what one-click cash takes, to the centime and without
// change; the customer's pole shows it, and the receipt preview follows.
TEST_F(OrderPanelQuickCashTest, TheBalanceAfterAPartialPaymentIsSettledInCashWithoutChange)
{
    FakePrinter pole;
    CustomerDisplayService::instance().setSettingsReader([port = pole.port()] {
        CustomerDisplaySettings config;
        config.customerDisplayEnabled = true;
        config.customerDisplayPort = QStringLiteral("127.0.0.1:%1").arg(port);
        return config;
    });
    struct RestoreDisplay {
        ~RestoreDisplay() { CustomerDisplayService::instance().setSettingsReader([] { return CustomerDisplaySettings{}; }); }
    } restore;
    FakePrinter printer;
    RestaurantOrderPanel* p = counterPanel(printer.port());
    ASSERT_NE(p, nullptr);
    const qint64 menu = dish(QStringLiteral("Menu famille"), 100, QStringLiteral("none"));
    addDish(menu);
    PartialSplitRequest part;
    part.label = QStringLiteral("Part 1");
    part.partAmount = 30;
    part.amountPaid = 30;
    part.cashAmount = 30;
    cart().completePartialSplitCheckout(part);
    ASSERT_TRUE(waitFor([&] { return quickCash(p)->text() == QStringLiteral("Espèces 1-Clic\n70,00 DH"); }));
    EXPECT_TRUE(quickCash(p)->isEnabled());
    picture(QStringLiteral("order_panel_quick_cash_ready.png"));

    PreviewWatch previews;
    QString noticeUnderPreview;
    previews.onSeen = [&] { noticeUnderPreview = notice(); };
    tapQuickCash(p);
    const QList<SaleOrder> stored = sales();
    ASSERT_EQ(stored.size(), 2);
    const auto quick = std::find_if(stored.begin(), stored.end(), [](const SaleOrder& s) { return s.totalTtc > 50; });
    ASSERT_NE(quick, stored.end());
    EXPECT_EQ(quick->paymentMethod, PaymentMethodType::cash);
    EXPECT_NEAR(quick->totalTtc, 70, 0.001);
    EXPECT_NEAR(quick->amountPaid, 70, 0.001);
    EXPECT_NEAR(quick->cashAmount, 70, 0.001);
    EXPECT_NEAR(quick->changeGiven, 0, 0.001);
    EXPECT_EQ(previews.references, QStringList{quick->localRef});
    EXPECT_EQ(noticeUnderPreview, QStringLiteral("Encaissé Espèces 1-Clic · 70,00 DH (") + quick->localRef + u')');
    EXPECT_TRUE(cart().activeTab().items.isEmpty());
    ASSERT_TRUE(waitFor([&] { return pole.bytes.contains("PAYE"); }));
    ASSERT_TRUE(waitFor([&] { return pole.bytes.contains("70.00 DH"); }));
    EXPECT_TRUE(pole.bytes.contains("MERCI DE VOTRE"));
}

// Without an open shift the shift dialog comes first, and a phone sold without its number asks
// for it; giving either up sells nothing, leaves the check as it was and says nothing.
TEST_F(OrderPanelQuickCashTest, AShiftAndThePhoneNumbersComeFirstAndGivingUpLeavesTheCheck)
{
    FakePrinter printer;
    RestaurantOrderPanel* p = counterPanel(printer.port());
    ASSERT_NE(p, nullptr);
    Product phone = product(dish(QStringLiteral("Smartphone Redmi 13"), 1499, QStringLiteral("none")));
    phone.trackImei = true;
    upsert(phone);
    addDish(water);
    holders().shift().closeShift(0);
    ASSERT_FALSE(holders().shift().hasActiveShift());

    CartViews::hideNotice(view.get()); // the login's
    int seen = 0;
    bool summaryTab = false;
    onModal<ShiftDialog>([&](ShiftDialog* shift) {
        summaryTab = shift->initialTab() == 0 && !shift->startOfDay();
        shift->reject();
    }, &seen);
    tapQuickCash(p);
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(summaryTab);
    EXPECT_TRUE(sales().isEmpty());
    EXPECT_EQ(cart().activeTab().items.size(), 1);
    EXPECT_EQ(notice(), QString());
    EXPECT_TRUE(quickCash(p)->isEnabled()) << "a guard that stops leaves the button free";

    holders().shift().openShift(QStringLiteral("Samira"), 200);
    ASSERT_TRUE(holders().shift().hasActiveShift());
    addDish(phone.id);
    const OrderTab before = cart().activeTab();
    onModal<ScanPhoneImeiDialog>([](ScanPhoneImeiDialog* d) { d->reject(); }, &seen);
    tapQuickCash(p);
    EXPECT_EQ(seen, 2);
    EXPECT_TRUE(sales().isEmpty());
    EXPECT_EQ(cart().activeTab().id, before.id);
    EXPECT_EQ(cart().activeTab().items.size(), 2);
    EXPECT_EQ(cart().pendingPhoneItemsWithoutImei().size(), 1);
    EXPECT_EQ(notice(), QString());
    EXPECT_TRUE(quickCash(p)->isEnabled());
}

// Printing off: the drawer opens on its own and nothing is printed, not even a delivery's slip.
TEST_F(OrderPanelQuickCashTest, WithPrintingOffOnlyTheDrawerOpens)
{
    setting(QStringLiteral("pos_auto_print_receipt_after_sale"), false);
    setting(QStringLiteral("pos_quick_bar_cash_mode"), true);
    FakePrinter printer;
    RestaurantOrderPanel* p = counterPanel(printer.port());
    ASSERT_NE(p, nullptr);
    addDish(water);
    cart().setTabServiceType(QStringLiteral("delivery"));
    cart().setDeliveryDetails(QStringLiteral("0600000000"), QStringLiteral("Rue 1"), QString(), QString(), 15);
    const QStringList before = queuedIds();
    tapQuickCash(p);
    // The emptied check's button gives up the focus without passing it to the product search,
    // whose keyboard would come up over the screen.
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    ASSERT_EQ(sales().size(), 1);
    const SaleOrder sale = sales().first();
    EXPECT_EQ(sale.orderType, std::optional<QString>(QStringLiteral("delivery")));
    EXPECT_NEAR(sale.totalTtc, 25, 0.001);
    // The printer gets the drawer's pulse and nothing else.
    EXPECT_TRUE(waitFor([&] { return printer.bytes == PrinterService::getCashDrawerPulseBytes(); })) << printer.bytes.toHex().constData();
    EXPECT_FALSE(printer.bytes.contains(sale.localRef.toLatin1()));
    EXPECT_TRUE(queuedSince(before, sale.localRef).isEmpty());

    // The next order makes the button ready again, under the notice of the sale just made.
    addDish(soda);
    ASSERT_TRUE(waitFor([&] { return quickCash(p)->isEnabled(); }));
    EXPECT_EQ(notice(), QStringLiteral("Encaissé Espèces 1-Clic · 25,00 DH (") + sale.localRef + u')');
    picture(QStringLiteral("order_panel_quick_cash_done.png"));
}

// A paid order the kitchen never got: the sale stands, and the cashier is told which station
// went without it rather than reading that it was sent.
TEST_F(OrderPanelQuickCashTest, AKitchenOrderThatCouldNotBeStoredIsToldAfterTheSale)
{
    setting(QStringLiteral("pos_auto_print_receipt_after_sale"), false);
    setting(QStringLiteral("pos_auto_send_kitchen_on_payment"), true);
    setting(QStringLiteral("pos_auto_print_kitchen_on_payment"), false);
    setting(QStringLiteral("pos_display_receipt_dialog"), false);
    FakePrinter printer;
    RestaurantOrderPanel* p = counterPanel(printer.port());
    ASSERT_NE(p, nullptr);
    addDish(steak);
    PosDatabase& kitchen = PosDatabase::instance();
    const qint64 ordersBefore = kitchen.writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM kitchen_orders")).toLongLong();
    kitchen.writer()->execute(QStringLiteral("CREATE TRIGGER refuse_kitchen BEFORE INSERT ON kitchen_orders BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    struct DropTrigger {
        PosDatabase& database;
        ~DropTrigger() { database.writer()->execute(QStringLiteral("DROP TRIGGER IF EXISTS refuse_kitchen")); }
    } drop{kitchen};
    tapQuickCash(p);
    ASSERT_EQ(sales().size(), 1);
    EXPECT_EQ(kitchen.writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM kitchen_orders")).toLongLong(), ordersBefore);
    EXPECT_EQ(notice().toStdString(), (QStringLiteral("Vente ") + sales().first().localRef
                  + QStringLiteral(" enregistrée. Attention : commande non envoyée au poste Grill / Rôtisserie (disque plein)")).toStdString());
}

// Printing on with the printer down: the receipt and the delivery slip wait in the retry queue
// for the configured printer; the drawer kick travelled with the receipt and is not sent again.
TEST_F(OrderPanelQuickCashTest, APrintThatFailsIsQueuedWithTheSlipForThePrinterOfTheSettings)
{
    setting(QStringLiteral("pos_auto_print_receipt_after_sale"), true);
    // A port below those the system hands out: nothing listens there.
    RestaurantOrderPanel* p = counterPanel(1);
    ASSERT_NE(p, nullptr);
    addDish(water);
    cart().setTabServiceType(QStringLiteral("delivery"));
    cart().setDeliveryDetails(QStringLiteral("0600000000"), QStringLiteral("Rue 1"), QString(), QString(), 15);
    const QStringList before = queuedIds();
    tapQuickCash(p);
    ASSERT_EQ(sales().size(), 1);
    const SaleOrder sale = sales().first();
    QList<PrintJob> jobs;
    ASSERT_TRUE(waitFor([&] { return (jobs = queuedSince(before, sale.localRef)).size() >= 2; }));
    ASSERT_EQ(jobs.size(), 2);
    QStringList kinds;
    for (const PrintJob& job : jobs) {
        kinds << job.job_type;
        EXPECT_EQ(job.target_printer, QStringLiteral("127.0.0.1:1"));
        EXPECT_FALSE(job.last_error.value_or(QString()).isEmpty());
        EXPECT_FALSE(QByteArray::fromBase64(job.payload_base64.toLatin1()).contains(drawerPulse())) << "a retry would open the drawer again";
    }
    kinds.sort();
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("delivery"), QStringLiteral("receipt")}));
    // No preview while the receipt is printed at once.
    EXPECT_EQ(notice(), QStringLiteral("Encaissé Espèces 1-Clic · 25,00 DH (") + sale.localRef + u')');
}

TEST_F(OrderPanelQuickCashTest, AFailedJobIsRecordedForThePrinterTheSettingsName)
{
    struct Case {
        const char* type;
        const char* ip;
        qint64 port;
        const char* systemPrinter;
        const char* target;
    };
    const Case cases[] = {
        {"network", "  192.168.1.50  ", 9100, "", "192.168.1.50:9100"},
        {"network", "   ", 9100, "", "Imprimante Principale"},
        {"system", "192.168.1.50", 9100, "  ", "Imprimante Principale"},
        {"system", "192.168.1.50", 9100, " EPSON TM-T20 ", "EPSON TM-T20"},
        {"usb", "192.168.1.50", 9100, "EPSON", "USB"},
        {"bluetooth", "192.168.1.50", 9100, "EPSON", "Imprimante Principale"},
    };
    for (const Case& c : cases) {
        setting(QStringLiteral("printer_type"), QString::fromLatin1(c.type));
        setting(QStringLiteral("printer_ip"), QString::fromLatin1(c.ip));
        setting(QStringLiteral("printer_port"), c.port);
        setting(QStringLiteral("pos_selected_system_printer"), QString::fromLatin1(c.systemPrinter));
        SettingsProvider read(services());
        ASSERT_TRUE(read.loadSettings().success);
        EXPECT_EQ(PaymentDialog::resolvePrinterTarget(read), QString::fromLatin1(c.target)) << c.type << " [" << c.ip << "] [" << c.systemPrinter << "]";
    }
}

// The quick bar mode never shows the receipt preview; the lock after the sale locks the till
// under the sale's cashier, and whoever unlocks becomes the cart's cashier.
TEST_F(OrderPanelQuickCashTest, TheQuickBarModeShowsNoPreviewAndTheLockFollowsTheSale)
{
    setting(QStringLiteral("pos_quick_bar_cash_mode"), true);
    setting(QStringLiteral("pos_display_receipt_dialog"), true);
    setting(QStringLiteral("pos_lock_after_sale"), true);
    FakePrinter printer;
    RestaurantOrderPanel* p = counterPanel(printer.port());
    ASSERT_NE(p, nullptr);
    addDish(water);
    PreviewWatch previews;
    tapQuickCash(p);
    ASSERT_EQ(sales().size(), 1);
    EXPECT_TRUE(previews.references.isEmpty());
    EXPECT_TRUE(people.auth->isLocked());
    LockScreenDialog* lock = shownLockScreen();
    ASSERT_NE(lock, nullptr);
    EXPECT_FALSE(PaymentDialog::lockDueAfterSale());
    QTest::keyClicks(lock, QStringLiteral("4815"));
    ASSERT_TRUE(waitFor([&] { return cart().cashierName() == QStringLiteral("Karim"); }));
}

// A second tap while the first sale is still printing sells nothing: the button is disabled
// meanwhile and the next customer's order waits untouched.
TEST_F(OrderPanelQuickCashTest, ASecondTapWhileTheFirstSaleRunsSellsNothing)
{
    setting(QStringLiteral("pos_auto_print_receipt_after_sale"), true);
    QTcpServer heldPrinter;
    ASSERT_TRUE(heldPrinter.listen(QHostAddress::LocalHost, 0));
    RestaurantOrderPanel* p = counterPanel(heldPrinter.serverPort());
    ASSERT_NE(p, nullptr);
    addDish(water);
    bool printing = false;
    bool enabledWhilePrinting = true;
    // The receipt's printer is looked up on the window's thread once the sale is written, while
    // its follow-ups wait for the print: the next order is rung and the button tapped right then.
    PrinterSettings heldRoute;
    heldRoute.printerType = QStringLiteral("network");
    heldRoute.printerIp = QStringLiteral("127.0.0.1");
    heldRoute.printerPort = heldPrinter.serverPort();
    PrinterService::instance().setSettingsReader([&] {
        if (!printing && sales().size() == 1) {
            printing = true;
            addDish(soda);
            QApplication::processEvents();
            enabledWhilePrinting = quickCash(p)->isEnabled();
            p->_handleQuickBarCashCheckout();
            QTest::mouseClick(quickCash(p), Qt::LeftButton);
        }
        return heldRoute;
    });
    tapQuickCash(p);
    ASSERT_TRUE(printing);
    EXPECT_FALSE(enabledWhilePrinting);
    ASSERT_EQ(sales().size(), 1);
    EXPECT_NEAR(sales().first().totalTtc, 10, 0.001);
    ASSERT_EQ(cart().activeTab().items.size(), 1);
    EXPECT_EQ(cart().activeTab().items.first().product.id, soda);
    ASSERT_TRUE(waitFor([&] { return quickCash(p)->isEnabled(); }));
}

class OrderPanelQuickCashFloorTest : public OrderPanelFloorTest {};

// A table whose dishes the kitchen is still cooking is paid with its follow-up kept: the notice
// says so instead of the amount.
TEST_F(OrderPanelQuickCashFloorTest, ATablePaidWhileTheKitchenCooksSaysItsFollowUpIsKept)
{
    setting(QStringLiteral("pos_quick_bar_cash_mode"), true);
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    const RestaurantTable table = openTable(screen, 2);
    RestaurantOrderPanel* p = shownPanel(screen);
    ASSERT_NE(p, nullptr);
    addDish(steak);
    ASSERT_TRUE(RestaurantOrderPanel::dispatchCurrentTabToKitchen(p));
    // The kitchen screen reads the process's database, where the tables live: the order it
    // cooks for this table is put there.
    KitchenOrder cooking;
    cooking.id = QStringLiteral("quick-cash-cooking");
    cooking.orderNumber = table.name;
    cooking.orderType = QStringLiteral("dineIn");
    cooking.tableId = table.id;
    cooking.tableName = table.name;
    cooking.createdAt = QDateTime::currentDateTime();
    cooking.status = KitchenStatus::pending;
    PosDatabase::instance().kitchen().saveKitchenOrder(cooking);
    struct Forget {
        ~Forget() { PosDatabase::instance().kitchen().deleteKitchenOrder(QStringLiteral("quick-cash-cooking")); }
    } forget;
    auto* quick = control<QPushButton>(p, QStringLiteral("orderPanelQuickCash"));
    ASSERT_TRUE(waitFor([&] { return quick->isVisible() && quick->isEnabled(); }));
    QTest::mouseClick(quick, Qt::LeftButton);
    const QList<SaleOrder> stored = people.db->sales().getRecentSales(5);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().tableId, std::optional<QString>(table.id));
    EXPECT_EQ(notice(), QStringLiteral("Table ") + table.name + QStringLiteral(" encaissée — suivi maintenu en Cuisine"));
}

// A game running on the table is part of what one-click cash takes: its time goes on the sale
// and the game is billed by it.
TEST_F(OrderPanelQuickCashFloorTest, AGameRunningOnTheTableIsChargedWithItsDrinks)
{
    setting(QStringLiteral("pos_quick_bar_cash_mode"), true);
    setting(QStringLiteral("pos_billiard_addon_enabled"), true);
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    const RestaurantTable table = openTable(screen, 5);
    RestaurantOrderPanel* p = shownPanel(screen);
    ASSERT_NE(p, nullptr);
    addDish(soda);
    holders().billiard().startSession(table, BilliardBillingMode::perGame, std::nullopt, 2, QStringLiteral("Samira"), 0);
    const double game = holders().billiard().sessionForTable(table.id)->calculateCurrentAmount(QDateTime::currentDateTime());
    ASSERT_GT(game, 0);
    auto* quick = control<QPushButton>(p, QStringLiteral("orderPanelQuickCash"));
    ASSERT_TRUE(waitFor([&] { return quick->isVisible() && quick->isEnabled(); }));
    QTest::mouseClick(quick, Qt::LeftButton);
    const QList<SaleOrder> stored = people.db->sales().getRecentSales(5);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_DOUBLE_EQ(stored.first().totalTtc, 15 + game);
    EXPECT_FALSE(holders().billiard().sessionForTable(table.id).has_value());
}

// While the previous sale's follow-ups run with the till's lock due, one-click cash sells nothing.
TEST_F(OrderPanelQuickCashTest, NothingIsSoldWhileTheTillIsAboutToLock)
{
    setting(QStringLiteral("pos_quick_bar_cash_mode"), true); // no receipt preview after the sale
    FakePrinter printer;
    RestaurantOrderPanel* p = counterPanel(printer.port());
    ASSERT_NE(p, nullptr);
    addDish(soda);
    {
        const PaymentDialog::LockDueScope lockDue(true);
        tapQuickCash(p);
        EXPECT_TRUE(sales().isEmpty());
        EXPECT_EQ(cart().activeTab().items.size(), 1);
    }
    tapQuickCash(p);
    EXPECT_EQ(sales().size(), 1);
}
