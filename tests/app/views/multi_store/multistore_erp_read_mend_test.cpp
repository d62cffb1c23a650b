#include "multi_store_fixture.h"

namespace {

class MultiStoreErpReadTest : public MultiStoreTest {};

} // namespace

// A dialog closed while the ERP is still answering leaves its read running: it must run on the
// service's own workers, which the service waits for before it goes, never on a pool that
// nobody waits for (the read would then touch a service already destroyed at exit).
TEST_F(MultiStoreErpReadTest, AClosedDialogLeavesItsErpReadOnTheServiceWhichWaitsForIt)
{
    goOnline();
    cache({warehouse(1, QStringLiteral("Dépôt Central"))}, 1);
    server.routes[api(QStringLiteral("/products/7/stock"))] = {200, R"({"stock_reel":5})", {}};
    server.held << api(QStringLiteral("/products/7/stock"));
    window->resize(1100, 800);
    window->show();
    dialog = std::make_unique<MultiStoreStockDialog>(article(7, QStringLiteral("Perceuse"), QStringLiteral("PER-18"), 4), window.get());
    dialog->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.heldCount() == 1; }, 20000));
    dialog.reset();
    // The ERP holds its answer: the read is still under way, and the service knows it.
    EXPECT_FALSE(erp->isIdle());
    server.releaseHeld();
    EXPECT_TRUE(QTest::qWaitFor([this] { return erp->isIdle(); }, 20000));
}
