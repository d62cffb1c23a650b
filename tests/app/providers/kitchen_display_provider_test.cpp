/*
 * Drives KdsProvider against a real database file and checks both what its screens list and what
 * ends up stored. Tickets go in through the kitchen store: a provider built afterwards already
 * shows them, while for one already running the tests call drainEvents() or loadOrders(true)
 * before looking. A tap hands a ticket back to the provider, and since that ticket is a snapshot,
 * the tests fetch it again before the next tap. The last cases make SQLite refuse one write
 * through a trigger, to show that a tap is stored whole or not at all.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "provider_test_support.h"
#include "providers/kitchen_display_provider.h"
#include "core/database/hospitality_store.h"
#include "core/database/kitchen_store.h"
#include "core/database/database_broadcaster.h"

namespace {

// Counts the sounds instead of playing them and keeps the saved sound settings in call order. The
// provider is given a plain pointer to it, so it has to be declared before the provider and so
// outlive it.
struct KitchenOutputs : KdsOutputs {
    int successes = 0;
    int errors = 0;
    QList<bool> saved;
    void playSuccess() override { ++successes; }
    void playError() override { ++errors; }
    void saveAlertSound(bool enabled) override { saved << enabled; }
};

// The order id has to match the id of the ticket that will hold the line; nothing here checks it.
// The product reference is the same for all lines, so the label is what tells products apart.
KitchenOrderItem line(const QString& id, const QString& orderId, KitchenStation station, const QString& label = QStringLiteral("Tajine"),
    double qty = 1, KitchenStatus status = KitchenStatus::pending)
{
    KitchenOrderItem item;
    item.id = id;
    item.kitchenOrderId = orderId;
    item.productRef = QStringLiteral("R");
    item.productLabel = label;
    item.quantity = qty;
    item.station = station;
    item.status = status;
    return item;
}

// The minute becomes the creation time, 12:00 plus that many minutes, and decides the order in
// which the tests expect tickets to be listed. It must stay within 0 to 59 or the time is invalid.
// The ticket's status is not passed on to its lines, so a caller wanting both alike sets both.
KitchenOrder ticket(const QString& id, int minute, std::vector<KitchenOrderItem> items = {}, KitchenStatus status = KitchenStatus::pending)
{
    KitchenOrder o;
    o.id = id;
    o.orderNumber = QStringLiteral("#") + id;
    o.createdAt = QDateTime(QDate(2026, 3, 14), QTime(12, minute));
    o.status = status;
    o.items = std::move(items);
    return o;
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the content.
QStringList idsOf(const QList<KitchenOrder>& orders)
{
    QStringList out;
    for (const KitchenOrder& o : orders)
        out << o.id;
    return out;
}

} // namespace

TEST(KitchenDisplayProvider, SoundsOnlyForNewTicketsAfterTheFirstLoad)
{
    ProviderDatabase d;
    // Stored before the provider exists, so it belongs to the first load and must stay silent.
    d.db->kitchen().saveKitchenOrder(ticket(QStringLiteral("a"), 0));
    KitchenOutputs outputs;
    KdsProvider kds(*d.db, {}, &outputs);
    drainEvents();
    EXPECT_EQ(outputs.successes + outputs.errors, 0);
    KitchenOrder notice = ticket(QStringLiteral("v"), 1);
    // A void notice and an ordinary new ticket are both saved before the events are drained. The
    // expected outcome is a single error sound: the notice takes precedence and ticket b adds no
    // success sound.
    notice.isVoidNotice = true;
    d.db->kitchen().saveKitchenOrder(notice);
    d.db->kitchen().saveKitchenOrder(ticket(QStringLiteral("b"), 2));
    drainEvents();
    EXPECT_EQ(outputs.errors, 1);
    EXPECT_EQ(outputs.successes, 0);

    // Sound starts switched on, so one toggle turns it off, and the new value false is handed over
    // for saving. Ticket c then arrives without a sound but must still appear on the board.
    kds.toggleSound();
    EXPECT_EQ(outputs.saved, QList<bool> { false });
    d.db->kitchen().saveKitchenOrder(ticket(QStringLiteral("c"), 3));
    drainEvents();
    EXPECT_EQ(outputs.successes, 0);
    EXPECT_EQ(idsOf(kds.activeOrders()), (QStringList { "a", "v", "b", "c" }));
}

TEST(KitchenDisplayProvider, StationScreensShowTheirOwnLinesWithTheirOwnStatus)
{
    ProviderDatabase d;
    // One ticket shared by two stations: m1 belongs to the bar, m2 and m3 to the hot kitchen. Each
    // screen should see and advance its own share.
    d.db->kitchen().saveKitchenOrder(ticket(QStringLiteral("mix"), 0,
        { line(QStringLiteral("m1"), QStringLiteral("mix"), KitchenStation::bar, QStringLiteral("Mojito")),
            line(QStringLiteral("m2"), QStringLiteral("mix"), KitchenStation::hotKitchen), line(QStringLiteral("m3"), QStringLiteral("mix"), KitchenStation::hotKitchen) }));
    KitchenOrder barNotice = ticket(QStringLiteral("vb"), 1);
    barNotice.isVoidNotice = true;
    barNotice.station = KitchenStation::bar;
    // No station is set on this notice, unlike the one before it, so it is expected on the bar
    // screen and on the hot kitchen screen alike.
    KitchenOrder anyNotice = ticket(QStringLiteral("va"), 2);
    anyNotice.isVoidNotice = true;
    d.db->kitchen().saveKitchenOrder(barNotice);
    d.db->kitchen().saveKitchenOrder(anyNotice);
    KdsProvider kds(*d.db, KdsSettings { QStringLiteral("bar") });
    EXPECT_EQ(kds.currentStation(), KitchenStation::bar);
    auto bar = kds.activeOrders();
    ASSERT_EQ(idsOf(bar), (QStringList { "mix", "vb", "va" }));
    // The ticket handed to a station screen carries that station's lines alone: one of the three
    // here.
    ASSERT_EQ(bar[0].items.size(), 1u);
    EXPECT_EQ(bar[0].items[0].id, QStringLiteral("m1"));

    kds._advanceOrderStatus(bar[0]); // bar line ready
    // The ticket is fetched again because bar[0] still holds the status from before the first tap.
    // The first tap took m1 from pending to ready, this one takes it to served.
    kds._advanceOrderStatus(kds.activeOrders()[0]); // bar line served
    // The shared ticket leaves the bar screen once m1 is served, although two hot kitchen lines
    // are still to be made.
    EXPECT_EQ(idsOf(kds.activeOrders()), (QStringList { "vb", "va" }));
    kds.setStation(KitchenStation::hotKitchen);
    EXPECT_EQ(idsOf(kds.activeOrders()), (QStringList { "mix", "va" }));
    // The status shown is worked out for the station: m1 being served does not move the hot
    // kitchen's view, whose two lines are still pending.
    EXPECT_EQ(kds.activeOrders()[0].status, KitchenStatus::pending);
}

TEST(KitchenDisplayProvider, BumpingServesTheTicketAndFreesTheKitchenSentTable)
{
    ProviderDatabase d;
    RestaurantTable table = makeTable(QStringLiteral("t1"), QStringLiteral("f"), QStringLiteral("T1"));
    d.db->hospitality().saveTable(table);
    // The table has to be in kitchenSent for the end of the test to mean anything: serving the
    // ticket is what should turn it to occupied.
    d.db->hospitality().updateTableStatus(QStringLiteral("t1"), TableStatus::kitchenSent);
    // A held ticket with one held line and one pending line, to tell apart what the first tap
    // releases and what it leaves alone.
    KitchenOrder held = ticket(QStringLiteral("h"), 0,
        { line(QStringLiteral("h1"), QStringLiteral("h"), KitchenStation::hotKitchen, QStringLiteral("Tajine"), 1, KitchenStatus::held),
            line(QStringLiteral("h2"), QStringLiteral("h"), KitchenStation::hotKitchen) },
        KitchenStatus::held);
    held.tableId = QStringLiteral("t1");
    d.db->kitchen().saveKitchenOrder(held);
    KdsProvider kds(*d.db);

    // The first tap releases the hold: the ticket and its held line h1 go to preparing, while h2
    // stays pending. The next two taps take the ticket to ready and then served, and serving
    // carries h2 along.
    kds._advanceOrderStatus(kds.activeOrders()[0]);
    auto after = *d.db->kitchen().getKitchenOrder(QStringLiteral("h"));
    EXPECT_EQ(after.status, KitchenStatus::preparing);
    EXPECT_EQ(after.items[0].status, KitchenStatus::preparing);
    EXPECT_EQ(after.items[1].status, KitchenStatus::pending);
    kds._advanceOrderStatus(kds.activeOrders()[0]);
    EXPECT_EQ(d.db->kitchen().getKitchenOrder(QStringLiteral("h"))->status, KitchenStatus::ready);
    kds._advanceOrderStatus(kds.activeOrders()[0]);
    after = *d.db->kitchen().getKitchenOrder(QStringLiteral("h"));
    EXPECT_EQ(after.status, KitchenStatus::served);
    EXPECT_EQ(after.items[1].status, KitchenStatus::served);
    EXPECT_EQ(idsOf(kds.recentServedOrders()), QStringList { QStringLiteral("h") });
    EXPECT_EQ(d.db->hospitality().getTable(QStringLiteral("t1"))->status, TableStatus::occupied);

    // Recalling puts the ticket back to ready and takes it out of the served history. With the
    // history empty, a second recall returns nothing instead of failing.
    const auto recalled = kds.recallLastServedOrder();
    ASSERT_TRUE(recalled);
    EXPECT_EQ(d.db->kitchen().getKitchenOrder(QStringLiteral("h"))->status, KitchenStatus::ready);
    EXPECT_TRUE(kds.recentServedOrders().isEmpty());
    EXPECT_FALSE(kds.recallLastServedOrder());
}

TEST(KitchenDisplayProvider, PickUpGroupsAndAllDayCounts)
{
    ProviderDatabase d;
    KitchenOrder a = ticket(QStringLiteral("a"), 0, { line(QStringLiteral("a1"), QStringLiteral("a"), KitchenStation::hotKitchen, QStringLiteral("Pizza"), 2) });
    a.orderType = QStringLiteral("takeaway");
    // Tickets a and b carry the same number, once with and once without the leading #, and must
    // still form one pick-up group.
    a.orderNumber = QStringLiteral("#012");
    KitchenOrder b = ticket(QStringLiteral("b"), 1, { line(QStringLiteral("b1"), QStringLiteral("b"), KitchenStation::bar, QStringLiteral("Pizza"), 3) }, KitchenStatus::ready);
    b.orderType = QStringLiteral("takeaway");
    b.orderNumber = QStringLiteral("012");
    KitchenOrder ready = ticket(QStringLiteral("r"), 2, { line(QStringLiteral("r1"), QStringLiteral("r"), KitchenStation::hotKitchen, QStringLiteral("Pizza"), 4) }, KitchenStatus::ready);
    ready.orderType = QStringLiteral("takeaway");
    for (const KitchenOrder& o : { a, b, ready })
        d.db->kitchen().saveKitchenOrder(o);
    KdsProvider kds(*d.db);
    // Ticket b is ready, but its group also holds the pending a, so the group counts as preparing
    // and is listed once, under its earliest ticket a. Ticket r has a number of its own and is
    // ready alone.
    EXPECT_EQ(idsOf(kds.preparingOrders()), QStringList { QStringLiteral("a") });
    EXPECT_EQ(idsOf(kds.readyOrders()), QStringList { QStringLiteral("r") });
    // Ready tickets no longer count as work to do: of the quantities 2, 3 and 4, only the 2 of
    // pending ticket a remain. Adding ticket c with 3 brings the count to 5 further down.
    EXPECT_EQ(kds.allDayItemCounts(), (QList<QPair<QString, double>> { { QStringLiteral("Pizza"), 2.0 } }));

    KitchenOrder c = ticket(QStringLiteral("c"), 3, { line(QStringLiteral("c1"), QStringLiteral("c"), KitchenStation::hotKitchen, QStringLiteral("Pizza"), 3) });
    d.db->kitchen().saveKitchenOrder(c);
    drainEvents();
    EXPECT_EQ(kds.allDayItemCounts(), (QList<QPair<QString, double>> { { QStringLiteral("Pizza"), 5.0 } }));
    // Toggling the single line of ticket a once moves the ticket to preparing, not to ready. It
    // takes the advance that follows to finish it, and then a and b are both ready and their group
    // changes list.
    kds.toggleItemStatus(kds.activeOrders()[0], kds.activeOrders()[0].items[0]);
    EXPECT_EQ(d.db->kitchen().getKitchenOrder(QStringLiteral("a"))->status, KitchenStatus::preparing);
    kds._advanceOrderStatus(*d.db->kitchen().getKitchenOrder(QStringLiteral("a")));
    EXPECT_EQ(idsOf(kds.readyOrders()), (QStringList { "a", "r" }));
}

// Tills number their counter tickets each on their own: the board lists each till's "#005".
TEST(KitchenDisplayProvider, PickUpGroupsAreTicketsNotNumbers)
{
    ProviderDatabase d;
    // The orders share type and number and differ in tab and status. An empty tab leaves tabId
    // unset, which is the case where grouping falls back on the number.
    const auto counterOrder = [](const QString& id, int minute, const QString& tab, KitchenStatus status) {
        KitchenOrder o = ticket(id, minute, { line(id + QStringLiteral("1"), id, KitchenStation::hotKitchen) }, status);
        o.orderType = QStringLiteral("takeaway");
        o.orderNumber = QStringLiteral("#005");
        if (!tab.isEmpty())
            o.tabId = tab;
        return o;
    };
    for (const KitchenOrder& o : { counterOrder(QStringLiteral("a"), 0, QStringLiteral("tab-till1"), KitchenStatus::ready),
             counterOrder(QStringLiteral("b"), 1, QStringLiteral("tab-till2"), KitchenStatus::preparing),
             counterOrder(QStringLiteral("c"), 2, QStringLiteral("tab-till2"), KitchenStatus::ready),
             counterOrder(QStringLiteral("d"), 3, QString(), KitchenStatus::ready), counterOrder(QStringLiteral("e"), 4, QString(), KitchenStatus::pending) })
        d.db->kitchen().saveKitchenOrder(o);
    KdsProvider kds(*d.db);
    // Ticket a is the sole ticket of its tab, so it is ready by itself even though four others
    // also show #005.
    EXPECT_EQ(idsOf(kds.readyOrders()), QStringList { QStringLiteral("a") });
    // Till 2's ticket waits for its second station; orders naming no ticket still group on the number.
    EXPECT_EQ(idsOf(kds.preparingOrders()), (QStringList { QStringLiteral("b"), QStringLiteral("d") }));
}

// A kiosk's numbers start again when it restarts: its paid orders are told apart by their sale,
// and the orders of one sale (one per station) are called together.
TEST(KitchenDisplayProvider, AKiosksPaidOrdersAreGroupedOnTheirSale)
{
    ProviderDatabase d;
    const auto kioskOrder = [](const QString& id, int minute, const QString& sale, KitchenStatus status) {
        KitchenOrder o = ticket(id, minute, { line(id + QStringLiteral("1"), id, KitchenStation::hotKitchen) }, status);
        o.orderType = QStringLiteral("kiosk");
        o.orderNumber = QStringLiteral("02");
        o.saleId = sale;
        return o;
    };
    for (const KitchenOrder& o : { kioskOrder(QStringLiteral("s1"), 0, QStringLiteral("sale-1"), KitchenStatus::ready),
             kioskOrder(QStringLiteral("s2"), 5, QStringLiteral("sale-2"), KitchenStatus::ready),
             kioskOrder(QStringLiteral("s2_bar"), 5, QStringLiteral("sale-2"), KitchenStatus::pending) })
        d.db->kitchen().saveKitchenOrder(o);
    KdsProvider kds(*d.db);
    // Sale 1 has one ready order. Sale 2 has a ready and a pending one, so it waits as a whole and
    // shows under s2, although the three orders carry the same number.
    EXPECT_EQ(idsOf(kds.readyOrders()), QStringList { QStringLiteral("s1") });
    EXPECT_EQ(idsOf(kds.preparingOrders()), QStringList { QStringLiteral("s2") });
}

TEST(KitchenDisplayProvider, ServedHistoryIsBounded)
{
    ProviderDatabase d;
    KdsProvider kds(*d.db);
    for (int i = 0; i < 45; ++i) {
        // The number is padded to two digits, giving s00 to s44. These tickets have no lines, so
        // the taps below work on the ticket's own status.
        d.db->kitchen().saveKitchenOrder(ticket(QStringLiteral("s%1").arg(i, 2, 10, QLatin1Char('0')), i % 60));
        // The events are not drained in this loop, so the provider is told to reload before the
        // new ticket is tapped. Two taps are needed, pending to ready and ready to served, each on
        // a freshly read ticket.
        kds.loadOrders(true);
        kds._advanceOrderStatus(*d.db->kitchen().getKitchenOrder(QStringLiteral("s%1").arg(i, 2, 10, QLatin1Char('0'))));
        kds._advanceOrderStatus(*d.db->kitchen().getKitchenOrder(QStringLiteral("s%1").arg(i, 2, 10, QLatin1Char('0'))));
    }
    const auto recent = kds.recentServedOrders();
    // Of 45 served tickets the latest 20 remain, s44 down to s25.
    ASSERT_EQ(recent.size(), 20);
    EXPECT_EQ(recent.first().id, QStringLiteral("s44")); // last served first
    EXPECT_EQ(recent.last().id, QStringLiteral("s25"));
}

namespace {

// The ticket as stored, with its lines, as readable text.
std::string storedTicket(PosDatabase& db, const QString& id)
{
    // Comparing the whole ticket as text catches a change in any field it carries, on the ticket
    // or on a line, without naming the fields. The ticket must exist, as the result is
    // dereferenced unchecked.
    return QJsonDocument::fromVariant(db.kitchen().getKitchenOrder(id)->toNetworkMap()).toJson(QJsonDocument::Compact).toStdString();
}

// Counts the bump events sent to other stations; the comparison adds 1 for that event name and 0
// for others.
struct BumpsSent : DatabaseBroadcaster {
    int count = 0;
    void broadcastEvent(const QString& eventName, const QVariant&) override { count += eventName == QLatin1String("KITCHEN_ORDER_BUMPED"); }
};

} // namespace

// A write the database refuses halfway through a tap (a full disk, a locked file) leaves the
// ticket and all its lines as they were: no line ready on a ticket still pending, nothing told
// to the other stations, no ticket taken for served.
TEST(KitchenDisplayProvider, ARefusedChangeLeavesTheTicketAndEveryLineAsTheyWere)
{
    // A case names the one row whose update is refused and the tap that runs into it. The tap has
    // other rows to write as well, so a change that was not undone as a whole would show up as a
    // half-changed ticket.
    struct Case {
        const char* name;
        const char* station;
        KitchenStatus stored;
        const char* refusedTable;
        const char* refusedId;
        std::function<void(KdsProvider&)> tap;
    };
    const auto advance = [](KdsProvider& kds) { kds._advanceOrderStatus(kds.activeOrders().at(0)); };
    const QList<Case> cases {
        { "whole ticket to ready", "all", KitchenStatus::pending, "kitchen_order_items", "k2", advance },
        { "kitchen lines of a shared ticket", "hotKitchen", KitchenStatus::pending, "kitchen_order_items", "k3", advance },
        { "ready ticket served", "all", KitchenStatus::ready, "kitchen_orders", "k", advance },
        { "line ticked", "all", KitchenStatus::pending, "kitchen_orders", "k",
            [](KdsProvider& kds) { kds.toggleItemStatus(kds.activeOrders().at(0), kds.activeOrders().at(0).items.at(0)); } },
        { "served ticket recalled", "all", KitchenStatus::served, "kitchen_order_items", "k2", [](KdsProvider& kds) { kds.recallLastServedOrder(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProviderDatabase d;
        d.db->hospitality().saveTable(makeTable(QStringLiteral("t1"), QStringLiteral("f"), QStringLiteral("T1")));
        d.db->hospitality().updateTableStatus(QStringLiteral("t1"), TableStatus::kitchenSent);
        // The ticket and its three lines start in the same status. For the recall case that is
        // served before the provider exists, so the provider has to fill its served history from
        // the database.
        KitchenOrder k = ticket(QStringLiteral("k"), 0,
            { line(QStringLiteral("k1"), QStringLiteral("k"), KitchenStation::bar, QStringLiteral("Mojito"), 1, c.stored),
                line(QStringLiteral("k2"), QStringLiteral("k"), KitchenStation::hotKitchen, QStringLiteral("Tajine"), 1, c.stored),
                line(QStringLiteral("k3"), QStringLiteral("k"), KitchenStation::hotKitchen, QStringLiteral("Harira"), 1, c.stored) },
            c.stored);
        k.tableId = QStringLiteral("t1");
        d.db->kitchen().saveKitchenOrder(k);
        KdsProvider kds(*d.db, KdsSettings { QLatin1String(c.station) });
        drainEvents();
        const std::string before = storedTicket(*d.db, QStringLiteral("k"));
        const QStringList servedBefore = idsOf(kds.recentServedOrders());
        // RAISE(ABORT) undoes the refused statement alone; earlier statements of an open
        // transaction stay until it is rolled back. That is why the test can tell whether the tap
        // undoes its other writes. Names are put into the text because SQLite takes no bound
        // parameters in a trigger definition.
        d.db->writer()->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON %1 WHEN NEW.id = '%2' BEGIN SELECT RAISE(ABORT, 'disque plein'); END")
                                    .arg(QLatin1String(c.refusedTable), QLatin1String(c.refusedId)));
        BumpsSent sent;
        d.db->setBroadcaster(&sent);

        EXPECT_THROW(c.tap(kds), std::exception);
        // Taken back before the checks because sent is destroyed ahead of the database at the end
        // of each turn.
        d.db->setBroadcaster(nullptr);
        EXPECT_EQ(storedTicket(*d.db, QStringLiteral("k")), before);
        EXPECT_EQ(sent.count, 0);
        EXPECT_EQ(idsOf(kds.recentServedOrders()), servedBefore);
        // Matters most when the ready ticket is served: that tap would also turn the table to
        // occupied, which must not happen if the ticket was not stored.
        EXPECT_EQ(d.db->hospitality().getTable(QStringLiteral("t1"))->status, TableStatus::kitchenSent);

        // Once the database takes writes again, the same tap goes through whole.
        d.db->writer()->execute(QStringLiteral("DROP TRIGGER refuse"));
        // Starts the second attempt from what is stored, not from whatever the failed tap left in
        // memory.
        kds.loadOrders(true);
        c.tap(kds);
        EXPECT_NE(storedTicket(*d.db, QStringLiteral("k")), before);
    }
}
