/*
 * Drives the studio dialog through its tabs, fields, presets and buttons, and compares the two
 * places an identity lives: the draft in studio->state() and the stored one in settings. Typing
 * and presets reach only the draft; studioSave and studioTestKiosk write it to settings, while
 * studioClose and Escape drop it. The preview mode sits in the same state and follows the tabs,
 * except for the first. What is stored before open() is what the draft starts from.
 */
#include "studio_frame_fixture.h"

#include <QKeyEvent>
#include <QLabel>

#include "models/brand_theme_preset.h"
#include "views/kiosk/kiosk_main_screen.h"
#include "views/restaurant/studio/studio_frame_kiosk_page.h"
#include "views/widgets/cart_panel_support.h"

namespace {

// Throws on an unknown id, so a renamed preset ends the test with an exception instead of letting
// it run on with another preset's colours.
const BrandThemePreset& presetNamed(const QString& id)
{
    for (const BrandThemePreset& p : BrandThemePreset::all())
        if (p.id == id)
            return p;
    throw std::logic_error("no such preset");
}

TEST_F(StudioFrameTest, TheFirstTabIsClampedAndChoosesTheDevicePreviewed)
{
    // Tabs run from 0 to 3, so 7 comes down to 3 and -2 goes up to 0. Tab 0 has no device of its
    // own: a studio opened there starts on catalog, the same mode as tab 2.
    const struct {
        int asked;
        int shown;
        StudioPreviewMode mode;
    } cases[] = {
        { 7, 3, StudioPreviewMode::tv },
        { -2, 0, StudioPreviewMode::catalog },
        { 1, 1, StudioPreviewMode::attract },
        { 2, 2, StudioPreviewMode::catalog },
    };
    for (const auto& c : cases) {
        auto studio = open(c.asked);
        EXPECT_EQ(tabBar(studio.get())->currentIndex(), c.shown) << c.asked;
        EXPECT_EQ(studio->state().previewMode(), c.mode) << c.asked;
    }
}

TEST_F(StudioFrameTest, ThePreviewFollowsTheTabsButTheFirstKeepsIt)
{
    // Opened on the TV tab because catalog is what a studio opened on tab 0 shows anyway; tv still
    // being there after the move to tab 0 proves that the mode was kept and not reset.
    auto studio = open(3);
    QTabBar* tabs = tabBar(studio.get());
    tabs->setCurrentIndex(0);
    EXPECT_EQ(studio->state().previewMode(), StudioPreviewMode::tv);
    tabs->setCurrentIndex(1);
    EXPECT_EQ(studio->state().previewMode(), StudioPreviewMode::attract);
    tabs->setCurrentIndex(2);
    EXPECT_EQ(studio->state().previewMode(), StudioPreviewMode::catalog);
    tabs->setCurrentIndex(0);
    EXPECT_EQ(studio->state().previewMode(), StudioPreviewMode::catalog);
    // QTabBar reads a single ampersand as a shortcut mark, so the tab's text doubles it. An
    // accessible name is plain text and holds just one.
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Identité && Thème"));
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("Écran TV Appel"));
    EXPECT_EQ(button(studio.get(), QStringLiteral("studioSave"))->accessibleName(), QStringLiteral("Enregistrer & Diffuser"));
}

TEST_F(StudioFrameTest, ThePreviewStandsBesideTheTabsOnWideDialogsOnly)
{
    auto studio = open(0, QSize(1200, 800));
    EXPECT_TRUE(studio->isPreviewShown());
    // 980 is the first width with the preview. Both sides of the limit are read straight after
    // resize(), with no settling, so the choice has to be made while the resize is handled.
    studio->resize(979, 800);
    EXPECT_FALSE(studio->isPreviewShown());
    studio->resize(980, 800);
    EXPECT_TRUE(studio->isPreviewShown());
}

TEST_F(StudioFrameTest, ABlankBrandNameTakesTheTrimmedCompanyName)
{
    // The name is stored as three blanks, not as an empty text, so the fallback must judge it
    // after trimming.
    RestaurantVisualIdentity identity = RestaurantVisualIdentity::defaults();
    identity.brandName = QStringLiteral("   ");
    settings->saveVisualIdentity(identity, true);
    save([](SettingsUpdate& u) { u.companyName = QStringLiteral("  Chez Karim  "); });
    {
        // The block destroys this studio before the company name changes, and the second one reads
        // the settings anew.
        auto studio = open();
        EXPECT_EQ(field(studio.get(), StudioText::brandName)->text(), QStringLiteral("Chez Karim"));
        EXPECT_EQ(studio->state().draft().brandName, QStringLiteral("Chez Karim"));
    }
    save([](SettingsUpdate& u) { u.companyName = QString(); });
    auto studio = open();
    // With both names blank nothing is left to fall back on. The text is trimmed here because the
    // stored blanks may still stand in the field.
    EXPECT_TRUE(field(studio.get(), StudioText::brandName)->text().trimmed().isEmpty());
}

