#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "models/restaurant_table.h"
#include "product_grid_test_support.h"
#include "views/widgets/product_grid.h"
#include "views/widgets/product_grid_chip_bar.h"
#include "views/widgets/product_grid_delegate.h"
#include "views/widgets/product_grid_model.h"
#include "views/widgets/product_grid_notice.h"
#include "views/widgets/product_image_widget_source.h"
#include "core/database/catalog_store.h"
#include "core/database/hospitality_store.h"
#include "core/database/sales_store.h"
#include "running_happy_hour.h"

namespace {

class ProductGridTest : public OrderViewFixture {
protected:
    ProductGrid* grid = nullptr;

    void SetUp() override
    {
        OrderViewFixture::SetUp();
        change([](SettingsUpdate& u) { u.catalogDisplayMode = QStringLiteral("direct"); });
        QList<Product> products = {
            article(1, QStringLiteral("Coca-Cola 33cl"), 24, 8, QStringLiteral("Boissons"), QStringLiteral("6111000000017")),
            article(2, QStringLiteral("Eau minérale 1.5L"), 3, 6, QStringLiteral("Boissons"), QStringLiteral("6111000000024")),
            article(3, QStringLiteral("Chips paprika"), 0, 12.5, QStringLiteral("Snacks"), QStringLiteral("TK-777777")),
            article(4, QStringLiteral("Pain complet"), 40, 3.5, QStringLiteral("Boulangerie"), QStringLiteral("2000123000000")),
        };
        Product sold = article(5, QStringLiteral("Salade niçoise"), 10, 45, QStringLiteral("Snacks"), QStringLiteral("6111000000055"));
        sold.is86 = true;
        Product service = article(6, QStringLiteral("Livraison"), 0, 20, QStringLiteral("Services"));
        service.isService = 1;
        products << sold << service;
        stock(products);
        grid = new ProductGrid(window.get());
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grid);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Types into the search field and waits for the debounced search to reach the catalogue.
    void type(const QString& text)
    {
        QSignalSpy applied(grid, &ProductGrid::searchApplied);
        grid->searchField()->clear();
        QTest::keyClicks(grid->searchField(), text);
        ASSERT_TRUE(applied.wait(2000));
    }

    void submit(const QString& text)
    {
        {
            const QSignalBlocker quiet(grid->searchField());
            grid->searchField()->setText(text);
        }
        QSignalSpy routed(grid, &ProductGrid::submitRouted);
        QTest::keyClick(grid->searchField(), Qt::Key_Return);
        ASSERT_TRUE(routed.count() >= 1 || routed.wait(5000));
    }

    QStringList shownLabels() const
    {
        QStringList labels;
        for (const Product& p : grid->productModel()->products())
            labels << p.label;
        return labels;
    }

