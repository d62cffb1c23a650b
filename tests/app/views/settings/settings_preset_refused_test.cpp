/*
 * Drives the settings window while one preference key refuses to be written, then compares the
 * stored settings, the window's drafts and the notice on screen. Each test limits the refusal to
 * an inner block and afterwards saves normally, which shows whether the drafts left by the failure
 * were the right ones to store.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "settings_window_fixture.h"
#include "refusing_preferences.h"
#include "views/widgets/cart_panel_support.h"

namespace {

// Adds nothing to the window fixture but a suite name of its own.
class SettingsPresetRefusedTest : public SettingsWindowTest { };

// A trade preset that the preference file refuses half-way is said, and the window takes what
// was stored of it, so that "Enregistrer" does not put the previous values back.
TEST_F(SettingsPresetRefusedTest, ARefusedPresetIsSaidAndTheDraftsFollowWhatWasStored)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    // The starting values are the opposite of what the supermarket preset gives in these three
    // settings, so each later check proves a change.
    save([](SettingsUpdate& u) {
        u.posOperatingMode = PosOperatingMode::restaurant;
        u.useFloorPlans = true;
        u.barcodeScannerEnabled = false;
    });
    open(QuillonSettingsDialog::kGeneralTab);
    tap(in(QStringLiteral("settingsModeCard_supermarket")));
    {
        const RefusingPreferences locked{QStringLiteral("pos_layout_mode")};
        QTest::mouseClick(in<QPushButton>(QStringLiteral("apply_metier_preset_button")), Qt::LeftButton);
        // Posted events are run while the key is still refused, so work queued by the click meets
        // the refusal too.
        ASSERT_TRUE(TestSupport::flushPostedEvents());
    }
    EXPECT_TRUE(CartViews::currentNoticeText(dialog).startsWith(u"Les préréglages métier n'ont pas pu être tous enregistrés : "))
        << CartViews::currentNoticeText(dialog).toStdString();
    EXPECT_EQ(settings->posOperatingMode(), PosOperatingMode::supermarket);
    EXPECT_FALSE(settings->useFloorPlans());
    EXPECT_EQ(dialog->draft().posOperatingMode, PosOperatingMode::supermarket);
    // Drafts are compared with the store as well as with fixed values: a draft still on restaurant
    // would be written back by the save below.
    EXPECT_EQ(dialog->draft().useFloorPlans, settings->useFloorPlans());
    EXPECT_TRUE(settings->barcodeScannerEnabled());
    EXPECT_TRUE(dialog->draft().barcodeScannerEnabled);
    picture(dialog, QStringLiteral("settings_general_preset_refused"));

    // A fatal failure inside a helper ends only the helper; the macro makes it stop this test too.
    ASSERT_NO_FATAL_FAILURE(pressSave());
    EXPECT_EQ(settings->posOperatingMode(), PosOperatingMode::supermarket);
    EXPECT_FALSE(settings->useFloorPlans());
    EXPECT_TRUE(settings->barcodeScannerEnabled());
}

} // namespace

namespace {

// A save refused by the preference file says which setting, keeps the window open with its
// drafts, and leaves the till on the value stored.
TEST_F(SettingsPresetRefusedTest, ARefusedSaveIsSaidAndTheTillKeepsTheStoredValue)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    open(QuillonSettingsDialog::kGeneralTab);
    in<QLineEdit>(QStringLiteral("settings_company_phone_field"))->setText(QStringLiteral("0522 00 11 22"));
    {
        const RefusingPreferences locked{QStringLiteral("pos_company_phone")};
        // The refusal must cover the click; it ends with this block, so the second save can
        // succeed.
        QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsSave")), Qt::LeftButton);
    }
    EXPECT_FALSE(dialog->isSaved());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(CartViews::currentNoticeText(dialog),
              QStringLiteral("Les paramètres n'ont pas pu être enregistrés : Le réglage « pos_company_phone » n'a pas pu être "
                             "enregistré. Vérifiez l'espace disque puis réessayez."));
    // The store still holds the empty number, while the field keeps the typed one.
    EXPECT_EQ(settings->companyPhone(), QString());
    EXPECT_EQ(in<QLineEdit>(QStringLiteral("settings_company_phone_field"))->text(), QStringLiteral("0522 00 11 22"));
    // Saves again without retyping, so the number stored must come from the draft that survived
    // the refusal.
    ASSERT_NO_FATAL_FAILURE(pressSave());
    EXPECT_EQ(settings->companyPhone(), QStringLiteral("0522 00 11 22"));
}

} // namespace
