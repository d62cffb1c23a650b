/*
 * Decides what a tap on a dish or a banner leads to: straight into the cart, into the customiser,
 * or to another category or step. Modifier groups are saved before the tap, the tap goes through
 * the real grid or strip, and the kiosk's cart and step show the outcome. A dialog expected from a
 * tap needs its handler registered beforehand, because the handler has to act while the dialog is
 * running.
 */
#include "kiosk_catalog_fixture.h"

#include <QPushButton>

#include "views/kiosk/kiosk_catalog_banner.h"
#include "views/kiosk/kiosk_product_actions.h"
#include "views/kiosk/widgets/kiosk_customizer_option_chip.h"

namespace {

class KioskProductActionsTest : public KioskCatalogTest {
protected:
    // Null until openCatalog runs, which lets a test build the view late and only once.
    KioskCatalogStep* step = nullptr;

    void openCatalog()
    {
        kiosk().goToCatalog();
        step = show(new KioskCatalogStep(*context, host));
    }

    // Saves a doneness group with a maximum of one choice. Calls reuse the same ids, and without
    // options the group is saved empty.
    void doneness(qint64 productId, bool required, qint64 min, bool withOptions = true)
    {
        QList<ProductModifier> options;
        if (withOptions)
            options = { option(QStringLiteral("c1"), QStringLiteral("g1"), QStringLiteral("Saignant"), 0),
                        option(QStringLiteral("c2"), QStringLiteral("g1"), QStringLiteral("À point"), 0) };
        saveGroup(QStringLiteral("g1"), QStringLiteral("Cuisson"), productId, required, min, 1, options);
    }

    // Null for either link means the banner does not point to that kind of target.
    static KioskPromoBanner banner(std::optional<QString> category, std::optional<qint64> productId)
    {
        KioskPromoBanner b = KioskPromoBanner::builtIns().front();
        b.id = QStringLiteral("promo");
        b.linkedCategory = category;
        b.linkedProductId = productId;
        return b;
    }
};

// Only a group that demands a choice and offers one may hold up a tap. Two taps on the burger
// share one line of quantity 2, so with the wrap the cart has two lines, not three.
TEST_F(KioskProductActionsTest, DishesWithoutMandatoryChoicesGoStraightToTheCart)
{
    // Optional only, required without options: neither makes the customer choose.
    saveGroup(QStringLiteral("g9"), QStringLiteral("Suppléments"), wrap.id, false, 0, 0,
              { option(QStringLiteral("x1"), QStringLiteral("g9"), QStringLiteral("Cheddar"), 5) });
    doneness(burger.id, true, 1, false);
    openCatalog();
    bool customizer = false;
    // The handler does nothing itself; the flag is what would betray a dialog that opened.
    whenModal<KioskProductCustomizerDialog>([](KioskProductCustomizerDialog*) {}, &customizer);
    tapAdd(step->grid(), burger.id);
    tapAdd(step->grid(), burger.id);
    // A tap on the card itself, away from its buttons, adds too.
    const int row = rowOf(step->grid(), wrap.id);
    const QRect cell = step->grid()->visualRect(step->grid()->catalogModel()->index(row));
    QTest::mouseClick(step->grid()->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(40, 40));
    // Lets queued events run, so a dialog opened with a delay would also be noticed before the
    // flag is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(customizer);
    ASSERT_EQ(kiosk().cartItems().size(), 2);
    EXPECT_EQ(kiosk().cartItems()[0].quantity, 2);
    EXPECT_EQ(quantityOf(wrap.id), 1);
}

TEST_F(KioskProductActionsTest, AMandatoryGroupOpensTheCustomiserWhoseLineIsAddedApart)
{
    struct Case {
        const char* name;
        bool required;
        qint64 min;
    };
    // Either rule alone makes a group mandatory: the required mark with a minimum of 0, or a
    // minimum of 1 without the mark.
    for (const Case& c : { Case { "required", true, 0 }, Case { "minimum one", false, 1 } }) {
        doneness(burger.id, c.required, c.min);
        // The reset empties the cart, so the count of two lines below holds in the second round as
        // well.
        kiosk().resetToAttract();
        kiosk().startOrder();
        kiosk().selectOrderType(KioskOrderType::takeaway);
        // The second round taps in the view opened in the first, so the changed rule has to reach
        // a catalogue that is already open.
        if (!step)
            openCatalog();
        kiosk().addToCartDirect(burger); // a plain line first: the customised one stays apart
        bool customizer = false;
        // The option is clicked before the add button, since the dialog refuses to add while a
        // mandatory group is short.
        whenModal<KioskProductCustomizerDialog>(
            [](KioskProductCustomizerDialog* dialog) {
                QTest::mouseClick(dialog->findChild<KioskCustomizerOptionChip*>(QStringLiteral("kioskCustomizerOption_c2")), Qt::LeftButton);
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("kioskCustomizerAdd")), Qt::LeftButton);
            },
            &customizer);
        tapAdd(step->grid(), burger.id);
        EXPECT_TRUE(customizer) << c.name;
        ASSERT_EQ(kiosk().cartItems().size(), 2) << c.name;
        // Index 1 is the customised line, because the plain burger went in first.
        EXPECT_EQ(kiosk().cartItems()[1].selectedModifiers.size(), 1) << c.name;
        EXPECT_EQ(kiosk().cartItems()[1].selectedModifiers[0].name, QStringLiteral("À point")) << c.name;
    }
}

