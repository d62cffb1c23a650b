#include <gtest/gtest.h>

#include <QDate>
#include <QUuid>

#include "cart_checkout_support.h"
#include "core/database/people_store.h"
#include "core/database/catalog_store.h"
#include "core/database/production_store.h"
#include "core/database/hospitality_store.h"
#include "core/database/sale_write_options.h"
#include "core/database/sales_store.h"
#include "utils/money.h"
#include "utils/rounding.h"

namespace {

Product service(qint64 id, double price, double vat = 20)
{
    Product product = dish(id, price).product;
    product.vatRate = vat;
    product.priceHt = price / (1 + vat / 100);
    product.isService = 1;
    return product;
}

// A restaurant's settings, with a service charge of `percent` at the tables.
CartProvider::SettingsSource restaurantWithService(double percent)
{
    return [percent] {
        CartSettings s;
        s.isHospitalityMode = true;
        s.serviceChargePercent = percent;
        return s;
    };
}

struct CheckoutCart {
    ProviderDatabase d;
    CheckoutStation station;
    std::unique_ptr<CartProvider> cart;

    explicit CheckoutCart(CartProvider::SettingsSource settings)
    {
        cart = std::make_unique<CartProvider>(*d.db, std::move(settings));
        refreshServices();
        drainEvents();
    }
    void refreshServices() { cart->setCheckoutServices(station.services()); }
};

Customer loyalCustomer(PosDatabase& db, double points)
{
    Customer customer;
    customer.id = 7;
    customer.name = QStringLiteral("Karim Alaoui");
    customer.loyaltyPoints = points;
    db.people().upsertCustomers({ customer });
    return *db.people().getCustomerById(7);
}

SaleOrder plainSale(double total)
{
    SaleOrder order;
    order.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    order.localRef = QStringLiteral("TK-T-") + order.id.left(6);
    order.createdAt = QDateTime::currentDateTime();
    order.customerName = QStringLiteral("Client Passager");
    order.totalTtc = total;
    order.totalHt = total;
    order.amountPaid = total;
    order.cashAmount = total;
    return order;
}

int openTabRows(PosDatabase& db)
{
    return db.writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM open_order_tabs")).toInt();
}

} // namespace

TEST(CartCheckout, StoresOneSaleWithFeeLinesAndClosesThePaidTab)
{
    CheckoutCart c(cartSettings(true));
    CartProvider& cart = *c.cart;
    cart.openOrSwitchToCounterTab(QStringLiteral("delivery"));
    cart.setDeliveryDetails(QStringLiteral("0611"), QStringLiteral("Rue 1"), QString(), QString(), 15);
    cart.addProduct(service(1, 24));
    const SaleOrder sale = cart.completeCheckout(cashTender(50, 11));
    EXPECT_EQ(sale.totalTtc, 39);
    ASSERT_EQ(sale.items.size(), 2);
    EXPECT_EQ(sale.items.last().product.ref, QStringLiteral("FRAIS-LIVRAISON"));
    EXPECT_EQ(sale.items.last().product.id, -9850);
    // 24 / 1.2 + 15 / 1.2 = 32.50 without tax.
    EXPECT_EQ(sale.totalHt, 32.5);
    EXPECT_EQ(sale.totalVat, 6.5);
    EXPECT_EQ(sale.vehicleNote, QStringLiteral("Livraison #001 • Livraison (0611 · Rue 1)"));
    // With no hook, the reference comes from the database's monotonic fiscal sequence.
    const QString year = QString::number(QDate::currentDate().year());
    EXPECT_EQ(sale.localRef, QStringLiteral("TK-C01-%1-000001").arg(year));
    EXPECT_EQ(sale.dailyCallNumber, 1);
    EXPECT_EQ(sale.stationCode, QStringLiteral("C01"));
    EXPECT_EQ(sale.syncStatus, QStringLiteral("pending"));
    // A master whose network server is stopped sends nothing; the ERP push starts.
    EXPECT_EQ(c.station.calls, QStringList { QStringLiteral("erp") });
    EXPECT_EQ(c.d.db->sales().getRecentSales(10).size(), 1);
    EXPECT_EQ(cart.tabs().size(), 1);
    EXPECT_EQ(cart.activeTab().title, QStringLiteral("Ticket 1"));
    EXPECT_TRUE(cart.activeTab().items.isEmpty());
    drainEvents();
    EXPECT_TRUE(c.d.db->hospitality().getOpenOrderTabs().isEmpty());

    // A second click finds the emptied ticket: no second sale.
    EXPECT_THROW(cart.completeCheckout(cashTender(0)), std::runtime_error);
    EXPECT_EQ(c.d.db->sales().getRecentSales(10).size(), 1);

    cart.addProduct(service(2, 10));
    EXPECT_EQ(cart.completeCheckout(cashTender(10)).localRef, QStringLiteral("TK-C01-%1-000002").arg(year));
}

// A customer created offline takes the ERP's id at the sync, on its own thread; a sale paid in
// the moment before the ticket hears of it is refused, not booked on the old id, whose credit
// would lower no balance and whose invoice would reach no one. The next attempt has the new id.
TEST(CartCheckout, ACustomerRenamedByTheErpUnderTheTicketRefusesTheSaleUntilTheTicketFollows)
{
    CheckoutCart c(cartSettings(false));
    CartProvider& cart = *c.cart;
    Customer offline;
    offline.id = PosDatabase::kFirstTempEntityId + 41;
    offline.name = QStringLiteral("Nadia Bennani");
    c.d.db->people().upsertCustomers({ offline });
    cart.selectCustomer(*c.d.db->people().getCustomerById(offline.id));
    cart.addProduct(service(1, 120));
    ASSERT_TRUE(c.d.db->people().updateCustomerIdInSales(offline.id, 512));
    CheckoutRequest onAccount;
    onAccount.method = PaymentMethodType::credit;
    onAccount.creditAmount = 120;
    EXPECT_THROW(cart.completeCheckout(onAccount), CustomerIdChangedError) << "the sale was written under the former id";
    EXPECT_TRUE(c.d.db->sales().getRecentSales(10).isEmpty());
    EXPECT_EQ(cart.activeTab().items.size(), 1);
    drainEvents();
    ASSERT_EQ(cart.activeTab().selectedCustomer.id, 512);
    const SaleOrder sale = cart.completeCheckout(onAccount);
    EXPECT_EQ(sale.customerId, 512);
    EXPECT_DOUBLE_EQ(c.d.db->people().getCustomerById(512)->outstandingBalance, 120);

    // Another station's customer made offline is unknown here, not renamed: its check is paid.
    Customer elsewhere;
    elsewhere.id = PosDatabase::kFirstTempEntityId + 7;
    elsewhere.name = QStringLiteral("Youssef Tazi");
    cart.selectCustomer(elsewhere);
    cart.addProduct(service(2, 30));
    EXPECT_EQ(cart.completeCheckout(cashTender(30)).customerId, elsewhere.id);
}