    QString notice() const
    {
        FloatingNotice* n = FloatingNotice::current(grid);
        return n && n->isVisible() ? n->text() : QString();
    }
};

TEST(ProductGridSizing, ColumnsMarginsAndRatiosFollowTheWidth)
{
    struct Case {
        double width;
        bool hospitality;
        bool pictures;
        int columns;
        double margin;
    };
    for (const Case& c : {Case{300, false, false, 1, 10}, Case{320, false, false, 2, 10}, Case{2000, false, false, 7, 12},
                          Case{2000, true, false, 6, 10}, Case{480, false, true, 2, 12}}) {
        const ProductGrid::Sizing s = ProductGrid::sizingFor(c.width, c.hospitality, c.pictures);
        EXPECT_EQ(s.columns, c.columns) << c.width;
        EXPECT_EQ(s.margin, c.margin) << c.width;
        EXPECT_NEAR(s.tileWidth, (c.width - 2 * c.margin - 10 * (c.columns - 1)) / c.columns, 1e-9);
    }
    // A single picture in the list switches every cell to the picture ratios.
    EXPECT_EQ(ProductGrid::sizingFor(900, false, true).ratio, 0.82);
    EXPECT_EQ(ProductGrid::sizingFor(900, false, false).ratio, 1.08);
    EXPECT_EQ(ProductGrid::sizingFor(1400, false, false).ratio, 1.22);
}

TEST(ProductGridCards, StockQuantityAndPriceTexts)
{
    Product p;
    p.priceTtc = 10;
    p.stockReel = -2.7;
    EXPECT_EQ(ProductGridDelegate::stockFigure(p), QStringLiteral("-2"));
    p.stockReel = 12.6;
    EXPECT_EQ(ProductGridDelegate::stockFigure(p), QStringLiteral("12"));
    using S = ProductGridDelegate::Status;
    for (const auto& [stock, status] : {std::pair{0.0, S::out}, {3.0, S::low}, {5.0, S::low}, {5.5, S::inStock}}) {
        p.stockReel = stock;
        EXPECT_EQ(ProductGridDelegate::statusOf(p, 5), status) << stock;
    }
    p.isService = 1;
    p.stockReel = 0;
    EXPECT_EQ(ProductGridDelegate::statusOf(p, 5), S::inStock);
    EXPECT_EQ(ProductGridDelegate::stockFigure(p), QStringLiteral("SRV"));

    EXPECT_EQ(ProductGridDelegate::formatTileQtyBadge(2), QStringLiteral("2×"));
    EXPECT_EQ(ProductGridDelegate::formatTileQtyBadge(1.5), QStringLiteral("1.5×"));
    EXPECT_EQ(ProductGridDelegate::formatTileQtyBadge(0.333), QStringLiteral("0.3×"));

    p.priceWholesale = 8;
    EXPECT_EQ(ProductGridDelegate::priceBadge(p, 8, true), QStringLiteral("GROS"));
    EXPECT_EQ(ProductGridDelegate::priceBadge(p, 7, true), QStringLiteral("HAPPY HOUR"));
    EXPECT_EQ(ProductGridDelegate::priceBadge(p, 9.996, true), QString());
    EXPECT_EQ(ProductGridDelegate::priceBadge(p, 0, true), QString());
    p.priceWholesale = 12; // above the catalogue price: the cart keeps the catalogue price
    EXPECT_EQ(ProductGridDelegate::priceBadge(p, 10, true), QString());
}

// A one-letter search over a large catalogue: the model shows a few screenfuls as rows and
// gives the whole count; the view asks for the next rows as it reaches the end.
TEST(ProductGridLargeList, RowsComeAFewScreenfulsAtATimeWithTheWholeCount)
{
    QList<Product> all;
    for (int i = 0; i < 5000; ++i) {
        Product p;
        p.id = i + 1;
        p.label = QStringLiteral("Article %1").arg(i + 1);
        all.append(p);
    }
    ProductGridModel model;
    model.setColumns(6);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.setProducts(all);
    EXPECT_EQ(model.productCount(), 5000);
    EXPECT_EQ(model.rowCount(), ProductGridModel::kFirstShownRows);
    EXPECT_EQ(model.shownProductCount(), ProductGridModel::kFirstShownRows * 6);
    EXPECT_TRUE(model.canFetchMore(QModelIndex()));
    EXPECT_FALSE(model.indexOfPosition(4999).isValid());

    // A view scrolled to its end fetches the next rows, until the list is whole.
    QTableView view;
    view.setModel(&model);
    view.verticalHeader()->setDefaultSectionSize(100);
    view.resize(700, 500);
    view.show();
    for (int round = 0; round < 40 && model.canFetchMore(QModelIndex()); ++round) {
        view.scrollToBottom();
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(model.canFetchMore(QModelIndex()));
    EXPECT_GT(inserted.count(), 0);
    EXPECT_EQ(model.rowCount(), (5000 + 5) / 6);
    ASSERT_TRUE(model.indexOfPosition(4999).isValid());
    EXPECT_EQ(model.productAt(model.indexOfPosition(4999))->id, 5000);

    // A view that never scrolls alone has every row at once.
    ProductGridModel whole;
    whole.setShowsAllRows(true);
    whole.setColumns(4);
    whole.setProducts(all);
    EXPECT_EQ(whole.rowCount(), 1250);
    EXPECT_FALSE(whole.canFetchMore(QModelIndex()));
}

TEST(ProductGridTexts, SyncTimeAndSearchHints)
{
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_EQ(ProductGrid::formatLastSyncTime(std::nullopt, now), QStringLiteral("À l'instant"));
    EXPECT_EQ(ProductGrid::formatLastSyncTime(now.addSecs(-9), now), QStringLiteral("À l'instant"));
    EXPECT_EQ(ProductGrid::formatLastSyncTime(now.addSecs(-10), now), QStringLiteral("Il y a 10s"));
    EXPECT_EQ(ProductGrid::formatLastSyncTime(now.addSecs(-60), now), now.addSecs(-60).toString(QStringLiteral("HH:mm:ss")));
    EXPECT_EQ(ProductGrid::searchHintForFilter(QStringLiteral("Barcode"), true), QStringLiteral("Scanner ou saisir code-barres..."));
    EXPECT_EQ(ProductGrid::searchHintForFilter(QStringLiteral("Other"), false),
              QStringLiteral("Rechercher par libellé, référence ou scanner un code-barres..."));
}

TEST(ProductGridRecentTop, RankingByQuantityThenRecencyWithoutRefunds)
{
    const auto line = [](qint64 id, double qty) {
        Product p;
        p.id = id;
        p.label = QStringLiteral("P%1").arg(id);
        return CartItem(p, qty);
    };
    const auto sale = [](const QString& ref, double total, QList<CartItem> items) {
        SaleOrder s;
        s.localRef = ref;
        s.totalTtc = total;
        s.items = std::move(items);
        return s;
    };
    const QList<SaleOrder> sales = {
        sale(QStringLiteral("TK-1"), 30, {line(20, 1), line(30, 1)}),           // newest
        sale(QStringLiteral("AV-2"), 50, {line(40, 9)}),                       // refund by reference
        sale(QStringLiteral("TK-3"), -5, {line(41, 9)}),                       // refund by total
        sale(QStringLiteral("TK-4"), 10, {line(42, 9), line(20, -1)}),         // refund by a negative line
        sale(QStringLiteral("TK-5"), 30, {line(10, 3), line(-7, 5), line(50, 0)}),
        sale(QStringLiteral("TK-6"), 30, {line(20, 1), line(30, 1)}),
    };
    // 10 sold 3 in one sale outranks 20 and 30 (2 each); between those, 20 was met first
    // in the same newest sale as 30, so they tie on both keys and keep the order they were met.
    EXPECT_EQ(ProductGrid::rankRecentTop(sales), (QList<qint64>{10, 20, 30}));
}

TEST_F(ProductGridTest, TypingFiltersTheCardsAfterTheDebounce)
{
    EXPECT_EQ(grid->bodyPage(), QStringLiteral("products"));
    EXPECT_EQ(grid->productModel()->productCount(), 6);
    type(QStringLiteral("coca"));
    EXPECT_EQ(catalog().searchQuery(), QStringLiteral("coca"));
    EXPECT_EQ(shownLabels(), QStringList{QStringLiteral("Coca-Cola 33cl")});
    type(QStringLiteral("introuvable"));
    EXPECT_EQ(grid->bodyPage(), QStringLiteral("empty"));
    EXPECT_EQ(grid->findChild<QLabel*>(QStringLiteral("productGridEmptyTitle"))->text(),
              QStringLiteral("Aucun produit ne correspond à \"introuvable\""));
}

TEST_F(ProductGridTest, AScannedBarcodeIsAddedAndTheSearchCleared)
{
    submit(QStringLiteral("6111000000017"));
    ASSERT_EQ(cart().items().size(), 1);
    EXPECT_EQ(cart().items().at(0).product.id, 1);
    EXPECT_TRUE(grid->searchField()->text().isEmpty());
    // AZERTY-shifted digits from a scanner on a French keyboard are decoded first.
    submit(QStringLiteral("é&&&&&&&&&&&&"));
    EXPECT_EQ(cart().items().size(), 1);
    submit(QStringLiteral("   "));
    EXPECT_EQ(cart().items().size(), 1);
}

TEST_F(ProductGridTest, ASoldOutProductScannedShowsTheNoticeAndAddsNothing)
{
    submit(QStringLiteral("6111000000055"));
    EXPECT_TRUE(cart().items().isEmpty());
    EXPECT_EQ(notice(), QStringLiteral("Article épuisé (86 Cuisine) — Salade niçoise"));
    EXPECT_EQ(FloatingNotice::current(grid)->tone(), FloatingNotice::Tone::error);
}

TEST_F(ProductGridTest, AWeightLabelAddsItsWeight)
{
    // Prefix 20, item code 00123 -> the product whose barcode starts with 2000123, 1.250 kg.
    submit(QStringLiteral("2000123012508"));
    ASSERT_EQ(cart().items().size(), 1);
    EXPECT_EQ(cart().items().at(0).product.id, 4);
    EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, 1.25);
}

// A code that reads as a label of "Pain complet" but is another article's own barcode (an
// in-store code the shop gave it) is that article, one unit at its price.
TEST_F(ProductGridTest, AnArticlesOwnBarcodeIsNoWeightLabel)
{
    QList<Product> products = catalog().products();
    products << article(7, QStringLiteral("Panier garni"), 20, 15, QStringLiteral("Snacks"), QStringLiteral("2000123012508"));
    stock(products);
    submit(QStringLiteral("2000123012508"));
    ASSERT_EQ(cart().items().size(), 1);
    EXPECT_EQ(cart().items().at(0).product.id, 7);
    EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, 1);
}

