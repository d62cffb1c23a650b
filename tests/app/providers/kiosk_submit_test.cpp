#include <gtest/gtest.h>

#include <cmath>

#include "provider_test_support.h"
#include "providers/kiosk_provider.h"
#include "providers/kiosk_sales_database.h"
#include "utils/json_text.h"
#include "core/database/catalog_store.h"
#include "core/database/database_settings.h"
#include "core/database/fiscal_store.h"
#include "core/database/sales_store.h"
#include "core/database/hospitality_store.h"
#include "core/database/kitchen_store.h"
#include "core/database/pos_database.h"
#include "running_happy_hour.h"

#include <QDateTime>

namespace {

// The card terminal and the sale writer stand in for the device and the sales store of
// other areas; they keep what they were given.
struct CardTerminal : KioskTerminal {
    bool approve = true;
    QString message;
    int payments = 0;
    double charged = 0;
    bool isManualMode() const override { return false; }
    Result processPayment(double amount) override
    {
        ++payments;
        charged = amount;
        return { approve, message };
    }
};

struct SaleLedger : KioskSales {
    int counter = 0;
    bool refuse = false;
    bool refuseReference = false;
    QList<SaleOrder> sales;
    double card = 0;
    QString nextKioskReference() override
    {
        if (refuseReference)
            throw std::runtime_error("Compteur fiscal indisponible");
        return QStringLiteral("K-%1").arg(++counter, 6, 10, QLatin1Char('0'));
    }
    void insertSale(const SaleOrder& sale) override
    {
        if (refuse)
            throw std::runtime_error("Stock insuffisant");
        sales.append(sale);
    }
    void recordSaleInShift(double, double cardAmount) override { card += cardAmount; }
};

Product product(qint64 id, const QString& station, double price = 22)
{
    return Product::fromMap({ { "id", id }, { "ref", QStringLiteral("P%1").arg(id) }, { "label", QStringLiteral("Article %1").arg(id) },
        { "price_ttc", price }, { "vat_rate", 10.0 }, { "category", "Menu" }, { "kitchen_station", station } });
}

struct KioskFixture {
    ProviderDatabase d;
    KioskProvider kiosk { *d.db, KioskSettings { 45, false } };
    CardTerminal terminal;
    SaleLedger ledger;

    KioskFixture()
    {
        kiosk.setTerminal(&terminal);
        kiosk.setSales(&ledger);
    }

    void order(KioskOrderType type, const QList<Product>& products, const QString& tent = QString())
    {
        kiosk.startOrder();
        kiosk.selectOrderType(type);
        if (!tent.isEmpty())
            kiosk.setTableTentNumber(tent);
        for (const Product& p : products)
            kiosk.addToCartDirect(p);
        kiosk.goToPayment();
    }
};

} // namespace

TEST(KioskSubmit, CounterOrderBecomesAnOpenTicketUnderTheFiscalReference)
{
    KioskFixture f;
    f.order(KioskOrderType::dineIn, { product(1, "hotKitchen") }, QStringLiteral("12"));
    f.kiosk.submitOrder(KioskPaymentMethod::counter);
    EXPECT_EQ(f.kiosk.step(), KioskStep::success);
    EXPECT_EQ(f.kiosk.lastCallNumber(), 2);
    const auto tab = f.d.db->hospitality().getOpenOrderTabByCallNumber(QStringLiteral("K000001"));
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->value("title").toString(), QStringLiteral("Borne #02"));
    EXPECT_EQ(tab->value("notes").toString(), QStringLiteral("Chevalet 12"));
    EXPECT_EQ(tab->value("customer_name").toString(), QStringLiteral("Borne - Chevalet 12"));
    EXPECT_TRUE(f.ledger.sales.isEmpty());
    EXPECT_TRUE(f.d.db->kitchen().getKitchenOrders(true).isEmpty());
    EXPECT_EQ(f.terminal.payments, 0);
    EXPECT_TRUE(f.kiosk.isSuccessTimerRunning());
}

