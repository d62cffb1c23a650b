/*
 * Runs a master and a client till in one process and follows one connection from its opening to
 * the master's stop. The steps build on each other: the voucher comes first, then a ticket is
 * pushed, listed, claimed and deleted, then the master goes. The voucher code and the
 * shared-ticket callbacks obtained while connected are used again after the stop, so the same
 * questions are compared with and without a master.
 */
#include "../../core/network/mesh_test_support.h"

#include "views/widgets/lane_master_links.h"
#include "core/database/sales_store.h"
#include "core/network/lane_master_calls.h"

// A secondary till's dialogs asking a real master on 127.0.0.1: the voucher check answers with
// the master's voucher, and the parked list shows (and takes once) a ticket parked on another
// till; the master gone, each says so as the dialogs expect.
TEST(LaneMasterLinks, TheDialogsAskTheMasterAndHearWhenItIsGone)
{
    MeshStation master;
    // The master starts first because the till is built from what startMaster() returns.
    MeshStation till(MeshStation::tillOf(master.startMaster()));
    till.mesh->startClient(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return till.mesh->isClientConnected(); }, 5000));

    const QString code = master.db->sales().createStoreVoucher(100, QStringLiteral("Sara"), 0, std::nullopt, QString(), std::nullopt).code;
    const MasterVoucherAnswer good = LaneMasterLinks::validateVoucher(*till.mesh, code);
    EXPECT_TRUE(good.valid);
    EXPECT_FALSE(good.offline);
    ASSERT_TRUE(good.voucher.has_value());
    EXPECT_EQ(good.voucher->value(QStringLiteral("code")).toString(), code);
    const MasterVoucherAnswer unknown = LaneMasterLinks::validateVoucher(*till.mesh, QStringLiteral("AVO-NOPE"));
    EXPECT_FALSE(unknown.valid);
    // An unknown code is refused by a master that answered, so `offline` stays false; only the
    // lost connection below sets it.
    EXPECT_FALSE(unknown.offline);
    EXPECT_TRUE(unknown.error.has_value());

    const QVariantMap parked {{QStringLiteral("id"), QStringLiteral("p-7")}, {QStringLiteral("name"), QStringLiteral("Table 5")},
        {QStringLiteral("created_at"), QStringLiteral("2026-12-28T10:00:00")}, {QStringLiteral("customer_id"), 0},
        {QStringLiteral("customer_name"), QStringLiteral("Client Passager (Comptoir)")}, {QStringLiteral("items_json"), QStringLiteral("[]")}};
    ASSERT_TRUE(LaneMasterCalls::pushSharedParkedOrder(*till.mesh, parked));
    const ParkedOrdersDialog::SharedTickets shared = LaneMasterLinks::sharedTickets(*till.mesh);
    ASSERT_TRUE(shared.fetch && shared.claim);
    const QList<QVariantMap> listed = shared.fetch();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().value(QStringLiteral("name")).toString(), QStringLiteral("Table 5"));
    const std::optional<QVariantMap> taken = shared.claim(QStringLiteral("p-7"));
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->value(QStringLiteral("id")).toString(), QStringLiteral("p-7"));
    // The first claim took the ticket off the master, so a second one gets nothing.
    EXPECT_FALSE(shared.claim(QStringLiteral("p-7")).has_value());
    EXPECT_TRUE(shared.fetch().isEmpty());

    // A delete says whether the master still held the ticket.
    QVariantMap second = parked;
    // The space, slash and accent must reach the master unaltered, or the delete would not find
    // the ticket.
    second.insert(QStringLiteral("id"), QStringLiteral("p 8/é"));
    ASSERT_TRUE(LaneMasterCalls::pushSharedParkedOrder(*till.mesh, second));
    ASSERT_TRUE(shared.remove);
    EXPECT_EQ(shared.remove(QStringLiteral("p 8/é")), std::optional<bool>(true));
    EXPECT_TRUE(shared.fetch().isEmpty());
    // False means the master answered and no longer had the ticket. An empty result, as at the
    // end, means it gave no answer.
    EXPECT_EQ(shared.remove(QStringLiteral("p 8/é")), std::optional<bool>(false));

    master.mesh->stopMasterServer();
    // The till notices the stop only as events are handled, so the next questions wait for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !till.mesh->isClientConnected(); }, 5000));
    const MasterVoucherAnswer gone = LaneMasterLinks::validateVoucher(*till.mesh, code);
    EXPECT_TRUE(gone.offline);
    EXPECT_FALSE(gone.valid);
    EXPECT_EQ(gone.error, QStringLiteral("Caisse Principale (Hub) inaccessible pour vérifier le bon."));
    EXPECT_TRUE(shared.fetch().isEmpty());
    EXPECT_FALSE(shared.remove(QStringLiteral("p-7")).has_value());
}
