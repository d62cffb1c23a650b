/*
 * Changes things underneath a kiosk view in use: its asker is deleted during a dialog, the
 * carousel ticks during a press, or the menu is reloaded with other prices. In each case the tests
 * check that the running action still ends properly and that the cart gets the dish as it is now.
 * Reloads go through the fixture's loadMenu, so open views learn of them from the screen state.
 */
#include "kiosk_catalog_fixture.h"

#include <QPointer>
#include <QPushButton>

#include "views/kiosk/kiosk_cart_review_step.h"
#include "views/kiosk/kiosk_cart_review_suggestions.h"
#include "views/kiosk/kiosk_product_actions.h"

namespace {

class KioskCatalogMendTest : public KioskCatalogTest {
protected:
    // Keeps the id and the position of the cola and changes only its price, so a view can still
    // match the dish after the reload.
    QList<Product> menuWithColaAt(double price)
    {
        Product dearer = cola;
        dearer.priceTtc = price;
        return { burger, wrap, dearer, juice, fries, tart };
    }
};

TEST_F(KioskCatalogMendTest, TheCustomiserOutlivesTheViewThatOpenedIt)
{
    kiosk().goToCatalog();
    // The dialog belongs to the asker's window; here that window is the asker itself, and it
    // goes (with its children) while the dialog runs.
    QPointer<QWidget> asker = new QWidget;
    asker->resize(800, 600);
    asker->show();
    bool customizer = false;
    // The asker has no parent, so this delete is what frees it, in the middle of the call below.
    whenModal<KioskProductCustomizerDialog>([&](KioskProductCustomizerDialog*) { delete asker.data(); }, &customizer);
    kioskAddOrCustomizeProduct(*context, cola, asker, true);
    EXPECT_TRUE(customizer);
    EXPECT_TRUE(asker.isNull());
    EXPECT_TRUE(kiosk().cartItems().isEmpty());
}

// The steps build on each other: the cola is current first, the press moves that to the juice, and
// the reload must keep the juice.
TEST_F(KioskCatalogMendTest, ACarouselTickOrAReloadKeepsTheCurrentCardAndAPressUnderWay)
{
    kiosk().goToCatalog();
    auto* step = show(new KioskCatalogStep(*context, host));
    KioskCatalogGrid* grid = step->grid();
    grid->setFocus();
    grid->setCurrentIndex(grid->catalogModel()->index(rowOf(grid, cola.id)));
    screenState->setCarouselIndex(1);
    TestSupport::settleLayouts();
    ASSERT_TRUE(grid->currentIndex().isValid());
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(quantityOf(cola.id), 1);

    // A finger down before the tick and up after it still adds the dish.
    const QPoint at = grid->addPoint(rowOf(grid, juice.id));
    // The point is worked out once, before the tick, so press and release match only if the cards
    // stay where they were.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at);
    screenState->setCarouselIndex(2);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(quantityOf(juice.id), 1);

    // A reloaded catalogue with the same dishes keeps the current card and sells at the new price.
    Product dearerFries = fries;
    dearerFries.priceTtc = 17;
    loadMenu({ burger, wrap, cola, juice, dearerFries, tart });
    TestSupport::settleLayouts();
    // The juice is expected here and not the cola, because a mouse press in an item view makes the
    // pressed item current.
    EXPECT_EQ(grid->currentIndex().row(), rowOf(grid, juice.id));
    EXPECT_EQ(grid->catalogModel()->products()[rowOf(grid, fries.id)].priceTtc, 17);
    tapAdd(grid, fries.id);
    ASSERT_EQ(kiosk().cartItems().size(), 3);
    EXPECT_EQ(kiosk().cartItems()[2].product.priceTtc, 17);
}

TEST_F(KioskCatalogMendTest, ASuggestionAfterAReloadIsAddedAtTheNewPrice)
{
    kiosk().addToCartDirect(burger);
    kiosk().goToCart();
    auto* step = show(new KioskCartReviewStep(*context, host));
    // Everything after this relies on the cola being the first suggestion, so the test stops here
    // if it is not.
    ASSERT_EQ(step->suggestions()->shown().first().id, cola.id);
    // The reload happens with the review already open; both the suggestion shown and the line it
    // adds must move from 12 to 14.
    loadMenu(menuWithColaAt(14));
    TestSupport::settleLayouts();
    EXPECT_EQ(step->suggestions()->shown().first().priceTtc, 14);
    QTest::mouseClick(step->suggestions()->addButton(0), Qt::LeftButton);
    TestSupport::settleLayouts();
    ASSERT_EQ(kiosk().cartItems().size(), 2);
    EXPECT_EQ(kiosk().cartItems()[1].product.id, cola.id);
    EXPECT_EQ(kiosk().cartItems()[1].product.priceTtc, 14);
}

} // namespace
