/*
 * Builds real MainWindow objects over a temporary home and questions them through their named
 * channel handlers. One test launches the built library, one checks the failures of launch(), and
 * the others never launch, because the channels answer as soon as the window is constructed.
 * Handlers are shared objects that can outlive the window: after its destruction the window
 * channels reply NO_WINDOW, while the preferences channel goes on working. Tests that change or
 * read the full-screen state show the window and wait for its exposure first.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>

#include "main_window.h"
#include "plist_fixtures.h"
#include "utils/preference_file.h"

namespace {

// The window's own channel. It is distinct from com.kavri.pos/window_manager, which has other
// method and argument names for the same full-screen state.
const QString kWindow = QStringLiteral("com.kavri.pos/window");

// cleanPath resolves the "..", so /b/tests/../bin/libApp.so becomes /b/bin/libApp.so.
// applicationDirPath() needs a living application object, so this is a function called from the
// tests and not a constant built at load time.
QString builtLibrary()
{
    // Test binaries sit in <build>/tests, the library in <build>/bin.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/libApp.so"));
}

class MainWindowTest : public ::testing::Test {
protected:
    // Holds the former files as well as the new store, which keeps the preferences of the user
    // running the tests out of reach.
    QTemporaryDir home;

    // The preference path depends on home alone. Tests can therefore call
    // options(QString()).preferencePath to find the file that a window built with another library
    // path writes to.
    MainWindow::Options options(const QString& library) const
    {
        MainWindow::Options result;
        result.libraryPath = library;
        result.homeDir = home.path();
        result.preferencePath = home.path() + QStringLiteral("/.config/Kavri/com.kavri.kavriPos.json");
        return result;
    }
};

TEST_F(MainWindowTest, StartsTheRealLibraryInASizedTitledWindow)
{
    // Checked first, so a library that was not built is reported as such and not as a failed
    // launch.
    ASSERT_TRUE(QFileInfo(builtLibrary()).isFile()) << builtLibrary().toStdString();
    // A legacy file is copied before the library starts.
    const QString legacy = home.path() + QStringLiteral("/.config/com.ostravine.morvelPos.plist");
    QDir().mkpath(QFileInfo(legacy).absolutePath());
    QFile file(legacy);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(xmlPlist("<dict><key>flutter.pos_company_name</key><string>Ancienne</string></dict>"));
    // Closed by hand because the object lives until the end of the test: without this, the bytes
    // could still sit in its buffer when the window reads the file.
    file.close();

    // Held by pointer so that the window can be destroyed in the middle of the test. Its
    // constructor already runs the migration, as the result is read before launch().
    auto owned = std::make_unique<MainWindow>(options(builtLibrary()));
    MainWindow& window = *owned;
    EXPECT_EQ(window.migrationResult().copiedKeys, 1);
    // Read through a separate PreferenceFile, which shows that the copied key is on disk and not
    // just in the window's memory.
    EXPECT_EQ(PreferenceFile(options(QString()).preferencePath).value(QStringLiteral("flutter.pos_company_name")).toString(),
              QStringLiteral("Ancienne"));
    // QStringList compares position by position, so the order of the channels is checked too.
    EXPECT_EQ(window.channelNames(),
              (QStringList{QStringLiteral("com.kavri.pos/audio"), QStringLiteral("com.kavri.pos/file_selector"),
                           QStringLiteral("com.kavri.pos/package_info"), QStringLiteral("com.kavri.pos/printing"),
                           QStringLiteral("com.kavri.pos/screen_retriever"), QStringLiteral("com.kavri.pos/preferences"),
                           QStringLiteral("com.kavri.pos/window_manager"), kWindow}));

    ASSERT_TRUE(window.launch()) << window.engineError().toStdString();
    // Showing a window is asynchronous; geometry and visibility are read only once it is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Kavri POS"));
    EXPECT_EQ(window.minimumSize(), QSize(1024, 680));
    EXPECT_EQ(window.size(), QSize(1366, 850));
    auto* rootView = window.findChild<QWidget*>(QStringLiteral("rootView"));
    ASSERT_NE(rootView, nullptr);
    EXPECT_TRUE(rootView->isVisible());
    EXPECT_EQ(rootView->parentWidget(), window.container());
    // The error label is created on failure only, so a successful start must not leave one behind.
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("engineError")), nullptr);

    // Below the minimum in both directions: Qt raises 800 to 1024 and 500 to 680.
    window.resize(800, 500);
    EXPECT_EQ(window.size(), QSize(1024, 680));

    // The library keeps the services it was given for the life of the process: they outlive
    // the window.
    PlatformChannelHandler* preferences = window.channel(QStringLiteral("com.kavri.pos/preferences")).get();
    owned.reset();
    // The channel takes the key without its prefix: pos_company_name finds the stored
    // flutter.pos_company_name.
    EXPECT_EQ(preferences->handle(QStringLiteral("get"), {{QStringLiteral("key"), QStringLiteral("pos_company_name")}}).value.toString(),
              QStringLiteral("Ancienne"));
}

TEST_F(MainWindowTest, AMissingLibraryOrEntryPointIsShownInTheWindow)
{
    // dladdr reports the file that holds a given address. For qVersion that is the Qt library
    // already loaded in this process: a valid library for the loader, but one without the
    // application's entry point.
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&qVersion), &info), 0);
    const QString withoutEntryPoint = QString::fromLocal8Bit(info.dli_fname);
    // The two ways to fail: the file does not exist, or it loads but lacks the entry point. Both
    // must lead to the same kind of message.
    const QString cases[] = {home.path() + QStringLiteral("/libApp.so"), withoutEntryPoint};
    for (const QString& library : cases) {
        MainWindow window(options(library));
        EXPECT_FALSE(window.launch());
        auto* label = window.findChild<QLabel*>(QStringLiteral("engineError"));
        ASSERT_NE(label, nullptr);
        // A child is visible only when its window is. The test never calls show(), so launch() has
        // to show the window even when it fails.
        EXPECT_TRUE(label->isVisible());
        EXPECT_TRUE(label->text().startsWith(QStringLiteral("Impossible de démarrer Kavri POS"))) << label->text().toStdString();
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Kavri POS"));
    }
}

TEST_F(MainWindowTest, WindowChannelAnswersItsMethodTable)
{
    // The library does not exist, which does no harm here because launch() is never called.
    auto window = std::make_unique<MainWindow>(options(home.path() + QStringLiteral("/none.so")));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const std::shared_ptr<PlatformChannelHandler> channel = window->channel(kWindow);
    ASSERT_TRUE(channel);

    EXPECT_EQ(channel->handle(QStringLiteral("isFullScreen"), {}).value, QVariant(false));
    // Asking for the current state changes nothing.
    const PlatformReply same = channel->handle(QStringLiteral("setFullScreen"), {{QStringLiteral("fullScreen"), false}});
    EXPECT_TRUE(same.isSuccess());
    // The reply value says that the request was carried out, not what the state is: it is true
    // although the window is not full screen.
    EXPECT_EQ(same.value, QVariant(true));
    EXPECT_FALSE(window->isFullScreen());

    EXPECT_TRUE(channel->handle(QStringLiteral("setFullScreen"), {{QStringLiteral("fullScreen"), true}}).isSuccess());
    EXPECT_TRUE(window->isFullScreen());
    // Repeating the request must leave the state alone; a handler that merely toggled would leave
    // full screen here.
    EXPECT_EQ(channel->handle(QStringLiteral("setFullScreen"), {{QStringLiteral("fullScreen"), true}}).value, QVariant(true));
    EXPECT_TRUE(window->isFullScreen());
    // Unlike setFullScreen, toggleFullScreen replies with the new state: false on leaving, then
    // true on entering again.
    EXPECT_EQ(channel->handle(QStringLiteral("toggleFullScreen"), {}).value, QVariant(false));
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_EQ(channel->handle(QStringLiteral("toggleFullScreen"), {}).value, QVariant(true));

    // Nothing, a key in the wrong case, a string, a number and the argument name of the other
    // channel. QVariant would convert both "true" and 1 to a bool, so the handler has to check the
    // type before it reads the value.
    const QVariantMap badArguments[] = {
        {},
        {{QStringLiteral("fullscreen"), true}},
        {{QStringLiteral("fullScreen"), QStringLiteral("true")}},
        {{QStringLiteral("fullScreen"), 1}},
        {{QStringLiteral("isFullScreen"), true}},
    };
    for (const QVariantMap& arguments : badArguments) {
        const PlatformReply reply = channel->handle(QStringLiteral("setFullScreen"), arguments);
        EXPECT_EQ(reply.errorCode, QStringLiteral("INVALID_ARGS"));
        EXPECT_EQ(reply.errorMessage, QStringLiteral("Expected bool fullScreen"));
        EXPECT_FALSE(reply.errorDetails.isValid());
    }
    // The last toggle left the window in full screen, and none of the five refused calls may have
    // changed that.
    EXPECT_TRUE(window->isFullScreen());

    // The window-control service's own method names mean nothing on this channel.
    EXPECT_TRUE(channel->handle(QStringLiteral("ensureInitialized"), {}).isNotImplemented());
    EXPECT_TRUE(channel->handle(QStringLiteral("close"), {}).isNotImplemented());

    // The shared pointer in channel keeps the handler alive past its window, so these calls reach
    // a valid object.
    window.reset();
    // "other" is no known method, yet it gets NO_WINDOW and not "not implemented": the window is
    // checked before the method name.
    for (const QString& method : {QStringLiteral("isFullScreen"), QStringLiteral("toggleFullScreen"), QStringLiteral("other")}) {
        const PlatformReply gone = channel->handle(method, {{QStringLiteral("fullScreen"), true}});
        EXPECT_EQ(gone.errorCode, QStringLiteral("NO_WINDOW"));
        EXPECT_EQ(gone.errorMessage, QStringLiteral("Window is deallocated"));
    }
}

TEST_F(MainWindowTest, HostServicesAnswerThroughTheirChannels)
{
    auto window = std::make_unique<MainWindow>(options(home.path() + QStringLiteral("/none.so")));
    const auto preferences = window->channel(QStringLiteral("com.kavri.pos/preferences"));
    ASSERT_TRUE(preferences->handle(QStringLiteral("setBool"), {{QStringLiteral("key"), QStringLiteral("pos_kiosk_fullscreen")},
                                                                {QStringLiteral("value"), true}})
                    .isSuccess());
    // Written through the channel without a prefix, the key is stored with "flutter." in front,
    // and getAll below takes it off again.
    EXPECT_EQ(PreferenceFile(options(QString()).preferencePath).value(QStringLiteral("flutter.pos_kiosk_fullscreen")), QVariant(true));
    EXPECT_EQ(preferences->handle(QStringLiteral("getAll"), {}).value.toMap(),
              (QVariantMap{{QStringLiteral("pos_kiosk_fullscreen"), true}}));

    const auto package = window->channel(QStringLiteral("com.kavri.pos/package_info"))->handle(QStringLiteral("getAll"), {});
    EXPECT_EQ(package.value.toMap().value(QStringLiteral("packageName")).toString(), QStringLiteral("com.kavri.kavriPos"));

    const auto screen = window->channel(QStringLiteral("com.kavri.pos/screen_retriever"))->handle(QStringLiteral("getPrimaryDisplay"), {});
    ASSERT_TRUE(screen.isSuccess());
    // The size is a map nested in the reply. Only a positive width is required, since the real
    // value depends on the screen.
    EXPECT_GT(screen.value.toMap().value(QStringLiteral("size")).toMap().value(QStringLiteral("width")).toDouble(), 0.0);

    const auto control = window->channel(QStringLiteral("com.kavri.pos/window_manager"));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // This channel names the argument isFullScreen, the very name that the window's own channel
    // refuses. In return it has no toggleFullScreen.
    EXPECT_TRUE(control->handle(QStringLiteral("setFullScreen"), {{QStringLiteral("isFullScreen"), true}}).isSuccess());
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_TRUE(control->handle(QStringLiteral("toggleFullScreen"), {}).isNotImplemented());
    window.reset();
    EXPECT_EQ(control->handle(QStringLiteral("isFullScreen"), {}).errorCode, QStringLiteral("NO_WINDOW"));
}

} // namespace
