#include "mesh_test_support.h"

#include <QScopeGuard>
#include <QTimer>
#include <QUuid>

#include "core/network/mesh_database_broadcaster.h"
#include "core/network/mesh_event_applier.h"
#include "providers/cart_provider.h"
#include "providers/kitchen_display_provider.h"
#include "models/cart_item.h"
#include "models/sale_order.h"
#include "core/database/catalog_store.h"
#include "core/database/kitchen_store.h"
#include "core/database/sales_store.h"
#include "core/database/hospitality_settings.h"
#include "core/database/hospitality_store.h"

namespace {

void addProduct(PosDatabase& db, qint64 id, const QString& ref, double stock)
{
    db.writer()->execute(QStringLiteral("INSERT INTO products (id, ref, label, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, "
                                         "is_service, category) VALUES (?, ?, ?, 12.0, 10.0, 20.0, 6.0, ?, 0, 'Divers')"),
        {id, ref, QStringLiteral("Article ") + ref, stock});
}

double stockOf(PosDatabase& db, qint64 id)
{
    return db.writer()->scalar(QStringLiteral("SELECT stock_reel FROM products WHERE id = ?"), {id}).toDouble();
}

// A takeaway order of Tajine lines, one per (id, status).
KitchenOrder orderOfLines(const QString& id, const QString& number, const QList<std::pair<QString, KitchenStatus>>& lines)
{
    KitchenOrder order = takeawayOrder(id, number);
    for (const auto& [lineId, status] : lines) {
        KitchenOrderItem item;
        item.id = lineId;
        item.kitchenOrderId = order.id;
        item.productLabel = QStringLiteral("Tajine");
        item.status = status;
        order.items.push_back(item);
    }
    return order;
}

// A till connected to its master, both with the applier of the start-up.
struct ConnectedTill : ::testing::Test {
    MeshStation master;
    std::unique_ptr<MeshStation> till;

    void SetUp() override
    {
        const quint16 port = master.startMaster();
        MeshEventApplier::installOn(*master.mesh);
        LanMeshService::Config config = MeshStation::fastConfig();
        config.port = port;
        till = std::make_unique<MeshStation>(config);
        MeshEventApplier::installOn(*till->mesh).setWarehouseSource([] { return qint64 {2}; });
        for (PosDatabase* db : {master.db.get(), till->db.get()}) {
            addProduct(*db, 9101, QStringLiteral("EAU"), 50);
            addProduct(*db, 9102, QStringLiteral("JUS"), 20);
        }
        QSignalSpy received(till->mesh.get(), &LanMeshService::meshEventReceived);
        till->mesh->startClient(QStringLiteral("127.0.0.1"));
        // The master's snapshot comes first and carries its catalogue.
        ASSERT_TRUE(QTest::qWaitFor([&] { return received.count() > 0; }, 5000));
        ASSERT_EQ(received.first().first().toString(), QStringLiteral("SNAPSHOT_SYNC"));
    }
    void TearDown() override { till.reset(); }
};

} // namespace

