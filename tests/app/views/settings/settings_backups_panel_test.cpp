/*
 * Works the backups settings tab as a shop would, from first backup to restore, automation fields,
 * mirror folder, recovery code, fiscal exports and logs. Apart from a plain test of the formatting
 * helpers, each test logs in, prepares files or settings, then opens the tab in a real settings
 * window. Buttons whose work may end later go through act(), which waits for actionFinished and
 * then for the tab to be idle; restore buttons drawn in the snapshot list go through tapRestore().
 * Modal dialogs are answered by timers that must be armed before the action that opens them.
 * Results are checked on the notice, the widgets, and the settings, files or database behind them.
 */
#include "settings_backups_panel_fixture.h"

using SettingsBackupsTesting::answerFileDialog;
using SettingsBackupsTesting::answerModal;

TEST(SettingsBackupsFormatTest, SizesTimesAndTypedNumbersReadAsTheShopExpects)
{
    using namespace SettingsBackupsFormat;
    // The unit is chosen from the byte count before rounding. 1048575 is one byte short of a
    // mega-octet, so it stays in Ko and rounds up to 1024.0, while 1048576 becomes 1.00 Mo. Octets
    // have no decimals, Ko one and Mo two; 5 × 1048576 + 524288 is five and a half, shown as 5.50.
    const std::pair<qint64, const char*> sizes[] = { { 0, "0 o" }, { 1023, "1023 o" }, { 1024, "1.0 Ko" }, { 1048575, "1024.0 Ko" }, { 1048576, "1.00 Mo" },
                                                     { 5 * 1048576 + 524288, "5.50 Mo" } };
    for (const auto& [bytes, text] : sizes)
        EXPECT_EQ(formatSize(bytes), QString::fromUtf8(text)) << bytes;

    // Three cases: a blank value means no backup, text that is not a date is shown trimmed rather
    // than dropped, and an ISO time is rewritten day first, without its milliseconds.
    EXPECT_EQ(formatLastBackupTimestamp(QStringLiteral("  ")), QStringLiteral("Aucune sauvegarde enregistrée"));
    EXPECT_EQ(formatLastBackupTimestamp(QStringLiteral(" hier soir ")), QStringLiteral("hier soir"));
    EXPECT_EQ(formatLastBackupTimestamp(QStringLiteral("2026-03-04T09:05:07.000")), QStringLiteral("04/03/2026 à 09:05:07"));

    // A decimal comma and surrounding spaces are accepted. Empty or unreadable text gives nullopt
    // rather than 0, which leaves the caller to choose its own fallback.
    EXPECT_EQ(parseDecimal(QStringLiteral(" 12,5 ")), 12.5);
    EXPECT_EQ(parseDecimal(QStringLiteral("abc")), std::nullopt);
    EXPECT_EQ(parseDecimal(QString()), std::nullopt);
    // A whole number keeps one decimal, and 0.1 comes out without the extra digits of its binary
    // form.
    EXPECT_EQ(shortestDecimal(1.0), QStringLiteral("1.0"));
    EXPECT_EQ(shortestDecimal(0.1), QStringLiteral("0.1"));
}



