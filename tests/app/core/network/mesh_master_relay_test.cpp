#include "mesh_test_support.h"

#include <QUuid>

#include "core/database/kitchen_store.h"
#include "core/network/mesh_event_applier.h"
#include "models/cart_item.h"
#include "models/sale_order.h"
#include "core/database/catalog_store.h"

namespace {

// A master with the applier of the start-up, a till that sends it events, and a second till
// (a bare socket) that records what the master relays.
struct MasterBetweenTwoTills : ::testing::Test {
    MeshStation master;
    std::unique_ptr<MeshStation> till;
    std::unique_ptr<WsPeer> otherTill;

    void SetUp() override
    {
        const quint16 port = master.startMaster();
        MeshEventApplier::installOn(*master.mesh);
        master.db->writer()->execute(QStringLiteral("INSERT INTO products (id, ref, label, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, "
                                                     "is_service, category) VALUES (9101, 'EAU', 'Eau', 12.0, 10.0, 20.0, 6.0, 50, 0, 'Divers')"));
        till = std::make_unique<MeshStation>(MeshStation::tillOf(port));
        QSignalSpy received(till->mesh.get(), &LanMeshService::meshEventReceived);
        till->mesh->startClient(QStringLiteral("127.0.0.1"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return received.count() > 0; }, 5000));
        otherTill = std::make_unique<WsPeer>();
        ASSERT_TRUE(otherTill->open(port, obtainLease(port, QStringLiteral("till-b"), QStringLiteral("pos_secondary"))));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !otherTill->frames.isEmpty(); }, 5000));
    }
    void TearDown() override
    {
        otherTill.reset();
        till.reset();
    }

    // Sends the event from the till, then one the master only relays: once that one reached the
    // other till, the first was relayed before it or not at all.
    QStringList relayedOf(const QString& eventName, const QVariantMap& payload)
    {
        return relayedAfter([&] { till->mesh->broadcastEvent(eventName, payload); });
    }
    QStringList relayedAfter(const std::function<void()>& send)
    {
        otherTill->frames.clear();
        const QString marker = QUuid::createUuid().toString(QUuid::WithoutBraces);
        send();
        till->mesh->broadcastEvent(QStringLiteral("LANE_SHIFT_UPDATED"), QVariantMap {{QStringLiteral("marker"), marker}});
        EXPECT_TRUE(QTest::qWaitFor([&] {
            for (const QString& frame : otherTill->frames)
                if (frame.contains(marker))
                    return true;
            return false;
        }, 5000));
        return otherTill->events();
    }
};

SaleOrder saleOf(PosDatabase& db)
{
    SaleOrder sale;
    sale.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    sale.localRef = QStringLiteral("TK-C02-2027-") + sale.id.left(6);
    sale.createdAt = QDateTime::currentDateTime();
    sale.cashierName = QStringLiteral("Nadia");
    sale.items << CartItem(db.catalog().getProductById(9101).value(), 1);
    sale.totalTtc = 12;
    sale.totalHt = 10;
    sale.totalVat = 2;
    sale.cashAmount = 12;
    sale.amountPaid = 12;
    return sale;
}

} // namespace