TEST_F(ProductGridTest, TheStockCheckDecidesAndTheCartRefusalIsShown)
{
    OrderViewHooks hooks;
    QList<double> asked;
    hooks.checkStock = [&asked](QWidget*, const Product&, double quantity, std::optional<int>) {
        asked << quantity;
        return false;
    };
    grid->setHooks(hooks);
    submit(QStringLiteral("6111000000017"));
    EXPECT_EQ(asked, QList<double>{1});
    EXPECT_TRUE(cart().items().isEmpty());
    EXPECT_EQ(grid->searchField()->text(), QStringLiteral("6111000000017"));

    // With negative stock forbidden the cart refuses the out-of-stock crisps with its sentence.
    grid->setHooks(OrderViewHooks());
    change([](SettingsUpdate& u) { u.preventNegativeInventory = true; });
    submit(QStringLiteral("TK-777777")); // ticket-shaped but a product barcode: a product wins
    EXPECT_TRUE(cart().items().isEmpty());
    EXPECT_TRUE(notice().startsWith(QStringLiteral("Stock insuffisant pour"))) << notice().toStdString();
}

// The stock question waits for the cashier, the event loop running: the kitchen may mark the
// dish sold out, or the ERP reprice it, meanwhile. What is added is the article as it stands
// once answered, from a card or a scan alike.
TEST_F(ProductGridTest, WhatChangedDuringTheStockQuestionIsWhatTheCartGets)
{
    struct Case {
        const char* name;
        bool fromCard;
        bool soldOut;
    };
    for (const Case& c : { Case { "card, sold out", true, true }, Case { "scan, sold out", false, true },
             Case { "card, repriced", true, false }, Case { "scan, repriced", false, false } }) {
        SCOPED_TRACE(c.name);
        cart().clearCart();
        stock({ article(3, QStringLiteral("Chips paprika"), 0, 12.5, QStringLiteral("Snacks"), QStringLiteral("TK-777777")) });
        OrderViewHooks hooks;
        hooks.checkStock = [&](QWidget*, const Product&, double, std::optional<int>) {
            if (c.soldOut)
                db().hospitality().setProduct86(3, true);
            else
                db().catalog().upsertProducts({ article(3, QStringLiteral("Chips paprika"), 0, 15, QStringLiteral("Snacks"), QStringLiteral("TK-777777")) });
            return QTest::qWaitFor([&] {
                const Product* now = catalog().productById(3);
                return now && (c.soldOut ? now->is86 : now->priceTtc == 15);
            }, 5000);
        };
        grid->setHooks(hooks);
        if (c.fromCard) {
            ProductGridModel* model = grid->productModel();
            QModelIndex chips;
            for (int i = 0; i < int(model->products().size()); ++i)
                if (model->productAt(model->indexOfPosition(i)).value_or(Product()).id == 3)
                    chips = model->indexOfPosition(i);
            ASSERT_TRUE(chips.isValid());
            QTest::mouseClick(grid->productView()->viewport(), Qt::LeftButton, {}, grid->productView()->visualRect(chips).center());
        } else {
            submit(QStringLiteral("TK-777777"));
        }
        if (c.soldOut) {
            EXPECT_TRUE(cart().items().isEmpty());
            EXPECT_EQ(notice(), QStringLiteral("Article épuisé (86 Cuisine) — Chips paprika"));
            db().hospitality().setProduct86(3, false);
        } else {
            ASSERT_EQ(cart().items().size(), 1);
            EXPECT_DOUBLE_EQ(cart().items().at(0).unitPriceTtc, 15);
        }
        grid->setHooks(OrderViewHooks());
    }
}

