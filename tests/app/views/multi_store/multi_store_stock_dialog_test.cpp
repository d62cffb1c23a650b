/*
 * Checks how an ERP stock answer becomes a network total, one row per known warehouse and transfer
 * buttons. The first tests call the rule functions directly; the rest open the real dialog against
 * a fake server and read its rows back. Each dialog test sets the session, the cached warehouses
 * and the server's replies first, then opens the dialog, because opening starts the load. The last
 * tests follow the ways in and out: the transfer dialog that a row opens, and the out-of-stock
 * dialog that leads here.
 */
#include "multi_store_fixture.h"

#include "config/app_theme.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/management/multi_store_stock_rules.h"
#include "views/management/stock_transfer_dialog.h"
#include "views/widgets/out_of_stock_dialog.h"

namespace {

using namespace MultiStoreStockRules;

class MultiStoreDialogTest : public MultiStoreTest {
protected:
    // Sets the reply for one product's stock path. A second call for the same product replaces the
    // first, which lets a test answer 404 on opening and real figures on a refresh.
    void stockAnswer(qint64 productId, const QByteArray& body, int status = 200)
    {
        server.routes[api(QStringLiteral("/products/%1/stock").arg(productId))] = {status, body, {}};
    }

    // Takes the picture in both themes by closing the dialog and opening a new one for the same
    // product under the dark theme. Afterwards `dialog` is another instance, so pointers or spies
    // taken from the old one are stale and must be taken again.
    void shoot(const QString& name)
    {
        picture(dialog.get(), name);
        AppTheme::install(AppTheme::darkTheme());
        const Product p = dialogProduct;
        dialog.reset();
        open(p);
        picture(dialog.get(), name + QStringLiteral("_dark"));
        AppTheme::install(AppTheme::lightTheme());
    }

    Product dialogProduct;
    // Remembers the product so that shoot() can open the dialog again for it; a test that calls
    // open() directly would leave shoot() with no matching product.
    void openFor(const Product& p)
    {
        dialogProduct = p;
        open(p);
    }
};

} // namespace

TEST(MultiStoreRules, RowsReadTheirStateAndRoundingFromTheQuantity)
{
    struct Case {
        double quantity;
        const char* pieces;
        const char* label;
    };
    // The label comes from the raw quantity and not from the rounded one: 3 and 3.4 both read "3
    // pcs", yet 3 is "Faible" and 3.4 is already "En Stock". Halves round away from zero, so 0.5
    // gives 1 and -2.5 gives -3. NaN counts as zero stock.
    const Case cases[] = {{3, "3 pcs", "Faible"}, {3.4, "3 pcs", "En Stock"}, {0.5, "1 pcs", "Faible"}, {-2, "-2 pcs", "Rupture"},
                          {-2.5, "-3 pcs", "Rupture"}, {0, "0 pcs", "Rupture"}, {std::numeric_limits<double>::quiet_NaN(), "0 pcs", "Rupture"},
                          {12, "12 pcs", "En Stock"}};
    for (const Case& c : cases) {
        EXPECT_EQ(piecesText(c.quantity).toStdString(), c.pieces) << c.quantity;
        EXPECT_EQ(stateLabel(stateOf(c.quantity)).toStdString(), c.label) << c.quantity;
    }
}

TEST(MultiStoreRules, TheAnswerIsReadLeniently)
{
    // Warehouse 1 is a number in text, 2 has unreadable text and reads as 0, 3 is a bare number
    // instead of a map, and 4 is an empty map that reads as 0. The key "x" is not an id and is
    // dropped, which leaves four entries. The last argument, 2, is the local stock, unused here
    // because "stock_reel" is present.
    const Reading r = readAnswer({{"stock_reel", "17.5"},
                                  {"stock_warehouses", QVariantMap{{"1", QVariantMap{{"real", "4.5"}}}, {"2", QVariantMap{{"real", "abc"}}},
                                                                   {"3", 6}, {"x", QVariantMap{{"real", "9"}}}, {"4", QVariantMap{}}}}},
                                 2);
    EXPECT_DOUBLE_EQ(r.total, 17.5);
    EXPECT_DOUBLE_EQ(r.quantities.value(1), 4.5);
    EXPECT_DOUBLE_EQ(r.quantities.value(2), 0);
    EXPECT_DOUBLE_EQ(r.quantities.value(3), 6);
    EXPECT_DOUBLE_EQ(r.quantities.value(4), 0);
    EXPECT_EQ(r.quantities.size(), 4);
    // A list instead of a map gives no quantity; the total stays the local stock without "stock_reel".
    const Reading listed = readAnswer({{"stock_warehouses", QVariantList{1, 2}}}, 2);
    EXPECT_TRUE(listed.quantities.isEmpty());
    EXPECT_DOUBLE_EQ(listed.total, 2);
    // Unreadable text is forgiven for one warehouse but not for the total: it throws, and the
    // dialog turns that into its error message.
    EXPECT_THROW(readAnswer({{"stock_reel", "beaucoup"}}, 2), std::exception);
}