TEST_F(SettingsBackupsPanelTest, AnEmptyFolderInvitesAFirstBackupThenTheManualBackupIsListedAndChecked)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    SettingsBackupsTab* tab = open();
    ASSERT_NE(tab, nullptr);
    // The fixture's SetUp empties the backups folder, which is why the count starts at 0.
    EXPECT_EQ(in<QLabel>(QStringLiteral("backupsSnapshotsHeader"))->text(), QStringLiteral("Instantanés locaux disponibles (0)"));
    EXPECT_TRUE(in<QLabel>(QStringLiteral("backupsNoSnapshot"))->isVisible());
    EXPECT_EQ(in<QLabel>(QStringLiteral("backupsLastBackup"))->text(), QStringLiteral("Dernière sauvegarde : Aucune sauvegarde enregistrée"));
    EXPECT_FALSE(in(QStringLiteral("backupsClearMirror"))->isVisible());
    EXPECT_FALSE(in(QStringLiteral("backupsIntegrityBanner"))->isVisible());
    picture(dialog, QStringLiteral("settings_backups_empty_wide"));

    // act() installs its signal spy before clicking, so an action that finishes inside the click
    // is caught as well as one that ends later.
    act(tab, QStringLiteral("backupsBackupNow"));
    EXPECT_TRUE(message().startsWith(QStringLiteral("Sauvegarde"))) << message().toStdString();
    EXPECT_EQ(in<QLabel>(QStringLiteral("backupsSnapshotsHeader"))->text(), QStringLiteral("Instantanés locaux disponibles (1)"));
    EXPECT_EQ(in<QListView>(QStringLiteral("backupsSnapshotsList"))->model()->rowCount(), 1);
    EXPECT_TRUE(in<QListView>(QStringLiteral("backupsSnapshotsList"))->isVisible());
    // The backup just made is the last one, dated to the second.
    const QString last = in<QLabel>(QStringLiteral("backupsLastBackup"))->text();
    // The fixed caption is cut off by its length and the rest parsed back. The quotes in the
    // format mark the à as literal text.
    const QDateTime stamp = QDateTime::fromString(last.mid(QStringLiteral("Dernière sauvegarde : ").size()), QStringLiteral("dd/MM/yyyy 'à' HH:mm:ss"));
    EXPECT_TRUE(last.startsWith(QStringLiteral("Dernière sauvegarde : ")) && stamp.isValid()) << last.toStdString();
    // A minute of tolerance either way leaves room for a slow run while still ruling out an old or
    // missing date.
    EXPECT_LE(qAbs(stamp.secsTo(QDateTime::currentDateTime())), 60) << last.toStdString();

    act(tab, QStringLiteral("backupsIntegrityCheck"));
    EXPECT_EQ(message(), QStringLiteral("PRAGMA integrity_check : OK (Base SQLite saine)."));
    EXPECT_TRUE(in(QStringLiteral("backupsIntegrityBanner"))->isVisible());
    // The banner's wording is read from its plainText property through text(), and it quotes the
    // check's raw result, unlike the notice above.
    EXPECT_EQ(text(QStringLiteral("backupsIntegrityBanner")), QStringLiteral("PRAGMA integrity_check : ok"));
    picture(dialog->tabContent(), QStringLiteral("settings_backups_after_backup_whole_tab"));
}

TEST_F(SettingsBackupsPanelTest, FourteenSnapshotsAreCountedAndTheEightNewestListed)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    // File i is 14 - i hours old, so index 0 is the oldest at 14 hours and index 13 the newest at
    // one hour. Names carry 100000 + i, so the eight newest run from 100013 in row 0 down to
    // 100006 in row 7.
    for (int i = 0; i < 14; ++i)
        snapshotFile(i, 3600 * (14 - i));
    SettingsBackupsTab* tab = open();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(in<QLabel>(QStringLiteral("backupsSnapshotsHeader"))->text(), QStringLiteral("Instantanés locaux disponibles (14)"));
    auto* list = in<QListView>(QStringLiteral("backupsSnapshotsList"));
    // An assertion that stops the test, because the lines below read rows 0 and 7.
    ASSERT_EQ(list->model()->rowCount(), 8);
    EXPECT_TRUE(list->model()->index(0, 0).data().toString().contains(QStringLiteral("100013")));
    EXPECT_TRUE(list->model()->index(7, 0).data().toString().contains(QStringLiteral("100006")));
    picture(dialog->tabContent(), QStringLiteral("settings_backups_fourteen_snapshots_whole_tab"));
}