TEST_F(StudioFrameTest, ClearedTextsTakeTheirFallbackInTheDraftOnly)
{
    // The field keeps what was typed, even nothing, while the draft holds what would be shown. An
    // emptied title falls back to its default text, but an emptied subtitle stays empty.
    auto studio = open();
    QLineEdit* headline = field(studio.get(), StudioText::welcomeHeadline);
    retype(headline, QStringLiteral("HELLO"));
    EXPECT_EQ(studio->state().draft().welcomeHeadline, QStringLiteral("HELLO"));
    retype(headline, QString());
    EXPECT_TRUE(headline->text().isEmpty());
    EXPECT_EQ(studio->state().draft().welcomeHeadline, QStringLiteral("BIENVENUE"));
    retype(field(studio.get(), StudioText::dineInSubtitle), QString());
    EXPECT_EQ(studio->state().draft().dineInSubtitle, QString());
    QLineEdit* dineIn = field(studio.get(), StudioText::dineInTitle);
    // A real text goes in first, so that "SUR PLACE" is seen to replace it and can't be a default
    // that was never touched.
    retype(dineIn, QStringLiteral("ICI"));
    retype(dineIn, QString());
    EXPECT_EQ(studio->state().draft().dineInTitle, QStringLiteral("SUR PLACE"));
    retype(field(studio.get(), StudioText::brandName), QStringLiteral("  Maison Atlas "));
    EXPECT_EQ(studio->state().draft().brandName, QStringLiteral("Maison Atlas"));
}

TEST_F(StudioFrameTest, ClosingDropsTheDraftByButtonOrEscape)
{
    // The whole identity is compared as JSON, so a leak of either the typed name or any preset
    // field would show.
    const QString stored = settings->visualIdentity().toJson();
    for (bool escape : { false, true }) {
        auto studio = open();
        retype(field(studio.get(), StudioText::brandName), QStringLiteral("Brouillon"));
        studio->state().applyPreset(presetNamed(QStringLiteral("pizza_italia")));
        if (escape)
            QTest::keyClick(studio.get(), Qt::Key_Escape);
        else
            button(studio.get(), QStringLiteral("studioClose"))->click();
        EXPECT_FALSE(studio->isVisible()) << escape;
        EXPECT_EQ(studio->result(), int(QDialog::Rejected));
        EXPECT_EQ(settings->visualIdentity().toJson(), stored) << escape;
    }
}

TEST_F(StudioFrameTest, SavingStoresTheDraftConfirmsAndCloses)
{
    auto studio = open();
    retype(field(studio.get(), StudioText::brandName), QStringLiteral("Maison Atlas"));
    studio->state().applyPreset(presetNamed(QStringLiteral("steakhouse_gold")));
    // Made after the edits and just before the click, so that it counts only the changes the save
    // causes.
    QSignalSpy saving(&studio->state(), &VisualIdentityStudioState::savingChanged);
    button(studio.get(), QStringLiteral("studioSave"))->click();
    EXPECT_EQ(saving.count(), 2); // on, then off again
    EXPECT_EQ(settings->visualIdentity().brandName, QStringLiteral("Maison Atlas"));
    EXPECT_EQ(settings->visualIdentity().presetId, QStringLiteral("steakhouse_gold"));
    // Read from the window, since the studio that asked for the save has closed by now; a refused
    // save shows its notice on the studio instead.
    EXPECT_EQ(CartViews::currentNoticeText(window.get()),
              QStringLiteral("Identité visuelle enregistrée et synchronisée sur vos écrans Borne & TV."));
    EXPECT_FALSE(studio->isVisible());
    EXPECT_EQ(studio->result(), int(QDialog::Accepted));
}

