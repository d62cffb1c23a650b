#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "database_test_support.h"
#include "core/database/maintenance_store.h"

// A check of a large file takes seconds: the sales must keep their writer meanwhile, and a
// write under way must not hold the check back.
TEST(MaintenanceOnReader, TheCheckEndsWhileAnotherThreadHoldsAWriteTransaction)
{
    using namespace std::chrono_literals;
    TempDatabase t;
    t.conn();
    std::promise<void> held;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::thread writer([&] {
        const ConnectionLease lease = t.db->writer();
        Transaction open(*lease);
        held.set_value();
        released.wait_for(30s);
    });
    held.get_future().wait();

    auto check = std::async(std::launch::async, [&t] { return t.db->maintenance().runIntegrityCheckOnReader(); });
    const bool endedWhileHeld = check.wait_for(15s) == std::future_status::ready;
    release.set_value();
    writer.join();
    EXPECT_TRUE(endedWhileHeld);
    const IntegrityCheckResult result = check.get();
    EXPECT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(result.message.toStdString(), "ok");
}
