#include "multi_store_fixture.h"

namespace {

class MultiStoreErpReadTest : public MultiStoreTest {};

} // namespace

// A dialog closed while the ERP is still answering leaves its read running: it must run on the
// service's own workers, which the service waits for before it goes, never on a pool that
// nobody waits for (the read would then touch a service already destroyed at exit).
TEST_F(MultiStoreErpReadTest, AClosedDialogLeavesItsErpReadOnTheServiceWhichWaitsForIt)
{
    ASSERT_NO_FATAL_FAILURE(openWhileTheErpHoldsItsAnswer());
    dialog.reset();
    // The ERP holds its answer: the read is still under way, and the service knows it.
    EXPECT_FALSE(erp->isIdle());
    server.releaseHeld();
    EXPECT_TRUE(QTest::qWaitFor([this] { return erp->isIdle(); }, 20000));
}
