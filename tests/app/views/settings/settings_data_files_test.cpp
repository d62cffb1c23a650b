/*
 * Exercises the file side of the data tab against real files: exporting the database, restoring a
 * backup and clearing cached images. PickedPath stands in for the system file dialog and answer
 * prepares the reply to the confirmation, so both are set up before the click that needs them. The
 * work goes on after the click, hence the waits on the draft's running flags before notices, files
 * or tables are read. Restores replace the content of the database that db() works on, so articles
 * stored before and after the backup show which state is in place.
 */
#include "settings_data_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/database/audit_store.h"
#include "core/database/catalog_store.h"
#include "core/database/maintenance_store.h"
#include "core/services/backup_service.h"
#include "log_capture.h"
#include "replace_question.h"
#include "providers/shift_provider.h"
#include "views/settings/settings_data_maintenance.h"

namespace {

// Replaces whatever the file held, and the bytes are flushed when f goes out of scope. The
// assertion leaves just this helper on failure; the calling test carries on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST_F(SettingsDataTest, TheExportAddsTheExtensionReplacesAnOldFileAndSurvivesAQuoteInThePath)
{
    stored(1000, QStringLiteral("Thé vert"), 12.5, 4);
    QTemporaryDir target;
    // The path combines a space, a missing extension and an apostrophe, which would end an SQL
    // string literal if the path were placed in one unescaped.
    const QString chosen = target.filePath(QStringLiteral("sous dossier/l'export du soir"));
    QDir().mkpath(QFileInfo(chosen).absolutePath());
    // The old file sits under the name with ".db" added, which is not the name that was picked, so
    // the dialog has to ask about it separately.
    writeBytes(chosen + QStringLiteral(".db"), "old");
    PickedPath picker([&] { return PlatformReply::ok(chosen); });
    open();
    // The dialog asked about the name as typed; the file with ".db" is replaced once confirmed.
    ReplaceQuestionAnswer replace(QStringLiteral("Remplacer"));
    click(QStringLiteral("settingsDataExport"));
    // Exactly one question is asked, and it names the file without its folder.
    EXPECT_EQ(replace.questions, QStringList{QStringLiteral("Le fichier « l'export du soir.db » existe déjà.\nVoulez-vous le remplacer ?")});
    KAVRI_WAIT_TRUE(!dialog->draft().data._exportRunning, 15000);
    EXPECT_EQ(picker.lastMethod, QStringLiteral("getSavePath"));
    // Compares just the start of the suggested name, leaving the rest of it open.
    EXPECT_TRUE(picker.lastArguments.value(QStringLiteral("suggestedName")).toString().startsWith(QStringLiteral("kavri_pos_backup_")));
    const QString written = chosen + QStringLiteral(".db");
    // The old content was the three letters "old", so a valid SQLite header shows that the file
    // was really replaced.
    ASSERT_TRUE(SettingsDataMaintenance::checkHeader(written).header == SettingsDataMaintenance::Header::sqlite);
    // The size is given in units of 1024 bytes with one decimal: a file of 53248 bytes would read
    // 52.0 Ko.
    const QString expected = QStringLiteral("Sauvegarde SQLite exportée (") + QString::number(QFileInfo(written).size() / 1024.0, 'f', 1)
        + QStringLiteral(" Ko) : ") + written;
    EXPECT_EQ(CartViews::currentNoticeText(dialog), expected);
}

// SQLite opens no path beyond 512 bytes (a deep folder on a network share), where a plain copy
// still writes: the export made there holds every sale written up to it, and passes the check.
TEST_F(SettingsDataTest, AnExportWhereSqliteCannotWriteStillHoldsTheLatestSales)
{
    stored(1000, QStringLiteral("Thé vert"), 12.5, 4);
    QTemporaryDir target;
    QString folder = target.path();
    // Each level adds 115 bytes: a slash, 24 bytes of name and 90 letters. Five levels give 575,
    // beyond 512 whatever the temporary folder's own length, while each single name stays short
    // enough for common file systems.
    for (int i = 0; i < 5; ++i)
        folder += QStringLiteral("/dossier_de_sauvegarde_%1_").arg(i) + QString(90, QLatin1Char('x'));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString chosen = folder + QStringLiteral("/export.db");
    // Measured in UTF-8 bytes, since the limit counts bytes and not characters. The assertion
    // keeps the test from passing on a path that SQLite could still open.
    ASSERT_GT(chosen.toUtf8().size(), 512);
    // A sale lands while the save dialog is open, after the journal was folded into the file.
    PickedPath picker([&] {
        stored(1001, QStringLiteral("Vendu pendant le dialogue"), 20, 1);
        return PlatformReply::ok(chosen);
    });
    open();
    click(QStringLiteral("settingsDataExport"));
    KAVRI_WAIT_TRUE(!dialog->draft().data._exportRunning, 15000);
    ASSERT_TRUE(CartViews::currentNoticeText(dialog).startsWith(QStringLiteral("Sauvegarde SQLite exportée (")))
        << CartViews::currentNoticeText(dialog).toStdString();
    // Read beside nothing: the copy alone is what leaves the station.
    const QString alone = target.filePath(QStringLiteral("seul.db"));
    // The copy goes to a short path that SQLite can open, and has no journal file next to it that
    // could supply the late sale.
    ASSERT_TRUE(QFile::copy(chosen, alone));
    const auto [message, ok] = BackupService::verifyBackupFile(alone);
    EXPECT_TRUE(ok) << message.toStdString();
    PosDatabase exported(alone);
    EXPECT_TRUE(exported.catalog().getProductById(1000));
    // Article 1001 was stored while the path was being picked, so finding it shows that the export
    // did not settle for a state taken earlier.
    EXPECT_TRUE(exported.catalog().getProductById(1001));
    // The intermediate copy does not stay beside the open file.
    EXPECT_TRUE(QFileInfo(db().getActiveDatabasePath()).dir().entryList({ QStringLiteral("kavri_export_*") }, QDir::Files).isEmpty());
}

TEST_F(SettingsDataTest, ACancelledExportSaysNothing)
{
    // A cancelled dialog arrives as a successful reply with a null value, not as an error, so it
    // must not produce a failure notice.
    PickedPath picker([] { return PlatformReply::ok(QVariant()); });
    open();
    click(QStringLiteral("settingsDataExport"));
    EXPECT_FALSE(dialog->draft().data._exportRunning);
    EXPECT_TRUE(in<QPushButton>(QStringLiteral("settingsDataExport"))->isEnabled());
    EXPECT_TRUE(CartViews::currentNoticeText(dialog).isEmpty());
}

TEST_F(SettingsDataTest, FilesThatAreNotSqliteOrTheActiveOneAreRefusedWithoutChange)
{
    stored(1000, QStringLiteral("Thé vert"), 12.5, 4);
    QTemporaryDir folder;
    const QString text = folder.filePath(QStringLiteral("notes.db"));
    writeBytes(text, "ceci n'est pas une base de données");
    const QString tiny = folder.filePath(QStringLiteral("tiny.db"));
    // Ten bytes that match the start of the 16-byte SQLite signature: a file too short to hold all
    // of it must be refused, not accepted on a partial match.
    writeBytes(tiny, "SQLite for");
    QString picked;
    // The lambda reads picked by reference, so one picker serves the successive files as the
    // variable changes.
    PickedPath picker([&] { return PlatformReply::ok(picked); });
    open();
    for (const QString& file : { text, tiny }) {
        picked = file;
        click(QStringLiteral("settingsDataRestore"));
        EXPECT_EQ(CartViews::currentNoticeText(dialog), QStringLiteral("Fichier invalide : ce fichier n'est pas une base de données SQLite 3 valide."))
            << file.toStdString();
    }
    // A path with no file behind it gets its own message, different from that of an invalid file.
    picked = folder.filePath(QStringLiteral("absent.db"));
    click(QStringLiteral("settingsDataRestore"));
    EXPECT_EQ(CartViews::currentNoticeText(dialog), QStringLiteral("Le fichier sélectionné est introuvable."));

    picked = db().getActiveDatabasePath();
    // The confirmation is accepted in advance, so the refusal has to come from comparing the paths
    // and not from a declined question.
    answer(true);
    click(QStringLiteral("settingsDataRestore"));
    EXPECT_EQ(CartViews::currentNoticeText(dialog), QStringLiteral("Le fichier sélectionné correspond déjà à la base de données active."));
    EXPECT_TRUE(db().catalog().getProductById(1000));
}

TEST_F(SettingsDataTest, ARestoreReplacesTheDataAndAFailedOneKeepsIt)
{
    QTemporaryDir folder;
    stored(1000, QStringLiteral("Ancien article"), 10, 1);
    const QString backup = folder.filePath(QStringLiteral("veille.db"));
    // Taken between the two articles: the backup holds 1000 but not 1001, so 1001 tells whether
    // the current or the restored data is in place.
    ASSERT_TRUE(db().maintenance().vacuumInto(backup));
    const Product today = stored(1001, QStringLiteral("Article du jour"), 20, 1);
    // Puts an article in the cart that the backup does not know. After the restore the cart must
    // be empty, or it would refer to an article missing from the database.
    cart().addProduct(today);
    ASSERT_FALSE(cart().items().empty());

    QString picked = backup;
    PickedPath picker([&] { return PlatformReply::ok(picked); });
    open();
    QString question;
    // The first round declines, to check both the wording of the question and that a refusal
    // changes nothing.
    answer(false, &question);
    click(QStringLiteral("settingsDataRestore"));
    EXPECT_EQ(question, QStringLiteral("Attention : La base de données locale actuelle sera remplacée par :\nveille.db\n\n"
                                       "Assurez-vous d'avoir exporté une sauvegarde récente si nécessaire."));
    EXPECT_TRUE(db().catalog().getProductById(1001));

    // The reply is prepared again for the second question.
    answer(true);
    click(QStringLiteral("settingsDataRestore"));
    KAVRI_WAIT_TRUE(!dialog->draft().data._restoreRunning, 15000);
    EXPECT_EQ(CartViews::currentNoticeText(dialog), QStringLiteral("Sauvegarde \"veille.db\" restaurée avec succès !"));
    EXPECT_FALSE(db().catalog().getProductById(1001));
    ASSERT_TRUE(db().catalog().getProductById(1000));
    EXPECT_EQ(db().catalog().getProductById(1000)->label, QStringLiteral("Ancien article"));
    EXPECT_TRUE(cart().items().empty());

    // A file with the right header but torn pages after it.
    const QString torn = folder.filePath(QStringLiteral("abimee.db"));
    QFile source(backup);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray bytes = source.readAll();
    // The first 100 bytes, the SQLite file header, are kept so that the quick check lets the file
    // through. The rest is overwritten with a value that varies with the position, so the failure
    // has to be caught later, during the restore itself.
    for (int i = 100; i < bytes.size(); ++i)
        bytes[i] = char(0xA5 ^ (i & 0xFF));
    writeBytes(torn, bytes);
    picked = torn;
    answer(true);
    click(QStringLiteral("settingsDataRestore"));
    KAVRI_WAIT_TRUE(!dialog->draft().data._restoreRunning, 15000);
    // The remainder of the message is the error detail, so just its fixed start is compared.
    EXPECT_TRUE(CartViews::currentNoticeText(dialog).startsWith(QStringLiteral("Erreur lors de la restauration SQLite : ")))
        << CartViews::currentNoticeText(dialog).toStdString();
    // The failed attempt leaves the state of the restore before it: 1000 present, 1001 absent.
    EXPECT_FALSE(db().catalog().getProductById(1001));
    ASSERT_TRUE(db().catalog().getProductById(1000));
    EXPECT_EQ(db().catalog().getProductById(1000)->label, QStringLiteral("Ancien article"));
    // The service's backup directory is not part of the temporary folder, so it does not vanish
    // with it and is removed by hand.
    QDir(BackupService::getBackupsDirectory()).removeRecursively();
}

TEST_F(SettingsDataTest, ARestoreIsJournaledUnderTheOperatorIntoTheRestoredFile)
{
    QTemporaryDir folder;
    stored(1000, QStringLiteral("Ancien article"), 10, 1);
    const QString backup = folder.filePath(QStringLiteral("veille.db"));
    ASSERT_TRUE(db().maintenance().vacuumInto(backup));
    QString picked = folder.filePath(QStringLiteral("abimee.db"));
    // The damage is done to a copy, so veille.db stays usable for the second half of the test.
    ASSERT_TRUE(QFile::copy(backup, picked));
    PickedPath picker([&] { return PlatformReply::ok(picked); });
    open();

    // A file refused by the check replaces nothing and is not a restore.
    QFile torn(picked);
    // ReadWrite keeps the existing content, so the write changes bytes 200 to 4199 in place and
    // leaves the header intact.
    ASSERT_TRUE(torn.open(QIODevice::ReadWrite));
    torn.seek(200);
    torn.write(QByteArray(4000, char(0x5A)));
    // Closing flushes the damaged bytes to disk before the restore reads the file.
    torn.close();
    answer(true);
    click(QStringLiteral("settingsDataRestore"));
    KAVRI_WAIT_TRUE(!dialog->draft().data._restoreRunning, 15000);
    EXPECT_TRUE(db().audit().getAuditLogs(QStringLiteral("db_restore")).isEmpty());

    picked = backup;
    answer(true);
    click(QStringLiteral("settingsDataRestore"));
    KAVRI_WAIT_TRUE(!dialog->draft().data._restoreRunning, 15000);
    ASSERT_EQ(CartViews::currentNoticeText(dialog), QStringLiteral("Sauvegarde \"veille.db\" restaurée avec succès !"));
    const QList<AuditLogEntry> journal = db().audit().getAuditLogs(QStringLiteral("db_restore"));
    // The backup was made before either attempt, so an entry found now must have been written
    // after the data was replaced. Exactly one also shows that the refused file left no trace.
    ASSERT_EQ(journal.size(), 1);
    EXPECT_EQ(journal.first().details, QStringLiteral("Restauration base SQLite depuis veille.db"));
    EXPECT_EQ(journal.first().user_name, QStringLiteral("Amina"));
    EXPECT_EQ(journal.first().user_role, QStringLiteral("admin"));
    EXPECT_EQ(journal.first().entity_type.value_or(QString()), QStringLiteral("database"));
    // The entry identifies the backup by its file name, without the folder.
    EXPECT_EQ(journal.first().entity_id.value_or(QString()), QStringLiteral("veille.db"));
    QDir(BackupService::getBackupsDirectory()).removeRecursively();
}

TEST_F(SettingsDataTest, ARestoreThatWentThroughIsSaidDoneWhenTheReloadAfterItFails)
{
    QTemporaryDir folder;
    stored(1000, QStringLiteral("Ancien article"), 10, 1);
    // The backup's open shift holds a text where a figure belongs: the shift read after the
    // restore throws on it.
    const QString openedId = holders->shift().openShift(QStringLiteral("Sara"), 100).id;
    // SQLite accepts a text in a numeric column, so the bad value is stored without complaint and
    // just causes trouble when the shift is read.
    db().writer()->execute(QStringLiteral("UPDATE shifts SET total_tips = 'x'"));
    const QString backup = folder.filePath(QStringLiteral("veille.db"));
    ASSERT_TRUE(db().maintenance().vacuumInto(backup));
    // The order matters: the backup already holds the shift, and emptying the live table means
    // that a shift found at the end can have come from the backup alone.
    db().writer()->execute(QStringLiteral("DELETE FROM shifts"));
    stored(1001, QStringLiteral("Article du jour"), 20, 1);

    PickedPath picker([&] { return PlatformReply::ok(backup); });
    open();
    // Starts capturing before the restore, so the message logged on the failed reload is caught.
    LogCapture log;
    answer(true);
    click(QStringLiteral("settingsDataRestore"));
    KAVRI_WAIT_TRUE(!dialog->draft().data._restoreRunning, 15000);
    EXPECT_EQ(CartViews::currentNoticeText(dialog), QStringLiteral("Sauvegarde \"veille.db\" restaurée avec succès !"));
    EXPECT_FALSE(db().catalog().getProductById(1001));
    EXPECT_TRUE(db().catalog().getProductById(1000));
    // Reads the id with plain SQL and leaves total_tips out, since reading the shift through its
    // provider would hit the bad value.
    const QList<QVariantMap> shifts = db().writer()->query(QStringLiteral("SELECT id FROM shifts"));
    ASSERT_EQ(shifts.size(), 1);
    EXPECT_EQ(shifts.first().value(QStringLiteral("id")).toString(), openedId);
    // The operator is told of success because the data was replaced; the failed reload is reported
    // in the log instead.
    EXPECT_TRUE(log.joined().contains(QStringLiteral("after restore"))) << log.joined().toStdString();
    QDir(BackupService::getBackupsDirectory()).removeRecursively();
}

TEST_F(SettingsDataTest, TheImageCleanupSparesLogosBrandFilesAndSubfolders)
{
    const QDir documents(PosDatabase::getPlatformDocumentsPath());
    const QString images = documents.filePath(QStringLiteral("product_images"));
    const QString own = documents.filePath(QStringLiteral("kavri_pos_images"));
    QDir().mkpath(images + QStringLiteral("/nested"));
    QDir().mkpath(own);
    // The two removable files are 1 MiB and 0.5 MiB, which gives the 1.50 Mo of the notice. The
    // spared files are one byte each.
    writeBytes(images + QStringLiteral("/p1.jpg"), QByteArray(1024 * 1024, 'x'));
    writeBytes(images + QStringLiteral("/p2.png"), QByteArray(512 * 1024, 'y'));
    writeBytes(images + QStringLiteral("/brand_atlas.png"), "b");
    // Placed in a subfolder to show that the cleanup does not descend into it.
    writeBytes(images + QStringLiteral("/nested/keep.jpg"), "n");
    writeBytes(own + QStringLiteral("/receipt_logo_1.png"), "r");
    writeBytes(own + QStringLiteral("/logo.png"), "l");
    // Saved before the cleanup so that logo.png is the company logo in use when the files are
    // sorted.
    save([&](SettingsUpdate& u) { u.companyLogoPath = own + QStringLiteral("/logo.png"); });
    open();
    click(QStringLiteral("settingsDataClearImages"));
    KAVRI_WAIT_TRUE(!dialog->draft().data._cleanupRunning, 15000);
    EXPECT_EQ(CartViews::currentNoticeText(dialog), QStringLiteral("Cache d'images vidé (2 fichier(s) supprimé(s), 1.50 Mo libérés)."));
    for (const QString& kept : { images + QStringLiteral("/brand_atlas.png"), images + QStringLiteral("/nested/keep.jpg"),
                                 own + QStringLiteral("/receipt_logo_1.png"), own + QStringLiteral("/logo.png") })
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
    EXPECT_FALSE(QFileInfo::exists(images + QStringLiteral("/p1.jpg")));

    // Lets the button be enabled again first, since a click on a disabled one would do nothing and
    // the second cleanup would not run.
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    EXPECT_TRUE(in<QPushButton>(QStringLiteral("settingsDataClearImages"))->isEnabled());
    click(QStringLiteral("settingsDataClearImages"));
    KAVRI_WAIT_TRUE(!dialog->draft().data._cleanupRunning, 15000);
    // The second run finds just the spared files, and these must not be counted as deleted.
    EXPECT_EQ(CartViews::currentNoticeText(dialog), QStringLiteral("Cache d'images vidé (0 fichier(s) supprimé(s), 0.00 Mo libérés)."))
        << CartViews::currentNoticeText(dialog).toStdString();
    // Both folders lie under the documents path and not in a temporary folder, so they are removed
    // here to leave nothing for later tests.
    QDir(images).removeRecursively();
    QDir(own).removeRecursively();
}
