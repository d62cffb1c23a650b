/*
 * Sends requests to the waiter routes of a master and checks both the JSON answer and what the
 * database holds afterwards. A test builds a WaiterMaster, adds users, tables and products, takes
 * a lease for a tablet, trades a PIN for a session, and then passes lease and session with its
 * calls, so that order has to be kept. The tab version links one save to the next: an answer gives
 * tab_version, and a later save sends it back as base_version to say which state of the check it
 * saw. Several tests write a check straight into the hospitality store, to stand for what the till
 * did, before the tablet acts on it. Tests share no data, except that one attaches the
 * process-wide print queue to its own database and detaches it at the end.
 */
#include "waiter_test_support.h"
#include "test_support.h"
#include "core/network/master_desk.h"
#include "core/hardware/print_queue_service.h"

#include "core/database/catalog_store.h"
#include "core/database/kitchen_store.h"
#include "core/database/sale_write_options.h"
#include "core/database/sales_store.h"
#include "utils/tab_notes.h"

namespace {

// Key under which the supervisor PIN failures are looked up. It has to equal the scope the route
// counts under; with another text the counter read in the guard test would not show the wrong PIN
// that was just sent.
const QString kScope = QStringLiteral("lan:127.0.0.1");

// A table with no open tab gives an empty map, so a missing version reads as 0 and a missing id as
// an empty string. Where a test must tell "no tab" from "empty tab", it asks the store directly
// and checks has_value().
QVariantMap tabOf(WaiterMaster& master, const QString& tableId)
{
    return master.db().hospitality().getOpenOrderTabForTable(tableId).value_or(QVariantMap {});
}

// Reads the lines back from the database and not from an answer, so a test sees what was really
// written. The list is a copy of that moment and has to be fetched again after a save. Callers
// that use first() rely on a line being there.
QVariantList storedLines(WaiterMaster& master, const QString& tableId)
{
    return JsonText::parse(tabOf(master, tableId).value(QStringLiteral("items_json")).toString().toUtf8()).toList();
}

} // namespace

// One request body serves the refused and the accepted calls, so the lease and session are what
// make the difference between 401 and 200.
TEST(WaiterSession, ThePinLoginGivesASessionOfThatUserAndDeviceAndTheBodyNamesNobody)
{
    WaiterMaster master;
    master.addUser(10, QStringLiteral("Amine"), QStringLiteral("1111"));
    master.addTable(QStringLiteral("t-1"), QStringLiteral("T1"));
    const QByteArray tablet = master.lease();
    // A second device with its own lease, needed to show that a valid session is refused when it
    // comes from a tablet other than the one it was opened on.
    const QByteArray other = master.lease(QStringLiteral("tablet-2"));
    const QByteArray session = master.login(tablet, QStringLiteral("1111"));
    // Stops here on a failed login, because the cases below build on this token: with an empty
    // one, the third case would be the same kind of request as the first and would prove nothing
    // about the device.
    ASSERT_FALSE(session.isEmpty());
    // The body claims waiter 1 under another name. The checks after the accepted call expect id 10
    // and the name of the user who logged in, so taking either claim from the body would fail the
    // test.
    const QVariantMap open {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("guest_count"), 3},
        {QStringLiteral("waiter_id"), 1}, {QStringLiteral("waiter_name"), QStringLiteral("Patron")}};

    // No session, a forged one, or one opened on another tablet: refused before anything is read.
    for (const auto& [lease, token] : QList<std::pair<QByteArray, QByteArray>> {{tablet, {}}, {tablet, session + "x"}, {other, session}}) {
        const RawAnswer refused = master.call("/api/waiter/table/open", open, lease, token);
        EXPECT_EQ(refused.status, 401);
        EXPECT_EQ(refused.json().value(QStringLiteral("error_code")).toString(), QStringLiteral("WAITER_SESSION_REQUIRED"));
    }
    // The three refusals must also leave no trace: a table marked occupied before the session was
    // checked would pass the 401 tests and be caught here.
    EXPECT_EQ(master.db().hospitality().getTable(QStringLiteral("t-1"))->status, TableStatus::free);

    const RawAnswer opened = master.call("/api/waiter/table/open", open, tablet, session);
    ASSERT_EQ(opened.status, 200) << opened.body.toStdString();
    // Read after the call, since this is a copy of the row and would not follow later changes.
    const RestaurantTable table = *master.db().hospitality().getTable(QStringLiteral("t-1"));
    EXPECT_EQ(table.status, TableStatus::occupied);
    EXPECT_EQ(table.waiterName.value_or(QString()), QStringLiteral("Amine"));
    EXPECT_EQ(table.activeWaiterId.value_or(0), 10);
    // The guest count does come from the body, unlike the waiter: 3 was sent and 3 is stored.
    EXPECT_EQ(table.guestCount, 3);
    // The first tab of a table gets an id built from the table's id, here "tab_table_" followed by
    // "t-1". The test about a moved check covers the case where that id is already in use.
    EXPECT_EQ(tabOf(master, QStringLiteral("t-1")).value(QStringLiteral("id")).toString(), QStringLiteral("tab_table_t-1"));

    // A waiter deactivated after the login is out at once.
    PosUser amine = master.db().people().getUsers().last();
    // Relies on last() being the user added at the top of this test. Adding another user here, or
    // a change in the order getUsers returns, could deactivate the wrong account and leave the
    // session valid.
    amine.isActive = false;
    master.db().people().updateUser(amine);
    // Same token and body that got 200 above, so the account's state has to be looked at again on
    // a request and not just at login.
    EXPECT_EQ(master.call("/api/waiter/table/open", open, tablet, session).status, 401);
}

// The count runs 1 wrong PIN, then 3 in the loop, then the fifth that locks. The session argument
// stays empty throughout, as this is the route that hands sessions out.
TEST(WaiterSession, WrongPinsCountAgainstTheAddressAndLockItFromTheFifth)
{
    WaiterMaster master;
    master.addUser(10, QStringLiteral("Amine"), QStringLiteral("1111"));
    const QByteArray tablet = master.lease();
    const RawAnswer first = master.call("/api/waiter/auth", {{QStringLiteral("pin"), QStringLiteral("0000")}}, tablet, {});
    EXPECT_EQ(first.status, 401);
    EXPECT_EQ(first.json().value(QStringLiteral("error_code")).toString(), QStringLiteral("INVALID_PIN"));
    // Five tries are allowed, so the first failure leaves 5 - 1 = 4.
    EXPECT_EQ(first.json().value(QStringLiteral("remaining_attempts")).toInt(), 4);
    EXPECT_EQ(first.json().value(QStringLiteral("message")).toString(), QStringLiteral("Code PIN serveur incorrect ou compte désactivé."));
    // A request without a PIN must not use up a try. If it counted, the last pass of the loop
    // below would be the fifth failure and answer 429 where 401 is expected.
    EXPECT_EQ(master.call("/api/waiter/auth", {}, tablet, {}).json().value(QStringLiteral("message")).toString(), QStringLiteral("Code PIN requis."));
    // Brings the count from 1 to 4, the last value at which a wrong PIN still gets a plain 401.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(master.call("/api/waiter/auth", {{QStringLiteral("pin"), QStringLiteral("0000")}}, tablet, {}).status, 401);
    // The request that reaches the limit is itself answered as locked; the lock does not wait for
    // a sixth try.
    const RawAnswer fifth = master.call("/api/waiter/auth", {{QStringLiteral("pin"), QStringLiteral("0000")}}, tablet, {});
    EXPECT_EQ(fifth.status, 429);
    EXPECT_TRUE(fifth.hasHeader("Retry-After"));
    // The time left shrinks between the lock and the answer, so the test takes 295 to 305 and not
    // exactly 300.
    EXPECT_NEAR(fifth.json().value(QStringLiteral("retry_after_seconds")).toInt(), 300, 5);
    // Locked: even the right PIN waits.
    EXPECT_EQ(master.call("/api/waiter/auth", {{QStringLiteral("pin"), QStringLiteral("1111")}}, tablet, {}).status, 429);
}

