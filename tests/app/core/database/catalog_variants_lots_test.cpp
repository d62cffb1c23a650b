/*
 * Checks how the catalogue store saves product variants in batches and upserts product lots. A
 * batch matches each variant to a stored row by id, barcode or labels, then brings the parent's
 * stock and has_variants flag in line; the tests read those two columns straight from the products
 * table. Two tests show that a barcode held by another variant stops the save and leaves the
 * stored rows as they were. Lots are matched by number within a warehouse, and the last test
 * covers the list of those about to expire.
 */
#include <gtest/gtest.h>

#include "database_test_support.h"
#include "utils/iso_date_time.h"
#include "core/database/catalog_store.h"

namespace {

// Sets neither id nor parent product, so the batch has to settle both unless a test fills them in.
ProductVariant variant(const QString& size, const QString& color, double stock, std::optional<QString> barcode = std::nullopt, bool active = true)
{
    ProductVariant v;
    v.size_label = size;
    v.color_label = color;
    v.stock_reel = stock;
    v.barcode = barcode;
    v.is_active = active;
    return v;
}

// Expiry is midnight of the day that many days from today; a negative number gives a lot already
// expired.
ProductLot lot(const QString& number, qint64 warehouse, int expiresInDays, double qty)
{
    ProductLot l;
    l.product_id = 1;
    l.warehouse_id = warehouse;
    l.lot_number = number;
    l.expiry_date = QDateTime(QDate::currentDate().addDays(expiresInDays), QTime(0, 0));
    l.created_at = QDateTime::currentDateTime();
    l.qty_remaining = qty;
    return l;
}

struct Catalogue : TempDatabase {
    Catalogue()
    {
        conn().execute(QStringLiteral("DELETE FROM products"));
        insertProduct(conn(), 1, QStringLiteral("TSHIRT"), 0);
        insertProduct(conn(), 2, QStringLiteral("POLO"), 0);
    }
    // Gives the stored stock and has_variants flag of a product, which must exist because first()
    // needs a row.
    std::pair<double, qint64> parent(qint64 id)
    {
        const QVariantMap row = conn().query(QStringLiteral("SELECT stock_reel, has_variants FROM products WHERE id = ?"), { id }).first();
        return { row.value(QStringLiteral("stock_reel")).toDouble(), row.value(QStringLiteral("has_variants")).toLongLong() };
    }
};

} // namespace

TEST(CatalogVariantsLots, BatchSaveMatchesExistingRowsAndSumsActiveStock)
{
    Catalogue t;
    ProductVariant foreign = variant(QStringLiteral("S"), QStringLiteral("Bleu"), 4, QStringLiteral("VAR-9"));
    foreign.parent_product_id = 2;
    const QList<ProductVariant> polo = t.db->catalog().saveProductVariantsBatch(2, { foreign, variant(QStringLiteral("m"), QStringLiteral("Rouge"), 1) });
    EXPECT_EQ(t.parent(2), (std::pair<double, qint64> { 5.0, 1 }));

    ProductVariant stray = variant(QStringLiteral("L"), QStringLiteral("Noir"), 5);
    stray.parent_product_id = 2; // saved under the batch's product all the same
    // The first variant has the labels of a POLO variant but no barcode, so it becomes a new row.
    // The second carries VAR-9 in another form and takes over the POLO row that holds it. The
    // inactive one is saved as well.
    const QList<ProductVariant> saved = t.db->catalog().saveProductVariantsBatch(1,
        { variant(QStringLiteral("M "), QStringLiteral("rouge"), 2), variant(QStringLiteral("XL"), QStringLiteral("Blanc"), 3, QStringLiteral(" var-9 ")),
            stray, variant(QStringLiteral("XS"), QStringLiteral("Gris"), 50, std::nullopt, false) });
    ASSERT_EQ(saved.size(), 4);
    for (const ProductVariant& v : saved) {
        EXPECT_TRUE(v.id.has_value());
        EXPECT_EQ(v.parent_product_id, 1);
    }
    EXPECT_EQ(saved[1].id, polo[0].id); // found by barcode in another product and moved here
    // Two POLO rows plus four saved variants, less the one that moved, make five.
    EXPECT_EQ(t.count(QStringLiteral("product_variants")), 5); // labels match within one product only
    // Active stock is 2 + 3 + 5 = 10; the 50 pieces of the inactive variant are not counted.
    EXPECT_EQ(t.parent(1), (std::pair<double, qint64> { 10.0, 1 }));
    EXPECT_EQ(t.parent(2), (std::pair<double, qint64> { 1.0, 1 })); // the product that lost a variant is recomputed

    // Same labels within the same product update the row instead of adding one.
    t.db->catalog().saveProductVariantsBatch(1, { variant(QStringLiteral(" m"), QStringLiteral("ROUGE "), 7) });
    EXPECT_EQ(t.count(QStringLiteral("product_variants")), 5);
    // M goes from 2 to 7 and the variants absent from this batch keep their stock: 7 + 3 + 5 = 15.
    EXPECT_EQ(t.parent(1), (std::pair<double, qint64> { 15.0, 1 }));

    for (const ProductVariant& v : saved)
        t.db->catalog().deleteProductVariant(*v.id);
    // With the last variant gone, the flag is cleared along with the stock.
    EXPECT_EQ(t.parent(1), (std::pair<double, qint64> { 0.0, 0 }));
    t.db->catalog().deleteProductVariant(4242); // nothing to delete
}

