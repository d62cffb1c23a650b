/*
 * Exercises the catalogue's writes on a database emptied of products and categories: reference
 * numbering, product updates and deletes, the refusal of duplicate references, and the category
 * tree. The tests write through the store, then read back through it or with direct SQL. Return
 * values matter as much as the stored rows, since category updates and deletes report an unknown
 * id as 0 instead of throwing.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "database_test_support.h"
#include "core/database/catalog_store.h"

namespace {

// Removes whatever rows a newly created file holds, because generateNextProductRef can fall back
// on the number of products and the tests expect exact counts.
struct EmptyCatalogue : TempDatabase {
    EmptyCatalogue()
    {
        conn().execute(QStringLiteral("DELETE FROM products"));
        conn().execute(QStringLiteral("DELETE FROM categories"));
    }
};

} // namespace

TEST(CatalogWrites, NextProductReference)
{
    struct Case {
        QStringList refs;
        int others;
        const char* expected;
    };
    // With ART references present, the highest numeric suffix wins: 7 and 12 give 13, and ART-X is
    // ignored. With none, the product count is used: 41 others give 42. Four digits are a minimum
    // width, so 9999 is followed by 10000. In the last case the answer is 0001 although one
    // product exists, so the count is not used there.
    const Case cases[] = {
        { { "ART-0007", "ART-0012", "ART-X" }, 0, "ART-0013" },
        { {}, 41, "ART-0042" },
        { {}, 0, "ART-0001" },
        { { "ART-9999" }, 0, "ART-10000" },
        { { "art-0050" }, 0, "ART-0001" }, // read by LIKE, skipped by the prefix test
    };
    for (const Case& c : cases) {
        // A new database for each case keeps the products of one case out of the next one's count.
        EmptyCatalogue t;
        qint64 id = 1;
        for (const QString& ref : c.refs)
            insertProduct(t.conn(), id++, ref);
        for (int i = 0; i < c.others; ++i)
            insertProduct(t.conn(), id++, QStringLiteral("P-%1").arg(i));
        EXPECT_EQ(t.db->catalog().generateNextProductRef().toStdString(), c.expected) << c.refs.join(QLatin1Char(',')).toStdString();
    }
}

TEST(CatalogWrites, UpdateDeleteImageAndClear)
{
    EmptyCatalogue t;
    insertProduct(t.conn(), 1, QStringLiteral("A"));
    insertProduct(t.conn(), 2, QStringLiteral("B"));
    // The product is loaded first and then edited, so the fields the test does not touch go back
    // with their stored values.
    Product a = *t.db->catalog().getProductById(1);
    a.label = QStringLiteral("Nouveau nom");
    a.priceTtc = 99.5;
    t.db->catalog().updateProduct(a);
    EXPECT_EQ(t.db->catalog().getProductById(1)->label.toStdString(), "Nouveau nom");
    EXPECT_DOUBLE_EQ(t.db->catalog().getProductById(1)->priceTtc, 99.5);
    Product ghost = a;
    ghost.id = 77;
    t.db->catalog().updateProduct(ghost); // missing id: nothing written
    EXPECT_EQ(t.count(QStringLiteral("products")), 2);

    t.db->catalog().updateProductImage(2, QStringLiteral("/images/b.png"));
    EXPECT_EQ(t.conn().scalar(QStringLiteral("SELECT image_path FROM products WHERE id = 2")).toString().toStdString(), "/images/b.png");

    int fired = 0;
    QObject::connect(t.db.get(), &PosDatabase::onStockUpdated, [&] { ++fired; });
    t.db->catalog().deleteProduct(1);
    EXPECT_FALSE(t.db->catalog().getProductById(1));
    t.db->catalog().clearAllProducts();
    EXPECT_EQ(t.count(QStringLiteral("products")), 0);
    QCoreApplication::processEvents();
    // One notification for the single delete and one for clearing the table; events are processed
    // first so that a deferred one is counted.
    EXPECT_EQ(fired, 2);
}

TEST(CatalogWrites, NewProductNeverRemovesTheHolderOfItsReference)
{
    EmptyCatalogue t;
    insertProduct(t.conn(), 1, QStringLiteral("DUP"));
    // Both id 0 and the unused id 2 must be refused. An insert that replaces on conflict would
    // delete product 1 to make room, which is why the row count and its reference are checked
    // afterwards.
    EXPECT_THROW(t.db->catalog().createProduct(productRow(0, QStringLiteral("DUP"))), ProductRefTakenException);
    EXPECT_THROW(t.db->catalog().createProduct(productRow(2, QStringLiteral("DUP"))), ProductRefTakenException);
    EXPECT_EQ(t.count(QStringLiteral("products")), 1);
    EXPECT_EQ(t.db->catalog().getProductById(1)->ref.toStdString(), "DUP");
    // Writing a product over itself keeps working.
    EXPECT_EQ(t.db->catalog().createProduct(productRow(1, QStringLiteral("DUP"), 3)), 1);
}

TEST(CatalogWrites, CategoryTree)
{
    EmptyCatalogue t;
    PosCategory root;
    root.name = QStringLiteral("  Boissons ");
    const qint64 rootId = t.db->catalog().insertCategory(root);
    // The surrounding spaces of the name are trimmed before it is stored.
    EXPECT_EQ(t.db->catalog().getCategoryById(rootId)->name.toStdString(), "Boissons");
    PosCategory child;
    child.name = QStringLiteral("Sodas");
    child.parent_id = rootId;
    const qint64 childId = t.db->catalog().insertCategory(child);
    PosCategory grandchild;
    grandchild.name = QStringLiteral("Colas");
    grandchild.parent_id = childId;
    const qint64 grandchildId = t.db->catalog().insertCategory(grandchild);
    PosCategory greatGrandchild;
    greatGrandchild.name = QStringLiteral("Light");
    greatGrandchild.parent_id = grandchildId;
    const qint64 greatId = t.db->catalog().insertCategory(greatGrandchild);
    PosCategory other;
    other.name = QStringLiteral("Épicerie");
    const qint64 otherId = t.db->catalog().insertCategory(other);

    // An explicit id that already exists is refused; the insert does not overwrite the category
    // that holds it.
    PosCategory taken;
    taken.id = otherId;
    taken.name = QStringLiteral("Doublon");
    EXPECT_THROW(t.db->catalog().insertCategory(taken), SqliteError);

    PosCategory renamed = *t.db->catalog().getCategoryById(otherId);
    renamed.name = QStringLiteral("Épicerie fine");
    // An update without a creation date must still leave a non-empty one in the row.
    renamed.created_at.reset();
    EXPECT_EQ(t.db->catalog().updateCategory(renamed), 1);
    EXPECT_FALSE(t.db->catalog().getCategoryById(otherId)->created_at.value_or(QString()).isEmpty());
    PosCategory missing;
    missing.id = 999;
    missing.name = QStringLiteral("x");
    EXPECT_EQ(t.db->catalog().updateCategory(missing), 0);

    // The result is 1 although the child and grandchild go too: it counts the requested category,
    // not its descendants.
    EXPECT_EQ(t.db->catalog().deleteCategory(rootId), 1);
    EXPECT_FALSE(t.db->catalog().getCategoryById(childId));
    EXPECT_FALSE(t.db->catalog().getCategoryById(grandchildId));
    // ASSERT rather than EXPECT, because the next line dereferences the result.
    ASSERT_TRUE(t.db->catalog().getCategoryById(greatId)); // deeper levels are not visited
    EXPECT_EQ(t.db->catalog().getCategoryById(greatId)->parent_id.value_or(0), grandchildId);
    EXPECT_TRUE(t.db->catalog().getCategoryById(otherId));
    EXPECT_EQ(t.db->catalog().deleteCategory(rootId), 0);
}
