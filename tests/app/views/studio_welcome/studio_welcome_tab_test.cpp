/*
 * Exercises the studio's welcome tab by clicking its slide cards and switches, then reading the
 * draft held by the shared state. The usual path is: set the slides, click, let the tab settle,
 * then compare `draft()` and the cards with what is expected. Tests that go through the banner
 * editor set up `whenModal` before the click that opens it, because the editor has been answered
 * and closed by the time that click returns. The `seen` flag proves the editor really came up, so
 * a draft left unchanged cannot pass for the wrong reason.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "studio_welcome_fixture.h"
#include "views/restaurant/studio/studio_banner_editor_dialog.h"
#include "views/restaurant/studio/studio_welcome_slide_card.h"
#include "views/widgets/toggle_switch.h"

using namespace StudioWelcomeTest;

namespace {

// Types a title in the editor and saves it.
void saveWithTitle(StudioBannerEditorDialog* dialog, const QString& title)
{
    dialog->findChild<QLineEdit*>(QStringLiteral("banner_title_field"))->setText(title);
    dialog->findChild<QPushButton*>(QStringLiteral("banner_editor_save"))->click();
}

} // namespace

TEST(StudioWelcomeTab, ASingleSlideCannotBeDeletedNorMovedAndANewOneIsAppended)
{
    WelcomeTab t;
    t.setSlides(slides(1));
    t.state->setPreviewMode(StudioPreviewMode::catalog);
    // A lone slide has no delete button at all, while its two arrows exist but are disabled.
    EXPECT_EQ(t.inCard(0, "slide_delete"), nullptr);
    EXPECT_FALSE(t.inCard(0, "slide_move_up")->isEnabled());
    EXPECT_FALSE(t.inCard(0, "slide_move_down")->isEnabled());
    EXPECT_EQ(t.slidesHeading(), QStringLiteral("Slides du Diaporama & Promos (1)"));

    bool seen = false;
    // Taken before the editor opens, as the lower bound for the time stamp in the new slide's id.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    // The spaces around the title are there to be trimmed: the stored title is compared with "Menu
    // Duo".
    whenModal<StudioBannerEditorDialog>([](StudioBannerEditorDialog* d) { saveWithTitle(d, QStringLiteral("  Menu Duo  ")); }, &seen);
    child<QPushButton>(t.tab, "studio_new_slide")->click();
    ASSERT_TRUE(seen);
    t.settle();

    const auto& list = t.state->draft().promoBanners;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, QStringLiteral("s1"));
    EXPECT_EQ(list[1].title, QStringLiteral("Menu Duo"));
    ASSERT_TRUE(list[1].id.startsWith(QStringLiteral("banner_")));
    // "banner_" is 7 characters long, so `mid(7)` leaves the digits: "banner_1700000000000" gives
    // 1700000000000. Text that is not a number converts to 0 and fails the lower bound.
    const qint64 stamp = list[1].id.mid(7).toLongLong();
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, QDateTime::currentMSecsSinceEpoch());
    EXPECT_TRUE(list[1].isActive);
    // The preview was set to catalog above; adding a slide turns it to attract.
    EXPECT_EQ(t.state->previewMode(), StudioPreviewMode::attract);
    EXPECT_EQ(t.slidesHeading(), QStringLiteral("Slides du Diaporama & Promos (2)"));
    EXPECT_NE(t.inCard(0, "slide_delete"), nullptr);
    EXPECT_NE(t.inCard(1, "slide_delete"), nullptr);
}

TEST(StudioWelcomeTab, ArrowsMoveSlidesAndDownThenUpRestoresTheOrder)
{
    WelcomeTab t;
    t.setSlides(slides(3));
    EXPECT_FALSE(t.inCard(0, "slide_move_up")->isEnabled());
    EXPECT_TRUE(t.inCard(0, "slide_move_down")->isEnabled());
    EXPECT_FALSE(t.inCard(2, "slide_move_down")->isEnabled());
    // Whole banners are kept, not just ids, so the round trip also shows that moving a slide
    // alters none of the compared content.
    const std::vector<KioskPromoBanner> drafted = t.state->draft().promoBanners;

    t.inCard(0, "slide_move_down")->click();
    t.settle();
    EXPECT_EQ(idsOf(t.state->draft().promoBanners), (std::vector<QString> {"s2", "s1", "s3"}));
    // After the first move s1 sits at index 1, so it is card 1 that has to go up to restore the
    // order.
    t.inCard(1, "slide_move_up")->click();
    t.settle();
    EXPECT_EQ(idsOf(t.state->draft().promoBanners), (std::vector<QString> {"s1", "s2", "s3"}));
    EXPECT_EQ(t.state->draft().promoBanners, drafted);
}

TEST(StudioWelcomeTab, SwitchingASlideOffKeepsItInPlaceAndLeavesThePreview)
{
    WelcomeTab t;
    t.setSlides(slides(3));
    t.state->setPreviewMode(StudioPreviewMode::catalog);
    t.inCard<ToggleSwitch>(1, "slide_active_switch")->click();
    t.settle();
    const auto& list = t.state->draft().promoBanners;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].id, QStringLiteral("s2"));
    EXPECT_FALSE(list[1].isActive);
    EXPECT_TRUE(list[0].isActive);
    // Unlike adding a slide, switching one off does not turn the preview to attract.
    EXPECT_EQ(t.state->previewMode(), StudioPreviewMode::catalog);
    EXPECT_FALSE(t.inCard<ToggleSwitch>(1, "slide_active_switch")->isChecked());
    // An inactive slide has its title in the muted colour. The name is taken as #AARRGGBB because
    // that is the form looked for in the style sheet.
    EXPECT_TRUE(t.inCard<QLabel>(1, "slide_title")->styleSheet().contains(AppTheme::textMutedOf(t.tab).name(QColor::HexArgb)));
}

TEST(StudioWelcomeTab, DeleteRemovesAtOnceUntilOneSlideIsLeft)
{
    WelcomeTab t;
    t.setSlides(slides(2));
    // No dialog is answered here: the click itself removes the slide. s2 then moves to index 0
    // and, being the last one, loses its delete button.
    t.inCard(0, "slide_delete")->click();
    t.settle();
    EXPECT_EQ(idsOf(t.state->draft().promoBanners), (std::vector<QString> {"s2"}));
    EXPECT_EQ(t.inCard(0, "slide_delete"), nullptr);
}

TEST(StudioWelcomeTab, TheTwoSwitchesSetTheirFlagsOnly)
{
    WelcomeTab t;
    const RestaurantVisualIdentity before = t.state->draft();
    child<ToggleSwitch>(t.tab, "studio_attract_carousel_switch")->click();
    t.settle();
    EXPECT_EQ(t.state->draft().showAttractCarousel, !before.showAttractCarousel);
    child<ToggleSwitch>(t.tab, "studio_catalog_banner_switch")->click();
    t.settle();
    // Built from the earlier draft with just the two flags flipped, so comparing the whole
    // identity catches a switch that touches anything else.
    RestaurantVisualIdentity expected = before;
    expected.showAttractCarousel = !before.showAttractCarousel;
    expected.showCatalogTopBanner = !before.showCatalogTopBanner;
    EXPECT_EQ(t.state->draft(), expected);
}

TEST(StudioWelcomeTab, EditingSlideThreeOfFiveReplacesItInPlace)
{
    WelcomeTab t;
    t.setSlides(slides(5));
    bool seen = false;
    whenModal<StudioBannerEditorDialog>(
        [](StudioBannerEditorDialog* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Modifier le Slide Diaporama"));
            EXPECT_EQ(d->values().title, QStringLiteral("Slide 3"));
            saveWithTitle(d, QStringLiteral("Offre du soir"));
        },
        &seen);
    // Index 2 is the third slide. Its id must still be s3 after the save, because the edited slide
    // takes the old one's place and identity.
    t.inCard(2, "slide_edit")->click();
    ASSERT_TRUE(seen);
    t.settle();
    const auto& list = t.state->draft().promoBanners;
    EXPECT_EQ(idsOf(list), (std::vector<QString> {"s1", "s2", "s3", "s4", "s5"}));
    EXPECT_EQ(list[2].title, QStringLiteral("Offre du soir"));
}

// Where a returned slide lands, by the index the editor was opened with.
TEST(StudioWelcomeTab, AnIndexOutsideTheListAppends)
{
    struct Case {
        std::optional<int> index;
        std::vector<QString> ids;
    };
    // With two slides the indexes 0 and 1 replace. 2 equals the size and is already past the end,
    // so it appends, as do -1, 99 and no index.
    const Case cases[] = {
        {std::nullopt, {"s1", "s2", "new"}},
        {-1, {"s1", "s2", "new"}},
        {2, {"s1", "s2", "new"}},
        {99, {"s1", "s2", "new"}},
        {0, {"new", "s2"}},
        {1, {"s1", "new"}},
    };
    for (const Case& c : cases) {
        // A fresh tab for each case, so a slide saved by one case does not shift the indexes of
        // the next.
        WelcomeTab t;
        t.setSlides(slides(2));
        bool seen = false;
        whenModal<StudioBannerEditorDialog>([](StudioBannerEditorDialog* d) { saveWithTitle(d, QStringLiteral("Nouveau")); }, &seen);
        // The slide goes in with the id "new" and keeps it through the editor, so the id list
        // alone shows where it landed.
        t.tab->openBannerEditor(slide(QStringLiteral("new"), QStringLiteral("x")), c.index);
        ASSERT_TRUE(seen);
        // -100 marks the case without an index in a failure message, distinct from the real -1
        // case.
        EXPECT_EQ(idsOf(t.state->draft().promoBanners), c.ids) << (c.index ? *c.index : -100);
    }
}

TEST(StudioWelcomeTab, CancellingTheEditorChangesNothing)
{
    WelcomeTab t;
    t.setSlides(slides(2));
    t.state->setPreviewMode(StudioPreviewMode::tv);
    const RestaurantVisualIdentity before = t.state->draft();
    bool seen = false;
    whenModal<StudioBannerEditorDialog>(
        [](StudioBannerEditorDialog* d) {
            d->findChild<QLineEdit*>(QStringLiteral("banner_title_field"))->setText(QStringLiteral("Perdu"));
            d->findChild<QPushButton*>(QStringLiteral("banner_editor_cancel"))->click();
        },
        &seen);
    t.inCard(0, "slide_edit")->click();
    ASSERT_TRUE(seen);
    t.settle();
    // The typed title must leave no trace, and neither the rest of the identity nor the preview
    // mode may move.
    EXPECT_EQ(t.state->draft(), before);
    EXPECT_EQ(t.state->previewMode(), StudioPreviewMode::tv);
}

// The studio closing under the editor takes the editor with it; its slide is not applied.
TEST(StudioWelcomeTab, TheEditorsResultIsDroppedWhenTheStudioClosed)
{
    WelcomeTab t;
    t.setSlides(slides(2));
    const RestaurantVisualIdentity before = t.state->draft();
    bool seen = false;
    // Captured by value in the handler; each copy turns null when the tab is deleted, which the
    // check after the call relies on.
    QPointer<StudioWelcomeTab> tab = t.tab;
    whenModal<StudioBannerEditorDialog>(
        [tab](StudioBannerEditorDialog* d) {
            d->findChild<QLineEdit*>(QStringLiteral("banner_title_field"))->setText(QStringLiteral("Trop tard"));
            // Has to be the handler's last statement: the editor goes with the tab, so `d` is
            // dangling from here on.
            delete tab.data();
        },
        &seen);
    t.tab->openBannerEditor(std::nullopt);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(tab.isNull());
    EXPECT_EQ(t.state->draft(), before);
}

TEST(StudioWelcomeTab, CardsShowClampedDurationAndTheBadgeWithoutItsEmoji)
{
    WelcomeTab t;
    KioskPromoBanner long30 = slide(QStringLiteral("a"), QStringLiteral("Long"));
    // Above what the card shows: 30 seconds must read as "20s".
    long30.durationSeconds = 30;
    long30.transitionStyle = QStringLiteral("zoomFade");
    long30.badgeText = QStringLiteral("🔥 offre duo");
    KioskPromoBanner plain = slide(QStringLiteral("b"), QStringLiteral("Sans badge"));
    plain.badgeText.clear();
    // An unknown transition style is labelled "Ken Burns", just as an unknown fit is labelled
    // "Cover" below.
    plain.transitionStyle = QStringLiteral("other");
    t.setSlides({long30, plain});
    EXPECT_EQ(t.inCard<QLabel>(0, "slide_timing_chip")->text(), QStringLiteral("20s · Zoom doux"));
    ASSERT_NE(t.inCard<QLabel>(0, "slide_badge_chip"), nullptr);
    // The badge is shown in capitals. Comparing the end of the text leaves room for something in
    // front of it, and the next check makes sure that is not the emoji.
    EXPECT_TRUE(t.inCard<QLabel>(0, "slide_badge_chip")->text().endsWith(QStringLiteral("OFFRE DUO")));
    EXPECT_FALSE(t.inCard<QLabel>(0, "slide_badge_chip")->text().contains(QStringLiteral("🔥")));
    EXPECT_EQ(t.inCard<QLabel>(1, "slide_timing_chip")->text(), QStringLiteral("6s · Ken Burns"));
    EXPECT_EQ(t.inCard<QLabel>(1, "slide_badge_chip"), nullptr);
    EXPECT_EQ(StudioWelcomeSlideCard::fitLabel(QStringLiteral("fill")), QStringLiteral("Étirer 100%"));
    EXPECT_EQ(StudioWelcomeSlideCard::fitLabel(QStringLiteral("odd")), QStringLiteral("Cover"));
}

TEST(StudioWelcomeTab, ClosingWithoutSavingLeavesTheStoredSlides)
{
    std::vector<KioskPromoBanner> stored;
    {
        WelcomeTab t;
        // No slides are set in this test: it works on those the settings already hold, and needs
        // at least two for the first to move down.
        stored = t.settings->visualIdentity().promoBanners;
        t.inCard(0, "slide_move_down")->click();
        t.settle();
        // The draft must differ first, otherwise unchanged settings would prove nothing.
        EXPECT_NE(t.state->draft().promoBanners, stored);
        EXPECT_EQ(t.settings->visualIdentity().promoBanners, stored);
    }
}

TEST(StudioWelcomeTab, Pictures)
{
    // Declared outside the loop so that it outlives both rounds; the banner refers to it just by
    // path.
    SlidePicture picture(QSize(1080, 1920), QColor(0x0D9488));
    for (const bool dark : {false, true}) {
        AppTheme::install(dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        WelcomeTab t(QSize(900, 900));
        // The built-in list must hold at least three slides, since indexes 0 to 2 are changed
        // below.
        std::vector<KioskPromoBanner> list = KioskPromoBanner::builtIns();
        list[1] = list[1].copyWith(false);
        list[0].badgeText = QStringLiteral("🔥 Offre signature");
        list[0].priceText = QStringLiteral("79,00 DH");
        list[0].priceIcon = QStringLiteral("sell");
        list[0].linkedCategory = QStringLiteral("Burgers");
        list[0].subtitle = QStringLiteral("2 plats au choix + 2 accompagnements + 2 boissons 33cl, servis avec une sauce maison au choix");
        list[2].imagePath = picture.path;
        list[2].mediaFit = QStringLiteral("fitWidth");
        t.setSlides(list);
        savePicture(t.tab, dark ? QStringLiteral("studio_welcome_tab_dark") : QStringLiteral("studio_welcome_tab_light"));
    }
    // The theme is shared by the whole process, so the light one is put back for the tests that
    // follow.
    AppTheme::install(AppTheme::lightTheme());
}
