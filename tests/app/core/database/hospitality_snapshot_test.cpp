/*
 * Covers the snapshot that carries the state of one database to another. buildMeshSnapshot returns
 * a map with one key per section, and applyMeshSnapshot writes the sections it finds there, all or
 * nothing. The tests look at what a snapshot holds, at which local records survive when it is
 * applied, and at the notices that follow. A section that is absent is left alone, while one that
 * is present but empty can clear what the receiver had.
 */
#include <gtest/gtest.h>

#include "hospitality_test_support.h"
#include "core/database/hospitality_store.h"
#include "core/database/kitchen_store.h"

namespace {

// Keeps the order of the list. An element without an id yields an empty string instead of being
// skipped, so it would show up in a comparison.
QStringList idsOf(const QVariant& list)
{
    QStringList out;
    for (const QVariant& element : list.toList())
        out << element.toMap().value("id").toString();
    return out;
}

} // namespace

TEST(HospitalitySnapshot, TableEventSnapshotLeavesTheCatalogueOutAndListsOrdersOnce)
{
    TempDatabase t;
    KitchenOrder ready;
    ready.id = QStringLiteral("ready");
    ready.status = KitchenStatus::ready;
    t.db->kitchen().saveKitchenOrder(ready);
    // A copy that differs in id and status only. The exact list compared below fails if either
    // order is missing or appears twice.
    KitchenOrder served = ready;
    served.id = QStringLiteral("served");
    served.status = KitchenStatus::served;
    t.db->kitchen().saveKitchenOrder(served);

    const QVariantMap snapshot = t.db->hospitality().buildMeshSnapshot(false);
    EXPECT_FALSE(snapshot.contains("products"));
    EXPECT_FALSE(snapshot.contains("categories"));
    EXPECT_EQ(idsOf(snapshot.value("kitchen_orders")), (QStringList { "ready", "served" }));
    // This test saves no floor, so the ones found here come with a new database.
    EXPECT_FALSE(snapshot.value("floors").toList().isEmpty());
    EXPECT_EQ(snapshot.value("currency_symbol").toString(), QStringLiteral("DH"));
    const QVariantMap full = t.db->hospitality().buildMeshSnapshot(true);
    EXPECT_EQ(full.value("products").toList().size(), t.count(QStringLiteral("products")));
}

