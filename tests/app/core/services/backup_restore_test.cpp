#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include "backup_test_support.h"
#include "core/database/sqlite_connection.h"
#include "core/database/maintenance_store.h"

namespace {

QStringList namesIn(const QDir& folder)
{
    return folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

TEST(BackupPrune, KeepsTheFourteenNewestOwnFilesOfTheTenant)
{
    BackupFixture f;
    const QDir folder = f.backups();
    QStringList own;
    for (int i = 0; i < 13; ++i)
        own << QFileInfo(writeAgedFile(folder, agedBackupName(QStringLiteral("default"), QStringLiteral("daily"), 100 + i), 100 + i)).fileName();
    // An upper-case extension counts; the oldest of all is the one to go.
    const QString oldest = QStringLiteral("kavri_default_manual_20200101_000000.DB");
    writeAgedFile(folder, oldest, 5000);
    // None of these is ours to delete: another tenant's, a journal companion, a file the user put there.
    const QStringList foreign = {
        writeAgedFile(folder, QStringLiteral("kavri_shop_daily_20200101_000000.db"), 6000),
        writeAgedFile(folder, QStringLiteral("kavri_default_daily_20200101_000000.db-wal"), 6000),
        writeAgedFile(folder, QStringLiteral("comptabilite.db"), 6000),
    };

    const BackupOperationResult result = f.service->createBackup(QStringLiteral("manual"));
    ASSERT_TRUE(result.ok) << result.message.toStdString();

    const QStringList left = namesIn(folder);
    EXPECT_FALSE(left.contains(oldest));
    for (const QString& name : own)
        EXPECT_TRUE(left.contains(name)) << name.toStdString();
    EXPECT_TRUE(left.contains(QFileInfo(*result.path).fileName()));
    for (const QString& path : foreign)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_EQ(left.size(), 14 + foreign.size());
}

TEST(BackupPrune, TheCopyJustMadeStaysAndCopiesCutShortGo)
{
    BackupFixture f;
    const QDir folder = f.backups();
    // A clock that ran a week ahead left fourteen copies that look newer than any made now.
    for (int i = 0; i < 14; ++i)
        writeAgedFile(folder, agedBackupName(QStringLiteral("default"), QStringLiteral("daily"), -10000 - i), -10000 - i);
    // A copy cut short by a power cut, with its journal, and another tenant's, which is not ours.
    const QString cutShort = BackupService::partialCopyPath(folder.filePath(agedBackupName(QStringLiteral("default"), QStringLiteral("zclose"), 60)));
    writeAgedFile(folder, QFileInfo(cutShort).fileName(), 60);
    writeAgedFile(folder, QFileInfo(cutShort).fileName() + QStringLiteral("-journal"), 60);
    const QString foreignPart = BackupService::partialCopyPath(folder.filePath(agedBackupName(QStringLiteral("shop"), QStringLiteral("zclose"), 60)));
    writeAgedFile(folder, QFileInfo(foreignPart).fileName(), 60);

    const BackupOperationResult result = f.service->createBackup(QStringLiteral("manual"));
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_TRUE(BackupService::verifyBackupFile(*result.path).second);
    EXPECT_FALSE(QFileInfo::exists(cutShort));
    EXPECT_FALSE(QFileInfo::exists(cutShort + QStringLiteral("-journal")));
    EXPECT_TRUE(QFileInfo::exists(foreignPart));
    EXPECT_FALSE(namesIn(folder).contains(QFileInfo(*result.path).fileName() + QStringLiteral(".part")));
    EXPECT_EQ(namesIn(folder).size(), 14 + 1 + 1); // the fourteen, the one made, the other tenant's
}

TEST(BackupMirror, CopiesIntoTheMirrorAndPrunesOnlyItsOwnCopiesThere)
{
    BackupFixture f;
    QTemporaryDir mirrorRoot;
    const QDir mirror(mirrorRoot.filePath(QStringLiteral("cle_usb/sauvegardes")));
    QDir().mkpath(mirror.path());
    QStringList userFiles;
    for (int i = 0; i < 20; ++i)
        userFiles << writeAgedFile(mirror, QStringLiteral("photo_%1.db").arg(i), 9000 + i);
    for (int i = 0; i < 14; ++i)
        writeAgedFile(mirror, agedBackupName(QStringLiteral("default"), QStringLiteral("daily"), 100 + i), 100 + i);
    const QString oldestOwn = QFileInfo(writeAgedFile(mirror, agedBackupName(QStringLiteral("default"), QStringLiteral("daily"), 900), 900)).fileName();

    BackupConfig config;
    config.testRun = false;
    config.autoBackupMirrorDir = QStringLiteral("  ") + mirror.path() + QStringLiteral("  ");
    f.service->setConfig(config);
    const BackupOperationResult result = f.service->createBackup(QStringLiteral("manual"));
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    ASSERT_TRUE(result.mirrorPath);
    EXPECT_EQ(QFileInfo(*result.mirrorPath).fileName(), QFileInfo(*result.path).fileName());
    EXPECT_TRUE(BackupService::verifyBackupFile(*result.mirrorPath).second);
    // The customers and the PIN hashes it holds are for this account only.
    for (const QString& copy : {*result.path, *result.mirrorPath})
        EXPECT_EQ(QFileInfo(copy).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions()) << copy.toStdString();
    for (const QString& path : userFiles)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_FALSE(namesIn(mirror).contains(oldestOwn));
    EXPECT_EQ(namesIn(mirror).size(), 20 + 14);
}

TEST(BackupMirror, AFailedMirrorCopyLeavesTheBackupMade)
{
    BackupFixture f;
    QTemporaryDir root;
    const QString notAFolder = writeAgedFile(QDir(root.path()), QStringLiteral("fichier"), 0);
    BackupConfig config;
    config.testRun = false;
    config.autoBackupMirrorDir = notAFolder;
    f.service->setConfig(config);
    const BackupOperationResult result = f.service->createBackup(QStringLiteral("manual"));
    EXPECT_TRUE(result.ok);
    EXPECT_FALSE(result.mirrorPath);
    EXPECT_TRUE(QFileInfo::exists(*result.path));
}

TEST(BackupRestore, BringsBackTheDataAndAnnouncesIt)
{
    BackupFixture f;
    f.addProduct(1, QStringLiteral("A"));
    const qint64 before = f.productCount();
    const BackupOperationResult backup = f.service->createBackup(QStringLiteral("manual"));
    ASSERT_TRUE(backup.ok);
    f.addProduct(2, QStringLiteral("B"));
    f.addProduct(3, QStringLiteral("C"));
    ASSERT_EQ(f.productCount(), before + 2);

    QSignalSpy restored(f.service.get(), &BackupService::databaseRestored);
    QSignalSpy stock(f.db.get(), &PosDatabase::onStockUpdated);
    QSignalSpy shift(f.db.get(), &PosDatabase::onShiftUpdated);
    QSignalSpy floor(f.db.get(), &PosDatabase::onRestaurantUpdated);
    QSignalSpy kitchen(f.db.get(), &PosDatabase::onKdsUpdated);
    QFuture<BackupOperationResult> future = f.service->restoreFromBackupAsync(*backup.path);
    future.waitForFinished();
    const BackupOperationResult result = future.result();
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(result.message, QStringLiteral("Base de données restaurée et vérifiée avec succès."));
    EXPECT_EQ(result.path, f.activePath());
    EXPECT_EQ(f.productCount(), before);
    EXPECT_TRUE(f.db->maintenance().runIntegrityCheck().ok);

    QCoreApplication::processEvents();
    EXPECT_EQ(restored.count(), 1);
    EXPECT_GE(stock.count(), 1);
    EXPECT_GE(shift.count(), 1);
    EXPECT_GE(floor.count(), 1);
    EXPECT_GE(kitchen.count(), 1);
    // The database as it was just before the restore was kept.
    bool snapshot = false;
    for (const BackupSnapshotInfo& info : f.service->listBackups())
        snapshot = snapshot || info.kindLabel == QStringLiteral("Pré-restauration");
    EXPECT_TRUE(snapshot);
}

TEST(BackupRestore, AFileThatFailsVerificationChangesNothing)
{
    BackupFixture f;
    f.addProduct(1, QStringLiteral("A"));
    const qint64 before = f.productCount();
    const QString bad = writeAgedFile(f.backups(), QStringLiteral("kavri_default_manual_20200101_000000.db"), 10, 8192);
    const BackupOperationResult result = f.service->restoreFromBackup(bad);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("Restauration refusée — Fichier SQLite illisible : "))) << result.message.toStdString();
    EXPECT_EQ(f.productCount(), before);
    EXPECT_EQ(namesIn(f.backups()), QStringList { QFileInfo(bad).fileName() });
}