TEST_F(ConnectedTill, ABurstOfStockEventsIsAppliedWholeAndInOrder)
{
    QSignalSpy received(till->mesh.get(), &LanMeshService::meshEventReceived);
    // What the master sends for a ticket of many lines, one event per line, back to back.
    for (int i = 0; i < 20; ++i)
        master.mesh->broadcastEvent(QStringLiteral("STOCK_UPDATED"), QVariantMap {{QStringLiteral("product_id"), 9101}, {QStringLiteral("delta_qty"), -1}});
    // An absolute stock wins over the delta it carries; the last one sent is the one kept.
    master.mesh->broadcastEvent(QStringLiteral("STOCK_UPDATED"),
        QVariantMap {{QStringLiteral("product_id"), 9102}, {QStringLiteral("stock_reel"), 7}, {QStringLiteral("delta_qty"), -2}});
    master.mesh->broadcastEvent(QStringLiteral("STOCK_UPDATED"), QVariantMap {{QStringLiteral("product_id"), 9102}, {QStringLiteral("stock_reel"), 6}});
    // Another warehouse's stock is not this till's; a price without stock keeps the stock.
    master.mesh->broadcastEvent(QStringLiteral("STOCK_UPDATED"),
        QVariantMap {{QStringLiteral("product_id"), 9101}, {QStringLiteral("delta_qty"), -5}, {QStringLiteral("warehouse_id"), 3}});
    master.mesh->broadcastEvent(QStringLiteral("STOCK_UPDATED"),
        QVariantMap {{QStringLiteral("ref"), QStringLiteral("JUS")}, {QStringLiteral("price_ttc"), 15.5}});
    master.mesh->broadcastEvent(QStringLiteral("STOCK_UPDATED"), QVariantMap {{QStringLiteral("product_id"), 9101}, {QStringLiteral("stock_reel"), QStringLiteral("abc")}});
    master.mesh->broadcastEvent(QStringLiteral("PRODUCT_86_UPDATED"), QVariantMap {{QStringLiteral("productId"), QStringLiteral("9102")}, {QStringLiteral("is86"), 1}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.count() >= 26; }, 10000)) << received.count();
    EXPECT_DOUBLE_EQ(stockOf(*till->db, 9101), 30);
    EXPECT_DOUBLE_EQ(stockOf(*till->db, 9102), 6);
    EXPECT_DOUBLE_EQ(till->db->catalog().getProductById(9102)->priceTtc, 15.5);
    EXPECT_TRUE(till->db->catalog().getProductById(9102)->is86);
    // Nothing of it came back to the master.
    EXPECT_DOUBLE_EQ(stockOf(*master.db, 9101), 50);
}

// The till adds the units it sold and has not sent yet to a stock announced with a price: when
// those cannot be read, the announced figure alone would bring them back; the stock stays as it
// is and the price is taken.
TEST_F(ConnectedTill, AnAnnouncedStockWhoseUnsentSalesCannotBeReadLeavesTheStock)
{
    QSignalSpy received(till->mesh.get(), &LanMeshService::meshEventReceived);
    till->db->writer()->execute(QStringLiteral("ALTER TABLE sales RENAME TO sales_unread"));
    master.mesh->broadcastEvent(QStringLiteral("STOCK_UPDATED"),
        QVariantMap {{QStringLiteral("product_id"), 9102}, {QStringLiteral("stock_reel"), 7}, {QStringLiteral("price_ttc"), 15.5}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.count() >= 1; }, 10000));
    EXPECT_DOUBLE_EQ(stockOf(*till->db, 9102), 20);
    EXPECT_DOUBLE_EQ(till->db->catalog().getProductById(9102)->priceTtc, 15.5);
    till->db->writer()->execute(QStringLiteral("ALTER TABLE sales_unread RENAME TO sales"));
}