// The same save is sent three times by the second waiter: with no supervisor PIN, with a wrong one
// and with a right one. Only the PIN in the body changes between them.
TEST(WaiterGuard, AnotherWaitersTableNeedsASupervisorPinAndWrongOnesAreCounted)
{
    WaiterMaster master({{QStringLiteral("pos_waiter_table_access_mode"), QStringLiteral("visibleLocked")}});
    master.addUser(10, QStringLiteral("Amine"), QStringLiteral("1111"));
    master.addUser(11, QStringLiteral("Badr"), QStringLiteral("2222"));
    master.addTable(QStringLiteral("t-1"), QStringLiteral("T1"));
    master.addProduct(501, QStringLiteral("Tajine"), 80, 10);
    const QByteArray tabletA = master.lease();
    const QByteArray tabletB = master.lease(QStringLiteral("tablet-2"));
    const QByteArray amine = master.login(tabletA, QStringLiteral("1111"));
    const QByteArray badr = master.login(tabletB, QStringLiteral("2222"));
    // This call makes the first waiter the owner of the table. The refusal below depends on it and
    // names that owner.
    ASSERT_EQ(master.call("/api/waiter/table/open", {{QStringLiteral("table_id"), QStringLiteral("t-1")}}, tabletA, amine).status, 200);

    // Not const, because the supervisor PIN is put into this same map later. QVariantMap::insert
    // replaces the value of an existing key, so the second insert swaps the wrong PIN for the
    // right one.
    QVariantMap items {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("items"), QVariantList {WaiterMaster::line(501, 1)}}};
    const RawAnswer locked = master.call("/api/waiter/table/items", items, tabletB, badr);
    EXPECT_EQ(locked.status, 403);
    EXPECT_EQ(locked.json().value(QStringLiteral("error_code")).toString(), QStringLiteral("TABLE_LOCKED_OTHER_WAITER"));
    EXPECT_EQ(locked.json().value(QStringLiteral("owner_name")).toString(), QStringLiteral("Amine"));
    EXPECT_EQ(locked.json().value(QStringLiteral("message")).toString(), QStringLiteral("Table en service par Amine"));

    items.insert(QStringLiteral("supervisor_pin"), QStringLiteral("9999"));
    EXPECT_EQ(master.call("/api/waiter/table/items", items, tabletB, badr).status, 403);
    // Two requests were refused by now, yet the count is 1: the first carried no PIN, and being
    // stopped by the lock is not a failed PIN.
    EXPECT_EQ(master.db().people().getPinLockoutStatus(kScope).failedAttempts, 1);
    // No user added in this test has this PIN, so the supervisor behind it comes with the
    // WaiterMaster setup.
    items.insert(QStringLiteral("supervisor_pin"), QStringLiteral("8642"));
    const RawAnswer forced = master.call("/api/waiter/table/items", items, tabletB, badr);
    EXPECT_EQ(forced.status, 200) << forced.body.toStdString();
    // A right supervisor PIN clears the earlier failure, so occasional typing mistakes do not add
    // up to a lock over a shift.
    EXPECT_EQ(master.db().people().getPinLockoutStatus(kScope).failedAttempts, 0);
}

// Works through one check step by step, so the order of the parts matters: the first save sets the
// total of 160 and the version that the refused saves must leave untouched, and the till's line is
// then added on top.
TEST(WaiterTableLines, PricesComeFromTheCatalogueAndUnknownArticlesAreRefused)
{
    WaiterMaster master;
    master.addUser(10, QStringLiteral("Amine"), QStringLiteral("1111"));
    master.addTable(QStringLiteral("t-1"), QStringLiteral("T1"));
    master.addProduct(501, QStringLiteral("Tajine"), 80, 10);
    const QByteArray tablet = master.lease();
    const QByteArray session = master.login(tablet, QStringLiteral("1111"));

    // The tablet claims 0.01 for an article the catalogue sells at 80. Two units must come to 2 x
    // 80 = 160, not 0.02.
    const RawAnswer saved = master.call("/api/waiter/table/items",
        {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("items"), QVariantList {WaiterMaster::line(501, 2, 0.01)}}}, tablet, session);
    ASSERT_EQ(saved.status, 200) << saved.body.toStdString();
    EXPECT_DOUBLE_EQ(saved.json().value(QStringLiteral("total_ttc")).toDouble(), 160.0);
    EXPECT_DOUBLE_EQ(storedLines(master, QStringLiteral("t-1")).first().toMap().value(QStringLiteral("unit_price_ttc")).toDouble(), 80.0);
    // The total is kept on the table row as well as derived from the lines; a save that updated
    // just one of them would leave the floor view and the check disagreeing.
    EXPECT_DOUBLE_EQ(master.db().hospitality().getTable(QStringLiteral("t-1"))->totalAmount, 160.0);
    // Kept as the reference for the rest of the test: the refused saves send it as base_version,
    // so they cannot be turned down for being out of date, and it must still be current after
    // them.
    const qint64 version = saved.json().value(QStringLiteral("tab_version")).toLongLong();

    const RawAnswer unknown = master.call("/api/waiter/table/items",
        {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("base_version"), version},
            {QStringLiteral("items"), QVariantList {WaiterMaster::line(501, 1), WaiterMaster::line(777, 1, 5)}}},
        tablet, session);
    EXPECT_EQ(unknown.status, 400);
    EXPECT_EQ(unknown.json().value(QStringLiteral("error_code")).toString(), QStringLiteral("UNKNOWN_PRODUCT"));
    EXPECT_EQ(unknown.json().value(QStringLiteral("message")).toString(), QStringLiteral("Article inconnu du catalogue (id 777)."));
    // An unchanged version together with a single stored line shows that the known article of the
    // refused save was not written either.
    EXPECT_EQ(tabOf(master, QStringLiteral("t-1")).value(QStringLiteral("tab_version")).toLongLong(), version);
    EXPECT_EQ(storedLines(master, QStringLiteral("t-1")).size(), 1);

    // A line of no quantity or less would take money off the check.
    for (const double quantity : { -1.0, 0.0 }) {
        // The bad line comes with a good one of 2 units. If the -1 were accepted the check would
        // drop to 2 x 80 - 80 = 80. A line of 0 would leave 160 as it is, so for that case the
        // status, the error code and the version are what catch it.
        const RawAnswer refused = master.call("/api/waiter/table/items",
            {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("base_version"), version},
                {QStringLiteral("items"), QVariantList {WaiterMaster::line(501, 2), WaiterMaster::line(501, quantity)}}},
            tablet, session);
        EXPECT_EQ(refused.status, 400) << quantity;
        EXPECT_EQ(refused.json().value(QStringLiteral("error_code")).toString(), QStringLiteral("INVALID_ITEMS")) << quantity;
        EXPECT_EQ(tabOf(master, QStringLiteral("t-1")).value(QStringLiteral("tab_version")).toLongLong(), version) << quantity;
        EXPECT_DOUBLE_EQ(master.db().hospitality().getTable(QStringLiteral("t-1"))->totalAmount, 160.0) << quantity;
    }

    // A line the till put on the tab without a catalogue article (leisure time) is sent back by
    // the tablet and keeps the till's price, whatever the tablet claims.
    QVariantMap tab = tabOf(master, QStringLiteral("t-1"));
    QVariantList stored = storedLines(master, QStringLiteral("t-1"));
    // The negative product id matches no article added to the catalogue here. The line id is what
    // the tablet sends back along with it, and the price of 45 is the one that has to survive.
    stored << QVariantMap {{QStringLiteral("product_id"), -900001}, {QStringLiteral("product_label"), QStringLiteral("Billard 1 h")},
        {QStringLiteral("quantity"), 1}, {QStringLiteral("unit_price_ttc"), 45.0}, {QStringLiteral("vat_rate"), 10.0}, {QStringLiteral("is_service"), 1},
        {QStringLiteral("line_id"), QStringLiteral("l-billard")}};
    // Written through the store, as the till would, with the version moved up by hand. The request
    // below sends version + 1 to match, so it is handled as an up-to-date save and not as a stale
    // one to merge.
    tab.insert(QStringLiteral("items_json"), QString::fromUtf8(JsonText::write(stored)));
    tab.insert(QStringLiteral("tab_version"), version + 1);
    master.db().hospitality().saveOpenOrderTab(tab);
    QVariantMap billard = stored.last().toMap();
    // Same line, same id, but a price of 0.01 claimed by the tablet. The article unknown to the
    // catalogue was refused above; this one is accepted because the check already holds it.
    billard.insert(QStringLiteral("unit_price_ttc"), 0.01);
    const RawAnswer kept = master.call("/api/waiter/table/items",
        {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("base_version"), version + 1},
            {QStringLiteral("items"), QVariantList {stored.first(), billard}}},
        tablet, session);
    ASSERT_EQ(kept.status, 200) << kept.body.toStdString();
    // 2 x 80 for the tajines plus the till's 45 gives 205; with the claimed price it would be
    // 160.01.
    EXPECT_DOUBLE_EQ(kept.json().value(QStringLiteral("total_ttc")).toDouble(), 205.0);
}

