/*
 * Plays a kitchen screen that posts bumps, line toggles, recalls and reprints to a master over
 * HTTP, and checks three results of each tap: the answer, the rows in the master's database and
 * the events a waiter tablet hears on its WebSocket. SetUp stores one order, o-1, for table t-1,
 * and the tests change it through the routes or directly in the store to imitate another worker.
 * Events arrive apart from the HTTP answer, so a test waits for an expected event before it reads
 * the list. The last test drives KitchenBumpRelay directly, without a route, to pin how an order's
 * status follows from its lines.
 */
#include "waiter_test_support.h"

#include "test_support.h"

#include "core/network/kitchen_bump_relay.h"
#include "models/kitchen_order_item.h"

namespace {

// Lines start pending unless told otherwise. The same builder serves the stored order and the bare
// lines, with empty ids and label, that the status derivation is tried on.
KitchenOrderItem item(const QString& id, const QString& orderId, const QString& label, KitchenStation station, KitchenStatus status = KitchenStatus::pending)
{
    KitchenOrderItem line;
    line.id = id;
    line.kitchenOrderId = orderId;
    line.productLabel = label;
    line.quantity = 2;
    line.station = station;
    line.status = status;
    return line;
}

// Table T1 sent to the kitchen: one order with a tajine (hot kitchen), a juice (bar) and a
// cancelled salad; a kitchen screen and a waiter tablet listening on the WebSocket.
struct KitchenScreen : ::testing::Test {
    WaiterMaster master;
    // The kitchen screen's lease, sent with its HTTP calls and used once to open a WebSocket as
    // that screen.
    QByteArray kds;
    WsPeer waiter;

    void SetUp() override
    {
        RestaurantTable table = master.addTable(QStringLiteral("t-1"), QStringLiteral("T1"));
        // The table starts as sent to the kitchen, so that a change to occupied can be seen when
        // the order is served.
        table.status = TableStatus::kitchenSent;
        master.db().hospitality().saveTable(table);
        KitchenOrder order = takeawayOrder(QStringLiteral("o-1"), QStringLiteral("T1"));
        order.orderType = QStringLiteral("dine_in");
        order.status = KitchenStatus::pending;
        order.tableId = QStringLiteral("t-1");
        order.tableName = QStringLiteral("T1");
        order.serverName = QStringLiteral("Amine");
        // The three lines sit at three stations, so a bump for one station must leave the others
        // alone. The cancelled salad shows that a line out of play is neither revived by a change
        // to the whole order nor counted when the order's status is worked out.
        order.items = {item(QStringLiteral("i-tajine"), QStringLiteral("o-1"), QStringLiteral("Tajine"), KitchenStation::hotKitchen),
            item(QStringLiteral("i-jus"), QStringLiteral("o-1"), QStringLiteral("Jus"), KitchenStation::bar),
            item(QStringLiteral("i-salade"), QStringLiteral("o-1"), QStringLiteral("Salade"), KitchenStation::coldKitchen, KitchenStatus::cancelled)};
        master.db().kitchen().saveKitchenOrder(order, true);
        kds = master.lease(QStringLiteral("kds-1"), QStringLiteral("kds"));
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can rely on an
        // open tablet socket.
        ASSERT_TRUE(waiter.open(master.port, QString::fromUtf8(master.lease(QStringLiteral("tablet-ws")))));
        // The first frame shows that the master is already talking to the tablet; events caused by
        // the test come after it.
        KAVRI_WAIT_TRUE(!waiter.frames.isEmpty(), 5000);
    }

