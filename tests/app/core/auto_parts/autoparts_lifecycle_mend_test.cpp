#include <gtest/gtest.h>

#include "auto_parts_fixture.h"
#include "core/database/auto_parts_store.h"

namespace {

const QByteArray kTree = R"({"status":"success","tree":{"FIAT":{"Panda":["1.2 69 ch"]},"KIA":{"Rio":["1.4 CRDi"]}}})";

} // namespace

// A lookup still in flight when its service goes away completes with its fallback answer, once:
// a caller reading the result never finds a cancelled future without a value.
TEST(AutoPartsLifecycleMend, LookupsInFlightCompleteWithAValueWhenTheServiceGoes)
{
    AutoPartsFixture f(60000);
    f.fake.hang(QStringLiteral("vehicle_tree"));
    f.fake.hang(QStringLiteral("save_verified_vin"));
    const QFuture<VehicleTree> tree = f.service->getVehicleTree();
    VehicleInfo vehicle = AutoPartsService::decodeVinOffline(QStringLiteral("UU14SDAA1D1234567"));
    const QFuture<VehicleInfo> confirmed = f.service->confirmAndSaveExactVehicle(vehicle);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.fake.requests.size() == 2; }, 15000));
    ASSERT_FALSE(tree.isFinished());

    f.service.reset();
    ASSERT_TRUE(tree.isFinished());
    EXPECT_FALSE(tree.isCanceled());
    ASSERT_EQ(tree.resultCount(), 1);
    EXPECT_EQ(tree.result(), AutoPartsService::builtInVehicleTree());
    ASSERT_TRUE(confirmed.isFinished());
    ASSERT_EQ(confirmed.resultCount(), 1);
    EXPECT_TRUE(confirmed.result().isExactVerified());
}

// The same when no address is set: the answer that was due on the next turn of the loop.
TEST(AutoPartsLifecycleMend, AnUnsetAddressStillAnswersWhenTheServiceGoesAtOnce)
{
    AutoPartsFixture f(4000, QStringLiteral("http://pieces.invalid/x"));
    const QFuture<QList<CompatiblePartGroup>> parts = f.service->searchPartsForVehicle(VehicleInfo());
    f.service.reset();
    ASSERT_TRUE(parts.isFinished());
    ASSERT_EQ(parts.resultCount(), 1);
    EXPECT_EQ(parts.result().size(), 11);
}

// A service answering with an empty tree does not wipe the last good tree kept for offline use.
TEST(AutoPartsLifecycleMend, AnEmptyTreeDoesNotReplaceTheCachedOne)
{
    AutoPartsFixture f;
    f.fake.answer(QStringLiteral("vehicle_tree"), kTree);
    ASSERT_EQ(AutoPartsFixture::await(f.service->getVehicleTree()).size(), 2);

    f.fake.answer(QStringLiteral("vehicle_tree"), R"({"status":"success","tree":{}})");
    EXPECT_TRUE(AutoPartsFixture::await(f.service->getVehicleTree()).isEmpty()); // returned as received

    f.fake.answer(QStringLiteral("vehicle_tree"), {}, 503);
    const VehicleTree offline = AutoPartsFixture::await(f.service->getVehicleTree());
    ASSERT_EQ(offline.size(), 2);
    EXPECT_EQ(offline[0].first, "FIAT");
}