// A tablet's ticket the kitchen printer refused (off, out of paper), as a void notice of a dish
// the kitchen has, waits in the failed-print queue as the till's own do: nobody else would know.
TEST(WaiterFire, AKitchenTicketOrVoidNoticeThePrinterRefusedWaitsInTheQueue)
{
    WaiterMaster master;
    // The queue is a single instance for the whole process, so it has to be pointed at this test's
    // database before a ticket can fail, and released again afterwards.
    PrintQueueService::instance().useDatabase(master.db());
    // Declared after master, so it is destroyed first and the queue lets go of the database while
    // that database still exists. Being a destructor, it also runs when an ASSERT leaves the test
    // early; a plain call at the end would be skipped.
    const struct Detach {
        ~Detach() { PrintQueueService::instance().setStore(nullptr); }
    } detach;
    master.printerWorks = false;
    master.addUser(10, QStringLiteral("Amine"), QStringLiteral("1111"));
    // The void further down needs a user with manager rights, and this PIN is the one sent with
    // it.
    master.addUser(12, QStringLiteral("Samira"), QStringLiteral("8643"), QStringLiteral("manager"), PosPermissions::manager());
    master.addTable(QStringLiteral("t-1"), QStringLiteral("T1"));
    master.addProduct(501, QStringLiteral("Tajine"), 80, 10);
    MasterDesk::Services desk;
    // Answers the void notice at once with an unprinted result, so the failure path runs without a
    // printer. The future is already finished when it is returned.
    desk.printKitchenVoidTicket = [](const KitchenOrder& notice, const QString&) { return QtFuture::makeReadyFuture(WaiterMaster::unprintedKitchen(notice)); };
    MasterDesk::of(*master.station.mesh).setServices(desk);
    const QByteArray tablet = master.lease();
    const QByteArray session = master.login(tablet, QStringLiteral("1111"));
    // Two units are ordered so that one can be voided later while the other stays on the check.
    ASSERT_EQ(master.call("/api/waiter/table/items", {{QStringLiteral("table_id"), QStringLiteral("t-1")},
                  {QStringLiteral("items"), QVariantList {WaiterMaster::line(501, 2, 80, QStringLiteral("l-tajine"))}}}, tablet, session).status, 200);

    // A printer failure does not make the fire fail: the order is written, the answer is 200, and
    // the ticket is left to the queue.
    ASSERT_EQ(master.call("/api/waiter/table/fire", {{QStringLiteral("table_id"), QStringLiteral("t-1")}}, tablet, session).status, 200);
    ASSERT_EQ(master.kitchenTickets.size(), 1);
    // The ticket as it was handed to the printer, kept to match the queued job against: its number
    // and id must turn up in the row.
    const KitchenOrder sent = master.kitchenTickets.first();
    // Waits for the row instead of reading it straight away, because the job may be stored after
    // the route has answered.
    KAVRI_WAIT_TRUE(master.count(QStringLiteral("SELECT COUNT(*) FROM print_jobs")) == 1, 5000);
    // Reads one column of the oldest job. The column name is placed in the SQL text because a
    // bound parameter cannot stand for a column, so it must be given fixed names such as the ones
    // below and not outside input.
    const auto job = [&](const QString& column) { return master.db().writer()->scalar(QStringLiteral("SELECT %1 FROM print_jobs ORDER BY created_at LIMIT 1").arg(column)); };
    EXPECT_EQ(job(QStringLiteral("status")).toString(), QStringLiteral("failed"));
    EXPECT_EQ(job(QStringLiteral("job_type")).toString(), QStringLiteral("kitchen"));
    EXPECT_EQ(job(QStringLiteral("target_printer")).toString(), QStringLiteral("192.168.1.60:9100"));
    EXPECT_EQ(job(QStringLiteral("order_ref")).toString(), sent.orderNumber);
    // The payload is stored as base64 text. In this setup the decoded bytes are the order's id,
    // which ties the job to the very ticket that was refused.
    EXPECT_EQ(QByteArray::fromBase64(job(QStringLiteral("payload_base64")).toString().toLatin1()), sent.id.toUtf8());

    // Voids 1 of the 2 units sent. As the kitchen already has the dish, it must be told, and that
    // notice is refused by the printer too.
    const RawAnswer voided = master.call("/api/tables/void-item", {{QStringLiteral("table_id"), QStringLiteral("t-1")},
        {QStringLiteral("supervisor_pin"), QStringLiteral("8643")}, {QStringLiteral("qty_to_void"), 1}, {QStringLiteral("product_id"), 501}}, tablet, session);
    ASSERT_EQ(voided.status, 200) << voided.body.toStdString();
    // The void notice adds a second job next to the first; a count that stayed at 1 would mean it
    // had been lost or had replaced the ticket.
    KAVRI_WAIT_TRUE(master.count(QStringLiteral("SELECT COUNT(*) FROM print_jobs")) == 2, 5000);
}

// Follows one check through a fire, its replay, a fire with nothing left, a late fire, a save
// without a version and a stale save. The parts build on each other: the later ones need the two
// lines already sent and the version noted before the first fire.
TEST(WaiterFire, OneKitchenOrderPerStationOnceAndTheSentLinesAreNeverWrittenOver)
{
    WaiterMaster master;
    master.addUser(10, QStringLiteral("Amine"), QStringLiteral("1111"));
    master.addTable(QStringLiteral("t-1"), QStringLiteral("T1"));
    master.addProduct(501, QStringLiteral("Tajine"), 80, 10);
    master.addProduct(502, QStringLiteral("Jus d'orange"), 20, 10, QStringLiteral("Boissons"));
    // Station "none" marks an article that no kitchen screen prepares. It must be reported as
    // skipped and not create an order.
    master.addProduct(503, QStringLiteral("Pain"), 2, 10, QStringLiteral("Divers"), QStringLiteral("none"));
    const QByteArray tablet = master.lease();
    const QByteArray session = master.login(tablet, QStringLiteral("1111"));
    // The line ids are chosen here so the answer's lists of sent and skipped lines can be compared
    // by name.
    const QVariantList lines {WaiterMaster::line(501, 2, 80, QStringLiteral("l-tajine")), WaiterMaster::line(502, 1, 20, QStringLiteral("l-jus")),
        WaiterMaster::line(503, 1, 2, QStringLiteral("l-pain"))};
    ASSERT_EQ(master.call("/api/waiter/table/items", {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("items"), lines}}, tablet, session).status, 200);
    // The version before the fire is used three times below: to check that the fire adds exactly
    // one, as the out-of-date version of a late fire, and as that of a stale save.
    const qint64 before = tabOf(master, QStringLiteral("t-1")).value(QStringLiteral("tab_version")).toLongLong();

    const QVariantMap fire {{QStringLiteral("table_id"), QStringLiteral("t-1")}};
    const RawAnswer fired = master.call("/api/waiter/table/fire", fire, tablet, session, {{"X-Idempotency-Key", "fire-1"}});
    ASSERT_EQ(fired.status, 200) << fired.body.toStdString();
    const QVariantMap answer = fired.json();
    // Three lines but two orders: the tajine and the juice go to different stations, and the bread
    // goes to none.
    EXPECT_EQ(answer.value(QStringLiteral("kitchen_orders_created")).toInt(), 2);
    EXPECT_EQ(answer.value(QStringLiteral("dispatched_line_ids")).toStringList(), (QStringList {QStringLiteral("l-tajine"), QStringLiteral("l-jus")}));
    EXPECT_EQ(answer.value(QStringLiteral("skipped_none_station_ids")).toStringList(), QStringList {QStringLiteral("l-pain")});
    // The fire marks the lines as sent in a single write of the tab, so the version moves by one
    // even though two orders came out of it.
    EXPECT_EQ(answer.value(QStringLiteral("tab_version")).toLongLong(), before + 1);
    EXPECT_EQ(master.count(QStringLiteral("SELECT COUNT(*) FROM kitchen_orders")), 2);
    EXPECT_EQ(master.db().hospitality().getTable(QStringLiteral("t-1"))->status, TableStatus::kitchenSent);
    EXPECT_EQ(master.kitchenTickets.size(), 2);
    EXPECT_EQ(master.kitchenTickets.first().serverName, QStringLiteral("Amine"));

    // The same fire again (a retry after a lost answer): the first answer, nothing sent twice.
    const RawAnswer replay = master.call("/api/waiter/table/fire", fire, tablet, session, {{"X-Idempotency-Key", "fire-1"}});
    EXPECT_TRUE(replay.json().value(QStringLiteral("idempotent_replay")).toBool());
    // The order ids have to be those of the first answer, so the tablet can go on with the orders
    // it would have known about had that answer arrived.
    EXPECT_EQ(replay.json().value(QStringLiteral("order_ids")), answer.value(QStringLiteral("order_ids")));
    EXPECT_EQ(master.count(QStringLiteral("SELECT COUNT(*) FROM kitchen_orders")), 2);
    // Without the key this is a new request, not a replay. The tajine and juice are already sent,
    // which leaves the bread, counted in the message as 1 article without a station.
    const RawAnswer again = master.call("/api/waiter/table/fire", fire, tablet, session);
    EXPECT_EQ(again.json().value(QStringLiteral("message")).toString(), QStringLiteral("Aucun article cuisine à lancer (1 article(s) sans station cuisine)."));

    // A fire computed on a tab that moved on since writes nothing at all.
    KitchenOrder late = master.kitchenTickets.first();
    // The copy gets an id of its own so that the refusal cannot come from a duplicate order id;
    // the version is then the reason left.
    late.id = QStringLiteral("late-order");
    // The tab now stands at before + 1 while this call says it worked from before. The two checks
    // that follow show that neither the order nor a change to the lines was kept.
    EXPECT_THROW(master.db().hospitality().saveWaiterFireAtomic({late}, QStringLiteral("t-1"), before, {}, *master.db().hospitality().getTable(QStringLiteral("t-1"))),
        OpenTabChangedError);
    EXPECT_EQ(master.count(QStringLiteral("SELECT COUNT(*) FROM kitchen_orders")), 2);
    EXPECT_EQ(storedLines(master, QStringLiteral("t-1")).size(), 3);

    // A save that does not say which version it saw cannot drop what the kitchen received.
    const RawAnswer blind = master.call("/api/waiter/table/items",
        {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("items"), QVariantList {WaiterMaster::line(502, 1)}}}, tablet, session);
    // The save holds one juice and no base_version. Accepting it would take the tajine off a check
    // the kitchen is already cooking for, and with no version given there is no telling what the
    // tablet had seen.
    EXPECT_EQ(blind.status, 409);
    EXPECT_EQ(blind.json().value(QStringLiteral("error_code")).toString(), QStringLiteral("TABLE_MODIFIED"));
    // The refusal carries the 3 current lines, which lets the tablet show the real check without a
    // further request.
    EXPECT_EQ(blind.json().value(QStringLiteral("items")).toList().size(), 3);
    EXPECT_EQ(storedLines(master, QStringLiteral("t-1")).size(), 3);
    // One that saw an older version gets the kitchen's lines merged back.
    const RawAnswer stale = master.call("/api/waiter/table/items",
        {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("base_version"), before},
            {QStringLiteral("items"), QVariantList {WaiterMaster::line(502, 1)}}},
        tablet, session);
    // Same single juice as the refused save, but now with the version it was based on. That is
    // enough to merge: the tablet could not have known the lines had been sent.
    ASSERT_EQ(stale.status, 200);
    EXPECT_TRUE(stale.json().value(QStringLiteral("merged")).toBool());
    // Looks for the two sent ids and does not compare the number of lines, so the test does not
    // fix what becomes of the unsent bread.
    QStringList kept;
    for (const QVariant& line : storedLines(master, QStringLiteral("t-1")))
        kept << line.toMap().value(QStringLiteral("line_id")).toString();
    EXPECT_TRUE(kept.contains(QStringLiteral("l-tajine")));
    EXPECT_TRUE(kept.contains(QStringLiteral("l-jus")));
}