    // Calls the route as the kitchen screen. The extra headers carry the idempotency key in the
    // tests that repeat a request.
    RawAnswer post(const QByteArray& path, const QVariantMap& body, const QList<QPair<QByteArray, QByteArray>>& extra = {})
    {
        return master.call(path, body, kds, {}, extra);
    }
    KitchenStatus lineStatus(const QString& id)
    {
        // Reads the column itself rather than the loaded order, so a check on a line does not
        // depend on how orders are put together.
        return kitchenStatusFromString(master.db().writer()->scalar(QStringLiteral("SELECT status FROM kitchen_order_items WHERE id = ?"), {id}).toString());
    }
    // The order must exist: the optional is dereferenced without a check. The deletion test, where
    // it might be gone, uses its own guarded lookup.
    KitchenStatus orderStatus() { return master.db().kitchen().getKitchenOrder(QStringLiteral("o-1"))->status; }
    // The frames up to the route's own KITCHEN_ORDER_BUMPED (the one that carries the order).
    QStringList eventsUntilRouteBump()
    {
        // Frames on one socket arrive in the order they were sent, so once this bump is in,
        // whatever was sent to the tablet before it is in the list too. That gives a check for an
        // absent event something to stand on.
        [&] { KAVRI_WAIT_TRUE(waiter.frame(QStringLiteral("KITCHEN_ORDER_BUMPED")).contains(QStringLiteral("payload")), 5000); }();
        return waiter.events();
    }
};

} // namespace

// With the juice ready and the tajine still pending the order is under way, hence preparing rather
// than ready. The station's own lines are ready while the order is not, which is why the waiter
// must not be called to the table yet.
TEST_F(KitchenScreen, BumpingOneStationReadiesItsLinesAndTellsTheCallingBoardNotTheWaiter)
{
    // The screen's French word "pret" is accepted and stored as ready.
    const RawAnswer bumped = post("/api/kds/orders/o-1/bump",
        {{QStringLiteral("order_id"), QStringLiteral("o-1")}, {QStringLiteral("status"), QStringLiteral("pret")}, {QStringLiteral("station"), QStringLiteral("bar")}});
    ASSERT_EQ(bumped.status, 200) << bumped.body.toStdString();
    EXPECT_EQ(bumped.json().value(QStringLiteral("order_status")).toString(), QStringLiteral("preparing"));
    EXPECT_EQ(bumped.json().value(QStringLiteral("station")).toString(), QStringLiteral("bar"));
    EXPECT_EQ(lineStatus(QStringLiteral("i-jus")), KitchenStatus::ready);
    EXPECT_EQ(lineStatus(QStringLiteral("i-tajine")), KitchenStatus::pending);
    EXPECT_EQ(orderStatus(), KitchenStatus::preparing);
    KAVRI_WAIT_TRUE(waiter.events().contains(QStringLiteral("ORDER_CALLING_UPDATE")), 5000);
    // The calling event names the bumped station but carries the status of the whole order, here
    // preparing, not the ready status of the bar's line.
    const QVariantMap calling = waiter.frame(QStringLiteral("ORDER_CALLING_UPDATE")).value(QStringLiteral("payload")).toMap();
    EXPECT_EQ(calling.value(QStringLiteral("station")).toString(), QStringLiteral("bar"));
    EXPECT_EQ(calling.value(QStringLiteral("status")).toString(), QStringLiteral("preparing"));
    EXPECT_FALSE(eventsUntilRouteBump().contains(QStringLiteral("WAITER_TABLE_READY_ALERT")));
}