TEST(CatalogVariantsLots, ABatchWithATakenBarcodeSavesNothing)
{
    Catalogue t;
    const QList<ProductVariant> first = t.db->catalog().saveProductVariantsBatch(2, { variant(QStringLiteral("S"), QStringLiteral("Bleu"), 4, QStringLiteral("VAR-1")) });
    ProductVariant clash = variant(QStringLiteral("L"), QStringLiteral("Vert"), 1, QStringLiteral("VAR-1"));
    // Having an id, the variant is not matched by barcode as VAR-9 was above, so it collides with
    // the holder instead of taking over its row.
    clash.id = 500; // an id no row has yet, with another variant's barcode
    // The valid variant comes first in the batch, so finding no trace of it proves that the whole
    // batch was undone.
    EXPECT_THROW(t.db->catalog().saveProductVariantsBatch(1, { variant(QStringLiteral("M"), QStringLiteral("Noir"), 3), clash }), SqliteError);
    EXPECT_EQ(t.count(QStringLiteral("product_variants")), 1);
    EXPECT_EQ(t.db->catalog().getVariantsForProduct(2).first().id, first.first().id); // the holder is untouched
    EXPECT_EQ(t.parent(1), (std::pair<double, qint64> { 0.0, 0 }));
}

// The editor shows the refusal as it comes: the staff read which code is taken, in French.
TEST(CatalogVariantsLots, AStoredVariantGivenAnotherVariantsBarcodeIsRefusedInPlainFrench)
{
    Catalogue t;
    t.db->catalog().saveProductVariantsBatch(2, { variant(QStringLiteral("S"), QStringLiteral("Bleu"), 4, QStringLiteral("6110000001234")) });
    ProductVariant mine = t.db->catalog().saveProductVariantsBatch(1, { variant(QStringLiteral("M"), QStringLiteral("Noir"), 3) }).first();
    // This variant is already stored and has its id, so the new barcode is a conflict and not a
    // way to find a row.
    mine.barcode = QStringLiteral("6110000001234");
    try {
        t.db->catalog().saveProductVariantsBatch(1, { mine });
        // Without this line the test would pass when nothing is thrown, as the message is checked
        // only in the handler.
        ADD_FAILURE() << "the taken barcode was saved";
    } catch (const SqliteError& error) {
        // The product named is the one whose variant holds the code, not the one being edited.
        EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("Le code-barres 6110000001234 est déjà celui d'une autre variante (Article POLO)."));
    }
    EXPECT_FALSE(t.db->catalog().getVariantsForProduct(1).first().barcode);
}

TEST(CatalogVariantsLots, LotsAreMatchedByNumberPerWarehouse)
{
    Catalogue t;
    try {
        // A number made of spaces is refused as an invalid argument, before it could match or
        // create a lot.
        t.db->catalog().upsertProductLot(lot(QStringLiteral("   "), 1, 10, 1));
        ADD_FAILURE();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Le numéro de lot ne peut pas être vide.");
    }
    const qint64 a = t.db->catalog().upsertProductLot(lot(QStringLiteral("L-001"), 1, 10, 5));
    // Spaces and letter case do not count, so this is the same lot. Its quantity is replaced,
    // giving 8 and not 5 + 8 = 13.
    EXPECT_EQ(t.db->catalog().upsertProductLot(lot(QStringLiteral(" l-001 "), 1, 12, 8)), a);
    const qint64 other = t.db->catalog().upsertProductLot(lot(QStringLiteral("L-001"), 2, 10, 3));
    EXPECT_NE(other, a);
    EXPECT_EQ(t.count(QStringLiteral("product_lots")), 2);
    EXPECT_DOUBLE_EQ(t.conn().scalar(QStringLiteral("SELECT qty_remaining FROM product_lots WHERE id = ?"), { a }).toDouble(), 8.0);
    ProductLot byId = lot(QStringLiteral("L-777"), 1, 5, 2);
    // No row has id 77 yet; the lot is created under the id it brings.
    byId.id = 77;
    EXPECT_EQ(t.db->catalog().upsertProductLot(byId), 77);
    EXPECT_EQ(t.conn().scalar(QStringLiteral("SELECT lot_number FROM product_lots WHERE id = 77")).toString().toStdString(), "L-777");
}

TEST(CatalogVariantsLots, ExpiringLotsIncludeTheExpiredWithStockLeft)
{
    Catalogue t;
    t.db->catalog().upsertProductLot(lot(QStringLiteral("EXPIRED"), 1, -3, 1));
    t.db->catalog().upsertProductLot(lot(QStringLiteral("SOON"), 1, 30, 1));
    // One day past the 30-day limit, to pin down the boundary that SOON just meets.
    t.db->catalog().upsertProductLot(lot(QStringLiteral("LATER"), 1, 31, 1));
    t.db->catalog().upsertProductLot(lot(QStringLiteral("EMPTY"), 1, 1, 0));
    QStringList numbers;
    for (const ProductLot& l : t.db->catalog().getExpiringLots(30))
        numbers << l.lot_number;
    EXPECT_EQ(numbers.join(QLatin1Char(',')).toStdString(), "EXPIRED,SOON");
    // A range of 36500 days takes in LATER too, but EMPTY stays out because nothing remains of it.
    EXPECT_EQ(t.db->catalog().getExpiringLots(36500).size(), 3);
}
