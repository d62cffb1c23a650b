/*
 * Checks the size and colour grid from which a cashier picks one variant of a product. Hand-made
 * variants go into a real dialog, and the tests read the outcome back from its matrix cells, its
 * chosen variant and its labelled widgets. The cart and the saved settings come from the shared
 * cart fixture and feed into the badges, so a test must fill the ticket and save the settings
 * before it opens the dialog it inspects. Swatch colours and size ranks are tested directly
 * through static functions, without a dialog.
 */
#include <QTableView>

#include "cart_panel_fixture.h"
#include "config/app_theme.h"
#include "views/widgets/variant_matrix_model.h"
#include "views/widgets/variant_matrix_picker_dialog.h"

namespace {

// The parent id 50 matches the fixture's T-shirt, so these variants can be added to the cart under
// that product. An absent hex code leaves the swatch to be worked out from the colour name.
ProductVariant variant(std::optional<qint64> id, const QString& size, const QString& colour, double stock,
                       const std::optional<QString>& hex = std::nullopt, bool active = true)
{
    ProductVariant v;
    v.id = id;
    v.parent_product_id = 50;
    v.size_label = size;
    v.color_label = colour;
    v.color_hex = hex;
    v.stock_reel = stock;
    v.is_active = active;
    return v;
}

class VariantMatrixTest : public CartViewTest {
protected:
    Product tshirt = product(50, QStringLiteral("T-shirt coton bio"), 149, 0);

    void SetUp() override
    {
        CartViewTest::SetUp();
        tshirt.hasVariants = true;
        window->show();
    }