TEST_F(SettingsBackupsPanelTest, ARestoreIsCheckedConfirmedAndJournaledAndAFailedOneKeepsTheData)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    // One product is stored before the snapshot and one after it. Product 902 therefore tells the
    // two states apart: present while the live data is untouched, absent once the copy is in
    // place.
    stored(901, QStringLiteral("Thé vert"), 12, 5);
    const QString sound = snapshotFile(1, 60);
    stored(902, QStringLiteral("Café moulu"), 30, 5);
    QFile broken(BackupService::getBackupsDirectory().filePath(QStringLiteral("kavri_%1_manual_20260101_090000.db").arg(db().activeTenantSlug())));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("pas une base SQLite");
    // The bytes are flushed before the time is set, since a write still buffered until close()
    // would change the modification time again.
    broken.flush();
    // Dated now, against 60 seconds ago for the sound copy, so the broken file takes row 0 and the
    // sound one row 1. By name the order would be the reverse, 100001 coming after 090000, so the
    // list has to go by file time.
    broken.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
    broken.close();

    SettingsBackupsTab* tab = open();
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(in<QListView>(QStringLiteral("backupsSnapshotsList"))->model()->rowCount(), 2);

    // The newest file fails its check: no confirmation comes up.
    bool asked = false;
    // This answer does nothing but record whether a confirmation came up.
    const QPointer<QTimer> watch = answerModal<SettingsBackupsRestoreDialog>([](SettingsBackupsRestoreDialog*) {}, &asked);
    QSignalSpy finished(tab, &SettingsBackupsTab::actionFinished);
    tapRestore(0);
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_TRUE(message().startsWith(QStringLiteral("Fichier rejeté (intégrité invalide) : "))) << message().toStdString();
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    EXPECT_FALSE(asked);
    // The unused watch would keep polling until its deadline and could take the next dialog in
    // place of the answer meant for it.
    delete watch;

    // Cancelling the confirmation changes nothing.
    QString shownName;
    QPointer<QTimer> answer = answerModal<SettingsBackupsRestoreDialog>([&shownName](SettingsBackupsRestoreDialog* d) {
        shownName = d->findChild<QLabel*>(QStringLiteral("backupsRestoreFileName"))->text();
        // The real Cancel button is pressed; answerModal() would otherwise reject a dialog that is
        // still visible after the actions.
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("backupsRestoreCancel")), Qt::LeftButton);
    });
    finished.clear();
    tapRestore(1);
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(shownName, QFileInfo(sound).fileName());
    // Product 902 is newer than the copy, so finding it shows that no swap took place.
    EXPECT_TRUE(db().catalog().getProductById(902).has_value());
    EXPECT_FALSE(tab->isRestoring());
    delete answer;

    // A file gone between the confirmation and the restore: the restore fails, the data stays.
    const QString copy = sound + QStringLiteral(".keep");
    // The sound file is about to be deleted, so a second copy is set aside for the last step.
    ASSERT_TRUE(QFile::copy(sound, copy));
    // The file is removed from inside the confirmation. By then the check has passed, so it is the
    // restore itself that meets the missing file.
    answer = answerModal<SettingsBackupsRestoreDialog>([&sound](SettingsBackupsRestoreDialog* d) {
        QFile::remove(sound);
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("backupsRestoreConfirm")), Qt::LeftButton);
    });
    finished.clear();
    tapRestore(1);
    ASSERT_TRUE(finished.wait(20000));
    settle(tab);
    EXPECT_TRUE(message().startsWith(QStringLiteral("Restauration refusée — "))) << message().toStdString();
    EXPECT_TRUE(db().catalog().getProductById(902).has_value());
    // Both products are looked up, because a half-done restore could lose the older one as well as
    // the newer.
    EXPECT_TRUE(db().catalog().getProductById(901).has_value());
    EXPECT_FALSE(tab->isRestoring());
    delete answer;

    // Confirmed: the database is the copy again, and the restore is journaled.
    ASSERT_TRUE(QFile::rename(copy, sound));
    answer = answerModal<SettingsBackupsRestoreDialog>([](SettingsBackupsRestoreDialog* d) {
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("backupsRestoreConfirm")), Qt::LeftButton);
    });
    finished.clear();
    // Requested by path instead of by row, so the step does not depend on what the list shows
    // after the file has gone and come back.
    tab->confirmAndRestoreFile(sound, QFileInfo(sound).fileName());
    ASSERT_TRUE(finished.wait(30000));
    settle(tab);
    EXPECT_TRUE(db().catalog().getProductById(901).has_value());
    EXPECT_FALSE(db().catalog().getProductById(902).has_value()) << message().toStdString();
    // The journal is read from the restored database. Its copy was taken before any restore was
    // requested, so the entry cannot have arrived with the file and must have been written after
    // the swap.
    const auto audit = db().audit().getAuditLogs(QStringLiteral("db_restore"));
    const bool journaled = std::any_of(audit.cbegin(), audit.cend(), [&](const auto& entry) {
        return entry.action == QStringLiteral("db_restore") && entry.details == QStringLiteral("Restauration base SQLite depuis ") + QFileInfo(sound).fileName()
            && entry.user_name == QStringLiteral("Amina") && entry.entity_type == QStringLiteral("database");
    });
    EXPECT_TRUE(journaled);
    delete answer;
}

