/*
 * Covers both ways a press on the studio's buttons can end: a save whose write is refused leaves
 * the dialog open with the typed draft, and a close or a successful save hides it along with the
 * on-screen keyboard. Each test loops over two button names and opens a new studio for each, so
 * the second button starts from a fresh dialog.
 */
#include "studio_frame_fixture.h"

#include "core/platform/preference_store.h"
#include "providers/keyboard_provider.h"
#include "refusing_preferences.h"
#include "views/restaurant/studio/studio_frame_kiosk_page.h"
#include "views/widgets/cart_panel_support.h"

// A refused write is said, and the studio stays open with its draft, for either button.
TEST_F(StudioFrameTest, ARefusedSaveIsSaidAndKeepsTheStudioOpen)
{
    for (const char* name : {"studioSave", "studioTestKiosk"}) {
        auto studio = open();
        retype(field(studio.get(), StudioText::brandName), QStringLiteral("Maison Atlas"));
        // Lives to the end of the loop body, so it covers the click, and the second button gets a
        // new one.
        const RefusingPreferences refusing(QStringLiteral("pos_restaurant_visual_identity_json"));
        button(studio.get(), QString::fromLatin1(name))->click();
        EXPECT_EQ(CartViews::currentNoticeText(studio.get()),
                  QStringLiteral("Enregistrement impossible : l'identité visuelle n'a pas été enregistrée sur ce poste."))
            << name;
        EXPECT_TRUE(studio->isVisible()) << name;
        EXPECT_EQ(studio->kioskTestPage(), nullptr) << name;
        EXPECT_FALSE(studio->state().isSaving()) << name;
        EXPECT_EQ(studio->state().draft().brandName, QStringLiteral("Maison Atlas")) << name;
        // Cleared so that the second button can't pass on the text left by the first.
        CartViews::hideNotice(studio.get());
    }
}

// Closing the studio, by "Fermer" or after a save, puts away the on-screen keyboard typing into
// one of its fields.
TEST_F(StudioFrameTest, ClosingPutsAwayTheKeyboardTypingIntoItsFields)
{
    VirtualKeyboardProvider keyboard(PreferenceStore::instance());
    VirtualKeyboardProvider::provide(window.get(), &keyboard);
    for (const char* name : {"studioClose", "studioSave"}) {
        auto studio = open();
        QLineEdit* brand = field(studio.get(), StudioText::brandName);
        keyboard.attach(brand);
        keyboard.show();
        // Without this, the null controller expected after the click would prove nothing.
        ASSERT_EQ(keyboard.activeController(), brand);
        button(studio.get(), QString::fromLatin1(name))->click();
        EXPECT_FALSE(studio->isVisible()) << name;
        KAVRI_WAIT_TRUE(!keyboard.isVisible(), 5000);
        EXPECT_EQ(keyboard.activeController(), nullptr) << name;
        CartViews::hideNotice(window.get());
    }
    // The keyboard is a local and the fixture's window outlives it, so the window is given null
    // before the keyboard is destroyed.
    VirtualKeyboardProvider::provide(window.get(), nullptr);
}
