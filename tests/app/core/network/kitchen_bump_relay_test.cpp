/*
 * Runs a master and a till in one process and checks that a kitchen change broadcast by the master
 * leaves the till's ticket untouched when one of its writes is refused. Each case saves a ticket
 * on the till, plants an SQLite trigger that refuses a write, then broadcasts the change from the
 * master's mesh. The till's applier receives it, and the test compares the statuses read before
 * and after and counts the notices to kitchen screens. The cases share one pair of stations, so
 * each must remove its trigger before the next one saves its ticket.
 */
#include "mesh_test_support.h"

#include <QCoreApplication>

#include "core/database/kitchen_store.h"
#include "core/network/mesh_event_applier.h"

namespace {

using S = KitchenStatus;

struct Line {
    QString id;
    S status;
    KitchenStation station = KitchenStation::hotKitchen;
};

// Takes the support code's takeaway order and replaces its status; each line carries the ticket's
// id so that it belongs to that ticket. Statuses are set exactly as given, so a case can start
// from a mix, such as l1: a preparing ticket with one line ready and one preparing.
KitchenOrder ticketOf(const QString& id, S status, const QList<Line>& lines)
{
    KitchenOrder order = takeawayOrder(id, QStringLiteral("#") + id);
    order.status = status;
    for (const Line& line : lines) {
        KitchenOrderItem item;
        item.id = line.id;
        item.kitchenOrderId = id;
        item.productLabel = QStringLiteral("Tajine");
        item.status = line.status;
        item.station = line.station;
        order.items.push_back(item);
    }
    return order;
}

// The ticket's status, then each line's, as stored.
QList<S> statusesOf(PosDatabase& db, const QString& id)
{
    const std::optional<KitchenOrder> order = db.kitchen().getKitchenOrder(id);
    if (!order)
        return {};
    // The ticket comes first so that one comparison covers ticket and lines: w1 as built gives
    // pending, pending, pending. A missing ticket gives an empty list, unlike a ticket without
    // lines, whose list has one entry.
    QList<S> statuses {order->status};
    for (const KitchenOrderItem& item : order->items)
        statuses << item.status;
    return statuses;
}

struct TillOfAMaster : ::testing::Test {
    MeshStation master;
    std::unique_ptr<MeshStation> till;

    void SetUp() override
    {
        const quint16 port = master.startMaster();
        MeshEventApplier::installOn(*master.mesh);
        till = std::make_unique<MeshStation>(MeshStation::tillOf(port));
        MeshEventApplier::installOn(*till->mesh);
        // The spy is in place before startClient so that the first event cannot slip by. That
        // event shows the link is up; a broadcast sent earlier could leave before the till is
        // there to hear it.
        QSignalSpy received(till->mesh.get(), &LanMeshService::meshEventReceived);
        till->mesh->startClient(QStringLiteral("127.0.0.1"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return received.count() > 0; }, 5000));
    }
    // Ends the till while the master it is connected to still exists.
    void TearDown() override { till.reset(); }
};

} // namespace

