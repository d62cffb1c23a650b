/*
 * Checks what the catalogue, people and stock stores return from rows written with plain SQL. The
 * first tests look at customer search: which columns it covers, how blank text behaves, and how
 * digits are compared when phones are stored and typed in different forms. The others cover
 * missing ids, sort order, a dropped table, and rows with awkward values. Most tests that need
 * exact lists empty the seeded table first, and the lists are compared as joined names or by
 * position, so order is part of what is checked.
 */
#include <gtest/gtest.h>

#include "database_test_support.h"
#include "core/database/people_store.h"
#include "core/database/stock_store.h"
#include "core/database/catalog_store.h"

namespace {

void insertCustomer(SqliteConnection& conn, qint64 id, const QString& name, const QString& phone, const QString& ice,
    const QString& email = QString())
{
    conn.execute(QStringLiteral("INSERT INTO customers (id, name, phone, email, ice, is_particulier) VALUES (?, ?, ?, ?, ?, 0)"),
        { id, name, phone, email, ice });
}

// Keeps the order of the records, so comparing the joined names checks the sorting as well as the
// content. It works for any record type with a name member that fits a QString.
template <typename Record>
QStringList names(const QList<Record>& records)
{
    QStringList result;
    for (const Record& record : records)
        result << record.name;
    return result;
}

} // namespace

TEST(CatalogReads, CustomerSearchMatchesNamePhoneAndIceOnly)
{
    TempDatabase t;
    SqliteConnection& conn = t.conn();
    insertCustomer(conn, 1, QStringLiteral("Zineb"), QStringLiteral("0612345678"), QStringLiteral("001234567000089"));
    insertCustomer(conn, 2, QStringLiteral("Amine"), QStringLiteral("0522000000"), QStringLiteral("002000000000011"),
        QStringLiteral("amine@exemple.ma"));
    insertCustomer(conn, 3, QStringLiteral("Karim"), QStringLiteral("0706123456"), QString());
    // Blank text means no filter. The rows went in as 1, 2, 3 but come back by name, so the order
    // does not come from the ids.
    for (const QString& blank : { QString(), QStringLiteral("   ") })
        EXPECT_EQ(names(t.db->people().getCustomers(blank)).join(QLatin1Char(',')).toStdString(), "Amine,Karim,Zineb");
    // The spaces around the text are dropped and the match may start anywhere: customer 1 has 06
    // at the start of the phone, customer 3 has it after "07".
    EXPECT_EQ(names(t.db->people().getCustomers(QStringLiteral(" 06 "))).join(QLatin1Char(',')).toStdString(), "Karim,Zineb");
    // These digits occur only in the middle of customer 1's ICE, 001234567000089.
    EXPECT_EQ(names(t.db->people().getCustomers(QStringLiteral("4567000"))).join(QLatin1Char(',')).toStdString(), "Zineb");
    // Customer 2's email contains this text, so an empty result shows that the email column is not
    // searched.
    EXPECT_TRUE(t.db->people().getCustomers(QStringLiteral("exemple.ma")).isEmpty());
    // Outside text is bound, never spliced: quotes and wildcards are just characters.
    EXPECT_TRUE(t.db->people().getCustomers(QStringLiteral("' OR 1=1 --")).isEmpty());
}

