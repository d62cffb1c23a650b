/*
 * Checks that an operation of the data tab that is refused, interrupted or fails leaves the
 * station's data whole, and that saving the ERP link keeps account ids and names in step. The
 * tests start the work with a click, then wait for a running flag in the window's draft to drop,
 * or for the thread pool to empty, before they read anything. The outcome is judged twice where
 * possible: by the notice shown to the user and by the database or settings themselves. Files to
 * export to or restore from come from a picker whose path the test changes between clicks.
 */
#include "settings_data_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

#include "core/database/catalog_store.h"
#include "core/database/maintenance_store.h"
#include "core/database/sqlite_connection.h"
#include "core/platform/preference_channel_handler.h"
#include "refusing_preferences.h"
#include "core/services/backup_service.h"

namespace {

DolibarrBankAccount account(qint64 id, const QString& label)
{
    DolibarrBankAccount a;
    a.id = id;
    a.label = label;
    a.status = 1;
    return a;
}

// Counts through a connection of its own, so the figure comes from the file on disk and not from
// the store object the window uses.
qint64 productsIn(const QString& file)
{
    auto connection = SqliteConnection::open(file);
    return connection->scalar(QStringLiteral("SELECT COUNT(*) FROM products")).toLongLong();
}

} // namespace

TEST_F(SettingsDataTest, TheExportRefusesTheOpenDatabaseItsJournalAndALinkToIt)
{
    stored(1000, QStringLiteral("Thé vert"), 12.5, 4);
    const QString active = db().getActiveDatabasePath();
    // Guards chopped(3) below, which gives the name without its extension only if that extension
    // is three characters long.
    ASSERT_TRUE(active.endsWith(QStringLiteral(".db")));
    // Taken before any export, so that an export that overwrote the open database would show as a
    // different count at the end.
    const qint64 products = productsIn(active);
    QTemporaryDir folder;
    const QString link = folder.filePath(QStringLiteral("raccourci.db"));
    ASSERT_TRUE(QFile::link(active, link));
    QString picked;
    PickedPath picker([&] { return PlatformReply::ok(picked); });
    open();
    // For a database x.db the targets are x.db, x, x.db-wal and a link with another name. The
    // second is refused as the active database although the picked path differs from it, so the
    // extension has to count in the comparison; the link is caught only if it is followed to its
    // target.
    for (const QString& target : { active, active.chopped(3), active + QStringLiteral("-wal"), link }) {
        picked = target;
        click(QStringLiteral("settingsDataExport"));
        // The export finishes after the click returns, so the notice is read only once the flag
        // has dropped.
        KAVRI_WAIT_TRUE(!dialog->draft().data._exportRunning, 15000);
        EXPECT_EQ(CartViews::currentNoticeText(dialog).toStdString(),
                  "Erreur lors de l'export SQLite : le fichier choisi est la base de données active ; choisissez un autre emplacement")
            << target.toStdString();
    }
    picture(dialog, QStringLiteral("settings_data_export_refused"));
    ASSERT_TRUE(QFileInfo::exists(active));
    EXPECT_EQ(productsIn(active), products);
    EXPECT_TRUE(db().catalog().getProductById(1000));
}

TEST_F(SettingsDataTest, AWindowClosedWhileTheErpAnswersLateShowsNothing)
{
    server.serveCompany();
    link();
    // Each case pairs a button with the requests to hold back. The warehouse request is listed
    // with and without its page parameter, so it is held in either form.
    const QList<QPair<QString, QStringList>> cases = {
        { QStringLiteral("settingsErpTest"), { QStringLiteral("/api/index.php/status") } },
        { QStringLiteral("settingsErpRefresh"),
          { QStringLiteral("/api/index.php/warehouses?limit=100"), QStringLiteral("/api/index.php/warehouses?limit=100&page=0") } },
    };
    for (const auto& [button, paths] : cases) {
        server.held = QSet<QString>(paths.begin(), paths.end());
        open();
        click(button);
        // The window may go only once a request is really waiting at the server; deleted earlier,
        // there might be no late answer to test.
        KAVRI_WAIT_TRUE(server.heldCount() > 0, 10000);
        delete dialog;
        server.releaseHeld();
        // The order matters: the released answer lets the workers finish, an idle pool shows they
        // have, and the flush then delivers what they posted to this thread. Only after that does
        // an absent notice prove anything.
        KAVRI_WAIT_TRUE(QThreadPool::globalInstance()->activeThreadCount() == 0, 15000);
        ASSERT_TRUE(TestSupport::flushPostedEvents());
        // Looked up on the main window, since the settings window no longer exists.
        EXPECT_TRUE(CartViews::currentNoticeText(window.get()).isEmpty()) << button.toStdString();
    }
}