// A till's change that the master's database refuses is not stored there: the master does not
// pass it on, or the other tills would show a dish ready, a sale or a stock the master never
// kept. Once the master can write again, the same change goes through and is passed on.
TEST_F(MasterBetweenTwoTills, AChangeTheMasterCouldNotStoreIsNotPassedOnToTheOtherTills)
{
    KitchenOrder ticket = takeawayOrder(QStringLiteral("k-1"), QStringLiteral("#41"));
    KitchenOrderItem line;
    line.id = QStringLiteral("k-1-a");
    line.kitchenOrderId = ticket.id;
    line.productLabel = QStringLiteral("Tajine");
    line.status = KitchenStatus::preparing;
    ticket.items.push_back(line);
    master.db->kitchen().saveKitchenOrder(ticket, true);

    struct Case {
        const char* name;
        const char* event;
        std::function<QVariantMap()> payload;
        const char* refusal;
    };
    const QList<Case> cases {
        {"ticket bumped", "KITCHEN_ORDER_BUMPED",
            [] { return QVariantMap {{QStringLiteral("order_id"), QStringLiteral("k-1")}, {QStringLiteral("status"), QStringLiteral("ready")}}; },
            "CREATE TRIGGER refuse BEFORE UPDATE ON kitchen_orders BEGIN SELECT RAISE(ABORT,'disque plein'); END"},
        {"line ticked", "KITCHEN_ITEM_TOGGLED",
            [] {
                return QVariantMap {{QStringLiteral("order_id"), QStringLiteral("k-1")}, {QStringLiteral("item_id"), QStringLiteral("k-1-a")},
                    {QStringLiteral("status"), QStringLiteral("served")}};
            },
            "CREATE TRIGGER refuse BEFORE UPDATE ON kitchen_order_items BEGIN SELECT RAISE(ABORT,'disque plein'); END"},
        {"recall", "KITCHEN_ORDER_RECALLED", [] { return QVariantMap {{QStringLiteral("order_id"), QStringLiteral("k-1")}}; },
            "CREATE TRIGGER refuse BEFORE UPDATE ON kitchen_orders BEGIN SELECT RAISE(ABORT,'disque plein'); END"},
        {"new kitchen ticket", "KITCHEN_ORDER_NEW", [] { return takeawayOrder(QStringLiteral("k-2"), QStringLiteral("#42")).toNetworkMap(); },
            "CREATE TRIGGER refuse BEFORE INSERT ON kitchen_orders BEGIN SELECT RAISE(ABORT,'disque plein'); END"},
        {"sale", "SALE_SUBMITTED", [this] { return saleOf(*master.db).toMap(); },
            "CREATE TRIGGER refuse BEFORE INSERT ON sales BEGIN SELECT RAISE(ABORT,'disque plein'); END"},
        {"stock", "STOCK_UPDATED",
            [] { return QVariantMap {{QStringLiteral("product_id"), 9101}, {QStringLiteral("delta_qty"), -2}}; },
            "CREATE TRIGGER refuse BEFORE UPDATE ON products BEGIN SELECT RAISE(ABORT,'disque plein'); END"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString event = QString::fromLatin1(c.event);
        const QVariantMap payload = c.payload();
        master.db->writer()->execute(QString::fromLatin1(c.refusal));
        EXPECT_FALSE(relayedOf(event, payload).contains(event));
        master.db->writer()->execute(QStringLiteral("DROP TRIGGER refuse"));
        EXPECT_TRUE(relayedOf(event, payload).contains(event));
    }
}

// A till posts a stock change to the master's stock route while the master cannot write it: the
// till is told so, and the other tills are not sent a stock the master does not hold.
TEST_F(MasterBetweenTwoTills, AStockChangeTheMasterCouldNotStoreIsRefusedToTheTillThatPostedIt)
{
    const quint16 port = static_cast<quint16>(master.mesh->activePort());
    const QByteArray lease = obtainLease(port, QStringLiteral("till-c"), QStringLiteral("pos_secondary")).toUtf8();
    const QByteArray change = R"({"product_id": 9101, "delta_qty": -2})";
    RawAnswer answer;
    const auto post = [&] { answer = httpRequest(port, "POST", "/api/stock-update", change, {{"Authorization", "Bearer " + lease}}); };

    master.db->writer()->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON products BEGIN SELECT RAISE(ABORT,'disque plein'); END"));
    EXPECT_FALSE(relayedAfter(post).contains(QStringLiteral("STOCK_UPDATED")));
    EXPECT_EQ(answer.status, 400);
    EXPECT_FALSE(answer.json().value(QStringLiteral("success")).toBool());
    EXPECT_FALSE(answer.json().value(QStringLiteral("error")).toString().isEmpty());

    master.db->writer()->execute(QStringLiteral("DROP TRIGGER refuse"));
    EXPECT_TRUE(relayedAfter(post).contains(QStringLiteral("STOCK_UPDATED")));
    EXPECT_EQ(answer.status, 200);
    EXPECT_DOUBLE_EQ(master.db->catalog().getProductById(9101)->stockReel, 48);
}