// The stock question over a tapped card runs the event loop: the check tapped for may leave
// meanwhile (a tablet pays or merges the table away) and another come forward. Answered, the
// dish goes to no check, and the cashier is told.
TEST_F(ProductGridTest, ACardTappedForATicketThatLeftDuringTheStockQuestionAddsNothing)
{
    struct Case {
        const char* name;
        bool restaurant;
    };
    for (const Case& c : { Case { "table check paid elsewhere", true }, Case { "another ticket brought forward", false } }) {
        SCOPED_TRACE(c.name);
        change([&](SettingsUpdate& u) { u.posOperatingMode = c.restaurant ? PosOperatingMode::restaurant : PosOperatingMode::supermarket; });
        ASSERT_EQ(settings->isHospitalityMode(), c.restaurant);
        QString asked;
        if (c.restaurant) {
            RestaurantTable t7;
            t7.id = QStringLiteral("T7");
            t7.name = QStringLiteral("7");
            RestaurantTable t5;
            t5.id = QStringLiteral("T5");
            t5.name = QStringLiteral("5");
            cart().openOrSwitchToTableTab(t7);
            cart().openOrSwitchToTableTab(t5);
            ASSERT_TRUE(cart().addHospitalityProduct(*catalog().productById(2)));
            asked = cart().activeTab().id;
            ASSERT_TRUE(QTest::qWaitFor([&] { return db().hospitality().getOpenOrderTabForTable(QStringLiteral("T5")).has_value(); }, 5000));
        } else {
            ASSERT_TRUE(cart().addProduct(*catalog().productById(2)));
            asked = cart().activeTab().id;
        }
        OrderViewHooks hooks;
        hooks.checkStock = [&](QWidget*, const Product&, double, std::optional<int>) {
            if (c.restaurant)
                db().hospitality().deleteOpenOrderTab(asked);
            else
                cart().addNewTab();
            return QTest::qWaitFor([&] { return cart().activeTab().id != asked; }, 5000);
        };
        grid->setHooks(hooks);
        const QList<QModelIndex> chips = grid->productModel()->indexesOfProduct(3);
        ASSERT_EQ(chips.size(), 1);
        QTest::mouseClick(grid->productView()->viewport(), Qt::LeftButton, {}, grid->productView()->visualRect(chips.first()).center());
        for (const OrderTab& tab : cart().tabs())
            for (const CartItem& line : tab.items)
                EXPECT_NE(line.product.id, 3) << tab.title.toStdString();
        EXPECT_EQ(notice(), QStringLiteral("Le ticket a changé entre-temps : rien n'a été modifié."));
        grid->setHooks(OrderViewHooks());
    }
}

TEST_F(ProductGridTest, ATicketReferenceOpensOneRefundAtATime)
{
    int opened = 0;
    QString reference;
    OrderViewHooks hooks;
    hooks.openRefund = [&](QWidget* context, const std::optional<SaleOrder>& sale, const QString& ref) {
        ++opened;
        reference = ref;
        EXPECT_FALSE(sale.has_value());
        EXPECT_TRUE(RefundDialogFlag::isOpen());
        // A second scan while the dialog is open is swallowed.
        auto* g = static_cast<ProductGrid*>(context);
        const QSignalBlocker quiet(g->searchField());
        g->searchField()->setText(QStringLiteral("TK-0001-00042"));
        g->handleSearchSubmit();
        g->searchField()->clear();
    };
    grid->setHooks(hooks);
    submit(QStringLiteral("TK-0001-00042"));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(reference, QStringLiteral("TK-0001-00042"));
    EXPECT_FALSE(RefundDialogFlag::isOpen());
    EXPECT_TRUE(grid->searchField()->text().isEmpty());
    EXPECT_TRUE(cart().items().isEmpty());
}

