/*
 * Checks how a cart's lines become kitchen orders and printed tickets. A dispatch groups what is
 * still unsent by station, stores the orders, marks the lines with the quantity sent and then asks
 * for station tickets, while firing a course prints through a callback of its own. The tests build
 * a KitchenCart, fill it with add() and compare the returned orders, the cart's marks, the
 * database rows and the recorded prints, which have to agree. The last test replaces the recording
 * printers with a real PrinterService and a failed-print queue.
 */
#include <gtest/gtest.h>

#include "test_support.h"

#include <QTcpServer>
#include <QTest>

#include "cart_kitchen_test_support.h"
#include "core/hardware/print_queue_service.h"
#include "core/hardware/printer_service.h"
#include "utils/json_text.h"
#include "core/database/hospitality_store.h"
#include "core/database/kitchen_store.h"

namespace {

// Keeps the order's own item sequence, so comparing the result checks the sorting by course as
// well as which dishes are present.
QStringList labels(const KitchenOrder& order)
{
    QStringList out;
    for (const KitchenOrderItem& item : order.items)
        out << item.productLabel;
    return out;
}

} // namespace

// Six lines end up as two orders. Tarte and Thé name the hot kitchen themselves, Tajine and Frites
// name no station and join them there, Coca goes to the bar, and Eau, whose station is "aucune",
// is in neither order.
TEST(CartKitchenDispatch, TableOrderOnePerStationCoursesSortedLinesMarkedAndTableSent)
{
    KitchenCart k;
    k.openTable();
    k.add(QStringLiteral("Tarte"), 1, CourseType::dessert, QStringLiteral("Plats"), QStringLiteral("hotKitchen"));
    k.add(QStringLiteral("Tajine"), 2, CourseType::main);
    k.add(QStringLiteral("Coca"), 1, CourseType::drinks, QStringLiteral("Boissons"));
    k.add(QStringLiteral("Frites"), 1, CourseType::side);
    // The station set on the product wins over what the drink would get by itself: Coca, also a
    // drink, goes to the bar, but this one is expected on the hot kitchen's ticket.
    k.add(QStringLiteral("Thé"), 1, CourseType::drinks, QStringLiteral("Plats"), QStringLiteral("hotKitchen"));
    k.add(QStringLiteral("Eau"), 1, CourseType::drinks, QStringLiteral("Boissons"), QStringLiteral("aucune"));

    // The spaces around the name are there on purpose: the order below must carry it trimmed, as
    // "Karim".
    const QList<KitchenOrder> orders = k.cart->dispatchCurrentTabToKitchen(false, QStringLiteral(" Karim "));
    // A fatal check, because the lines after it index both orders.
    ASSERT_EQ(orders.size(), 2);
    EXPECT_NE(orders[0].id, orders[1].id);
    // The orders of one dispatch share their creation time and differ by id and station.
    EXPECT_EQ(orders[0].createdAt, orders[1].createdAt);
    EXPECT_EQ(orders[0].station, KitchenStation::hotKitchen);
    EXPECT_EQ(orders[1].station, KitchenStation::bar);
    // The lines were added as Tarte, Tajine, Frites, Thé. They come out by course: drinks, main,
    // side, dessert.
    EXPECT_EQ(labels(orders[0]), (QStringList { "Thé", "Tajine", "Frites", "Tarte" }));
    const KitchenOrder& hot = orders[0];
    // The order number of a table order is the table's number, "5" in the fixture, and not its id
    // "T1".
    EXPECT_EQ(hot.orderNumber, QStringLiteral("5"));
    EXPECT_EQ(hot.orderType, QStringLiteral("dineIn"));
    EXPECT_EQ(hot.tableId, QStringLiteral("T1"));
    EXPECT_EQ(hot.floorName, QStringLiteral("Salle"));
    EXPECT_EQ(hot.serverName, QStringLiteral("Karim"));
    EXPECT_FALSE(hot.tentNumber.has_value());
    EXPECT_FALSE(hot.generalNotes.has_value());
    EXPECT_FALSE(hot.showOnTv);
    EXPECT_DOUBLE_EQ(hot.items[1].quantity, 2.0);

    EXPECT_EQ(k.count(QStringLiteral("SELECT COUNT(*) FROM kitchen_orders")), 2);
    // Four hot kitchen lines and one for the bar. The sixth cart line, Eau, is not stored.
    EXPECT_EQ(k.count(QStringLiteral("SELECT COUNT(*) FROM kitchen_order_items")), 5);
    ASSERT_EQ(k.tickets.size(), 2u);
    EXPECT_EQ(k.tickets[0].station, QStringLiteral("hotKitchen"));
    EXPECT_EQ(k.tickets[1].station, QStringLiteral("bar"));
    EXPECT_EQ(k.tickets[0].width, PaperSizeWidth::mm58);
    EXPECT_EQ(k.d.db->hospitality().getTable(QStringLiteral("T1"))->status, TableStatus::kitchenSent);

    // Eau keeps a mark of 0 because it went nowhere, while the others are marked with their full
    // quantity.
    for (const CartItem& line : k.cart->items())
        EXPECT_DOUBLE_EQ(line.sentToKitchenQty, line.product.label == u"Eau" ? 0.0 : line.quantity) << line.product.label.toStdString();
    // Still 0 although Eau has a mark of 0: a line without a station does not count as waiting for
    // the kitchen.
    EXPECT_EQ(k.cart->unsentKitchenCount(), 0);
    // The stored check carries the marks too: a restart does not send the food again.
    const auto row = k.d.db->hospitality().getOpenOrderTabForTable(QStringLiteral("T1"));
    ASSERT_TRUE(row.has_value());
    for (const QVariant& line : JsonText::parse(row->value("items_json").toString().toUtf8()).toList()) {
        const QVariantMap map = line.toMap();
        EXPECT_DOUBLE_EQ(map.value("sent_to_kitchen_qty").toDouble(), map.value("product_label").toString() == u"Eau" ? 0.0 : map.value("quantity").toDouble());
    }

    // The marks alone stop a repeat: with nothing left to send, the second call returns an empty
    // list and stores no further order.
    EXPECT_TRUE(k.cart->dispatchCurrentTabToKitchen(false, QString()).isEmpty());
    EXPECT_EQ(k.count(QStringLiteral("SELECT COUNT(*) FROM kitchen_orders")), 2);
}