TEST_F(ConnectedTill, ASaleAnnouncedTwiceIsStoredOnceEverywhere)
{
    SaleOrder sale;
    sale.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    sale.localRef = QStringLiteral("TK-C03-2026-000001");
    sale.createdAt = QDateTime::currentDateTime();
    sale.cashierName = QStringLiteral("Nadia");
    sale.items << CartItem(master.db->catalog().getProductById(9101).value(), 4);
    sale.totalTtc = 48;
    sale.totalHt = 40;
    sale.totalVat = 8;
    sale.cashAmount = 48;
    sale.amountPaid = 48;
    // Sent by the till to the master, which applies and relays it; then once more (a
    // reconnect replaying its outbox), and once under a new id with the same reference.
    QSignalSpy masterReceived(master.mesh.get(), &LanMeshService::meshEventReceived);
    ASSERT_TRUE(till->db->sales().insertRemoteSaleFromLane(sale, false).inserted);
    ASSERT_DOUBLE_EQ(stockOf(*till->db, 9101), 46);
    till->mesh->broadcastEvent(QStringLiteral("SALE_SUBMITTED"), sale.toMap());
    till->mesh->broadcastEvent(QStringLiteral("SALE_SUBMITTED"), sale.toMap());
    SaleOrder renamed = sale;
    renamed.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    till->mesh->broadcastEvent(QStringLiteral("SALE_SUBMITTED"), renamed.toMap());
    ASSERT_TRUE(QTest::qWaitFor([&] { return masterReceived.count() >= 3; }, 5000));
    EXPECT_EQ(master.db->writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM sales")).toInt(), 1);
    EXPECT_EQ(master.db->writer()->scalar(QStringLiteral("SELECT sync_status FROM sales")).toString(), QStringLiteral("pending"));
    EXPECT_DOUBLE_EQ(stockOf(*master.db, 9101), 46);
    EXPECT_DOUBLE_EQ(stockOf(*till->db, 9101), 46);
}

TEST_F(ConnectedTill, ABumpWithoutALineChangesTheOrderOnlyAndARecallReopensIt)
{
    const KitchenOrder order = orderOfLines(QStringLiteral("k-7"), QStringLiteral("#7"),
        {{QStringLiteral("i-1"), KitchenStatus::ready}, {QStringLiteral("i-2"), KitchenStatus::preparing}});
    till->db->kitchen().saveKitchenOrder(order, true);
    QSignalSpy received(till->mesh.get(), &LanMeshService::meshEventReceived);
    master.mesh->broadcastEvent(QStringLiteral("KITCHEN_ORDER_BUMPED"), QVariantMap {{QStringLiteral("order_id"), QStringLiteral("k-7")}, {QStringLiteral("status"), QStringLiteral("served")}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.count() >= 1; }, 5000));
    const std::optional<KitchenOrder> bumped = till->db->kitchen().getKitchenOrder(QStringLiteral("k-7"));
    ASSERT_TRUE(bumped.has_value());
    EXPECT_EQ(bumped->status, KitchenStatus::served);
    ASSERT_EQ(bumped->items.size(), 2u);
    for (const KitchenOrderItem& item : bumped->items)
        EXPECT_EQ(item.status, item.id == QLatin1String("i-1") ? KitchenStatus::ready : KitchenStatus::preparing) << item.id.toStdString();

    master.mesh->broadcastEvent(QStringLiteral("KITCHEN_ORDER_RECALLED"), QVariantMap {{QStringLiteral("order_id"), QStringLiteral("k-7")}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.count() >= 2; }, 5000));
    EXPECT_EQ(till->db->kitchen().getKitchenOrder(QStringLiteral("k-7"))->status, KitchenStatus::preparing);
}

// A kitchen screen (or a till) that bumps a whole order readies its lines too, on the master it
// asks and on the stations the master tells: an order shown ready over pending lines fell back
// to "preparing" at the next line ticked, and left the calling board's ready list.
TEST_F(ConnectedTill, AWholeOrderBumpedByAStationSetsItsLinesWhereverItIsApplied)
{
    const KitchenOrder order = orderOfLines(QStringLiteral("k-9"), QStringLiteral("#9"),
        {{QStringLiteral("m-1"), KitchenStatus::pending}, {QStringLiteral("m-2"), KitchenStatus::pending}});
    for (PosDatabase* db : {master.db.get(), till->db.get()})
        db->kitchen().saveKitchenOrder(order, true);
    const auto linesOf = [](PosDatabase& db) {
        QList<KitchenStatus> statuses;
        const std::optional<KitchenOrder> stored = db.kitchen().getKitchenOrder(QStringLiteral("k-9"));
        for (const KitchenOrderItem& item : stored->items)
            statuses << item.status;
        return statuses;
    };
    const QList<KitchenStatus> ready {KitchenStatus::ready, KitchenStatus::ready};

    // Asked of the master by a station.
    till->mesh->broadcastEvent(QStringLiteral("KITCHEN_ORDER_BUMPED"),
        QVariantMap {{QStringLiteral("order_id"), QStringLiteral("k-9")}, {QStringLiteral("status"), QStringLiteral("ready")}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return master.db->kitchen().getKitchenOrder(QStringLiteral("k-9"))->status == KitchenStatus::ready; }, 5000));
    EXPECT_EQ(linesOf(*master.db), ready);

    // Relayed by the master with the order it bumped.
    master.db->kitchen().updateKitchenOrderStatus(QStringLiteral("k-9"), KitchenStatus::served, true);
    for (const KitchenOrderItem& item : order.items)
        master.db->kitchen().updateKitchenOrderItemStatus(item.id, KitchenStatus::served, true);
    master.mesh->broadcastEvent(QStringLiteral("KITCHEN_ORDER_BUMPED"),
        QVariantMap {{QStringLiteral("order_id"), QStringLiteral("k-9")}, {QStringLiteral("status"), QStringLiteral("served")},
            {QStringLiteral("order_status"), QStringLiteral("served")},
            {QStringLiteral("order"), master.db->kitchen().getKitchenOrder(QStringLiteral("k-9"))->toNetworkMap()}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return till->db->kitchen().getKitchenOrder(QStringLiteral("k-9"))->status == KitchenStatus::served; }, 5000));
    EXPECT_EQ(linesOf(*till->db), (QList<KitchenStatus> {KitchenStatus::served, KitchenStatus::served}));
}