TEST_F(KioskProductActionsTest, PersonnaliserOpensTheCustomiserEvenWithoutGroupsAndCancelAddsNothing)
{
    openCatalog();
    bool customizer = false;
    std::optional<qint64> customised;
    // The product is read while the dialog is up; once it closes the kiosk forgets it, which the
    // wait at the end checks.
    whenModal<KioskProductCustomizerDialog>([&](KioskProductCustomizerDialog*) { customised = kiosk().customizingProduct()->id; },
                                            &customizer);
    tapCustomize(step->grid(), cola.id);
    EXPECT_TRUE(customizer);
    EXPECT_EQ(customised, cola.id);
    EXPECT_TRUE(kiosk().cartItems().isEmpty());
    // The kiosk may clear the product a little after the dialog has closed, hence a wait and not a
    // plain check.
    KAVRI_WAIT_TRUE(!kiosk().customizingProduct().has_value(), 5000);
}

// From the welcome screen a banner only preselects a category and moves on to the order type. The
// three taps share one screen state, so their order matters.
TEST_F(KioskProductActionsTest, ABannerOnTheWelcomeScreenStartsTheOrderWithItsCategory)
{
    kiosk().resetToAttract();
    kioskHandleBannerTap(*context, banner(QStringLiteral("Boissons"), std::nullopt), host);
    EXPECT_EQ(screenState->selectedCategory(), std::optional<QString>(QStringLiteral("Boissons")));
    EXPECT_EQ(kiosk().step(), KioskStep::orderType);

    // A linked dish gives its category; on the welcome screen nothing is added.
    kiosk().resetToAttract();
    kioskHandleBannerTap(*context, banner(std::nullopt, tart.id), host);
    EXPECT_EQ(screenState->selectedCategory(), std::optional<QString>(QStringLiteral("Desserts")));
    EXPECT_EQ(kiosk().step(), KioskStep::orderType);
    EXPECT_TRUE(kiosk().cartItems().isEmpty());

    // An unknown category leaves the selection; an unknown dish counts as a category banner.
    kiosk().resetToAttract();
    // Desserts is left over from the tap before: neither the reset nor the unknown banner may
    // change the selection.
    kioskHandleBannerTap(*context, banner(QStringLiteral("Pizzas"), 999), host);
    EXPECT_EQ(screenState->selectedCategory(), std::optional<QString>(QStringLiteral("Desserts")));
    EXPECT_EQ(kiosk().step(), KioskStep::orderType);
}

// Inside the catalogue the same kind of banner does more: it switches the category and puts its
// dish in the cart without leaving the step.
TEST_F(KioskProductActionsTest, ABannerTappedInTheCatalogueOpensItsCategoryAndAddsItsDish)
{
    useIdentity([&](RestaurantVisualIdentity& i) { i.promoBanners = { banner(QStringLiteral("Boissons"), juice.id) }; });
    openCatalog();
    QTest::mouseClick(step->bannerStrip(), Qt::LeftButton);
    TestSupport::settleLayouts();
    EXPECT_EQ(screenState->selectedCategory(), std::optional<QString>(QStringLiteral("Boissons")));
    EXPECT_EQ(quantityOf(juice.id), 1);
    EXPECT_EQ(kiosk().step(), KioskStep::catalog);

    // A banner that links nothing only clicks.
    useIdentity([&](RestaurantVisualIdentity& i) { i.promoBanners = { banner(std::nullopt, std::nullopt) }; });
    QTest::mouseClick(step->bannerStrip(), Qt::LeftButton);
    // The one line and the category both come from the first tap, so any effect of the second
    // would show here.
    EXPECT_EQ(kiosk().cartItems().size(), 1);
    EXPECT_EQ(screenState->selectedCategory(), std::optional<QString>(QStringLiteral("Boissons")));
    EXPECT_EQ(kiosk().step(), KioskStep::catalog);
}

} // namespace
