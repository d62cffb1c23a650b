#include <gtest/gtest.h>

#include <QPushButton>

#include "settings_window_fixture.h"
#include "refusing_preferences.h"
#include "views/widgets/cart_panel_support.h"

namespace {

class SettingsPresetRefusedTest : public SettingsWindowTest { };

// A trade preset that the preference file refuses half-way is said, and the window takes what
// was stored of it, so that "Enregistrer" does not put the previous values back.
TEST_F(SettingsPresetRefusedTest, ARefusedPresetIsSaidAndTheDraftsFollowWhatWasStored)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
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
        ASSERT_TRUE(TestSupport::flushPostedEvents());
    }
    EXPECT_TRUE(CartViews::currentNoticeText(dialog).startsWith(u"Les préréglages métier n'ont pas pu être tous enregistrés : "))
        << CartViews::currentNoticeText(dialog).toStdString();
    EXPECT_EQ(settings->posOperatingMode(), PosOperatingMode::supermarket);
    EXPECT_FALSE(settings->useFloorPlans());
    EXPECT_EQ(dialog->draft().posOperatingMode, PosOperatingMode::supermarket);
    EXPECT_EQ(dialog->draft().useFloorPlans, settings->useFloorPlans());
    EXPECT_TRUE(settings->barcodeScannerEnabled());
    EXPECT_TRUE(dialog->draft().barcodeScannerEnabled);
    picture(dialog, QStringLiteral("settings_general_preset_refused"));

    ASSERT_NO_FATAL_FAILURE(pressSave());
    EXPECT_EQ(settings->posOperatingMode(), PosOperatingMode::supermarket);
    EXPECT_FALSE(settings->useFloorPlans());
    EXPECT_TRUE(settings->barcodeScannerEnabled());
}

} // namespace
