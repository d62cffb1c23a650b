/*
 * Checks the cart review step: changing lines, the total on the pay button, the moves to payment
 * or back to the catalogue, and the strip of suggested products. The step is shown on its own over
 * the shared kiosk() state, so tests fill the cart first, open the step, act on it and read the
 * result from both sides. Lines and suggestions follow later cart changes without the step being
 * reopened. The rules for choosing suggestions are tested apart, as a plain function of menu, cart
 * and identity.
 */
#include "kiosk_catalog_fixture.h"

#include <QPushButton>

#include "views/kiosk/kiosk_cart_review_lines.h"
#include "views/kiosk/kiosk_cart_review_step.h"
#include "views/kiosk/kiosk_cart_review_suggestions.h"

namespace {

using Zone = KioskCartLineDelegate::Zone;

class KioskCartReviewTest : public KioskCatalogTest {
protected:
    // Moves the order to the cart before building the step. No kiosk page surrounds it, so a later
    // change of kiosk().step() is seen in the state while this widget stays on screen.
    KioskCartReviewStep* open(QSize size = QSize(1280, 800))
    {
        kiosk().goToCart();
        return show(new KioskCartReviewStep(*context, host), size);
    }

    // The zones of a line are not separate buttons, so the click goes to a point in the list's
    // viewport. The row is scrolled into view first, because a point outside the viewport could
    // not be hit; layouts are settled afterwards because the tap may add or remove height or rows.
    static void tap(KioskCartReviewStep* step, int row, Zone zone)
    {
        KioskCartLinesView* lines = step->lines();
        lines->scrollTo(lines->linesModel()->index(row));
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lines->pointOf(row, zone));
        TestSupport::settleLayouts();
    }

    // A customised burger with two options and a note.
    void customisedBurger()
    {
        saveGroup(QStringLiteral("g1"), QStringLiteral("Sauces"), burger.id, false, 0, 3,
                  { option(QStringLiteral("s1"), QStringLiteral("g1"), QStringLiteral("Harissa"), 3),
                    option(QStringLiteral("s2"), QStringLiteral("g1"), QStringLiteral("Barbecue"), 0) });
        kiosk().openCustomizer(burger);
        // Looks the group up by id, as the customiser may offer other groups for the same burger.
        for (const ModifierGroup& g : kiosk().customizerGroups()) {
            if (g.id == u"g1") {
                // Barbecue is toggled before Harissa, the reverse of their order in the group, so
                // a test can tell the order of choice from the order of the menu.
                kiosk().toggleModifier(g.modifiers[1], g);
                kiosk().toggleModifier(g.modifiers[0], g);
            }
        }
        kiosk().setCustomizerNotes(QStringLiteral("Sans oignons"));
        kiosk().confirmCustomizer(1);
    }
};

TEST_F(KioskCartReviewTest, PlusMinusAndRemoveChangeTheLinesAndTheTotal)
{
    kiosk().addToCartDirect(wrap);
    kiosk().addToCartDirect(cola);
    kiosk().addToCartDirect(cola);
    auto* step = open();
    EXPECT_EQ(step->payButton()->text(), QStringLiteral("VALIDER ET PAYER • ") + AppTheme::formatCurrency(68));

    tap(step, 0, Zone::plus);
    EXPECT_EQ(kiosk().cartItems()[0].quantity, 2);
    EXPECT_EQ(step->payButton()->text(), QStringLiteral("VALIDER ET PAYER • ") + AppTheme::formatCurrency(112));
    tap(step, 1, Zone::minus);
    EXPECT_EQ(kiosk().cartItems()[1].quantity, 1);
    // Minus on a single unit removes the line.
    tap(step, 1, Zone::minus);
    ASSERT_EQ(kiosk().cartItems().size(), 1);
    EXPECT_EQ(step->lines()->linesModel()->rowCount(), 1);
    tap(step, 0, Zone::remove);
    EXPECT_TRUE(kiosk().cartItems().isEmpty());
    EXPECT_EQ(step->payButton()->text(), QStringLiteral("VALIDER ET PAYER • ") + AppTheme::formatCurrency(0));

    // The empty cart cannot be paid; "Continuer ma sélection" returns to the dishes.
    QTest::mouseClick(step->payButton(), Qt::LeftButton);
    EXPECT_EQ(kiosk().step(), KioskStep::cartReview);
    QTest::mouseClick(step->continueButton(), Qt::LeftButton);
    EXPECT_EQ(kiosk().step(), KioskStep::catalog);
}

TEST_F(KioskCartReviewTest, ThePayButtonMovesToPaymentWithTheOptionsPriced)
{
    customisedBurger();
    auto* step = open();
    ASSERT_EQ(kiosk().cartItems().size(), 1);
    const QList<ProductModifier> chosen = kiosk().cartItems()[0].selectedModifiers;
    ASSERT_GE(chosen.size(), 2);
    // The options are counted from the end, since others may come before them. Barbecue standing
    // next to last shows that the order of choice was kept.
    EXPECT_EQ(chosen[chosen.size() - 2].name, QStringLiteral("Barbecue"));
    EXPECT_EQ(step->payButton()->text(), QStringLiteral("VALIDER ET PAYER • ") + AppTheme::formatCurrency(55));
    QTest::mouseClick(step->payButton(), Qt::LeftButton);
    EXPECT_EQ(kiosk().step(), KioskStep::payment);
}