// With the ERP linked, a search that looks like a ticket reference waits for the ERP to say it is
// no article, the field taking keys meanwhile: a pause in the typing runs the next search inside
// that wait, and the older text, answered last, must not open its refund or set its search too.
class ProductGridErpTest : public ProductGridTest {
protected:
    FakeErp erp;

    void beforeSettingsLoad() override
    {
        ASSERT_TRUE(store.setString(QStringLiteral("dolibarr_url"), QStringLiteral("http://192.168.77.10/api/index.php")));
        ASSERT_TRUE(store.setInt(QStringLiteral("pos_sync_interval_seconds"), 0));
        ASSERT_TRUE(vault.writeSecret(QStringLiteral("dolibarr_api_key"), QStringLiteral("cle-de-test")).success);
        erp.lookupHeld = true;
        catalogErp = &erp;
    }

    void TearDown() override
    {
        erp.releaseLookups();
        ProductGridTest::TearDown();
    }
};

// A grid whose cards sit in from the edges (here the width the ERP's till gives it) is laid out
// once: the sizing fighting the style over the view's margins laid it out again at every turn
// of the event loop, keeping the till busy for good.
TEST_F(ProductGridErpTest, AGridAtRestIsLaidOutNoMore)
{
    struct Resizes : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::Resize ? 1 : 0;
            return false;
        }
    } resizes;
    // Each turn bounded in time: a grid that lays itself out again without end never lets an
    // unbounded one return.
    const auto turns = [](int count) {
        for (int turn = 0; turn < count; ++turn)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    turns(10);
    grid->productView()->installEventFilter(&resizes);
    turns(50);
    grid->productView()->removeEventFilter(&resizes);
    EXPECT_LE(resizes.count, 2);
}

TEST_F(ProductGridErpTest, AnOlderSearchAnsweredAfterANewerOneOpensNoRefundOfItsOwn)
{
    QStringList opened;
    OrderViewHooks hooks;
    hooks.openRefund = [&](QWidget*, const std::optional<SaleOrder>&, const QString& ref) { opened << ref; };
    grid->setHooks(hooks);
    // The cashier types on while the first search waits, inside its wait: a timer, as a key. The
    // ERP answers once the newer search, due first, waits in its turn.
    bool typedOn = false;
    QTimer cashier;
    cashier.setInterval(5);
    QObject::connect(&cashier, &QTimer::timeout, grid, [&] {
        if (typedOn || !erp.seen().contains(QStringLiteral("lookup:TK-202")))
            return;
        typedOn = true;
        grid->searchField()->setText(QStringLiteral("TK-2026"));
        QTimer::singleShot(400, grid, [&] { erp.releaseLookups(); });
    });
    cashier.start();
    grid->searchField()->setText(QStringLiteral("TK-202"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return typedOn && !opened.isEmpty(); }, 10000));
    cashier.stop();
    drainEvents(20);
    EXPECT_EQ(opened, QStringList {QStringLiteral("TK-2026")});
    EXPECT_TRUE(erp.seen().contains(QStringLiteral("lookup:TK-2026")));

    // A second Enter while the first waits is refused, and leaves the first to open its refund.
    opened.clear();
    erp.lookupHeld = true;
    bool pressedAgain = false;
    QTimer again;
    again.setInterval(5);
    QObject::connect(&again, &QTimer::timeout, grid, [&] {
        if (pressedAgain || !erp.seen().contains(QStringLiteral("lookup:TK-0042-01")))
            return;
        pressedAgain = true;
        grid->handleSearchSubmit();
        erp.releaseLookups();
    });
    again.start();
    {
        const QSignalBlocker quiet(grid->searchField());
        grid->searchField()->setText(QStringLiteral("TK-0042-01"));
    }
    grid->handleSearchSubmit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pressedAgain && !opened.isEmpty(); }, 10000));
    again.stop();
    EXPECT_EQ(opened, QStringList {QStringLiteral("TK-0042-01")});
}

// "avocat", "posters", "tchibo": words that begin as a ticket reference does, which no sale
// answers, are searched as words, typed or submitted; a reference of the usual shape that no
// sale answers still opens the refunds on it.
TEST_F(ProductGridTest, AWordThatBeginsLikeATicketReferenceIsSearchedAsAWord)
{
    QStringList opened;
    OrderViewHooks hooks;
    hooks.openRefund = [&](QWidget*, const std::optional<SaleOrder>&, const QString& ref) { opened << ref; };
    grid->setHooks(hooks);
    for (const QString& word : {QStringLiteral("avocat"), QStringLiteral("Posters"), QStringLiteral("tchibo"), QStringLiteral("FACTURE")}) {
        type(word);
        EXPECT_EQ(catalog().searchQuery(), word);
        EXPECT_EQ(grid->searchField()->text(), word);
        submit(word);
    }
    EXPECT_TRUE(opened.isEmpty()) << opened.join(u',').toStdString();
    submit(QStringLiteral("TC-000123"));
    EXPECT_EQ(opened, QStringList {QStringLiteral("TC-000123")});
}

