/*
 * Drives a WindowService against a real QWidget, through the same PlatformChannels and
 * PreferenceStore that the fixture sets up for each test. A mode change runs in a fixed order that
 * two failure tests pin from both sides: the preference is written first, then the window is
 * asked, and only then do isFullScreen() and changed() follow. Calls return futures, so a test
 * waits for one before it reads the outcome. The init() tests cover where the starting mode comes
 * from, either the saved preference or the window itself.
 */
#include <gtest/gtest.h>

#include "test_support.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>

#include "core/platform/platform_channels.h"
#include "core/platform/preference_store.h"
#include "core/services/window_service.h"

namespace {

// A preference service of the host that cannot write, as on a full or read-only disk.
class ReadOnlyPreferences : public PlatformChannelHandler {
public:
    // Reading succeeds with an invalid QVariant, which stands for nothing stored; every other
    // method, writes included, gets the error.
    PlatformReply handle(const QString& method, const QVariantMap&) override
    {
        if (method == QLatin1String("get"))
            return PlatformReply::ok(QVariant());
        return PlatformReply::error(QStringLiteral("WRITE_FAILED"), QStringLiteral("read-only"));
    }
};

class WindowServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
        window->show();
        channels.registerAppDefaults(window.get());
    }

    // testRun is false so that init() may move the real window; the one test that needs the
    // opposite overrides its own copy.
    WindowServiceConfig config()
    {
        WindowServiceConfig result;
        result.testRun = false;
        result.settleMilliseconds = 20;
        return result;
    }

    static void wait(const QFuture<void>& future)
    {
        KAVRI_WAIT_TRUE(future.isFinished(), 5000);
    }

    // The channels hold a raw pointer to the window and preferences uses channels, so this
    // declaration order destroys each user before what it uses.
    std::unique_ptr<QWidget> window;
    PlatformChannels channels;
    PreferenceStore preferences{channels};
};

TEST_F(WindowServiceTest, ToggleSwitchesTheWindowAndRemembersTheMode)
{
    WindowService service(channels, preferences, config());
    wait(service.init());
    EXPECT_FALSE(service.isFullScreen());
    // Created after init(), so that only the toggle's own signal is counted.
    QSignalSpy changed(&service, &WindowService::changed);

    wait(service.toggleFullScreen());
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_TRUE(service.isFullScreen());
    EXPECT_EQ(preferences.getBool(QStringLiteral("pos_kiosk_fullscreen")), std::optional<bool>(true));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(service.isBusy());

    wait(service.toggleFullScreen());
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_FALSE(service.isFullScreen());
    EXPECT_EQ(preferences.getBool(QStringLiteral("pos_kiosk_fullscreen")), std::optional<bool>(false));
}

TEST_F(WindowServiceTest, TwoQuickTogglesMakeOneChange)
{
    WindowService service(channels, preferences, config());
    const QFuture<void> first = service.toggleFullScreen();
    EXPECT_TRUE(service.isBusy());
    // A call made while the first is still busy is dropped and its future is already finished; a
    // queued second toggle would bring the window back out of full screen.
    const QFuture<void> second = service.toggleFullScreen();
    EXPECT_TRUE(second.isFinished());
    wait(first);
    EXPECT_TRUE(service.isFullScreen());
    EXPECT_TRUE(window->isFullScreen());
}

TEST_F(WindowServiceTest, RefusedChangeKeepsTheModeAndNotifiesNobody)
{
    WindowService service(channels, preferences, config());
    window.reset();  // the channel now answers NO_WINDOW
    QSignalSpy changed(&service, &WindowService::changed);
    wait(service.setFullScreen(true));
    EXPECT_FALSE(service.isFullScreen());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(service.isBusy());
    // The wish was saved before the window refused, so the preference says true while the service
    // still says false.
    EXPECT_EQ(preferences.getBool(QStringLiteral("pos_kiosk_fullscreen")), std::optional<bool>(true));
}

TEST_F(WindowServiceTest, UnsavedPreferenceLeavesTheWindowAlone)
{
    // Declared before the service, so it outlives it: the channels are given only its address.
    ReadOnlyPreferences readOnly;
    channels.registerHost(QString::fromLatin1(PlatformChannelNames::preferences), &readOnly);
    WindowService service(channels, preferences, config());
    QSignalSpy changed(&service, &WindowService::changed);
    wait(service.setFullScreen(true));
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_FALSE(service.isFullScreen());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(service.isBusy());
}

TEST_F(WindowServiceTest, InitAppliesARememberedFullScreenOutsideTestRuns)
{
    ASSERT_TRUE(preferences.setBool(QStringLiteral("pos_kiosk_fullscreen"), true));

    WindowServiceConfig testRun = config();
    testRun.testRun = true;
    WindowService quiet(channels, preferences, testRun);
    wait(quiet.init());
    // In a test run the remembered mode is reported but the window is left as it was.
    EXPECT_TRUE(quiet.isFullScreen());
    EXPECT_FALSE(window->isFullScreen());

    WindowService service(channels, preferences, config());
    QSignalSpy changed(&service, &WindowService::changed);
    wait(service.init());
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_TRUE(service.isFullScreen());
    EXPECT_GE(changed.count(), 1);
}

TEST_F(WindowServiceTest, InitTakesTheWindowsRealModeWhenNothingIsRemembered)
{
    // Nothing is stored here, so the window's own state is the only source left for init().
    window->setWindowState(Qt::WindowFullScreen);
    WindowService service(channels, preferences, config());
    wait(service.init());
    EXPECT_TRUE(service.isFullScreen());
}

} // namespace
