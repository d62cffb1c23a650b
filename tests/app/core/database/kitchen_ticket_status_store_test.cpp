/*
 * Checks that one status change covering a kitchen ticket and several of its lines is applied as a
 * whole or not at all. Both tests save a three-line ticket, move one line first so that the states
 * are mixed, then call applyKitchenTicketStatusChange. They watch the stored ticket, the
 * onKdsUpdated signal and the events handed to the broadcaster. Queued signals must be drained
 * before a counter is created, and again before its final count is read.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "hospitality_test_support.h"
#include "core/database/hospitality_store.h"
#include "core/database/kitchen_store.h"

namespace {

// Records broadcasts in call order as pairs of name and map, so that a test can compare both
// content and sequence; a payload that is not a map would be recorded as an empty one.
struct EventsSent : DatabaseBroadcaster {
    QList<QPair<QString, QVariantMap>> events;
    void broadcastEvent(const QString& eventName, const QVariant& payload) override { events.append({ eventName, payload.toMap() }); }
};

KitchenOrder threeLineTicket()
{
    KitchenOrder o;
    o.id = QStringLiteral("k1");
    o.orderNumber = QStringLiteral("#12");
    o.createdAt = QDateTime(QDate(2026, 3, 14), QTime(12, 0));
    for (const char* id : { "l1", "l2", "l3" }) {
        KitchenOrderItem item;
        item.id = QLatin1String(id);
        item.kitchenOrderId = o.id;
        item.productId = 1;
        item.productRef = QStringLiteral("P1");
        item.productLabel = QStringLiteral("Tajine");
        o.items.push_back(item);
    }
    return o;
}

// Turns the ticket into one JSON string, so a single comparison before and after covers each field
// that toNetworkMap carries. The ticket must exist, since the lookup result is dereferenced at
// once.
std::string storedTicket(PosDatabase& db, const QString& id)
{
    return QJsonDocument::fromVariant(db.kitchen().getKitchenOrder(id)->toNetworkMap()).toJson(QJsonDocument::Compact).toStdString();
}

QVariantMap bumped(const char* key, const char* id, const char* status)
{
    return { { QLatin1String(key), QLatin1String(id) }, { QStringLiteral("status"), QLatin1String(status) } };
}

} // namespace

TEST(KitchenTicketStatusStore, ARefusedLineWriteLeavesTheTicketAndEveryLineAsTheyWere)
{
    TempDatabase t;
    ManualClock clock;
    t.db->hospitality().setHospitalityClock(clock.function());
    t.db->kitchen().saveKitchenOrder(threeLineTicket());
    t.db->kitchen().updateKitchenOrderItemStatus(QStringLiteral("l3"), KitchenStatus::ready);
    // Deliver what the setup queued now, or the counter created below would count it.
    drainEvents();
    const std::string before = storedTicket(*t.db, QStringLiteral("k1"));
    // The trigger refuses l2 alone: l1, listed before it, can already be written when the failure
    // comes, and only a rollback brings it back.
    t.conn().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON kitchen_order_items WHEN NEW.id = 'l2' "
                                    "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    SignalCounter kds(t.db.get(), &PosDatabase::onKdsUpdated);
    EventsSent sent;
    t.db->setBroadcaster(&sent);
    clock.now = clock.now.addSecs(60);

    const KitchenStore::KitchenTicketStatusChange change { QStringLiteral("k1"),
        { { QStringLiteral("l1"), KitchenStatus::served }, { QStringLiteral("l2"), KitchenStatus::served }, { QStringLiteral("l3"), KitchenStatus::served } },
        KitchenStatus::served, false };
    EXPECT_THROW(t.db->kitchen().applyKitchenTicketStatusChange(change), SqliteError);
    drainEvents();
    // sent is destroyed before t, so the database must drop its pointer to it first.
    t.db->setBroadcaster(nullptr);

    EXPECT_EQ(storedTicket(*t.db, QStringLiteral("k1")), before);
    EXPECT_EQ(kds.count, 0);
    EXPECT_TRUE(sent.events.isEmpty());
}

TEST(KitchenTicketStatusStore, ACommittedChangeIsAnnouncedLineByLineThenTheTicket)
{
    TempDatabase t;
    ManualClock clock;
    t.db->hospitality().setHospitalityClock(clock.function());
    t.db->kitchen().saveKitchenOrder(threeLineTicket());
    // l2 gets a preparation time here, which its return to pending must clear below.
    t.db->kitchen().updateKitchenOrderItemStatus(QStringLiteral("l2"), KitchenStatus::ready);
    drainEvents();
    SignalCounter kds(t.db.get(), &PosDatabase::onKdsUpdated);
    EventsSent sent;
    t.db->setBroadcaster(&sent);

    t.db->kitchen().applyKitchenTicketStatusChange(
        { QStringLiteral("k1"), { { QStringLiteral("l1"), KitchenStatus::ready }, { QStringLiteral("l2"), KitchenStatus::pending } }, KitchenStatus::preparing, true });
    EXPECT_EQ(kds.count, 0); // the screens hear of it on the event loop, after the commit
    drainEvents();
    EXPECT_EQ(kds.count, 1);
    QVariantMap derivedTicket = bumped("order_id", "k1", "preparing");
    derivedTicket.insert(QStringLiteral("derived"), true);
    // List equality checks the order too: both lines as the change lists them, then the ticket
    // with its derived flag.
    const QList<QPair<QString, QVariantMap>> expected { { QStringLiteral("KITCHEN_ORDER_BUMPED"), bumped("item_id", "l1", "ready") },
        { QStringLiteral("KITCHEN_ORDER_BUMPED"), bumped("item_id", "l2", "pending") }, { QStringLiteral("KITCHEN_ORDER_BUMPED"), derivedTicket } };
    EXPECT_EQ(sent.events, expected);

    const KitchenOrder stored = *t.db->kitchen().getKitchenOrder(QStringLiteral("k1"));
    EXPECT_EQ(stored.status, KitchenStatus::preparing);
    EXPECT_EQ(stored.items[0].status, KitchenStatus::ready);
    EXPECT_EQ(stored.items[0].preparedAt, clock.now);
    EXPECT_EQ(stored.items[1].status, KitchenStatus::pending);
    EXPECT_FALSE(stored.items[1].preparedAt.isValid());
    EXPECT_EQ(stored.items[2].status, KitchenStatus::pending);

    // A change that came from another station is applied and not sent back out.
    sent.events.clear();
    // l2 is still pending here, yet the ticket ends ready: its status is taken from the change and
    // not worked out from the lines.
    t.db->kitchen().applyKitchenTicketStatusChange({ QStringLiteral("k1"), { { QStringLiteral("l3"), KitchenStatus::ready } }, KitchenStatus::ready, true }, true);
    t.db->setBroadcaster(nullptr);
    EXPECT_TRUE(sent.events.isEmpty());
    EXPECT_EQ(t.db->kitchen().getKitchenOrder(QStringLiteral("k1"))->status, KitchenStatus::ready);
}