// The lines begin in different states: partly sent, held, a half portion, and one that no station
// prepares. The test then follows the marks through a plain dispatch and a forced resend.
TEST(CartKitchenDispatch, QuantitiesToFireHoldsAndCounts)
{
    KitchenCart k;
    // 3 ordered with 2 already sent, so 1 is left to fire.
    k.add(QStringLiteral("Tajine"), 3, CourseType::main, QStringLiteral("Plats"), std::nullopt, 2);
    k.add(QStringLiteral("Couscous"), 0.5, CourseType::main, QStringLiteral("Plats"), std::nullopt, 0, true);
    k.add(QStringLiteral("Pastilla"), 1, CourseType::main, QStringLiteral("Plats"), std::nullopt, 0, true);
    k.add(QStringLiteral("Harira"), 0.5, CourseType::starter);
    k.add(QStringLiteral("Eau"), 1, CourseType::drinks, QStringLiteral("Boissons"), QStringLiteral("none"));

    // The count goes by quantity and is a whole number: 0.5 + 1 held reads as 2. The list on the
    // next line has 2 entries because it goes by line.
    EXPECT_EQ(k.cart->heldItemsCount(), 2);
    EXPECT_EQ(k.cart->heldItems().size(), 2);
    EXPECT_EQ(k.cart->unsentKitchenItems().size(), 2); // Tajine's 1 and Harira's 0.5
    // 1 + 0.5 left to send reads as 2 here too.
    EXPECT_EQ(k.cart->unsentKitchenCount(), 2);

    // A held line stays back from a plain dispatch.
    k.cart->toggleItemHeld(3);
    k.cart->dispatchCurrentTabToKitchen(false, QString());
    EXPECT_DOUBLE_EQ(k.cart->items().at(3).sentToKitchenQty, 0.0);
    // The mark is a running total and not the size of the last dispatch: 2 + 1 = 3.
    EXPECT_DOUBLE_EQ(k.cart->items().at(0).sentToKitchenQty, 3.0);
    // A fully sent line cannot be held.
    k.cart->toggleItemHeld(0);
    EXPECT_FALSE(k.cart->items().at(0).isHeld);
    // Releases Harira again. Without this the resend below would pass it over and return one order
    // instead of two.
    k.cart->toggleItemHeld(3);
    EXPECT_FALSE(k.cart->items().at(3).isHeld);

    // A forced resend ignores the marks. With triggerPrint off, the orders are still made and
    // returned but no ticket is asked for.
    KitchenDispatchOptions resend;
    resend.forceResendAll = true;
    resend.triggerPrint = false;
    // Drops the tickets of the first dispatch, so the emptiness check below speaks for the resend
    // alone.
    k.tickets.clear();
    const QList<KitchenOrder> again = k.cart->dispatchCurrentTabToKitchen(false, QString(), resend);
    ASSERT_EQ(again.size(), 2); // hot kitchen (Tajine), cold kitchen (Harira)
    // The whole quantity of 3 goes out again, though the line was already fully sent.
    EXPECT_DOUBLE_EQ(again[0].items[0].quantity, 3.0);
    EXPECT_TRUE(k.tickets.empty());
    // Forcing a resend does not release holds: with includeHeld false, Couscous stays back.
    EXPECT_TRUE(k.cart->items().at(1).isHeld);
}

