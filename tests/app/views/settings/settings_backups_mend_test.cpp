/*
 * Puts the backups tab through overlapping restore requests, a tab left in mid-restore, a
 * preference store that refuses writes, and a caption holding an ampersand. Each test logs in,
 * prepares its data, opens the tab through the fixture and then acts. Restore confirmations appear
 * some time after the request, once a check off the UI thread has ended, so a polling timer is set
 * up beforehand to answer them. Outcomes are read from the tab's signal, the notice, the store or
 * the database, after waiting where the work is asynchronous.
 */
#include "settings_backups_panel_fixture.h"

#include <QThreadPool>

#include "core/platform/platform_channels.h"
#include "core/platform/preference_channel_handler.h"
#include "refusing_preferences.h"
#include "views/settings/settings_help_dialog.h"
#include "views/widgets/toggle_switch.h"

using SettingsBackupsTesting::answerModal;

namespace {

// Cancels every restore confirmation that comes up, counting them, until deleted.
QPointer<QTimer> cancelEveryConfirmation(int* shown)
{
    // The parent and the object name are what the fixture's TearDown searches for, so a timer left
    // behind by a failed assertion is still deleted before the next test.
    auto* poll = new QTimer(qApp);
    poll->setObjectName(QStringLiteral("settingsBackupsModalAnswer"));
    QObject::connect(poll, &QTimer::timeout, poll, [shown] {
        auto* dialog = qobject_cast<SettingsBackupsRestoreDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->property("answered").toBool())
            return;
        // The timer ticks every 5 ms and the rejection is queued, so one dialog can be seen on
        // several ticks. The mark makes it count once.
        dialog->setProperty("answered", true);
        ++*shown;
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    });
    poll->start(5);
    return poll;
}

} // namespace

TEST_F(SettingsBackupsPanelTest, TwoRestoreRequestsInARowOpenOneConfirmation)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    const QString sound = snapshotFile(1, 60);
    SettingsBackupsTab* tab = open();
    ASSERT_NE(tab, nullptr);

    int shown = 0;
    const QPointer<QTimer> answer = cancelEveryConfirmation(&shown);
    QSignalSpy finished(tab, &SettingsBackupsTab::actionFinished);
    // No events run between the two calls, so the second request arrives before the first can have
    // put up its confirmation.
    tab->confirmAndRestoreFile(sound, QFileInfo(sound).fileName());
    tab->confirmAndRestoreFile(sound, QFileInfo(sound).fileName());
    ASSERT_TRUE(finished.wait(20000));
    // Whatever check a second request started has ended and been answered by now.
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(20000));
    // Results posted from the pool are delivered when events run, so the flush has to follow the
    // wait. Counting sooner could miss a late second dialog.
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    settle(tab);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(tab->isBusy());

    // Once the first has ended, the next request asks again.
    tab->confirmAndRestoreFile(sound, QFileInfo(sound).fileName());
    // wait() needs a new emission, so the one already recorded by the spy does not satisfy it.
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(shown, 2);
    delete answer;
}

TEST_F(SettingsBackupsPanelTest, ARestoreLeftForAnotherTabIsStillJournaledAndReloaded)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    stored(901, QStringLiteral("Thé vert"), 12, 5);
    const QString sound = snapshotFile(1, 60);
    // Stored after the snapshot was taken, so this product disappearing is the proof that the copy
    // replaced the database.
    stored(902, QStringLiteral("Café moulu"), 30, 5);
    QPointer<SettingsBackupsTab> tab = open();
    ASSERT_NE(tab, nullptr);

    // A lease held here keeps the restore from swapping the file until the tab has been left.
    std::optional<ConnectionLease> hold;
    // An optional lets the lease be given up at a chosen moment: after the tab is gone, by the
    // reset() below.
    hold.emplace(db().reader());
    const QPointer<QTimer> answer = answerModal<SettingsBackupsRestoreDialog>([](SettingsBackupsRestoreDialog* d) {
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("backupsRestoreConfirm")), Qt::LeftButton);
    });
    tab->confirmAndRestoreFile(sound, QFileInfo(sound).fileName());
    ASSERT_TRUE(QTest::qWaitFor([&tab] { return tab && tab->isRestoring(); }, 20000));
    delete answer;
    ASSERT_TRUE(dialog->navigateToTab(QuillonSettingsDialog::kAboutTab));
    // The tab must really be destroyed here, while the restore is still held back; otherwise the
    // test would not cover a restore that outlives its tab.
    EXPECT_TRUE(tab.isNull());
    hold.reset();

    // With the tab gone there is no actionFinished to wait for, so the journal is read afresh on
    // each poll until the entry appears.
    const auto journaled = [this, &sound] {
        const auto audit = db().audit().getAuditLogs(QStringLiteral("db_restore"));
        return std::any_of(audit.cbegin(), audit.cend(), [&](const auto& entry) {
            return entry.details == QStringLiteral("Restauration base SQLite depuis ") + QFileInfo(sound).fileName() && entry.user_name == QStringLiteral("Amina");
        });
    };
    EXPECT_TRUE(QTest::qWaitFor(journaled, 30000));
    EXPECT_FALSE(db().catalog().getProductById(902).has_value());
}

