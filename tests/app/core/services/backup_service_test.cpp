/*
 * Checks how BackupService names, makes, verifies, lists and schedules backups, using real SQLite
 * files. Tests that make a backup do so through a BackupFixture, then compare the returned result
 * with what is on disk. The time of a backup is recorded through the event loop, so tests that
 * look at it call processEvents first. Messages are compared word for word or by their opening, so
 * rewording one in the service means changing it here too.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include "backup_test_support.h"
#include "core/database/sqlite_connection.h"
#include "utils/iso_date_time.h"

namespace {

// Counts through a separate read-only connection, so the check cannot alter the backup. The table
// name is joined into the SQL, since SQLite cannot bind identifiers: pass fixed names only.
qint64 rowsIn(const QString& path, const QString& table)
{
    auto file = SqliteConnection::open(path, SqliteConnection::OpenMode::ReadOnly);
    return file->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
}

// Hidden files are listed too, so that a leftover working file shows up. An empty folder gives an
// empty string.
std::string filesIn(const QDir& folder)
{
    return folder.entryList(QDir::Files | QDir::Hidden, QDir::Name).join(QLatin1Char(' ')).toStdString();
}

} // namespace

TEST(BackupNames, KindAndTenantAreReducedToSafeCharacters)
{
    const QDateTime time(QDate(2026, 3, 4), QTime(5, 6, 7));
    // The kind keeps its capitals and loses the space and the exclamation mark.
    EXPECT_EQ(BackupService::backupFileName(QStringLiteral("default"), QStringLiteral("Z close!"), time),
        QStringLiteral("kavri_default_Zclose_20260304_050607.db"));
    // The tenant is lower-cased and loses spaces, dots, slashes and the accented letter: " Mon
    // Café/../x " becomes "moncafx". An empty kind becomes "auto".
    EXPECT_EQ(BackupService::backupFileName(QStringLiteral(" Mon Café/../x "), QString(), time),
        QStringLiteral("kavri_moncafx_auto_20260304_050607.db"));
    // With dots and slashes dropped, a kind cannot lead out of the backups folder. An empty tenant
    // becomes "default".
    EXPECT_EQ(BackupService::backupFileName(QString(), QStringLiteral("../../etc"), time),
        QStringLiteral("kavri_default_etc_20260304_050607.db"));

    // A tenant may itself hold an underscore, so only the last word before the timestamp is the
    // kind: "shop_x_daily" splits into "shop_x" and "daily".
    EXPECT_EQ(BackupService::tenantOfBackupFileName(QStringLiteral("kavri_shop_x_daily_20260304_050607.db")), QStringLiteral("shop_x"));
    // The counter after the time and an upper-case extension are both accepted.
    EXPECT_EQ(BackupService::tenantOfBackupFileName(QStringLiteral("kavri_shop_manual_20260304_050607_3.DB")), QStringLiteral("shop"));
    EXPECT_FALSE(BackupService::tenantOfBackupFileName(QStringLiteral("kavri_shop_manual_20260304_050607.db-wal")));
    EXPECT_FALSE(BackupService::tenantOfBackupFileName(QStringLiteral("comptabilite.db")));
}

TEST(BackupCreate, MakesAVerifiedCopyThatHoldsCommittedRowsStillInTheJournal)
{
    BackupFixture f;
    for (int i = 1; i <= 50; ++i)
        f.addProduct(i, QStringLiteral("R%1").arg(i));
    // The rows sit in the write-ahead journal: a copy of the main file alone would miss them.
    ASSERT_TRUE(QFileInfo::exists(f.activePath() + QStringLiteral("-wal")));

    const BackupOperationResult result = f.service->createBackup(QStringLiteral("manual"));
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    ASSERT_TRUE(result.path);
    const QFileInfo made(*result.path);
    EXPECT_EQ(made.absolutePath(), f.backups().absolutePath());
    EXPECT_TRUE(made.absolutePath().endsWith(QLatin1String("/kavri_backups")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^kavri_default_manual_[0-9]{8}_[0-9]{6}\\.db$")).match(made.fileName()).hasMatch())
        << made.fileName().toStdString();
    EXPECT_EQ(result.message, QStringLiteral("Sauvegarde créée avec succès (") + made.fileName() + QStringLiteral(")"));
    EXPECT_FALSE(result.mirrorPath);
    // Equal counts prove that the rows still in the journal reached the copy.
    EXPECT_EQ(rowsIn(*result.path, QStringLiteral("products")), f.productCount());
    EXPECT_TRUE(BackupService::verifyBackupFile(*result.path).second);

    // The time of the backup is recorded.
    QCoreApplication::processEvents();
    const QDateTime recorded = IsoDateTime::parse(f.service->config().lastBackupAt);
    ASSERT_TRUE(recorded.isValid());
    // The few seconds allow for the time the copy itself takes.
    EXPECT_LE(qAbs(recorded.secsTo(QDateTime::currentDateTime())), 5);
}

TEST(BackupCreate, BackupsWithinOneSecondNeverShareAFile)
{
    BackupFixture f;
    // A file already bearing this second's name stays as it is.
    const QString taken = f.backups().filePath(
        BackupService::backupFileName(QStringLiteral("default"), QStringLiteral("manual"), QDateTime::currentDateTime()));
    // The ten bytes serve as a mark: the size is checked again at the end, so an overwritten file
    // would be noticed.
    writeAgedFile(f.backups(), QFileInfo(taken).fileName(), 0, 10);

    QStringList paths;
    for (int i = 0; i < 3; ++i) {
        const BackupOperationResult result = f.service->createBackup(QStringLiteral("manual"));
        ASSERT_TRUE(result.ok) << result.message.toStdString();
        paths << *result.path;
    }
    // Equal paths collapse into one, so three left means that all three differ.
    paths.removeDuplicates();
    EXPECT_EQ(paths.size(), 3);
    for (const QString& path : paths) {
        EXPECT_TRUE(BackupService::verifyBackupFile(path).second) << path.toStdString();
        // A name made unique must still be recognised as a backup's name.
        EXPECT_TRUE(BackupService::tenantOfBackupFileName(QFileInfo(path).fileName())) << path.toStdString();
    }
    EXPECT_EQ(QFileInfo(taken).size(), 10);
}

TEST(BackupCreate, ACopyThatFailsItsCheckIsReportedAsFailedAndRemoved)
{
    BackupFixture f;
    // The copy itself succeeds without this table; it is the check afterwards that refuses it.
    f.db->writer()->execute(QStringLiteral("DROP TABLE shifts"));
    const BackupOperationResult result = f.service->createBackup(QStringLiteral("manual"));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, QStringLiteral("La sauvegarde générée a échoué au contrôle d'intégrité : "
                                             "Base non reconnue (tables Kavri manquantes : products/sales/shifts)."));
    EXPECT_FALSE(result.path);
    EXPECT_TRUE(f.backups().entryList(QDir::Files).isEmpty());
    // Runs any recording still queued, so the empty time below means that none was made, not that
    // it is yet to arrive.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.service->config().lastBackupAt.isEmpty());
}

TEST(BackupCreate, ACopyThatFailsPartwayLeavesNoFileAndSaysWhy)
{
    BackupFixture f;
    for (int i = 1; i <= 50; ++i)
        f.addProduct(i, QStringLiteral("R%1").arg(i));
    BackupOperationResult failed;
    {
        // The limit lasts as long as this object: the block ends before the later backup, which
        // needs room to succeed.
        const FileSizeLimit full(8192); // the copy stops after its first pages
        failed = f.service->createBackup(QStringLiteral("daily"));
    }
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.message.startsWith(QLatin1String("Erreur de sauvegarde : "))) << failed.message.toStdString();
    // A write that fails must not be reported as a name already in use.
    EXPECT_FALSE(failed.message.contains(QLatin1String("aucun nom de fichier libre"))) << failed.message.toStdString();
    // No partial copy under a backup's name, which the pruning of a later backup would keep in
    // place of a sound one.
    EXPECT_EQ(filesIn(f.backups()), "");

    const BackupOperationResult later = f.service->createBackup(QStringLiteral("daily"));
    ASSERT_TRUE(later.ok) << later.message.toStdString();
    EXPECT_EQ(filesIn(f.backups()), QFileInfo(*later.path).fileName().toStdString());
    EXPECT_EQ(rowsIn(*later.path, QStringLiteral("products")), f.productCount());
}

TEST(BackupCreate, NamesTheTenantAndRunsOffTheCallingThread)
{
    BackupFixture f(QStringLiteral("Shop-2"));
    // This thread blocks until the copy is done without running its event loop, so the copy must
    // not wait for anything delivered there. The name also shows that a tenant keeps its hyphen
    // and loses its capital.
    QFuture<BackupOperationResult> future = f.service->createBackupAsync(QStringLiteral("zclose"));
    future.waitForFinished();
    const BackupOperationResult result = future.result();
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_TRUE(QFileInfo(*result.path).fileName().startsWith(QLatin1String("kavri_shop-2_zclose_")));
}

TEST(BackupVerify, RefusesWhatIsNotASoundDatabaseOfThisSystem)
{
    QTemporaryDir dir;
    // 4095 bytes are refused for their size, while 8192 bytes of garbage get as far as being
    // opened: each file reaches a different check.
    const QString small = writeAgedFile(QDir(dir.path()), QStringLiteral("small.db"), 0, 4095);
    const QString garbage = writeAgedFile(QDir(dir.path()), QStringLiteral("garbage.db"), 0, 8192);
    const QString foreign = dir.filePath(QStringLiteral("foreign.db"));
    {
        auto file = SqliteConnection::open(foreign);
        file->execute(QStringLiteral("CREATE TABLE products (id INTEGER)"));
        file->execute(QStringLiteral("CREATE TABLE sales (id TEXT)"));
        // Makes the file large enough to pass the size check, so that it is refused for its
        // tables. Only shifts is missing, yet the message names all three required tables.
        file->execute(QStringLiteral("CREATE TABLE padding (x BLOB)"));
        file->execute(QStringLiteral("INSERT INTO padding VALUES (zeroblob(8000))"));
    }

    EXPECT_EQ(BackupService::verifyBackupFile(dir.filePath(QStringLiteral("missing.db"))),
        std::make_pair(QStringLiteral("Fichier introuvable."), false));
    EXPECT_EQ(BackupService::verifyBackupFile(small), std::make_pair(QStringLiteral("Fichier trop petit ou vide."), false));
    const auto unreadable = BackupService::verifyBackupFile(garbage);
    EXPECT_FALSE(unreadable.second);
    EXPECT_TRUE(unreadable.first.startsWith(QLatin1String("Fichier SQLite illisible : "))) << unreadable.first.toStdString();
    EXPECT_EQ(BackupService::verifyBackupFile(foreign),
        std::make_pair(QStringLiteral("Base non reconnue (tables Kavri manquantes : products/sales/shifts)."), false));

    BackupFixture f;
    const BackupOperationResult made = f.service->createBackup(QStringLiteral("manual"));
    ASSERT_TRUE(made.ok);
    EXPECT_EQ(BackupService::verifyBackupFile(*made.path), std::make_pair(QStringLiteral("Intégrité vérifiée (OK)"), true));
}

TEST(BackupList, LabelsByNameNewestFirstAcrossTenants)
{
    BackupFixture f;
    const QDir folder = BackupFixture::backups();
    // The third argument is the file's age, and it sets the expected order: 5, 10, 20, 30. The
    // youngest file has no date in its name, so the order cannot come from names alone.
    writeAgedFile(folder, QStringLiteral("kavri_default_daily_20260101_080000.db"), 30);
    writeAgedFile(folder, QStringLiteral("kavri_shop_zclose_20260101_090000.db"), 20);
    writeAgedFile(folder, QStringLiteral("kavri_default_prerestore_20260101_100000.db"), 10);
    // A file the user put there is listed as well, under the label "Manuel".
    writeAgedFile(folder, QStringLiteral("copie_perso.DB"), 5);
    writeAgedFile(folder, QStringLiteral("kavri_default_daily_20260101_080000.db-wal"), 1);
    // Neither a folder with a .db name nor a journal companion is a backup: six things are created
    // and four are listed.
    folder.mkdir(QStringLiteral("dossier.db"));

    const QList<BackupSnapshotInfo> list = f.service->listBackups();
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list[0].fileName, QStringLiteral("copie_perso.DB"));
    EXPECT_EQ(list[0].kindLabel, QStringLiteral("Manuel"));
    EXPECT_EQ(list[1].kindLabel, QStringLiteral("Pré-restauration"));
    EXPECT_EQ(list[2].kindLabel, QStringLiteral("Clôture Z"));
    EXPECT_EQ(list[3].kindLabel, QStringLiteral("Quotidienne"));
    // Sixteen bytes is what writeAgedFile writes when no size is given.
    EXPECT_EQ(list[3].sizeBytes, 16);
    EXPECT_EQ(list[3].file.fileName(), list[3].fileName);
}

TEST(BackupDaily, TakenOnlyWhenDueAndSwitchedOn)
{
    struct Case {
        const char* name;
        bool enabled;
        bool testRun;
        QString last;
        bool expectBackup;
    };
    const QDateTime now = QDateTime::currentDateTime();
    // The calendar day decides, not 24 hours elapsed: a backup at 23:59 yesterday is due again
    // just after midnight, while one at 00:00:01 today covers the whole day.
    const QDateTime yesterdayLate(now.date().addDays(-1), QTime(23, 59));
    const QDateTime earlierToday(now.date(), QTime(0, 0, 1));
    // A time that cannot be read counts as no backup at all, so the doubt leads to one copy more
    // rather than none. The test-run flag wins even when backups are switched on and none was ever
    // made.
    const QList<Case> cases = {
        { "switched off", false, false, QString(), false },
        { "test run", true, true, QString(), false },
        { "never backed up", true, false, QString(), true },
        { "last yesterday 23:59", true, false, IsoDateTime::toText(yesterdayLate), true },
        { "earlier today", true, false, IsoDateTime::toText(earlierToday), false },
        { "unreadable text", true, false, QStringLiteral("hier soir"), true },
    };
    for (const Case& c : cases) {
        BackupFixture f;
        BackupConfig config;
        config.autoBackupEnabled = c.enabled;
        config.testRun = c.testRun;
        config.lastBackupAt = c.last;
        f.service->setConfig(config);
        const std::optional<BackupOperationResult> result = f.service->runDailyBackupIfNeeded();
        // No value means that no backup was attempted; a failed attempt would give a value whose
        // ok is false.
        EXPECT_EQ(result.has_value(), c.expectBackup) << c.name;
        if (result) {
            EXPECT_TRUE(result->ok) << c.name;
            EXPECT_TRUE(result->path->contains(QLatin1String("_daily_"))) << c.name;
            QFile::remove(*result->path);
        }
    }
}

TEST(BackupDaily, TheSettingsSourceIsReadAtEachOperation)
{
    BackupFixture f;
    BackupConfig fromSettings;
    // The test-run flag would hold the backup back. autoBackupEnabled keeps its default, which has
    // to be on for the first run to take place.
    fromSettings.testRun = false;
    QList<QDateTime> recorded;
    // The source hands out the current state of fromSettings at each call, so what the recorder
    // writes there is seen by the next operation without another setConfig.
    f.service->setConfigSource([&fromSettings] { return fromSettings; });
    f.service->setLastBackupRecorder([&](const QDateTime& time) {
        recorded.append(time);
        fromSettings.lastBackupAt = IsoDateTime::toText(time);
    });

    QFuture<std::optional<BackupOperationResult>> first = f.service->runDailyBackupIfNeededAsync();
    first.waitForFinished();
    ASSERT_TRUE(first.result().has_value());
    EXPECT_TRUE(first.result()->ok);
    QCoreApplication::processEvents(); // the recorder runs on the service's thread
    ASSERT_EQ(recorded.size(), 1);
    // Nothing is due now, because the recorder has put today's time into the settings. A service
    // that kept its first reading would make a second backup.
    EXPECT_FALSE(f.service->runDailyBackupIfNeeded().has_value());
}