// Without a table, the order is identified by the ticket's call number, which serves both as order
// number and as tent number. The second half switches the same ticket to takeaway to show what
// depends on the service type.
TEST(CartKitchenDispatch, CounterOrderCarriesCallNumberCustomerAndScreenFlag)
{
    KitchenCart k;
    k.cart->setTabCallNumber(QStringLiteral("#007"));
    Customer customer;
    customer.id = 42;
    customer.name = QStringLiteral("Samira");
    k.cart->selectCustomer(customer);
    k.add(QStringLiteral("Tajine"), 1, CourseType::main);
    // QList::value gives a default order when the list is empty, so a dispatch that sent nothing
    // fails the comparisons below instead of reading out of range.
    KitchenOrder order = k.cart->dispatchCurrentTabToKitchen(false, QString()).value(0);
    EXPECT_EQ(order.orderNumber, QStringLiteral("#007"));
    EXPECT_EQ(order.tentNumber, QStringLiteral("#007"));
    // No server name was passed, so the cashier's name takes its place.
    EXPECT_EQ(order.serverName, k.cart->cashierName());
    EXPECT_EQ(order.generalNotes, QStringLiteral("Client: Samira"));
    EXPECT_FALSE(order.showOnTv); // dine-in counter order, setting off
    // The ticket it was sent for travels and is stored with it: another till's "#007" is not this one.
    EXPECT_EQ(order.tabId.value_or(QString()), k.cart->activeTab().id);
    EXPECT_EQ(k.d.db->kitchen().getKitchenOrder(order.id)->tabId.value_or(QString()), k.cart->activeTab().id);
    EXPECT_EQ(order.toNetworkMap().value(QStringLiteral("tab_id")).toString(), k.cart->activeTab().id);

    k.cart->setTabServiceType(QStringLiteral("takeaway"));
    k.add(QStringLiteral("Pastilla"), 1, CourseType::main);
    // Tajine was marked by the first dispatch, so this order holds Pastilla alone.
    order = k.cart->dispatchCurrentTabToKitchen(false, QString()).value(0);
    EXPECT_EQ(order.orderType, QStringLiteral("takeaway"));
    // A takeaway order is shown on the screen even though showDineInCounterOnTv is off in the
    // fixture. That setting matters for dine-in counter orders.
    EXPECT_TRUE(order.showOnTv);
    EXPECT_EQ(labels(order), QStringList { "Pastilla" });
}