TEST_F(KitchenScreen, ToggleOfTheLastLineReadiesTheOrderWithoutCallingTheWaiter)
{
    // The order id in the path does not stand in for the one in the body: without order_id the
    // line is written and the order's status is not worked out again.
    ASSERT_EQ(post("/api/kds/orders/o-1/toggle", {{QStringLiteral("item_id"), QStringLiteral("i-jus")}, {QStringLiteral("status"), QStringLiteral("ready")}}).status, 200);
    EXPECT_EQ(orderStatus(), KitchenStatus::pending); // no order named: the line alone
    // Both live lines are now ready and the cancelled salad is left out of the count, so the order
    // becomes ready. With order_id in the body the answer also carries that derived status.
    const RawAnswer toggled = post("/api/kds/orders/o-1/toggle",
        {{QStringLiteral("order_id"), QStringLiteral("o-1")}, {QStringLiteral("item_id"), QStringLiteral("i-tajine")}, {QStringLiteral("status"), QStringLiteral("ready")}});
    ASSERT_EQ(toggled.status, 200);
    EXPECT_EQ(toggled.json().value(QStringLiteral("order_status")).toString(), QStringLiteral("ready"));
    EXPECT_EQ(orderStatus(), KitchenStatus::ready);
    EXPECT_EQ(lineStatus(QStringLiteral("i-salade")), KitchenStatus::cancelled);
    KAVRI_WAIT_TRUE(waiter.events().contains(QStringLiteral("KITCHEN_ITEM_TOGGLED")), 5000);
    const QStringList events = waiter.events();
    EXPECT_TRUE(events.contains(QStringLiteral("KITCHEN_ORDER_BUMPED")));
    // Ticking lines one by one relays the toggle and the order's new status, but neither calls the
    // customer nor alerts the waiter, even when the last tick makes the order ready.
    EXPECT_FALSE(events.contains(QStringLiteral("ORDER_CALLING_UPDATE")));
    EXPECT_FALSE(events.contains(QStringLiteral("WAITER_TABLE_READY_ALERT")));
}

TEST_F(KitchenScreen, AWholeOrderBumpIsAppliedOnceForOneKeyAndServingItFreesTheTableForTheWaiter)
{
    // "ALL" means no particular station, so the bump takes the whole order, and the answer below
    // has no station entry. "servi" is read as served.
    const QVariantMap body {{QStringLiteral("order_id"), QStringLiteral("o-1")}, {QStringLiteral("status"), QStringLiteral("servi")}, {QStringLiteral("station"), QStringLiteral("ALL")}};
    const RawAnswer served = post("/api/kds/orders/o-1/bump", body, {{"X-Idempotency-Key", "bump-1"}});
    ASSERT_EQ(served.status, 200);
    EXPECT_FALSE(served.json().contains(QStringLiteral("station")));
    EXPECT_EQ(served.json().value(QStringLiteral("order_status")).toString(), QStringLiteral("served"));
    EXPECT_EQ(lineStatus(QStringLiteral("i-tajine")), KitchenStatus::served);
    EXPECT_EQ(lineStatus(QStringLiteral("i-salade")), KitchenStatus::cancelled);
    // Serving the order moves its table from kitchenSent to occupied; the guests are still seated,
    // so it does not become free.
    EXPECT_EQ(master.db().hospitality().getTable(QStringLiteral("t-1"))->status, TableStatus::occupied);

    // A kitchen worker changes a line, then the bump arrives again: it is not applied again.
    master.db().kitchen().updateKitchenOrderItemStatus(QStringLiteral("i-jus"), KitchenStatus::preparing, true);
    // Same key and same body as the first bump. The answer is marked as a replay and the database
    // keeps the worker's later change.
    const RawAnswer replay = post("/api/kds/orders/o-1/bump", body, {{"X-Idempotency-Key", "bump-1"}});
    EXPECT_TRUE(replay.json().value(QStringLiteral("idempotent_replay")).toBool());
    EXPECT_EQ(lineStatus(QStringLiteral("i-jus")), KitchenStatus::preparing);

    struct Case {
        QByteArray path;
        QVariantMap body;
        int status;
        QString message;
    };
    // Refusals for incomplete requests and for an unknown order. The bump and recall rows have o-1
    // in their path and are still refused, because the id is required in the body. The reprint
    // names o-9, which was not stored, and gets 404 with the id in the message.
    for (const Case& c : QList<Case> {
             {"/api/kds/orders/o-1/bump", {{QStringLiteral("status"), QStringLiteral("ready")}}, 400, QStringLiteral("order_id et status requis.")},
             {"/api/kds/orders/o-1/toggle", {{QStringLiteral("item_id"), QStringLiteral("i-jus")}}, 400, QStringLiteral("item_id et status requis.")},
             {"/api/kds/orders/o-1/recall", {}, 400, QStringLiteral("order_id requis.")},
             {"/api/kds/reprint", {{QStringLiteral("order_id"), QStringLiteral("o-9")}}, 404, QStringLiteral("Commande cuisine introuvable (o-9).")},
         }) {
        const RawAnswer refused = post(c.path, c.body);
        EXPECT_EQ(refused.status, c.status) << c.path.toStdString();
        EXPECT_EQ(refused.json().value(QStringLiteral("message")).toString(), c.message);
    }
}