TEST_F(ProductGridTest, ATapAddsTheProductAndACartChangeRepaintsOnlyItsCard)
{
    QTableView* view = grid->productView();
    ProductGridModel* model = grid->productModel();
    const QModelIndex coca = model->indexOfPosition(0);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(coca).center());
    ASSERT_EQ(cart().items().size(), 1);
    EXPECT_DOUBLE_EQ(model->data(coca, ProductGridModel::QuantityRole).toDouble(), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), coca);
    savePicture(window.get(), QStringLiteral("product_grid_direct_with_ticket.png"));

    // A finger that slides before lifting taps nothing: onto the next card, or past the grid's
    // edge where cards scrolled out of sight lie.
    const QPoint onCoca = view->visualRect(coca).center();
    for (const QPoint lifted : { view->visualRect(model->indexOfPosition(1)).center(),
                                 QPoint(onCoca.x(), view->viewport()->height() + view->visualRect(coca).height() / 2) }) {
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, onCoca);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, lifted);
        ASSERT_EQ(cart().items().size(), 1);
        EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, 1);
    }

    // Quick taps come as press, release, double click, release: each is one more unit; a double
    // click on another card than the one just tapped adds nothing.
    const auto send = [&](QEvent::Type type, QPoint at) {
        QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    };
    const auto quickTaps = [&](int taps, QPoint first, QPoint then) {
        for (int tap = 0; tap < taps; ++tap) {
            const QPoint at = tap == 0 ? first : then;
            send(tap % 2 == 0 ? QEvent::MouseButtonPress : QEvent::MouseButtonDblClick, at);
            send(QEvent::MouseButtonRelease, at);
        }
    };
    quickTaps(3, onCoca, onCoca);
    ASSERT_EQ(cart().items().size(), 1);
    EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, 4);
    quickTaps(2, onCoca, view->visualRect(model->indexOfPosition(1)).center());
    ASSERT_EQ(cart().items().size(), 1);
    EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, 5);

    // A stock change read back from the file repaints the changed card alone.
    changed.clear();
    db().writer()->execute(QStringLiteral("UPDATE products SET stock_reel = 1 WHERE id = 2"));
    ASSERT_TRUE(settle(catalog().loadCatalog(true)));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), model->indexOfPosition(1));
}

// A rule edited under the same id (20 % becoming 30 %) repaints the prices the cards show.
TEST_F(ProductGridTest, AnEditedPriceRuleRepaintsTheCardsPrices)
{
    ProductGridModel* model = grid->productModel();
    const QModelIndex coca = model->indexOfPosition(0);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    const auto pricesRepainted = [&] {
        for (const QList<QVariant>& emission : std::as_const(changed))
            if (emission.at(2).value<QList<int>>().contains(ProductGridModel::EffectivePriceRole))
                return true;
        return false;
    };
    PricingRule rule = happyHourRunningNow(QStringLiteral("happy"), 20);
    rule.weekdays = {};
    for (const double percent : { 20.0, 30.0 }) {
        SCOPED_TRACE(percent);
        changed.clear();
        rule.discountValue = percent;
        db().hospitality().savePricingRule(rule);
        KAVRI_WAIT_TRUE(pricesRepainted(), 5000);
        EXPECT_NEAR(model->data(coca, ProductGridModel::EffectivePriceRole).toDouble(), 8 * (1 - percent / 100), 1e-9);
    }
}

TEST_F(ProductGridTest, CategoriesFirstOpensACategoryOntoItsCardsWithTheBackTile)
{
    change([](SettingsUpdate& u) { u.catalogDisplayMode = QStringLiteral("categoriesFirst"); });
    EXPECT_EQ(grid->bodyPage(), QStringLiteral("categories"));
    savePicture(window.get(), QStringLiteral("product_grid_categories.png"));
    auto* tiles = grid->findChild<QTableView*>(QStringLiteral("productGridCategoryTiles"));
    ASSERT_TRUE(tiles);
    // Tiles in catalogue order; "Boissons" first.
    QTest::mouseClick(tiles->viewport(), Qt::LeftButton, {}, tiles->visualRect(tiles->model()->index(0, 0)).center());
    EXPECT_EQ(catalog().openedCategory().value_or(QString()), QStringLiteral("Boissons"));
    EXPECT_EQ(grid->bodyPage(), QStringLiteral("products"));
    EXPECT_TRUE(grid->productModel()->hasBackTile());
    EXPECT_EQ(grid->productModel()->productCount(), 2);
    EXPECT_EQ(grid->findChild<QLabel*>(QStringLiteral("productGridBreadcrumbCount"))->text(), QStringLiteral("2 articles"));
    savePicture(window.get(), QStringLiteral("product_grid_category_open.png"));
    // The back tile returns to the categories.
    QTableView* view = grid->productView();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    EXPECT_EQ(grid->bodyPage(), QStringLiteral("categories"));
}

