#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "cart_test_support.h"
#include "catalog_test_fixture.h"
#include "core/database/catalog_store.h"

// A stored tab opened on a till whose catalogue is loaded takes its articles from that
// catalogue and reads from the file only the ones the catalogue does not hold: the lines are
// the ones a cart without a catalogue opens.
class CartCatalogueTabs : public CatalogFixture {
protected:
    std::unique_ptr<CatalogProvider> c;

    void SetUp() override
    {
        CatalogFixture::SetUp();
        store({catalogProduct(1, "CAF-01", "Café", "Boissons"), catalogProduct(2, "THE-02", "Thé", "Boissons"),
               catalogProduct(3, "TAJ-03", "Tajine", "Plats", QStringLiteral("Viandes")),
               catalogProduct(4, "HAR-04", "Harira", "Plats", QStringLiteral("Soupes"))});
        c = catalog(false);
        // The store's announcements of these rows are out before the load below starts.
        for (int turn = 0; turn < 4; ++turn)
            ASSERT_TRUE(TestSupport::flushPostedEvents());
        ASSERT_TRUE(settle(c->loadCatalog()));
        ASSERT_EQ(c->productList().size(), 4);
        for (const qint64 id : {1, 2, 3, 4})
            ASSERT_NE(c->productById(id), nullptr) << id;
    }

    void TearDown() override
    {
        c.reset();
        CatalogFixture::TearDown();
    }

    Product loaded(qint64 id) const
    {
        const Product* product = c->productById(id);
        return product ? *product : Product();
    }

    // Opens the row in a fresh cart, with the catalogue or without one.
    QList<CartItem> opened(const QVariantMap& row, const CatalogProvider* catalogue)
    {
        CartProvider cart(*database, cartSettings(true));
        cart.setCatalog(catalogue);
        if (!cart.loadOpenTabRow(row))
            return {};
        return cart.items();
    }

    static QVariantMap rowOf(const QList<CartItem>& lines)
    {
        OrderTab tab(QStringLiteral("r"), QStringLiteral("À Emporter #006"));
        tab.callNumber = QStringLiteral("#006");
        tab.items = lines;
        return tab.toOpenTabMap(QStringLiteral("Ali"));
    }

    void setLabelBehindTheCatalogue(qint64 id, const QString& label)
    {
        database->writer()->execute(QStringLiteral("UPDATE products SET label = ? WHERE id = ?"), {label, id});
    }
};

TEST_F(CartCatalogueTabs, LinesAreTheSameWithTheCatalogueAsWithout)
{
    // Added to the file with no announcement: the catalogue does not hold it.
    database->writer()->execute(QStringLiteral("INSERT INTO products (id, ref, label, price_ttc, price_ht, vat_rate, cost_price_ht, "
                                               "stock_reel, is_service, category) VALUES (5, 'COU-05', 'Couscous', 9, 9, 10, 1, 42, 0, 'Plats')"));
    ASSERT_EQ(c->productById(5), nullptr);
    const Product fromFile = *database->catalog().getProductById(5);
    Product gone = catalogProduct(99, "OLD-99", "Plat retiré", "Plats");

    const std::pair<const char*, std::function<CartItem()>> shapes[] = {
        {"plain", [&] { return CartItem(loaded(1), 2); }},
        {"discount, note, course, sent",
         [&] {
             CartItem line(loaded(3), 3);
             line.discountType = DiscountType::amount;
             line.discountAmount = 0.5;
             line.note = QStringLiteral("sans sel");
             line.course = CourseType::starter;
             line.sentToKitchenQty = 1;
             return line;
         }},
        {"modifiers",
         [&] {
             CartItem line(loaded(4), 1);
             line.selectedModifiers = {ProductModifier{QStringLiteral("m1"), QStringLiteral("g1"), QStringLiteral("Citron"), 1.5, false, 1}};
             return line;
         }},
        {"comp",
         [&] {
             CartItem line(loaded(2), 1);
             line.isComp = true;
             line.compReason = QStringLiteral("Geste commercial");
             return line;
         }},
        {"article the catalogue does not hold", [&] { return CartItem(fromFile, 1); }},
        {"article gone from the file", [&] { return CartItem(gone, 1); }},
    };
    QList<CartItem> all;
    for (const auto& [name, make] : shapes) {
        const QVariantMap row = rowOf({make()});
        const QList<CartItem> without = opened(row, nullptr);
        const QList<CartItem> with = opened(row, c.get());
        ASSERT_EQ(without.size(), 1) << name;
        ASSERT_EQ(with.size(), 1) << name;
        EXPECT_EQ(CartItem::encodeLineList(with), CartItem::encodeLineList(without)) << name;
        EXPECT_EQ(with.first().product.toMap(), without.first().product.toMap()) << name;
        all << make();
    }
    // All in one tab, the same article on two lines among them.
    all << CartItem(loaded(1), 1);
    const QList<CartItem> with = opened(rowOf(all), c.get());
    ASSERT_EQ(with.size(), all.size());
    EXPECT_EQ(CartItem::encodeLineList(with), CartItem::encodeLineList(opened(rowOf(all), nullptr)));
    EXPECT_EQ(with.at(4).product.label, QStringLiteral("Couscous"));
    EXPECT_EQ(with.at(4).product.stockReel, 42);
    EXPECT_EQ(with.at(5).product.stockReel, 999); // gone: rebuilt from the line
}