// A change that another station's kitchen made reaches this till while its database refuses a
// write half-way (here a trigger on the ticket or on one of its lines): the ticket and every line
// stay as they were, never lines ready on a ticket still pending, and the kitchen screens are not
// told of a change that was not stored.
TEST_F(TillOfAMaster, AKitchenChangeRefusedHalfWayLeavesTheTicketAndItsLinesAsStored)
{
    struct Case {
        const char* name;
        KitchenOrder ticket;
        const char* event;
        QVariantMap change;
        const char* refusal;
    };
    // RAISE(ABORT) undoes the statement that fires it but keeps earlier statements of an open
    // transaction, so what was written before the refusal stays unless the transaction is rolled
    // back. This default refusal hits the ticket row; case w2 refuses its second line instead.
    const QString orderRefused = QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON kitchen_orders BEGIN SELECT RAISE(ABORT,'disque plein'); END");
    const QList<Case> cases {
        {"whole ticket bumped and relayed with the ticket",
            ticketOf(QStringLiteral("w1"), S::pending, {{QStringLiteral("w1-a"), S::pending}, {QStringLiteral("w1-b"), S::pending}}),
            "KITCHEN_ORDER_BUMPED",
            {{QStringLiteral("order_id"), QStringLiteral("w1")}, {QStringLiteral("status"), QStringLiteral("ready")},
                {QStringLiteral("order"), QVariantMap {{QStringLiteral("id"), QStringLiteral("w1")}}}},
            nullptr},
        {"whole ticket bumped, its second line refused",
            ticketOf(QStringLiteral("w2"), S::pending, {{QStringLiteral("w2-a"), S::pending}, {QStringLiteral("w2-b"), S::pending}}),
            "KITCHEN_ORDER_BUMPED",
            {{QStringLiteral("order_id"), QStringLiteral("w2")}, {QStringLiteral("status"), QStringLiteral("ready")},
                {QStringLiteral("order"), QVariantMap {{QStringLiteral("id"), QStringLiteral("w2")}}}},
            "CREATE TRIGGER refuse BEFORE UPDATE ON kitchen_order_items WHEN OLD.id = 'w2-b' BEGIN SELECT RAISE(ABORT,'disque plein'); END"},
        {"recall",
            ticketOf(QStringLiteral("r1"), S::served, {{QStringLiteral("r1-a"), S::served}, {QStringLiteral("r1-b"), S::served}}),
            "KITCHEN_ORDER_RECALLED", {{QStringLiteral("order_id"), QStringLiteral("r1")}}, nullptr},
        {"one station's lines bumped",
            ticketOf(QStringLiteral("s1"), S::pending,
                {{QStringLiteral("s1-a"), S::pending, KitchenStation::bar}, {QStringLiteral("s1-b"), S::pending, KitchenStation::hotKitchen}}),
            "KITCHEN_ORDER_BUMPED",
            {{QStringLiteral("order_id"), QStringLiteral("s1")}, {QStringLiteral("status"), QStringLiteral("ready")},
                {QStringLiteral("station"), QStringLiteral("bar")}, {QStringLiteral("order"), QVariantMap {{QStringLiteral("id"), QStringLiteral("s1")}}}},
            nullptr},
        {"last line ticked, making the ticket ready",
            ticketOf(QStringLiteral("l1"), S::preparing, {{QStringLiteral("l1-a"), S::ready}, {QStringLiteral("l1-b"), S::preparing}}),
            "KITCHEN_ITEM_TOGGLED",
            {{QStringLiteral("order_id"), QStringLiteral("l1")}, {QStringLiteral("item_id"), QStringLiteral("l1-b")}, {QStringLiteral("status"), QStringLiteral("ready")}},
            nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        till->db->kitchen().saveKitchenOrder(c.ticket, true);
        // The baseline is read back from the store, since the check is that nothing moved, not
        // that some fixed status is reached.
        const QList<S> before = statusesOf(*till->db, c.ticket.id);
        // The trigger comes after the save, which has to go through, and before the broadcast it
        // must refuse.
        till->db->writer()->execute(c.refusal ? QString::fromLatin1(c.refusal) : orderRefused);
        // The saved ticket's own notice is out before the change is counted.
        QCoreApplication::sendPostedEvents(till->db.get());
        QSignalSpy kitchenScreens(till->db.get(), &PosDatabase::onKdsUpdated);
        QStringList received;
        // The lambda fills this pass's list by reference, so it is disconnected below before the
        // list goes out of scope.
        const QMetaObject::Connection seen = QObject::connect(till->mesh.get(), &LanMeshService::meshEventReceived,
            [&](const QString& event, const QVariantMap&) { received << event; });
        master.mesh->broadcastEvent(QString::fromLatin1(c.event), c.change);
        // An event that writes nothing, sent after: once it is in, the change has been handled
        // and what it announced delivered.
        master.mesh->broadcastEvent(QStringLiteral("LANE_SHIFT_UPDATED"), QVariantMap {{QStringLiteral("station_code"), QStringLiteral("C02")}});
        // A timeout is recorded without leaving the test, so the trigger is still dropped for the
        // next case.
        EXPECT_TRUE(QTest::qWaitFor([&] { return received.contains(QStringLiteral("LANE_SHIFT_UPDATED")); }, 5000));
        QObject::disconnect(seen);
        EXPECT_EQ(statusesOf(*till->db, c.ticket.id), before);
        EXPECT_EQ(kitchenScreens.count(), 0);
        // The cases share one trigger name: left in place, it would make the next CREATE TRIGGER
        // fail and could refuse the next case's writes.
        till->db->writer()->execute(QStringLiteral("DROP TRIGGER refuse"));
    }
}