// Needs no fixture: suggestionsFor is static and works only on the values passed in.
TEST(KioskCartSuggestions, QualifyingProductsFollowTheUpsellCategoryOrTheKeywords)
{
    auto p = [](qint64 id, const char* category) {
        Product product;
        product.id = id;
        product.label = QStringLiteral("P%1").arg(id);
        product.category = QString::fromUtf8(category);
        return product;
    };
    const QList<Product> menu = { p(1, "Burgers"), p(2, "Boissons"), p(3, "Nos Jus"), p(4, "Tex-Mex"), p(5, "Cafés"),
                                  p(6, "Glaces"), p(7, "Frites"), p(8, "Desserts"), p(9, "Sodas"), p(10, "Salades") };
    auto ids = [](const QList<Product>& list) {
        QList<qint64> out;
        for (const Product& x : list)
            out.append(x.id);
        return out;
    };
    RestaurantVisualIdentity identity = RestaurantVisualIdentity::defaults();
    const QList<CartItem> cart = { CartItem(menu[1], 1) };
    // Keywords: at most six, in catalogue order, without what is in the cart.
    EXPECT_EQ(ids(KioskCartSuggestionStrip::suggestionsFor(menu, cart, identity)), (QList<qint64> { 3, 4, 5, 6, 7, 8 }));
    identity.upsellCategory = QStringLiteral("Salades");
    // A category set in the identity replaces the keywords and does not add to them: only product
    // 10 comes back, none of the six above.
    EXPECT_EQ(ids(KioskCartSuggestionStrip::suggestionsFor(menu, cart, identity)), (QList<qint64> { 10 }));
    // The category is compared with its exact case, and one that matches nothing gives an empty
    // list with no return to the keywords.
    identity.upsellCategory = QStringLiteral("salades");
    EXPECT_TRUE(KioskCartSuggestionStrip::suggestionsFor(menu, cart, identity).isEmpty());
    // With no category set, the keywords apply again and give six products.
    identity.upsellCategory = QString();
    EXPECT_EQ(KioskCartSuggestionStrip::suggestionsFor(menu, cart, identity).size(), 6);
    // Switching suggestions off wins over the keywords, which gave six products just above.
    identity.upsellEnabled = false;
    EXPECT_TRUE(KioskCartSuggestionStrip::suggestionsFor(menu, cart, identity).isEmpty());
}

TEST_F(KioskCartReviewTest, ASuggestionIsAddedByItsPlusButtonAndLeavesTheStrip)
{
    kiosk().addToCartDirect(burger);
    auto* step = open();
    ASSERT_TRUE(step->suggestions()->isVisible());
    QList<qint64> shown;
    for (const Product& p : step->suggestions()->shown())
        shown.append(p.id);
    // The burger in the cart is not suggested, and the order is checked because addButton(0) below
    // must belong to the cola.
    EXPECT_EQ(shown, (QList<qint64> { cola.id, juice.id, tart.id }));
    picture(step, QStringLiteral("kiosk_cart_review_wide_warm_dark"));
    QTest::mouseClick(step->suggestions()->addButton(0), Qt::LeftButton);
    TestSupport::settleLayouts();
    EXPECT_EQ(quantityOf(cola.id), 1);
    EXPECT_EQ(step->suggestions()->shown().size(), 2);

    // Added through kiosk() and not through the strip, so the open step has to notice the change
    // by itself. Once all three suggestions are in the cart nothing is left to offer and the strip
    // hides.
    kiosk().addToCartDirect(juice);
    kiosk().addToCartDirect(tart);
    TestSupport::settleLayouts();
    EXPECT_FALSE(step->suggestions()->isVisible());
}

TEST_F(KioskCartReviewTest, CompactAndLightPictures)
{
    useStyle(QStringLiteral("light"));
    customisedBurger();
    kiosk().addToCartDirect(fries);
    kiosk().addToCartDirect(fries);
    auto* step = open(QSize(600, 1000));
    picture(step, QStringLiteral("kiosk_cart_review_compact_light"));
    // The compact layout still reaches each control.
    tap(step, 1, Zone::plus);
    EXPECT_EQ(kiosk().cartItems()[1].quantity, 3);
    // Resizes the window and the host around the same step, so the second picture shows an open
    // step laid out anew and not a fresh one.
    window->resize(720, 900);
    host->resize(720, 900);
    TestSupport::settleLayouts();
    EXPECT_FALSE(KioskCartReviewStep::isCompactWidth(720));
    picture(step, QStringLiteral("kiosk_cart_review_720_light"));
}

// Under Arabic the lines' totals and the suggestions' prices read as the pay button's amount
// does, "55,00 DH" and "+22,00 DH", and a cut French name ends with its "…" (the picture shows it).
TEST_F(KioskCartReviewTest, UnderArabicTheLineTotalsReadFiguresFirst)
{
    TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    customisedBurger();
    kiosk().addToCartDirect(fries);
    auto* step = open();
    // Makes sure the step is mirrored before its picture is taken.
    ASSERT_EQ(step->layoutDirection(), Qt::RightToLeft);
    picture(step, QStringLiteral("kiosk_cart_review_arabic"));
}

} // namespace