TEST(BackupRestore, TheChosenFileSurvivesThePruningOfTheSafetySnapshot)
{
    BackupFixture f;
    f.addProduct(7, QStringLiteral("G"));
    const BackupOperationResult chosen = f.service->createBackup(QStringLiteral("manual"));
    ASSERT_TRUE(chosen.ok);
    {
        QFile file(*chosen.path);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime::currentDateTime().addDays(-30), QFileDevice::FileModificationTime);
    }
    for (int i = 0; i < 14; ++i)
        writeAgedFile(f.backups(), agedBackupName(QStringLiteral("default"), QStringLiteral("daily"), 100 + i), 100 + i);
    f.db->writer()->execute(QStringLiteral("DELETE FROM products WHERE ref = 'G'"));

    const BackupOperationResult result = f.service->restoreFromBackup(*chosen.path);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(f.db->writer()->scalar(QStringLiteral("SELECT label FROM products WHERE ref = 'G'")).toString(), QStringLiteral("Article G"));
    EXPECT_TRUE(QFileInfo::exists(*chosen.path));
}

TEST(BackupRestore, AFileThatDoesNotOpenSoundIsRolledBackToTheSnapshot)
{
    BackupFixture f;
    f.addProduct(1, QStringLiteral("A"));
    f.addProduct(2, QStringLiteral("B"));
    const BackupOperationResult broken = f.service->createBackup(QStringLiteral("manual"));
    ASSERT_TRUE(broken.ok);
    {
        // A sound file of this system whose opening fails: its floors are gone and may not be
        // seeded again.
        auto file = SqliteConnection::open(*broken.path);
        file->execute(QStringLiteral("DELETE FROM products"));
        file->execute(QStringLiteral("DELETE FROM restaurant_tables"));
        file->execute(QStringLiteral("DELETE FROM floors"));
        file->execute(QStringLiteral("CREATE TRIGGER no_floor BEFORE INSERT ON floors BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    }
    ASSERT_TRUE(BackupService::verifyBackupFile(*broken.path).second);
    // A sale tried while the restore is under way, once the safety snapshot is kept (its time is
    // recorded after the replacement): the file that replaced the station's does not open, so the
    // sale is refused to its writer rather than written into a file the rollback then drops.
    bool recorded = false;
    std::optional<QString> refusal;
    f.service->setLastBackupRecorder([&](const QDateTime&) {
        if (recorded)
            return;
        recorded = true;
        try {
            f.addProduct(3, QStringLiteral("C"));
        } catch (const std::exception& error) {
            refusal = QString::fromUtf8(error.what());
        }
    });

    const qint64 before = f.productCount();
    const BackupOperationResult result = f.service->restoreFromBackup(*broken.path);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("Échec de la restauration : "))) << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(QStringLiteral("La base précédente a été remise en place"))) << result.message.toStdString();
    EXPECT_TRUE(recorded);
    EXPECT_TRUE(refusal.has_value()) << "a sale written into the file being rolled back would be lost without a word";
    // The database that comes back is the one just before the restore, with every sale it held.
    EXPECT_EQ(f.productCount(), before);
    EXPECT_TRUE(f.db->maintenance().runIntegrityCheck().ok);
}