// A screen that had not heard of the table's cancel taps the order or one of its lines: the
// order stays cancelled, and nobody is told it is ready.
TEST_F(KitchenScreen, ALateTapOnACancelledOrderDoesNotBringItBack)
{
    master.db().kitchen().cancelKitchenOrdersForTable(QStringLiteral("t-1"), QStringLiteral("Table libérée"));
    ASSERT_EQ(orderStatus(), KitchenStatus::cancelled);
    // The three ways a tap can reach the order: one line, one station's lines, and the whole
    // order. Each could set a line to ready and so lead to a new order status.
    const QList<std::pair<QByteArray, QVariantMap>> taps {
        {"/api/kds/orders/o-1/toggle", {{QStringLiteral("order_id"), QStringLiteral("o-1")}, {QStringLiteral("item_id"), QStringLiteral("i-jus")}, {QStringLiteral("status"), QStringLiteral("ready")}}},
        {"/api/kds/orders/o-1/bump", {{QStringLiteral("order_id"), QStringLiteral("o-1")}, {QStringLiteral("status"), QStringLiteral("ready")}, {QStringLiteral("station"), QStringLiteral("bar")}}},
        {"/api/kds/orders/o-1/bump", {{QStringLiteral("order_id"), QStringLiteral("o-1")}, {QStringLiteral("status"), QStringLiteral("ready")}}},
    };
    for (const auto& [path, body] : taps) {
        const RawAnswer answer = post(path, body);
        // The late tap is answered 200 although it changes nothing, so the screen does not see it
        // as a failure.
        EXPECT_EQ(answer.status, 200) << path.toStdString();
        EXPECT_EQ(orderStatus(), KitchenStatus::cancelled) << path.toStdString();
    }
    // A revived order would also show up again in this list, so it is checked beside the order's
    // own row.
    EXPECT_TRUE(master.db().kitchen().getKitchenOrders(true).empty());
    EXPECT_FALSE(waiter.events().contains(QStringLiteral("WAITER_TABLE_READY_ALERT")));
    EXPECT_FALSE(waiter.events().contains(QStringLiteral("ORDER_CALLING_UPDATE")));
}

// A whole-order bump below served leaves a dish already served as it is; the others take it.
TEST_F(KitchenScreen, AWholeOrderBumpDoesNotTakeBackAServedDish)
{
    master.db().kitchen().updateKitchenOrderItemStatus(QStringLiteral("i-jus"), KitchenStatus::served, true);
    // The statuses go down as well as up: the tajine moves to preparing, back to pending, then to
    // ready, following each bump. Served is the state that holds, not progress in general.
    for (const char* status : {"preparing", "pending", "ready"}) {
        const RawAnswer answer = post("/api/kds/orders/o-1/bump", {{QStringLiteral("order_id"), QStringLiteral("o-1")}, {QStringLiteral("status"), QString::fromLatin1(status)}});
        ASSERT_EQ(answer.status, 200) << status;
        EXPECT_EQ(lineStatus(QStringLiteral("i-jus")), KitchenStatus::served) << status;
        EXPECT_EQ(lineStatus(QStringLiteral("i-tajine")), kitchenStatusFromString(QString::fromLatin1(status))) << status;
    }
}