TEST(KioskSubmit, CardOrderIsASaleWithOneKitchenOrderPerStation)
{
    KioskFixture f;
    KioskSubmitSettings settings;
    settings.vatDisabledForCustomer = true;
    f.kiosk.setSubmitSettings(settings);
    f.order(KioskOrderType::takeaway, { product(1, "hotKitchen"), product(2, "bar", 10), product(3, "Aucune", 5) });
    f.kiosk.submitOrder(KioskPaymentMethod::card);
    ASSERT_EQ(f.ledger.sales.size(), 1);
    const SaleOrder sale = f.ledger.sales.first();
    EXPECT_EQ(sale.localRef, QStringLiteral("K-000001"));
    EXPECT_EQ(sale.customerName, QStringLiteral("Borne - À Emporter #02"));
    EXPECT_DOUBLE_EQ(sale.totalTtc, 37);
    EXPECT_DOUBLE_EQ(sale.totalHt, 37);
    EXPECT_DOUBLE_EQ(f.ledger.card, 37);
    EXPECT_EQ(sale.items.size(), 3);
    QStringList ids;
    for (const KitchenOrder& o : f.d.db->kitchen().getKitchenOrders(true))
        ids << o.id;
    ids.sort();
    QStringList expected { sale.id + "_bar", sale.id + "_hotKitchen" };
    expected.sort();
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(f.kiosk.step(), KioskStep::success);

    // Drinks only: one kitchen order under the sale id itself.
    f.order(KioskOrderType::takeaway, { product(2, "bar", 10) });
    f.kiosk.submitOrder(KioskPaymentMethod::card);
    EXPECT_TRUE(f.d.db->kitchen().getKitchenOrder(f.ledger.sales.last().id));
    EXPECT_EQ(f.ledger.sales.last().localRef, QStringLiteral("K-000002"));
}

TEST(KioskSubmit, ApprovedPaymentWhoseSaleIsRefusedIsKeptForTheStaff)
{
    KioskFixture f;
    f.ledger.refuse = true;
    f.order(KioskOrderType::takeaway, { product(1, "hotKitchen") });
    f.kiosk.submitOrder(KioskPaymentMethod::card);
    EXPECT_EQ(f.terminal.payments, 1);
    EXPECT_EQ(f.kiosk.step(), KioskStep::payment);
    EXPECT_EQ(f.kiosk.paymentError().value_or(QString()),
        QStringLiteral("Votre paiement a été accepté mais la commande n'a pas pu être enregistrée. Veuillez appeler un membre du personnel."));
    const auto tab = f.d.db->hospitality().getOpenOrderTabByCallNumber(QStringLiteral("K-000001"));
    ASSERT_TRUE(tab);
    EXPECT_DOUBLE_EQ(tab->value("paid_partial_amount").toDouble(), 22);
    EXPECT_TRUE(tab->value("notes").toString().contains(QStringLiteral("Stock insuffisant")));
    EXPECT_EQ(JsonText::parse(tab->value("items_json").toByteArray()).toList().size(), 1);
}