    // The dialog is shown without blocking, so the test can go on to inspect and tap it. It is
    // also a child of the window, so the returned pointer must be gone before the window is
    // destroyed.
    std::unique_ptr<VariantMatrixPickerDialog> open(const QList<ProductVariant>& variants)
    {
        auto d = std::make_unique<VariantMatrixPickerDialog>(tshirt, variants, window.get());
        d->QDialog::show();
        return d;
    }
};

TEST_F(VariantMatrixTest, SizesSortByRankAndColoursKeepTheirOrder)
{
    // Letter sizes come first, then numeric ones by value, then labels with no known rank. The
    // comma inside "40,5" belongs to that one size, so six sizes read as seven pieces once joined.
    EXPECT_EQ(VariantMatrixPickerDialog::sortedSizes({ QStringLiteral("XL"), QStringLiteral("38"), QStringLiteral("S"), QStringLiteral("M"),
                                                       QStringLiteral("40,5"), QStringLiteral("Enfant") })
                  .join(u',')
                  .toStdString(),
              "S,M,XL,38,40,5,Enfant");
    // A decimal comma is understood, and the half size still gets a whole number as its rank.
    EXPECT_EQ(VariantMatrixPickerDialog::sizeRank(QStringLiteral("38,5")), 1385);
    // Variant 2 has empty labels and lands under Unique and Standard. Variant 6 is inactive, so
    // neither XS nor Vert gets a row or column. Colours keep the order in which they first appear:
    // Rouge, Standard, Bleu marine.
    auto d = open({ variant(1, QStringLiteral("M"), QStringLiteral("Rouge"), 3), variant(2, QString(), QString(), 1),
                    variant(3, QStringLiteral("S"), QStringLiteral("Bleu marine"), 2), variant(4, QStringLiteral("S"), QStringLiteral("Rouge"), 9),
                    variant(5, QStringLiteral("M"), QStringLiteral("Rouge"), 7), variant(6, QStringLiteral("XS"), QStringLiteral("Vert"), 1, std::nullopt, false) });
    EXPECT_EQ(d->matrix()->sizes().join(u',').toStdString(), "S,M,Unique");
    EXPECT_EQ(d->matrix()->colours().join(u',').toStdString(), "Rouge,Standard,Bleu marine");
    // Two variants of M / Rouge: the later one takes the cell.
    EXPECT_EQ(d->matrix()->cellAt(1, 0)->variant->id, 5);
    EXPECT_EQ(d->matrix()->cellAt(1, 0)->identity.toStdString(), "variant_cell_5");
    // Row S, column Standard has no variant, yet the cell itself exists and can be read.
    EXPECT_FALSE(d->matrix()->cellAt(0, 1)->variant.has_value());
    picture(d.get(), QStringLiteral("variant_matrix_three_sizes_three_colours"));
}

TEST_F(VariantMatrixTest, StockBadgesFollowTheTicketAndTheSettings)
{
    save([](SettingsUpdate& u) { u.lowStockThreshold = 5; });
    ProductVariant sold = variant(10, QStringLiteral("M"), QStringLiteral("Noir"), 3);
    // Three units on the ticket use up the stock of 3, so the badge shows what is left to sell, 3
    // - 3 = 0, and not the stored stock.
    ASSERT_TRUE(cart().addVariantProduct(tshirt, sold));
    ASSERT_TRUE(cart().addVariantProduct(tshirt, sold));
    ASSERT_TRUE(cart().addVariantProduct(tshirt, sold));
    // The threshold of 5 is inclusive: a stock of 5 counts as low, 5.5 does not.
    auto d = open({ sold, variant(11, QStringLiteral("L"), QStringLiteral("Noir"), 5), variant(12, QStringLiteral("XL"), QStringLiteral("Noir"), 5.5) });
    EXPECT_EQ(d->matrix()->cellAt(0, 0)->badge.toStdString(), "0");
    EXPECT_TRUE(d->matrix()->cellAt(0, 0)->outOfStock);
    EXPECT_FALSE(d->matrix()->cellAt(0, 0)->blocked);
    EXPECT_TRUE(d->matrix()->cellAt(1, 0)->low);
    EXPECT_EQ(d->matrix()->cellAt(1, 0)->badge.toStdString(), "5 dispo");
    EXPECT_FALSE(d->matrix()->cellAt(2, 0)->low);
    EXPECT_EQ(d->matrix()->cellAt(2, 0)->badge.toStdString(), "5.5 dispo");
    d->tapCell(0, 0); // allowed while negative stock is allowed
    ASSERT_TRUE(d->chosen().has_value());
    EXPECT_EQ(d->chosen()->id, 10);

    // The dialog opened next must see these settings, so they are saved first. The same sold-out
    // cell now turns from merely out of stock to blocked.
    save([](SettingsUpdate& u) {
        u.preventNegativeInventory = true;
        u.lowStockThreshold = 0;
    });
    auto blocked = open({ sold, variant(11, QStringLiteral("L"), QStringLiteral("Noir"), 5) });
    EXPECT_TRUE(blocked->matrix()->cellAt(0, 0)->blocked);
    EXPECT_FALSE(blocked->matrix()->cellAt(1, 0)->low);
    // Tapping a blocked cell chooses nothing and leaves the dialog open for another pick.
    blocked->tapCell(0, 0);
    EXPECT_FALSE(blocked->chosen().has_value());
    EXPECT_TRUE(blocked->isVisible());
    EXPECT_EQ(labelText(blocked.get(), QStringLiteral("variantMatrixLegendOut")).endsWith(QStringLiteral("Rupture (bloqué)")), true);
    picture(blocked.get(), QStringLiteral("variant_matrix_blocked_cell"));

    // A service has no stock limit: the three units still on the ticket are not taken off, and the
    // badge stays at 3.
    tshirt.isService = 1;
    auto service = open({ sold });
    EXPECT_FALSE(service->matrix()->cellAt(0, 0)->outOfStock);
    EXPECT_EQ(service->matrix()->cellAt(0, 0)->badge.toStdString(), "3 dispo");
}

TEST_F(VariantMatrixTest, SwatchesFromCodesOrNames)
{
    // Gives the colour as hex with alpha first, so an opaque colour starts with FF.
    const auto argb = [](const QString& label, const std::optional<QString>& code) {
        return QString::number(VariantMatrixPickerDialog::resolveSwatchColor(label, code).rgba(), 16).toUpper().toStdString();
    };
    // A code is accepted with or without the hash. Eight digits carry their own alpha, here 80,
    // while six are taken as opaque.
    EXPECT_EQ(argb(QStringLiteral("Noir"), QStringLiteral("#1a2b3c")), "FF1A2B3C");
    EXPECT_EQ(argb(QStringLiteral("Noir"), QStringLiteral("1a2b3c")), "FF1A2B3C");
    EXPECT_EQ(argb(QStringLiteral("Noir"), QStringLiteral("801a2b3c")), "801A2B3C");
    // Five digits, or six with a letter outside hex, are no valid code, so the colour name decides
    // instead.
    EXPECT_EQ(argb(QStringLiteral("Noir"), QStringLiteral("12345")), "FF111827");
    EXPECT_EQ(argb(QStringLiteral("Noir"), QStringLiteral("12345g")), "FF111827");
    EXPECT_EQ(argb(QStringLiteral("Bleu marine"), std::nullopt), "FF1E3A8A");
    // Corail and Orange both contain the letters "or", and must still get orange rather than the
    // gold of Or and Doré.
    EXPECT_EQ(argb(QStringLiteral("Corail"), std::nullopt), "FFEA580C");
    EXPECT_EQ(argb(QStringLiteral("Orange"), std::nullopt), "FFEA580C");
    EXPECT_EQ(argb(QStringLiteral("Or"), std::nullopt), "FFEAB308");
    EXPECT_EQ(argb(QStringLiteral("Doré"), std::nullopt), "FFEAB308");
    EXPECT_EQ(argb(QStringLiteral("ecru"), std::nullopt), "FF475569");
}

TEST_F(VariantMatrixTest, OnlyInactiveVariantsShowTheEmptyMessage)
{
    // The only variant is inactive and is filtered out, which leaves a matrix with no cells. The
    // cancel button must remain as a way out.
    auto d = open({ variant(1, QStringLiteral("M"), QStringLiteral("Noir"), 3, std::nullopt, false) });
    EXPECT_TRUE(d->matrix()->isEmpty());
    EXPECT_TRUE(named<QWidget>(d.get(), QStringLiteral("variantMatrixEmpty"))->isVisible());
    EXPECT_TRUE(named<QWidget>(d.get(), QStringLiteral("variantMatrixCancel"))->isVisible());
    EXPECT_TRUE(named<QWidget>(d.get(), QStringLiteral("variantMatrixLegendOut"))->isVisible());
}

} // namespace