// Handed to the customer at the till while a screen still showed it: the screen's late bump
// or line tap leaves it served, and the calling board is not told it is ready again.
TEST_F(KitchenScreen, ALateTapOnAServedOrderDoesNotPutItBackToCollect)
{
    // Both live lines and then the order row are set to served, so the tests below start from an
    // order whose row and lines agree.
    for (const char* line : {"i-tajine", "i-jus"})
        master.db().kitchen().updateKitchenOrderItemStatus(QString::fromLatin1(line), KitchenStatus::served, true);
    master.db().kitchen().updateKitchenOrderStatus(QStringLiteral("o-1"), KitchenStatus::served, true);
    // Builds a tap's body. A null station or line leaves its key out altogether, which makes the
    // difference between a whole-order bump, a station bump and a line toggle.
    const auto tap = [](const char* status, const char* station = nullptr, const char* line = nullptr) {
        QVariantMap body {{QStringLiteral("order_id"), QStringLiteral("o-1")}, {QStringLiteral("status"), QString::fromLatin1(status)}};
        if (station)
            body.insert(QStringLiteral("station"), QString::fromLatin1(station));
        if (line)
            body.insert(QStringLiteral("item_id"), QString::fromLatin1(line));
        return body;
    };
    // Covers both directions: ready would put the order back to collect, and pending would put a
    // dish back to cook.
    const QList<std::pair<QByteArray, QVariantMap>> taps {
        {"/api/kds/orders/o-1/bump", tap("ready")},
        {"/api/kds/orders/o-1/bump", tap("ready", "bar")},
        {"/api/kds/orders/o-1/toggle", tap("ready", nullptr, "i-jus")},
        {"/api/kds/orders/o-1/toggle", tap("pending", nullptr, "i-tajine")},
    };
    for (const auto& [path, body] : taps) {
        // Names the path and status in a failure message, since the loop runs the same checks for
        // each tap.
        const std::string label = path.toStdString() + " " + body.value(QStringLiteral("status")).toString().toStdString();
        ASSERT_EQ(post(path, body).status, 200) << label;
        EXPECT_EQ(orderStatus(), KitchenStatus::served) << label;
        EXPECT_EQ(lineStatus(QStringLiteral("i-jus")), KitchenStatus::served) << label;
        EXPECT_EQ(lineStatus(QStringLiteral("i-tajine")), KitchenStatus::served) << label;
    }
    EXPECT_TRUE(master.db().kitchen().getKitchenOrders(true).empty());
    EXPECT_FALSE(waiter.events().contains(QStringLiteral("ORDER_CALLING_UPDATE")));
    EXPECT_FALSE(waiter.events().contains(QStringLiteral("WAITER_TABLE_READY_ALERT")));
}