TEST_F(MultiStoreDialogTest, TheErpFiguresFillTheRowsAndOnlyOtherStockedShopsOfferATransfer)
{
    goOnline();
    cache({warehouse(1, QStringLiteral("Boutique Maarif"), QStringLiteral("Casablanca")), warehouse(2, QStringLiteral("Dépôt Ain Sebaa")),
           warehouse(3, QStringLiteral("Boutique Rabat")), warehouse(4, QStringLiteral("Retours")), warehouse(5, QStringLiteral("Entrepôt vide"))},
          1);
    // The answer leaves out warehouse 5 and names 9 and "x", which the cached list does not have.
    // The figures add up to less than 42, so the expected total can come only from "stock_reel".
    // The article's local stock of 2 must not show either, since the ERP gives 3 for the own shop.
    stockAnswer(7, R"({"stock_reel":"42","stock_warehouses":{"1":{"real":"3"},"2":{"real":"3.4"},"3":{"real":"0.5"},"4":{"real":"-2"},)"
                   R"("9":{"real":"30"},"x":{"real":"5"}}})");
    openFor(article(7, QStringLiteral("Perceuse visseuse 18V"), QStringLiteral("PER-18"), 2));
    EXPECT_TRUE(dialog->errorText().isEmpty());
    EXPECT_EQ(total().toStdString(), "42 pcs");
    EXPECT_EQ(pill(1).toStdString(), "3 pcs • Faible");
    EXPECT_EQ(pill(2).toStdString(), "3 pcs • En Stock");
    EXPECT_EQ(pill(3).toStdString(), "1 pcs • Faible");
    EXPECT_EQ(pill(4).toStdString(), "-2 pcs • Rupture");
    EXPECT_EQ(pill(5).toStdString(), "0 pcs • Rupture");
    EXPECT_FALSE(row(9)) << "a warehouse the list does not hold is not shown";
    EXPECT_TRUE(isOwn(1));
    EXPECT_FALSE(isOwn(2));
    EXPECT_FALSE(transferOf(1)) << "the station's own row";
    EXPECT_TRUE(transferOf(2));
    // Half a piece is enough to offer a transfer: the test is on stock above zero, so the rows at
    // -2 and 0 below get no button.
    EXPECT_TRUE(transferOf(3));
    EXPECT_FALSE(transferOf(4));
    EXPECT_FALSE(transferOf(5));
    // Counted before shoot(), which opens a second dialog that may ask for the stock again.
    EXPECT_EQ(requests(api(QStringLiteral("/products/7/stock"))), 1);
    shoot(QStringLiteral("multi_store_rows"));
}

TEST_F(MultiStoreDialogTest, WithoutTheErpOnlyTheOwnShopShowsTheLocalStock)
{
    // There is no goOnline() here, so the figures come from the cached list and the article. The
    // second argument is the station's own warehouse, 2, which takes the local stock of 6 while
    // the other row stays at 0 and offers nothing.
    cache({warehouse(1, QStringLiteral("Dépôt Central")), warehouse(2, QStringLiteral("Boutique Anfa"))}, 2);
    openFor(article(7, QStringLiteral("Perceuse"), QStringLiteral("PER-18"), 6));
    EXPECT_EQ(total().toStdString(), "6 pcs");
    EXPECT_EQ(pill(2).toStdString(), "6 pcs • En Stock");
    EXPECT_EQ(pill(1).toStdString(), "0 pcs • Rupture");
    EXPECT_TRUE(isOwn(2));
    EXPECT_FALSE(transferOf(1));
    EXPECT_EQ(settings->availableWarehouses().size(), 2u);
}

