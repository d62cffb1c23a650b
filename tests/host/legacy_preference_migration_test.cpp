/*
 * Runs a LegacyPreferenceMigration against a throwaway home directory and checks which former
 * preference file supplies keys to the current store. A test plants files by their index in
 * legacyPaths(), calls run(), and then compares the returned Result with what the store holds. The
 * index is also the priority: run() goes through the places in list order and ends at the first
 * file that gives at least one new key. Two rules run through the tests: a key needs the
 * "flutter." prefix to be copied, and a value already in the store wins over a former one.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "legacy_preference_migration.h"
#include "plist_fixtures.h"
#include "utils/preference_file.h"

namespace {

// GoogleTest builds a new fixture object for each test, so no planted file or stored key carries
// over from one test to the next.
class LegacyPreferenceMigrationTest : public ::testing::Test {
protected:
    // Must stay the first member: store and migration take its path in their initialisers, and
    // members are built in declaration order. They are destroyed in reverse, so the directory is
    // removed last.
    QTemporaryDir home;
    PreferenceFile store{home.path() + QStringLiteral("/.config/Kavri/com.kavri.kavriPos.json")};
    // Works on the fixture's own store, which is why the tests can read the copied keys back
    // through store after run().
    LegacyPreferenceMigration migration{store, home.path()};

    // Plants bytes at the place with the given index. An ASSERT inside a helper leaves only the
    // helper, so a failed open marks the test as failed but the test body still goes on.
    void writeLegacy(int which, const QByteArray& bytes)
    {
        const QString path = migration.legacyPaths().at(which);
        // QFile does not create missing directories, and a fresh home has none of the parents.
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Being local, the file is flushed and closed when the helper returns, so run() finds
        // complete contents.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

// Indexes 0 to 2 are the property lists and 3 to 5 the JSON files, with the same three places in
// the same order. The JSON file of the second place is therefore 3 + 1 = 4, and the other tests
// rely on this numbering.
TEST_F(LegacyPreferenceMigrationTest, LooksInTheThreeLinuxPlacesInOrderForEachKindOfFile)
{
    const QStringList paths = migration.legacyPaths();
    // Fatal on purpose of the lines below: at() must not be called with an index outside the list.
    ASSERT_EQ(paths.size(), 6);
    EXPECT_EQ(paths.at(0), home.path() + QStringLiteral("/.config/com.ostravine.morvelPos.plist"));
    EXPECT_EQ(paths.at(1), home.path() + QStringLiteral("/.var/app/com.ostravine.morvelPos/config/com.ostravine.morvelPos.plist"));
    EXPECT_EQ(paths.at(2), home.path() + QStringLiteral("/.var/app/com.kavri.kavriPos/config/com.kavri.kavriPos.plist"));
    EXPECT_EQ(paths.at(3), home.path() + QStringLiteral("/.config/com.ostravine.morvelPos.json"));
    EXPECT_EQ(paths.at(4), home.path() + QStringLiteral("/.var/app/com.ostravine.morvelPos/config/com.ostravine.morvelPos.json"));
    EXPECT_EQ(paths.at(5), home.path() + QStringLiteral("/.var/app/com.kavri.kavriPos/config/com.kavri.kavriPos.json"));
}

// The Linux builds kept a JSON store: its keys come over as a property list's do, into the store
// the host has already made (the library's own copy waits for a missing one).
TEST_F(LegacyPreferenceMigrationTest, TheFormerJsonStoreGivesItsKeys)
{
    // Index 3 is the first JSON place. No property list is planted, so run() passes over the three
    // places before it. All three keys carry the prefix, hence the count of 3.
    writeLegacy(3, R"({"flutter.pos_setup_completed": true, "flutter.dolibarr_url": "http://erp.local", "flutter.printer_port": 9100})");
    const LegacyPreferenceMigration::Result result = migration.run();
    EXPECT_EQ(result.sourcePath, migration.legacyPaths().at(3));
    EXPECT_EQ(result.copiedKeys, 3);
    EXPECT_TRUE(store.value(QStringLiteral("flutter.pos_setup_completed")).toBool());
    EXPECT_EQ(store.value(QStringLiteral("flutter.dolibarr_url")).toString(), QStringLiteral("http://erp.local"));
    EXPECT_EQ(store.value(QStringLiteral("flutter.printer_port")).toInt(), 9100);
}

// A device or a pipe in a former file's place is passed over, never read without end.
TEST_F(LegacyPreferenceMigrationTest, OnlyPlainFilesAreRead)
{
    // One place of each kind, since a property list and a JSON file are read as different formats.
    for (const int which : { 0, 3 }) {
        const QString path = migration.legacyPaths().at(which);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        // The link exists and can be opened, so an existence test alone would let it through. Its
        // target never reports an end, and a read up to the end of the file would not return.
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
    }
    const LegacyPreferenceMigration::Result result = migration.run();
    EXPECT_TRUE(result.sourcePath.isEmpty());
    EXPECT_EQ(result.copiedKeys, 0);
}

TEST_F(LegacyPreferenceMigrationTest, AMarkerKeyInTheStoreSkipsTheMigration)
{
    // The former file stays in place for the whole test, so only the keys in the store decide
    // whether it is read.
    writeLegacy(0, xmlPlist("<dict><key>flutter.pos_company_name</key><string>Old</string></dict>"));
    // The first marker is stored as false and still causes a skip: the presence of the key counts,
    // not its value.
    const std::pair<QString, QVariant> markers[] = {
        {QStringLiteral("flutter.pos_setup_completed"), false},
        {QStringLiteral("flutter.dolibarr_url"), QString()},
    };
    for (const auto& [key, value] : markers) {
        // Clears the marker of the previous round; otherwise the second key would be tested with
        // the first one still present and prove nothing.
        ASSERT_TRUE(store.removeWithPrefix(QStringLiteral("flutter.")));
        ASSERT_TRUE(store.setValue(key, value));
        const LegacyPreferenceMigration::Result result = migration.run();
        EXPECT_TRUE(result.skipped) << key.toStdString();
        EXPECT_FALSE(store.contains(QStringLiteral("flutter.pos_company_name"))) << key.toStdString();
    }
    // Without the prefix the key is not a marker.
    ASSERT_TRUE(store.removeWithPrefix(QStringLiteral("flutter.")));
    ASSERT_TRUE(store.setValue(QStringLiteral("pos_setup_completed"), true));
    // The same file that was passed over in both rounds is now read, which shows that skipping
    // leaves it usable for a later run.
    EXPECT_FALSE(migration.run().skipped);
    EXPECT_EQ(store.value(QStringLiteral("flutter.pos_company_name")).toString(), QStringLiteral("Old"));
}

TEST_F(LegacyPreferenceMigrationTest, AFileWithoutPrefixedKeysLetsTheNextBeRead)
{
    // Two different ways of giving nothing: this file parses but has no prefixed key, the next one
    // does not parse at all. Neither ends the search.
    writeLegacy(0, xmlPlist("<dict><key>NSWindow Frame</key><string>0 0 10 10</string></dict>"));
    writeLegacy(1, QByteArray("not a property list"));
    BinaryPlistBuilder plist;
    const int key = plist.addAscii("flutter.pos_printer_port");
    const int value = plist.addSmallInt(91);
    // The key is object 0, the value object 1 and the dictionary object 2, which is passed as the
    // top object.
    writeLegacy(2, plist.build(plist.addDict({key}, {value})));

    const LegacyPreferenceMigration::Result result = migration.run();
    EXPECT_EQ(result.sourcePath, migration.legacyPaths().at(2));
    EXPECT_EQ(result.copiedKeys, 1);
    EXPECT_EQ(store.value(QStringLiteral("flutter.pos_printer_port")).toLongLong(), 91);
    EXPECT_FALSE(store.contains(QStringLiteral("NSWindow Frame")));
}

TEST_F(LegacyPreferenceMigrationTest, TheFirstFileThatGivesAKeyStopsTheMigration)
{
    // Two keys, one of them without the prefix: the file is chosen, yet copiedKeys is 1.
    writeLegacy(0, xmlPlist("<dict><key>flutter.pos_company_name</key><string>First</string>"
                            "<key>other</key><integer>1</integer></dict>"));
    // Holds a key the first file lacks, so reading on after a success would show up as an
    // additional entry in the store.
    writeLegacy(1, xmlPlist("<dict><key>flutter.pos_currency</key><string>EUR</string></dict>"));
    writeLegacy(2, xmlPlist("<dict><key>flutter.pos_company_name</key><string>Third</string></dict>"));

    const LegacyPreferenceMigration::Result result = migration.run();
    EXPECT_EQ(result.sourcePath, migration.legacyPaths().at(0));
    EXPECT_EQ(result.copiedKeys, 1);
    // Comparing the whole map rules out both the unprefixed key and the currency from the second
    // file.
    EXPECT_EQ(store.values(), (QVariantMap{{QStringLiteral("flutter.pos_company_name"), QStringLiteral("First")}}));
    // Written to disk: a fresh object on the same file sees it.
    EXPECT_TRUE(PreferenceFile(store.path()).contains(QStringLiteral("flutter.pos_company_name")));
}

TEST_F(LegacyPreferenceMigrationTest, StoreValuesAreNeverOverwrittenNorCounted)
{
    ASSERT_TRUE(store.setValue(QStringLiteral("flutter.pos_company_name"), QStringLiteral("Current")));
    writeLegacy(0, xmlPlist("<dict><key>flutter.pos_company_name</key><string>Old</string></dict>"));
    // Three prefixed keys, one of which the store already has: 3 - 1 = 2 copied.
    writeLegacy(1, xmlPlist("<dict><key>flutter.pos_company_name</key><string>Older</string>"
                            "<key>flutter.pos_vat</key><real>20.0</real>"
                            "<key>flutter.pos_opened</key><date>2020-01-02T03:04:05Z</date></dict>"));

    const LegacyPreferenceMigration::Result result = migration.run();
    // The first file only held a key the store has: it gave nothing, so the second was read.
    EXPECT_EQ(result.sourcePath, migration.legacyPaths().at(1));
    EXPECT_EQ(result.copiedKeys, 2);
    EXPECT_EQ(store.value(QStringLiteral("flutter.pos_company_name")).toString(), QStringLiteral("Current"));
    EXPECT_EQ(store.value(QStringLiteral("flutter.pos_vat")).typeId(), QMetaType::Double);
    // A date arrives as a string, because the JSON store has no date type; the real above keeps
    // its number type.
    EXPECT_EQ(store.value(QStringLiteral("flutter.pos_opened")).typeId(), QMetaType::QString);
}

// Finding nothing is reported differently from skipping: skipped stays false and sourcePath is
// empty.
TEST_F(LegacyPreferenceMigrationTest, NoLegacyFilesChangeNothing)
{
    const LegacyPreferenceMigration::Result result = migration.run();
    EXPECT_FALSE(result.skipped);
    EXPECT_TRUE(result.sourcePath.isEmpty());
    EXPECT_TRUE(store.values().isEmpty());
}

} // namespace

// A few hundred bytes whose arrays share their children: each level multiplies what a writer
// would copy. Such a file, and one nested too deep, are refused with a reason, and the next
// place is read; nothing grows.
TEST_F(LegacyPreferenceMigrationTest, SharedChildrenThatWouldExpandWithoutEndRefuseTheFile)
{
    BinaryPlistBuilder plist;
    // With four references per level, 20 levels stand for 4^20, about 1.1 million million, copies
    // of this 32-character string, though the file holds just 21 objects for them.
    int level = plist.addAscii("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
    for (int i = 0; i < 20; ++i) // shallow enough for the depth bound: the size bound stops it
        level = plist.addArray({level, level, level, level});
    const int key = plist.addAscii("flutter.pos_bomb");
    writeLegacy(0, plist.build(plist.addDict({key}, {level})));
    // Here each array has a single child, so nothing multiplies and only the depth of 60 levels
    // can get the file refused.
    BinaryPlistBuilder deep;
    int nested = deep.addSmallInt(1);
    for (int i = 0; i < 60; ++i)
        nested = deep.addArray({nested});
    writeLegacy(1, deep.build(deep.addDict({deep.addAscii("flutter.pos_deep")}, {nested})));
    BinaryPlistBuilder second;
    // The order in which the two inner add calls run is not fixed by the language. It does not
    // matter, as each returns the index of its own object.
    writeLegacy(2, second.build(second.addDict({second.addAscii("flutter.pos_printer_port")}, {second.addSmallInt(91)})));

    const LegacyPreferenceMigration::Result result = migration.run();
    EXPECT_EQ(result.sourcePath, migration.legacyPaths().at(2));
    EXPECT_FALSE(store.contains(QStringLiteral("flutter.pos_bomb")));
    EXPECT_EQ(store.value(QStringLiteral("flutter.pos_printer_port")).toLongLong(), 91);
    EXPECT_FALSE(store.contains(QStringLiteral("flutter.pos_deep")));
    // Looks at the file on disk as well, since a partly expanded value would show in its size even
    // if the key lookups above passed.
    EXPECT_LT(QFileInfo(home.path() + QStringLiteral("/.config/Kavri/com.kavri.kavriPos.json")).size(), 4096);
}
