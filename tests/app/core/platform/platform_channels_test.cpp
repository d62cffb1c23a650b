/*
 * Checks how PlatformChannels sends a named method call to a handler, and what the built-in
 * handlers for package info, folders and window control reply. A handler registered by the host is
 * asked before the app's default, and a call nobody takes comes back as not implemented. Arguments
 * travel as a variant map and the answer as a PlatformReply with a value or an error code. Most
 * tests build a registry of their own; the one that uses the shared instance puts it back with
 * reset().
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QWidget>

#include "core/platform/platform_channels.h"

namespace {

// Answers every call with the text "host", which the package info default never gives since its
// reply is a map, so the value alone shows who answered. Only the latest call is kept.
class RecordingHandler : public PlatformChannelHandler {
public:
    PlatformReply handle(const QString& method, const QVariantMap& arguments) override
    {
        lastMethod = method;
        lastArguments = arguments;
        return PlatformReply::ok(QStringLiteral("host"));
    }
    QString lastMethod;
    QVariantMap lastArguments;
};

const QString kPackageInfo = QString::fromLatin1(PlatformChannelNames::packageInfo);
const QString kWindowManager = QString::fromLatin1(PlatformChannelNames::windowManager);

TEST(PlatformChannelsTest, UnknownChannelsAndMethodsAreNotImplemented)
{
    // Three cases give the same reply: a registry without handlers, a channel nobody registered,
    // and a known channel asked for a method it doesn't have.
    PlatformChannels empty;
    EXPECT_TRUE(empty.call(kPackageInfo, QStringLiteral("getAll")).isNotImplemented());

    PlatformChannels channels;
    channels.registerAppDefaults();
    EXPECT_TRUE(channels.call(QStringLiteral("com.kavri.pos/nothing"), QStringLiteral("getAll")).isNotImplemented());
    EXPECT_TRUE(channels.call(kPackageInfo, QStringLiteral("getVersion")).isNotImplemented());
    EXPECT_TRUE(channels.call(QString::fromLatin1(PlatformChannelNames::audio), QStringLiteral("play")).isNotImplemented());
}

TEST(PlatformChannelsTest, HostHandlersTakePrecedenceOverDefaults)
{
    PlatformChannels channels;
    channels.registerAppDefaults();
    const PlatformReply own = channels.call(kPackageInfo, QStringLiteral("getAll"));
    ASSERT_TRUE(own.isSuccess());
    EXPECT_EQ(own.value.toMap().value(QStringLiteral("appName")).toString(), QStringLiteral("Kavri POS"));
    EXPECT_EQ(own.value.toMap().value(QStringLiteral("packageName")).toString(), QStringLiteral("com.kavri.kavriPos"));
    EXPECT_FALSE(own.value.toMap().value(QStringLiteral("version")).toString().isEmpty());
    // The build it was made as: without it, a release of the same version with a higher build
    // would be offered again after it is installed.
    bool numbered = false;
    EXPECT_GE(own.value.toMap().value(QStringLiteral("buildNumber")).toString().toLongLong(&numbered), 1);
    EXPECT_TRUE(numbered);

    RecordingHandler host;
    // The count of 2 passed below includes the null entry, so registration has to cope with an
    // entry that has neither name nor handler.
    const KavriPlatformChannelEntry entries[] = {{PlatformChannelNames::packageInfo, &host}, {nullptr, nullptr}};
    const KavriHostContext context{kKavriHostContextVersion, entries, 2, nullptr};
    channels.registerHost(context);
    const PlatformReply fromHost = channels.call(kPackageInfo, QStringLiteral("getAll"), {{QStringLiteral("x"), 1}});
    EXPECT_EQ(fromHost.value.toString(), QStringLiteral("host"));
    EXPECT_EQ(host.lastMethod, QStringLiteral("getAll"));
    EXPECT_EQ(host.lastArguments.value(QStringLiteral("x")).toInt(), 1);

    // Registering a null handler takes the host's one away. The default answers again, which shows
    // it was only hidden and not replaced.
    channels.registerHost(kPackageInfo, nullptr);
    EXPECT_EQ(channels.call(kPackageInfo, QStringLiteral("getAll")).value.toMap().value(QStringLiteral("appName")).toString(),
              QStringLiteral("Kavri POS"));
}

TEST(PlatformChannelsTest, ResetKeepsOnlyTheDefaults)
{
    RecordingHandler host;
    PlatformChannels& channels = PlatformChannels::instance();
    channels.registerHost(kPackageInfo, &host);
    // The registry outlives this test but the handler is a local object, so its registration must
    // be gone before the test returns.
    channels.reset();
    // This test never registers the defaults itself, so finding the preferences handler shows that
    // reset() puts them in place.
    EXPECT_TRUE(channels.hasHandler(QString::fromLatin1(PlatformChannelNames::preferences)));
    EXPECT_NE(channels.call(kPackageInfo, QStringLiteral("getAll")).value.toString(), QStringLiteral("host"));
}

TEST(PlatformChannelsTest, ApplicationDirectoriesExist)
{
    PlatformChannels channels;
    channels.registerAppDefaults();
    const QString name = QString::fromLatin1(PlatformChannelNames::pathProvider);
    const QString documents = channels.call(name, QStringLiteral("getApplicationDocumentsDirectory")).value.toString();
    EXPECT_EQ(documents, QDir::homePath() + QStringLiteral("/Documents"));
    const QString support = channels.call(name, QStringLiteral("getApplicationSupportDirectory")).value.toString();
    // Only the ending is compared, because the folder above it depends on the platform and the
    // environment.
    EXPECT_TRUE(support.endsWith(QStringLiteral("/com.kavri.kavriPos")));
    EXPECT_TRUE(QDir(support).exists());
    EXPECT_TRUE(QDir(channels.call(name, QStringLiteral("getTemporaryDirectory")).value.toString()).exists());
}

TEST(PlatformChannelsTest, WindowControlActsOnTheTargetsWindow)
{
    auto window = std::make_unique<QWidget>();
    // The target is a child widget, yet the checks below look at the outer window: the handler has
    // to find the top-level window by itself. The parent owns the child, so nothing else deletes
    // it.
    auto* inner = new QWidget(window.get());
    PlatformChannels channels;
    channels.registerAppDefaults(inner);
    window->show();

    EXPECT_TRUE(channels.call(kWindowManager, QStringLiteral("ensureInitialized")).value.toBool());
    EXPECT_FALSE(channels.call(kWindowManager, QStringLiteral("isFullScreen")).value.toBool());
    EXPECT_TRUE(channels.call(kWindowManager, QStringLiteral("setFullScreen"), {{QStringLiteral("isFullScreen"), true}}).isSuccess());
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_TRUE(channels.call(kWindowManager, QStringLiteral("isFullScreen")).value.toBool());
    // QVariant would readily turn the text "false" into a boolean. The handler must refuse it
    // instead, and the window stays full screen.
    EXPECT_EQ(channels.call(kWindowManager, QStringLiteral("setFullScreen"), {{QStringLiteral("isFullScreen"), QStringLiteral("false")}}).errorCode,
              QStringLiteral("INVALID_ARGS"));
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_TRUE(channels.call(kWindowManager, QStringLiteral("setFullScreen"), {{QStringLiteral("isFullScreen"), false}}).isSuccess());
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_TRUE(channels.call(kWindowManager, QStringLiteral("toggleFullScreen")).isNotImplemented());

    // This destroys the child target too, so the handler must notice that its widget is gone and
    // report an error rather than use it.
    window.reset();
    EXPECT_EQ(channels.call(kWindowManager, QStringLiteral("isFullScreen")).errorCode, QStringLiteral("NO_WINDOW"));
}

} // namespace