TEST(HospitalitySnapshot, ApplyReplacesOnlyTheSectionsItCarries)
{
    TempDatabase master;
    TempDatabase station;
    // The tab and the kitchen order exist on the station only, which shows what each kind of
    // snapshot does to local records.
    station.db->hospitality().saveOpenOrderTab({ { "id", "local-tab" }, { "table_id", "t9" } });
    KitchenOrder local;
    local.id = QStringLiteral("local-k");
    station.db->kitchen().saveKitchenOrder(local);

    Floor only;
    only.id = QStringLiteral("f-master");
    only.name = QStringLiteral("Salle haute");
    master.db->hospitality().saveFloor(only);
    const QVariantMap snapshot = master.db->hospitality().buildMeshSnapshot(false);
    // A table event: floors and tables only.
    drainEvents();
    SignalCounter restaurant(station.db.get(), &PosDatabase::onRestaurantUpdated);
    SignalCounter tabs(station.db.get(), &PosDatabase::onOpenTabsUpdated);
    // There is no "open_order_tabs" key here, so the local tab stays and no tab notice is sent.
    // The two sections together give a single restaurant notice.
    station.db->hospitality().applyMeshSnapshot({ { "floors", snapshot.value("floors") }, { "tables", snapshot.value("tables") } });
    drainEvents();
    EXPECT_EQ(restaurant.count, 1);
    EXPECT_EQ(tabs.count, 0);
    EXPECT_EQ(station.db->hospitality().getFloors().size(), master.db->hospitality().getFloors().size());
    EXPECT_TRUE(station.db->hospitality().getOpenOrderTabForTable(QStringLiteral("t9")));

    // The whole snapshot: open checks replaced, kitchen orders upserted, bad elements skipped.
    QVariantMap whole = snapshot;
    // Open tabs are replaced as a set: "local-tab" is not in the list and goes, the element with
    // an empty id is skipped, and only "m-tab" remains.
    whole.insert("open_order_tabs", QVariantList { QVariantMap { { "id", "" } }, QVariantMap { { "id", "m-tab" }, { "title", "T" }, { "items_json", "[]" }, { "updated_at", "x" } } });
    // Kitchen orders are merged instead: "local-k" is missing from this list and still survives
    // next to "m-k".
    whole.insert("kitchen_orders", QVariantList { QVariantMap { { "id", "" } }, QVariantMap { { "id", "m-k" }, { "order_number", "#2" } } });
    whole.insert("products", QVariantList { QVariantMap { { "id", 0 }, { "ref", "X" } } });
    station.db->hospitality().applyMeshSnapshot(whole);
    const auto stationTabs = station.db->hospitality().getOpenOrderTabs();
    ASSERT_EQ(stationTabs.size(), 1);
    EXPECT_EQ(stationTabs.first().value("id").toString(), QStringLiteral("m-tab"));
    EXPECT_TRUE(station.db->kitchen().getKitchenOrder(QStringLiteral("local-k")));
    EXPECT_TRUE(station.db->kitchen().getKitchenOrder(QStringLiteral("m-k")));

    // A check with a key that is no column rolls the whole snapshot back.
    QVariantMap bad { { "floors", QVariantList {} }, { "open_order_tabs", QVariantList { QVariantMap { { "id", "z" }, { "title\"; DROP TABLE sales; --", "x" } } } } };
    // The empty floor list in this snapshot would clear the floors if it were kept, as the last
    // call of this test does. Finding floors afterwards shows that the work done before the
    // failure was undone, and "m-tab" is still the one open tab.
    EXPECT_ANY_THROW(station.db->hospitality().applyMeshSnapshot(bad));
    EXPECT_FALSE(station.db->hospitality().getFloors().isEmpty());
    EXPECT_EQ(station.db->hospitality().getOpenOrderTabs().size(), 1);
    station.db->hospitality().applyMeshSnapshot({ { "floors", QVariantList {} } });
    EXPECT_TRUE(station.db->hospitality().getFloors().isEmpty());
}

TEST(HospitalitySnapshot, AnAppliedSnapshotStandsWhenAnOrderAwaitingTheMasterCannotBeReadBack)
{
    TempDatabase t;
    // Two orders wait for the master, so one can be made unreadable while the other shows that the
    // rest are still handled.
    for (const char* id : { "w", "v" }) {
        KitchenOrder sent;
        sent.id = QString::fromLatin1(id);
        t.db->kitchen().saveKitchenOrder(sent, true);
        t.db->kitchen().noteKitchenOrderAwaitingMaster(sent.id);
    }
    // "w" can no longer be read (strict readers throw on a text count).
    t.conn().execute(QStringLiteral("UPDATE kitchen_orders SET guest_count = 'deux' WHERE id = 'w'"));
    KitchenOrdersAnnounced sent;
    // Attached after the saves, so that the ids recorded are those announced while the snapshot is
    // applied.
    t.db->setBroadcaster(&sent);
    drainEvents();
    SignalCounter restaurant(t.db.get(), &PosDatabase::onRestaurantUpdated);
    SignalCounter kds(t.db.get(), &PosDatabase::onKdsUpdated);

    const QVariantMap master { { "id", "m-k" }, { "order_number", "#2" } };
    // The snapshot contains neither waiting order. "v" is announced again, and the failure on "w"
    // must neither escape nor undo the stored "m-k" or its notices.
    EXPECT_NO_THROW(t.db->hospitality().applyMeshSnapshot(
        { { "tables", QVariantList {} }, { "kitchen_orders", QVariantList { master } } }));
    drainEvents();
    // The recorder is declared after the database and is destroyed before it, so it has to be
    // detached while both still exist.
    t.db->setBroadcaster(nullptr);
    EXPECT_TRUE(t.db->kitchen().getKitchenOrder(QStringLiteral("m-k")));
    EXPECT_EQ(sent.orderIds, QStringList { QStringLiteral("v") });
    EXPECT_EQ(restaurant.count, 1);
    EXPECT_EQ(kds.count, 1);
}
