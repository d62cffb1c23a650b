/*
 * Checks the catalogue's read side: text search, lookups by barcode, pack and variant code, low
 * stock, category names and reads by id. Rows are written with plain SQL, not through the store,
 * so a test can hold codes with stray spaces, orphan variants or incomplete packs exactly as it
 * needs them. Results are mostly reduced to a joined list of refs, which checks content and order
 * in one comparison. One test inspects SQLite's query plans instead of results, to keep code
 * lookups on their indexes.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "database_test_support.h"
#include "core/database/catalog_store.h"

namespace {

// An empty catalogue (the test run seeds the showcase articles at open).
struct Catalogue : TempDatabase {
    Catalogue() { conn().execute(QStringLiteral("DELETE FROM products")); }

    // The barcode is a QVariant so that a test can store NULL, an empty text or a code with
    // spaces. Without a label the article is called "Article " plus its ref.
    void add(qint64 id, const QString& ref, const QVariant& barcode, const QString& label = QString(),
        const QString& category = QStringLiteral("Divers"))
    {
        conn().execute(QStringLiteral("INSERT INTO products (id, ref, label, barcode, price_ttc, price_ht, vat_rate, cost_price_ht, "
                                      "stock_reel, is_service, category) VALUES (?, ?, ?, ?, 12.0, 10.0, 20.0, 6.0, 5, 0, ?)"),
            { id, ref, label.isEmpty() ? QStringLiteral("Article ") + ref : label, barcode, category });
    }
    // The parent is not checked here; one test relies on that to store a variant under product 99,
    // which does not exist.
    void variant(qint64 parent, const QVariant& barcode, const QVariant& sku, int active = 1, const QString& size = QStringLiteral("M"))
    {
        conn().execute(QStringLiteral("INSERT INTO product_variants (parent_product_id, barcode, sku, size_label, color_label, is_active) "
                                      "VALUES (?, ?, ?, ?, 'Noir', ?)"),
            { parent, barcode, sku, size, active });
    }
    // Keeps the order of the list, since several tests check the sorting through it.
    QStringList refsOf(const QList<Product>& products)
    {
        QStringList refs;
        for (const Product& p : products)
            refs << p.ref;
        return refs;
    }
    // Returns SQLite's description of how it would run the statement, without running it. A step
    // that reads a whole table or index contains SCAN, one that goes through a key contains
    // SEARCH.
    QString plan(const QString& sql, const QVariantList& args)
    {
        QStringList details;
        for (const QVariantMap& row : conn().query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, args))
            details << row.value(QStringLiteral("detail")).toString();
        return details.join(QLatin1Char('|'));
    }
};

} // namespace

TEST(CatalogQueries, SearchIsLiteralAndOrderedByCategoryThenLabel)
{
    Catalogue t;
    // The label abc is the decoy for the search a_c below: it would match if the underscore stood
    // for any character.
    t.add(1, QStringLiteral("A1"), QStringLiteral("611000"), QStringLiteral("abc"), QStringLiteral("Zeta"));
    t.add(2, QStringLiteral("A2"), QVariant(), QStringLiteral("a_c 50%"), QStringLiteral("Alpha"));
    t.add(3, QStringLiteral("A3"), QVariant(), QStringLiteral("l'orange"), QStringLiteral("Alpha"));
    t.add(4, QStringLiteral("B4"), QVariant(), QStringLiteral("Bidon"), QStringLiteral("Alpha"));
    // A blank search lists everything. Alpha comes before Zeta, and inside Alpha the capital of
    // Bidon sorts ahead of the small letters of a_c and l'orange.
    EXPECT_EQ(t.refsOf(t.db->catalog().getProducts(QStringLiteral("   "))).join(QLatin1Char(',')).toStdString(), "B4,A2,A3,A1");
    // Wildcards and quotes typed by a cashier are plain characters.
    EXPECT_EQ(t.refsOf(t.db->catalog().getProducts(QStringLiteral("a_c"))).join(QLatin1Char(',')).toStdString(), "A2");
    EXPECT_EQ(t.refsOf(t.db->catalog().getProducts(QStringLiteral("50%"))).join(QLatin1Char(',')).toStdString(), "A2");
    // As a wildcard, the percent sign would return all four articles; as text it is found in one
    // label.
    EXPECT_EQ(t.db->catalog().getProducts(QStringLiteral("%")).size(), 1);
    EXPECT_EQ(t.refsOf(t.db->catalog().getProducts(QStringLiteral("l'or"))).join(QLatin1Char(',')).toStdString(), "A3");
    EXPECT_TRUE(t.db->catalog().getProducts(QStringLiteral("' OR 1=1 --")).isEmpty());
    // Case-insensitive for ASCII; ref and barcode are searched too.
    EXPECT_EQ(t.refsOf(t.db->catalog().getProducts(QStringLiteral("BIDON"))).join(QLatin1Char(',')).toStdString(), "B4");
    EXPECT_EQ(t.refsOf(t.db->catalog().getProducts(QStringLiteral("6110"))).join(QLatin1Char(',')).toStdString(), "A1");
}

TEST(CatalogQueries, BarcodeLookupUsesTheCandidateForms)
{
    Catalogue t;
    t.add(1, QStringLiteral("R-1"), QStringLiteral("  611234567890  "));      // 12 digits, stored with spaces
    t.add(2, QStringLiteral("R-2"), QStringLiteral("0123456789012"));         // stored with a leading zero
    t.add(3, QStringLiteral("Ref-Trois"), QStringLiteral("AbC-9"));
    t.add(4, QStringLiteral("R-4"), QStringLiteral("12567"));
    t.add(5, QStringLiteral("CAFÉ-01"), QString());
    t.add(6, QStringLiteral("thé-vert"), QString());
    struct Case {
        const char* typed;
        const char* ref; // empty: nothing found
    };
    // On a French AZERTY keyboard the unshifted keys &, é, (, - and è carry the digits 1, 2, 5, 6
    // and 7, so that case must lead to the stored 12567. SQLite's LOWER leaves accented letters
    // alone: CAFÉ-01 becomes cafÉ-01 while thé-vert stays as it is. Finding both from the
    // spellings below needs the accent tried as typed and also in small letters.
    const Case cases[] = {
        { "0611234567890", "R-1" }, // 13 digits with a leading 0 finds the 12 stored digits
        { "611234567890", "R-1" },
        { "123456789012", "R-2" },  // 12 digits find the code stored with a leading zero
        { "abc-9", "Ref-Trois" },   // other letter case
        { " REF-TROIS ", "Ref-Trois" },
        { "&é(-è", "R-4" },         // typed through AZERTY without shift
        { "6 1 1 2 3 4 5 6 7 8 9 0", "R-1" },
        { "CAFÉ-01", "CAFÉ-01" },   // accented capitals, typed as stored
        { "cafÉ-01", "CAFÉ-01" },
        { "THÉ-VERT", "thé-vert" },
        { "12567x", "" },
        { "   ", "" },
    };
    for (const Case& c : cases) {
        const std::optional<Product> found = t.db->catalog().getProductByBarcode(QString::fromUtf8(c.typed));
        // A missing product becomes an empty string, so hits and misses share one comparison; the
        // typed code is printed to tell which case failed.
        EXPECT_EQ(found ? found->ref.toStdString() : std::string(), c.ref) << c.typed;
    }
}

TEST(CatalogQueries, PackLookupNeedsARealPackAndExactCodes)
{
    Catalogue t;
    t.add(1, QStringLiteral("EAU-6"), QStringLiteral("611000000001"));
    // A pack is recognised only with more than one unit and a price above zero. The first article
    // meets both conditions, the second fails on quantity and the third on price.
    t.conn().execute(QStringLiteral("UPDATE products SET pack_barcode = 'PK-1', pack_qty = 6, pack_price_ttc = 30 WHERE id = 1"));
    t.add(2, QStringLiteral("EAU-1"), QStringLiteral("611000000002"));
    t.conn().execute(QStringLiteral("UPDATE products SET pack_barcode = 'PK-2', pack_qty = 1, pack_price_ttc = 30 WHERE id = 2"));
    t.add(3, QStringLiteral("PK-3"), QStringLiteral(" 611000000003"));
    t.conn().execute(QStringLiteral("UPDATE products SET pack_barcode = 'PK-3', pack_qty = 6, pack_price_ttc = 0 WHERE id = 3"));

    // The typed code is trimmed before it is compared, and isPack tells the caller that the pack
    // was scanned rather than the single article.
    const auto pack = t.db->catalog().getProductByBarcodeOrPack(QStringLiteral(" PK-1 "));
    ASSERT_TRUE(pack);
    EXPECT_TRUE(pack->isPack);
    EXPECT_EQ(pack->product.id, 1);
    EXPECT_FALSE(t.db->catalog().getProductByBarcodeOrPack(QStringLiteral("PK-2")));      // pack of one
    const auto plain = t.db->catalog().getProductByBarcodeOrPack(QStringLiteral("pk-3"));  // no pack price, found by its ref
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->isPack);
    EXPECT_EQ(plain->product.id, 3);
    // Only the typed side is trimmed in this lookup. getProductByBarcode is more lenient and finds
    // a code stored with spaces around it.
    EXPECT_FALSE(t.db->catalog().getProductByBarcodeOrPack(QStringLiteral("611000000003"))); // stored barcode has a space
    // The second article is still found by its own barcode, although its pack was turned down.
    ASSERT_TRUE(t.db->catalog().getProductByBarcodeOrPack(QStringLiteral("611000000002")));
    EXPECT_FALSE(t.db->catalog().getProductByBarcodeOrPack(QStringLiteral("0611000000002"))); // no candidate forms here
    EXPECT_FALSE(t.db->catalog().getProductByBarcodeOrPack(QString()));
}

TEST(CatalogQueries, VariantLookupAndListing)
{
    Catalogue t;
    t.add(1, QStringLiteral("TSHIRT"), QVariant());
    t.variant(1, QStringLiteral("VAR-001"), QStringLiteral("SKU-M"), 1, QStringLiteral("M"));
    t.variant(1, QStringLiteral("VAR-002"), QStringLiteral("SKU-L"), 0, QStringLiteral("L"));
    t.variant(99, QStringLiteral("VAR-ORPHAN"), QVariant(), 1, QStringLiteral("S"));
    // The SKU works as a code too, with the same tolerance for spaces and letter case as the
    // barcode.
    const auto bySku = t.db->catalog().getVariantByBarcode(QStringLiteral(" sku-m "));
    ASSERT_TRUE(bySku);
    EXPECT_EQ(bySku->parent.ref.toStdString(), "TSHIRT");
    EXPECT_EQ(bySku->variant.size_label.toStdString(), "M");
    ASSERT_TRUE(t.db->catalog().getVariantByBarcode(QStringLiteral("var-001")));
    EXPECT_FALSE(t.db->catalog().getVariantByBarcode(QStringLiteral("VAR-002")));    // inactive
    EXPECT_FALSE(t.db->catalog().getVariantByBarcode(QStringLiteral("VAR-ORPHAN"))); // parent gone
    EXPECT_FALSE(t.db->catalog().getVariantByBarcode(QStringLiteral(" ")));

    const QList<ProductVariant> all = t.db->catalog().getVariantsForProduct(1);
    ASSERT_EQ(all.size(), 2);
    // The inactive L is part of the full listing, and comes ahead of M; passing true keeps the
    // active variants alone.
    EXPECT_EQ(all[0].size_label.toStdString(), "L");
    EXPECT_EQ(t.db->catalog().getVariantsForProduct(1, true).size(), 1);

    // A code with accented capitals, typed as stored.
    t.variant(1, QStringLiteral("ROBE-ÉTÉ-S"), QStringLiteral("SKU-S"), 1, QStringLiteral("S"));
    const auto accented = t.db->catalog().getVariantByBarcode(QStringLiteral("ROBE-ÉTÉ-S"));
    ASSERT_TRUE(accented);
    EXPECT_EQ(accented->variant.size_label.toStdString(), "S");
}

// The SQL is spelled out here rather than taken from the store, so the check speaks for the store
// only as long as both texts agree.
TEST(CatalogQueries, CodeLookupsNeverScanTheirTables)
{
    Catalogue t;
    // Two candidate forms for each of two columns. The values do not matter, as the statements are
    // only explained.
    const QVariantList two = { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b") };
    // SQLite can answer an OR through indexes only if both sides have one. An index must also be
    // built on the very expression used, LOWER(TRIM(...)); if either is lost, the whole table is
    // read on every scan of a code.
    const QString products = t.plan(QStringLiteral("SELECT * FROM products WHERE LOWER(TRIM(barcode)) IN (?, ?) OR LOWER(TRIM(ref)) IN (?, ?) LIMIT 1"), two);
    EXPECT_FALSE(products.contains(QLatin1String("SCAN"))) << products.toStdString();
    EXPECT_TRUE(products.contains(QLatin1String("idx_products_barcode_key"))) << products.toStdString();
    const QString variants = t.plan(QStringLiteral("SELECT * FROM product_variants WHERE is_active = 1 AND "
                                                   "(LOWER(TRIM(barcode)) IN (?, ?) OR LOWER(TRIM(sku)) IN (?, ?)) LIMIT 1"),
        two);
    EXPECT_FALSE(variants.contains(QLatin1String("SCAN"))) << variants.toStdString();
    // The ref is compared here without TRIM, which is a different expression from the one above
    // and needs an index of its own. ?1 is used twice but bound once.
    const QString exact = t.plan(QStringLiteral("SELECT * FROM products WHERE barcode = ?1 OR LOWER(ref) = LOWER(?1) LIMIT 1"), { QStringLiteral("a") });
    EXPECT_FALSE(exact.contains(QLatin1String("SCAN"))) << exact.toStdString();
    const QString pack = t.plan(QStringLiteral("SELECT * FROM products WHERE pack_barcode = ? AND pack_qty > 1 AND pack_price_ttc > 0 LIMIT 1"), { QStringLiteral("a") });
    EXPECT_FALSE(pack.contains(QLatin1String("SCAN"))) << pack.toStdString();
}

TEST(CatalogQueries, LowStockRules)
{
    Catalogue t;
    SqliteConnection& c = t.conn();
    t.add(1, QStringLiteral("ZERO-ALERT-1"), QVariant());
    // Stock 1 is above an alert level of 0, so this one stays out; the next article, at 0, has
    // reached its level and is listed.
    c.execute(QStringLiteral("UPDATE products SET stock_reel = 1, min_stock_alert = 0 WHERE id = 1"));
    t.add(2, QStringLiteral("ZERO-ALERT-0"), QVariant());
    c.execute(QStringLiteral("UPDATE products SET stock_reel = 0, min_stock_alert = 0, supplier_id = 7 WHERE id = 2"));
    t.add(3, QStringLiteral("AT-ALERT"), QVariant());
    // Stock equal to the alert level already counts as low.
    c.execute(QStringLiteral("UPDATE products SET stock_reel = 5, min_stock_alert = 5 WHERE id = 3"));
    t.add(4, QStringLiteral("SERVICE"), QVariant());
    // A service is left out even with negative stock.
    c.execute(QStringLiteral("UPDATE products SET stock_reel = -3, is_service = 1 WHERE id = 4"));
    t.add(5, QStringLiteral("NEG"), QVariant());
    c.execute(QStringLiteral("UPDATE products SET stock_reel = -2, supplier_id = 7 WHERE id = 5"));
    // The lowest stock comes first: -2, 0, then 5.
    EXPECT_EQ(t.refsOf(t.db->catalog().getLowStockProducts()).join(QLatin1Char(',')).toStdString(), "NEG,ZERO-ALERT-0,AT-ALERT");
    EXPECT_EQ(t.refsOf(t.db->catalog().getLowStockProducts(7)).join(QLatin1Char(',')).toStdString(), "NEG,ZERO-ALERT-0");
}

TEST(CatalogQueries, CategoryNames)
{
    Catalogue t;
    t.conn().execute(QStringLiteral("DELETE FROM categories"));
    // The entry "Tous" heads the list even when there is no category at all.
    EXPECT_EQ(t.db->catalog().getCategories(), QStringList { QStringLiteral("Tous") });
    // Once trimmed, this name equals the heading and adds nothing. The small-letter tous of the
    // next article is another name and is kept.
    t.add(1, QStringLiteral("A"), QVariant(), QString(), QStringLiteral(" Tous "));
    t.add(2, QStringLiteral("B"), QVariant(), QString(), QStringLiteral("tous"));
    t.add(3, QStringLiteral("C"), QVariant(), QString(), QStringLiteral("Épicerie"));
    t.add(4, QStringLiteral("D"), QVariant(), QString(), QStringLiteral("Boissons"));
    // Both NULL and 0 as parent mark a top-level category. Sous has a parent and is left out, the
    // blank name is dropped, and Boissons, which an article also uses, appears once.
    t.conn().execute(QStringLiteral("INSERT INTO categories (name, parent_id) VALUES ('Boissons', NULL), ('Zoo', 0), ('Sous', 3), ('  ', NULL)"));
    // After the heading, names sort by character code: capitals, then small letters, then the
    // accented É.
    EXPECT_EQ(t.db->catalog().getCategories().join(QLatin1Char(',')).toStdString(), "Tous,Boissons,Zoo,tous,Épicerie");
}

TEST(CatalogQueries, ProductsByIdsReadsOnlyTheNamedOnesAcrossChunks)
{
    Catalogue t;
    for (qint64 id = 1; id <= 1200; ++id)
        t.add(id, QStringLiteral("R%1").arg(id), QVariant());
    // An empty list of ids must give no product, not the whole catalogue.
    EXPECT_TRUE(t.db->catalog().getProductsByIds({}).isEmpty());
    // Duplicates and unknown ids are harmless; more ids than one statement may bind still all come back.
    QList<qint64> ids { 7, 7, 999999, 3 };
    for (qint64 id = 100; id <= 1150; ++id)
        ids << id;
    const QList<Product> products = t.db->catalog().getProductsByIds(ids);
    // Ids 100 to 1150 make 1051 products, and 3 and 7 add two. The second 7 adds no row and 999999
    // matches none.
    EXPECT_EQ(products.size(), 2 + 1051);
    QSet<qint64> seen;
    for (const Product& p : products)
        seen.insert(p.id);
    // Id 1150, the last one asked for, shows that the end of the list was read; 99 exists but was
    // not asked for.
    EXPECT_TRUE(seen.contains(3) && seen.contains(7) && seen.contains(1150) && !seen.contains(99));
}
