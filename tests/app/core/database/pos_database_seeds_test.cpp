/*
 * Checks the default rows a database receives when it finds its tables empty: the category tree
 * derived from the texts on the products, and the floors, tables and modifiers of a restaurant.
 * The category tests replace the products with chosen ones, call the seed directly and read the
 * tree back in id order, which is the order the seed wrote it in. The floor test reopens the whole
 * database instead, so its seeding runs as part of the opening, and it leaves some rows behind to
 * see what the seed does with them.
 */
#include <gtest/gtest.h>

#include "database_test_support.h"
#include "pos_database_test_access.h"

namespace {

struct CategoryRow {
    QString name;
    // Parent and colour stay QVariant so that a NULL column can be told from an id of 0 or an
    // empty text.
    QVariant parent;
    QVariant colour;
    int order = 0;
};

QList<CategoryRow> categories(SqliteConnection& conn)
{
    QList<CategoryRow> rows;
    for (const QVariantMap& row : conn.query(QStringLiteral("SELECT * FROM categories ORDER BY id")))
        rows.append({ row.value(QStringLiteral("name")).toString(), row.value(QStringLiteral("parent_id")),
            row.value(QStringLiteral("color_hex")), row.value(QStringLiteral("display_order")).toInt() });
    return rows;
}

// Each inner list holds a category, a subcategory and a sub-subcategory. A list may be short:
// value() gives an empty string past the end, and an empty second or third level is stored as
// NULL.
void seedFrom(TempDatabase& t, const QList<QStringList>& products)
{
    SqliteConnection& conn = t.conn();
    // Both tables have to be emptied: the database opens with products of its own, and the seed
    // does nothing once categories holds a row.
    conn.execute(QStringLiteral("DELETE FROM products"));
    conn.execute(QStringLiteral("DELETE FROM categories"));
    int id = 1000;
    for (const QStringList& p : products) {
        conn.execute(QStringLiteral("INSERT INTO products (id, ref, label, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, "
                                    "is_service, category, subcategory, subsubcategory) VALUES (?, ?, 'L', 1, 1, 20, 1, 0, 0, ?, ?, ?)"),
            { id, QStringLiteral("R%1").arg(id), p.value(0), p.value(1).isEmpty() ? QVariant() : QVariant(p.value(1)),
                p.value(2).isEmpty() ? QVariant() : QVariant(p.value(2)) });
        ++id;
    }
    PosDatabaseTestAccess::_seedCategoriesFromProductsIfEmpty(*t.db, conn);
}

} // namespace

TEST(FirstRunSeeds, CategoryTreeFromProductTexts)
{
    TempDatabase t;
    // The top level is ordered by the raw text: the space in " Snacks" puts it before "Boissons",
    // although the stored name is trimmed. "Tous" gets no row, which leaves its "Promo" without a
    // parent. "Boissons" and "Eaux" appear on two products and still give one row each.
    seedFrom(t, { { QStringLiteral("Boissons"), QStringLiteral("Eaux") }, { QStringLiteral(" Snacks") }, { QStringLiteral("Tous"), QStringLiteral("Promo") },
                    { QStringLiteral("Boissons"), QStringLiteral("Eaux"), QStringLiteral("Plates") } });
    const QList<CategoryRow> rows = categories(t.conn());
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0].name, QStringLiteral("Snacks"));
    EXPECT_EQ(rows[0].colour.toString(), QStringLiteral("#3498DB"));
    EXPECT_EQ(rows[0].order, 0);
    EXPECT_EQ(rows[1].name, QStringLiteral("Boissons"));
    EXPECT_EQ(rows[1].colour.toString(), QStringLiteral("#E67E22"));
    EXPECT_EQ(rows[1].order, 1);
    // Second level, ordered by subcategory: "Eaux" (under Boissons), then "Promo" without a parent.
    EXPECT_EQ(rows[2].name, QStringLiteral("Eaux"));
    EXPECT_EQ(rows[2].parent.toLongLong(), t.conn().scalar(QStringLiteral("SELECT id FROM categories WHERE name = 'Boissons'")).toLongLong());
    // The palette serves the top level; a second-level row is written without a colour.
    EXPECT_FALSE(rows[2].colour.isValid());
    EXPECT_EQ(rows[3].name, QStringLiteral("Promo"));
    EXPECT_TRUE(rows[3].parent.isNull());
    EXPECT_EQ(rows[4].name, QStringLiteral("Plates"));
    EXPECT_EQ(rows[4].parent.toLongLong(), t.conn().scalar(QStringLiteral("SELECT id FROM categories WHERE name = 'Eaux'")).toLongLong());

    // A table that already has a row is left alone.
    t.conn().execute(QStringLiteral("INSERT INTO products (id, ref, label, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, "
                                    "is_service, category) VALUES (5000, 'X', 'L', 1, 1, 20, 1, 0, 0, 'Nouveau')"));
    PosDatabaseTestAccess::_seedCategoriesFromProductsIfEmpty(*t.db, t.conn());
    EXPECT_EQ(categories(t.conn()).size(), 5);
}