// The master cannot write the tap (its file full or locked): the screen is told so, and no
// station is told of a change the master does not hold.
TEST_F(KitchenScreen, ATapTheMasterCouldNotWriteIsRefusedAndRelayedToNobody)
{
    // The trigger refuses updates of lines but not of the order row. An order status changed on
    // its own would therefore go through, and the checks after the loop would show it.
    master.db().writer()->execute(QStringLiteral("CREATE TRIGGER full_disk BEFORE UPDATE ON kitchen_order_items BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    const QList<std::pair<QByteArray, QVariantMap>> taps {
        {"/api/kds/orders/o-1/bump", {{QStringLiteral("order_id"), QStringLiteral("o-1")}, {QStringLiteral("status"), QStringLiteral("ready")}}},
        {"/api/kds/orders/o-1/toggle", {{QStringLiteral("order_id"), QStringLiteral("o-1")}, {QStringLiteral("item_id"), QStringLiteral("i-jus")}, {QStringLiteral("status"), QStringLiteral("ready")}}},
        {"/api/kds/orders/o-1/recall", {{QStringLiteral("order_id"), QStringLiteral("o-1")}}},
    };
    for (const auto& [path, body] : taps) {
        // Refused, a retry under the same key is tried again, not answered from the refusal.
        const RawAnswer answer = master.call(path, body, kds, {}, {{"X-Idempotency-Key", "cle-" + path}});
        EXPECT_EQ(answer.status, 500) << path.toStdString();
        EXPECT_EQ(answer.json().value(QStringLiteral("message")).toString(),
            QStringLiteral("Commande cuisine non enregistrée sur la caisse principale : réessayez."));
    }
    // Both the row the trigger guards and the one it does not are still pending: a refused tap
    // leaves no half of itself behind.
    EXPECT_EQ(orderStatus(), KitchenStatus::pending);
    EXPECT_EQ(lineStatus(QStringLiteral("i-tajine")), KitchenStatus::pending);

    // Written once the file takes it again: that tap is the only one the stations hear of.
    master.db().writer()->execute(QStringLiteral("DROP TRIGGER full_disk"));
    ASSERT_EQ(post("/api/kds/orders/o-1/bump", {{QStringLiteral("order_id"), QStringLiteral("o-1")}, {QStringLiteral("status"), QStringLiteral("preparing")}}).status, 200);
    KAVRI_WAIT_TRUE(waiter.events().contains(QStringLiteral("KITCHEN_ORDER_BUMPED")), 5000);
    // The refused bump came first, so had it been relayed the count would be 2. The two checks
    // below do the same for the refused toggle and recall, which have not succeeded by this point.
    EXPECT_EQ(waiter.events().count(QStringLiteral("KITCHEN_ORDER_BUMPED")), 1);
    EXPECT_FALSE(waiter.events().contains(QStringLiteral("KITCHEN_ITEM_TOGGLED")));
    EXPECT_FALSE(waiter.events().contains(QStringLiteral("KITCHEN_ORDER_RECALLED")));
    // Same key as the recall refused above, now that the file can be written. A kept refusal would
    // answer 500 again; 200 shows that a failed write does not use up its key.
    const RawAnswer recalled = master.call("/api/kds/orders/o-1/recall", {{QStringLiteral("order_id"), QStringLiteral("o-1")}}, kds, {},
        {{"X-Idempotency-Key", "cle-/api/kds/orders/o-1/recall"}});
    EXPECT_EQ(recalled.status, 200);
    EXPECT_EQ(recalled.json().value(QStringLiteral("order")).toMap().value(QStringLiteral("status")).toString(), QStringLiteral("preparing"));
}

// A tablet's or a kitchen screen's frame may bump an order, not delete it on every station.
TEST_F(KitchenScreen, ABumpFromATabletOrAKitchenScreenDeletesNoOrder)
{
    // A second socket opened with the kitchen screen's lease, so that both kinds of sender are
    // tried.
    WsPeer screen;
    ASSERT_TRUE(screen.open(master.port, QString::fromUtf8(kds)));
    KAVRI_WAIT_TRUE(!screen.frames.isEmpty(), 5000);
    // A deleted order makes this false rather than crashing the test, so a deletion ends in a
    // timeout of the wait below.
    const auto statusIs = [&](KitchenStatus status) {
        const std::optional<KitchenOrder> order = master.db().kitchen().getKitchenOrder(QStringLiteral("o-1"));
        return order && order->status == status;
    };
    // The order goes from pending to preparing to ready. Each sender asks for a status the order
    // does not have yet, so a wait cannot be met by what was there before.
    for (const auto& [peer, status] : {std::pair {&waiter, "preparing"}, std::pair {&screen, "ready"}}) {
        // The deletion goes first. If it were obeyed, the bump behind it would find no order to
        // update and the expected status would not appear.
        peer->socket.sendTextMessage(QStringLiteral("{\"event\":\"KITCHEN_ORDER_BUMPED\",\"payload\":{\"deleted_order_id\":\"o-1\"}}"));
        // A bump after it on the same socket is handled after it.
        peer->socket.sendTextMessage(
            QStringLiteral("{\"event\":\"KITCHEN_ORDER_BUMPED\",\"payload\":{\"order_id\":\"o-1\",\"status\":\"%1\"}}").arg(QLatin1String(status)));
        KAVRI_WAIT_TRUE(statusIs(kitchenStatusFromString(QLatin1String(status))), 5000);
    }
    // The order surviving on the master is not enough: the deletion must not be passed on to other
    // stations either, so the tablet's frames are searched for its key.
    for (const QString& frame : waiter.frames)
        EXPECT_FALSE(frame.contains(QStringLiteral("deleted_order_id"))) << frame.toStdString();
}

TEST_F(KitchenScreen, ARecallReopensTheOrderAndAReprintSaysWhenThePrinterFails)
{
    post("/api/kds/orders/o-1/bump", {{QStringLiteral("order_id"), QStringLiteral("o-1")}, {QStringLiteral("status"), QStringLiteral("served")}});
    // The recall takes the order from served back to preparing, and its served lines with it. The
    // salad was not served but cancelled, and stays so.
    const RawAnswer recalled = post("/api/kds/orders/o-1/recall", {{QStringLiteral("order_id"), QStringLiteral("o-1")}});
    ASSERT_EQ(recalled.status, 200);
    EXPECT_EQ(recalled.json().value(QStringLiteral("order")).toMap().value(QStringLiteral("status")).toString(), QStringLiteral("preparing"));
    EXPECT_EQ(lineStatus(QStringLiteral("i-tajine")), KitchenStatus::preparing);
    EXPECT_EQ(lineStatus(QStringLiteral("i-salade")), KitchenStatus::cancelled);
    KAVRI_WAIT_TRUE(waiter.events().contains(QStringLiteral("KITCHEN_ORDER_RECALLED")), 5000);

    // From here the test printer fails. The request itself was handled, so the status is 200, and
    // the failure is told in the body by success being false and by the printer's message.
    master.printerWorks = false;
    const RawAnswer reprint = post("/api/kds/reprint", {{QStringLiteral("order_id"), QStringLiteral("o-1")}});
    EXPECT_EQ(reprint.status, 200);
    EXPECT_FALSE(reprint.json().value(QStringLiteral("success")).toBool());
    EXPECT_EQ(reprint.json().value(QStringLiteral("message")).toString(), QStringLiteral("Imprimante hors ligne"));
}

TEST_F(KitchenScreen, AnOrderStatusRelayedWithoutALineChangesTheOrderRowOnly)
{
    // Leaves the two live lines different, ready and pending, so that a status written over the
    // lines would show on at least one of them.
    master.db().kitchen().updateKitchenOrderItemStatus(QStringLiteral("i-jus"), KitchenStatus::ready, true);
    KitchenBumpRelay relay(*master.station.mesh);
    // The payload has no station, item or order entry, just an order id and a status. Such a
    // status was worked out from the lines elsewhere, so writing it onto the lines would lose
    // their own progress.
    const QVariantMap derived {{QStringLiteral("order_id"), QStringLiteral("o-1")}, {QStringLiteral("status"), QStringLiteral("preparing")}};
    EXPECT_EQ(relay.handleRemoteBump(derived, QStringLiteral("KITCHEN_ORDER_BUMPED"), KitchenBumpRelay::Origin::network), KitchenStatus::preparing);
    EXPECT_EQ(orderStatus(), KitchenStatus::preparing);
    EXPECT_EQ(lineStatus(QStringLiteral("i-jus")), KitchenStatus::ready);
    EXPECT_EQ(lineStatus(QStringLiteral("i-tajine")), KitchenStatus::pending);

    using S = KitchenStatus;
    // Builds lines that differ in status alone. Held is passed as the fallback because no other
    // status in the first three checks leads to it, so it stands out when it comes back.
    const auto derive = [&](std::initializer_list<S> statuses) {
        std::vector<KitchenOrderItem> lines;
        for (const S status : statuses)
            lines.push_back(item(QString(), QString(), QString(), KitchenStation::bar, status));
        return KitchenBumpRelay::deriveAggregateKitchenOrderStatus(lines, S::held);
    };
    // The rules, in order: cancelled lines are ignored; ready and served together are ready, as
    // something is still to be collected; a mix of finished and waiting lines is preparing;
    // pending with held is pending. With no live line left, the fallback is returned.
    EXPECT_EQ(derive({S::served, S::cancelled}), S::served);
    EXPECT_EQ(derive({S::ready, S::served}), S::ready);
    EXPECT_EQ(derive({S::pending, S::ready}), S::preparing);
    EXPECT_EQ(derive({S::pending, S::held}), S::pending);
    EXPECT_EQ(derive({S::cancelled}), S::held); // lines alone never cancel an order
}