TEST_F(ProductGridTest, TheRecentTopModeListsTheBestSellersOrItsEmptyState)
{
    QSignalSpy refreshed(grid, &ProductGrid::recentTopRefreshed);
    grid->setRecentTopActive(true);
    ASSERT_GE(refreshed.count(), 1);
    EXPECT_EQ(grid->bodyPage(), QStringLiteral("recentEmpty"));
    savePicture(window.get(), QStringLiteral("product_grid_recent_top_empty.png"));
    // A category chip turns the mode off.
    auto* bar = grid->findChild<ProductGridChipBar*>(QStringLiteral("productGridCategoryBar"));
    ASSERT_TRUE(bar);
    QTest::mouseClick(bar->viewport(), Qt::LeftButton, {}, bar->chipRect(QStringLiteral("Snacks")).center());
    EXPECT_FALSE(grid->recentTopActive());
    EXPECT_EQ(catalog().selectedCategory(), QStringLiteral("Snacks"));
    EXPECT_EQ(grid->productModel()->productCount(), 2);
}

} // namespace

namespace {

TEST_F(ProductGridTest, CardsWithAPictureAndTheDeeperCategoryLevels)
{
    const QString folder = ProductImageSource::defaultImagesFolders().first();
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage image(120, 90, QImage::Format_ARGB32);
    image.fill(QColor(200, 60, 40));
    const QString picture = QDir(folder).filePath(QStringLiteral("tomates.png"));
    ASSERT_TRUE(image.save(picture));
    ProductImageSource::instance().setImagesFolders(ProductImageSource::defaultImagesFolders());
    Product tomato = article(30, QStringLiteral("Tomates rondes bio du Souss"), 2, 9.9, QStringLiteral("Primeurs"));
    tomato.subcategory = QStringLiteral("Légumes");
    tomato.imagePath = picture;
    tomato.trackLots = true;
    tomato.hasVariants = true;
    Product apple = article(31, QStringLiteral("Pommes golden"), 50, 14, QStringLiteral("Primeurs"));
    db().catalog().upsertProducts({tomato, apple});
    ASSERT_TRUE(settle(catalog().loadCatalog()));
    change([](SettingsUpdate& u) { u.catalogDisplayMode = QStringLiteral("categoriesFirst"); });
    catalog().openCategory(QStringLiteral("Primeurs"));
    // The category has a sub-category: its tiles first, then the products without one.
    EXPECT_EQ(grid->bodyPage(), QStringLiteral("subcategories"));
    EXPECT_EQ(grid->findChild<QLabel*>(QStringLiteral("productGridTilesHeading"))->text(), QStringLiteral("Sous-catégories (1)"));
    EXPECT_EQ(grid->findChild<QLabel*>(QStringLiteral("productGridDirectHeading"))->text(),
              QStringLiteral("Articles directs dans \"Primeurs\" (1)"));
    savePicture(window.get(), QStringLiteral("product_grid_subcategories.png"));
    catalog().openSubcategory(QStringLiteral("Légumes"));
    EXPECT_EQ(grid->bodyPage(), QStringLiteral("products"));
    EXPECT_TRUE(grid->productModel()->anyPicture());
    ASSERT_TRUE(cart().addProduct(catalog().products().constFirst().id == 30 ? catalog().products().constFirst() : tomato, 1.5));
    QApplication::processEvents();
    savePicture(window.get(), QStringLiteral("product_grid_picture_cards.png"));
}

} // namespace

namespace {

TEST_F(ProductGridTest, TheDarkThemeRepaintsTheCards)
{
    AppTheme::install(AppTheme::darkTheme());
    const auto restore = qScopeGuard([] { AppTheme::install(AppTheme::lightTheme()); });
    auto* other = new ProductGrid(window.get());
    window->layout()->removeWidget(grid);
    delete grid;
    grid = other;
    window->layout()->addWidget(grid);
    grid->show();
    ASSERT_TRUE(cart().addProduct(catalog().products().constFirst(), 2));
    QApplication::processEvents();
    EXPECT_TRUE(AppTheme::isDarkContext(grid));
    savePicture(window.get(), QStringLiteral("product_grid_dark.png"));
}


// The grid reads the catalogue's own list: a sale's by-id re-read then changes the sold product
// in place, in a list nobody else holds (no copy of the catalogue on the UI thread, no product
// moved to a new address), and only the sold product's card is repainted.
TEST_F(ProductGridTest, ASaleChangesTheShownCatalogueInPlaceAndRepaintsOnlyTheSoldCard)
{
    ProductGridModel* model = grid->productModel();
    ASSERT_EQ(model->productCount(), 6);
    const QList<QModelIndex> cells = model->indexesOfProduct(2);
    ASSERT_EQ(cells.size(), 1);
    const Product* before = catalog().productList().constData();
    const quint64 layout = catalog().productLayout();
    const int fullLoads = catalog().fullLoadCount();
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy repainted(model, &ProductGridModel::cellsRepainted);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);

    SaleOrder sale;
    sale.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    sale.localRef = QStringLiteral("TK-GRID-1");
    sale.createdAt = QDateTime::currentDateTime();
    sale.customerName = QStringLiteral("Client Passager");
    sale.items = {CartItem(*model->productAt(cells.first()), 2)};
    sale.totalTtc = sale.cashAmount = sale.amountPaid = sale.items.first().totalTtc();
    sale.totalHt = sale.items.first().totalHt();
    sale.totalVat = sale.totalTtc - sale.totalHt;
    sale.cashierName = QStringLiteral("Admin");
    ASSERT_TRUE(db().sales().insertSaleAtomic(sale, false));
    KAVRI_WAIT_TRUE(model->productAt(cells.first())->stockReel == 1, 5000); // 3 in stock, 2 sold

