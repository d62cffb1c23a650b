/*
 * Exercises the demonstration catalogue of 81 articles: its import, the category tree derived from
 * it, and the two migrations that repair barcodes and subcategories. Opening a test database
 * already imports the catalogue, so each test starts from those rows or deletes the products
 * first. Store articles and shop categories are then placed in the way, on the same ids, refs or
 * names, to show what the import and the cleanup may touch. The cleanup runs on real databases at
 * every open, so what it spares matters as much as what it changes.
 */
#include <gtest/gtest.h>

#include "database_test_support.h"
#include "utils/ean_barcode_helper.h"
#include "utils/rounding.h"
#include "pos_database_test_access.h"

namespace {

// A missing id gives an empty map, whose values read as empty strings and zeros. To prove that a
// product is absent, test the map itself with isEmpty().
QVariantMap productAt(SqliteConnection& conn, qint64 id)
{
    const QList<QVariantMap> rows = conn.query(QStringLiteral("SELECT * FROM products WHERE id = ?"), { id });
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

// Prices, stock and label are the same for each store product, so differences in a result come
// from the id and the texts passed in. The barcode is a QVariant to let a test pass a null string
// as well as odd texts such as " null ".
void insertStoreProduct(SqliteConnection& conn, qint64 id, const QString& ref, const QVariant& barcode, const QString& category,
    const QVariant& subcategory = QVariant())
{
    conn.execute(QStringLiteral("INSERT INTO products (id, ref, label, barcode, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, "
                                "is_service, category, subcategory) VALUES (?, ?, 'Article du magasin', ?, 5, 4, 20, 2, 3, 0, ?, ?)"),
        { id, ref, barcode, category, subcategory });
}

} // namespace

TEST(Showcase, ImportWritesTheEightyOneArticles)
{
    TempDatabase t; // the test-run flag imports the showcase at every open
    SqliteConnection& conn = t.conn();
    EXPECT_EQ(t.count(QStringLiteral("products")), 81);
    const QVariantMap first = productAt(conn, 1);
    EXPECT_EQ(first.value(QStringLiteral("ref")).toString(), QStringLiteral("IPHONE15-128"));
    EXPECT_EQ(first.value(QStringLiteral("barcode")).toString(), QStringLiteral("0195949038280"));
    EXPECT_DOUBLE_EQ(first.value(QStringLiteral("price_ht")).toDouble(), 8241.67);
    EXPECT_EQ(first.value(QStringLiteral("subcategory")).toString(), QStringLiteral("Apple iPhone"));
    const QVariantMap restore = productAt(conn, 37);
    EXPECT_EQ(restore.value(QStringLiteral("label")).toString(), QStringLiteral("Diagnostic & Restauration Système Déblocage Logiciel"));
    EXPECT_EQ(restore.value(QStringLiteral("is_service")).toInt(), 1);
    // A service carries a stock of 999 in the catalogue rather than zero.
    EXPECT_DOUBLE_EQ(restore.value(QStringLiteral("stock_reel")).toDouble(), 999.0);
    EXPECT_EQ(productAt(conn, 63).value(QStringLiteral("category")).toString(), QStringLiteral("Énergie & Solaire"));

    int local = 0;
    QSet<QString> barcodes;
    for (const QVariantMap& row : conn.query(QStringLiteral("SELECT * FROM products"))) {
        const QString barcode = row.value(QStringLiteral("barcode")).toString();
        // The code is streamed into the failure message because the loop runs over 81 rows and the
        // expectation alone would not tell which one failed.
        EXPECT_TRUE(EanBarcodeHelper::isValidEan13(barcode)) << barcode.toStdString();
        barcodes.insert(barcode);
        local += barcode.startsWith(QLatin1String("611")) ? 1 : 0;
        const double ttc = row.value(QStringLiteral("price_ttc")).toDouble();
        // The price without tax is derived from the one with 20 % tax and rounded to cents:
        // article 5 at 4690 gives 4690 / 1.2 = 3908.33.
        EXPECT_DOUBLE_EQ(row.value(QStringLiteral("price_ht")).toDouble(), Rounding::roundTo(ttc / 1.2, 2));
        EXPECT_LT(row.value(QStringLiteral("cost_price_ht")).toDouble(), row.value(QStringLiteral("price_ht")).toDouble());
        EXPECT_TRUE(row.value(QStringLiteral("image_path")).toString().startsWith(QLatin1String("assets/images/products/")));
    }
    // A set drops duplicates, so a size equal to the number of rows proves that no two articles
    // share a barcode.
    EXPECT_EQ(barcodes.size(), 81);
    EXPECT_EQ(local, 49);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(DISTINCT subcategory) FROM products")).toInt(), 34);

    // A second import restores an edited price and adds no row.
    conn.execute(QStringLiteral("UPDATE products SET price_ttc = 1 WHERE id = 5"));
    // The import writes over a row that still carries the showcase ref under its showcase id, so a
    // local price edit on such an article does not last.
    t.db->seedShowcaseCatalog();
    EXPECT_EQ(t.count(QStringLiteral("products")), 81);
    EXPECT_DOUBLE_EQ(productAt(conn, 5).value(QStringLiteral("price_ttc")).toDouble(), 4690.0);
}

TEST(Showcase, SecondOpenDerivesTheCategoryTree)
{
    TempDatabase t;
    // The first open leaves the categories empty although the products are there: the tree comes
    // from products already present when a database is opened, so it takes a second open.
    EXPECT_EQ(t.count(QStringLiteral("categories")), 0);
    t.reopen();
    const QList<QVariantMap> tops = t.conn().query(QStringLiteral("SELECT name, color_hex FROM categories WHERE parent_id IS NULL ORDER BY display_order"));
    QStringList seen;
    for (const QVariantMap& row : tops)
        seen << row.value(QStringLiteral("name")).toString() + QLatin1Char(' ') + row.value(QStringLiteral("color_hex")).toString();
    // The palette has eight colours, so the ninth category, "Stockage & Périphériques", starts
    // again at #3498DB. "Énergie & Solaire" comes last because its accented first letter sorts
    // after the plain ones.
    EXPECT_EQ(seen.join(QLatin1Char('|')).toStdString(),
        "Accessoires #3498DB|Audio #E67E22|Gaming & Consoles #2ECC71|Montres & Objets #9B59B6|Photo & Vidéo #E74C3C|"
        "Réseau & Smart Home #1ABC9C|Services & SAV #F39C12|Smartphones #34495E|Stockage & Périphériques #3498DB|"
        "Supports & Auto #E67E22|Tablettes & PC #2ECC71|Énergie & Solaire #9B59B6");
    // One child for each of the 34 distinct subcategories of the products.
    EXPECT_EQ(t.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM categories WHERE parent_id IS NOT NULL")).toInt(), 34);
}

TEST(Showcase, StoreArticlesAreNeverReplaced)
{
    TempDatabase t;
    SqliteConnection& conn = t.conn();
    conn.execute(QStringLiteral("DELETE FROM products"));
    // This article sits on the id of a showcase article under another ref; the next one has the
    // ref of showcase article 1 under another id. Either clash must make the import step aside.
    insertStoreProduct(conn, 5, QStringLiteral("MON-ARTICLE"), QStringLiteral("6119999999996"), QStringLiteral("Boissons"), QStringLiteral("Eaux"));
    insertStoreProduct(conn, 500, QStringLiteral("IPHONE15-128"), QStringLiteral("123"), QStringLiteral("Smartphones"), QStringLiteral("Apple iPhone"));
    t.db->seedShowcaseCatalog();
    EXPECT_EQ(productAt(conn, 5).value(QStringLiteral("ref")).toString(), QStringLiteral("MON-ARTICLE"));
    EXPECT_EQ(productAt(conn, 500).value(QStringLiteral("barcode")).toString(), QStringLiteral("123"));
    // Article 1 is left out because its ref already belongs to product 500; writing it would give
    // the store two articles with one ref.
    EXPECT_TRUE(productAt(conn, 1).isEmpty());
    // Two showcase articles were skipped and two store articles stand: 79 + 2 = 81.
    EXPECT_EQ(t.count(QStringLiteral("products")), 81);

    // The every-open cleanup leaves the store's article under a demonstration subcategory alone.
    const qint64 phones = conn.insert(QStringLiteral("INSERT INTO categories (name, parent_id) VALUES ('Smartphones', NULL)"));
    // The numbered parameter ?1 is used in both rows, so one bound value gives them the same
    // parent.
    conn.execute(QStringLiteral("INSERT INTO categories (name, parent_id) VALUES ('Apple iPhone', ?1), ('Samsung Galaxy', ?1)"), { phones });
    PosDatabaseTestAccess::_migrateExistingBarcodesAndSubcategoriesOnly(*t.db, conn);
    EXPECT_EQ(productAt(conn, 500).value(QStringLiteral("subcategory")).toString(), QStringLiteral("Apple iPhone"));
    // "Apple iPhone" stays because product 500 still uses it, while "Samsung Galaxy", which no
    // store article uses, is removed. Imported article 4 ends with an empty subcategory.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM categories WHERE name = 'Apple iPhone'")).toInt(), 1);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM categories WHERE name = 'Samsung Galaxy'")).toInt(), 0);
    EXPECT_EQ(productAt(conn, 4).value(QStringLiteral("subcategory")).toString(), QString());
}

TEST(Showcase, MigrationGivesMissingBarcodesAndSubcategories)
{
    TempDatabase t;
    SqliteConnection& conn = t.conn();
    conn.execute(QStringLiteral("DELETE FROM products"));
    insertStoreProduct(conn, 42, QStringLiteral("ABC"), QString(), QStringLiteral("Boissons"));
    insertStoreProduct(conn, 150, QStringLiteral("DEF"), QString(), QStringLiteral("Accessoires"));
    // A barcode or subcategory holding the word "null" in small letters counts as missing, even
    // with spaces around it.
    insertStoreProduct(conn, 7, QStringLiteral("GHI"), QStringLiteral(" null "), QStringLiteral("Smart Home"));
    insertStoreProduct(conn, 8, QStringLiteral("CABLE-USB"), QStringLiteral("NULL"), QStringLiteral("Accessoires"));
    insertStoreProduct(conn, 9, QStringLiteral("VERRE-9D-A55"), QStringLiteral("6111"), QStringLiteral("Smartphones"), QStringLiteral("null"));
    PosDatabaseTestAccess::_seedAndMigrateRealEanAndSubcategories(*t.db, conn);
    const QString generated = productAt(conn, 42).value(QStringLiteral("barcode")).toString();
    EXPECT_TRUE(generated.startsWith(QLatin1String("611")));
    EXPECT_TRUE(EanBarcodeHelper::isValidEan13(generated));
    // Not every missing barcode is filled: products 42 and 7 receive a code, product 150 stays
    // without one.
    EXPECT_EQ(productAt(conn, 150).value(QStringLiteral("barcode")).toString(), QString());
    EXPECT_EQ(productAt(conn, 7).value(QStringLiteral("barcode")).toString().size(), 13);
    // The capital spelling is kept as it is by this migration, unlike " null " on product 7.
    EXPECT_EQ(productAt(conn, 8).value(QStringLiteral("barcode")).toString(), QStringLiteral("NULL"));
    EXPECT_EQ(productAt(conn, 42).value(QStringLiteral("subcategory")).toString(), QStringLiteral("Standard"));
    EXPECT_EQ(productAt(conn, 150).value(QStringLiteral("subcategory")).toString(), QStringLiteral("Accessoires Divers"));
    EXPECT_EQ(productAt(conn, 7).value(QStringLiteral("subcategory")).toString(), QStringLiteral("Autres Smartphones"));
    // Products 8 and 150 share a category and a label, yet CABLE-USB gets a precise subcategory
    // and DEF the general one of its category. A category outside the known ones, such as
    // "Boissons", falls back to "Standard".
    EXPECT_EQ(productAt(conn, 8).value(QStringLiteral("subcategory")).toString(), QStringLiteral("Chargeurs & Câbles"));
    EXPECT_EQ(productAt(conn, 9).value(QStringLiteral("subcategory")).toString(), QStringLiteral("Samsung Galaxy"));
    // The same code comes back on another run.
    conn.execute(QStringLiteral("UPDATE products SET barcode = NULL WHERE id = 42"));
    // A code drawn at random would fail here: the generated barcode has to be reproducible for the
    // same product.
    PosDatabaseTestAccess::_seedAndMigrateRealEanAndSubcategories(*t.db, conn);
    EXPECT_EQ(productAt(conn, 42).value(QStringLiteral("barcode")).toString(), generated);
}

TEST(Showcase, CleanupBringsOlderCatalogueDataInLine)
{
    TempDatabase t;
    SqliteConnection& conn = t.conn();
    // The rows the category seed derived from the demonstration: each under its showcase parent.
    for (const auto& [parent, name] : { std::pair { "Smartphones", "Apple iPhone" }, std::pair { "Accessoires", "Chargeurs & Câbles" },
             std::pair { "Audio", "Écouteurs TWS" } }) {
        const qint64 parentId = conn.insert(QStringLiteral("INSERT INTO categories (name, parent_id, color_hex) VALUES (?, NULL, '#3498DB')"),
            { QString::fromUtf8(parent) });
        // No colour is given to the child, as in a row written by the seed; that is part of how
        // the cleanup recognises it.
        conn.execute(QStringLiteral("INSERT INTO categories (name, parent_id) VALUES (?, ?)"), { QString::fromUtf8(name), parentId });
    }
    // Two categories share the old name, one local and one linked by a dolibarr_id. The cleanup
    // may take the name away from the local one but must leave the linked one.
    conn.execute(QStringLiteral("INSERT INTO categories (name, dolibarr_id) VALUES ('Moteur & Alimentation', NULL), ('Moteur & Alimentation', 12)"));
    insertStoreProduct(conn, 200, QStringLiteral("FILTRE"), QStringLiteral("  "), QStringLiteral("Moteur & Alimentation"));
    insertStoreProduct(conn, 201, QStringLiteral("ZERO"), QStringLiteral("0"), QStringLiteral("Divers"));
    insertStoreProduct(conn, 202, QStringLiteral("NUL"), QStringLiteral(" Null "), QStringLiteral("Divers"));
    PosDatabaseTestAccess::_migrateExistingBarcodesAndSubcategoriesOnly(*t.db, conn);

    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM products WHERE image_path IS NOT NULL")).toInt(), 0);
    // The bound id <= 81 keeps the three store products out. A NULL subcategory would match
    // neither this count nor the next, so 27 + 54 = 81 also shows that cleared subcategories
    // become empty texts, not NULL.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM products WHERE id <= 81 AND subcategory = ''")).toInt(), 27);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM products WHERE id <= 81 AND subcategory != ''")).toInt(), 54);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM categories WHERE parent_id IS NOT NULL")).toInt(), 0);
    EXPECT_EQ(productAt(conn, 200).value(QStringLiteral("category")).toString(), QStringLiteral("Alimentation Moteur & Turbo"));
    // A NULL link would read as 0, so 12 shows that the linked row is the one still found under
    // the old name.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT dolibarr_id FROM categories WHERE name = 'Moteur & Alimentation'")).toInt(), 12);
    EXPECT_TRUE(productAt(conn, 200).value(QStringLiteral("barcode")).isNull());
    EXPECT_TRUE(productAt(conn, 202).value(QStringLiteral("barcode")).isNull());
    // Blank text and " Null " become real NULLs, but "0" is taken as a barcode the shop entered.
    EXPECT_EQ(productAt(conn, 201).value(QStringLiteral("barcode")).toString(), QStringLiteral("0"));
}

// Categories the shop made itself keep living through every open, even under a name the
// demonstration also uses and with no article in them yet.
TEST(Showcase, CleanupKeepsTheShopsOwnCategories)
{
    TempDatabase t;
    SqliteConnection& conn = t.conn();
    // Each row below misses one mark of a seeded subcategory: this parent is not the showcase's,
    // the next two categories have no parent at all, and the last one has a colour. A name in
    // common with the demonstration is not enough to delete a row.
    const qint64 shopTop = conn.insert(QStringLiteral("INSERT INTO categories (name, parent_id, color_hex) VALUES ('Téléphonie', NULL, '#E67E22')"));
    conn.execute(QStringLiteral("INSERT INTO categories (name, parent_id) VALUES ('Apple iPhone', ?)"), { shopTop });
    conn.execute(QStringLiteral("INSERT INTO categories (name, parent_id, color_hex) VALUES ('Standard', NULL, '#2ECC71')"));
    conn.execute(QStringLiteral("INSERT INTO categories (name, parent_id, color_hex) VALUES ('Chargeurs & Câbles', NULL, '#9B59B6')"));
    // Under the demonstration's own parent but given a colour by the shop: not the seed's row any more.
    const qint64 showcaseTop = conn.insert(QStringLiteral("INSERT INTO categories (name, parent_id) VALUES ('Audio', NULL)"));
    conn.execute(QStringLiteral("INSERT INTO categories (name, parent_id, color_hex) VALUES ('Écouteurs TWS', ?, '#E74C3C')"), { showcaseTop });
    const qint64 before = t.count(QStringLiteral("categories"));
    // The second pass shows that the first did not leave a row in a state that the next open would
    // then delete.
    for (int open = 0; open < 2; ++open)
        PosDatabaseTestAccess::_migrateExistingBarcodesAndSubcategoriesOnly(*t.db, conn);
    EXPECT_EQ(t.count(QStringLiteral("categories")), before);
}