TEST(CartCheckout, ClosesThePaidTabWhateverTabIsActiveAtTheEnd)
{
    // Three tabs; the middle one is paid while the cashier moves to the last one during the wait
    // for the master: the paid tab goes, the one the cashier moved to stays active.
    CheckoutCart c(cartSettings(false));
    CartProvider& cart = *c.cart;
    cart.addProduct(service(1, 30));
    cart.addNewTab();
    cart.addProduct(service(2, 10));
    cart.addNewTab();
    cart.addProduct(service(3, 5));
    cart.selectTab(1);
    c.station.role = DeviceRole::secondaryPos;
    c.station.settings.multiLaneSyncViaMaster = false;
    CheckoutServices services = c.station.services();
    services.redeemVoucherOnMaster = [&](const QString&, const QString&, double) {
        cart.selectTab(2);
        return MasterCallResult { true, false, std::nullopt };
    };
    cart.setCheckoutServices(services);
    CheckoutRequest request = cashTender(10);
    request.voucherAmount = 1;
    request.voucherCode = QStringLiteral("BA-1");
    const SaleOrder sale = cart.completeCheckout(request);
    EXPECT_EQ(sale.items.first().product.label, QStringLiteral("Plat 2"));
    ASSERT_EQ(cart.tabs().size(), 2);
    EXPECT_EQ(cart.activeTabIndex(), 1);
    EXPECT_EQ(cart.activeTab().items.first().product.label, QStringLiteral("Plat 3"));
    // Any role but the master announces the sale.
    EXPECT_TRUE(c.station.calls.contains(QStringLiteral("SALE_SUBMITTED")));

    // Paying the last of two tabs makes the new last one active.
    c.refreshServices();
    c.station.role = DeviceRole::masterPos;
    cart.completeCheckout(cashTender(5));
    EXPECT_EQ(cart.tabs().size(), 1);
    EXPECT_EQ(cart.activeTabIndex(), 0);
    EXPECT_EQ(cart.activeTab().items.first().product.label, QStringLiteral("Plat 1"));
}

TEST(CartCheckout, VatExemptSaleAndServiceLabel)
{
    CheckoutCart c([] {
        CartSettings s;
        s.isHospitalityMode = true;
        s.isVatDisabled = true;
        s.serviceChargePercent = 12.5;
        return s;
    });
    CartProvider& cart = *c.cart;
    cart.openOrSwitchToTableTab(makeTable(QStringLiteral("T4"), QStringLiteral("F"), QStringLiteral("4")), std::nullopt, 3);
    cart.addProduct(service(1, 40, 10));
    const SaleOrder sale = cart.completeCheckout(cashTender(45));
    ASSERT_EQ(sale.items.size(), 2);
    EXPECT_EQ(sale.items.last().product.label, QStringLiteral("Frais de service (12.5%)"));
    EXPECT_EQ(sale.items.last().effectiveVatRate(), 0);
    EXPECT_EQ(sale.totalTtc, 45);
    EXPECT_EQ(sale.totalHt, 45);
    EXPECT_EQ(sale.totalVat, 0);
    EXPECT_EQ(sale.vehicleNote, QStringLiteral("Table 4 (3 couv.)"));
    EXPECT_EQ(sale.orderType, QStringLiteral("dineIn"));
    EXPECT_EQ(sale.waiterName, QStringLiteral("Admin"));
}

// A returned deposit carries no VAT and takes none from the parts sold beside it: the ticket
// keeps their whole VAT, its totals adding up, even when that VAT is more than it asks for.
TEST(CartCheckout, AReturnedDepositLeavesTheVatOfThePartsSoldWhole)
{
    struct Case {
        double part, deposit, ttc, ht, vat;
    };
    for (const Case& k : { Case { 100, 90, 10, -6.67, 16.67 }, Case { 100, 50, 50, 33.33, 16.67 } }) {
        CheckoutCart c(cartSettings(false));
        CartProvider& cart = *c.cart;
        cart.addProduct(stockProduct(*c.d.db, 1, k.part, 20));
        cart.addConsigneItem(QStringLiteral("Batterie 70Ah"), k.deposit, true);
        // The screen and the payment show the VAT the ticket will store.
        EXPECT_DOUBLE_EQ(cart.shownVat(), k.vat) << k.part;
        EXPECT_NEAR(cart.totalVat(), k.vat, 0.005) << k.part;
        const SaleOrder sale = cart.completeCheckout(cashTender(k.ttc));
        EXPECT_DOUBLE_EQ(sale.totalTtc, k.ttc) << k.part;
        EXPECT_DOUBLE_EQ(sale.totalHt, k.ht) << k.part;
        EXPECT_DOUBLE_EQ(sale.totalVat, k.vat) << k.part;
        const QList<SaleOrder> stored = c.d.db->sales().getRecentSales(1);
        ASSERT_EQ(stored.size(), 1);
        EXPECT_DOUBLE_EQ(stored.first().totalVat, k.vat) << k.part;
    }
}

// At a table with a service charge, the points' discount goes to the dishes: the service line
// keeps the amount the ticket, the invoice and the shift's figures name (it took its share, and
// the ticket said 20,00 of service over a line of 18,00).
TEST(CartCheckout, TheLoyaltyDiscountLeavesTheServiceChargeWhole)
{
    CheckoutCart c(restaurantWithService(10));
    CartProvider& cart = *c.cart;
    cart.openOrSwitchToTableTab(makeTable(QStringLiteral("T2"), QStringLiteral("F"), QStringLiteral("2")), std::nullopt, 2);
    cart.selectCustomer(loyalCustomer(*c.d.db, 100));
    cart.addProduct(stockProduct(*c.d.db, 101, 100, 10), 2);
    CheckoutRequest request = cashTender(198);
    request.loyaltyDiscountAmount = 22;
    request.loyaltyPointsToRedeem = 22;
    const SaleOrder sale = cart.completeCheckout(request);
    EXPECT_DOUBLE_EQ(sale.totalTtc, 198);
    EXPECT_DOUBLE_EQ(sale.serviceChargeAmount, 20);
    ASSERT_EQ(sale.items.size(), 2);
    EXPECT_EQ(sale.items.last().product.ref, QStringLiteral("FRAIS-SERVICE"));
    EXPECT_DOUBLE_EQ(sale.items.last().totalTtc(), 20);
    EXPECT_NEAR(sale.items.first().totalTtc(), 178, 1e-9);
}

