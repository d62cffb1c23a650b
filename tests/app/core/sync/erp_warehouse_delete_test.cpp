#include "test_support.h"

#include "sync_fixture.h"
#include "core/database/stock_store.h"
#include "core/database/sync_queue_store.h"

namespace {

class WarehouseDeletionTest : public SyncFixture {
protected:
    QList<QVariantMap> queuedWarehouses() const { return db->syncQueue().getWaitingSyncItemsOfKind(QStringLiteral("warehouse")); }
};

// A warehouse made while the ERP was away and deleted before it got there: its waiting create
// and update go with it, or the next queue pass would bring it back into the ERP.
TEST_F(WarehouseDeletionTest, AWarehouseDeletedBeforeItReachedTheErpTakesItsWaitingItemsAlong)
{
    service->setForceOffline(true);
    DolibarrWarehouse created = off([&] {
        return service->createWarehouse(QStringLiteral("Camionnette"), QString(), QString(), QString(), QStringLiteral("Rabat"), QString());
    });
    ASSERT_GE(created.id, DolibarrSyncService::kFirstTempId);
    created.label = QStringLiteral("Camionnette 2");
    off([&] { service->updateWarehouseAndSync(created); });
    DolibarrWarehouse known;
    known.id = 6;
    known.label = QStringLiteral("Réserve");
    known.statut = 1;
    db->stock().createOrUpdateWarehouse(known);
    ASSERT_EQ(queuedWarehouses().size(), 2);

    off([&] { service->deleteWarehouseAndSync(created.id); });
    EXPECT_TRUE(queuedWarehouses().isEmpty());
    EXPECT_EQ(db->stock().getWarehouses().size(), 1);

    // One the ERP holds is deleted there too.
    off([&] { service->deleteWarehouseAndSync(known.id); });
    const QList<QVariantMap> left = queuedWarehouses();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first().value(QStringLiteral("action")).toString(), QStringLiteral("delete"));
    EXPECT_EQ(left.first().value(QStringLiteral("local_id")).toString(), QStringLiteral("6"));
    EXPECT_TRUE(db->stock().getWarehouses().isEmpty());
    EXPECT_TRUE(erp.seen.isEmpty());
}

} // namespace
