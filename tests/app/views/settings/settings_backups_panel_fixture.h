#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include "core/database/audit_store.h"
#include "core/database/catalog_store.h"
#include "core/database/maintenance_store.h"
#include "core/services/admin_recovery_service.h"
#include "core/services/crash_telemetry_service.h"
#include "settings_window_fixture.h"
#include "utils/iso_date_time.h"
#include "views/settings/settings_backups_format.h"
#include "views/settings/settings_backups_restore_dialog.h"
#include "views/settings/settings_backups_snapshot_delegate.h"
#include "views/settings/settings_backups_tab.h"

namespace SettingsBackupsTesting {

// Runs `actions` on the next modal dialog of type T once it comes up, however late (the panel
// opens its dialogs after a check that runs off the UI thread); gives up after a deadline so
// that no answer lingers into another test.
template <typename T>
inline QPointer<QTimer> answerModal(std::function<void(T*)> actions, bool* seen = nullptr)
{
    auto* poll = new QTimer(qApp);
    poll->setObjectName(QStringLiteral("settingsBackupsModalAnswer"));
    auto deadline = std::make_shared<QElapsedTimer>();
    deadline->start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, deadline, actions, seen] {
        T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog && deadline->elapsed() < 15000)
            return;
        poll->stop();
        poll->deleteLater();
        if (!dialog)
            return;
        if (seen)
            *seen = true;
        QPointer<T> guard(dialog);
        actions(dialog);
        if (guard && guard->isVisible())
            QMetaObject::invokeMethod(guard, "reject", Qt::QueuedConnection);
    });
    poll->start(5);
    return poll;
}

// Answers the next file dialog with `path`, or cancels it when `path` is empty.
inline QPointer<QTimer> answerFileDialog(const QString& path, bool* seen = nullptr)
{
    return answerModal<QFileDialog>(
        [path](QFileDialog* files) {
            if (path.isEmpty())
                return;
            files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
            QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
        },
        seen);
}

} // namespace SettingsBackupsTesting

// The backups tab over its own database and backups folder, opened in a real settings window.
class SettingsBackupsPanelTest : public SettingsWindowTest {
protected:
    void SetUp() override
    {
        SettingsWindowTest::SetUp();
        // As the application's start wires it: each backup made is recorded in the settings store.
        backups->setLastBackupRecorder([this](const QDateTime& time) { settings->recordLastBackupAt(time); });
        QDir folder = BackupService::getBackupsDirectory();
        folder.removeRecursively();
        BackupService::getBackupsDirectory();
    }

    void TearDown() override
    {
        // An answer still waiting would reach the next test's dialog with this test's captures.
        qDeleteAll(qApp->findChildren<QTimer*>(QStringLiteral("settingsBackupsModalAnswer"), Qt::FindDirectChildrenOnly));
        SettingsWindowTest::TearDown();
    }

    void afterWindowClosed() override { BackupService::getBackupsDirectory().removeRecursively(); }

    SettingsBackupsTab* open(QSize size = QSize(1280, 800))
    {
        delete dialog;
        showOn(QuillonSettingsDialog::kBackupsTab, size);
        EXPECT_TRUE(TestSupport::flushPostedEvents());
        auto* tab = qobject_cast<SettingsBackupsTab*>(dialog->tabContent());
        EXPECT_NE(tab, nullptr);
        if (tab)
            settle(tab);
        TestSupport::settleLayouts();
        return tab;
    }

    using SettingsWindowTest::settle;
    static void settle(SettingsBackupsTab* tab) { EXPECT_TRUE(QTest::qWaitFor([tab] { return !tab->isBusy(); }, 20000)); }

    // Clicks the button and waits for the panel to report the action's end.
    void act(SettingsBackupsTab* tab, const QString& button)
    {
        QSignalSpy finished(tab, &SettingsBackupsTab::actionFinished);
        QTest::mouseClick(in<QPushButton>(button), Qt::LeftButton);
        if (finished.isEmpty()) {
            ASSERT_TRUE(finished.wait(20000)) << button.toStdString();
        }
        settle(tab);
    }

    QString message() const { return CartViews::currentNoticeText(dialog); }
    QString text(const QString& name) { return in<QLabel>(name)->property("plainText").toString(); }

    // A sound copy of the live database in the backups folder, dated `age` seconds ago, and
    // recorded as the last backup when it is the newest, as the backup service records its own.
    QString snapshotFile(int index, int age)
    {
        const QString path = BackupService::getBackupsDirectory().filePath(
            QStringLiteral("kavri_%1_manual_20260101_%2.db").arg(db().activeTenantSlug()).arg(100000 + index));
        EXPECT_TRUE(db().maintenance().vacuumInto(path));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        const QDateTime made = QDateTime::currentDateTime().addSecs(-age);
        file.setFileTime(made, QFileDevice::FileModificationTime);
        const QDateTime recorded = IsoDateTime::parse(settings->lastBackupAt());
        if (!recorded.isValid() || recorded < made)
            EXPECT_TRUE(settings->recordLastBackupAt(made).success);
        return path;
    }

    void tapRestore(int row)
    {
        auto* list = in<QListView>(QStringLiteral("backupsSnapshotsList"));
        const QRect rowRect = list->visualRect(list->model()->index(row, 0));
        const QRect button = SettingsBackupsSnapshotDelegate::restoreButtonRect(rowRect, list->layoutDirection());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, button.center());
    }
};