TEST(CartCheckout, LoyaltyDiscountIsSpreadOverTheLinesAndPointsMoveInTheSale)
{
    CheckoutCart c(cartSettings(false));
    CartProvider& cart = *c.cart;
    const Product a = stockProduct(*c.d.db, 101, 15, 10);
    const Product b = stockProduct(*c.d.db, 102, 10, 20);
    cart.selectCustomer(loyalCustomer(*c.d.db, 100));
    cart.addProduct(a, 2);
    cart.addProduct(b);
    CheckoutRequest request = cashTender(30);
    request.loyaltyDiscountAmount = 10;
    request.loyaltyPointsToRedeem = 10;
    request.loyaltyPointsToEarn = 3;
    const SaleOrder sale = cart.completeCheckout(request);
    EXPECT_EQ(sale.totalTtc, 30);
    EXPECT_EQ(sale.discountTotal, 10);
    ASSERT_EQ(sale.items.size(), 2);
    // 30 / 40 of 10 on the first line, the rest on the last one.
    EXPECT_NEAR(sale.items.at(0).totalTtc(), 22.5, 1e-9);
    EXPECT_NEAR(sale.items.at(1).totalTtc(), 7.5, 1e-9);
    EXPECT_EQ(sale.items.at(0).discountType, DiscountType::amount);
    EXPECT_EQ(c.d.db->people().getCustomerById(7)->loyaltyPoints, 93);
    EXPECT_EQ(c.d.db->writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM loyalty_transactions WHERE sale_id = ?"), { sale.id }).toInt(), 2);

    // More than the ticket: clamped to it, and no line goes below zero.
    cart.selectCustomer(loyalCustomer(*c.d.db, 93));
    cart.addProduct(a);
    cart.addProduct(b);
    request.loyaltyDiscountAmount = 500;
    const SaleOrder free = cart.completeCheckout(request);
    EXPECT_EQ(free.totalTtc, 0);
    EXPECT_EQ(free.discountTotal, 25);
    for (const CartItem& line : free.items)
        EXPECT_GE(line.totalTtc(), 0);

    // A walk-in customer spends and earns no points, but the discount still lowers the ticket.
    cart.addProduct(a);
    const int rowsBefore = c.d.db->writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM loyalty_transactions")).toInt();
    request.loyaltyDiscountAmount = 5;
    const SaleOrder walkIn = cart.completeCheckout(request);
    EXPECT_EQ(walkIn.totalTtc, 10);
    EXPECT_EQ(c.d.db->writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM loyalty_transactions")).toInt(), rowsBefore);
}

// The payment collects the ticket's total less the points, rounded once; the sale stores that
// same figure, not the rounding of the lines the points were spread over (a binary unit below a
// half-centime: 9,12 stored for 9,13 collected, the change and the card a centime off the ticket).
TEST(CartCheckout, WithPointsTheSaleStoresTheTotalThePaymentCollected)
{
    struct Case {
        double price, quantity, linePercent, points, collected;
    };
    for (const Case& k : {Case{7.5, 3, 15, 10, 9.13}, Case{10.5, 0.63, 0, 5, 1.62}}) {
        CheckoutCart c(cartSettings(false));
        CartProvider& cart = *c.cart;
        cart.selectCustomer(loyalCustomer(*c.d.db, 100));
        cart.addProduct(stockProduct(*c.d.db, 101, k.price, 10), k.quantity);
        if (k.linePercent > 0)
            cart.setItemDiscount(0, DiscountType::percentage, k.linePercent);
        const double due = Rounding::cents(cart.amountDueTtc() - k.points);
        ASSERT_DOUBLE_EQ(due, k.collected) << k.price;
        CheckoutRequest request = cashTender(due);
        request.loyaltyDiscountAmount = k.points;
        request.loyaltyPointsToRedeem = k.points;
        const SaleOrder sale = cart.completeCheckout(request);
        EXPECT_DOUBLE_EQ(sale.totalTtc, k.collected) << k.price;
        EXPECT_DOUBLE_EQ(sale.cashAmount, k.collected) << k.price;
        EXPECT_NEAR(sale.totalVat, sale.totalTtc - sale.totalHt, 1e-9) << k.price;
    }
}

TEST(CartCheckout, SecondaryTillAsksTheMasterBeforeWriting)
{
    struct Case {
        const char* name;
        bool strict;
        std::optional<MasterCallResult> voucher;
        std::optional<MasterCallResult> loyalty;
        const char* error; // empty: the sale is stored
    };
    const MasterCallResult ok { true, false, std::nullopt };
    const Case cases[] = {
        { "unreachable master, strict block off", false, std::nullopt, ok, "" },
        { "unreachable master, strict block on", true, std::nullopt, ok, "Caisse Principale (Hub) hors-ligne pour consommer le bon." },
        { "voucher refused", false, MasterCallResult { false, false, QStringLiteral("Bon déjà utilisé.") }, ok, "Bon déjà utilisé." },
        { "voucher refused without a reason", false, MasterCallResult { false, false, std::nullopt }, ok,
            "Impossible de valider le bon d'avoir auprès de la Caisse Principale." },
        { "points refused", false, ok, MasterCallResult { false, false, std::nullopt }, "Impossible de déduire les points fidélité auprès de la Caisse Principale." },
        { "points master offline, strict block on", true, ok, std::nullopt, "Hub Master hors-ligne." },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CheckoutCart c(cartSettings(false));
        CartProvider& cart = *c.cart;
        c.station.role = DeviceRole::secondaryPos;
        c.station.settings.strictOfflineVoucherBlock = test.strict;
        c.station.voucherAnswer = test.voucher;
        c.station.loyaltyAnswer = test.loyalty;
        c.refreshServices();
        cart.selectCustomer(loyalCustomer(*c.d.db, 50));
        cart.addProduct(service(1, 20));
        CheckoutRequest request = cashTender(10);
        request.voucherAmount = 10;
        request.voucherCode = QStringLiteral(" ba-77 ");
        request.loyaltyPointsToRedeem = 4;
        request.loyaltyPointsToEarn = 2;
        if (QString::fromUtf8(test.error).isEmpty()) {
            const SaleOrder sale = cart.completeCheckout(request);
            EXPECT_EQ(sale.syncStatus, QStringLiteral("pending_master"));
            EXPECT_EQ(c.station.calls.last(), QStringLiteral("loyalty earn"));
            EXPECT_TRUE(c.station.calls.contains(QStringLiteral("submit pending_master")));
            // A till that syncs through its master leaves the ERP to it.
            EXPECT_FALSE(c.station.calls.contains(QStringLiteral("erp")));
            EXPECT_EQ(c.station.loyaltyRequests.first().pointsDelta, -4);
            EXPECT_EQ(c.station.loyaltyRequests.first().note, QStringLiteral("Utilisation points fidélité (C01)"));
            EXPECT_EQ(c.station.loyaltyRequests.last().note, QStringLiteral("Points fidélité gagnés (C01)"));
            EXPECT_EQ(c.station.loyaltyRequests.last().amountEquivalent, 2);
            EXPECT_EQ(c.d.db->sales().getRecentSales(5).size(), 1);
        } else {
            try {
                cart.completeCheckout(request);
                ADD_FAILURE() << "checkout went through";
            } catch (const std::runtime_error& error) {
                EXPECT_EQ(QString::fromUtf8(error.what()), QString::fromUtf8(test.error));
            }
            EXPECT_TRUE(c.d.db->sales().getRecentSales(5).isEmpty());
            EXPECT_EQ(cart.activeTab().items.size(), 1);
        }
    }
}

TEST(CartCheckout, MasterWithItsServerRunningBroadcastsTheStockOfEachArticle)
{
    CheckoutCart c(cartSettings(true));
    CartProvider& cart = *c.cart;
    c.station.serverRunning = true;
    const Product a = stockProduct(*c.d.db, 101, 15, 10, 8);
    cart.openOrSwitchToCounterTab(QStringLiteral("delivery"));
    cart.setDeliveryDetails(QStringLiteral("0611"), QString(), QString(), QString(), 15);
    cart.addProduct(a, 3);
    cart.addProduct(service(1, 5));
    cart.completeCheckout(cashTender(65));
    // The fee line (negative id) is skipped; the catalogue service line has an id of its own.
    EXPECT_EQ(c.station.stockDeltas, (QList<std::pair<qint64, double>> { { 101, -3 }, { 9001, -1 } }));
    EXPECT_EQ(c.station.calls.last(), QStringLiteral("erp"));
    EXPECT_EQ(c.d.db->catalog().getProductById(101)->stockReel, 5);
}

namespace {

CheckoutRequest voucherTender(const QString& code, double amount)
{
    CheckoutRequest request = cashTender(0);
    request.method = PaymentMethodType::voucher;
    request.voucherAmount = amount;
    request.voucherCode = code;
    return request;
}

} // namespace

TEST(CartCheckout, FailedWriteLeavesTheVoucherWholeAndTheTabOpen)
{
    CheckoutCart c(cartSettings(false));
    CartProvider& cart = *c.cart;
    const QString code = c.d.db->sales().createStoreVoucher(50, QStringLiteral("Admin"), 0, std::nullopt, QString(), std::nullopt).code;
    cart.addProduct(service(1, 30));
    const CheckoutRequest request = voucherTender(code, 30);
    c.d.db->writer()->execute(QStringLiteral("CREATE TRIGGER refuse_sale BEFORE INSERT ON sales BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    EXPECT_ANY_THROW(cart.completeCheckout(request));
    EXPECT_EQ(c.d.db->sales().getStoreVoucherByCode(code)->remaining_amount, 50);
    EXPECT_EQ(cart.activeTab().items.size(), 1);

    c.d.db->writer()->execute(QStringLiteral("DROP TRIGGER refuse_sale"));
    const SaleOrder sale = cart.completeCheckout(request);
    EXPECT_EQ(c.d.db->sales().getStoreVoucherByCode(code)->remaining_amount, 20);
    EXPECT_EQ(c.d.db->sales().getStoreVoucherByCode(code)->redeemed_sale_id, sale.id);
    EXPECT_EQ(c.d.db->sales().getRecentSales(5).size(), 1);
}

// On the master a secondary till spent the voucher while the cashier waited for the card: the
// sale is refused rather than recorded as paid by a voucher that gave nothing.
TEST(CartCheckout, AVoucherSpentOnAnotherTillMeanwhileRefusesTheSale)
{
    CheckoutCart c(cartSettings(false));
    CartProvider& cart = *c.cart;
    const QString code = c.d.db->sales().createStoreVoucher(50, QStringLiteral("Admin"), 0, std::nullopt, QString(), std::nullopt).code;
    cart.addProduct(service(1, 30));
    const CheckoutRequest request = voucherTender(code, 30);
    c.d.db->sales().redeemStoreVoucherForLaneSale(code, QStringLiteral("lane-1"), 50);
    EXPECT_THROW(cart.completeCheckout(request), VoucherOrPointsGoneError);
    EXPECT_TRUE(c.d.db->sales().getRecentSales(5).isEmpty());
    EXPECT_EQ(cart.activeTab().items.size(), 1);
    EXPECT_EQ(c.d.db->sales().getStoreVoucherByCode(code)->redeemed_sale_id, QStringLiteral("lane-1"));
}

TEST(CartCheckout, LinkedRepairOrderIsInvoicedAndAFailedUpdateIsRetriedAfterTheNextSale)
{
    CheckoutCart c(cartSettings(false));
    CartProvider& cart = *c.cart;
    RepairOrder repair;
    repair.customer_name = QStringLiteral("Karim");
    repair.vehicle_plate = QStringLiteral("1234-A-5");
    repair = c.d.db->production().createRepairOrder(repair);

    OrderTab linked(QStringLiteral("R1"), QStringLiteral("OR"));
    linked.items = { CartItem(stockProduct(*c.d.db, 101, 300, 20), 1) };
    linked.linkedRepairOrderId = repair.id;
    linked.notes = QStringLiteral("  Vidange et filtres  ");
    ASSERT_TRUE(cart.loadOpenTabRow(linked.toOpenTabMap(QStringLiteral("Admin"))));
    for (int i = 0; i < cart.tabs().size(); ++i)
        if (cart.tabs().at(i).id == QStringLiteral("R1"))
            cart.selectTab(i);
    c.d.db->writer()->execute(QStringLiteral("CREATE TRIGGER refuse_status BEFORE UPDATE ON repair_orders BEGIN SELECT RAISE(ABORT, 'verrou'); END"));
    const SaleOrder sale = cart.completeCheckout(cashTender(300));
    EXPECT_EQ(sale.vehicleNote, QStringLiteral("Vidange et filtres"));
    // The sale stands and its tab is closed although the order could not be told.
    EXPECT_EQ(c.d.db->sales().getRecentSales(5).size(), 1);
    for (const OrderTab& tab : cart.tabs())
        EXPECT_TRUE(tab.items.isEmpty());
    EXPECT_EQ(c.d.db->production().getRepairOrders().first().status, QStringLiteral("open"));

    c.d.db->writer()->execute(QStringLiteral("DROP TRIGGER refuse_status"));
    cart.addProduct(service(2, 10));
    cart.completeCheckout(cashTender(10));
    const RepairOrder updated = c.d.db->production().getRepairOrders().first();
    EXPECT_EQ(updated.status, QStringLiteral("invoiced"));
    EXPECT_EQ(updated.linked_sale_id, sale.id);
}

// The vehicle's summary wins over a linked order's notes, and it is the paid tab's vehicle.
TEST(CartCheckout, TicketNoteIsThePaidTabsVehicleSummary)
{
    CheckoutCart c(cartSettings(false));
    CartProvider& cart = *c.cart;
    cart.setSelectedVehicle(VehicleInfo::fromJson({ { "make", "Renault" }, { "model", "Clio IV" }, { "engine", "1.5 dCi" },
        { "year", 2017 }, { "plate_number", "1234-A-5" } }));
    ASSERT_TRUE(cart.addProduct(stockProduct(*c.d.db, 101, 300, 20)));
    const SaleOrder sale = cart.completeCheckout(cashTender(300));
    EXPECT_EQ(sale.vehicleNote, QStringLiteral("Véhicule: Renault Clio IV - 1.5 dCi - Annee 2017 - Immat: 1234-A-5"));
    EXPECT_FALSE(cart.selectedVehicle());

    ASSERT_TRUE(cart.addProduct(stockProduct(*c.d.db, 102, 50, 20)));
    EXPECT_EQ(cart.completeCheckout(cashTender(50)).vehicleNote, std::nullopt);
}

TEST(SaleWriteOpenTab, PaidTabRowGoesInTheSaleCommitAndStaysWhenTheWriteFails)
{
    ProviderDatabase d;
    PosDatabase& db = *d.db;
    const auto saveRow = [&](const QString& id, const QString& table) {
        db.hospitality().saveOpenOrderTab({ { "id", id }, { "table_id", table }, { "title", id }, { "paid_partial_amount", 0.0 } });
    };
    saveRow(QStringLiteral("tab-a"), QStringLiteral("t1"));
    saveRow(QStringLiteral("tab-b"), QString());

    SaleWriteOptions closing;
    closing.closeOpenTabId = QStringLiteral("tab-a");
    closing.closeOpenTableId = QStringLiteral("t1");

    // A sale write that fails leaves the tab's row in place.
    db.writer()->execute(QStringLiteral("CREATE TRIGGER refuse_sale BEFORE INSERT ON sales BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    EXPECT_ANY_THROW(db.sales().insertSaleAtomic(plainSale(10), true, closing));
    EXPECT_EQ(openTabRows(db), 2);
    db.writer()->execute(QStringLiteral("DROP TRIGGER refuse_sale"));

    // The row's removal is part of the sale's transaction: when it fails, there is no sale either.
    db.writer()->execute(QStringLiteral("CREATE TRIGGER keep_tab BEFORE DELETE ON open_order_tabs BEGIN SELECT RAISE(ABORT, 'verrou'); END"));
    EXPECT_ANY_THROW(db.sales().insertSaleAtomic(plainSale(10), true, closing));
    EXPECT_TRUE(db.sales().getRecentSales(5).isEmpty());
    db.writer()->execute(QStringLiteral("DROP TRIGGER keep_tab"));

    const SaleOrder sale = plainSale(10);
    EXPECT_TRUE(db.sales().insertSaleAtomic(sale, true, closing));
    EXPECT_EQ(openTabRows(db), 1);
    EXPECT_EQ(db.hospitality().getOpenOrderTabs().first().value("id").toString(), QStringLiteral("tab-b"));

    // A repeated write of a stored sale changes nothing, not even a tab reopened under that id.
    saveRow(QStringLiteral("tab-a"), QStringLiteral("t1"));
    EXPECT_FALSE(db.sales().insertSaleAtomic(sale, true, closing));
    EXPECT_EQ(openTabRows(db), 2);

    // A tab that stays open takes its new paid amount and lines in the same commit.
    SaleWriteOptions settle;
    settle.openTabRowUpdate = SaleWriteOptions::OpenTabRowUpdate { QStringLiteral("tab-b"), 30, QStringLiteral("[]") };
    db.writer()->execute(QStringLiteral("CREATE TRIGGER refuse_sale BEFORE INSERT ON sales BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    EXPECT_ANY_THROW(db.sales().insertSaleAtomic(plainSale(30), true, settle));
    const auto paidOf = [&] {
        return db.writer()->scalar(QStringLiteral("SELECT paid_partial_amount FROM open_order_tabs WHERE id = 'tab-b'")).toDouble();
    };
    EXPECT_EQ(paidOf(), 0);
    db.writer()->execute(QStringLiteral("DROP TRIGGER refuse_sale"));
    EXPECT_TRUE(db.sales().insertSaleAtomic(plainSale(30), true, settle));
    EXPECT_EQ(paidOf(), 30);
}

TEST(SaleWriteOpenTab, SharedCheckMovedOnElsewhereRefusesTheWholeSale)
{
    ProviderDatabase d;
    PosDatabase& db = *d.db;
    db.hospitality().saveOpenOrderTab({ { "id", "tab-a" }, { "table_id", "t1" }, { "title", "T1" }, { "paid_partial_amount", 0.0 }, { "tab_version", 4 } });
    const auto versionOf = [&] { return db.writer()->scalar(QStringLiteral("SELECT tab_version FROM open_order_tabs WHERE id = 'tab-a'")).toLongLong(); };

    SaleWriteOptions settle;
    settle.openTabRowUpdate = SaleWriteOptions::OpenTabRowUpdate { QStringLiteral("tab-a"), 30, QStringLiteral("[]") };
    settle.expectedOpenTabVersion = 3;
    EXPECT_THROW(db.sales().insertSaleAtomic(plainSale(30), true, settle), OpenTabChangedError);
    EXPECT_TRUE(db.sales().getRecentSales(5).isEmpty());
    EXPECT_EQ(versionOf(), 4);

    // Seen as stored: the part is written and the check moves on by one version.
    settle.expectedOpenTabVersion = 4;
    const SaleOrder part = plainSale(30);
    EXPECT_TRUE(db.sales().insertSaleAtomic(part, true, settle));
    EXPECT_EQ(versionOf(), 5);
    // A retry of the stored part changes nothing and is not refused.
    EXPECT_FALSE(db.sales().insertSaleAtomic(part, true, settle));
    EXPECT_EQ(versionOf(), 5);

    SaleWriteOptions closing;
    closing.closeOpenTabId = QStringLiteral("tab-a");
    closing.closeOpenTableId = QStringLiteral("t1");
    closing.expectedOpenTabVersion = 4;
    EXPECT_THROW(db.sales().insertSaleAtomic(plainSale(60), true, closing), OpenTabChangedError);
    EXPECT_EQ(openTabRows(db), 1);
    closing.expectedOpenTabVersion = 5;
    EXPECT_TRUE(db.sales().insertSaleAtomic(plainSale(60), true, closing));
    EXPECT_EQ(openTabRows(db), 0);
}

// A stored counter ticket can be opened on another till: a checkout on a version that moved on
// elsewhere is refused like a table's, and the ticket stays.
TEST(CartCheckout, CounterTicketChangedElsewhereIsNotPaidOverTheChange)
{
    CheckoutCart c(cartSettings(true));
    CartProvider& cart = *c.cart;
    cart.openOrSwitchToCounterTab(QStringLiteral("takeaway"));
    ASSERT_TRUE(cart.addProduct(stockProduct(*c.d.db, 101, 40, 20)));
    drainEvents();
    const QString id = cart.activeTab().id;
    ASSERT_TRUE(cart.activeTab().tabVersion.has_value());
    c.d.db->writer()->execute(QStringLiteral("UPDATE open_order_tabs SET tab_version = tab_version + 1 WHERE id = ?"), { id });

    EXPECT_THROW(cart.completeCheckout(cashTender(40)), OpenTabChangedError);
    EXPECT_TRUE(c.d.db->sales().getRecentSales(5).isEmpty());
    EXPECT_EQ(openTabRows(*c.d.db), 1);
}

// Station A paid the shared check and its row is gone; station B, which has not heard of it
// yet, pays the same check: the second payment is refused in its own transaction, so there is
// one sale and the stock moves once.
TEST(CartCheckout, CheckPaidOnAnotherStationIsNotSoldTwice)
{
    CheckoutCart c(cartSettings(true));
    CartProvider& cart = *c.cart;
    cart.openOrSwitchToCounterTab(QStringLiteral("takeaway"));
    ASSERT_TRUE(cart.addProduct(stockProduct(*c.d.db, 101, 40, 20, 10)));
    drainEvents();
    const QString id = cart.activeTab().id;
    ASSERT_TRUE(cart.activeTab().tabVersion.has_value());
    c.d.db->writer()->execute(QStringLiteral("DELETE FROM open_order_tabs WHERE id = ?"), { id });

    EXPECT_THROW(cart.completeCheckout(cashTender(40)), OpenTabChangedError);
    EXPECT_TRUE(c.d.db->sales().getRecentSales(5).isEmpty());
    EXPECT_EQ(c.d.db->catalog().getProductById(101)->stockReel, 10);
}

// The payment dialog works the amount out, then waits (a card terminal, a PIN) while the open
// tickets are reloaded from other stations' changes: the tenders are never written against
// another ticket, nor against this one changed.
TEST(CartCheckout, APaymentWorkedOutForOneTicketIsNeverWrittenOnAnotherOrOnItChanged)
{
    CheckoutCart c(cartSettings(true));
    CartProvider& cart = *c.cart;
    cart.openOrSwitchToCounterTab(QStringLiteral("takeaway"));
    ASSERT_TRUE(cart.addProduct(stockProduct(*c.d.db, 101, 40, 20, 10)));
    drainEvents();
    const QString paid = cart.activeTab().id;
    cart.openOrSwitchToCounterTab(QStringLiteral("takeaway"), true);
    ASSERT_TRUE(cart.addProduct(stockProduct(*c.d.db, 102, 60, 20, 10), 1));
    drainEvents();
    const QString other = cart.activeTab().id;
    for (int i = 0; i < cart.tabs().size(); ++i)
        if (cart.tabs().at(i).id == paid)
            cart.selectTab(i);
    ASSERT_EQ(cart.activeTab().id, paid);

    // Changed elsewhere: a second unit of its article while the terminal waits.
    CheckoutRequest request = cashTender(40);
    request.expectedTicket = cart.checkoutSnapshot();
    QList<CartItem> more = cart.items();
    more.first().quantity = 2;
    c.d.db->writer()->execute(QStringLiteral("UPDATE open_order_tabs SET items_json = ?, tab_version = tab_version + 1 WHERE id = ?"),
                              { CartItem::encodeLineList(more), paid });
    cart.loadPersistedOpenTabs();
    ASSERT_EQ(cart.activeTab().id, paid);
    ASSERT_EQ(cart.items().first().quantity, 2);
    EXPECT_THROW(cart.completeCheckout(request), OpenTabChangedError);
    EXPECT_TRUE(c.d.db->sales().getRecentSales(5).isEmpty());

    // Paid elsewhere: its row goes, and the other ticket becomes the active one.
    request.expectedTicket = cart.checkoutSnapshot();
    c.d.db->writer()->execute(QStringLiteral("DELETE FROM open_order_tabs WHERE id = ?"), { paid });
    cart.loadPersistedOpenTabs();
    ASSERT_EQ(cart.activeTab().id, other);
    EXPECT_THROW(cart.completeCheckout(request), OpenTabChangedError);
    EXPECT_TRUE(c.d.db->sales().getRecentSales(5).isEmpty());
    EXPECT_EQ(c.d.db->writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM open_order_tabs WHERE id = ?"), { other }).toInt(), 1);

    // Worked out for the ticket as it stands, the payment goes through.
    request = cashTender(60);
    request.expectedTicket = cart.checkoutSnapshot();
    EXPECT_EQ(cart.completeCheckout(request).totalTtc, 60);
}

// Another station changes a delivery's fee, or takes it off delivery, while the terminal waits:
// the lines are the same, but the amount worked out no longer is what the ticket charges.
TEST(CartCheckout, AChangedDeliveryFeeIsAChangedTicket)
{
    struct Case {
        const char* name;
        double fee;
        const char* serviceType;
    };
    for (const Case& k : { Case { "fee raised", 25, "delivery" }, Case { "taken off delivery", 15, "takeaway" } }) {
        CheckoutCart c(cartSettings(true));
        CartProvider& cart = *c.cart;
        cart.openOrSwitchToCounterTab(QStringLiteral("delivery"));
        ASSERT_TRUE(cart.addProduct(stockProduct(*c.d.db, 101, 40, 20, 10)));
        cart.setDeliveryDetails(QStringLiteral("0611"), QStringLiteral("Rue 1"), QStringLiteral("Karim"), QString(), 15);
        drainEvents();
        const QString id = cart.activeTab().id;
        CheckoutRequest request = cashTender(55);
        request.expectedTicket = cart.checkoutSnapshot();

        OrderTab changed = cart.activeTab();
        changed.deliveryFee = k.fee;
        c.d.db->writer()->execute(
            QStringLiteral("UPDATE open_order_tabs SET notes = ?, service_type = ?, tab_version = tab_version + 1 WHERE id = ?"),
            { *changed.encodedNotesWithDelivery(), QString::fromLatin1(k.serviceType), id });
        cart.loadPersistedOpenTabs();
        ASSERT_EQ(cart.activeTab().id, id) << k.name;
        ASSERT_EQ(cart.activeTab().serviceType, QString::fromLatin1(k.serviceType)) << k.name;
        const double fee = cart.activeTab().effectiveDeliveryFee();
        if (fee > Money::kTolerance)
            request.deliveryFee = fee;
        EXPECT_THROW(cart.completeCheckout(request), OpenTabChangedError) << k.name;
        EXPECT_TRUE(c.d.db->sales().getRecentSales(5).isEmpty()) << k.name;

        request.expectedTicket = cart.checkoutSnapshot();
        request.amountPaid = request.cashAmount = 40 + fee;
        EXPECT_EQ(cart.completeCheckout(request).totalTtc, 40 + fee) << k.name;
    }
}

TEST(SaleWriteOpenTab, StoredCheckWhoseRowIsGoneIsAConflict)
{
    ProviderDatabase d;
    PosDatabase& db = *d.db;
    SaleWriteOptions closing;
    closing.closeOpenTabId = QStringLiteral("tab-gone");
    closing.closeOpenTableId = QStringLiteral("t9");
    closing.expectedOpenTabVersion = 2;
    EXPECT_THROW(db.sales().insertSaleAtomic(plainSale(25), true, closing), OpenTabChangedError);
    SaleWriteOptions part;
    part.openTabRowUpdate = SaleWriteOptions::OpenTabRowUpdate { QStringLiteral("tab-gone"), 10, QStringLiteral("[]") };
    part.expectedOpenTabVersion = 2;
    EXPECT_THROW(db.sales().insertSaleAtomic(plainSale(10), true, part), OpenTabChangedError);
    EXPECT_TRUE(db.sales().getRecentSales(5).isEmpty());
    // A ticket never stored (no version seen) is sold as before.
    SaleWriteOptions fresh;
    fresh.closeOpenTabId = QStringLiteral("tab-new");
    EXPECT_TRUE(db.sales().insertSaleAtomic(plainSale(25), true, fresh));
}

namespace {

// A customer with points, and a payment of 130 that spends a voucher of 100 and 50 points.
Customer salma()
{
    Customer customer;
    customer.id = 7;
    customer.name = QStringLiteral("Salma");
    customer.loyaltyPoints = 500;
    return customer;
}

CheckoutRequest voucherAndPoints()
{
    CheckoutRequest request = cashTender(30);
    request.method = PaymentMethodType::split;
    request.voucherAmount = 100;
    request.voucherCode = QStringLiteral("BA-9");
    request.loyaltyPointsToRedeem = 50;
    return request;
}

// A secondary till whose master answers the voucher and the points as given, with Salma's
// ticket of 130 on it.
void onSecondaryTill(CheckoutCart& c, const MasterCallResult& voucher, const MasterCallResult& points)
{
    c.station.role = DeviceRole::secondaryPos;
    c.station.voucherAnswer = voucher;
    c.station.loyaltyAnswer = points;
    c.refreshServices();
    c.cart->selectCustomer(salma());
    c.cart->addProduct(service(1, 130));
}

// The sales the master was asked to take points for.
QStringList redeemedSaleIds(const CheckoutStation& station)
{
    QStringList ids;
    for (const MasterLoyaltyRequest& move : station.loyaltyRequests)
        if (move.type == u"redeem")
            ids << move.saleId;
    return ids;
}

} // namespace

// The master took the voucher and the points, then the local write failed: the ticket stays
// open, and the next attempt is the same sale to the master (which takes a sale's voucher and
// points once), not a second charge of the customer.
TEST(CartCheckout, WhatTheMasterTookForAnUnwrittenSaleIsNotTakenAgainWhenItIsRetried)
{
    const MasterCallResult ok { true, false, std::nullopt };
    CheckoutCart c(cartSettings(false));
    CartProvider& cart = *c.cart;
    onSecondaryTill(c, ok, ok);
    const Customer customer = salma();
    const CheckoutRequest request = voucherAndPoints();
    c.d.db->writer()->execute(QStringLiteral("CREATE TRIGGER refuse_sale BEFORE INSERT ON sales BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    EXPECT_ANY_THROW(cart.completeCheckout(request));
    EXPECT_TRUE(c.d.db->sales().getRecentSales(5).isEmpty());
    EXPECT_EQ(cart.activeTab().items.size(), 1);

    c.d.db->writer()->execute(QStringLiteral("DROP TRIGGER refuse_sale"));
    const SaleOrder sale = cart.completeCheckout(request);
    ASSERT_EQ(c.station.voucherSaleIds.size(), 2);
    EXPECT_EQ(c.station.voucherSaleIds, (QStringList { sale.id, sale.id }));
    EXPECT_EQ(redeemedSaleIds(c.station), (QStringList { sale.id, sale.id }));
    EXPECT_EQ(c.d.db->sales().getRecentSales(5).size(), 1);

    // The next ticket of the till is a sale of its own.
    cart.addProduct(service(2, 40));
    const SaleOrder next = cart.completeCheckout(request);
    EXPECT_NE(next.id, sale.id);
    EXPECT_EQ(c.station.voucherSaleIds.last(), next.id);

    // So is a ticket begun after clearing one whose write failed, for the same customer.
    c.d.db->writer()->execute(QStringLiteral("CREATE TRIGGER refuse_sale BEFORE INSERT ON sales BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    cart.selectCustomer(customer);
    cart.addProduct(service(3, 130));
    EXPECT_ANY_THROW(cart.completeCheckout(request));
    const QString unwritten = c.station.voucherSaleIds.last();
    c.d.db->writer()->execute(QStringLiteral("DROP TRIGGER refuse_sale"));
    cart.clearCart();
    cart.selectCustomer(customer);
    cart.addProduct(service(4, 130));
    EXPECT_NE(cart.completeCheckout(request).id, unwritten);

    // A retry asking the master for other amounts is another sale to it: under the same id the
    // master would acknowledge what it never took.
    c.d.db->writer()->execute(QStringLiteral("CREATE TRIGGER refuse_sale BEFORE INSERT ON sales BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    cart.selectCustomer(customer);
    cart.addProduct(service(5, 130));
    EXPECT_ANY_THROW(cart.completeCheckout(request));
    const QString first = c.station.voucherSaleIds.last();
    c.d.db->writer()->execute(QStringLiteral("DROP TRIGGER refuse_sale"));
    CheckoutRequest more = request;
    more.voucherAmount = 130;
    more.cashAmount = 0;
    more.amountPaid = 0;
    EXPECT_NE(cart.completeCheckout(more).id, first);
}

// The master took the voucher, then refused the points (the customer has fewer there): the
// cashier takes the points off and pays again; that is still the sale holding the voucher, or
// the master would take the voucher a second time.
TEST(CartCheckout, PointsRefusedAfterTheVoucherWasTakenLeaveTheRetryTheSameSale)
{
    const MasterCallResult ok { true, false, std::nullopt };
    const MasterCallResult refused { false, false, QStringLiteral("Points fidélité insuffisants.") };
    CheckoutCart c(cartSettings(false));
    CartProvider& cart = *c.cart;
    onSecondaryTill(c, ok, refused);
    const CheckoutRequest request = voucherAndPoints();
    EXPECT_ANY_THROW(cart.completeCheckout(request));
    ASSERT_EQ(c.station.voucherSaleIds.size(), 1);

    CheckoutRequest withoutPoints = request;
    withoutPoints.loyaltyPointsToRedeem = 0;
    const SaleOrder sale = cart.completeCheckout(withoutPoints);
    EXPECT_EQ(c.station.voucherSaleIds, (QStringList { sale.id, sale.id }));
    EXPECT_EQ(c.d.db->sales().getRecentSales(5).size(), 1);
}

// The master's answer never came back (a timeout): it may have taken the voucher and the points,
// so the cashier's retry is the same sale to it, and the customer is charged once.
TEST(CartCheckout, ARetryAfterTheMasterGaveNoAnswerIsTheSameSaleToIt)
{
    const MasterCallResult ok { true, false, std::nullopt };
    const MasterCallResult noAnswer { false, true, QStringLiteral("Caisse Principale (Hub) hors-ligne pour consommer le bon.") };
    CheckoutCart c(cartSettings(false));
    CartProvider& cart = *c.cart;
    onSecondaryTill(c, noAnswer, ok);
    const CheckoutRequest request = voucherAndPoints();
    // The strict block refuses the sale while the voucher's fate is unknown.
    EXPECT_ANY_THROW(cart.completeCheckout(request));
    EXPECT_TRUE(c.d.db->sales().getRecentSales(5).isEmpty());

    // Then the points' answer is the one lost.
    c.station.voucherAnswer = ok;
    c.station.loyaltyAnswer = MasterCallResult { false, true, QStringLiteral("Hub Master hors-ligne.") };
    EXPECT_ANY_THROW(cart.completeCheckout(request));

    c.station.loyaltyAnswer = ok;
    const SaleOrder sale = cart.completeCheckout(request);
    EXPECT_EQ(c.station.voucherSaleIds, (QStringList { sale.id, sale.id, sale.id }));
    EXPECT_EQ(redeemedSaleIds(c.station), (QStringList { sale.id, sale.id }));
    EXPECT_EQ(c.d.db->sales().getRecentSales(5).size(), 1);
}

// A delivery platform's order, as the master stores it: a virtual table, the delivery channel,
// the fee and the source in the tab's delivery block.
TEST(CartCheckout, APlatformsDeliveryOnItsVirtualTableIsSettledAsADelivery)
{
    CheckoutCart c(restaurantWithService(10));
    CartProvider& cart = *c.cart;
    DecodedTabNotes notes;
    notes.notes = QStringLiteral("Source : Glovo");
    notes.fee = 15;
    notes.source = QStringLiteral("Glovo");
    notes.phone = QStringLiteral("0600000000");
    const QString tabId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    c.d.db->hospitality().saveOpenOrderTab({ { QStringLiteral("id"), tabId }, { QStringLiteral("table_id"), QStringLiteral("DELIV-GLOVO-98765") },
                                               { QStringLiteral("table_name"), QStringLiteral("Glovo #A12") },
                                               { QStringLiteral("floor_name"), QStringLiteral("Glovo") },
                                               { QStringLiteral("title"), QStringLiteral("Glovo #A12") },
                                               { QStringLiteral("service_type"), QStringLiteral("delivery") },
                                               { QStringLiteral("call_number"), QStringLiteral("A12") }, { QStringLiteral("guest_count"), 0 },
                                               { QStringLiteral("notes"), TabNotes::encode(notes).value_or(QString()) },
                                               { QStringLiteral("items_json"), CartItem::encodeLineList({ dish(1, 45, 2) }) },
                                               { QStringLiteral("tab_version"), 1 } },
        true);
    cart.loadPersistedOpenTabs();
    for (int i = 0; i < cart.tabs().size(); ++i)
        if (cart.tabs().at(i).id == tabId)
            cart.selectTab(i);
    ASSERT_EQ(cart.activeTab().id, tabId);
    EXPECT_DOUBLE_EQ(cart.serviceChargeAmount(), 0);

    // What the platform's customer paid: the dishes and the fee, no service charge.
    const SaleOrder sale = cart.completeCheckout(cashTender(105));
    EXPECT_DOUBLE_EQ(sale.totalTtc, 105);
    EXPECT_DOUBLE_EQ(sale.serviceChargeAmount, 0);
    EXPECT_EQ(sale.orderType, QStringLiteral("delivery"));
    EXPECT_FALSE(sale.vehicleNote.value_or(QString()).startsWith(QStringLiteral("Table")));
    EXPECT_EQ(sale.deliverySource.value_or(QString()), QStringLiteral("Glovo"));
}