TEST_F(StudioFrameTest, TestingTheKioskStoresAndOpensItOverTheStudio)
{
    auto studio = open();
    retype(field(studio.get(), StudioText::brandName), QStringLiteral("Borne Test"));
    button(studio.get(), QStringLiteral("studioTestKiosk"))->click();
    EXPECT_EQ(settings->visualIdentity().brandName, QStringLiteral("Borne Test"));
    // Unlike studioSave, this button stores without a confirmation: the kiosk page that opens is
    // the answer.
    EXPECT_TRUE(CartViews::currentNoticeText(window.get()).isEmpty());
    StudioKioskTestPage* page = studio->kioskTestPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(studio->isVisible());
    ASSERT_NE(page->kiosk(), nullptr);
    // The kiosk must run on the identity just stored, not on the one the studio was opened with.
    EXPECT_EQ(page->kiosk()->context().settings.visualIdentity().brandName, QStringLiteral("Borne Test"));

    // "Retour Caisse" of the kiosk's staff menu (no leader: no PIN asked).
    bool menuSeen = false;
    // The handler is set before openStaffMenu(), because the menu is modal and the call doesn't
    // return until it has been closed.
    whenModal<KioskStaffMenuDialog>([](KioskStaffMenuDialog* menu) {
        menu->findChild<QPushButton*>(QStringLiteral("kioskStaffBackToTill"))->click();
    }, &menuSeen);
    page->kiosk()->openStaffMenu();
    ASSERT_TRUE(menuSeen);
    // The page goes away only after further turns of the event loop, so its pointer is polled for
    // up to five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return studio->kioskTestPage() == nullptr; }, 5000));
    EXPECT_TRUE(studio->isVisible());
    EXPECT_TRUE(button(studio.get(), QStringLiteral("studioSave"))->isEnabled());
    EXPECT_TRUE(button(studio.get(), QStringLiteral("studioTestKiosk"))->isEnabled());
}

TEST_F(StudioFrameTest, APresetChangesItsColoursSurfaceAndRadiusOnly)
{
    auto studio = open(2);
    RestaurantVisualIdentity before = studio->state().draft();
    // These five fields belong to no preset. They get values of their own so that a preset
    // resetting one of them to a default would be caught by the comparison at the end.
    before.brandName = QStringLiteral("Trattoria");
    before.logoPath = QStringLiteral("/images/logo.png");
    before.attractLayout = QStringLiteral("splitShowcase");
    before.kioskMenuLayout = QStringLiteral("editorialCards");
    before.typographyStyle = QStringLiteral("bistro");
    studio->state().setDraft(before);
    studio->state().applyPreset(presetNamed(QStringLiteral("pizza_italia")));
    RestaurantVisualIdentity after = studio->state().draft();
    EXPECT_EQ(after.presetId, QStringLiteral("pizza_italia"));
    EXPECT_EQ(after.primaryColorHex, QStringLiteral("#16A34A"));
    EXPECT_EQ(after.secondaryColorHex, QStringLiteral("#DC2626"));
    EXPECT_EQ(after.backgroundStyle, QStringLiteral("warm_dark"));
    EXPECT_EQ(after.cardBorderRadius, 18);
    // Opened on tab 2, the preview was already on catalog, and applying a preset must not move it.
    EXPECT_EQ(studio->state().previewMode(), StudioPreviewMode::catalog);
    // Everything else is as it was.
    after.presetId = before.presetId;
    after.primaryColorHex = before.primaryColorHex;
    after.secondaryColorHex = before.secondaryColorHex;
    after.backgroundStyle = before.backgroundStyle;
    after.cardBorderRadius = before.cardBorderRadius;
    // The five fields a preset owns have been put back, so one comparison covers the rest of the
    // identity without naming each field.
    EXPECT_EQ(after, before);
}

TEST_F(StudioFrameTest, TheHeaderTileFollowsTheDraftsPrimaryColour)
{
    auto studio = open();
    QLabel* tile = studio->findChild<QLabel*>(QStringLiteral("studioHeaderTile"));
    ASSERT_NE(tile, nullptr);
    studio->state().applyPreset(presetNamed(QStringLiteral("kavri_emerald")));
    // The tile carries its colour as the dynamic property "tint", which lets the test read it
    // without looking at pixels.
    EXPECT_EQ(tile->property("tint").toString(), QStringLiteral("#10B981"));
    // A click on studioSave turns saving on and off before it returns, so the state is set by hand
    // to look at the buttons in between. Closing stays possible during a save.
    studio->state().setSaving(true);
    EXPECT_FALSE(button(studio.get(), QStringLiteral("studioSave"))->isEnabled());
    EXPECT_FALSE(button(studio.get(), QStringLiteral("studioTestKiosk"))->isEnabled());
    EXPECT_TRUE(button(studio.get(), QStringLiteral("studioClose"))->isEnabled());
    studio->state().setSaving(false);
}

} // namespace