// A kitchen screen on another station ticks a line or bumps its own station's lines: the
// order's status it derives from them changes the order row only, on the master and on the
// stations the master tells; it gives no line a status the kitchen did not set.
TEST_F(ConnectedTill, AnOrderStatusAStationDerivesFromItsLinesLeavesTheOtherLinesAsTheyAre)
{
    MeshDatabaseBroadcaster tillOut(*till->mesh);
    till->db->setBroadcaster(&tillOut);
    const auto unwire = qScopeGuard([&] { till->db->setBroadcaster(nullptr); });
    const auto linesOf = [](PosDatabase& db, const QString& id) {
        QList<KitchenStatus> statuses;
        const std::optional<KitchenOrder> order = db.kitchen().getKitchenOrder(id);
        for (const KitchenOrderItem& item : order->items)
            statuses << item.status;
        return statuses;
    };
    const auto statusOn = [](PosDatabase& db, const QString& id) { return db.kitchen().getKitchenOrder(id)->status; };

    // A line ticked: the other line stays pending.
    const KitchenOrder ticked = orderOfLines(QStringLiteral("k-20"), QStringLiteral("#20"),
        {{QStringLiteral("t-1"), KitchenStatus::pending}, {QStringLiteral("t-2"), KitchenStatus::pending}});
    for (PosDatabase* db : {master.db.get(), till->db.get()})
        db->kitchen().saveKitchenOrder(ticked, true);
    KdsProvider screen(*till->db);
    screen.toggleItemStatus(ticked, ticked.items.front());
    const QList<KitchenStatus> oneTicked {KitchenStatus::ready, KitchenStatus::pending};
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return statusOn(*master.db, QStringLiteral("k-20")) == KitchenStatus::preparing && linesOf(*master.db, QStringLiteral("k-20")) == oneTicked;
    }, 5000));
    EXPECT_EQ(linesOf(*till->db, QStringLiteral("k-20")), oneTicked);

    // The bar's drinks served, then the kitchen's dish readied on the kitchen's own screen: the
    // order is ready, and the drinks stay served.
    KitchenOrder shared = orderOfLines(QStringLiteral("k-21"), QStringLiteral("#21"),
        {{QStringLiteral("b-1"), KitchenStatus::served}, {QStringLiteral("h-1"), KitchenStatus::preparing}});
    shared.items[0].station = KitchenStation::bar;
    shared.items[1].station = KitchenStation::hotKitchen;
    shared.status = KitchenStatus::preparing;
    for (PosDatabase* db : {master.db.get(), till->db.get()})
        db->kitchen().saveKitchenOrder(shared, true);
    screen.setStation(KitchenStation::hotKitchen);
    screen._advanceOrderStatus(shared);
    const QList<KitchenStatus> drinksServed {KitchenStatus::served, KitchenStatus::ready};
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return statusOn(*master.db, QStringLiteral("k-21")) == KitchenStatus::ready && linesOf(*master.db, QStringLiteral("k-21")) == drinksServed;
    }, 5000));
    EXPECT_EQ(linesOf(*till->db, QStringLiteral("k-21")), drinksServed);
}