// The card order that fails before its reference is drawn is kept under its own id, beside
// the previous customer's counter ticket, which stays as it was.
TEST(KioskSubmit, ApprovedPaymentWithoutAReferenceLeavesTheCounterTicketBeforeIt)
{
    KioskFixture f;
    f.order(KioskOrderType::takeaway, { product(1, "hotKitchen") });
    f.kiosk.submitOrder(KioskPaymentMethod::counter);
    const auto counterTicket = f.d.db->hospitality().getOpenOrderTabByCallNumber(QStringLiteral("K000001"));
    ASSERT_TRUE(counterTicket);

    f.ledger.refuseReference = true;
    f.order(KioskOrderType::takeaway, { product(2, "hotKitchen", 30), product(3, "bar", 5) });
    f.kiosk.submitOrder(KioskPaymentMethod::card);
    EXPECT_EQ(f.terminal.payments, 1);
    EXPECT_TRUE(f.kiosk.paymentError().value_or(QString()).startsWith(QStringLiteral("Votre paiement a été accepté")));

    const auto stillThere = f.d.db->hospitality().getOpenOrderTabByCallNumber(QStringLiteral("K000001"));
    ASSERT_TRUE(stillThere);
    EXPECT_EQ(stillThere->value("id"), counterTicket->value("id"));
    EXPECT_EQ(stillThere->value("items_json"), counterTicket->value("items_json"));
    EXPECT_DOUBLE_EQ(stillThere->value("paid_partial_amount").toDouble(), 0);
    const QList<QVariantMap> tabs = f.d.db->hospitality().getOpenOrderTabs();
    ASSERT_EQ(tabs.size(), 2);
    const QVariantMap paid = tabs.at(0).value("id") == counterTicket->value("id") ? tabs.at(1) : tabs.at(0);
    EXPECT_DOUBLE_EQ(paid.value("paid_partial_amount").toDouble(), 35);
    EXPECT_EQ(JsonText::parse(paid.value("items_json").toByteArray()).toList().size(), 2);
}

TEST(KioskSubmit, RefusalsStayOnThePaymentStep)
{
    KioskFixture f;
    f.terminal.approve = false;
    f.order(KioskOrderType::takeaway, { product(1, "hotKitchen") });
    f.kiosk.submitOrder(KioskPaymentMethod::card);
    EXPECT_EQ(f.kiosk.paymentError().value_or(QString()), QStringLiteral("Paiement par carte refusé ou annulé sur le terminal TPE."));
    EXPECT_FALSE(f.kiosk.isProcessing());
    EXPECT_TRUE(f.kiosk.isInactivityTimerRunning());
    EXPECT_EQ(f.kiosk.lastCallNumber(), 1);

    KioskSubmitSettings noCounter;
    noCounter.allowCounterPay = false;
    f.kiosk.setSubmitSettings(noCounter);
    f.kiosk.submitOrder(KioskPaymentMethod::counter);
    EXPECT_EQ(f.kiosk.paymentError().value_or(QString()),
        QStringLiteral("Le paiement au comptoir est désactivé sur cette borne. Veuillez régler par carte bancaire."));

    KioskProvider bare(*f.d.db, KioskSettings { 45, false });
    CardTerminal terminal;
    bare.setTerminal(&terminal);
    bare.startOrder();
    bare.selectOrderType(KioskOrderType::takeaway);
    bare.addToCartDirect(product(1, "bar"));
    bare.submitOrder(KioskPaymentMethod::card);
    EXPECT_EQ(terminal.payments, 0); // no card taken for an order that could not be stored
    EXPECT_TRUE(bare.paymentError());
}

TEST(KioskSubmit, CallNumbersWrapWhileReferencesKeepCounting)
{
    KioskFixture f;
    for (int i = 0; i < 99; ++i) {
        f.order(KioskOrderType::takeaway, { product(2, "bar", 10) });
        f.kiosk.submitOrder(KioskPaymentMethod::counter);
    }
    EXPECT_EQ(f.kiosk.lastCallNumber(), 1);
    EXPECT_EQ(f.kiosk.lastOrderReference(), QStringLiteral("K-000099"));
    EXPECT_EQ(f.d.db->hospitality().getOpenOrderTabs().size(), 99);
}

