/*
 * Pays a restaurant check in several parts and compares the tickets, stock, table status and VAT
 * with those of the whole check. SplitTable opens a table's tab in a cart over a test database,
 * and its amountPart and articlePart send the two kinds of request through
 * completePartialSplitCheckout. An amount part that leaves the tab open adds to its
 * paidPartialAmount and moves no stock, while an article part takes quantities off the lines and
 * moves their stock at once. The ticket that closes a tab after amount parts carries the real
 * lines plus negative SPLIT-PART lines for what was already paid, so the stored sales add up to
 * the original check at each VAT rate. The last test changes the stored tab behind the cart's back
 * before paying.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QUuid>

#include "cart_checkout_support.h"
#include "models/kitchen_order.h"
#include "providers/restaurant_provider.h"
#include "core/database/catalog_store.h"
#include "core/database/hospitality_store.h"
#include "core/database/kitchen_store.h"
#include "core/database/sales_store.h"

namespace {

// A table of the floor plan with its check open in a hospitality cart.
struct SplitTable {
    // Members are destroyed in reverse order, so the cart goes first, while the restaurant
    // provider, the station and the database it was built on still exist. Keep this order when
    // adding members.
    ProviderDatabase d;
    CheckoutStation station;
    std::unique_ptr<RestaurantProvider> restaurant;
    std::unique_ptr<CartProvider> cart;

    explicit SplitTable(bool vatDisabled = false)
    {
        clearFloorPlan(*d.db);
        d.db->hospitality().saveFloor(makeFloor(QStringLiteral("f1"), QStringLiteral("Salle")));
        d.db->hospitality().saveTable(makeTable(QStringLiteral("t1"), QStringLiteral("f1"), QStringLiteral("T1")));
        restaurant = std::make_unique<RestaurantProvider>(*d.db);
        restaurant->loadRestaurantData();
        // The settings callback takes vatDisabled by value because the cart keeps using it after
        // the constructor's parameter is gone.
        cart = std::make_unique<CartProvider>(*d.db, [vatDisabled] {
            CartSettings s;
            s.isHospitalityMode = true;
            s.isVatDisabled = vatDisabled;
            return s;
        });
        CartServices services;
        services.restaurant = restaurant.get();
        services.playSound = [](CartSound) {};
        cart->setServices(services);
        cart->setCheckoutServices(station.services());
        drainEvents();
        cart->openOrSwitchToTableTab(makeTable(QStringLiteral("t1"), QStringLiteral("f1"), QStringLiteral("T1")), QStringLiteral("Salle"), 3);
    }

    // Pays a sum without naming articles. A negative handed means the exact amount was given;
    // amountPart(100, 120) asks for a part of 100 with 120 handed over, which leaves 20 of change.
    SaleOrder amountPart(double amount, double handed = -1, const QString& label = QStringLiteral("Part"))
    {
        PartialSplitRequest request;
        request.label = label;
        request.partAmount = amount;
        request.amountPaid = handed < 0 ? amount : handed;
        // The cash amount is the part itself, not the sum handed over, so change is not counted as
        // cash taken for the part.
        request.cashAmount = amount;
        return cart->completePartialSplitCheckout(request);
    }

    // Pays chosen articles by card. The keys are positions in the active tab's current lines and
    // the values are the quantities to pay, so each key must be a valid index at the time of the
    // call.
    SaleOrder articlePart(const QHash<int, double>& quantities)
    {
        PartialSplitRequest request;
        request.removePaidItemsFromTab = true;
        request.qtyToRemoveByIndex = quantities;
        request.label = QStringLiteral("Articles");
        double amount = 0;
        for (auto it = quantities.cbegin(); it != quantities.cend(); ++it) {
            // Works on a copy, so setting the paid quantity leaves the tab's own line alone; the
            // checkout does the removal from qtyToRemoveByIndex. With 3 coffees at 12 and { 0, 1
            // }, the copy holds 1 and adds 12 to the amount.
            CartItem paid = cart->activeTab().items.at(it.key());
            paid.quantity = it.value();
            request.paidItems.append(paid);
            amount += paid.totalTtc();
        }
        request.partAmount = amount;
        request.amountPaid = amount;
        request.cardAmount = amount;
        request.method = PaymentMethodType::card;
        return cart->completePartialSplitCheckout(request);
    }

    // Reads the stored table rather than a provider's copy. The constructor saves one table after
    // clearing the floor plan, so the first one is t1.
    TableStatus tableStatus()
    {
        return d.db->hospitality().getTables().first().status;
    }
};

// Sums the lines of the tickets read back from the database, so it covers what was really written.
// Negative SPLIT-PART lines count too: in the three-part test the 10% rate gets 10, then 10, then
// 30 less 20, which is the tab's 30. The limit of 50 must stay above the number of sales a test
// makes.
RateTotals storedRateTotals(PosDatabase& db)
{
    RateTotals totals;
    for (const SaleOrder& sale : db.sales().getRecentSales(50))
        totals.add(sale.items);
    return totals;
}

void expectSameRates(const RateTotals& actual, const RateTotals& expected)
{
    // Takes the rates of both sides, so a rate found on one side alone is still compared, against
    // the 0 that value() returns for a missing key.
    QSet<qint64> keys;
    for (auto it = expected.ttc.cbegin(); it != expected.ttc.cend(); ++it)
        keys.insert(it.key());
    for (auto it = actual.ttc.cbegin(); it != actual.ttc.cend(); ++it)
        keys.insert(it.key());
    for (const qint64 rate : keys) {
        SCOPED_TRACE(rate);
        EXPECT_NEAR(actual.ttc.value(rate), expected.ttc.value(rate), 0.005);
        EXPECT_NEAR(actual.vat.value(rate), expected.vat.value(rate), 0.005);
    }
}

} // namespace

// The check is 2 x 15 at 10% plus 60 at 20%, 90 in all, paid as three parts of 30. The first two
// must leave the table occupied and the third must close it.
TEST(CartSplit, EqualSharesRecordEachLineOnceAndTheLastReleasesTheTable)
{
    SplitTable t;
    const Product a = stockProduct(*t.d.db, 101, 15, 10);
    const Product b = stockProduct(*t.d.db, 102, 60, 20);
    t.cart->addProduct(a, 2);
    t.cart->addProduct(b);
    // Taken before any payment, since the closing part replaces the tab and its lines.
    RateTotals tab;
    tab.add(t.cart->activeTab().items);
    const QString tabId = t.cart->activeTab().id;

    const SaleOrder first = t.amountPart(30, 30, QStringLiteral("Part 1/3"));
    EXPECT_EQ(t.cart->activeTab().paidPartialAmount, 30);
    EXPECT_NEAR(t.cart->amountDueTtc(), 60, 1e-9);
    // While the tab stays open its parts move no stock: one share line per VAT rate.
    ASSERT_EQ(first.items.size(), 2);
    EXPECT_EQ(first.items.at(0).product.ref, QStringLiteral("SPLIT-PART"));
    EXPECT_EQ(first.items.at(0).product.label, QStringLiteral("Part 1/3 (TVA 10%)"));
    // A part is spread over the rates in proportion to the check: 30 of 90 is a third, so 10 of
    // the 30 at 10% and 20 of the 60 at 20%.
    EXPECT_NEAR(first.items.at(0).totalTtc(), 10, 1e-9);
    EXPECT_NEAR(first.items.at(1).totalTtc(), 20, 1e-9);
    EXPECT_EQ(first.vehicleNote, QStringLiteral("Part 1/3"));
    EXPECT_EQ(first.orderType, QStringLiteral("dineIn"));
    EXPECT_EQ(stockMovementCount(*t.d.db, 101), 0);
    // Queries the row itself, because the cart's own value would not show that the part was saved.
    EXPECT_EQ(t.d.db->writer()->scalar(QStringLiteral("SELECT paid_partial_amount FROM open_order_tabs WHERE id = ?"), { tabId }).toDouble(), 30);

    const SaleOrder second = t.amountPart(30);
    EXPECT_EQ(t.cart->activeTab().paidPartialAmount, 60);
    EXPECT_EQ(t.tableStatus(), TableStatus::occupied);

    // The kitchen order and the table selection are put in place just before the last part, so
    // that closing the check has both to deal with: the order must be tied to the third sale and
    // the selection dropped.
    KitchenOrder sent;
    sent.id = QStringLiteral("k1");
    sent.orderNumber = QStringLiteral("#001");
    sent.tableId = QStringLiteral("t1");
    sent.createdAt = QDateTime::currentDateTime();
    t.d.db->kitchen().saveKitchenOrder(sent);
    t.restaurant->selectTable(t.d.db->hospitality().getTables().first());
    const SaleOrder third = t.amountPart(30);
    EXPECT_FALSE(t.restaurant->selectedTable());
    // Kept for the kitchen, marked paid by the closing part.
    const QList<KitchenOrder> kitchen = t.d.db->kitchen().getKitchenOrders(false);
    ASSERT_EQ(kitchen.size(), 1);
    EXPECT_TRUE(kitchen.first().isPaid);
    EXPECT_EQ(kitchen.first().saleId, third.id);
    EXPECT_NE(kitchen.first().status, KitchenStatus::cancelled);
    EXPECT_EQ(third.totalTtc, 30);
    // Closing leaves a single empty tab with the default title, not an empty tab list.
    EXPECT_EQ(t.cart->tabs().size(), 1);
    EXPECT_EQ(t.cart->activeTab().title, QStringLiteral("Ticket 1"));
    EXPECT_TRUE(t.cart->activeTab().items.isEmpty());
    EXPECT_EQ(t.tableStatus(), TableStatus::free);
    EXPECT_TRUE(t.d.db->hospitality().getOpenOrderTabs().isEmpty());

    // The closing part holds the real lines: each one's stock moves once.
    EXPECT_EQ(t.d.db->catalog().getProductById(101)->stockReel, 48);
    EXPECT_EQ(t.d.db->catalog().getProductById(102)->stockReel, 49);
    EXPECT_EQ(stockMovementCount(*t.d.db, 101), 1);
    EXPECT_EQ(stockMovementCount(*t.d.db, 102), 1);
    // Over the three tickets the amounts and VAT by rate are the tab's.
    expectSameRates(storedRateTotals(*t.d.db), tab);
    // A set drops duplicates, so a size of 3 proves that no two tickets share an id; the next line
    // does the same for references.
    EXPECT_EQ(QSet<QString>({ first.id, second.id, third.id }).size(), 3);
    EXPECT_EQ(QSet<QString>({ first.localRef, second.localRef, third.localRef }).size(), 3);
    EXPECT_EQ(third.dailyCallNumber, 3);
}

// The check is 4 x 15 plus 60, 120 in all. After a part of 50 the ordinary checkout must charge 70
// and not the full total.
TEST(CartSplit, AmountPartThenFullCheckoutChargesTheBalanceAndRecordsTheLinesOnce)
{
    SplitTable t;
    const Product a = stockProduct(*t.d.db, 101, 15, 10);
    const Product b = stockProduct(*t.d.db, 102, 60, 20);
    t.cart->addProduct(a, 4);
    t.cart->addProduct(b);
    RateTotals tab;
    tab.add(t.cart->activeTab().items);

    t.amountPart(50);
    const SaleOrder rest = t.cart->completeCheckout(cashTender(70));
    EXPECT_EQ(rest.totalTtc, 70);
    EXPECT_TRUE(rest.vehicleNote->endsWith(QStringLiteral("Solde après acompte 50.00")));
    double deducted = 0;
    int real = 0;
    for (const CartItem& line : rest.items) {
        // Separates the deduction lines from the articles by their reference. The articles stay at
        // full price, 120, and the deductions bring the ticket down by 50 to 70.
        if (line.product.ref == u"SPLIT-PART")
            deducted += line.totalTtc();
        else
            ++real;
    }
    EXPECT_EQ(real, 2);
    EXPECT_NEAR(deducted, -50, 1e-9);
    EXPECT_EQ(stockMovementCount(*t.d.db, 101), 1);
    EXPECT_EQ(t.d.db->catalog().getProductById(101)->stockReel, 46);
    expectSameRates(storedRateTotals(*t.d.db), tab);
}

// The refusal must change nothing: no parked order is stored, and the tab keeps both its line and
// the 40 already paid out of 100.
TEST(CartSplit, APartlyPaidCheckIsNotParked)
{
    SplitTable t;
    t.cart->addProduct(stockProduct(*t.d.db, 101, 50, 10), 2);
    t.amountPart(40);
    EXPECT_THROW(t.cart->parkCurrentOrder(QStringLiteral("Plus tard")), std::runtime_error);
    EXPECT_TRUE(t.d.db->sales().getParkedOrders().isEmpty());
    EXPECT_NEAR(t.cart->activeTab().paidPartialAmount, 40, 1e-9);
    EXPECT_EQ(t.cart->items().size(), 1);
}

// The check is 120 and 50 is paid, which leaves 70; the discount of 10 brings the ticket to 60.
// The lines must therefore reflect both the earlier part and the discount.
TEST(CartSplit, ALoyaltyDiscountOnTheBalanceComesOffTheLinesOfThatTicket)
{
    SplitTable t;
    t.cart->addProduct(stockProduct(*t.d.db, 101, 100, 20));
    t.cart->addProduct(stockProduct(*t.d.db, 102, 20, 10));
    t.amountPart(50);
    CheckoutRequest request = cashTender(60);
    request.loyaltyDiscountAmount = 10;
    const SaleOrder rest = t.cart->completeCheckout(request);
    EXPECT_EQ(rest.totalTtc, 60);
    // The receipt's VAT table and the reports read the lines: they add up to the ticket.
    double lines = 0;
    for (const CartItem& line : rest.items)
        lines += line.totalTtc();
    EXPECT_NEAR(lines, 60, 0.005);
}

TEST(CartSplit, ArticlePartsTakeTheirQuantitiesOffTheTab)
{
    SplitTable t;
    const Product coffee = stockProduct(*t.d.db, 101, 12, 10);
    const Product water = stockProduct(*t.d.db, 102, 8, 20);
    const Product cake = stockProduct(*t.d.db, 103, 25, 10);
    t.cart->addProduct(coffee, 3);
    t.cart->addProduct(water, 2);
    t.cart->addProduct(cake);

    // One of the three coffees, at index 0. The 12 includes 10% VAT, so the net amount is 12 /
    // 1.1, about 10.91.
    const SaleOrder one = t.articlePart({ { 0, 1 } });
    EXPECT_EQ(one.totalTtc, 12);
    EXPECT_NEAR(one.totalHt, 12 / 1.1, 1e-9);
    EXPECT_EQ(one.paymentMethod, PaymentMethodType::card);
    EXPECT_EQ(t.cart->activeTab().items.at(0).quantity, 2);
    // An article part shrinks the lines instead of counting as an advance; recording it in both
    // places would take it off the balance twice.
    EXPECT_EQ(t.cart->activeTab().paidPartialAmount, 0);
    // Stock starts at 50, so one coffee paid leaves 49, and the two paid next leave 47.
    EXPECT_EQ(t.d.db->catalog().getProductById(101)->stockReel, 49);

    // Both indices are taken from the highest, so removing the cake does not shift the coffee.
    t.articlePart({ { 0, 2 }, { 2, 1 } });
    ASSERT_EQ(t.cart->activeTab().items.size(), 1);
    EXPECT_EQ(t.cart->activeTab().items.first().product.id, 102);
    EXPECT_EQ(t.d.db->catalog().getProductById(101)->stockReel, 47);
    EXPECT_EQ(t.d.db->catalog().getProductById(103)->stockReel, 49);
    EXPECT_EQ(t.tableStatus(), TableStatus::occupied);

    // The water was at index 1 and is now at 0, because the coffee and cake lines are gone. Paying
    // its 2 units empties the tab, and that alone closes it and frees the table.
    t.articlePart({ { 0, 2 } });
    EXPECT_TRUE(t.cart->activeTab().items.isEmpty());
    EXPECT_EQ(t.cart->activeTab().title, QStringLiteral("Ticket 1"));
    EXPECT_EQ(t.tableStatus(), TableStatus::free);
    EXPECT_EQ(t.d.db->catalog().getProductById(102)->stockReel, 48);
}

// The balance is 2 x 45 = 90, yet the part is 100 and 120 is handed over. The ticket keeps the
// 100, and the change is counted from that amount: 120 - 100 = 20.
TEST(CartSplit, FreeAmountAboveTheBalanceClosesAndGivesChange)
{
    SplitTable t;
    t.cart->addProduct(stockProduct(*t.d.db, 101, 45, 10), 2);
    const SaleOrder sale = t.amountPart(100, 120);
    EXPECT_EQ(sale.totalTtc, 100);
    EXPECT_EQ(sale.changeGiven, 20);
    EXPECT_EQ(sale.amountPaid, 120);
    // The 10 above the balance stays in the ticket's total and is not booked as a tip.
    EXPECT_EQ(sale.tipAmount, 0);
    EXPECT_EQ(sale.discountTotal, 0);
    EXPECT_TRUE(t.cart->activeTab().items.isEmpty());
    EXPECT_EQ(t.tableStatus(), TableStatus::free);
    EXPECT_EQ(t.d.db->catalog().getProductById(101)->stockReel, 48);
}

TEST(CartSplit, LastPartCanSendTheTableToCleaning)
{
    SplitTable t;
    // The cart received its services in the SplitTable constructor, so this change counts only if
    // the setting is looked up at checkout and not copied earlier.
    t.station.settings.moveTableToCleaningAfterPay = true;
    t.cart->addProduct(stockProduct(*t.d.db, 101, 45, 10));
    t.amountPart(45);
    EXPECT_EQ(t.tableStatus(), TableStatus::paidCleaning);
    EXPECT_TRUE(t.d.db->hospitality().getOpenOrderTabs().isEmpty());
}

// The products carry 10% and 20%, but the exempt setting must override both, so the amount without
// VAT equals the amount paid.
TEST(CartSplit, VatExemptPartHasNoVatAndARateOfZero)
{
    SplitTable t(true);
    t.cart->addProduct(stockProduct(*t.d.db, 101, 30, 10));
    t.cart->addProduct(stockProduct(*t.d.db, 102, 60, 20));
    const SaleOrder sale = t.amountPart(30);
    EXPECT_EQ(sale.totalVat, 0);
    EXPECT_EQ(sale.totalHt, 30);
    // With every line at rate 0 there is one rate to share over, hence one line instead of the two
    // a taxed check would give.
    ASSERT_EQ(sale.items.size(), 1);
    EXPECT_EQ(sale.items.first().effectiveVatRate(), 0);
    EXPECT_EQ(sale.items.first().product.id, -9800);
    EXPECT_EQ(sale.items.first().product.category, QStringLiteral("Division Addition"));
}

TEST(CartSplit, RepeatedPartAfterAFailedWriteReusesItsSaleAndSurvivesARestart)
{
    SplitTable t;
    t.cart->addProduct(stockProduct(*t.d.db, 101, 30, 10), 3);
    // The trigger aborts any insert into sales, which makes the write fail inside the database
    // while the rest of the checkout runs as usual.
    t.d.db->writer()->execute(QStringLiteral("CREATE TRIGGER refuse_sale BEFORE INSERT ON sales BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    EXPECT_ANY_THROW(t.amountPart(30));
    // A part whose sale was not written must not count as paid, or the check would be 30 short.
    EXPECT_EQ(t.cart->activeTab().paidPartialAmount, 0);
    t.d.db->writer()->execute(QStringLiteral("DROP TRIGGER refuse_sale"));

    const SaleOrder sale = t.amountPart(30);
    // Same sale as the failed attempt: its reference and call number were not drawn again.
    EXPECT_TRUE(sale.localRef.endsWith(QStringLiteral("-000001")));
    EXPECT_EQ(sale.dailyCallNumber, 1);
    EXPECT_EQ(t.d.db->sales().getRecentSales(5).size(), 1);

    // After a restart the check comes back with the part already paid.
    CartProvider restarted(*t.d.db, [] {
        CartSettings s;
        s.isHospitalityMode = true;
        return s;
    });
    // The second provider works on the same database but has its own memory, so what it finds for
    // t1 comes from the stored rows. Of the check of 90 it must see 30 already paid, with the line
    // still there.
    restarted.loadPersistedOpenTabs();
    const std::optional<OrderTab> reloaded = restarted.findTabForTable(QStringLiteral("t1"));
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->paidPartialAmount, 30);
    EXPECT_EQ(reloaded->items.size(), 1);
}

// With an amount of 0 the default handed value makes the sum paid 0 too. The request must be
// refused before a sale is stored.
TEST(CartSplit, RefusesAPartOfNothing)
{
    SplitTable t;
    t.cart->addProduct(stockProduct(*t.d.db, 101, 30, 10));
    EXPECT_THROW(t.amountPart(0), std::runtime_error);
    EXPECT_TRUE(t.d.db->sales().getRecentSales(5).isEmpty());
}

// Amount parts are deducted on the closing ticket at the rates they were taken at: those of the
// whole check, not of what an article part leaves on it.
TEST(CartSplit, ArticlePartClosingAfterAmountPartsDeductsAtTheChecksRates)
{
    // The articles map a line index to the quantity paid, as in articlePart.
    struct Case {
        const char* name;
        double amountFirst;
        QHash<int, double> articles;
    };
    // The check is 30 at 10% plus 60 at 20%. In the first case the advance of 60 was 20 and 40, so
    // the closing ticket must net 10 and 20, even though one article is picked. In the second the
    // advance of 30 was 10 and 20, and the articles worth 90 are cut to the remaining 60, which
    // nets 20 and 40.
    const QList<Case> cases {
        { "article part leaves a line", 60, { { 0, 1 } } },
        { "article part takes every line", 30, { { 0, 1 }, { 1, 1 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplitTable t;
        t.cart->addProduct(stockProduct(*t.d.db, 101, 30, 10));
        t.cart->addProduct(stockProduct(*t.d.db, 102, 60, 20));
        RateTotals tab;
        tab.add(t.cart->activeTab().items);

        t.amountPart(c.amountFirst);
        // What is left to pay: the articles' part is cut to the balance.
        PartialSplitRequest request;
        request.removePaidItemsFromTab = true;
        request.qtyToRemoveByIndex = c.articles;
        request.label = QStringLiteral("Articles");
        // The lines are copied whole, which is right here because each holds a quantity of 1, the
        // same as the quantity asked for.
        for (auto it = c.articles.cbegin(); it != c.articles.cend(); ++it)
            request.paidItems.append(t.cart->activeTab().items.at(it.key()));
        // Built by hand instead of through articlePart, which would ask for the articles' full
        // price rather than the balance.
        request.partAmount = 90 - c.amountFirst;
        request.amountPaid = request.partAmount;
        request.cashAmount = request.partAmount;
        const SaleOrder closing = t.cart->completePartialSplitCheckout(request);
        EXPECT_TRUE(t.d.db->hospitality().getOpenOrderTabs().isEmpty());

        double linesTotal = 0;
        for (const CartItem& line : closing.items)
            linesTotal += line.totalTtc();
        EXPECT_NEAR(linesTotal, closing.totalTtc, 0.005);
        expectSameRates(storedRateTotals(*t.d.db), tab);
        // The tickets' own VAT adds up to the check's as well.
        double vat = 0;
        for (const SaleOrder& sale : t.d.db->sales().getRecentSales(5))
            vat += sale.totalVat;
        // The keys are the rates in tenths of a percent: 100 for 10% and 200 for 20%.
        EXPECT_NEAR(vat, tab.vat.value(100) + tab.vat.value(200), 0.01);
        // Both products lose one unit in both cases, including the one not picked in the first:
        // the ticket that closes the check records all its remaining lines.
        EXPECT_EQ(t.d.db->catalog().getProductById(101)->stockReel, 49);
        EXPECT_EQ(t.d.db->catalog().getProductById(102)->stockReel, 49);
    }
}

// Another station adds a line to the shared check just before this station takes a payment on
// it, without this station having heard of it yet.
namespace {

// Changes the stored tab directly, leaving the cart's own lines as they were. It dereferences the
// row for t1, so the table must already have a stored tab.
void dessertAddedElsewhere(SplitTable& t)
{
    QVariantMap row = *t.d.db->hospitality().getOpenOrderTabForTable(QStringLiteral("t1"));
    QList<CartItem> lines = t.cart->activeTab().items;
    CartItem::Init init;
    init.lineId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    lines.append(CartItem(stockProduct(*t.d.db, 109, 20, 10), 1, init));
    row.insert(QStringLiteral("items_json"), CartItem::encodeLineList(lines));
    // Sends the version just read from the row, as a station working from the latest state would.
    t.d.db->hospitality().saveOpenOrderTabRowWithCas(row, lines, row.value(QStringLiteral("tab_version")).toLongLong(), true);
}

bool holdsProduct(const QList<CartItem>& lines, qint64 productId)
{
    return std::any_of(lines.cbegin(), lines.cend(), [&](const CartItem& line) { return line.product.id == productId; });
}

// Looks for the product in the row's stored JSON, not in the cart. Missing or unreadable JSON
// gives an empty array, so the answer is then false.
bool rowHoldsProduct(const QVariantMap& row, qint64 productId)
{
    const QJsonArray lines = QJsonDocument::fromJson(row.value(QStringLiteral("items_json")).toString().toUtf8()).array();
    return std::any_of(lines.cbegin(), lines.cend(), [&](const QJsonValue& line) { return line[QStringLiteral("product_id")].toInteger() == productId; });
}

} // namespace

// Both outcomes are accepted: the payment may go through at once or be refused by an exception.
// What must hold either way is that the other station's dessert survives and that one payment
// leaves one sale.
TEST(CartSplit, PaymentOnACheckChangedByAnotherStationNeverDropsTheirLine)
{
    {
        SCOPED_TRACE("amount part");
        SplitTable t;
        t.cart->addProduct(stockProduct(*t.d.db, 101, 30, 10), 3);
        drainEvents();
        dessertAddedElsewhere(t);
        try {
            t.amountPart(30);
        } catch (const std::exception&) {
            // Refused for a check that moved on; taken again on the check as it now stands.
            EXPECT_TRUE(t.d.db->sales().getRecentSales(5).isEmpty());
            // Lets the pending change reach the cart before the second try, which would otherwise
            // start from the same outdated lines.
            drainEvents();
            t.amountPart(30);
        }
        drainEvents();
        const QVariantMap row = *t.d.db->hospitality().getOpenOrderTabForTable(QStringLiteral("t1"));
        // Exactly 30, not 60: a refused first attempt must leave no trace in the amount paid.
        EXPECT_EQ(row.value(QStringLiteral("paid_partial_amount")).toDouble(), 30);
        EXPECT_TRUE(rowHoldsProduct(row, 109));
        EXPECT_TRUE(holdsProduct(t.cart->activeTab().items, 109));
        EXPECT_EQ(t.d.db->sales().getRecentSales(5).size(), 1);
    }
    {
        SCOPED_TRACE("full checkout");
        SplitTable t;
        t.cart->addProduct(stockProduct(*t.d.db, 101, 30, 10), 3);
        drainEvents();
        dessertAddedElsewhere(t);
        SaleOrder sale;
        try {
            sale = t.cart->completeCheckout(cashTender(90));
        } catch (const std::exception&) {
            EXPECT_TRUE(t.d.db->sales().getRecentSales(5).isEmpty());
            drainEvents();
            // The check now includes the dessert, so the cash due is 3 x 30 + 20 = 110 instead of
            // 90.
            sale = t.cart->completeCheckout(cashTender(110));
        }
        // The dessert is either paid with the check or still open on the table, never dropped.
        const bool paid = holdsProduct(sale.items, 109);
        // The row may be gone because a full checkout closes the tab, so it is tested before its
        // lines are read.
        const std::optional<QVariantMap> row = t.d.db->hospitality().getOpenOrderTabForTable(QStringLiteral("t1"));
        EXPECT_TRUE(paid || (row && rowHoldsProduct(*row, 109)));
    }
}