TEST_F(SettingsBackupsPanelTest, TheAutomationCardStoresItsFieldsAsTheShopTypesThem)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    save([](SettingsUpdate& u) {
        // 4999.6 is displayed as 5000: the threshold field shows whole units, while the two
        // loyalty fields below keep their decimals.
        u.cashDropAlertThreshold = 4999.6;
        u.loyaltyPointsPerCurrency = 1.0;
        u.loyaltyPointValue = 0.1;
        u.loyaltyEnabled = true;
        u.autoBackupEnabled = true;
    });
    SettingsBackupsTab* tab = open();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(in<QLineEdit>(QStringLiteral("backupsCashDropThreshold"))->text(), QStringLiteral("5000"));
    EXPECT_EQ(in<QLineEdit>(QStringLiteral("backupsLoyaltyPointsPerUnit"))->text(), QStringLiteral("1.0"));
    EXPECT_EQ(in<QLineEdit>(QStringLiteral("backupsLoyaltyPointValue"))->text(), QStringLiteral("0.1"));

    in<QLineEdit>(QStringLiteral("backupsCashDropThreshold"))->setText(QStringLiteral(" 12,5 "));
    in<QLineEdit>(QStringLiteral("backupsOwnerEmail"))->setText(QStringLiteral("  patron@boutique.ma "));
    // Left empty on purpose. The save then stores 0.1, not the 1.0 that was there before and not
    // zero.
    in<QLineEdit>(QStringLiteral("backupsLoyaltyPointsPerUnit"))->setText(QString());
    in<QLineEdit>(QStringLiteral("backupsLoyaltyPointValue"))->setText(QStringLiteral("2,5"));
    in<QLineEdit>(QStringLiteral("backupsDeliveryDrivers"))->setText(QStringLiteral(" Karim, Glovo "));
    // The press lands near the row's corner and is sent to the row, so the whole row has to act as
    // the switch. Loyalty starts on and goes off; the e-mailed Z report ends up on.
    QTest::mouseClick(in(QStringLiteral("backupsLoyaltyRow")), Qt::LeftButton, {}, QPoint(8, 10));
    QTest::mouseClick(in(QStringLiteral("backupsAutoEmailZRow")), Qt::LeftButton, {}, QPoint(8, 10));
    // The loyalty fields hide with the programme but are still read.
    EXPECT_FALSE(in(QStringLiteral("backupsLoyaltyPointValue"))->isVisible());
    // Nothing is stored before the card's own button.
    EXPECT_TRUE(settings->loyaltyEnabled());

    act(tab, QStringLiteral("backupsSaveAutomation"));
    EXPECT_EQ(message(), QStringLiteral("Paramètres de sécurité, alertes, fidélité et livreurs enregistrés."));
    EXPECT_EQ(settings->cashDropAlertThreshold(), 12.5);
    EXPECT_EQ(settings->ownerReportEmail(), QStringLiteral("patron@boutique.ma"));
    EXPECT_EQ(settings->loyaltyPointsPerCurrency(), 0.1);
    // The value was typed as 2,5 into a field that was then hidden, so the save must read hidden
    // fields too.
    EXPECT_EQ(settings->loyaltyPointValue(), 2.5);
    EXPECT_EQ(settings->deliveryDriversCsv(), QStringLiteral("Karim, Glovo"));
    EXPECT_FALSE(settings->loyaltyEnabled());
    EXPECT_TRUE(settings->autoEmailZReport());

    in<QLineEdit>(QStringLiteral("backupsCashDropThreshold"))->setText(QStringLiteral("beaucoup"));
    act(tab, QStringLiteral("backupsSaveAutomation"));
    // An unreadable threshold is stored as 0 and does not keep the earlier 12.5, a different
    // fallback from the one for the empty loyalty field.
    EXPECT_EQ(settings->cashDropAlertThreshold(), 0.0);

    // The automatic backup switch is stored at once; the window's own save is not involved.
    QTest::mouseClick(in(QStringLiteral("backupsAutoBackupRow")), Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_FALSE(settings->autoBackupEnabled());
}

