/*
 * Checks how data under the application's former names is taken over: the database file, the
 * images, the preference file, and paths and warehouses stored inside the database. The tests lay
 * out real files under HOME and the Documents folder, call the path or migration functions, and
 * compare file contents, using different bytes for each source to tell which one was copied. The
 * fixture clears these places before each test because they are shared by the whole process.
 * Throughout, a file already present at the destination wins over the former one.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>

#include "database_test_support.h"
#include "utils/preference_file.h"
#include "pos_database_test_access.h"

namespace {

QString documents()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// The parent folders are created first, so tests can name a deep path directly. A failed ASSERT
// leaves only this helper, and the calling test goes on.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A file that cannot be opened reads as empty, so comparing with a non-empty expected content also
// fails when the file is missing.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Restores HOME at the end of a test that changes it.
struct HomeGuard {
    // HOME is saved when the guard is constructed, so the guard has to be declared before the
    // variable is changed.
    QByteArray saved = qgetenv("HOME");
    ~HomeGuard() { qputenv("HOME", saved); }
};

// Each test starts from a home folder without legacy data (the tests of one process share it).
class LegacyMigration : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString home = qEnvironmentVariable("HOME");
        QDir(home + QStringLiteral("/.var")).removeRecursively();
        QFile::remove(home + QStringLiteral("/.config/com.ostravine.morvelPos.json"));
        // The current preference file goes as well: left over from another test, it would count as
        // present and stop the copy under test.
        QFile::remove(PreferenceFile::defaultPath());
        QDir docs(documents());
        // entryList() with these filters lists no folders, which is why the two image folders are
        // removed separately below.
        for (const QString& name : docs.entryList(QDir::Files | QDir::System | QDir::Hidden))
            docs.remove(name);
        for (const char* folder : { "morvel_pos_images", "kavri_pos_images" })
            QDir(docs.filePath(QLatin1String(folder))).removeRecursively();
    }
};

} // namespace

TEST_F(LegacyMigration, FormerDatabaseIsCopiedWithItsCompanionsOnlyWhenMissing)
{
    const QDir docs(documents());
    writeFile(docs.filePath(QStringLiteral("morvel_pos.db")), "main");
    writeFile(docs.filePath(QStringLiteral("morvel_pos.db-wal")), "wal");
    writeFile(docs.filePath(QStringLiteral("morvel_pos.db-shm")), "shm");
    // Another tenant never receives it.
    PosDatabase::getPlatformDbPath(QStringLiteral("kavri_pos_shop.db"));
    EXPECT_FALSE(QFile::exists(docs.filePath(QStringLiteral("kavri_pos_shop.db"))));

    const QString target = PosDatabase::getPlatformDbPath(QStringLiteral("kavri_pos.db"));
    EXPECT_EQ(target, docs.filePath(QStringLiteral("kavri_pos.db")));
    EXPECT_EQ(readFile(target), QByteArray("main"));
    // The -wal file can hold committed changes that are not yet in the main file, so copying the
    // main file alone could lose the latest writes.
    EXPECT_EQ(readFile(target + QStringLiteral("-wal")), QByteArray("wal"));
    EXPECT_EQ(readFile(target + QStringLiteral("-shm")), QByteArray("shm"));
    // The former file is copied, not moved, and stays in place.
    EXPECT_TRUE(QFile::exists(docs.filePath(QStringLiteral("morvel_pos.db"))));

    // The source changes after the first copy. The second call must leave the target at "main", or
    // each start could overwrite the sales made since.
    writeFile(docs.filePath(QStringLiteral("morvel_pos.db")), "newer");
    PosDatabase::getPlatformDbPath(QStringLiteral("kavri_pos.db"));
    EXPECT_EQ(readFile(target), QByteArray("main"));
    // An absolute path is used as given, without any copy.
    QTemporaryDir dir;
    const QString absolute = dir.filePath(QStringLiteral("kavri_pos.db"));
    EXPECT_EQ(PosDatabase::getPlatformDbPath(absolute), absolute);
    EXPECT_FALSE(QFile::exists(absolute));
}

TEST_F(LegacyMigration, ContainerDatabaseIsFoundUnderHome)
{
    const QString home = qEnvironmentVariable("HOME");
    // Nothing lies in Documents here, since the fixture emptied it, so the content can only come
    // from this folder under HOME.
    writeFile(home + QStringLiteral("/.var/app/com.ostravine.morvelPos/data/Documents/morvel_pos.db"), "container");
    const QString target = PosDatabase::getPlatformDbPath(QStringLiteral("kavri_pos.db"));
    EXPECT_EQ(readFile(target), QByteArray("container"));
}

TEST_F(LegacyMigration, ImagesAreMergedWithoutReplacingCurrentOnes)
{
    const QDir docs(documents());
    const QString home = qEnvironmentVariable("HOME");
    writeFile(docs.filePath(QStringLiteral("morvel_pos_images/a.png")), "legacy-a");
    writeFile(docs.filePath(QStringLiteral("morvel_pos_images/b.png")), "legacy-b");
    writeFile(docs.filePath(QStringLiteral("morvel_pos_images/sub/c.png")), "nested");
    // The link points to an ordinary image that is copied itself; the link is still left out, as
    // is the subfolder.
    QFile::link(docs.filePath(QStringLiteral("morvel_pos_images/b.png")), docs.filePath(QStringLiteral("morvel_pos_images/link.png")));
    writeFile(docs.filePath(QStringLiteral("kavri_pos_images/a.png")), "current-a");
    writeFile(home + QStringLiteral("/.var/app/com.ostravine.morvelPos/data/Documents/morvel_pos_images/b.png"), "container-b");
    writeFile(home + QStringLiteral("/.var/app/com.ostravine.morvelPos/data/Documents/morvel_pos_images/d.png"), "container-d");

    // Asking for the documents path is what triggers the merge. For a.png the current file wins,
    // for b.png the former Documents folder wins over the container, and d.png exists only in the
    // container.
    PosDatabase::getPlatformDocumentsPath();
    const QDir target(docs.filePath(QStringLiteral("kavri_pos_images")));
    EXPECT_EQ(readFile(target.filePath(QStringLiteral("a.png"))), QByteArray("current-a"));
    EXPECT_EQ(readFile(target.filePath(QStringLiteral("b.png"))), QByteArray("legacy-b"));
    EXPECT_EQ(readFile(target.filePath(QStringLiteral("d.png"))), QByteArray("container-d"));
    EXPECT_FALSE(target.exists(QStringLiteral("sub")));
    EXPECT_FALSE(target.exists(QStringLiteral("link.png")));
}

TEST_F(LegacyMigration, WithoutHomeOnlyTheDataDirectoryCounts)
{
    HomeGuard guard;
    const QString home = qEnvironmentVariable("HOME");
    writeFile(home + QStringLiteral("/.var/app/com.ostravine.morvelPos/data/Documents/morvel_pos_images/x.png"), "x");
    writeFile(home + QStringLiteral("/.config/com.ostravine.morvelPos.json"), "{\"a\":1}");
    // The folder is looked up before HOME is emptied, because its location depends on that
    // variable.
    const QString docs = documents();
    // An empty HOME must switch off the search below it. The source files exist, so a copy made
    // from a remembered home would show up in the checks.
    qputenv("HOME", "");
    PosDatabase::migrateLegacyImagesDirectory(docs);
    PosDatabaseTestAccess::_migrateLegacyMacOsPreferences();
    EXPECT_FALSE(QFile::exists(QDir(docs).filePath(QStringLiteral("kavri_pos_images/x.png"))));
    EXPECT_FALSE(QFile::exists(PreferenceFile::defaultPath()));
}

TEST_F(LegacyMigration, PreferenceFileIsCopiedWholeWhenMissing)
{
    const QString home = qEnvironmentVariable("HOME");
    writeFile(home + QStringLiteral("/.var/app/com.ostravine.morvelPos/config/com.ostravine.morvelPos.json"), "{\"pos_shop_name\":\"Ancien\"}");
    PosDatabaseTestAccess::_migrateLegacyMacOsPreferences();
    EXPECT_EQ(readFile(PreferenceFile::defaultPath()), QByteArray("{\"pos_shop_name\":\"Ancien\"}"));
    // The second source appears when the target already exists, so it is neither copied nor merged
    // key by key.
    writeFile(home + QStringLiteral("/.config/com.ostravine.morvelPos.json"), "{\"b\":2}");
    PosDatabaseTestAccess::_migrateLegacyMacOsPreferences();
    EXPECT_EQ(readFile(PreferenceFile::defaultPath()), QByteArray("{\"pos_shop_name\":\"Ancien\"}"));
}

TEST_F(LegacyMigration, StoredPathsAndFormerWarehousesAtOpen)
{
    TempDatabase t;
    SqliteConnection& conn = t.conn();
    insertProduct(conn, 500, QStringLiteral("IMG"));
    // The former folder name occurs twice, as a folder and inside the file name, and both are
    // rewritten.
    conn.execute(QStringLiteral("UPDATE products SET image_path = '/d/morvel_pos_images/x/morvel_pos_images.png' WHERE id = 500"));
    conn.execute(QStringLiteral("INSERT INTO warehouses (id, label) VALUES (1, 'Entrepôt MORVEL'), (2, 'Boutique')"));
    t.reopen();
    // The connection is asked for again, since conn was taken before the reopen. The stored path
    // and the warehouse list are corrected while the file is opened, without any further call.
    EXPECT_EQ(t.conn().scalar(QStringLiteral("SELECT image_path FROM products WHERE id = 500")).toString(),
        QStringLiteral("/d/kavri_pos_images/x/kavri_pos_images.png"));
    EXPECT_EQ(t.count(QStringLiteral("warehouses")), 1);
}