    EXPECT_EQ(catalog().productList().constData(), before);
    EXPECT_TRUE(catalog().productList().isDetached());
    EXPECT_EQ(catalog().productLayout(), layout);
    EXPECT_EQ(reset.count(), 0);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), cells.first());
    ASSERT_EQ(repainted.count(), 1);
    EXPECT_EQ(repainted.at(0).at(0).toInt(), 1);
    EXPECT_EQ(catalog().fullLoadCount(), fullLoads);
}

// Between a change that moves the catalogue's positions and the grid's update, the cells name
// nothing: a tap adds no product (least of all the one that now sits where another was drawn)
// and a paint reads nothing out of range. The update then shows the new list.
TEST_F(ProductGridTest, InTheGapAfterTheCatalogueMovedATapPicksNoProduct)
{
    // A slot connected before the grid's runs in the gap, after the holder changed and
    // before the grid hears of it.
    window->layout()->removeWidget(grid);
    delete grid;
    grid = nullptr;
    bool inGap = false;
    qsizetype cartInGap = -1;
    std::optional<qint64> pickedInGap = -1;
    bool currentInGap = true;
    QMetaObject::Connection gap = QObject::connect(&catalog(), &CatalogProvider::changed, window.get(), [&] {
        if (!inGap)
            return;
        inGap = false;
        ProductGridModel* model = grid->productModel();
        currentInGap = model->isCurrent();
        const QModelIndex first = model->indexOfPosition(0);
        pickedInGap = model->productAt(first) ? std::optional<qint64>(model->productAt(first)->id) : std::nullopt;
        EXPECT_EQ(ProductGridModel::CellKind(model->data(first, ProductGridModel::KindRole).toInt()),
                  ProductGridModel::CellKind::empty);
        EXPECT_FALSE(model->data(first, ProductGridModel::ProductRole).isValid());
        EXPECT_TRUE(model->products().isEmpty());
        QTableView* view = grid->productView();
        (void)view->grab(); // paints every cell of the stale model
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(first).center());
        cartInGap = cart().items().size();
    });
    const auto disconnectGap = qScopeGuard([&] { QObject::disconnect(gap); });
    grid = new ProductGrid(window.get());
    window->layout()->addWidget(grid);
    grid->show();
    QApplication::processEvents();
    ProductGridModel* model = grid->productModel();
    ASSERT_EQ(model->productAt(model->indexOfPosition(0))->id, 1); // Coca-Cola, first of Boissons

    // A product stored under the first category, before the first card: every position moves.
    db().catalog().upsertProducts({article(7, QStringLiteral("Ananas frais"), 5, 15, QStringLiteral("Boissons"))});
    inGap = true;
    catalog().refreshProducts({7});
    KAVRI_WAIT_TRUE(cartInGap >= 0, 5000);
    EXPECT_FALSE(currentInGap);
    EXPECT_EQ(pickedInGap, std::nullopt);
    EXPECT_EQ(cartInGap, 0);

    // The grid's own update follows at once: the cells are current and show the new list.
    EXPECT_TRUE(model->isCurrent());
    EXPECT_EQ(model->productCount(), 7);
    EXPECT_EQ(model->productAt(model->indexOfPosition(0))->id, 7);
    EXPECT_EQ(model->productAt(model->indexOfPosition(1))->id, 1);
    QTableView* view = grid->productView();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(model->indexOfPosition(1)).center());
    ASSERT_EQ(cart().items().size(), 1);
    EXPECT_EQ(cart().items().at(0).product.id, 1);
    savePicture(window.get(), QStringLiteral("product_grid_after_an_insertion.png"));
}

// A list of the model's own (the recent/top products): the same ids only repaint the cards
// whose figures changed; another order resets the model.
TEST(ProductGridModelLists, OwnListsRepaintTheChangedCardsOnly)
{
    QList<Product> all;
    for (int i = 0; i < 3; ++i) {
        Product p;
        p.id = i + 1;
        p.label = QStringLiteral("Article %1").arg(i + 1);
        p.stockReel = 10;
        all.append(p);
    }
    ProductGridModel model;
    model.setColumns(2);
    model.setProducts(all);
    QSignalSpy repainted(&model, &ProductGridModel::cellsRepainted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setProducts(all);
    EXPECT_EQ(repainted.count(), 0);
    all[2].stockReel = 9;
    all[0].costPriceHt = 3; // not on the card
    model.setProducts(all);
    ASSERT_EQ(repainted.count(), 1);
    EXPECT_EQ(repainted.at(0).at(0).toInt(), 1);
    EXPECT_EQ(model.productAt(model.indexOfPosition(2))->stockReel, 9);
    EXPECT_EQ(reset.count(), 0);
    std::swap(all[0], all[1]);
    model.setProducts(all);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model.productAt(model.indexOfPosition(0))->id, 2);
}

} // namespace