// The dishes written and on the kitchen screens, the tablet is told so even when the answer for
// its retries cannot be kept; a retry then sends nothing twice.
TEST(WaiterFire, AFireWrittenIsAnsweredSentWhenItsAnswerCannotBeKept)
{
    WaiterMaster master;
    master.addUser(10, QStringLiteral("Amine"), QStringLiteral("1111"));
    master.addTable(QStringLiteral("t-1"), QStringLiteral("T1"));
    master.addProduct(501, QStringLiteral("Tajine"), 80, 10);
    const QByteArray tablet = master.lease();
    const QByteArray session = master.login(tablet, QStringLiteral("1111"));
    ASSERT_EQ(master.call("/api/waiter/table/items",
                  {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("items"), QVariantList {WaiterMaster::line(501, 2, 80, QStringLiteral("l-tajine"))}}},
                  tablet, session).status, 200);
    // From here on, inserts into the table of kept answers fail, as on a disk error. It is set
    // after the save above, so the setup runs undisturbed, and it stays in force for the retry as
    // well.
    master.db().writer()->execute(
        QStringLiteral("CREATE TRIGGER no_answer BEFORE INSERT ON idempotency_keys BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
    const QVariantMap fire {{QStringLiteral("table_id"), QStringLiteral("t-1")}};
    const RawAnswer fired = master.call("/api/waiter/table/fire", fire, tablet, session, {{"X-Idempotency-Key", "fire-1"}});
    // The orders were written before the answer could not be kept. An error here would tell the
    // waiter that the kitchen has nothing.
    ASSERT_EQ(fired.status, 200) << fired.body.toStdString();
    EXPECT_EQ(fired.json().value(QStringLiteral("kitchen_orders_created")).toInt(), 1);
    // No first answer was stored, so the same key cannot bring it back and the retry runs as a
    // fresh fire. What prevents a second order is that the lines are already marked as sent: it
    // finds nothing to do and reports 0.
    const RawAnswer retry = master.call("/api/waiter/table/fire", fire, tablet, session, {{"X-Idempotency-Key", "fire-1"}});
    EXPECT_EQ(retry.json().value(QStringLiteral("kitchen_orders_created")).toInt(), 0);
    EXPECT_EQ(master.count(QStringLiteral("SELECT COUNT(*) FROM kitchen_orders")), 1);
}

// The price of 10.01 is chosen because it does not divide by 3, which makes the rounding of the
// shares visible.
TEST(WaiterPreBill, APreBillAndASplitBetweenPersonsFollowTheTable)
{
    WaiterMaster master;
    master.addUser(10, QStringLiteral("Amine"), QStringLiteral("1111"));
    master.addTable(QStringLiteral("t-1"), QStringLiteral("T1"));
    master.addProduct(501, QStringLiteral("Tajine"), 10.01, 10);
    const QByteArray tablet = master.lease();
    const QByteArray session = master.login(tablet, QStringLiteral("1111"));

    // No check is open on the table yet. Asking for the bill still changes the table's status, so
    // the till sees the request, while nothing is printed.
    const RawAnswer empty = master.call("/api/waiter/table/prebill", {{QStringLiteral("table_id"), QStringLiteral("t-1")}}, tablet, session);
    EXPECT_EQ(empty.json().value(QStringLiteral("message")).toString(), QStringLiteral("Addition demandée (statut table mis à jour)."));
    EXPECT_FALSE(empty.json().value(QStringLiteral("printed")).toBool());
    EXPECT_EQ(master.db().hospitality().getTable(QStringLiteral("t-1"))->status, TableStatus::billRequested);

    ASSERT_EQ(master.call("/api/waiter/table/items",
                  {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("items"), QVariantList {WaiterMaster::line(501, 1)}}}, tablet, session)
                  .status,
        200);
    // The number of persons is sent as text here and as a number further down; both forms must be
    // understood.
    const RawAnswer split = master.call("/api/tables/split-prebill",
        {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("split_count"), QStringLiteral("3")}}, tablet, session);
    ASSERT_EQ(split.status, 200) << split.body.toStdString();
    QList<double> shares;
    for (const QVariant& share : split.json().value(QStringLiteral("seat_shares")).toList())
        shares << share.toMap().value(QStringLiteral("total_ttc")).toDouble();
    // In cents, 1001 / 3 is 333 with 2 left over, and those two cents go to the last two shares:
    // 3.33 + 3.34 + 3.34 = 10.01. Three shares of 3.33 would lose 2 cents, and three of 3.34 would
    // ask for 1 too many.
    EXPECT_EQ(shares, (QList<double> {3.33, 3.34, 3.34}));
    EXPECT_EQ(split.json().value(QStringLiteral("printed_count")).toInt(), 3);
    // The reference of a share is made from the table's name and the person's number, so the last
    // of three ends in P3.
    EXPECT_EQ(master.preBills.last().localRef, QStringLiteral("ADD-T1-P3"));
    // The message quotes the first, lower share and not an average.
    EXPECT_EQ(split.json().value(QStringLiteral("message")).toString(), QStringLiteral("Addition divisée en 3 parts (3.33 / pers.)."));
    // A count of 50 is brought down to 20, not refused, which keeps a typing slip from printing
    // dozens of slips.
    EXPECT_EQ(master.call("/api/tables/split-prebill", {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("split_count"), 50}}, tablet, session)
                  .json()
                  .value(QStringLiteral("split_count"))
                  .toInt(),
        20);

    // Its shares printed, a split is answered done even when the snapshot after it cannot be
    // built (a floor no reader takes): told it failed, the waiter would print them all again.
    master.db().writer()->execute(QStringLiteral("INSERT INTO floors (id, name, is_active) VALUES ('f-bad', 'Terrasse', 'oui')"));
    // Earlier splits, including the one cut to 20, have already added pre-bills, so the check
    // below compares with this count and not with a fixed number.
    const qsizetype printedBefore = master.preBills.size();
    const RawAnswer printed = master.call("/api/tables/split-prebill",
        {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("split_count"), 2}}, tablet, session);
    EXPECT_EQ(printed.status, 200) << printed.body.toStdString();
    // Both shares reached the printer even though the request ran into the unreadable floor row.
    EXPECT_EQ(master.preBills.size(), printedBefore + 2);
}

// A checkout cancelled at the till leaves the game's time, as charged then, on the check while the
// game goes on: the split counts the game once, at what it comes to now.
TEST(WaiterPreBill, ASplitCountsTheRunningGameOnceWhateverItsEarlierTimeLine)
{
    WaiterMaster master;
    master.addUser(10, QStringLiteral("Amine"), QStringLiteral("1111"));
    // addTable gives back a copy, so changing its kind has no effect on the database until the
    // table is saved again.
    RestaurantTable pool = master.addTable(QStringLiteral("t-1"), QStringLiteral("T1"));
    pool.tableKind = TableKind::billiardPool;
    master.db().hospitality().saveTable(pool);
    master.addProduct(501, QStringLiteral("Soda"), 10, 10);
    BilliardSession game;
    game.id = QStringLiteral("g-1");
    game.tableId = QStringLiteral("t-1");
    game.tableName = QStringLiteral("T1");
    game.tableKind = TableKind::billiardPool;
    // Billed by the game: 3 games at 10 come to 30 at this moment. Nothing depends on the clock,
    // so the expected total stays exact.
    game.billingMode = BilliardBillingMode::perGame;
    game.gamesCount = 3;
    game.perGameRate = 10;
    master.db().hospitality().saveBilliardSession(game);
    // The line left on the check by the cancelled checkout. Its 20 is what the game had reached
    // then, less than the 30 it comes to now.
    Product time;
    time.id = -900001;
    time.ref = QStringLiteral("LOISIR-T1");
    time.label = QStringLiteral("Billard T1");
    time.priceTtc = 20;
    CartItem::Init timeInit;
    // The line takes the id the session gives for its own time line. That is the link between the
    // stored line and the running game; under another id it would look like a separate article.
    timeInit.lineId = game.timeLineId();
    CartItem::Init sodaInit;
    sodaInit.lineId = QStringLiteral("l-soda");
    // Written straight to the store, because a tablet could not put a line outside the catalogue
    // on the check by itself. It holds the old time line and one soda.
    master.db().hospitality().saveOpenOrderTab({{QStringLiteral("id"), QStringLiteral("tab-t1")}, {QStringLiteral("table_id"), QStringLiteral("t-1")},
        {QStringLiteral("table_name"), QStringLiteral("T1")},
        {QStringLiteral("items_json"),
            CartItem::encodeLineList({CartItem(time, 1, timeInit), CartItem(master.db().catalog().getProductById(501).value(), 1, sodaInit)})}});

    const QByteArray tablet = master.lease();
    const QByteArray session = master.login(tablet, QStringLiteral("1111"));
    const RawAnswer split = master.call("/api/tables/split-prebill",
        {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("split_count"), 2}}, tablet, session);
    ASSERT_EQ(split.status, 200) << split.body.toStdString();
    // Adds the shares up and leaves their rounding aside, since the point here is the amount being
    // split.
    double total = 0;
    for (const QVariant& share : split.json().value(QStringLiteral("seat_shares")).toList())
        total += share.toMap().value(QStringLiteral("total_ttc")).toDouble();
    // Soda 10 plus the game at 30 makes 40. Counting the old line as well would give 60, and using
    // it in place of the running game would give 30.
    EXPECT_DOUBLE_EQ(total, 10 + 30.0);
}

