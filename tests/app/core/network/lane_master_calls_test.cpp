#include "mesh_test_support.h"

#include <QUuid>

#include "core/network/lane_master_calls.h"
#include "models/cart_item.h"
#include "core/database/sales_store.h"

namespace {

void addProduct(PosDatabase& db, qint64 id, double stock)
{
    db.writer()->execute(QStringLiteral("INSERT INTO products (id, ref, label, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, "
                                         "is_service, category) VALUES (?, 'THE', 'Thé', 12.0, 10.0, 20.0, 6.0, ?, 0, 'Divers')"),
        {id, stock});
}

} // namespace

TEST(LaneMasterCalls, ASaleHandedOverTwiceIsStoredOnceAndMarkedHandedOverBothTimes)
{
    MeshStation master;
    const quint16 port = master.startMaster();
    LanMeshService::Config config = MeshStation::fastConfig();
    config.port = port;
    MeshStation till(config);
    addProduct(*master.db, 9201, 10);
    addProduct(*till.db, 9201, 10);
    till.mesh->startClient(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return till.mesh->isClientConnected(); }, 5000));

    SaleOrder sale;
    sale.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    sale.localRef = QStringLiteral("TK-C02-2026-000042");
    sale.createdAt = QDateTime::currentDateTime();
    sale.cashierName = QStringLiteral("Sara");
    sale.items << CartItem(till.db->getProductById(9201).value(), 2);
    sale.totalTtc = 24;
    sale.totalHt = 20;
    sale.totalVat = 4;
    sale.cashAmount = 24;
    sale.amountPaid = 24;
    sale.syncStatus = QStringLiteral("pending_master");
    ASSERT_TRUE(till.db->sales().insertSaleAtomic(sale, false));
    ASSERT_EQ(till.db->sales().getPendingMasterRelaySales().size(), 1);

    // The checkout's submission, then the reconnect flush with the same sale.
    EXPECT_TRUE(LaneMasterCalls::submitSaleToMaster(*till.mesh, *till.db, sale, std::nullopt));
    EXPECT_TRUE(LaneMasterCalls::submitSaleToMaster(*till.mesh, *till.db, sale, std::nullopt));
    EXPECT_TRUE(till.db->sales().getPendingMasterRelaySales().isEmpty());
    EXPECT_EQ(till.db->writer()->scalar(QStringLiteral("SELECT sync_status FROM sales")).toString(), QStringLiteral("delegated_master"));
    EXPECT_EQ(master.db->writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM sales")).toInt(), 1);
    EXPECT_DOUBLE_EQ(master.db->writer()->scalar(QStringLiteral("SELECT stock_reel FROM products WHERE id = 9201")).toDouble(), 8);

    const std::optional<LaneMasterCalls::RemoteSaleLookup> found = LaneMasterCalls::lookupRemoteSaleByRef(*till.mesh, QStringLiteral(" TK-C02-2026-000042 "));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->sale.id, sale.id);
    EXPECT_FALSE(LaneMasterCalls::lookupRemoteSaleByRef(*till.mesh, QStringLiteral("TK-NOPE")).has_value());

    const QString code = master.db->sales().createStoreVoucher(20, QStringLiteral("Sara"), 0, std::nullopt, QString(), std::nullopt).code;
    const LaneMasterCalls::VoucherRedemption spent = LaneMasterCalls::redeemVoucherOnMaster(*till.mesh, code, QStringLiteral("s-1"), 5);
    EXPECT_TRUE(spent.success);
    EXPECT_DOUBLE_EQ(spent.remaining, 15);
    const LaneMasterCalls::VoucherRedemption refused = LaneMasterCalls::redeemVoucherOnMaster(*till.mesh, code, QStringLiteral("s-2"), 50);
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.error, QStringLiteral("Solde bon insuffisant (15.00)."));

    // The master gone, each call says so in French and the sale stays to be sent.
    master.mesh->stopMasterServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !till.mesh->isClientConnected(); }, 5000));
    const LaneMasterCalls::VoucherRedemption offline = LaneMasterCalls::redeemVoucherOnMaster(*till.mesh, code, QStringLiteral("s-3"), 1);
    EXPECT_TRUE(offline.offline);
    EXPECT_EQ(offline.error, QStringLiteral("Caisse Principale (Hub) hors-ligne pour consommer le bon."));
    const LaneMasterCalls::LoyaltyTransaction points =
        LaneMasterCalls::transactLoyaltyOnMaster(*till.mesh, QStringLiteral("Sara"), 7, QString(), QStringLiteral("s-3"), QString(), 0, -10, QStringLiteral("redeem"));
    EXPECT_TRUE(points.offline);
    EXPECT_EQ(points.error, QStringLiteral("Hub Master hors-ligne."));
    SaleOrder later = sale;
    later.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    EXPECT_FALSE(LaneMasterCalls::submitSaleToMaster(*till.mesh, *till.db, later, std::nullopt));
}