TEST_F(MultiStoreDialogTest, AnEmptyCacheTakesTheErpListOrFallsBackToTheStationRow)
{
    goOnline();
    settings->setAvailableWarehouses({}, false);
    ASSERT_TRUE(settings->setWarehouse(0, QStringLiteral("Ma boutique")).success);
    // Both forms of the list path get the same reply, so the test does not depend on which one is
    // requested.
    server.routes[api(QStringLiteral("/warehouses?limit=100"))] = {200, R"([])", {}};
    server.routes[api(QStringLiteral("/warehouses?limit=100&page=0"))] = {200, R"([])", {}};
    // With the stock refused as well, the single station row falls back to the article's local
    // stock of 4.
    stockAnswer(7, "{}", 404);
    openFor(article(7, QStringLiteral("Perceuse"), QStringLiteral("PER-18"), 4));
    ASSERT_EQ(dialog->warehouses().size(), 1);
    EXPECT_EQ(dialog->warehouses().first().displayName().toStdString(), "Ma boutique (Local)");
    EXPECT_TRUE(isOwn(0));
    EXPECT_EQ(pill(0).toStdString(), "4 pcs • En Stock");
    EXPECT_TRUE(settings->availableWarehouses().empty()) << "an empty ERP answer is not cached";
    shoot(QStringLiteral("multi_store_station_only"));

    const QByteArray listed = R"([{"id":"6","label":"Entrepôt ERP","statut":"1"},{"id":"8","label":"Dépôt Nord","statut":"1"}])";
    server.routes[api(QStringLiteral("/warehouses?limit=100"))] = {200, listed, {}};
    server.routes[api(QStringLiteral("/warehouses?limit=100&page=0"))] = {200, listed, {}};
    stockAnswer(7, R"({"stock_reel":9,"stock_warehouses":[{"id":6,"real":"9"}]})");
    // Created after shoot(), on the dialog that is open now, and before the click, so the signal
    // cannot be missed.
    QSignalSpy loaded(dialog.get(), &MultiStoreStockDialog::loadFinished);
    QTest::mouseClick(dialog->refreshButton(), Qt::LeftButton);
    ASSERT_TRUE(loaded.wait(20000));
    TestSupport::settleLayouts();
    ASSERT_EQ(settings->availableWarehouses().size(), 2u);
    EXPECT_EQ(dialog->warehouses().size(), 2);
    // The cached list gave the station its first warehouse; a list of stock gives no quantity.
    EXPECT_EQ(settings->dolibarrWarehouseId(), 6);
    // The total and the own row come from different places here: 9 is "stock_reel", while row 6
    // shows the article's local 4 because the listed stock is not read.
    EXPECT_EQ(total().toStdString(), "9 pcs");
    EXPECT_EQ(pill(6).toStdString(), "4 pcs • En Stock");
    EXPECT_EQ(pill(8).toStdString(), "0 pcs • Rupture");
}

TEST_F(MultiStoreDialogTest, AStockTotalThatIsNotANumberShowsTheErrorAndNoRow)
{
    goOnline();
    cache({warehouse(1, QStringLiteral("Dépôt Central"))}, 1);
    // Warehouse 1 has a readable quantity, yet its row must not appear: a bad total discards the
    // whole answer instead of showing part of it.
    stockAnswer(7, R"({"stock_reel":"beaucoup","stock_warehouses":{"1":{"real":"3"}}})");
    openFor(article(7, QStringLiteral("Perceuse"), QStringLiteral("PER-18"), 4));
    EXPECT_TRUE(dialog->errorText().startsWith(QStringLiteral("Impossible de charger le stock en direct : "))) << dialog->errorText().toStdString();
    EXPECT_FALSE(row(1));
    shoot(QStringLiteral("multi_store_error"));
}