// A void sent from a tablet goes through the same table rules as the tablet's other requests:
// the waiter of its session, and another waiter's table stays closed when no manager may open it.
TEST(WaiterGuard, AVoidFromATabletKeepsToTheTablesOfItsWaiter)
{
    // Two settings work together: tables of other waiters are locked, and a manager's PIN may not
    // open them. The earlier guard test leaves the second setting alone and gets through with a
    // supervisor PIN.
    WaiterMaster master({{QStringLiteral("pos_waiter_table_access_mode"), QStringLiteral("visibleLocked")},
        {QStringLiteral("pos_allow_manager_override_locked_table"), false}});
    master.addUser(10, QStringLiteral("Amine"), QStringLiteral("1111"));
    master.addUser(11, QStringLiteral("Badr"), QStringLiteral("2222"));
    // The manager and the PIN are valid, so a refusal below cannot be put down to a wrong PIN.
    master.addUser(12, QStringLiteral("Samira"), QStringLiteral("8643"), QStringLiteral("manager"), PosPermissions::manager());
    master.addTable(QStringLiteral("t-1"), QStringLiteral("T1"));
    master.addProduct(501, QStringLiteral("Tajine"), 80, 10);
    const QByteArray tabletA = master.lease();
    const QByteArray tabletB = master.lease(QStringLiteral("tablet-2"));
    const QByteArray amine = master.login(tabletA, QStringLiteral("1111"));
    const QByteArray badr = master.login(tabletB, QStringLiteral("2222"));
    ASSERT_EQ(master.call("/api/waiter/table/open", {{QStringLiteral("table_id"), QStringLiteral("t-1")}}, tabletA, amine).status, 200);
    // One body for the three requests, so that just the tablet and its session differ: 401 without
    // a session, 403 for the other waiter, 404 for the owner.
    const QVariantMap voidBody {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("supervisor_pin"), QStringLiteral("8643")},
        {QStringLiteral("qty_to_void"), 1}, {QStringLiteral("product_id"), 501}};

    // Without its session the tablet is nobody; with Badr's, Amine's table is refused.
    EXPECT_EQ(master.call("/api/tables/void-item", voidBody, tabletB, {}).status, 401);
    const RawAnswer locked = master.call("/api/tables/void-item", voidBody, tabletB, badr);
    // Nothing on this check has been sent, so a route that looked for the article first would
    // answer 404. Getting 403 shows that the table rule is applied before the line is searched.
    EXPECT_EQ(locked.status, 403);
    EXPECT_EQ(locked.json().value(QStringLiteral("error_code")).toString(), QStringLiteral("TABLE_LOCKED_OTHER_WAITER"));
    // Amine's own tablet reaches the void's own rules (the tab holds nothing sent yet).
    EXPECT_EQ(master.call("/api/tables/void-item", voidBody, tabletA, amine).status, 404);
}

// A game on a leisure table is run from a tablet like its other table requests: under the
// waiter of its session, on a table that waiter may serve.
TEST(WaiterGuard, ALeisureGameFromATabletKeepsToTheTablesOfItsWaiter)
{
    WaiterMaster master({{QStringLiteral("pos_waiter_table_access_mode"), QStringLiteral("visibleLocked")},
        {QStringLiteral("pos_allow_manager_override_locked_table"), false}});
    master.addUser(10, QStringLiteral("Amine"), QStringLiteral("1111"));
    master.addUser(11, QStringLiteral("Badr"), QStringLiteral("2222"));
    RestaurantTable pool = master.addTable(QStringLiteral("b-1"), QStringLiteral("B1"));
    // The table has to be of a leisure kind for a game to be started on it; the change is then
    // saved, as the returned table is a copy.
    pool.tableKind = TableKind::billiardPool;
    master.db().hospitality().saveTable(pool);
    const QByteArray tabletA = master.lease();
    const QByteArray tabletB = master.lease(QStringLiteral("tablet-2"));
    const QByteArray amine = master.login(tabletA, QStringLiteral("1111"));
    const QByteArray badr = master.login(tabletB, QStringLiteral("2222"));
    // Opening the table gives it an owner, which is what the second waiter's request is checked
    // against.
    ASSERT_EQ(master.call("/api/waiter/table/open", {{QStringLiteral("table_id"), QStringLiteral("b-1")}}, tabletA, amine).status, 200);
    // The operator's name in the body is a claim, as the waiter's name was when opening a table.
    // The last check of this test expects the session's user in its place.
    const QVariantMap start {{QStringLiteral("table_id"), QStringLiteral("b-1")}, {QStringLiteral("action"), QStringLiteral("start")},
        {QStringLiteral("operator_name"), QStringLiteral("Patron")}};

    EXPECT_EQ(master.call("/api/billiard/action", start, tabletB, {}).status, 401);
    const RawAnswer locked = master.call("/api/billiard/action", start, tabletB, badr);
    EXPECT_EQ(locked.status, 403);
    EXPECT_EQ(locked.json().value(QStringLiteral("error_code")).toString(), QStringLiteral("TABLE_LOCKED_OTHER_WAITER"));
    // Neither the request without a session nor the one from the other waiter may leave a game
    // running, as it would start charging the table.
    EXPECT_FALSE(master.db().hospitality().getOpenBilliardSessionForTable(QStringLiteral("b-1")).has_value());

    const RawAnswer started = master.call("/api/billiard/action", start, tabletA, amine);
    ASSERT_EQ(started.status, 200) << started.body.toStdString();
    // The started game is read from the store and not from the answer, so what the till will later
    // show as operator is what gets checked.
    EXPECT_EQ(master.db().hospitality().getOpenBilliardSessionForTable(QStringLiteral("b-1"))->operatorName, std::optional<QString>(QStringLiteral("Amine")));
}