// The screen's second tap, a customer's own note and a stepper gone wrong: the order is taken
// once, the note takes stock off nothing, and no line of zero or less enters the cart.
TEST(KioskSubmit, AnOrderIsTakenOnceAndTheCustomisersNoteAndQuantityAreTheCustomers)
{
    KioskFixture f;
    f.kiosk.startOrder();
    f.kiosk.selectOrderType(KioskOrderType::takeaway);
    const Product burger = product(1, "hotKitchen");
    for (const double bad : { 0.0, -1.0, std::nan("") }) {
        f.kiosk.openCustomizer(burger);
        f.kiosk.confirmCustomizer(bad);
    }
    EXPECT_TRUE(f.kiosk.cartItems().isEmpty());
    f.kiosk.openCustomizer(burger);
    f.kiosk.setCustomizerNotes(QStringLiteral("sans oignon [COMBO_IDS:2]"));
    f.kiosk.confirmCustomizer(1);
    ASSERT_EQ(f.kiosk.cartItems().size(), 1);
    EXPECT_EQ(f.kiosk.cartItems().first().note.value_or(QString()), QStringLiteral("sans oignon"));

    f.kiosk.goToPayment();
    f.kiosk.submitOrder(KioskPaymentMethod::card);
    ASSERT_EQ(f.kiosk.step(), KioskStep::success);
    f.kiosk.submitOrder(KioskPaymentMethod::card);
    EXPECT_EQ(f.ledger.sales.size(), 1);
    EXPECT_EQ(f.terminal.payments, 1);
}

// A happy hour running now: the till sells at its price, so the kiosk's cart, the amount the
// card is charged and the stored order take it too, options on top of the lowered price.
TEST(KioskSubmit, TheHappyHourRunningNowPricesTheKiosksLinesAsAtTheTill)
{
    KioskFixture f;
    const PricingRule rule = happyHourRunningNow(QStringLiteral("hh"), 10);
    f.d.db->hospitality().savePricingRule(rule);

    f.order(KioskOrderType::takeaway, { product(1, "bar", 22) });
    ASSERT_EQ(f.kiosk.cartItems().size(), 1);
    EXPECT_DOUBLE_EQ(f.kiosk.cartItems().first().unitPriceTtc, 19.8);

    ModifierGroup sizes;
    sizes.id = QStringLiteral("taille");
    sizes.max_selections = 1;
    ProductModifier large;
    large.id = QStringLiteral("xl");
    large.group_id = sizes.id;
    large.name = QStringLiteral("Grand");
    large.price_delta = 2.5;
    f.kiosk.openCustomizer(product(2, "hotKitchen", 22));
    f.kiosk.toggleModifier(large, sizes);
    f.kiosk.confirmCustomizer(2);
    ASSERT_EQ(f.kiosk.cartItems().size(), 2);
    EXPECT_DOUBLE_EQ(f.kiosk.cartItems().last().unitPriceTtc, 22.3);
    EXPECT_NEAR(f.kiosk.subtotalTtc(), 64.4, 1e-9);

    f.kiosk.goToPayment();
    f.kiosk.submitOrder(KioskPaymentMethod::card);
    ASSERT_EQ(f.ledger.sales.size(), 1);
    EXPECT_NEAR(f.terminal.charged, 64.4, 1e-9);
    EXPECT_NEAR(f.ledger.sales.first().totalTtc, 64.4, 1e-9);
    EXPECT_NEAR(f.ledger.sales.first().totalHt + f.ledger.sales.first().totalVat, 64.4, 1e-9);

    // Without a rule running, the catalogue's price.
    f.d.db->hospitality().deletePricingRule(rule.id);
    f.order(KioskOrderType::takeaway, { product(1, "bar", 22) });
    EXPECT_DOUBLE_EQ(f.kiosk.cartItems().first().unitPriceTtc, 22);
}

// A counter order that cannot be stored: the customer is told so on the payment step instead
// of tapping a screen that does nothing, and the cart stays for the retry.
TEST(KioskSubmit, AnOrderThatCannotBeStoredSaysSo)
{
    KioskFixture f;
    ASSERT_TRUE(f.d.db->hospitality().getOpenOrderTabs().isEmpty());
    f.d.db->writer()->execute(QStringLiteral("CREATE TRIGGER full_disk BEFORE INSERT ON open_order_tabs BEGIN SELECT RAISE(ABORT,'disque plein'); END"));
    f.order(KioskOrderType::takeaway, { product(1, "bar", 10) });
    f.kiosk.submitOrder(KioskPaymentMethod::counter);
    EXPECT_EQ(f.kiosk.step(), KioskStep::payment);
    EXPECT_EQ(f.kiosk.paymentError().value_or(QString()),
        QStringLiteral("Votre commande n'a pas pu être enregistrée. Veuillez réessayer ou appeler un membre du personnel."));
    EXPECT_EQ(f.kiosk.cartItems().size(), 1);
    EXPECT_TRUE(f.d.db->hospitality().getOpenOrderTabs().isEmpty());
}

