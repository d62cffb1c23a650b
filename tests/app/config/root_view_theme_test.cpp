/*
 * Tests how a change of dark mode or language reaches the screen. The blend between palettes is
 * checked alone first; the fixture tests then load settings, build the wiring and a shown root
 * view, and read results back from the application palette, the style sheet, and the view's font
 * and direction. Settings are loaded before the view exists because the stored theme is expected
 * without any animation. Palette, style sheet and locale belong to the process, not to one test.
 */
#include <gtest/gtest.h>

#include "test_support.h"

#include <QApplication>
#include <QTest>

#include <memory>

#include "../providers/auth_test_fixture.h"
#include "../providers/settings_fixture.h"
#include "config/app_theme.h"
#include "config/root_app_view.h"
#include "root_services_fixture.h"
#include "config/settings_wiring.h"
#include "config/theme_transition.h"
#include "core/services/kavri_locale_controller.h"

namespace {

TEST(ThemeTransition, BlendsEveryColourBetweenTheTwoPalettes)
{
    // Half way is the mean of each channel: red (11 + 241) / 2 = 126 = 0x7E, green (15 + 245) / 2
    // = 130 = 0x82, blue (23 + 249) / 2 = 136 = 0x88, so rounding plays no part.
    const QPalette dark = AppTheme::darkTheme().palette;
    const QPalette light = AppTheme::lightTheme().palette;
    EXPECT_EQ(ThemeTransition::blend(dark, light, 0).color(QPalette::Window), dark.color(QPalette::Window));
    EXPECT_EQ(ThemeTransition::blend(dark, light, 1).color(QPalette::Window), light.color(QPalette::Window));
    // #0B0F17 half way to #F1F5F9.
    EXPECT_EQ(ThemeTransition::blend(dark, light, 0.5).color(QPalette::Window), QColor(0x7E, 0x82, 0x88));
}

class RootThemeTest : public SettingsFixture {
protected:
    AuthFixture people;
    // Declared before the wiring, which is built from it, so that the wiring is destroyed first.
    std::unique_ptr<SettingsProvider> settings;
    std::unique_ptr<SettingsWiring> wiring;
};

TEST_F(RootThemeTest, TheFirstThemeIsInstalledAtOnceAndAChangeIsAnimated)
{
    settings = std::make_unique<SettingsProvider>(services());
    wiring = std::make_unique<SettingsWiring>(*settings);
    ASSERT_TRUE(settings->loadSettings().success);
    ASSERT_TRUE(settings->isDarkMode());
    TestRootServices rootServices(*people.db, *settings);
    KavriPosApp view(people.auth.get(), *settings, *wiring, rootServices.with());
    view.show();
    EXPECT_EQ(view.themeTransition().durationMs(), 200);
    EXPECT_FALSE(view.themeTransition().isRunning());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0x0B, 0x0F, 0x17));

    ASSERT_TRUE(settings->setDarkMode(false).success);
    // The change starts from the colours on screen.
    EXPECT_TRUE(view.themeTransition().isRunning());
    // No events have been processed since the setting changed, so the palette cannot have reached
    // the light colours yet.
    EXPECT_NE(QApplication::palette().color(QPalette::Window), QColor(0xF1, 0xF5, 0xF9));
    KAVRI_WAIT_TRUE(!view.themeTransition().isRunning(), 2000);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0xF1, 0xF5, 0xF9));
    EXPECT_EQ(qApp->styleSheet(), AppTheme::lightTheme().styleSheet);
    EXPECT_FALSE(AppTheme::isDarkContext(nullptr));

    // Back to dark in the middle of nothing: the same 200 ms.
    ASSERT_TRUE(settings->setDarkMode(true).success);
    // This wait relies on the transition already running when setDarkMode returns, as checked for
    // the first change; otherwise it would end at once.
    KAVRI_WAIT_TRUE(!view.themeTransition().isRunning(), 2000);
    EXPECT_TRUE(AppTheme::isDarkContext(nullptr));
}

TEST_F(RootThemeTest, ArabicWithDarkModeIsTheDarkThemeInTheArabicFaceRightToLeft)
{
    settings = std::make_unique<SettingsProvider>(services());
    wiring = std::make_unique<SettingsWiring>(*settings);
    ASSERT_TRUE(settings->loadSettings().success);
    ASSERT_TRUE(settings->isDarkMode());
    TestRootServices rootServices(*people.db, *settings);
    KavriPosApp view(people.auth.get(), *settings, *wiring, rootServices.with());
    view.show();
    KavriLocaleController::instance().setLocaleCode(QStringLiteral("ar_MA"));
    EXPECT_EQ(view.layoutDirection(), Qt::RightToLeft);
    EXPECT_TRUE(view.font().families().contains(KavriLocaleController::arabicFontFamily()));
    // The language change must leave the dark palette in place.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0x0B, 0x0F, 0x17));

    // Going back to French also keeps the shared locale controller from staying in Arabic after
    // this test.
    KavriLocaleController::instance().setLocaleCode(QStringLiteral("fr_FR"));
    EXPECT_EQ(view.layoutDirection(), Qt::LeftToRight);
    EXPECT_FALSE(view.font().families().contains(KavriLocaleController::arabicFontFamily()));
}

} // namespace