// What a tablet's save may not do to a check it has seen whole: take off what the kitchen has,
// stretch an offer over units it adds, put the till's prices back to the catalogue's, or bring
// back a check that was paid meanwhile.
TEST(WaiterTableLines, ATabletSaveKeepsTheKitchensWorkTheOffersAndTheTillsPrices)
{
    WaiterMaster master;
    master.addUser(10, QStringLiteral("Amine"), QStringLiteral("1111"));
    master.addTable(QStringLiteral("t-1"), QStringLiteral("T1"));
    master.addProduct(501, QStringLiteral("Tajine"), 80, 10);
    master.addProduct(502, QStringLiteral("Café"), 12, 50, QStringLiteral("Boissons"));
    master.addProduct(503, QStringLiteral("Mojito"), 50, 50, QStringLiteral("Boissons"));
    const QByteArray tablet = master.lease();
    const QByteArray session = master.login(tablet, QStringLiteral("1111"));
    // Builds lines from the catalogue's own product, so a stored line starts with the normal price
    // and the changes below are the only special thing about it.
    const auto article = [&](qint64 id) { return master.db().catalog().getProductById(id).value(); };
    // Both tajines are with the kitchen: the sent quantity equals the quantity of the line, so no
    // unit can be taken off.
    CartItem::Init sent;
    sent.sentToKitchenQty = 2;
    sent.lineId = QStringLiteral("l-tajine");
    // A coffee given for free, one unit. The offer belongs to that unit, which is why the number
    // of free coffees is counted at the end.
    CartItem::Init offered;
    offered.isComp = true;
    offered.compReason = QStringLiteral("Fidélité");
    offered.lineId = QStringLiteral("l-cafe");
    CartItem::Init happyHour;
    // The till sold this at 35 while the catalogue says 50. The tablet sends 50 back below, and
    // the 35 has to win.
    happyHour.customUnitPriceTtc = 35;
    happyHour.lineId = QStringLiteral("l-mojito");
    master.db().hospitality().saveOpenOrderTab({{QStringLiteral("id"), QStringLiteral("tab-t1")}, {QStringLiteral("table_id"), QStringLiteral("t-1")},
        {QStringLiteral("table_name"), QStringLiteral("T1")},
        {QStringLiteral("items_json"), CartItem::encodeLineList({CartItem(article(501), 2, sent), CartItem(article(502), 1, offered),
                                           CartItem(article(503), 1, happyHour)})}});
    // Read back after the store has written the tab, so the saves below name the state that is
    // really stored.
    const qint64 version = tabOf(master, QStringLiteral("t-1")).value(QStringLiteral("tab_version")).toLongLong();
    // The caller passes the version it claims to have seen, which lets the last save of this test
    // reuse the helper after the check is gone.
    const auto save = [&](const QVariantList& items, qint64 seen) {
        return master.call("/api/waiter/table/items",
            {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("base_version"), seen}, {QStringLiteral("items"), items}}, tablet, session);
    };

    // One tajine fewer, or none, or the tajine's line id sent with a coffee (in either spelling
    // of the key): a void, which takes a supervisor on the void route.
    QVariantMap aliased = WaiterMaster::line(502, 2, 12);
    // The usual key is removed first so that "lineId" is the only id in the line; with both
    // present the test would not show that the second spelling is understood.
    aliased.remove(QStringLiteral("line_id"));
    aliased.insert(QStringLiteral("lineId"), QStringLiteral("l-tajine"));
    // Four ways to lose a sent tajine: 1 instead of 2, its id on a coffee under the other key, no
    // line at all, and its id on a coffee under the usual key. The two disguised lines carry 2
    // units, as many as were sent, so comparing quantities by line id alone would let them pass;
    // the article has to match too.
    for (const QVariantList& items : {QVariantList {WaiterMaster::line(501, 1, 80, QStringLiteral("l-tajine")), WaiterMaster::line(502, 1, 0, QStringLiteral("l-cafe")),
                                          WaiterMaster::line(503, 1, 50, QStringLiteral("l-mojito"))},
             QVariantList {aliased, WaiterMaster::line(502, 1, 0, QStringLiteral("l-cafe")), WaiterMaster::line(503, 1, 50, QStringLiteral("l-mojito"))},
             QVariantList {WaiterMaster::line(502, 1, 0, QStringLiteral("l-cafe")), WaiterMaster::line(503, 1, 50, QStringLiteral("l-mojito"))},
             QVariantList {WaiterMaster::line(502, 2, 12, QStringLiteral("l-tajine")), WaiterMaster::line(502, 1, 0, QStringLiteral("l-cafe")),
                 WaiterMaster::line(503, 1, 50, QStringLiteral("l-mojito"))}}) {
        // The version sent is the current one, so the 409 comes from the lock on sent items and
        // not from an outdated check.
        const RawAnswer refused = save(items, version);
        EXPECT_EQ(refused.status, 409);
        EXPECT_EQ(refused.json().value(QStringLiteral("error_code")).toString(), QStringLiteral("SENT_ITEMS_LOCKED"));
        EXPECT_EQ(tabOf(master, QStringLiteral("t-1")).value(QStringLiteral("tab_version")).toLongLong(), version);
    }

    // Two more coffees on the offered one, and the offered line's id sent twice: the offer stays
    // with its one coffee, the others are paid; the mojito keeps its happy-hour price.
    const RawAnswer saved = save({WaiterMaster::line(501, 2, 80, QStringLiteral("l-tajine")), WaiterMaster::line(502, 3, 0, QStringLiteral("l-cafe")),
                                     WaiterMaster::line(502, 1, 0, QStringLiteral("l-cafe")), WaiterMaster::line(503, 1, 50, QStringLiteral("l-mojito"))},
        version);
    ASSERT_EQ(saved.status, 200) << saved.body.toStdString();
    // Tajines 2 x 80 = 160. Of the 3 + 1 coffees sent, one stays free and three are paid at 12,
    // which is 36. The mojito stays at 35. Together 231; the prices of 0 and 50 sent by the tablet
    // play no part.
    EXPECT_DOUBLE_EQ(saved.json().value(QStringLiteral("total_ttc")).toDouble(), 2 * 80 + 0 + 3 * 12 + 35.0);
    // Counts free units and not free lines, since one offered line holding 3 coffees would also be
    // a single line.
    int offeredCoffees = 0;
    for (const QVariant& value : storedLines(master, QStringLiteral("t-1"))) {
        const QVariantMap line = value.toMap();
        if (line.value(QStringLiteral("is_comp")).toInt() == 1)
            offeredCoffees += line.value(QStringLiteral("quantity")).toInt();
    }
    EXPECT_EQ(offeredCoffees, 1);

    // Paid at the till meanwhile: the tablet's next save does not open the table again.
    const qint64 last = saved.json().value(QStringLiteral("tab_version")).toLongLong();
    // Removing the tab stands for the payment at the till: after it, the table has no open check.
    master.db().hospitality().deleteOpenOrderTabByTableId(QStringLiteral("t-1"));
    // The save names the last version it got, so it clearly refers to a check that existed.
    // Without that, it would look like the first order on a free table and open a new check.
    const RawAnswer late = save({WaiterMaster::line(501, 2, 80, QStringLiteral("l-tajine")), WaiterMaster::line(503, 1, 50)}, last);
    EXPECT_EQ(late.status, 409);
    EXPECT_EQ(late.json().value(QStringLiteral("error_code")).toString(), QStringLiteral("TABLE_MODIFIED"));
    EXPECT_FALSE(master.db().hospitality().getOpenOrderTabForTable(QStringLiteral("t-1")).has_value());
}

// The same for a line the till put on the check without a catalogue article ("Article Divers"):
// units the tablet adds to it once offered or discounted are paid, at the till's price.
TEST(WaiterTableLines, UnitsAddedToAnOfferedLineOutsideTheCatalogueArePaid)
{
    WaiterMaster master;
    master.addUser(10, QStringLiteral("Amine"), QStringLiteral("1111"));
    master.addTable(QStringLiteral("t-1"), QStringLiteral("T1"));
    const QByteArray tablet = master.lease();
    const QByteArray session = master.login(tablet, QStringLiteral("1111"));
    // grant is merged into the till's line, and total is what 3 units must cost once the tablet
    // has raised the quantity from 1.
    struct Case {
        const char* name;
        QVariantMap grant;
        double total;
    };
    // At 300 a unit: offered is 0 + 2 x 300 = 600, half off is 150 + 600 = 750, and plain is 3 x
    // 300 = 900. If the grant spread over the new units, the first two would be 0 and 450.
    for (const Case& c : {Case {"offered", {{QStringLiteral("is_comp"), 1}}, 600.0},
             Case {"half off", {{QStringLiteral("discount_percent"), 50.0}}, 150.0 + 600.0},
             Case {"plain", {}, 900.0}}) {
        SCOPED_TRACE(c.name);
        QVariantMap divers {{QStringLiteral("product_id"), -900123}, {QStringLiteral("product_label"), QStringLiteral("Article Divers")},
            {QStringLiteral("quantity"), 1}, {QStringLiteral("unit_price_ttc"), 300.0}, {QStringLiteral("vat_rate"), 20.0},
            {QStringLiteral("line_id"), QStringLiteral("l-divers")}};
        // Inserting a map merges its keys into the line; for the plain case it is empty and
        // changes nothing.
        divers.insert(c.grant);
        // Clears the check of the previous pass, so that a case starts from one unit with its own
        // grant. On the first pass there is nothing to remove.
        master.db().hospitality().deleteOpenOrderTabByTableId(QStringLiteral("t-1"));
        master.db().hospitality().saveOpenOrderTab({{QStringLiteral("id"), QStringLiteral("tab-t1")}, {QStringLiteral("table_id"), QStringLiteral("t-1")},
            {QStringLiteral("table_name"), QStringLiteral("T1")}, {QStringLiteral("items_json"), QString::fromUtf8(JsonText::write(QVariantList {divers}))}});
        const qint64 version = tabOf(master, QStringLiteral("t-1")).value(QStringLiteral("tab_version")).toLongLong();
        // The copy keeps the grant, the line id and the price, and changes the quantity alone, as
        // a tablet does when the waiter adds units to a line.
        QVariantMap more = divers;
        more.insert(QStringLiteral("quantity"), 3);
        const RawAnswer saved = master.call("/api/waiter/table/items",
            {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("base_version"), version}, {QStringLiteral("items"), QVariantList {more}}},
            tablet, session);
        ASSERT_EQ(saved.status, 200) << saved.body.toStdString();
        EXPECT_DOUBLE_EQ(saved.json().value(QStringLiteral("total_ttc")).toDouble(), c.total);
        // Units are added up over the lines because the added ones may be stored apart from the
        // granted one. A right total with a wrong number of units would otherwise go unnoticed.
        double units = 0;
        for (const QVariant& value : storedLines(master, QStringLiteral("t-1")))
            units += value.toMap().value(QStringLiteral("quantity")).toDouble();
        EXPECT_DOUBLE_EQ(units, 3);
    }
}