TEST_F(CartCatalogueTabs, ArticlesComeFromTheCatalogueAndFollowItsRefresh)
{
    const QVariantMap row = rowOf({CartItem(loaded(3), 1), CartItem(loaded(1), 1)});
    // Renamed in the file with no announcement yet: the till shows the catalogue's article.
    setLabelBehindTheCatalogue(3, QStringLiteral("Tajine aux pruneaux"));
    EXPECT_EQ(opened(row, c.get()).first().product.label, QStringLiteral("Tajine"));
    EXPECT_EQ(opened(row, nullptr).first().product.label, QStringLiteral("Tajine aux pruneaux"));

    c->refreshProducts({3});
    KAVRI_WAIT_EQ(loaded(3).label, QStringLiteral("Tajine aux pruneaux"), 5000);
    const QList<CartItem> lines = opened(row, c.get());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0).product.label, QStringLiteral("Tajine aux pruneaux"));
    EXPECT_EQ(lines.at(1).product.label, QStringLiteral("Café"));
}

TEST_F(CartCatalogueTabs, WithoutAUsableCatalogueTheArticlesAreReadFromTheFile)
{
    const QVariantMap row = rowOf({CartItem(loaded(2), 1), CartItem(loaded(4), 2)});
    setLabelBehindTheCatalogue(2, QStringLiteral("Thé à la menthe"));
    const auto firstLabel = [](const QList<CartItem>& lines) { return lines.isEmpty() ? QString() : lines.first().product.label; };

    // Still loading: nothing in memory yet.
    const std::unique_ptr<CatalogProvider> loading = catalog(false);
    EXPECT_EQ(firstLabel(opened(row, loading.get())), QStringLiteral("Thé à la menthe"));

    // The file was opened again since the load (a restore puts another file in its place):
    // what the catalogue holds may be another file's.
    database->closeDatabaseForRestore();
    EXPECT_EQ(c->productById(2), nullptr);
    EXPECT_EQ(firstLabel(opened(row, c.get())), QStringLiteral("Thé à la menthe"));
    ASSERT_TRUE(settle(c->loadCatalog(true)));
    EXPECT_EQ(loaded(2).label, QStringLiteral("Thé à la menthe"));

    // The catalogue goes before the cart that was given it.
    setLabelBehindTheCatalogue(2, QStringLiteral("Thé vert"));
    CartProvider cart(*database, cartSettings(true));
    cart.setCatalog(c.get());
    c.reset();
    ASSERT_TRUE(cart.loadOpenTabRow(row));
    EXPECT_EQ(cart.items().first().product.label, QStringLiteral("Thé vert"));
}