TEST(BackupRestore, ABackupOfANewerVersionIsRefusedBeforeAnythingIsTouched)
{
    BackupFixture f;
    f.addProduct(1, QStringLiteral("A"));
    const qint64 before = f.productCount();
    const BackupOperationResult newer = f.service->createBackup(QStringLiteral("manual"));
    ASSERT_TRUE(newer.ok);
    {
        auto file = SqliteConnection::open(*newer.path);
        file->execute(QStringLiteral("DELETE FROM products"));
        file->execute(QStringLiteral("PRAGMA user_version = %1").arg(PosDatabase::kSchemaVersion + 1));
    }
    const auto [verifyMessage, verifyOk] = BackupService::verifyBackupFile(*newer.path);
    EXPECT_FALSE(verifyOk);
    EXPECT_TRUE(verifyMessage.contains(QStringLiteral("version plus récente"))) << verifyMessage.toStdString();
    const QStringList backupsBefore = namesIn(f.backups());

    const BackupOperationResult result = f.service->restoreFromBackup(*newer.path);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, QStringLiteral("Restauration refusée — ") + verifyMessage);
    EXPECT_EQ(namesIn(f.backups()), backupsBefore); // no safety snapshot either
    EXPECT_EQ(f.productCount(), before);
}

// A file copied from a running station comes with its journal, which holds its latest sales:
// SQLite reads them when it checks the file, and so must the restore.
TEST(BackupRestore, RestoresWhatTheChosenFileHoldsWithItsJournal)
{
    BackupFixture f;
    f.addProduct(1, QStringLiteral("A"));
    const BackupOperationResult backup = f.service->createBackup(QStringLiteral("manual"));
    ASSERT_TRUE(backup.ok);
    QTemporaryDir elsewhere;
    const QString chosen = elsewhere.filePath(QStringLiteral("caisse_export.db"));
    {
        auto file = SqliteConnection::open(*backup.path);
        file->query(QStringLiteral("PRAGMA journal_mode = WAL"));
        file->query(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
        file->execute(QStringLiteral("INSERT INTO products (id, ref, label, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, is_service, category) "
                                     "VALUES (700000009, 'W', 'Article W', 1, 1, 20, 1, 0, 0, 'Divers')"));
        ASSERT_TRUE(QFile::copy(*backup.path, chosen));
        ASSERT_TRUE(QFile::copy(*backup.path + QStringLiteral("-wal"), chosen + QStringLiteral("-wal")));
    }
    ASSERT_GT(QFileInfo(chosen + QStringLiteral("-wal")).size(), 0);
    ASSERT_TRUE(BackupService::verifyBackupFile(chosen).second);
    f.db->writer()->execute(QStringLiteral("DELETE FROM products WHERE ref = 'A'"));

    const BackupOperationResult result = f.service->restoreFromBackup(chosen);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(f.db->writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM products WHERE ref IN ('A', 'W')")).toLongLong(), 2);
    EXPECT_TRUE(f.db->maintenance().runIntegrityCheck().ok);
    // Nothing of the restore's own is left behind in the backups folder.
    for (const QString& name : namesIn(f.backups()))
        EXPECT_TRUE(name.endsWith(QStringLiteral(".db"))) << name.toStdString();
}

TEST(BackupRestore, ABackupNamedForAnotherShopIsRestored)
{
    // A renamed shop opens a file of its new name: its old name's backups bring its data back.
    BackupFixture f;
    f.addProduct(1, QStringLiteral("A"));
    const BackupOperationResult own = f.service->createBackup(QStringLiteral("manual"));
    ASSERT_TRUE(own.ok);
    const QString foreign = f.backups().filePath(QStringLiteral("kavri_boulangerie_nord_daily_20260101_080000.db"));
    ASSERT_TRUE(QFile::copy(*own.path, foreign));
    f.addProduct(2, QStringLiteral("B"));
    const qint64 after = f.productCount();

    const BackupOperationResult result = f.service->restoreFromBackup(foreign);
    EXPECT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(f.productCount(), after - 1);
}

TEST(BackupRestore, ACopyThatFailsBeforeReplacingTheFileLeavesTheActiveDatabaseAsItIs)
{
    BackupFixture f;
    f.addProduct(1, QStringLiteral("A"));
    const BackupOperationResult chosen = f.service->createBackup(QStringLiteral("manual"));
    ASSERT_TRUE(chosen.ok);
    {
        // The chosen file holds far more than the active one, so that a disk with room for the
        // safety snapshot has none for the copy.
        auto file = SqliteConnection::open(*chosen.path);
        file->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
                                     "INSERT INTO products (id, ref, label, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, is_service, category) "
                                     "SELECT 800000000 + i, 'BIG' || i, printf('%.1000c', 'x'), 1, 1, 20, 1, 0, 0, 'Divers' FROM n"));
    }
    ASSERT_TRUE(BackupService::verifyBackupFile(*chosen.path).second);
    f.addProduct(2, QStringLiteral("B")); // written after the chosen backup: must stay
    const qint64 before = f.productCount();
    f.db->writer()->execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const qint64 activeSize = QFileInfo(f.activePath()).size();
    ASSERT_LT(activeSize + (1 << 20), QFileInfo(*chosen.path).size());

    BackupOperationResult result;
    {
        const FileSizeLimit full(rlim_t(activeSize + (1 << 20)));
        result = f.service->restoreFromBackup(*chosen.path);
    }
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("Échec de la restauration : "))) << result.message.toStdString();
    EXPECT_TRUE(result.message.endsWith(QStringLiteral(" La base active n'a pas été modifiée."))) << result.message.toStdString();
    EXPECT_EQ(f.productCount(), before);
    EXPECT_EQ(f.db->writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM products WHERE ref = 'B'")).toLongLong(), 1);
    // The station goes on writing.
    f.addProduct(3, QStringLiteral("C"));
    EXPECT_EQ(f.productCount(), before + 1);
    EXPECT_TRUE(f.db->maintenance().runIntegrityCheck().ok);
}