TEST(FirstRunSeeds, PaletteWrapsAndCaseVariantsBothGetRows)
{
    TempDatabase t;
    QList<QStringList> products;
    // Nine names against a palette of eight colours: A9 has index 8, and 8 modulo 8 is 0, so it
    // takes the first colour again.
    for (const char* name : { "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9" })
        products.append({ QString::fromLatin1(name) });
    products.append({ QStringLiteral("boissons"), QStringLiteral("Jus") });
    products.append({ QStringLiteral("Boissons") });
    seedFrom(t, products);
    const QList<CategoryRow> rows = categories(t.conn());
    EXPECT_EQ(rows[8].name, QStringLiteral("A9"));
    EXPECT_EQ(rows[8].colour.toString(), QStringLiteral("#3498DB"));
    ASSERT_EQ(rows.size(), 12);
    // Capitals sort before small letters, so "Boissons" comes first although its product was
    // inserted last. "Jus" must then hang under the spelling used by its own product, not under
    // the other variant.
    EXPECT_EQ(rows[9].name, QStringLiteral("Boissons"));
    EXPECT_EQ(rows[10].name, QStringLiteral("boissons"));
    const qint64 lower = t.conn().scalar(QStringLiteral("SELECT id FROM categories WHERE name = 'boissons'")).toLongLong();
    EXPECT_EQ(rows[11].parent.toLongLong(), lower);
}

TEST(FirstRunSeeds, FloorsAndModifiersComeBackOnlyWhenTheirTableIsEmpty)
{
    TempDatabase t;
    SqliteConnection& conn = t.conn();
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT name FROM floors WHERE id = 'floor_terrasse'")).toString(), QStringLiteral("Terrasse Extérieure"));
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT group_concat(number_or_name) FROM restaurant_tables WHERE floor_id = 'floor_main'")).toString(),
        QStringLiteral("T1,T2,T3,T4,T5,T6,T7"));
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT is_default FROM product_modifiers WHERE id = 'm_saignant'")).toInt(), 1);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT is_required FROM product_modifier_groups WHERE id = 'group_cuisson'")).toInt(), 1);

    // Floors without tables: nothing is added.
    conn.execute(QStringLiteral("DELETE FROM restaurant_tables"));
    t.reopen();
    EXPECT_EQ(t.count(QStringLiteral("restaurant_tables")), 0);

    // Every floor and group deleted, but a table and an option left behind under seeded ids:
    // the defaults come back and the leftovers are kept as they are.
    SqliteConnection& again = t.conn();
    again.execute(QStringLiteral("DELETE FROM floors"));
    again.execute(QStringLiteral("INSERT INTO restaurant_tables (id, floor_id, number_or_name) VALUES ('tab_3', 'gone', 'Mine')"));
    again.execute(QStringLiteral("DELETE FROM product_modifier_groups"));
    again.execute(QStringLiteral("DELETE FROM product_modifiers WHERE id != 'm_bleu'"));
    // The changed name would be lost if the seed replaced a row whose id it knows instead of
    // skipping it.
    again.execute(QStringLiteral("UPDATE product_modifiers SET name = 'Mon bleu' WHERE id = 'm_bleu'"));
    t.reopen();
    EXPECT_EQ(t.count(QStringLiteral("floors")), 2);
    // The leftover occupies the seeded id tab_3, so eleven tables are added beside it. The options
    // work out the same way: m_bleu stays and twenty join it to make 21.
    EXPECT_EQ(t.count(QStringLiteral("restaurant_tables")), 12);
    EXPECT_EQ(t.conn().scalar(QStringLiteral("SELECT number_or_name FROM restaurant_tables WHERE id = 'tab_3'")).toString(), QStringLiteral("Mine"));
    EXPECT_EQ(t.count(QStringLiteral("product_modifier_groups")), 4);
    EXPECT_EQ(t.count(QStringLiteral("product_modifiers")), 21);
    EXPECT_EQ(t.conn().scalar(QStringLiteral("SELECT name FROM product_modifiers WHERE id = 'm_bleu'")).toString(), QStringLiteral("Mon bleu"));
}