TEST_F(SettingsBackupsPanelTest, TheMirrorFolderIsChosenClearedAndACancelledPickerStoresNothing)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    SettingsBackupsTab* tab = open();
    ASSERT_NE(tab, nullptr);
    QTemporaryDir mirror;
    bool seen = false;
    // An empty path makes the answer leave the picker unfilled, so it is cancelled. `seen` proves
    // that the picker did open; without it, a button that did nothing would pass the same checks.
    QPointer<QTimer> answer = answerFileDialog(QString(), &seen);
    QTest::mouseClick(in<QPushButton>(QStringLiteral("backupsChooseMirror")), Qt::LeftButton);
    // Deleted before the next answer is armed, so that two timers never compete for one dialog.
    // Deleting is harmless if the timer has already removed itself, since the QPointer is then
    // null.
    delete answer;
    EXPECT_TRUE(seen);
    EXPECT_TRUE(settings->autoBackupMirrorDir().isEmpty());
    EXPECT_TRUE(message().isEmpty());

    answer = answerFileDialog(mirror.path());
    QTest::mouseClick(in<QPushButton>(QStringLiteral("backupsChooseMirror")), Qt::LeftButton);
    delete answer;
    // Compared as directories, so a different spelling of the same path does not fail the test.
    EXPECT_EQ(QDir(settings->autoBackupMirrorDir()), QDir(mirror.path()));
    EXPECT_TRUE(message().startsWith(QStringLiteral("Dossier miroir enregistré : ")));
    EXPECT_TRUE(in(QStringLiteral("backupsClearMirror"))->isVisible());
    picture(dialog, QStringLiteral("settings_backups_mirror_set"));

    QTest::mouseClick(in<QPushButton>(QStringLiteral("backupsClearMirror")), Qt::LeftButton);
    EXPECT_TRUE(settings->autoBackupMirrorDir().isEmpty());
    EXPECT_EQ(message(), QStringLiteral("Dossier miroir externe retiré."));
    EXPECT_FALSE(in(QStringLiteral("backupsClearMirror"))->isVisible());
}

TEST_F(SettingsBackupsPanelTest, ARecoveryCodeIsShownOnceAndANewOneReplacesIt)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    SettingsBackupsTab* tab = open();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(text(QStringLiteral("backupsRecoveryStatus")), QStringLiteral("Aucun Code de Récupération Admin généré"));
    EXPECT_EQ(in<QPushButton>(QStringLiteral("backupsRecoveryGenerate"))->text(), QStringLiteral("Générer Code de Récupération"));
    EXPECT_FALSE(in(QStringLiteral("backupsRecoveryCode"))->isVisible());

    act(tab, QStringLiteral("backupsRecoveryGenerate"));
    const QString first = in<QLabel>(QStringLiteral("backupsRecoveryCode"))->text();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^KVR-[2-9A-HJ-NP-Z]{4}-[2-9A-HJ-NP-Z]{4}-[2-9A-HJ-NP-Z]{4}$")).match(first).hasMatch()) << first.toStdString();
    EXPECT_EQ(message(), QStringLiteral("Nouveau Code de Récupération Admin généré. Conservez-le en lieu sûr."));
    EXPECT_EQ(in<QPushButton>(QStringLiteral("backupsRecoveryGenerate"))->text(), QStringLiteral("Régénérer Code de Récupération"));
    // What the settings keep must not contain the code as shown.
    EXPECT_FALSE(settings->adminRecoveryCodeHash().contains(first));

    act(tab, QStringLiteral("backupsRecoveryGenerate"));
    const QString second = in<QLabel>(QStringLiteral("backupsRecoveryCode"))->text();
    EXPECT_NE(second, first);
    // Checking both codes shows that the new one replaces the first instead of being accepted
    // beside it.
    EXPECT_FALSE(holders->recovery().verifyRecoveryCode(first));
    EXPECT_TRUE(holders->recovery().verifyRecoveryCode(second));
    QTest::mouseClick(in<QPushButton>(QStringLiteral("backupsRecoveryCopy")), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), second);
    EXPECT_EQ(message(), QStringLiteral("Code de récupération copié dans le presse-papier."));
    picture(dialog, QStringLiteral("settings_backups_recovery_code_shown"));

    // Another visit of the tab knows a code exists but cannot show it.
    tab = open();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(text(QStringLiteral("backupsRecoveryStatus")), QStringLiteral("Code de Récupération Admin configuré"));
    EXPECT_FALSE(in(QStringLiteral("backupsRecoveryCode"))->isVisible());
    // The label must be empty and not merely hidden, or the code would still sit in the widget.
    EXPECT_TRUE(in<QLabel>(QStringLiteral("backupsRecoveryCode"))->text().isEmpty());
}