TEST_F(ConnectedTill, ALineReadiedOnATillMakesTheMastersOrderReadyAndTheMasterSaysSo)
{
    const KitchenOrder order = orderOfLines(QStringLiteral("k-8"), QStringLiteral("#8"),
        {{QStringLiteral("j-1"), KitchenStatus::ready}, {QStringLiteral("j-2"), KitchenStatus::preparing}});
    for (PosDatabase* db : {master.db.get(), till->db.get()})
        db->kitchen().saveKitchenOrder(order, true);
    QSignalSpy onTill(till->mesh.get(), &LanMeshService::meshEventReceived);
    // The till's kitchen screen readies the last line in its own store, then tells the master.
    till->db->kitchen().updateKitchenOrderItemStatus(QStringLiteral("j-2"), KitchenStatus::ready, true);
    till->mesh->broadcastEvent(QStringLiteral("KITCHEN_ITEM_TOGGLED"),
        QVariantMap {{QStringLiteral("order_id"), QStringLiteral("k-8")}, {QStringLiteral("item_id"), QStringLiteral("j-2")}, {QStringLiteral("status"), QStringLiteral("ready")}});
    // The master derives the order's status from its lines and tells the till.
    const auto derivedBump = [&] {
        for (const QList<QVariant>& event : onTill)
            if (event.at(0).toString() == QLatin1String("KITCHEN_ORDER_BUMPED")
                && event.at(1).toMap().value(QStringLiteral("order_status")).toString() == QLatin1String("ready"))
                return true;
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor(derivedBump, 5000));
    EXPECT_EQ(master.db->kitchen().getKitchenOrder(QStringLiteral("k-8"))->status, KitchenStatus::ready);
    // The till takes the order's status; its lines stay as its kitchen set them.
    const std::optional<KitchenOrder> onTheTill = till->db->kitchen().getKitchenOrder(QStringLiteral("k-8"));
    ASSERT_TRUE(onTheTill.has_value());
    EXPECT_EQ(onTheTill->status, KitchenStatus::ready);
    for (const KitchenOrderItem& item : onTheTill->items)
        EXPECT_EQ(item.status, KitchenStatus::ready) << item.id.toStdString();
}

TEST_F(ConnectedTill, AStockChangeAppliedFromTheNetworkIsNotSentBack)
{
    QSignalSpy tillReceived(till->mesh.get(), &LanMeshService::meshEventReceived);
    QSignalSpy masterReceived(master.mesh.get(), &LanMeshService::meshEventReceived);
    master.mesh->broadcastEvent(QStringLiteral("STOCK_UPDATED"), QVariantMap {{QStringLiteral("product_id"), 9101}, {QStringLiteral("delta_qty"), -1}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return tillReceived.count() >= 1; }, 5000));
    // Queued behind the change notifications of the write: whatever the till would send back
    // for them reaches the master before this marker.
    QTimer::singleShot(0, till->mesh.get(), [&] {
        till->mesh->broadcastEvent(QStringLiteral("PARKED_ORDERS_UPDATED"), QVariantMap {{QStringLiteral("id"), QStringLiteral("marker")}});
    });
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const QList<QVariant>& call : masterReceived)
            if (call.first().toString() == QLatin1String("PARKED_ORDERS_UPDATED"))
                return true;
        return false;
    }, 5000));
    QStringList names;
    for (const QList<QVariant>& call : masterReceived)
        names << call.first().toString();
    EXPECT_EQ(names, QStringList {QStringLiteral("PARKED_ORDERS_UPDATED")});
    EXPECT_DOUBLE_EQ(stockOf(*till->db, 9101), 49);
}

namespace {

// The settings side of a station as the snapshot code sees it: keeps what it is given.
struct KeptIdentity : HospitalitySettings {
    std::optional<RestaurantVisualIdentity> stored;
    QString effectiveRestaurantBrandName() const override { return QStringLiteral("Café"); }
    QString currencySymbol() const override { return QStringLiteral("DH"); }
    RestaurantVisualIdentity visualIdentity() const override { return stored.value_or(RestaurantVisualIdentity {}); }
    void saveVisualIdentityFromMesh(const RestaurantVisualIdentity& identity) override { stored = identity; }
};

} // namespace