TEST(CatalogReads, CustomerSearchFindsAPhoneHoweverItsDigitsAreWritten)
{
    // The cashier types a number as the customer says it, with or without spaces, or on an
    // Arabic keyboard: a phone stored another way must still come up, or a second customer is
    // created for the same person.
    TempDatabase t;
    SqliteConnection& conn = t.conn();
    insertCustomer(conn, 1, QStringLiteral("Samir"), QStringLiteral("0661 22 33 44"), QString());
    insertCustomer(conn, 2, QStringLiteral("Nadia"), QStringLiteral("06.70.12.34.56"), QString());
    // This phone is 0699-112233 in Arabic-Indic digits. Its separator and its digits both have to
    // be normalised before a plain 0699112233 can match.
    insertCustomer(conn, 3, QStringLiteral("Omar"), QStringLiteral("\u0660\u0666\u0669\u0669-\u0661\u0661\u0662\u0662\u0663\u0663"), QString());
    insertCustomer(conn, 4, QStringLiteral("Atlas"), QStringLiteral("0522000000"), QStringLiteral("001525486000078"));
    struct Case {
        QString typed;
        const char* found;
    };
    // Both sides are reduced to plain digits: "06 61 22" becomes 066122, which is found inside
    // 0661223344. The U+06F0 range is a second set of Arabic-script digits, and the case with
    // seven of the first set reads 1525486, part of an ICE and not of a phone. In the last case
    // 066199 must match as a whole; its first group alone would have found customer 1.
    const QList<Case> cases{
        { QStringLiteral("0661223344"), "Samir" },
        { QStringLiteral("06 61 22"), "Samir" },
        { QStringLiteral("\u0660\u0666\u0666\u0661 \u0662\u0662"), "Samir" },
        { QStringLiteral("0670-12-34"), "Nadia" },
        { QStringLiteral("0699112233"), "Omar" },
        { QStringLiteral("\u06F0\u06F6\u06F9\u06F9"), "Omar" },
        { QStringLiteral("\u0661\u0665\u0662\u0665\u0664\u0668\u0666"), "Atlas" },
        { QStringLiteral("0661 99"), "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(t.db->people().getCustomers(c.typed)).join(QLatin1Char(',')).toStdString(), c.found) << c.typed.toStdString();
}

TEST(CatalogReads, ProductsCategoriesAndWarehouses)
{
    TempDatabase t;
    SqliteConnection& conn = t.conn();
    conn.execute(QStringLiteral("DELETE FROM products"));
    insertProduct(conn, 900000123, QStringLiteral("TMP-1"));
    EXPECT_FALSE(t.db->catalog().getProductById(424242).has_value());
    ASSERT_TRUE(t.db->catalog().getProductById(900000123).has_value());
    EXPECT_EQ(t.db->catalog().getProductById(900000123)->ref, QStringLiteral("TMP-1"));

    conn.execute(QStringLiteral("DELETE FROM categories"));
    // The display order decides first and the name breaks ties: -1 puts Beta ahead, then Alpha and
    // Zeta share 0.
    conn.execute(QStringLiteral("INSERT INTO categories (id, name, display_order) VALUES (1, 'Zeta', 0), (2, 'Alpha', 0), (3, 'Beta', -1)"));
    EXPECT_EQ(names(t.db->catalog().getAllCategoriesList()).join(QLatin1Char(',')).toStdString(), "Beta,Alpha,Zeta");
    EXPECT_EQ(t.db->catalog().getCategoryById(2)->name, QStringLiteral("Alpha"));
    EXPECT_FALSE(t.db->catalog().getCategoryById(99).has_value());

    conn.execute(QStringLiteral("DROP TABLE warehouses"));
    // Reading the list without its table gives an empty result, and the table exists again
    // afterwards, as the count of 1 below shows.
    EXPECT_TRUE(t.db->stock().getWarehouses().isEmpty());
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'warehouses'")).toInt(), 1);
}

TEST(CatalogReads, ARowNoProductCanBeReadFromIsLeftOutNotTheWholeCatalogue)
{
    TempDatabase t;
    SqliteConnection& conn = t.conn();
    conn.execute(QStringLiteral("DELETE FROM products"));
    insertProduct(conn, 1, QStringLiteral("A"));
    insertProduct(conn, 2, QStringLiteral("B"));
    insertProduct(conn, 3, QStringLiteral("C"));
    // The value is far beyond what a 64-bit integer can hold, so SQLite keeps it as a
    // floating-point number. Only product 2 becomes unreadable; its neighbours on both sides must
    // still be listed.
    conn.execute(QStringLiteral("UPDATE products SET is_service = 8e88 WHERE id = 2"));
    const QList<Product> all = t.db->catalog().getAllProducts();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all.at(0).id, 1);
    EXPECT_EQ(all.at(1).id, 3);
}

TEST(CatalogReads, WholeCatalogueReadsLikeTheProductReader)
{
    TempDatabase t;
    SqliteConnection& conn = t.conn();
    conn.execute(QStringLiteral("DELETE FROM products"));
    insertProduct(conn, 1, QStringLiteral("PLAIN"));
    // The rows mix the forms a stored product can take: codes with spaces around them, the word
    // NULL as text, numbers held as text with a decimal comma, real NULLs, and both relative and
    // absolute image paths.
    conn.execute(QStringLiteral("INSERT INTO products (id, ref, label, barcode, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, "
                                "is_service, category, subcategory, image_path, supplier_id, warehouse_id, kitchen_station, is_86, "
                                "pack_barcode, pack_qty, track_imei) VALUES "
                                "(2, ' R2 ', 'L2', '  NULL ', 10, 8, 10, 5, 3.5, 1, 'Boissons', 'Eaux', "
                                "'assets/images/products/x.jpg', 4, NULL, 'bar', 1, ' 6111 ', 6, 2), "
                                "(3, 'R3', 'L3', '611', '12,5', '10', 20, 5, '7', 0, 'C', NULL, '/img/a.png', NULL, 2, NULL, 0, "
                                "NULL, 0, 1)"));
    const QList<Product> all = t.db->catalog().getAllProducts();
    ASSERT_EQ(all.size(), 3);
    for (const Product& product : all) {
        // The two read paths are compared with each other, not with fixed values. A change in how
        // one of them cleans or converts a column has to be made in the other too, or the same
        // product would differ between the list and a single lookup.
        const std::optional<Product> single = t.db->catalog().getProductById(product.id);
        ASSERT_TRUE(single.has_value());
        EXPECT_EQ(product.toMap(), single->toMap()) << product.id;
    }
}
