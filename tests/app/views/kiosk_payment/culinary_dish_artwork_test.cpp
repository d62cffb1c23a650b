/*
 * Covers the artwork drawn for a dish: which initials, icon, accent and sizes the placeholder
 * uses, and when a picture takes its place. The artwork turns its options into child widgets, so
 * the tests find the placeholder or image widget inside it and ask that one. Sizes and initials
 * come from static functions and are tested without any widget. The last tests use the kiosk
 * fixture, for waiting on a missing picture and for drawing a page of placeholders in both themes.
 */
#include "kiosk_view_fixture.h"

#include <QGridLayout>
#include <QLabel>

#include "utils/category_artwork.h"
#include "views/kiosk/widgets/culinary_dish_artwork.h"
#include "views/kiosk/widgets/culinary_dish_placeholder.h"
#include "views/widgets/product_image_widget.h"

namespace {

using Options = CulinaryDishArtwork::Options;

// Builds options from what a test cares about. A null category or path means not given, which is
// different from a blank one, and the accent colour keeps its default.
Options art(const QString& title, std::optional<QString> category = std::nullopt, std::optional<QString> path = std::nullopt,
             bool compact = false)
{
    Options o;
    o.title = title;
    o.category = std::move(category);
    o.imagePath = std::move(path);
    o.compact = compact;
    return o;
}

// One word gives its first three letters and several words give the initials of the first two, in
// capitals with accents kept. A hyphen separates words, so "crêpe-suzette" becomes CS. Titles with
// nothing usable, such as plain punctuation, emoji or an empty text, fall back to MENU.
TEST(CulinaryDishArtworkTest, TheMonogramTakesTwoInitialsOrThreeLettersOfOneWord)
{
    struct Case { const char* title; const char* monogram; };
    for (const Case& c : { Case { "Pizza", "PIZ" },
                           Case { "thé", "THÉ" },
                           Case { "Tacos poulet sauce fromagère", "TP" },
                           Case { "!!! ??", "MENU" },
                           Case { "", "MENU" },
                           Case { "🍔🍟", "MENU" },
                           Case { "3 fromages", "3F" },
                           Case { "Menu × 2", "M×" },
                           Case { "  crêpe-suzette ", "CS" } })
        EXPECT_EQ(CulinaryDishArtwork::extractMonogram(QString::fromUtf8(c.title)), QString::fromUtf8(c.monogram)) << c.title;
}

TEST(CulinaryDishArtworkTest, ThePlaceholderSizesFromTheSmallerSideAndShowsTheMonogramOnlyWhenRoomy)
{
    // A side of zero or less means the size is not known yet, so a fixed 96 is used, or 48 when
    // compact. Otherwise the smaller side counts: 124 by 88 gives 88.
    EXPECT_DOUBLE_EQ(CulinaryDishPlaceholder::sideFor(0, 200, false), 96);
    EXPECT_DOUBLE_EQ(CulinaryDishPlaceholder::sideFor(200, -1, true), 48);
    EXPECT_DOUBLE_EQ(CulinaryDishPlaceholder::sideFor(124, 88, false), 88);
    // The tile is 0.48 of the side within limits: 88 gives 42.24, while 200 would give 96 and is
    // held at 54, or at 38 when compact. A compact side of 20 is not taken below 26.
    EXPECT_DOUBLE_EQ(CulinaryDishPlaceholder::tileSideFor(88, false), 0.48 * 88);
    EXPECT_DOUBLE_EQ(CulinaryDishPlaceholder::tileSideFor(200, false), 54);
    EXPECT_DOUBLE_EQ(CulinaryDishPlaceholder::tileSideFor(200, true), 38);
    EXPECT_DOUBLE_EQ(CulinaryDishPlaceholder::tileSideFor(20, true), 26);
    EXPECT_DOUBLE_EQ(CulinaryDishPlaceholder::iconSizeFor(54, false), 28);
    // Here the icon follows the tile, 0.56 * 38 = 21.28, whereas the large tile above ends at a
    // flat 28.
    EXPECT_DOUBLE_EQ(CulinaryDishPlaceholder::iconSizeFor(38, true), 0.56 * 38);

    struct Case { QSize size; bool compact; bool monogram; };
    // Five pixels of height decide between the first two cases, and compact artwork goes without
    // the monogram even at 200 by 200.
    for (const Case& c : { Case { QSize(124, 88), false, true }, Case { QSize(124, 83), false, false },
                           Case { QSize(200, 200), true, false } }) {
        CulinaryDishArtwork artwork(art(QStringLiteral("Burger Maison"), QStringLiteral("Burgers"), std::nullopt, c.compact));
        artwork.resize(c.size);
        TestSupport::settleLayouts();
        auto* placeholder = artwork.findChild<CulinaryDishPlaceholder*>();
        ASSERT_NE(placeholder, nullptr);
        // The artwork is not shown in this test, so the placeholder gets its size directly and
        // does not depend on a layout pass.
        placeholder->resize(c.size);
        EXPECT_EQ(placeholder->showsMonogram(), c.monogram) << c.size.width() << "x" << c.size.height();
    }
}

// The title and category disagree on purpose, a pizza filed under desserts, so the icon reveals
// which of the two was used.
TEST(CulinaryDishArtworkTest, TheCategoryChoosesIconAndAccentAndTheTitleOnlyWithoutOne)
{
    CulinaryDishArtwork withCategory(art(QStringLiteral("Pizza Regina"), QStringLiteral("Desserts")));
    auto* a = withCategory.findChild<CulinaryDishPlaceholder*>();
    EXPECT_EQ(a->icon(), HospitalityCulinaryArt::iconForCategory(QStringLiteral("Desserts")));
    EXPECT_EQ(a->accent(), QColor::fromRgba(HospitalityCulinaryArt::accentForCategory(QStringLiteral("Desserts"))));
    CulinaryDishArtwork fromTitle(art(QStringLiteral("Pizza Regina")));
    auto* b = fromTitle.findChild<CulinaryDishPlaceholder*>();
    // Without a category the title goes through the same lookup as a category name would.
    EXPECT_EQ(b->icon(), HospitalityCulinaryArt::iconForCategory(QStringLiteral("Pizza Regina")));
    // Guards the checks above: if both lookups gave the same icon, they could not tell category
    // from title.
    EXPECT_NE(a->icon(), b->icon());
    Options accent = art(QStringLiteral("Pizza Regina"));
    // An accent given in the options wins over the one looked up from the title.
    accent.accentColor = QColor(0xFF10B981);
    CulinaryDishArtwork given(accent);
    EXPECT_EQ(given.findChild<CulinaryDishPlaceholder*>()->accent(), QColor(0xFF10B981));
}

// Adds nothing to the kiosk fixture. GoogleTest wants one fixture class per suite name, so these
// tests cannot share the name used with plain TEST above.
class CulinaryDishArtworkViewTest : public KioskViewTest {};

TEST_F(CulinaryDishArtworkViewTest, ABlankOrMissingPictureShowsThePlaceholder)
{
    // Three spaces count as no path, so the image widget is not even created.
    CulinaryDishArtwork blank(art(QStringLiteral("Salade César"), QStringLiteral("Salades"), QStringLiteral("   ")));
    EXPECT_FALSE(blank.usesPicture());
    EXPECT_EQ(blank.findChild<ProductImageWidget*>(), nullptr);

    CulinaryDishArtwork missing(art(QStringLiteral("Salade César"), QStringLiteral("Salades"),
                                     TestSupport::homeDir() + QStringLiteral("/absent.png")));
    // The path is not blank, so the artwork goes for a picture although the file is absent; it is
    // the image widget that falls back to its own placeholder, possibly later, hence the wait.
    EXPECT_TRUE(missing.usesPicture());
    auto* image = missing.findChild<ProductImageWidget*>();
    ASSERT_NE(image, nullptr);
    KAVRI_WAIT_EQ(image->look(), ProductImageWidget::Look::placeholder, 5000);
}

TEST_F(CulinaryDishArtworkViewTest, PictureOfPlaceholders)
{
    auto* grid = new QGridLayout;
    grid->setSpacing(12);
    const QList<Options> dishes = { art(QStringLiteral("Smash Burger"), QStringLiteral("Burgers")),
                                    art(QStringLiteral("Pizza Margherita"), QStringLiteral("Pizzas")),
                                    art(QStringLiteral("Café crème"), QStringLiteral("Boissons chaudes")),
                                    art(QStringLiteral("Tiramisu")),
                                    art(QStringLiteral("Poké saumon"), std::nullopt, std::nullopt, true),
                                    art(QStringLiteral("???")) };
    for (int i = 0; i < dishes.size(); ++i) {
        auto* view = new CulinaryDishArtwork(dishes.at(i));
        view->setFixedSize(dishes.at(i).compact ? QSize(64, 64) : QSize(160, 120));
        // Three to a row: the fifth dish, i = 4, lands in row 1, column 1. Six dishes fill rows 0
        // and 1, which leaves row 2 for the extra tile.
        grid->addWidget(view, i / 3, i % 3);
    }
    auto* tile = new CulinaryDishArtwork(art(QStringLiteral("Menu Enfant"), QStringLiteral("Menus")));
    tile->setFixedSize(124, 88);
    grid->addWidget(tile, 2, 0);
    auto* page = new QWidget;
    // Setting the layout makes the page the parent of all the views, so they go when it goes.
    page->setLayout(grid);
    show(page, QSize(560, 420));
    picture(page, QStringLiteral("culinary_dish_artwork_placeholders"));
    // The placeholder follows the application's theme, read from the palette it draws with.
    AppTheme::install(AppTheme::darkTheme());
    // Makes the page paint its own background, so the dark tiles are not pictured on whatever lies
    // behind them.
    page->setAutoFillBackground(true);
    TestSupport::settleLayouts();
    EXPECT_TRUE(AppTheme::isDarkContext(tile));
    picture(page, QStringLiteral("culinary_dish_artwork_placeholders_dark"));
}

} // namespace