TEST_F(ConnectedTill, TheMastersVisualIdentityIsStoredOnTheTillAndATableEventReloadsTheFloor)
{
    KeptIdentity identity;
    till->db->hospitality().setHospitalitySettings(&identity);
    QSignalSpy received(till->mesh.get(), &LanMeshService::meshEventReceived);
    QSignalSpy floor(till->db.get(), &PosDatabase::onRestaurantUpdated);
    RestaurantVisualIdentity sent;
    sent.brandName = QStringLiteral("Chez Nour");
    sent.primaryColorHex = QStringLiteral("#112233");
    master.mesh->broadcastEvent(QStringLiteral("VISUAL_IDENTITY_UPDATED"), sent.toMap());
    master.mesh->broadcastEvent(QStringLiteral("TABLE_UPDATED"), QVariantMap {{QStringLiteral("table"), QVariantMap {{QStringLiteral("id"), QStringLiteral("t1")}}}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.count() >= 2 && floor.count() >= 1; }, 5000));
    ASSERT_TRUE(identity.stored.has_value());
    EXPECT_EQ(identity.stored->brandName, QStringLiteral("Chez Nour"));
    EXPECT_EQ(identity.stored->primaryColorHex, QStringLiteral("#112233"));
    till->db->hospitality().setHospitalitySettings(nullptr);
}

// A till's table change replaces the master's tables and nothing else it may carry: not the
// open checks, the catalogue or the shop's identity.
TEST_F(ConnectedTill, ATablesEventFromATillChangesOnlyTheMastersTables)
{
    KeptIdentity identity;
    master.db->hospitality().setHospitalitySettings(&identity);
    master.db->hospitality().saveOpenOrderTab({{QStringLiteral("id"), QStringLiteral("tab-t4")}, {QStringLiteral("table_id"), QStringLiteral("t4")},
        {QStringLiteral("items_json"), QStringLiteral("[]")}});
    const QVariantList tables {QVariantMap {{QStringLiteral("id"), QStringLiteral("t9")}, {QStringLiteral("floor_id"), QStringLiteral("f1")},
        {QStringLiteral("number_or_name"), QStringLiteral("9")}}};
    QVariantMap brand;
    brand.insert(QStringLiteral("brand_name"), QStringLiteral("Autre"));
    QSignalSpy masterReceived(master.mesh.get(), &LanMeshService::meshEventReceived);
    till->mesh->broadcastEvent(QStringLiteral("TABLE_UPDATED"), QVariantMap {{QStringLiteral("tables"), tables},
        {QStringLiteral("open_order_tabs"), QVariantList {}},
        {QStringLiteral("products"), QVariantList {QVariantMap {{QStringLiteral("id"), 9101}, {QStringLiteral("ref"), QStringLiteral("EAU")},
            {QStringLiteral("label"), QStringLiteral("Eau")}, {QStringLiteral("price_ttc"), 0.01}}}},
        {QStringLiteral("visual_identity"), brand}});
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return master.db->writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM restaurant_tables WHERE id = 't9'")).toInt() == 1;
    }, 5000)) << masterReceived.count();
    EXPECT_EQ(master.db->hospitality().getOpenOrderTabs().size(), 1);
    EXPECT_DOUBLE_EQ(master.db->catalog().getProductById(9101)->priceTtc, 12);
    EXPECT_FALSE(identity.stored.has_value());
    master.db->hospitality().setHospitalitySettings(nullptr);
}