namespace {

// The printer keeps the order code each ticket was given.
struct TicketPrinter : KioskPrinting {
    QStringList codes;
    bool printKioskTicket(const QString& orderReference, const QList<CartItem>&, const QString&, const QString&, const QString&, double,
        const std::optional<QString>&, QString*) override
    {
        codes << orderReference;
        return true;
    }
    bool printKitchenTicket(const KitchenOrder&, const QString&, QString*) override { return true; }
};

// What a CODE128 of the kiosk ticket carries: the code's letters and digits.
QString scannedFrom(const QString& code)
{
    QString scanned;
    for (const QChar ch : code)
        if (ch.isLetterOrNumber() && ch.unicode() < 128)
            scanned += ch;
    return scanned;
}

} // namespace

// The cashier scans the counter slip to take the payment: what its barcode carries finds the
// ticket the kiosk kept, under the shop's own fiscal counter.
TEST(KioskSubmit, TheCounterSlipsBarcodeFindsItsTicketAtTheTill)
{
    ProviderDatabase d;
    KioskSalesDatabase sales(*d.db);
    TicketPrinter printer;
    KioskProvider kiosk(*d.db, KioskSettings { 45, false });
    kiosk.setSales(&sales);
    kiosk.setPrinting(&printer);
    for (int order = 0; order < 2; ++order) {
        kiosk.startOrder();
        kiosk.selectOrderType(KioskOrderType::takeaway);
        kiosk.addToCartDirect(product(1 + order, "bar", 10));
        kiosk.goToPayment();
        kiosk.submitOrder(KioskPaymentMethod::counter);
        ASSERT_EQ(kiosk.step(), KioskStep::success);
        ASSERT_EQ(printer.codes.size(), order + 1);
        const QString scanned = scannedFrom(printer.codes.last());
        ASSERT_FALSE(scanned.isEmpty());
        const auto tab = d.db->hospitality().getOpenOrderTabByCallNumber(scanned);
        ASSERT_TRUE(tab) << qPrintable(printer.codes.last());
        EXPECT_EQ(tab->value("id").toString(), kiosk.lastOrderId());
        EXPECT_EQ(tab->value("call_number").toString(), printer.codes.last());
    }
    EXPECT_NE(printer.codes.first(), printer.codes.last());
}

// The kitchen marks a dish sold out while the kiosk's menu, read when it opened, still offers
// it: the order is refused before any card is charged or ticket kept, and goes through once the
// dish is taken off the cart.
TEST(KioskSubmit, ADishSoldOutSinceTheMenuWasReadIsRefusedBeforeTheCardIsCharged)
{
    for (const KioskPaymentMethod method : { KioskPaymentMethod::card, KioskPaymentMethod::counter }) {
        KioskFixture f;
        const Product burger = product(1, "hotKitchen");
        const Product soda = product(2, "bar", 10);
        f.d.db->catalog().upsertProducts({ burger, soda });
        f.order(KioskOrderType::takeaway, { burger, soda });
        f.d.db->hospitality().setProduct86(burger.id, true);

        f.kiosk.submitOrder(method);
        EXPECT_EQ(f.kiosk.step(), KioskStep::payment);
        EXPECT_EQ(f.kiosk.paymentError().value_or(QString()),
            QStringLiteral("Article épuisé : Article 1. Retirez-le de votre panier pour continuer."));
        EXPECT_EQ(f.terminal.payments, 0);
        EXPECT_TRUE(f.ledger.sales.isEmpty());
        EXPECT_TRUE(f.d.db->hospitality().getOpenOrderTabs().isEmpty());
        EXPECT_EQ(f.kiosk.lastCallNumber(), 1);
        EXPECT_EQ(f.kiosk.cartItems().size(), 2);
        EXPECT_TRUE(f.kiosk.isInactivityTimerRunning());

        f.kiosk.removeFromCart(0);
        f.kiosk.submitOrder(method);
        EXPECT_EQ(f.kiosk.step(), KioskStep::success);
        EXPECT_EQ(f.ledger.sales.size() + f.d.db->hospitality().getOpenOrderTabs().size(), 1);
    }
}

