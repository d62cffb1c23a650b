/*
 * Checks that settings written through PreferenceStore reach a JSON file, come back with their
 * types, and withstand failed writes and damaged files. The store works on a PlatformChannels
 * registry whose preferences channel does the file work, and its keys carry a "flutter." prefix in
 * the file, which keeps them apart from other programs' keys. Tests compare both ends, the store's
 * getters and the raw file. Where a test needs a damaged file, it plants it before its store is
 * first used.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <csignal>

#include <sys/resource.h>

#include "core/platform/platform_channels.h"
#include "core/platform/preference_store.h"
#include "utils/json_text.h"
#include "utils/preference_file.h"

namespace {

// The registry is one instance for the whole process, so it is reset on both sides of each test:
// before, in case other tests left something, and after, so that nothing is passed on.
class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformChannels::instance().reset(); }
    void TearDown() override { PlatformChannels::instance().reset(); }

    // Reads the file directly and not through a store, so a value held only in memory can't pass
    // for a saved one. A file that can't be opened looks the same as an empty one.
    static QVariantMap fileContent()
    {
        QFile file(PreferenceFile::defaultPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return JsonText::parse(file.readAll()).toMap();
    }
};

TEST_F(PreferenceStoreTest, TypedValuesSurviveInTheFileAndInANewStore)
{
    {
        PreferenceStore store(PlatformChannels::instance());
        // A stored false has to stay distinct from a missing key, which is why the getter is
        // compared with an optional further down.
        EXPECT_TRUE(store.setBool(QStringLiteral("pos_setup_completed"), false));
        EXPECT_TRUE(store.setInt(QStringLiteral("pos_printer_port"), 9100));
        // A whole number is the hard case for a real: written to JSON as plain 20, it could come
        // back as an integer.
        EXPECT_TRUE(store.setDouble(QStringLiteral("pos_default_vat"), 20.0));
        EXPECT_TRUE(store.setString(QStringLiteral("pos_company_name"), QStringLiteral("Épicerie « Atlas »")));
        EXPECT_TRUE(store.setStringList(QStringLiteral("pos_recent"), {QStringLiteral("a"), QStringLiteral("b")}));
        EXPECT_TRUE(store.setStringList(QStringLiteral("pos_empty"), {}));
    }

    EXPECT_EQ(PreferenceFile::defaultPath(), QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                                 + QStringLiteral("/Kavri/com.kavri.kavriPos.json"));
    // Readable by no other account (it holds the supervisor PIN's hash and the pairing code),
    // and tightened when an earlier version left it readable.
    const auto othersMayRead = [] {
        return (QFileInfo(PreferenceFile::defaultPath()).permissions()
                   & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther))
            != 0;
    };
    EXPECT_FALSE(othersMayRead());
    // Loosens the file by hand to stand for one left readable. Merely opening a PreferenceFile on
    // it must tighten it again.
    QFile::setPermissions(PreferenceFile::defaultPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    ASSERT_TRUE(othersMayRead());
    PreferenceFile reopened(PreferenceFile::defaultPath());
    EXPECT_FALSE(othersMayRead());

    const QVariantMap onDisk = fileContent();
    // The type is compared because a conversion such as toBool() would also accept a number or a
    // text.
    EXPECT_EQ(onDisk.value(QStringLiteral("flutter.pos_setup_completed")).typeId(), QMetaType::Bool);
    EXPECT_EQ(onDisk.value(QStringLiteral("flutter.pos_printer_port")).toLongLong(), 9100);
    EXPECT_EQ(onDisk.value(QStringLiteral("flutter.pos_default_vat")).typeId(), QMetaType::Double);
    // The bare name is absent since the value is filed under "flutter.pos_company_name".
    EXPECT_FALSE(onDisk.contains(QStringLiteral("pos_company_name")));

    // A new registry and a new file object read the file afresh.
    PlatformChannels channels;
    // Without this the new registry would have no preferences handler, and every read would come
    // back empty.
    channels.registerAppDefaults();
    PreferenceStore store(channels);
    EXPECT_EQ(store.getBool(QStringLiteral("pos_setup_completed")), std::optional<bool>(false));
    EXPECT_EQ(store.getInt(QStringLiteral("pos_printer_port")), std::optional<qint64>(9100));
    EXPECT_EQ(store.getDouble(QStringLiteral("pos_default_vat")), std::optional<double>(20.0));
    EXPECT_EQ(store.get(QStringLiteral("pos_default_vat")).typeId(), QMetaType::Double);
    EXPECT_EQ(store.getString(QStringLiteral("pos_company_name")), QStringLiteral("Épicerie « Atlas »"));
    EXPECT_EQ(store.getStringList(QStringLiteral("pos_recent")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(store.getStringList(QStringLiteral("pos_empty")), QStringList());

    const QVariantMap all = store.getAll();
    // Matches the six keys written above, listed without their prefix.
    EXPECT_EQ(all.size(), 6);
    EXPECT_EQ(all.value(QStringLiteral("pos_company_name")).toString(), QStringLiteral("Épicerie « Atlas »"));
}

TEST_F(PreferenceStoreTest, ReadsOfAnotherKindGiveNoValue)
{
    PreferenceStore store(PlatformChannels::instance());
    // QVariant would convert the text "true" to a boolean, so this value shows that the getters
    // check the kind and don't convert.
    ASSERT_TRUE(store.setString(QStringLiteral("text"), QStringLiteral("true")));
    ASSERT_TRUE(store.setInt(QStringLiteral("count"), 3));
    ASSERT_TRUE(store.setDouble(QStringLiteral("rate"), 2.5));
    ASSERT_TRUE(store.setBool(QStringLiteral("flag"), true));

    EXPECT_FALSE(store.getBool(QStringLiteral("text")).has_value());
    EXPECT_FALSE(store.getInt(QStringLiteral("text")).has_value());
    EXPECT_FALSE(store.getInt(QStringLiteral("rate")).has_value());
    EXPECT_FALSE(store.getInt(QStringLiteral("flag")).has_value());
    EXPECT_FALSE(store.getString(QStringLiteral("count")).has_value());
    EXPECT_FALSE(store.getStringList(QStringLiteral("text")).has_value());
    EXPECT_FALSE(store.getBool(QStringLiteral("missing")).has_value());
    EXPECT_FALSE(store.contains(QStringLiteral("missing")));
    // A stored integer is a fine real.
    EXPECT_EQ(store.getDouble(QStringLiteral("count")), std::optional<double>(3.0));
}

TEST_F(PreferenceStoreTest, RemoveAndClearLeaveOtherProgramsKeys)
{
    PreferenceFile file;
    // Written through PreferenceFile because the store would add its own prefix to the key.
    ASSERT_TRUE(file.setValue(QStringLiteral("other.key"), QStringLiteral("kept")));
    PreferenceStore store(PlatformChannels::instance());
    ASSERT_TRUE(store.setInt(QStringLiteral("a"), 1));
    ASSERT_TRUE(store.setInt(QStringLiteral("b"), 2));

    EXPECT_TRUE(store.remove(QStringLiteral("a")));
    // Removing a key that was never set counts as success.
    EXPECT_TRUE(store.remove(QStringLiteral("never_set")));
    EXPECT_FALSE(store.contains(QStringLiteral("a")));
    EXPECT_TRUE(store.contains(QStringLiteral("b")));

    EXPECT_TRUE(store.clear());
    EXPECT_TRUE(store.getAll().isEmpty());
    // Comparing the whole map shows both that the prefixed keys are gone and that the foreign key
    // is untouched.
    EXPECT_EQ(fileContent(), (QVariantMap{{QStringLiteral("other.key"), QStringLiteral("kept")}}));
}

TEST_F(PreferenceStoreTest, AFailedWriteChangesNothing)
{
    PreferenceStore store(PlatformChannels::instance());
    ASSERT_TRUE(store.setString(QStringLiteral("name"), QStringLiteral("before")));

    // A file-size limit makes every write of the file fail, even for root (tests may run as root,
    // where permissions would not stop the write).
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the size limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write merely returns an error.
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = saved;
    // Only the soft limit is lowered, so it can be raised again without privileges. Eight bytes
    // are fewer than the key name "flutter.name" alone needs.
    tiny.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // The results are kept and checked later, because the limit holds for the whole process and
    // would also hit a test report written to a file.
    const bool changed = store.setString(QStringLiteral("name"), QStringLiteral("after"));
    const bool added = store.setInt(QStringLiteral("fresh"), 1);
    // The limit goes back up before the signal handler does. In the other order, a write in
    // between could end the process.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_FALSE(changed);
    EXPECT_FALSE(added);
    // The value in memory must match the file again, so a failed write may not leave "after"
    // behind for readers.
    EXPECT_EQ(store.getString(QStringLiteral("name")), QStringLiteral("before"));
    EXPECT_FALSE(store.contains(QStringLiteral("fresh")));
    EXPECT_EQ(fileContent(), (QVariantMap{{QStringLiteral("flutter.name"), QStringLiteral("before")}}));
    // Once the disk takes writes again, nothing of the failed writes comes back.
    ASSERT_TRUE(store.setBool(QStringLiteral("later"), true));
    EXPECT_FALSE(fileContent().contains(QStringLiteral("flutter.fresh")));
    EXPECT_EQ(fileContent().value(QStringLiteral("flutter.name")).toString(), QStringLiteral("before"));
}

TEST_F(PreferenceStoreTest, AnUnreadableFileIsMovedAsideNotOverwritten)
{
    const QString path = PreferenceFile::defaultPath();
    // QFile doesn't create missing folders, so the settings folder has to exist by the time the
    // damaged file is planted.
    PreferenceFile(path).sync();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{ not json");
    }
    PreferenceStore store(PlatformChannels::instance());
    // The file made in its place is no more readable by other accounts than the first one was.
    const mode_t mask = umask(022);
    // Under a mask of 022 a file created in the ordinary way gets 0666 less 022, which is 0644 and
    // readable by everyone. The permission check below therefore passes only if the mode is
    // restricted on purpose.
    EXPECT_TRUE(store.setBool(QStringLiteral("flag"), true));
    // The mask belongs to the whole process, so it is put back at once.
    umask(mask);
    EXPECT_EQ(store.getBool(QStringLiteral("flag")), std::optional<bool>(true));
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    const QStringList aside = QFileInfo(path).dir().entryList({QStringLiteral("*.unreadable-*")});
    ASSERT_EQ(aside.size(), 1);
    QFile kept(QFileInfo(path).dir().filePath(aside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The damaged text is kept byte for byte, so a user could still recover settings from it.
    EXPECT_EQ(kept.readAll(), QByteArray("{ not json"));
}

TEST_F(PreferenceStoreTest, AFileMovedAsideEarlierInTheSameSecondIsNotReplaced)
{
    const QString path = PreferenceFile::defaultPath();
    PreferenceFile(path).sync();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The closing brace is left out, which makes the file invalid JSON.
        file.write("{ \"flutter.pin\": \"first\"");
    }
    // The stamped names of the next two minutes are held by files moved aside before this one.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList earlier;
    // The move happens some moments after now is taken. Holding 120 seconds of names means the
    // plain stamped name is taken whichever of those seconds it falls in.
    for (int second = 0; second < 120; ++second) {
        earlier << path + QStringLiteral(".unreadable-") + now.addSecs(second).toString(QStringLiteral("yyyyMMdd_HHmmss"));
        QFile file(earlier.last());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier");
    }
    PreferenceStore store(PlatformChannels::instance());
    EXPECT_TRUE(store.setBool(QStringLiteral("flag"), true));

    QStringList kept;
    for (const QString& name : QFileInfo(path).dir().entryList({QStringLiteral("*.unreadable-*")})) {
        QFile file(QFileInfo(path).dir().filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        kept << QString::fromUtf8(file.readAll());
    }
    // Removes only the planted files, after their contents have been read into kept.
    for (const QString& name : earlier)
        QFile::remove(name);
    // All 120 still read "earlier", so none was overwritten, and the damaged file must have found
    // a free name of its own.
    EXPECT_EQ(kept.count(QStringLiteral("earlier")), 120);
    EXPECT_TRUE(kept.contains(QStringLiteral("{ \"flutter.pin\": \"first\"")));
}

TEST(PreferenceFileTest, AnUnreadableFileThatCannotBeMovedAsideRefusesWrites)
{
    // A name so long that no longer name can sit beside it: the rename fails, even for root.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Common file systems allow 255 bytes in a name. The suffix ".unreadable-" and its time stamp
    // add 12 and 15 characters, and 240 + 27 = 267 is too long.
    const QString path = dir.filePath(QString(240, u'p'));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{ \"flutter.pin\": \"first\"");
    }
    PreferenceFile preferences(path);
    EXPECT_FALSE(preferences.contains(QStringLiteral("flutter.pin")));
    // With the damaged file still in place, a write would destroy the only copy, so each kind of
    // change has to be refused.
    EXPECT_FALSE(preferences.setValue(QStringLiteral("flutter.flag"), true));
    // The key was not found above, yet this is a failure, whereas removing an unknown key from a
    // healthy file succeeds.
    EXPECT_FALSE(preferences.remove(QStringLiteral("flutter.pin")));
    EXPECT_FALSE(preferences.removeWithPrefix(PreferenceFile::keyPrefix));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("{ \"flutter.pin\": \"first\""));
}

// Keys QSettings would fold, and nulls, can be neither written nor listed: what is listed reads.
TEST_F(PreferenceStoreTest, KeysThatCannotBeReadBackAreRefusedAndNeverListed)
{
    const QString path = PreferenceFile::defaultPath();
    PreferenceFile(path).sync();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Without the prefix the first four keys are an empty name, a leading slash, a double
        // slash and a trailing slash. The last key holds a single backslash once both C++ and JSON
        // escapes are undone.
        file.write("{\"flutter.\": 1, \"flutter./a\": 2, \"flutter.a//b\": 3, \"flutter.a/\": 4,"
                   " \"flutter.n\": null, \"flutter.ok\": 5, \"other\\\\key\": 6}");
    }
    PreferenceStore store(PlatformChannels::instance());
    const QVariantMap all = store.getAll();
    // Of the seven entries only "flutter.ok" is left: five can't be read back under their own name
    // or value, and the last lacks the prefix.
    EXPECT_EQ(all.keys(), QStringList{QStringLiteral("ok")});
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        EXPECT_TRUE(store.get(it.key()).isValid()) << it.key().toStdString();
    // The same rule is checked one level down, where keys without the prefix could be listed too.
    for (const QString& listed : PreferenceFile(path).keys())
        EXPECT_TRUE(PreferenceFile(path).value(listed).isValid()) << listed.toStdString();
    // These are the planted key shapes again, now on the writing side, with a backslash added.
    for (const char* bad : {"", "/a", "a//b", "a/", "a\\b"})
        EXPECT_FALSE(store.setInt(QString::fromLatin1(bad), 1)) << bad;
    EXPECT_FALSE(PreferenceFile(path).setValue(QStringLiteral("x"), QVariant::fromValue(nullptr)));
    // A refused key must not stop later good ones from being saved.
    EXPECT_TRUE(store.setInt(QStringLiteral("fine"), 1));
}

TEST_F(PreferenceStoreTest, BadArgumentsAreRefused)
{
    PlatformChannels& channels = PlatformChannels::instance();
    const QString name = QString::fromLatin1(PlatformChannelNames::preferences);
    // The channel is called directly because the store's typed setters could not send a value of
    // the wrong kind or leave out the key.
    const PlatformReply textAsBool = channels.call(name, QStringLiteral("setBool"),
                                                   {{QStringLiteral("key"), QStringLiteral("k")}, {QStringLiteral("value"), QStringLiteral("true")}});
    EXPECT_EQ(textAsBool.errorCode, QStringLiteral("INVALID_ARGS"));
    const PlatformReply noKey = channels.call(name, QStringLiteral("setInt"), {{QStringLiteral("value"), 3}});
    EXPECT_EQ(noKey.errorCode, QStringLiteral("INVALID_ARGS"));
    // One element that isn't text is enough to refuse the whole list; the 1 is not turned into
    // "1".
    const PlatformReply mixedList = channels.call(name, QStringLiteral("setStringList"),
                                                  {{QStringLiteral("key"), QStringLiteral("k")}, {QStringLiteral("value"), QVariantList{QStringLiteral("a"), 1}}});
    EXPECT_EQ(mixedList.errorCode, QStringLiteral("INVALID_ARGS"));
    // JSON has no way to write NaN, so the value could not be read back.
    EXPECT_FALSE(PreferenceStore(PlatformChannels::instance()).setDouble(QStringLiteral("rate"), std::nan("")));
    EXPECT_TRUE(channels.call(name, QStringLiteral("setUnknown"), {}).isNotImplemented());
    // None of the refused calls may leave a value behind, not even part of one.
    EXPECT_TRUE(PreferenceStore(PlatformChannels::instance()).getAll().isEmpty());
}

} // namespace