// A till that seats T1 sends its own floor plan, which may be older than the master's (sent
// from its outbox after a cut, or crossing another station's write): only T1 changes on the
// master, whose T3, seated meanwhile, stays as it is; a table the till deleted goes.
TEST_F(ConnectedTill, ATillsTableChangeTakesBackNoOtherTable)
{
    MeshDatabaseBroadcaster tillOut(*till->mesh);
    till->db->setBroadcaster(&tillOut);
    const auto unwire = qScopeGuard([&] { till->db->setBroadcaster(nullptr); });
    for (PosDatabase* db : {master.db.get(), till->db.get()}) {
        for (const char* id : {"t1", "t3", "t5"})
            db->writer()->execute(QStringLiteral("INSERT INTO restaurant_tables (id, floor_id, number_or_name, status) VALUES (?, 'f1', ?, 'free')"),
                {QString::fromLatin1(id), QString::fromLatin1(id).mid(1)});
    }
    master.db->writer()->execute(QStringLiteral("UPDATE restaurant_tables SET status = 'occupied', guest_count = 4 WHERE id = 't3'"));
    const auto statusOn = [](PosDatabase& db, const char* id) {
        return db.writer()->scalar(QStringLiteral("SELECT COALESCE(MAX(status), 'gone') FROM restaurant_tables WHERE id = ?"), {QString::fromLatin1(id)}).toString();
    };
    TableStatusChange seated;
    seated.guestCount = 2;
    till->db->hospitality().updateTableStatus(QStringLiteral("t1"), TableStatus::occupied, seated);
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusOn(*master.db, "t1") == QStringLiteral("occupied"); }, 5000));
    EXPECT_EQ(statusOn(*master.db, "t3"), QStringLiteral("occupied"));
    EXPECT_EQ(master.db->writer()->scalar(QStringLiteral("SELECT guest_count FROM restaurant_tables WHERE id = 't3'")).toInt(), 4);

    till->db->hospitality().deleteTable(QStringLiteral("t5"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusOn(*master.db, "t5") == QStringLiteral("gone"); }, 5000));
    EXPECT_EQ(statusOn(*master.db, "t3"), QStringLiteral("occupied"));
}

// A shared parked ticket is kept by the till that parked it and, handed over, by the master:
// taken up or deleted on one side, the other side's copy goes, so that no second till can take
// it up again.
TEST_F(ConnectedTill, AParkedTicketTakenUpOnOneSideLeavesNoCopyOnTheOther)
{
    const auto park = [](PosDatabase& db, const QString& id) {
        db.sales().upsertParkedOrderRaw({{QStringLiteral("id"), id}, {QStringLiteral("name"), QStringLiteral("Ticket rapide")},
            {QStringLiteral("items_json"), QStringLiteral("[]")}, {QStringLiteral("created_at"), QStringLiteral("2026-12-28T10:00:00")}});
    };
    const auto holds = [](PosDatabase& db, const QString& id) {
        for (const QVariantMap& row : db.sales().getParkedOrders())
            if (row.value(QStringLiteral("id")).toString() == id)
                return true;
        return false;
    };
    for (const QString& id : {QStringLiteral("taken-on-master"), QStringLiteral("taken-on-till"), QStringLiteral("kept")}) {
        park(*master.db, id);
        park(*till->db, id);
    }
    // The stores' announcements go out through the store network, as the start-up wires them.
    MeshDatabaseBroadcaster masterOut(*master.mesh);
    MeshDatabaseBroadcaster tillOut(*till->mesh);
    master.db->setBroadcaster(&masterOut);
    till->db->setBroadcaster(&tillOut);
    const auto unwire = qScopeGuard([&] {
        master.db->setBroadcaster(nullptr);
        till->db->setBroadcaster(nullptr);
    });
    const CartProvider::SettingsSource plain = [] { return CartSettings(); };
    Customer walkIn;
    walkIn.name = QStringLiteral("Client Passager (Comptoir)");

    CartProvider masterCart(*master.db, plain);
    ASSERT_TRUE(masterCart.resumeParkedOrder(QStringLiteral("taken-on-master"), {}, walkIn));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !holds(*till->db, QStringLiteral("taken-on-master")); }, 5000));

    CartProvider tillCart(*till->db, plain);
    ASSERT_TRUE(tillCart.resumeParkedOrder(QStringLiteral("taken-on-till"), {}, walkIn));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !holds(*master.db, QStringLiteral("taken-on-till")); }, 5000));

    // The copy left behind can no longer be taken up; the ticket nobody touched stays on both.
    EXPECT_FALSE(tillCart.resumeParkedOrder(QStringLiteral("taken-on-master"), {}, walkIn));
    EXPECT_TRUE(holds(*master.db, QStringLiteral("kept")));
    EXPECT_TRUE(holds(*till->db, QStringLiteral("kept")));
}