namespace {

// The station's settings as the database reads them: its own station code.
struct StationCode : DatabaseSettings {
    QString code;
    explicit StationCode(QString c) : code(std::move(c)) {}
    qint64 warehouseId() const override { return 0; }
    void saveDolibarrWarehouseId(qint64) override {}
    QString stationCode() const override { return code; }
};

} // namespace

// The master numbers the kiosk orders it takes itself on its own "K" sequence; a kiosk station
// counts on its own. The master keeps one ticket per reference, so the station's card sale
// must not come under a reference the master has already given.
TEST(KioskSubmit, AKioskStationsCardSaleIsKeptByTheMasterBesideTheMastersOwnKioskOrders)
{
    ProviderDatabase master;
    SaleOrder masters;
    masters.id = QStringLiteral("master-kiosk-1");
    masters.localRef = master.db->fiscal().nextMonotonicFiscalRef(QStringLiteral("K"));
    masters.createdAt = QDateTime::currentDateTime();
    masters.totalTtc = masters.amountPaid = masters.cardAmount = 10;
    masters.paymentMethod = PaymentMethodType::card;
    masters.orderType = QStringLiteral("kiosk");
    master.db->sales().insertSale(masters);

    for (const QString& code : { QStringLiteral("C01"), QStringLiteral("CB7A2") }) {
        ProviderDatabase station;
        StationCode settings(code);
        station.db->setSettings(&settings);
        KioskSalesDatabase sales(*station.db);
        KioskProvider kiosk(*station.db, KioskSettings { 45, false });
        kiosk.setSales(&sales);
        kiosk.startOrder();
        kiosk.selectOrderType(KioskOrderType::takeaway);
        kiosk.addToCartDirect(product(2, "bar", 10));
        kiosk.goToPayment();
        kiosk.submitOrder(KioskPaymentMethod::card);
        ASSERT_EQ(kiosk.step(), KioskStep::success);
        const std::optional<SaleOrder> sale = station.db->sales().getSaleByRefOrBarcode(kiosk.lastOrderReference());
        ASSERT_TRUE(sale);
        EXPECT_TRUE(sale->localRef.contains(code)) << qPrintable(sale->localRef);
        EXPECT_TRUE(master.db->sales().insertRemoteSaleFromLane(*sale, false).inserted) << qPrintable(sale->localRef);
        station.db->setSettings(nullptr);
    }
}

// A card order is paid before the kitchen sees it: the till's kitchen queue must not tell the
// cashier it awaits payment, and the kitchen orders name the sale they belong to.
TEST(KioskSubmit, TheKitchenOrdersOfACardOrderArePaidAndNameTheirSale)
{
    KioskFixture f;
    f.order(KioskOrderType::takeaway, { product(1, "hotKitchen"), product(2, "bar", 10) });
    f.kiosk.submitOrder(KioskPaymentMethod::card);
    ASSERT_EQ(f.ledger.sales.size(), 1);
    const QList<KitchenOrder> orders = f.d.db->kitchen().getKitchenOrders(true);
    ASSERT_EQ(orders.size(), 2);
    for (const KitchenOrder& order : orders) {
        EXPECT_TRUE(order.isPaid) << qPrintable(order.id);
        EXPECT_EQ(order.saleId.value_or(QString()), f.ledger.sales.first().id);
    }
}