// Restores two files in turn: one that passes verification but cannot be opened as the station's
// database, then a good one. Article 1001 tells the states apart, because neither file holds it:
// present means the current database is in place, absent means the backup has replaced it.
TEST_F(SettingsDataTest, ARestoreGoesThroughTheBackupServiceAndAFailedOneIsRolledBack)
{
    QTemporaryDir folder;
    stored(1000, QStringLiteral("Ancien article"), 10, 1);
    // A sound file of this system that does not open: its floors are gone and may not be seeded again.
    const QString unopenable = folder.filePath(QStringLiteral("sans_salles.db"));
    ASSERT_TRUE(db().maintenance().vacuumInto(unopenable));
    {
        // The block keeps this connection's life to the edits, ahead of the verification of the
        // file.
        auto file = SqliteConnection::open(unopenable);
        file->execute(QStringLiteral("DELETE FROM products"));
        file->execute(QStringLiteral("DELETE FROM restaurant_tables"));
        file->execute(QStringLiteral("DELETE FROM floors"));
        // Every insert into floors now aborts, so an opening that tries to fill the empty table
        // again fails.
        file->execute(QStringLiteral("CREATE TRIGGER no_floor BEFORE INSERT ON floors BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    }
    // The file must pass this check, otherwise the restore would be turned down at verification
    // and the rollback would not be exercised.
    ASSERT_TRUE(BackupService::verifyBackupFile(unopenable).second);
    const QString good = folder.filePath(QStringLiteral("veille.db"));
    ASSERT_TRUE(db().maintenance().vacuumInto(good));
    // Stored after both copies were made, so that it exists only in the current database.
    stored(1001, QStringLiteral("Article du jour"), 20, 1);

    const QDir kept = BackupService::getBackupsDirectory();
    // The folder may already hold copies from elsewhere; they are noted here so that only the new
    // ones are counted and deleted below.
    const QStringList before = kept.entryList({ QStringLiteral("*prerestore*") }, QDir::Files);
    QString picked = unopenable;
    PickedPath picker([&] { return PlatformReply::ok(picked); });
    QSignalSpy restored(backups.get(), &BackupService::databaseRestored);
    QSignalSpy shifts(&db(), &PosDatabase::onShiftUpdated);
    open();
    answer(true);
    click(QStringLiteral("settingsDataRestore"));
    KAVRI_WAIT_TRUE(!dialog->draft().data._restoreRunning, 15000);
    const QString failed = CartViews::currentNoticeText(dialog);
    EXPECT_TRUE(failed.startsWith(QStringLiteral("Erreur lors de la restauration SQLite : "))) << failed.toStdString();
    EXPECT_TRUE(failed.contains(QStringLiteral("La base précédente a été remise en place"))) << failed.toStdString();
    EXPECT_TRUE(db().catalog().getProductById(1000));
    EXPECT_TRUE(db().catalog().getProductById(1001));
    // A rolled back restore must not announce a restored database to its listeners.
    EXPECT_EQ(restored.count(), 0);

    picked = good;
    // One answer serves one question, so the second restore needs its own.
    answer(true);
    click(QStringLiteral("settingsDataRestore"));
    KAVRI_WAIT_TRUE(!dialog->draft().data._restoreRunning, 15000);
    EXPECT_EQ(CartViews::currentNoticeText(dialog), QStringLiteral("Sauvegarde \"veille.db\" restaurée avec succès !"));
    EXPECT_FALSE(db().catalog().getProductById(1001));
    KAVRI_WAIT_TRUE(restored.count() == 1 && shifts.count() > 0, 10000);

    // The safety copies the service kept in its folder.
    QStringList safety = kept.entryList({ QStringLiteral("*prerestore*") }, QDir::Files);
    for (const QString& name : before)
        safety.removeAll(name);
    // One copy for each attempt: the failed restore also keeps the one it made.
    EXPECT_EQ(safety.size(), 2);
    for (const QString& name : safety)
        QFile::remove(kept.filePath(name));
}

TEST_F(SettingsDataTest, UnlinkingTheErpLeavesTheSameSelectionsInTheStoreAndInTheFile)
{
    link();
    save([](SettingsUpdate& u) {
        u.dolibarrWarehouseId = 3;
        u.selectedWarehouseName = QStringLiteral("Dépôt Rabat");
        u.dolibarrCashAccountId = 9;
        u.selectedCashAccountName = QStringLiteral("Caisse magasin");
        u.dolibarrCardAccountId = 8;
        u.selectedCardAccountName = QStringLiteral("Banque Populaire");
    });
    // Emptying the address is what unlinks. The warehouse keeps its id 3 and its name, while the
    // cash account 9 and the card account 8 both fall to 0 with an empty name.
    open();
    in<QLineEdit>(QStringLiteral("settings_dolibarr_url"))->setText(QString());
    saveDialog();
    ASSERT_TRUE(dialog->isSaved());
    // The store's cache writes run on the next turn of the loop.
    ASSERT_TRUE(TestSupport::flushPostedEvents());

    // A second provider loads the stored settings afresh, so the loop below compares what is in
    // memory with what a restart would read.
    SettingsProvider reread(services());
    ASSERT_TRUE(reread.loadSettings().success);
    for (const SettingsProvider* s : { settings.get(), &reread }) {
        EXPECT_EQ(s->dolibarrUrl(), QString());
        EXPECT_EQ(s->dolibarrWarehouseId(), 3);
        EXPECT_EQ(s->selectedWarehouseName(), QStringLiteral("Dépôt Rabat"));
        EXPECT_EQ(s->dolibarrCashAccountId(), 0);
        EXPECT_EQ(s->selectedCashAccountName(), QString());
        EXPECT_EQ(s->dolibarrCardAccountId(), 0);
        EXPECT_EQ(s->selectedCardAccountName(), QString());
        EXPECT_TRUE(s->availableBankAccounts().empty());
    }
}

TEST_F(SettingsDataTest, ChoosingNoCashAccountSavesNoName)
{
    link();
    settings->setAvailableBankAccounts({ account(9, QStringLiteral("Caisse magasin")), account(8, QStringLiteral("Banque Populaire")) });
    save([](SettingsUpdate& u) {
        u.dolibarrCashAccountId = 9;
        u.selectedCashAccountName = QStringLiteral("Caisse magasin");
    });
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    open();
    // The entry whose data is "0" stands for no account. The saved pair must go from 9 with its
    // name to 0 with an empty name, or the old name would outlive its account.
    choose(QStringLiteral("settingsErpCashAccount"), QStringLiteral("0"));
    saveDialog();
    ASSERT_TRUE(dialog->isSaved());
    EXPECT_EQ(settings->dolibarrCashAccountId(), 0);
    EXPECT_EQ(settings->selectedCashAccountName(), QString());
}

TEST_F(SettingsDataTest, AFailedSetupRelaunchSaysSoAndLeavesTheSaveWorking)
{
    open();
    {
        // Preferences are refused only inside this block; the object is gone before the save
        // below, which has to succeed.
        RefusingPreferences full;
        answer(true);
        click(QStringLiteral("settingsRelaunchSetup"));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(dialog->isSaved());
        EXPECT_TRUE(CartViews::currentNoticeText(dialog).startsWith(QStringLiteral("L'assistant de configuration n'a pas pu être relancé : ")))
            << CartViews::currentNoticeText(dialog).toStdString();
        picture(dialog, QStringLiteral("settings_data_relaunch_failed"));
    }
    step(QStringLiteral("settingsHotStandbyInterval"), true);
    const qint64 interval = stepperValue(QStringLiteral("settingsHotStandbyInterval")).toLongLong();
    // Makes sure the step really changed the interval; if it still stood at 15, the last
    // comparison could hold without anything having been saved.
    ASSERT_NE(interval, 15);
    saveDialog();
    EXPECT_TRUE(dialog->isSaved());
    EXPECT_EQ(settings->hotStandbySyncIntervalSec(), interval);
}