// A till may send the option groups' event and the master relays it as sent: what else it
// carries replaces nothing on the stations it reaches.
TEST_F(ConnectedTill, AnOptionGroupsEventChangesOnlyTheOptionGroups)
{
    till->db->hospitality().saveOpenOrderTab({{QStringLiteral("id"), QStringLiteral("tab-t4")}, {QStringLiteral("table_id"), QStringLiteral("t4")},
        {QStringLiteral("items_json"), QStringLiteral("[]")}}, true);
    const QVariantList groups {QVariantMap {{QStringLiteral("id"), QStringLiteral("g-sauces")}, {QStringLiteral("name"), QStringLiteral("Sauces")},
        {QStringLiteral("modifiers_json"), QStringLiteral("[]")}}};
    master.mesh->broadcastEvent(QStringLiteral("MODIFIERS_UPDATED"), QVariantMap {{QStringLiteral("modifier_groups"), groups},
        {QStringLiteral("open_order_tabs"), QVariantList {}},
        {QStringLiteral("products"), QVariantList {QVariantMap {{QStringLiteral("id"), 9101}, {QStringLiteral("ref"), QStringLiteral("EAU")},
            {QStringLiteral("label"), QStringLiteral("Eau")}, {QStringLiteral("price_ttc"), 0.01}}}}});
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return till->db->writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM product_modifier_groups WHERE id = 'g-sauces'")).toInt() == 1;
    }, 5000));
    EXPECT_EQ(till->db->hospitality().getOpenOrderTabs().size(), 1);
    EXPECT_DOUBLE_EQ(till->db->catalog().getProductById(9101)->priceTtc, 12);
}

// A kitchen screen that had not heard of a cancel taps a line, or bumps the order: the master
// keeps the order cancelled and relays the tap as asked; the till keeps it cancelled too, or a
// party gone would show a ready dish on the till (and its next table's payment send it back).
TEST_F(ConnectedTill, ALateTapOnACancelledOrderLeavesItCancelledOnTheTill)
{
    KitchenOrder order = orderOfLines(QStringLiteral("k-30"), QStringLiteral("#30"),
        {{QStringLiteral("c-1"), KitchenStatus::pending}, {QStringLiteral("c-2"), KitchenStatus::pending}});
    order.status = KitchenStatus::cancelled;
    for (PosDatabase* db : {master.db.get(), till->db.get()})
        db->kitchen().saveKitchenOrder(order, true);
    QStringList received;
    QObject::connect(till->mesh.get(), &LanMeshService::meshEventReceived, [&](const QString& event, const QVariantMap&) { received << event; });
    master.mesh->broadcastEvent(QStringLiteral("KITCHEN_ITEM_TOGGLED"),
        QVariantMap {{QStringLiteral("item_id"), QStringLiteral("c-2")}, {QStringLiteral("status"), QStringLiteral("ready")},
            {QStringLiteral("order_id"), QStringLiteral("k-30")}, {QStringLiteral("order_status"), QStringLiteral("cancelled")}});
    master.mesh->broadcastEvent(QStringLiteral("KITCHEN_ORDER_BUMPED"),
        QVariantMap {{QStringLiteral("order_id"), QStringLiteral("k-30")}, {QStringLiteral("status"), QStringLiteral("ready")},
            {QStringLiteral("order_status"), QStringLiteral("cancelled")},
            {QStringLiteral("order"), master.db->kitchen().getKitchenOrder(QStringLiteral("k-30"))->toNetworkMap()}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.contains(QStringLiteral("KITCHEN_ORDER_BUMPED")); }, 5000));
    EXPECT_EQ(till->db->kitchen().getKitchenOrder(QStringLiteral("k-30"))->status, KitchenStatus::cancelled);
    EXPECT_TRUE(till->db->kitchen().getKitchenOrders(true).isEmpty());
}