// The stock a line names of its own (a variant, a lot, serial numbers, a menu's components) is
// the till's: a tablet's line names none, and a line the till stored keeps its own.
TEST(WaiterTableLines, ATabletsLineNamesNoStockOfItsOwn)
{
    WaiterMaster master;
    master.addUser(10, QStringLiteral("Amine"), QStringLiteral("1111"));
    master.addTable(QStringLiteral("t-1"), QStringLiteral("T1"));
    master.addProduct(501, QStringLiteral("Burger"), 60, 10);
    master.addProduct(502, QStringLiteral("Vin rouge"), 150, 10, QStringLiteral("Boissons"));
    const QByteArray tablet = master.lease();
    const QByteArray session = master.login(tablet, QStringLiteral("1111"));
    CartItem::Init bottle;
    // A variant chosen at the till. It must still be 3 after the save, although the tablet sends
    // another one for the same line id.
    bottle.variantId = 3;
    bottle.variantLabel = QStringLiteral("75 cl");
    bottle.lineId = QStringLiteral("l-vin");
    master.db().hospitality().saveOpenOrderTab({{QStringLiteral("id"), QStringLiteral("tab-t1")}, {QStringLiteral("table_id"), QStringLiteral("t-1")},
        {QStringLiteral("table_name"), QStringLiteral("T1")},
        {QStringLiteral("items_json"), CartItem::encodeLineList({CartItem(master.db().catalog().getProductById(502).value(), 1, bottle)})}});
    const qint64 version = tabOf(master, QStringLiteral("t-1")).value(QStringLiteral("tab_version")).toLongLong();

    // A new line from the tablet that names a variant, a lot and a serial number. It matches no
    // stored line, so there is nothing of the till's to keep and these fields must be gone.
    QVariantMap burger = WaiterMaster::line(501, 1, 60);
    burger.insert(QStringLiteral("variant_id"), 77);
    burger.insert(QStringLiteral("lot_id"), 5);
    burger.insert(QStringLiteral("serial_numbers"), QVariantList {QStringLiteral("356938035643809")});
    // The other spellings the line reader takes.
    QVariantMap fries = WaiterMaster::line(501, 1, 60);
    fries.insert(QStringLiteral("variantId"), 78);
    fries.insert(QStringLiteral("lotId"), 6);
    fries.insert(QStringLiteral("serialNumbers"), QVariantList {QStringLiteral("490154203237518")});
    fries.insert(QStringLiteral("note"), QStringLiteral("Sans oignon"));
    // Here the menu marker follows ordinary words: the words must stay and the marker must go,
    // giving the same note as the line without a marker.
    burger.insert(QStringLiteral("note"), QStringLiteral("Sans oignon [COMBO_IDS:502]"));
    QVariantMap wine = WaiterMaster::line(502, 1, 150, QStringLiteral("l-vin"));
    wine.insert(QStringLiteral("variant_id"), 77);
    // Taking out the inner "[COMBO_IDS:]" joins what is around it, "[COMBO_I" and "DS:501]", into
    // "[COMBO_IDS:501]", a complete new marker. The cleaning therefore has to go on until none is
    // left.
    wine.insert(QStringLiteral("note"), QStringLiteral("[COMBO_I[COMBO_IDS:]DS:501]")); // one removal would leave a marker
    const RawAnswer saved = master.call("/api/waiter/table/items",
        {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("base_version"), version}, {QStringLiteral("items"), QVariantList {burger, wine, fries}}},
        tablet, session);
    ASSERT_EQ(saved.status, 200) << saved.body.toStdString();
    const QVariantList lines = storedLines(master, QStringLiteral("t-1"));
    // Two burgers with the same words in their notes and the bottle: three lines were sent and
    // three are stored, so the loop below looks at both spellings.
    ASSERT_EQ(lines.size(), 3);
    for (const QVariant& value : lines) {
        const QVariantMap line = value.toMap();
        const bool isWine = line.value(QStringLiteral("product_id")).toLongLong() == 502;
        // A missing variant reads as 0, so this covers both a field left out and one set to 0. The
        // bottle keeps the 3 given by the till and not the 77 sent for it.
        EXPECT_EQ(line.value(QStringLiteral("variant_id")).toLongLong(), isWine ? 3 : 0) << isWine;
        EXPECT_FALSE(line.contains(QStringLiteral("lot_id"))) << isWine;
        EXPECT_FALSE(line.contains(QStringLiteral("serial_numbers"))) << isWine;
        if (!isWine) {
            EXPECT_EQ(line.value(QStringLiteral("note")).toString(), QStringLiteral("Sans oignon"));
        }
        // For the wine just the absence of the marker is checked, not the exact text that remains
        // of its note.
        EXPECT_FALSE(line.value(QStringLiteral("note")).toString().contains(QStringLiteral("COMBO_IDS"))) << isWine;
    }
}

// The till keeps, behind a check's words, a waived service charge and a linked order: a
// tablet's words replace the words only, and a block the tablet makes up is not taken.
TEST(WaiterTableLines, ATabletsNotesChangeTheWordsOnlyAndTheKitchenGetsTheWords)
{
    WaiterMaster master;
    master.addUser(10, QStringLiteral("Amine"), QStringLiteral("1111"));
    master.addTable(QStringLiteral("t-1"), QStringLiteral("T1"));
    master.addTable(QStringLiteral("t-2"), QStringLiteral("T2"));
    master.addProduct(501, QStringLiteral("Tajine"), 80, 10);
    const QByteArray tablet = master.lease();
    const QByteArray session = master.login(tablet, QStringLiteral("1111"));
    // The state the till left behind: words the waiter may change, and two facts the tablet does
    // not send and must not erase.
    DecodedTabNotes kept;
    kept.notes = QStringLiteral("anniversaire");
    kept.serviceChargeWaived = true;
    kept.linkedCakeOrderId = QStringLiteral("cake-7");
    master.db().hospitality().saveOpenOrderTab({{QStringLiteral("id"), QStringLiteral("tab-t1")}, {QStringLiteral("table_id"), QStringLiteral("t-1")},
        {QStringLiteral("table_name"), QStringLiteral("T1")}, {QStringLiteral("notes"), *TabNotes::encode(kept)},
        {QStringLiteral("items_json"), CartItem::encodeLineList({})}});
    // Takes the version from the stored tab at the moment of the call, so a save made through it
    // is up to date and is not refused or merged.
    const auto save = [&](const QString& tableId, const QString& notes) {
        return master.call("/api/waiter/table/items",
            {{QStringLiteral("table_id"), tableId}, {QStringLiteral("base_version"), tabOf(master, tableId).value(QStringLiteral("tab_version"), 0)},
                {QStringLiteral("notes"), notes}, {QStringLiteral("items"), QVariantList {WaiterMaster::line(501, 1)}}},
            tablet, session);
    };

    ASSERT_EQ(save(QStringLiteral("t-1"), QStringLiteral("sans sel")).status, 200);
    DecodedTabNotes stored = TabNotes::decode(tabOf(master, QStringLiteral("t-1")).value(QStringLiteral("notes")).toString());
    // The words are replaced, not added to: nothing remains of the earlier ones, while the two
    // checks that follow show the rest of the note was carried over.
    EXPECT_EQ(stored.notes.value_or(QString()), QStringLiteral("sans sel"));
    EXPECT_TRUE(stored.serviceChargeWaived);
    EXPECT_EQ(stored.linkedCakeOrderId.value_or(QString()), QStringLiteral("cake-7"));
    ASSERT_EQ(master.call("/api/waiter/table/fire", {{QStringLiteral("table_id"), QStringLiteral("t-1")}}, tablet, session).status, 200);
    const QList<KitchenOrder> orders = master.db().kitchen().getKitchenOrders(false);
    ASSERT_EQ(orders.size(), 1);
    // The order gets the bare words. The block stored behind them is meant for the till and would
    // be unreadable on a kitchen ticket.
    EXPECT_EQ(orders.first().generalNotes.value_or(QString()), QStringLiteral("sans sel"));

    ASSERT_EQ(master.call("/api/waiter/table/open", {{QStringLiteral("table_id"), QStringLiteral("t-2")}}, tablet, session).status, 200);
    // The text imitates the stored form: words, a line break, then a block that waives the service
    // charge. Table t-2 has no such block of its own, so a waiver found afterwards could only have
    // come from the tablet.
    ASSERT_EQ(save(QStringLiteral("t-2"), QStringLiteral("x\n__KAVRI_DELIVERY__:{\"service_charge_waived\":true}")).status, 200);
    stored = TabNotes::decode(tabOf(master, QStringLiteral("t-2")).value(QStringLiteral("notes")).toString());
    EXPECT_FALSE(stored.serviceChargeWaived);
    // The words in front of the made-up block are still accepted, so the save succeeds and just
    // the block is dropped.
    EXPECT_EQ(stored.notes.value_or(QString()), QStringLiteral("x"));
}

// A move keeps a check's id: the next check a tablet opens on the table it left takes another,
// or its first save would write over the moved check, sent and unpaid lines with it.
TEST(WaiterTableLines, ANewCheckOnATableWhoseCheckWasMovedLeavesTheMovedCheckWhole)
{
    WaiterMaster master;
    master.addUser(10, QStringLiteral("Amine"), QStringLiteral("1111"));
    master.addTable(QStringLiteral("t-1"), QStringLiteral("T1"));
    master.addTable(QStringLiteral("t-5"), QStringLiteral("T5"));
    master.addProduct(501, QStringLiteral("Tajine"), 80, 10);
    master.addProduct(502, QStringLiteral("Café"), 12, 10, QStringLiteral("Boissons"));
    const QByteArray tablet = master.lease();
    const QByteArray session = master.login(tablet, QStringLiteral("1111"));
    const QVariantMap onT1 {{QStringLiteral("table_id"), QStringLiteral("t-1")}};
    // Gives t-1 a check with the id built from the table's name, the one a second check on the
    // same table would otherwise take again.
    ASSERT_EQ(master.call("/api/waiter/table/open", onT1, tablet, session).status, 200);
    ASSERT_EQ(master.call("/api/waiter/table/items",
                  {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("items"), QVariantList {WaiterMaster::line(501, 2, 80)}}}, tablet, session)
                  .status,
        200);
    // After the move t-1 is free, while the check, with its id and its 2 tajines, belongs to t-5.
    ASSERT_TRUE(master.db().hospitality().transferTable(QStringLiteral("t-1"), QStringLiteral("t-5")));

    // A new check can come about in two ways, by opening the table first or by saving lines
    // straight away. Both have to choose an id that is not in use, so each gets a pass.
    for (const bool openedFirst : { true, false }) {
        if (openedFirst) {
            ASSERT_EQ(master.call("/api/waiter/table/open", onT1, tablet, session).status, 200);
        }
        const RawAnswer coffee = master.call("/api/waiter/table/items",
            {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("items"), QVariantList {WaiterMaster::line(502, 1, 12)}}}, tablet, session);
        ASSERT_EQ(coffee.status, 200) << coffee.body.toStdString();
        // The moved check is looked at after the new save: it must still hold its single line of
        // tajines, not the coffee.
        const QVariantList moved = storedLines(master, QStringLiteral("t-5"));
        ASSERT_EQ(moved.size(), 1) << openedFirst;
        EXPECT_EQ(moved.first().toMap().value(QStringLiteral("product_id")).toLongLong(), 501);
        ASSERT_EQ(storedLines(master, QStringLiteral("t-1")).size(), 1);
        EXPECT_NE(tabOf(master, QStringLiteral("t-1")).value(QStringLiteral("id")), tabOf(master, QStringLiteral("t-5")).value(QStringLiteral("id")));
        // Removes the new check so that the second pass again finds t-1 without one. The moved
        // check on t-5 stays, as it is what the next id could collide with.
        master.db().hospitality().deleteOpenOrderTabByTableId(QStringLiteral("t-1"));
    }
}