TEST_F(MultiStoreDialogTest, TheLoadingStateShowsUntilTheErpAnswers)
{
    ASSERT_NO_FATAL_FAILURE(openWhileTheErpHoldsItsAnswer());
    EXPECT_TRUE(dialog->isLoading());
    EXPECT_FALSE(row(1));
    picture(dialog.get(), QStringLiteral("multi_store_loading"));
    // The spy has to exist before the held answer is released, or the end of the load could pass
    // unseen.
    QSignalSpy loaded(dialog.get(), &MultiStoreStockDialog::loadFinished);
    server.releaseHeld();
    ASSERT_TRUE(loaded.wait(20000));
    EXPECT_EQ(total().toStdString(), "5 pcs");
}

TEST_F(MultiStoreDialogTest, ARefusedPermissionKeepsTheDialogAndAGrantedOneOpensTheTransferTowardsThisShop)
{
    putWarehouse(1, QStringLiteral("Dépôt Central"));
    putWarehouse(4, QStringLiteral("Boutique Anfa"));
    const Product p = article(7, QStringLiteral("Perceuse"), QStringLiteral("PER-18"), 4);
    db().catalog().upsertProducts({p});
    login(QStringLiteral("cashier"));
    goOnline();
    cache({warehouse(1, QStringLiteral("Dépôt Central")), warehouse(4, QStringLiteral("Boutique Anfa"))}, 1);
    stockAnswer(7, R"({"stock_reel":10,"stock_warehouses":{"1":{"real":"4"},"4":{"real":"6"}}})");
    openFor(p);
    ASSERT_TRUE(transferOf(4)) << pill(4).toStdString() << dialog->networkTotal() << " req " << requests(api(QStringLiteral("/products/7/stock")))
                               << " seen " << server.seen.size() << (server.seen.isEmpty() ? "" : server.seen.last().path.toStdString());
    bool asked = false;
    // Set up before the click, because the supervisor dialog runs inside click() and nothing after
    // that line executes until it closes. The handler grants nothing, so the transfer stays
    // refused.
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog*) {}, &asked);
    transferOf(4)->click();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->transferDialog());

    people.auth->logout();
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    // The same button in the same dialog now goes straight through. The stock dialog hides but
    // stays alive, so its transferDialog() can still be read.
    transferOf(4)->click();
    EXPECT_FALSE(dialog->isVisible());
    // A QPointer turns null when the transfer dialog is deleted, which the last wait of this test
    // relies on; a plain pointer would dangle.
    QPointer<StockTransferDialog> transfer = dialog->transferDialog();
    ASSERT_TRUE(transfer);
    // The source warehouse is filled in some time after the dialog opens, so it is waited for. The
    // null check comes first in case the dialog goes away during the wait.
    KAVRI_WAIT_TRUE(transfer && transfer->sourceWarehouseId() == 4, 10000);
    // Goods move from the row that was clicked, 4, towards the station's own shop, 1.
    EXPECT_EQ(transfer->sourceWarehouseId(), 4);
    EXPECT_EQ(transfer->destinationWarehouseId(), 1);
    transfer->close();
    KAVRI_WAIT_TRUE(!transfer, 10000);
}

TEST_F(MultiStoreDialogTest, TheOutOfStockButtonOpensTheDialogForTheProduct)
{
    cache({warehouse(1, QStringLiteral("Dépôt Central"))}, 1);
    window->resize(1100, 800);
    window->show();
    const Product p = article(7, QStringLiteral("Perceuse"), QStringLiteral("PER-18"), 0);
    OutOfStockDialog outOfStock(p, 0, 1, false, window.get());
    outOfStock.show();
    auto* others = outOfStock.findChild<QPushButton*>(QStringLiteral("outOfStockOtherShops"));
    ASSERT_TRUE(others);
    EXPECT_TRUE(others->isEnabled());
    bool seen = false;
    QString label;
    whenModal<MultiStoreStockDialog>([&](MultiStoreStockDialog* d) {
        QSignalSpy loaded(d, &MultiStoreStockDialog::loadFinished);
        // The load may already be over when the handler runs; waiting without the first check
        // would then time out for a signal already sent. The label is read here because the dialog
        // is open only during the click.
        EXPECT_TRUE(!d->isLoading() || loaded.wait(10000));
        label = d->findChild<QLabel*>(QStringLiteral("multiStoreProductLabel"))->text();
    }, &seen);
    others->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(label, QStringLiteral("Perceuse"));
    EXPECT_TRUE(outOfStock.isVisible());
}