// On a disk too full for the journal to go into the file, closing the file leaves the journal
// with the sales written since the last checkpoint: the restore stops there and loses none.
TEST(BackupRestore, AJournalThatCouldNotGoIntoTheFileStopsTheRestoreAndKeepsItsSales)
{
    BackupFixture f;
    f.addProduct(1, QStringLiteral("A"));
    const BackupOperationResult chosen = f.service->createBackup(QStringLiteral("manual"));
    ASSERT_TRUE(chosen.ok);
    // No free pages left in the file: what the journal holds makes the file grow.
    f.db->writer()->execute(QStringLiteral("VACUUM"));
    f.db->writer()->execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const qint64 activeSize = QFileInfo(f.activePath()).size();
    // Some hundred articles in the journal, below its automatic checkpoint.
    f.db->writer()->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) "
                                           "INSERT INTO products (id, ref, label, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, is_service, category) "
                                           "SELECT 800000000 + i, 'NEW' || i, printf('%.1000c', 'x'), 1, 1, 20, 1, 0, 0, 'Divers' FROM n"));
    const qint64 before = f.productCount();
    ASSERT_EQ(QFileInfo(f.activePath()).size(), activeSize);
    ASSERT_GT(QFileInfo(f.activePath() + QStringLiteral("-wal")).size(), 1 << 18);

    BackupOperationResult result;
    {
        const FileSizeLimit full(rlim_t(activeSize + (64 << 10)));
        result = f.service->restoreFromBackup(*chosen.path);
    }
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.endsWith(QStringLiteral(" La base active n'a pas été modifiée."))) << result.message.toStdString();
    EXPECT_EQ(f.productCount(), before);
    EXPECT_TRUE(f.db->maintenance().runIntegrityCheck().ok);
    f.addProduct(2, QStringLiteral("B"));
    EXPECT_EQ(f.productCount(), before + 1);
}