// Even with held lines included, a cart whose one line has no station gives no order, no row and
// no change signal.
TEST(CartKitchenDispatch, OnlySkippedLinesGiveNothing)
{
    KitchenCart k;
    k.add(QStringLiteral("Eau"), 1, CourseType::drinks, QStringLiteral("Boissons"), QStringLiteral("none"));
    int changes = 0;
    // Connected after the line was added, so the counter covers the dispatch and not the setup.
    QObject::connect(k.cart.get(), &CartProvider::changed, [&] { ++changes; });
    EXPECT_TRUE(k.cart->dispatchCurrentTabToKitchen(true, QString()).isEmpty());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(k.count(QStringLiteral("SELECT COUNT(*) FROM kitchen_orders")), 0);
}

// The orders of a dispatch are stored together or not at all. Were the hot kitchen's order kept
// when the bar's fails, the retry would cook Tajine twice; were the lines marked before the write
// succeeds, the retry would send nothing.
TEST(CartKitchenDispatch, ABrokenSecondStationWriteSendsNothingAndARetrySendsEachDishOnce)
{
    KitchenCart k;
    k.openTable();
    k.add(QStringLiteral("Tajine"), 2, CourseType::main);
    k.add(QStringLiteral("Coca"), 1, CourseType::drinks, QStringLiteral("Boissons"));
    // The trigger refuses bar orders and lets the hot kitchen's through, so the failure strikes
    // with one of the two orders acceptable.
    k.d.db->writer()->execute(QStringLiteral("CREATE TRIGGER break_bar BEFORE INSERT ON kitchen_orders WHEN NEW.station = 'bar' "
                                              "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));

    EXPECT_ANY_THROW(k.cart->dispatchCurrentTabToKitchen(false, QString()));
    // Zero and not one: the hot kitchen's order is rolled back with the bar's.
    EXPECT_EQ(k.count(QStringLiteral("SELECT COUNT(*) FROM kitchen_orders")), 0);
    EXPECT_TRUE(k.tickets.empty());
    // 2 Tajine and 1 Coca are still waiting, as before the attempt.
    EXPECT_EQ(k.cart->unsentKitchenCount(), 3);

    k.d.db->writer()->execute(QStringLiteral("DROP TRIGGER break_bar"));
    EXPECT_EQ(k.cart->dispatchCurrentTabToKitchen(false, QString()).size(), 2);
    EXPECT_TRUE(k.cart->dispatchCurrentTabToKitchen(false, QString()).isEmpty());
    // One row for the dish across all three calls, so neither the failed attempt nor the empty
    // last one left a copy.
    EXPECT_EQ(k.count(QStringLiteral("SELECT COUNT(*) FROM kitchen_order_items WHERE product_label = 'Tajine'")), 1);
    EXPECT_EQ(k.count(QStringLiteral("SELECT COUNT(*) FROM kitchen_order_items WHERE product_label = 'Coca'")), 1);
    EXPECT_EQ(k.tickets.size(), 2u);
}

// With no course given, firing picks the earliest course that has a held line. Here starter comes
// before main, although the main dish was added first.
TEST(CartKitchenDispatch, FiringTheFirstHeldCourse)
{
    KitchenCart k;
    k.openTable();
    k.add(QStringLiteral("Tajine"), 2, CourseType::main, QStringLiteral("Plats"), std::nullopt, 0, true);
    k.add(QStringLiteral("Salade"), 1, CourseType::starter, QStringLiteral("Entrées"), std::nullopt, 0, true);
    k.add(QStringLiteral("Briouates"), 1, CourseType::starter, QStringLiteral("Entrées"));

    // Nothing is held for dessert, so the call returns no order and leaves the holds alone for the
    // next call.
    EXPECT_TRUE(k.cart->fireHeldCourse(CourseType::dessert, QStringLiteral("Karim")).isEmpty());
    const QList<KitchenOrder> orders = k.cart->fireHeldCourse(std::nullopt, QStringLiteral("Karim"));
    ASSERT_EQ(orders.size(), 1);
    // Briouates was never held, but it is an unsent starter and leaves with the rest of its
    // course.
    EXPECT_EQ(labels(orders[0]), (QStringList { "Salade", "Briouates" }));
    // A fired course prints one course ticket in place of the station tickets.
    EXPECT_TRUE(k.tickets.empty());
    ASSERT_EQ(k.fires.size(), 1u);
    EXPECT_EQ(k.fires[0].course, CourseType::starter);
    EXPECT_EQ(k.fires[0].label, QStringLiteral("Table 5"));
    EXPECT_EQ(k.fires[0].items.size(), 2u);
    EXPECT_TRUE(k.cart->items().at(0).isHeld);
    EXPECT_FALSE(k.cart->items().at(1).isHeld);
    // Tajine is the one held line left, and its quantity of 2 is what gets counted.
    EXPECT_EQ(k.cart->heldItemsCount(), 2);
}

// Covers the line editor: course, options, note and quantity are replaced in one call, and the
// return value tells whether the line existed.
TEST(CartKitchenLines, CourseModifiersNoteAndQuantity)
{
    KitchenCart k;
    k.add(QStringLiteral("Burger"), 1, CourseType::main, QStringLiteral("Plats"), std::nullopt, 0, false, 40);
    k.cart->setItemDiscount(0, DiscountType::percentage, 10);
    ProductModifier cheese;
    cheese.name = QStringLiteral("Fromage");
    cheese.price_delta = 5;
    ProductModifier bacon;
    bacon.name = QStringLiteral("Bacon");
    bacon.price_delta = 5;

    // The cart has one line, so index 3 is out of range and the call reports false.
    EXPECT_FALSE(k.cart->updateItemModifiersAndCourse(3, CourseType::main, {}, QString(), 1));
    EXPECT_TRUE(k.cart->updateItemModifiersAndCourse(0, CourseType::starter, {cheese, bacon}, QStringLiteral("  bien cuit "), 2));
    const CartItem line = k.cart->items().at(0);
    EXPECT_DOUBLE_EQ(line.quantity, 2);
    // The base price of 40 plus two options at 5 makes 50. The 10 % discount set earlier still
    // applies to the new price, giving 45.
    EXPECT_DOUBLE_EQ(line.unitPriceTtc, 50);
    EXPECT_DOUBLE_EQ(line.unitPriceDiscountedTtc(), 45);
    EXPECT_EQ(line.course, CourseType::starter);
    EXPECT_EQ(line.note, QStringLiteral("bien cuit"));
    EXPECT_EQ(line.selectedModifiers.size(), 2);

    // A note of spaces trims to nothing and clears the field, so no blank note is stored.
    EXPECT_TRUE(k.cart->updateItemModifiersAndCourse(0, CourseType::main, {}, QStringLiteral("   "), 2));
    EXPECT_FALSE(k.cart->items().at(0).note.has_value());
    k.cart->setItemCourse(0, CourseType::dessert);
    EXPECT_EQ(k.cart->items().at(0).course, CourseType::dessert);
    // A quantity of zero removes the line and edits no other.
    k.add(QStringLiteral("Frites"), 1, CourseType::side);
    // Removing Burger moves Frites to index 0. The checks below make sure the cheese and the
    // course meant for the removed line do not land on it.
    EXPECT_TRUE(k.cart->updateItemModifiersAndCourse(0, CourseType::main, {cheese}, QString(), 0));
    ASSERT_EQ(k.cart->items().size(), 1);
    EXPECT_EQ(k.cart->items().at(0).product.label, QStringLiteral("Frites"));
    EXPECT_TRUE(k.cart->items().at(0).selectedModifiers.isEmpty());
}

namespace {

// Lives outside the test because a Qt message handler is a plain function pointer and cannot
// capture a local list. The test clears it before use.
QStringList g_messages;

// Keeps the text alone. While it is installed, nothing is passed on to the previous handler.
void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages << message;
}

} // namespace

// Once the orders are stored, the kitchen's record stands whatever the printer does: a failed
// print is logged and does not reopen the lines. Both print paths are tried, the course ticket and
// the station ticket.
TEST(CartKitchenDispatch, APrintFailureIsLoggedAndTheLinesStaySent)
{
    KitchenCart k;
    k.printsFail = true;
    k.openTable();
    k.add(QStringLiteral("Tajine"), 1, CourseType::main, QStringLiteral("Plats"), std::nullopt, 0, true);
    g_messages.clear();
    // The earlier handler is kept so it can be put back, otherwise later tests would go on logging
    // into the list.
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    const QList<KitchenOrder> orders = k.cart->fireHeldCourse(std::nullopt, QStringLiteral("Karim"));
    k.add(QStringLiteral("Coca"), 1, CourseType::drinks, QStringLiteral("Boissons"));
    k.cart->dispatchCurrentTabToKitchen(false, QString());
    // Runs before the handler is restored, so messages that arrive through the event loop are
    // still caught.
    drainEvents();
    qInstallMessageHandler(previous);

    EXPECT_EQ(orders.size(), 1);
    EXPECT_EQ(k.cart->unsentKitchenCount(), 0);
    EXPECT_TRUE(g_messages.contains(QStringLiteral("[CartProvider] Course fire print error: Imprimante hors ligne")));
    EXPECT_TRUE(g_messages.contains(QStringLiteral("[CartProvider] Kitchen station print error (bar): Imprimante hors ligne")));
}

// A dispatch can be aimed at a ticket other than the one on screen. It must take its lines from
// that ticket, mark them there and leave the active one alone.
TEST(CartKitchenDispatch, HeldLinesWithIncludeHeldAndATabThatIsNotActive)
{
    KitchenCart k;
    k.openTable();
    k.add(QStringLiteral("Tajine"), 2, CourseType::main, QStringLiteral("Plats"), std::nullopt, 0, true);
    k.add(QStringLiteral("Harira"), 1, CourseType::starter);
    // A copy of the table's ticket, taken before the new tab becomes the active one.
    const OrderTab table = k.cart->activeTab();
    k.cart->addNewTab();
    k.add(QStringLiteral("Pastilla"), 1, CourseType::main);

    KitchenDispatchOptions options;
    options.targetTab = table;
    const QList<KitchenOrder> orders = k.cart->dispatchCurrentTabToKitchen(true, QStringLiteral("Karim"), options);
    ASSERT_EQ(orders.size(), 2); // cold kitchen (Harira), hot kitchen (Tajine)
    EXPECT_EQ(orders[0].tableId, QStringLiteral("T1"));
    EXPECT_EQ(k.count(QStringLiteral("SELECT COUNT(*) FROM kitchen_order_items WHERE product_label = 'Pastilla'")), 0);
    // The table's own lines are marked, the active ticket is left as it was.
    const OrderTab sent = *k.cart->findTabForTable(QStringLiteral("T1"));
    // With held lines included, a hold ends when its line is sent, so Tajine is both marked and
    // released.
    for (const CartItem& line : sent.items) {
        EXPECT_DOUBLE_EQ(line.sentToKitchenQty, line.quantity) << line.product.label.toStdString();
        EXPECT_FALSE(line.isHeld);
    }
    // This is Pastilla on the active ticket, still unsent.
    EXPECT_EQ(k.cart->unsentKitchenCount(), 1);
    EXPECT_EQ(k.d.db->hospitality().getTable(QStringLiteral("T1"))->status, TableStatus::kitchenSent);
}

// The dispatch's marks move the counter ticket's stored version on; the cart follows, so its
// next save is no conflict and nothing of the ticket is merged or lost.
TEST(CartKitchenDispatch, CounterTicketFollowsTheVersionItsDispatchWrote)
{
    KitchenCart k;
    k.cart->openOrSwitchToCounterTab(QStringLiteral("takeaway"));
    k.add(QStringLiteral("Tajine"), 1, CourseType::main);
    k.add(QStringLiteral("Harira"), 1, CourseType::starter);
    // Lets the pending saves reach the database, so the version read below is a settled one.
    drainEvents();
    const QString id = k.cart->activeTab().id;
    // Queries the row at each call, as the version moves on during the test.
    const auto storedVersion = [&] { return k.count(QStringLiteral("SELECT tab_version FROM open_order_tabs WHERE id = ?"), { id }); };
    const qint64 before = storedVersion();

    ASSERT_FALSE(k.cart->dispatchCurrentTabToKitchen(false, QStringLiteral("Sara")).isEmpty());
    drainEvents();
    // Checks that the version grew and not by how much, since the number of writes is not the
    // point.
    EXPECT_GT(storedVersion(), before);
    EXPECT_EQ(k.cart->activeTab().tabVersion, storedVersion());

    k.add(QStringLiteral("Thé"), 1, CourseType::drinks, QStringLiteral("Boissons"));
    drainEvents();
    EXPECT_FALSE(k.cart->lastConflictMessage().has_value());
    EXPECT_EQ(k.cart->activeTab().items.size(), 3);
    EXPECT_EQ(k.cart->activeTab().tabVersion, storedVersion());
    // Tajine and Harira keep their marks through the save, leaving Thé as the one to send.
    EXPECT_EQ(k.cart->unsentKitchenCount(), 1);
}

// The station printer is off: the ticket is not lost but waits in the failed-print queue with
// its bytes and the printer it was meant for, and the queue's count (the sales screen's badge)
// shows it.
TEST(CartKitchenDispatch, AFailedStationTicketIsQueuedWithItsBytes)
{
    KitchenCart k;
    QTcpServer probe;
    // Without a port argument the system picks a free one. It has to be read before close(), after
    // which the server no longer reports it.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const int port = probe.serverPort();
    probe.close(); // nobody listens there any more: the print is refused at once

    PrinterService printer;
    // Whatever station is asked for gets the closed port. It is captured by value, so the reader
    // does not depend on the local variable.
    printer.setKitchenSettingsReader([port] {
        KitchenTicketSettings settings;
        settings.stationConfig = [port](KitchenStation station) {
            StationPrinterConfig config;
            config.stationCode = enumName(station);
            config.printerType = QStringLiteral("network");
            config.printerIp = QStringLiteral("127.0.0.1");
            config.printerPort = port;
            return config;
        };
        return settings;
    });
    PrintQueueService queue(PrinterService::instance());
    queue.useDatabase(*k.d.db);
    QList<int> counts;
    QObject::connect(&queue, &PrintQueueService::failedCountChanged, [&](int count) { counts << count; });

    // Replaces the fixture's recorders. The failed result of a print goes to queueUnprinted
    // together with the order's reference, which is how the ticket reaches the queue.
    CartKitchenPrinting printing;
    printing.settings = [&] { return k.kitchen; };
    printing.printKitchenTicket = [&](const KitchenOrder& order, const QString& station, PaperSizeWidth width) {
        return printer.printKitchenTicket(order, station, std::nullopt, width);
    };
    printing.queueUnprinted = [&](const PrinterResult& result, const QString& orderRef) { return queue.queueUnprinted(result, orderRef); };
    k.cart->setKitchenPrinting(printing);

    k.openTable();
    k.add(QStringLiteral("Tajine"), 1, CourseType::main, QStringLiteral("Plats"));
    const QList<KitchenOrder> orders = k.cart->dispatchCurrentTabToKitchen(false, QStringLiteral("Karim"));
    ASSERT_EQ(orders.size(), 1);
    // The dispatch returns before the refused connection is known, so the count is waited for and
    // not read at once.
    KAVRI_WAIT_EQ(queue.failedCount(), 1, 10000);
    const PrintJob job = queue.jobs().first();
    EXPECT_EQ(job.job_type, QStringLiteral("kitchen"));
    EXPECT_EQ(job.target_printer, QStringLiteral("127.0.0.1:%1").arg(port));
    EXPECT_EQ(job.order_ref.value_or(QString()), orders.first().orderNumber);
    EXPECT_FALSE(job.payload_base64.isEmpty());
    // The payload is the ticket's bytes in base64. Either spelling is accepted, as the case used
    // on paper is not what is tested.
    EXPECT_TRUE(QByteArray::fromBase64(job.payload_base64.toLatin1()).contains("TAJINE")
        || QByteArray::fromBase64(job.payload_base64.toLatin1()).contains("Tajine"));
    EXPECT_TRUE(counts.contains(1));
}