TEST_F(SettingsBackupsPanelTest, ARefusedWriteKeepsTheSwitchAndTheMirrorAsStored)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    QTemporaryDir mirror;
    save([&mirror](SettingsUpdate& u) {
        u.autoBackupEnabled = true;
        u.autoBackupMirrorDir = mirror.path();
    });
    SettingsBackupsTab* tab = open();
    ASSERT_NE(tab, nullptr);
    auto* toggle = in(QStringLiteral("backupsAutoBackupRow"))->findChild<ToggleSwitch*>();
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(toggle->isChecked());

    // Created once the settings are saved and the tab is open, as those steps need writes to
    // succeed.
    const RefusingPreferences refusing;
    QTest::mouseClick(in(QStringLiteral("backupsAutoBackupRow")), Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_TRUE(message().startsWith(QStringLiteral("Erreur d'enregistrement : "))) << message().toStdString();
    // The notice has to name the preference key whose write failed.
    EXPECT_TRUE(message().contains(QStringLiteral("pos_auto_backup_enabled"))) << message().toStdString();

    QTest::mouseClick(in<QPushButton>(QStringLiteral("backupsClearMirror")), Qt::LeftButton);
    EXPECT_TRUE(message().startsWith(QStringLiteral("Erreur de suppression du dossier : "))) << message().toStdString();
    EXPECT_TRUE(in(QStringLiteral("backupsClearMirror"))->isVisible());
    EXPECT_EQ(in<QLabel>(QStringLiteral("backupsMirrorPath"))->text(), mirror.path());
    // The store is asked directly, so a value merely held by the settings object could not hide a
    // lost mirror folder.
    EXPECT_EQ(store.getString(QStringLiteral("pos_auto_backup_mirror_dir")), std::optional<QString>(mirror.path()));
    picture(dialog, QStringLiteral("settings_backups_refused_write"));
}

TEST_F(SettingsBackupsPanelTest, TheDriversCaptionAndItsHelpShowOneAmpersand)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    ASSERT_NE(open(), nullptr);
    const QString plain = QStringLiteral("Livreurs & plateformes de livraison (séparés par virgule)");
    QWidget* row = in(QStringLiteral("backupsDeliveryDrivers"))->parentWidget();
    QLabel* caption = nullptr;
    // The caption is found through its buddy, the field it labels.
    for (QLabel* label : row->findChildren<QLabel*>())
        if (label->buddy() == in(QStringLiteral("backupsDeliveryDrivers")))
            caption = label;
    ASSERT_NE(caption, nullptr);
    // With a buddy, "&&" is what a label draws as one "&".
    EXPECT_EQ(caption->text(), QStringLiteral("Livreurs && plateformes de livraison (séparés par virgule)"));

    QString title;
    // The title is copied while the dialog is up, since it is closed again before the comparison.
    const QPointer<QTimer> answer = answerModal<SettingsHelpDialog>(
        [&title](SettingsHelpDialog* help) { title = help->findChild<QLabel*>(QStringLiteral("settingsHelpTitle"))->text(); });
    QTest::mouseClick(row->findChild<QWidget*>(QStringLiteral("settingsHelpBulb")), Qt::LeftButton);
    delete answer;
    EXPECT_EQ(title, plain);
}