TEST_F(SettingsBackupsPanelTest, AStoreWithoutSalesPassesTheChainAndHasNothingToExport)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    SettingsBackupsTab* tab = open();
    ASSERT_NE(tab, nullptr);
    act(tab, QStringLiteral("backupsVerifyHashChain"));
    // An empty store counts as a valid chain, with both totals at 0, and not as an error.
    EXPECT_EQ(message(), QStringLiteral("Chaîne SHA-256 intègre : 0 vente(s) et 0 clôture(s) Z vérifiées."));
    EXPECT_EQ(text(QStringLiteral("backupsHashChainBanner")),
              QStringLiteral("Chaîne fiscale SHA-256 valide : 0 vente(s) et 0 clôture(s) Z vérifiées sans altération."));

    bool seen = false;
    // One watch covers both exports. It would cancel a file dialog if one opened, and its flag is
    // the real check at the end.
    const QPointer<QTimer> watch = answerFileDialog(QString(), &seen);
    // act() waits for actionFinished, so the tab has to report an end even when there is nothing
    // to export.
    act(tab, QStringLiteral("backupsExportFec"));
    EXPECT_EQ(message(), QStringLiteral("Aucune vente enregistrée à exporter en FEC."));
    act(tab, QStringLiteral("backupsExportUbl"));
    EXPECT_EQ(message(), QStringLiteral("Aucune facture/vente disponible pour l'export UBL 2.1."));
    // No save dialog came up for either.
    EXPECT_FALSE(seen);
    delete watch;
}

TEST_F(SettingsBackupsPanelTest, TheLogIsShownAndTheReportGetsTxtWhenTypedWithoutExtension)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    CrashTelemetryService& telemetry = CrashTelemetryService::instance();
    // The future is waited for, so the log is ready before the tab reads it.
    telemetry.init().waitForFinished();
    SettingsBackupsTab* tab = open();
    ASSERT_NE(tab, nullptr);
    const QString before = in<QPlainTextEdit>(QStringLiteral("backupsLogText"))->toPlainText();
    EXPECT_FALSE(before.trimmed().isEmpty());

    // The entry is completely written before the refresh is pressed, so a log text without it can
    // only be the refresh's doing.
    telemetry.logEvent(QStringLiteral("INFO"), QStringLiteral("Test du journal de la caisse")).waitForFinished();
    act(tab, QStringLiteral("backupsRefreshLogs"));
    EXPECT_TRUE(in<QPlainTextEdit>(QStringLiteral("backupsLogText"))->toPlainText().contains(QStringLiteral("Test du journal de la caisse")));

    QTemporaryDir out;
    // The name is typed without an extension and the file on disk must end in .txt.
    QPointer<QTimer> answer = answerFileDialog(out.filePath(QStringLiteral("rapport_support")));
    act(tab, QStringLiteral("backupsExportDiagnostics"));
    delete answer;
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("rapport_support.txt"))));
    EXPECT_TRUE(message().startsWith(QStringLiteral("Rapport diagnostic exporté : "))) << message().toStdString();

    answer = answerFileDialog(out.filePath(QStringLiteral("rapport.log")));
    act(tab, QStringLiteral("backupsExportDiagnostics"));
    delete answer;
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("rapport.log"))));
    // An extension the user did type is respected: rapport.log stays as it is and gains no second
    // ending.
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("rapport.log.txt"))));
    picture(dialog, QStringLiteral("settings_backups_diagnostics"));
}

TEST_F(SettingsBackupsPanelTest, NarrowAndRightToLeftLayouts)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    // One snapshot gives the list a row to draw in the pictures.
    snapshotFile(1, 60);
    ASSERT_NE(open(QSize(600, 760)), nullptr);
    picture(dialog, QStringLiteral("settings_backups_narrow"));
    picture(dialog->tabContent(), QStringLiteral("settings_backups_narrow_whole_tab"));

    // The window is closed before the language changes, so the next open() builds all of it under
    // the new direction.
    delete dialog;
    KavriLocaleController::instance().setLocaleCode(QStringLiteral("ar"));
    ASSERT_NE(open(), nullptr);
    // The locale switch has to turn the direction of the whole application, which the rebuilt
    // window then follows.
    EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
    picture(dialog, QStringLiteral("settings_backups_rtl"));
    picture(dialog->tabContent(), QStringLiteral("settings_backups_rtl_whole_tab"));
}
