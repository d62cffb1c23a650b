/*
 * Checks the catalogue screen as a whole: category filter and heading, rail or tabs, column
 * arithmetic, cart bar and banner strip. Tests on the fixture build one step on the host widget
 * and then change the screen state, the settings or the window size, so they also prove that an
 * open view follows such changes. Layouts have to settle after a change before visibility, text or
 * geometry is read. The plain tests need no screen and call the static size functions with widths
 * on both sides of each limit.
 */
#include "kiosk_catalog_fixture.h"

#include <QLabel>
#include <QPushButton>

#include "views/kiosk/kiosk_catalog_banner.h"
#include "views/kiosk/kiosk_catalog_cart_bar.h"
#include "views/kiosk/kiosk_catalog_categories.h"
#include "views/kiosk/kiosk_product_card_delegate.h"

namespace {

// Follows one selection from the click through the screen state to the model and the heading, then
// sets the state directly to reach the cases of one dish and of none.
TEST_F(KioskCatalogTest, ChoosingACategoryFiltersTheGridAndTitlesItWithItsCount)
{
    kiosk().goToCatalog();
    auto* step = show(new KioskCatalogStep(*context, host));
    EXPECT_EQ(step->grid()->catalogModel()->rowCount(), 6);
    EXPECT_EQ(labelText(step, QStringLiteral("kioskCatalogHeadingName")), QStringLiteral("TOUS"));
    EXPECT_EQ(labelText(step, QStringLiteral("kioskCatalogHeadingCount")), QStringLiteral("(6 articles)"));

    // The buttons are found by object name, which ends in the category exactly as the menu spells
    // it.
    auto* drinks = step->findChild<KioskCategoryButton*>(QStringLiteral("kioskCategory_Boissons"));
    ASSERT_NE(drinks, nullptr);
    QTest::mouseClick(drinks, Qt::LeftButton);
    TestSupport::settleLayouts();
    EXPECT_EQ(screenState->selectedCategory(), std::optional<QString>(QStringLiteral("Boissons")));
    EXPECT_TRUE(drinks->isSelected());
    const QList<Product>& shown = step->grid()->catalogModel()->products();
    ASSERT_EQ(shown.size(), 2);
    // The filter keeps the order of the menu, cola before juice.
    EXPECT_EQ(shown[0].id, cola.id);
    EXPECT_EQ(shown[1].id, juice.id);
    EXPECT_EQ(labelText(step, QStringLiteral("kioskCatalogHeadingName")), QStringLiteral("BOISSONS"));

    // One dish still says "articles"; a category without dishes says so instead of a grid.
    screenState->setSelectedCategory(QStringLiteral("Desserts"));
    TestSupport::settleLayouts();
    EXPECT_EQ(labelText(step, QStringLiteral("kioskCatalogHeadingCount")), QStringLiteral("(1 articles)"));
    // No dish of this menu has the category, yet the state accepts it, so the view must cope with
    // an empty list.
    screenState->setSelectedCategory(QStringLiteral("Pizzas"));
    TestSupport::settleLayouts();
    EXPECT_FALSE(step->grid()->isVisible());
    EXPECT_TRUE(step->findChild<QLabel*>(QStringLiteral("kioskCatalogEmpty"))->isVisible());
    EXPECT_EQ(labelText(step, QStringLiteral("kioskCatalogHeadingCount")), QStringLiteral("(0 articles)"));
    // Category names compare exactly.
    EXPECT_TRUE(KioskCatalogStep::visibleProducts({ cola }, QStringLiteral("boissons")).isEmpty());
}

TEST_F(KioskCatalogTest, TheMenuLayoutChoosesRailOrTabsAndTheCardKind)
{
    struct Case {
        const char* layout;
        bool tabs;
        bool editorial;
    };
    // An empty or unknown layout name falls back to the rail with ordinary cards, as the last two
    // cases show.
    const Case cases[] = { { "leftRail", false, false }, { "topTabsCinema", true, false }, { "editorialCards", true, true },
                           { "", false, false }, { "mosaic", false, false } };
    kiosk().goToCatalog();
    auto* step = show(new KioskCatalogStep(*context, host));
    // One view goes through all the cases, so each layout is reached by switching from the one
    // before and not by a fresh build.
    for (const Case& c : cases) {
        useIdentity([&](RestaurantVisualIdentity& i) { i.kioskMenuLayout = QString::fromLatin1(c.layout); });
        EXPECT_EQ(step->tabs()->isVisible(), c.tabs) << c.layout;
        EXPECT_EQ(step->rail()->isVisible(), !c.tabs) << c.layout;
        EXPECT_EQ(step->grid()->isEditorial(), c.editorial) << c.layout;
    }
}

// Walks the limits where the column count changes, then recomputes cell sizes by hand for the
// ordinary, compact and editorial cards.
TEST(KioskCatalogGridMetrics, ColumnsFollowTheUsableWidth)
{
    struct Case {
        double usable;
        bool editorial;
        int columns;
    };
    // The widths come in pairs one pixel apart: 1160 still holds four columns and 1159 only three.
    // Editorial cards need 860 for two.
    const Case cases[] = { { 1160, false, 4 }, { 1159, false, 3 }, { 680, false, 3 }, { 679, false, 2 }, { 340, false, 2 },
                           { 339, false, 1 }, { 860, true, 2 }, { 859, true, 1 } };
    for (const Case& c : cases) {
        // The function takes the full width. The 44 added here is what the two side margins take
        // off again, which leaves exactly the usable width of the case.
        const KioskCatalogGrid::Metrics m = KioskCatalogGrid::metricsFor(c.usable + 44, c.editorial, false);
        EXPECT_EQ(m.columns, c.columns) << c.usable << (c.editorial ? " editorial" : "");
    }
    // Product cards: the 16:11 picture and the text block, shorter on narrow cards.
    const KioskCatalogGrid::Metrics wide = KioskCatalogGrid::metricsFor(1160 + 44, false, false);
    // Four columns have three gaps of 18: (1160 - 54) / 4 = 276.5 wide, and 276.5 * 11 / 16 + 160
    // gives a height of about 350.1.
    EXPECT_DOUBLE_EQ(wide.cellWidth, (1160.0 - 3 * 18) / 4);
    EXPECT_DOUBLE_EQ(wide.cellHeight, wide.cellWidth * 11 / 16 + 160);
    const KioskCatalogGrid::Metrics compact = KioskCatalogGrid::metricsFor(400, false, true);
    EXPECT_EQ(compact.margin, 14);
    EXPECT_EQ(compact.spacing, 12);
    // Compact margins are 14 on each side with one gap of 12: (400 - 28 - 12) / 2 = 180 wide, then
    // 123.75 + 148 = 271.75 high.
    EXPECT_DOUBLE_EQ(compact.cellWidth, (400.0 - 28 - 12) / 2);
    EXPECT_DOUBLE_EQ(compact.cellHeight, compact.cellWidth * 11 / 16 + 148);
    // Editorial cells are taller with two columns; a body too narrow is laid out at 200.
    EXPECT_EQ(KioskCatalogGrid::metricsFor(904, true, false).cellHeight, 172);
    EXPECT_EQ(KioskCatalogGrid::metricsFor(600, true, false).cellHeight, 164);
    // 120 less 44 would leave 76, so the lower bound of 200 applies.
    EXPECT_EQ(KioskCatalogGrid::metricsFor(120, false, false).usableWidth, 200);
    EXPECT_TRUE(KioskProductCardDelegate::isNarrow(209));
    EXPECT_FALSE(KioskProductCardDelegate::isNarrow(210));
}

// Each limit belongs to the wider class: 640 already gets the 172 rail, 900 the 224 one, and 660
// is no longer compact.
TEST(KioskCatalogWidthClasses, RailWidthAndCompactLimits)
{
    EXPECT_EQ(KioskCategoryBar::railWidthFor(639), 142);
    EXPECT_EQ(KioskCategoryBar::railWidthFor(640), 172);
    EXPECT_EQ(KioskCategoryBar::railWidthFor(899), 172);
    EXPECT_EQ(KioskCategoryBar::railWidthFor(900), 224);
    EXPECT_TRUE(KioskCatalogStep::isCompactWidth(659));
    EXPECT_FALSE(KioskCatalogStep::isCompactWidth(660));
}

// A rail name whose one word is wider than the rail is drawn smaller, not broken inside it.
TEST(KioskCatalogWidthClasses, ALongWordOfARailNameShrinksBeforeItIsBroken)
{
    const QString longName = QStringLiteral("Accompagnements");
    // Measures the long word at the rail's full size, taken from a short name with plenty of room,
    // and then allows 10 less than it needs. This way the word fails to fit whatever font the
    // machine has.
    const double width = QFontMetricsF(KioskCategoryBar::railNameFont(QStringLiteral("Tous"), 14.5, true, 1000))
                             .horizontalAdvance(longName) - 10;
    const QFont shrunk = KioskCategoryBar::railNameFont(longName, 14.5, true, width);
    // A QFont holds whole pixel sizes, so anything below 15 means 14 or less.
    EXPECT_LT(shrunk.pixelSize(), 15);
    EXPECT_LE(QFontMetricsF(shrunk).horizontalAdvance(longName), width);
    // Names whose words fit keep the size of the rail.
    EXPECT_EQ(KioskCategoryBar::railNameFont(QStringLiteral("Plats du jour"), 14.5, true, width).pixelSize(),
              KioskCategoryBar::railNameFont(QStringLiteral("Tous"), 14.5, true, 1000).pixelSize());
}

// Checks the column count against real geometry, first beside the rail and then with tabs in a
// larger window.
TEST_F(KioskCatalogTest, TheGridTakesItsColumnsFromTheWidthItGets)
{
    kiosk().goToCatalog();
    auto* step = show(new KioskCatalogStep(*context, host), QSize(1280, 800));
    EXPECT_EQ(step->rail()->width(), 224);
    // 1280 less the rail and both margins leaves 1012: three columns.
    EXPECT_EQ(step->grid()->metrics().columns, 3);
    // With three columns, index 2 closes the first row and index 3 opens the second, so the tops
    // tell where the row wraps.
    const QRect first = step->grid()->visualRect(step->grid()->catalogModel()->index(0));
    const QRect third = step->grid()->visualRect(step->grid()->catalogModel()->index(2));
    const QRect fourth = step->grid()->visualRect(step->grid()->catalogModel()->index(3));
    EXPECT_EQ(first.top(), third.top());
    EXPECT_GT(fourth.top(), first.top());
    picture(step, QStringLiteral("kiosk_catalog_rail_wide_warm_dark"));

    useIdentity([](RestaurantVisualIdentity& i) {
        i.kioskMenuLayout = QStringLiteral("topTabsCinema");
        i.backgroundStyle = QStringLiteral("light");
        // Badge names are accepted with stray spaces and capitals, as dish 1 shows below; an
        // unknown name gives no badge at all instead of a default one.
        i.productBadges = { { 1, QStringLiteral("  SPICY ") }, { 2, QStringLiteral("unknown") }, { 3, QStringLiteral("new") } };
    });
    // With tabs there is no rail taking width: 1600 less 44 leaves 1556, well above the 1160 that
    // four columns need.
    window->resize(1600, 900);
    host->resize(1600, 900);
    TestSupport::settleLayouts();
    EXPECT_EQ(step->grid()->metrics().columns, 4);
    EXPECT_TRUE(settings->visualIdentity().badgeForProduct(1).has_value());
    EXPECT_FALSE(settings->visualIdentity().badgeForProduct(2).has_value());
    picture(step, QStringLiteral("kiosk_catalog_tabs_wide_light"));
}

// Starts at 600 wide, below both the 640 rail limit and the 660 compact limit, so the narrow rail
// and the short cart bar texts are expected together. The same view is then widened with editorial
// cards.
TEST_F(KioskCatalogTest, PortraitAndEditorialLayoutsPicture)
{
    kiosk().goToCatalog();
    // The dish goes in before the view is built, so the bar has to be right from the start and not
    // only after a cart change.
    kiosk().addToCartDirect(burger);
    auto* step = show(new KioskCatalogStep(*context, host), QSize(600, 1000));
    EXPECT_EQ(step->rail()->width(), 142);
    EXPECT_EQ(step->cartBar()->countText(), QStringLiteral("1"));
    EXPECT_EQ(step->cartBar()->cartButton()->text(), QStringLiteral("PANIER"));
    picture(step, QStringLiteral("kiosk_catalog_rail_portrait_dark"));

    useIdentity([](RestaurantVisualIdentity& i) {
        i.kioskMenuLayout = QStringLiteral("editorialCards");
        i.backgroundStyle = QStringLiteral("dark");
    });
    window->resize(1280, 800);
    host->resize(1280, 800);
    TestSupport::settleLayouts();
    // 1280 less 44 leaves 1236. That would be four ordinary columns, but editorial cards stop at
    // two here.
    EXPECT_EQ(step->grid()->metrics().columns, 2);
    picture(step, QStringLiteral("kiosk_catalog_editorial_wide_dark"));
}

// The bar depends on the cart alone: hidden while it is empty, then counting 1 and 2 dishes with
// totals of 52 and 52 + 12 = 64.
TEST_F(KioskCatalogTest, TheCartBarAppearsWithTheFirstDishAndLeadsToTheReview)
{
    kiosk().goToCatalog();
    auto* step = show(new KioskCatalogStep(*context, host));
    EXPECT_FALSE(step->cartBar()->isVisible());
    tapAdd(step->grid(), burger.id);
    TestSupport::settleLayouts();
    ASSERT_TRUE(step->cartBar()->isVisible());
    EXPECT_EQ(step->cartBar()->countText(), QStringLiteral("1 article"));
    EXPECT_EQ(step->cartBar()->totalText(), AppTheme::formatCurrency(52));
    tapAdd(step->grid(), cola.id);
    TestSupport::settleLayouts();
    EXPECT_EQ(step->cartBar()->countText(), QStringLiteral("2 articles"));
    EXPECT_EQ(step->cartBar()->totalText(), AppTheme::formatCurrency(64));
    // This is the long label of a wide view; at 600 pixels the same button says "PANIER".
    EXPECT_EQ(step->cartBar()->cartButton()->text(), QStringLiteral("VOIR MA COMMANDE"));
    QTest::mouseClick(step->cartBar()->cartButton(), Qt::LeftButton);
    EXPECT_EQ(kiosk().step(), KioskStep::cartReview);
}

// Uses two banners that differ only in id and chip texts, so a changed chip can only come from the
// banner now shown.
TEST_F(KioskCatalogTest, TheBannerStripShowsTheCurrentBannerAndItsChips)
{
    KioskPromoBanner plain = KioskPromoBanner::builtIns().front();
    plain.id = QStringLiteral("b1");
    // An emoji with no words after it leaves nothing to show, so the badge chip must stay away;
    // the second banner adds a word and gets it.
    plain.badgeText = QStringLiteral("🔥 ");
    plain.priceText = QString();
    plain.imagePath = std::nullopt;
    KioskPromoBanner rich = plain;
    rich.id = QStringLiteral("b2");
    rich.badgeText = QStringLiteral("🔥 Nouveau");
    rich.priceText = QStringLiteral("49 DH");
    useIdentity([&](RestaurantVisualIdentity& i) { i.promoBanners = { plain, rich }; });
    kiosk().goToCatalog();
    auto* step = show(new KioskCatalogStep(*context, host));
    KioskCatalogBannerStrip* strip = step->bannerStrip();
    ASSERT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->stripKey(), QStringLiteral("cat_banner_b1_0"));
    EXPECT_FALSE(strip->showsBadgeChip());
    EXPECT_FALSE(strip->showsPriceChip());
    EXPECT_EQ(strip->thumbnail(), nullptr);
    // The carousel index runs on past the number of banners and wraps when one is picked: 3 modulo
    // 2 is 1, the second banner. The strip's key keeps the unwrapped 3.
    screenState->setCarouselIndex(3);
    TestSupport::settleLayouts();
    EXPECT_EQ(strip->stripKey(), QStringLiteral("cat_banner_b2_3"));
    EXPECT_TRUE(strip->showsBadgeChip());
    EXPECT_TRUE(strip->showsPriceChip());

    useIdentity([](RestaurantVisualIdentity& i) { i.showCatalogTopBanner = false; });
    EXPECT_FALSE(strip->isVisible());
    useIdentity([](RestaurantVisualIdentity& i) {
        // The strip is switched on again first; otherwise it would stay hidden for the reason
        // tested just before and the inactive banners would prove nothing.
        i.showCatalogTopBanner = true;
        for (KioskPromoBanner& b : i.promoBanners)
            b = b.copyWith(false);
    });
    // No active banner: no strip, the heading comes first.
    EXPECT_FALSE(strip->isVisible());
    EXPECT_TRUE(step->findChild<QWidget*>(QStringLiteral("kioskCatalogHeading"))->isVisible());
}

} // namespace
