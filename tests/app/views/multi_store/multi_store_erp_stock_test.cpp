/*
 * Checks how the sync service fetches one product's stock per warehouse from a fake ERP: a JSON
 * object comes back as a map with its nested values, while a failure gives an empty map. It also
 * checks that nothing is sent when the service is offline or has no address.
 */
#include "../../core/sync/sync_fixture.h"

namespace {

class MultiStoreErpStockTest : public SyncFixture {};

} // namespace

TEST_F(MultiStoreErpStockTest, TheStockAnswerComesBackAsSentOrEmptyOnAnyFailure)
{
    erp.routes[api(QStringLiteral("/products/7/stock"))] = {200, R"({"stock_reel":"12","stock_warehouses":{"3":{"real":"5"}}})", {}};
    const QVariantMap answer = off([this] { return service->fetchProductMultiStoreStock(7); });
    EXPECT_EQ(answer.value(QStringLiteral("stock_reel")).toString().toStdString(), "12");
    EXPECT_EQ(answer.value(QStringLiteral("stock_warehouses")).toMap().value(QStringLiteral("3")).toMap().value(QStringLiteral("real")).toString(),
              QStringLiteral("5"));
    ASSERT_FALSE(seenPath(api(QStringLiteral("/products/7/stock"))).isEmpty());
    EXPECT_EQ(seenPath(api(QStringLiteral("/products/7/stock"))).first().apiKey, QByteArray("k-secret"));

    struct Case {
        const char* name;
        int status;
        QByteArray body;
    };
    // "[1,2]" is valid JSON but not an object, so it counts as a failure. The last status is no
    // HTTP code: it makes the fake server cut the connection.
    const Case failures[] = {{"not found", 404, R"({"error":"no"})"}, {"server error", 500, "{}"}, {"not json", 200, "<html>"},
                             {"a list", 200, "[1,2]"}, {"cut", FakeErpServer::kCutOnTheWay, ""}};
    for (const Case& c : failures) {
        erp.routes[api(QStringLiteral("/products/8/stock"))] = {c.status, c.body, {}};
        EXPECT_TRUE(off([this] { return service->fetchProductMultiStoreStock(8); }).isEmpty()) << c.name;
    }
}

TEST_F(MultiStoreErpStockTest, OfflineOrUnconfiguredAsksNothing)
{
    erp.routes[api(QStringLiteral("/products/7/stock"))] = {200, R"({"stock_reel":1})", {}};
    service->setForceOffline(true);
    EXPECT_TRUE(off([this] { return service->fetchProductMultiStoreStock(7); }).isEmpty());
    // Back online, so that the next empty answer can only come from the cleared address.
    service->setForceOffline(false);
    setLink([](ErpLinkSettings& link) { link.dolibarrUrl.clear(); });
    EXPECT_TRUE(off([this] { return service->fetchProductMultiStoreStock(7); }).isEmpty());
    EXPECT_TRUE(seenPath(api(QStringLiteral("/products/7/stock"))).isEmpty());
}