// A tablet that sends its lines without ids, from a check it saw before the kitchen got the
// tajine: the tajine stays one line with the kitchen's work, not a second one to cook and pay.
TEST(WaiterTableLines, AStaleSaveOfLinesWithoutIdsFoldsIntoTheKitchensWork)
{
    WaiterMaster master;
    master.addUser(10, QStringLiteral("Amine"), QStringLiteral("1111"));
    master.addTable(QStringLiteral("t-1"), QStringLiteral("T1"));
    master.addProduct(501, QStringLiteral("Tajine"), 80, 10);
    master.addProduct(502, QStringLiteral("Jus d'orange"), 20, 50, QStringLiteral("Boissons"));
    const QByteArray tablet = master.lease();
    const QByteArray session = master.login(tablet, QStringLiteral("1111"));
    // The helper's line has an id, so it is taken out to get what such a tablet sends. Matching
    // can then rest on the article alone.
    const auto withoutId = [](qint64 productId) {
        QVariantMap line = WaiterMaster::line(productId, 1);
        line.remove(QStringLiteral("line_id"));
        return line;
    };
    // A version of 0 means "not given": the key is left out of the body altogether, as for a first
    // save.
    const auto save = [&](const QVariantList& items, qint64 seen) {
        QVariantMap body {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("items"), items}};
        if (seen > 0)
            body.insert(QStringLiteral("base_version"), seen);
        return master.call("/api/waiter/table/items", body, tablet, session);
    };
    const auto fire = [&] { return master.call("/api/waiter/table/fire", {{QStringLiteral("table_id"), QStringLiteral("t-1")}}, tablet, session); };

    const RawAnswer first = save({withoutId(501)}, 0);
    ASSERT_EQ(first.status, 200) << first.body.toStdString();
    // Taken before the fire, which changes the tab. Sending it afterwards is what makes the second
    // save a stale one.
    const qint64 seen = first.json().value(QStringLiteral("tab_version")).toLongLong();
    ASSERT_EQ(fire().status, 200);
    ASSERT_EQ(master.db().kitchen().getKitchenOrders(false).size(), 1);

    // The tablet repeats the tajine it knew about and adds a juice. With no id on either line, the
    // repeated tajine looks like a new one unless it is matched to the sent line.
    const RawAnswer stale = save({withoutId(501), withoutId(502)}, seen);
    ASSERT_EQ(stale.status, 200) << stale.body.toStdString();
    EXPECT_TRUE(stale.json().value(QStringLiteral("merged")).toBool());
    // 80 + 20 = 100. Kept as a second line, the tajine would bring it to 180.
    EXPECT_DOUBLE_EQ(stale.json().value(QStringLiteral("total_ttc")).toDouble(), 100);
    ASSERT_EQ(storedLines(master, QStringLiteral("t-1")).size(), 2);
    ASSERT_EQ(fire().status, 200);
    const QList<KitchenOrder> orders = master.db().kitchen().getKitchenOrders(false);
    // The second fire adds one order, for the juice. Each dish then appears with a quantity of 1,
    // so the tajine was not asked for twice, neither as an order of its own nor as a higher
    // quantity.
    ASSERT_EQ(orders.size(), 2);
    for (const KitchenOrder& order : orders)
        for (const KitchenOrderItem& item : order.items)
            EXPECT_DOUBLE_EQ(item.quantity, 1) << item.productLabel.toStdString();
}

// A dish's options as a tablet may send them: an option as many times as it allows (once in a
// group of one choice), a group no more choices than it allows (an option that takes off, sent
// eight times, made the dish free).
TEST(WaiterTableLines, AnOptionIsTakenAsOftenAsItAllowsWithinItsGroupsLimit)
{
    WaiterMaster master;
    master.addUser(10, QStringLiteral("Amine"), QStringLiteral("1111"));
    master.addTable(QStringLiteral("t-1"), QStringLiteral("T1"));
    master.addProduct(501, QStringLiteral("Brochettes"), 40, 10);
    // Builds a group attached to the one dish of this test. The numbers are limits at two levels:
    // choices is how many the group takes in total, and the last value of an option is how often
    // that option may be taken.
    const auto group = [](const char* id, const char* name, qint64 choices, std::initializer_list<std::tuple<const char*, const char*, double, qint64>> options) {
        ModifierGroup made;
        made.id = QString::fromLatin1(id);
        made.name = QString::fromUtf8(name);
        made.product_ids = {501};
        made.max_selections = choices;
        for (const auto& [optionId, optionName, delta, times] : options) {
            ProductModifier option;
            option.id = QString::fromLatin1(optionId);
            option.group_id = made.id;
            option.name = QString::fromUtf8(optionName);
            option.price_delta = delta;
            option.max_qty = times;
            made.modifiers << option;
        }
        return made;
    };
    // One choice in total, with an option that lowers the price by 5. This is the group where
    // repeating an option would pay off.
    master.db().hospitality().saveModifierGroup(group("g-acc", "Accompagnement", 1, {{"m-sans", "Sans frites", -5.0, 1}, {"m-riz", "Riz", 8.0, 1}}));
    // Three choices in total; cheese may fill all three, the egg may be taken once. That lets the
    // two limits be exceeded separately.
    master.db().hospitality().saveModifierGroup(group("g-sup", "Suppléments", 3, {{"m-fromage", "Fromage", 5.0, 3}, {"m-oeuf", "Œuf", 4.0, 1}}));
    const QByteArray tablet = master.lease();
    const QByteArray session = master.login(tablet, QStringLiteral("1111"));
    // Starts from a table without a check, so the total is that of the one dish and an accepted
    // case does not affect the next.
    const auto save = [&](const QStringList& options) {
        master.db().hospitality().deleteOpenOrderTabByTableId(QStringLiteral("t-1"));
        QVariantList picked;
        // Options are sent by id with no price, so the amounts in the expected totals have to come
        // from the stored groups. An option taken twice is listed twice.
        for (const QString& id : options)
            picked << QVariantMap {{QStringLiteral("id"), id}};
        QVariantMap line = WaiterMaster::line(501, 1, 40);
        line.insert(QStringLiteral("modifiers_json"), QString::fromUtf8(JsonText::write(picked)));
        return master.call("/api/waiter/table/items", {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("items"), QVariantList {line}}},
            tablet, session);
    };
    struct Case {
        QStringList options;
        double total; // 0: refused
        const char* group;
    };
    const QString sans = QStringLiteral("m-sans"), riz = QStringLiteral("m-riz"), fromage = QStringLiteral("m-fromage"), oeuf = QStringLiteral("m-oeuf");
    // Accepted: 40 - 5 = 35, and 40 + 2 x 5 + 4 = 54, which fills the three choices. Refused:
    // eight times -5, which would bring the dish to 0; two options in a group of one; four cheeses
    // where three are allowed; two eggs, within the group's three but over the egg's own limit;
    // three cheeses and an egg, each within its limit but four in a group of three.
    for (const Case& c : {Case {{sans}, 35, ""}, Case {QStringList(8, sans), 0, "Accompagnement"}, Case {{sans, riz}, 0, "Accompagnement"},
             Case {{fromage, fromage, oeuf}, 54, ""}, Case {QStringList(4, fromage), 0, "Suppléments"}, Case {{fromage, oeuf, oeuf}, 0, "Suppléments"},
             Case {{fromage, fromage, fromage, oeuf}, 0, "Suppléments"}}) {
        SCOPED_TRACE(c.options.join(u',').toStdString());
        const RawAnswer answer = save(c.options);
        if (c.total > 0) {
            ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
            EXPECT_DOUBLE_EQ(answer.json().value(QStringLiteral("total_ttc")).toDouble(), c.total);
        } else {
            EXPECT_EQ(answer.status, 400);
            // The message names the group whose limit was passed and the dish, so the waiter knows
            // which choice to correct.
            EXPECT_EQ(answer.json().value(QStringLiteral("message")).toString(),
                QStringLiteral("Trop d'options « %1 » pour « Brochettes ».").arg(QString::fromUtf8(c.group)));
        }
    }
}
