/*
 * Builds the SQLite backup card of the tab and runs its actions: manual backup, integrity check,
 * mirror folder, automatic backup switch and snapshot list. Actions update the tab's members, and
 * refreshBackupsCard brings the widgets in line with them. Listing, backup and integrity check go
 * through runAsync or whenDone and end in a callback that reports the outcome, while settings are
 * saved directly in the click handler. A restore asked for in the list is handed to
 * confirmAndRestoreFile.
 */
#include "views/settings/settings_backups_tab.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/maintenance_store.h"
#include "core/database/pos_database.h"
#include "core/services/backup_service.h"
#include "providers/settings_provider.h"
#include "providers/settings_provider_update.h"
#include "views/settings/settings_backups_async.h"
#include "views/settings/settings_backups_card.h"
#include "views/settings/settings_backups_format.h"
#include "views/settings/settings_backups_restore_dialog.h"
#include "views/settings/settings_backups_snapshot_delegate.h"
#include "views/settings/settings_backups_snapshot_model.h"
#include "views/settings/settings_rows.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/eliding_label.h"
#include "views/widgets/payment/button_progress_ring.h"
#include "views/widgets/toggle_switch.h"

using namespace CartViews;
using SettingsBackupsCard::ButtonLook;

using SettingsBackupsAsync::runAsync;
using SettingsBackupsAsync::whenDone;

// Creates the widgets and connects them, but leaves the last backup, mirror path and snapshot
// count blank. refreshBackupsCard fills these in and reads nearly every member set here, so it
// must not run before this method has finished.
QWidget* SettingsBackupsTab::buildBackupsCard()
{
    const auto card = SettingsBackupsCard::sectionCard(QStringLiteral("sd_storage"), AppTheme::accentBlueOf(this), QStringLiteral("Sauvegardes Automatiques SQLite"),
                                                       QStringLiteral("Instantanés atomiques WAL-safe (VACUUM INTO) avec rotation 14 jours et contrôle PRAGMA."), this);
    QWidget* frame = card.frame;
    const auto toggle = SettingsRows::switchRow(QStringLiteral("Sauvegarde automatique quotidienne & à la clôture Z"), _settings.autoBackupEnabled(),
                                                [this](bool value) { toggleAutoBackup(value); }, frame, std::nullopt, QStringLiteral("backupsAutoBackupRow"));
    // Kept so that refreshBackupsCard can put the switch back when a change could not be saved.
    _autoBackupSwitch = toggle.toggle;
    card.body->addWidget(toggle.row);
    _lastBackupLabel = SettingsBackupsCard::muted(QString(), frame);
    _lastBackupLabel->setObjectName(QStringLiteral("backupsLastBackup"));
    card.body->addWidget(_lastBackupLabel);

    auto* mirror = new QFrame(frame);
    mirror->setObjectName(QStringLiteral("backupsMirrorBox"));
    mirror->setStyleSheet(QStringLiteral("#backupsMirrorBox { background: %1; border: 1px solid %2; border-radius: 10px; }")
                              .arg(colourText(AppTheme::panelRecessedOf(this)), colourText(AppTheme::borderOf(this))));
    QWidget* mirrorRow = SettingsBackupsCard::wrappingRow(520, mirror);
    mirrorRow->layout()->setContentsMargins(12, 10, 12, 10);
    auto* mirrorTexts = new QVBoxLayout;
    mirrorTexts->setSpacing(2);
    auto* mirrorTitle = new QLabel(QStringLiteral("Dossier miroir externe (USB / iCloud / OneDrive / Dropbox)"), mirror);
    mirrorTitle->setWordWrap(true);
    mirrorTitle->setStyleSheet(QStringLiteral("color: %1; font-weight: 600; background: transparent; border: none;").arg(colourText(AppTheme::textOf(this))));
    mirrorTexts->addWidget(mirrorTitle);
    _mirrorLabel = new ElidingLabel(mirror);
    _mirrorLabel->setObjectName(QStringLiteral("backupsMirrorPath"));
    _mirrorLabel->setMinimumWidth(80);
    // With the Ignored policy a long path does not widen the card: the label takes the width it is
    // given, and the minimum of 80 keeps it from vanishing.
    _mirrorLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    mirrorTexts->addWidget(_mirrorLabel);
    // addLayout with a stretch factor belongs to QBoxLayout, so the cast depends on wrappingRow
    // installing one. The factor lets the texts take the spare width while the buttons keep their
    // own.
    static_cast<QBoxLayout*>(mirrorRow->layout())->addLayout(mirrorTexts, 1);
    auto* mirrorButtons = new QHBoxLayout;
    auto* choose = SettingsBackupsCard::button(QStringLiteral("Choisir dossier"), QStringLiteral("folder"), AppTheme::accentBlueOf(this), ButtonLook::outlined,
                                               QStringLiteral("backupsChooseMirror"), mirror);
    _clearMirror = SettingsBackupsCard::button(QStringLiteral("Effacer"), QStringLiteral("delete"), AppTheme::accentRedOf(this), ButtonLook::outlined,
                                               QStringLiteral("backupsClearMirror"), mirror);
    mirrorButtons->addWidget(choose);
    mirrorButtons->addWidget(_clearMirror);
    static_cast<QBoxLayout*>(mirrorRow->layout())->addLayout(mirrorButtons);
    auto* mirrorColumn = new QVBoxLayout(mirror);
    mirrorColumn->setContentsMargins(0, 0, 0, 0);
    mirrorColumn->addWidget(mirrorRow);
    card.body->addWidget(mirror);
    connect(choose, &QPushButton::clicked, this, &SettingsBackupsTab::pickMirrorDirectory);
    connect(_clearMirror, &QPushButton::clicked, this, &SettingsBackupsTab::clearMirrorDirectory);

    QWidget* actions = SettingsBackupsCard::wrappingRow(620, frame, 10);
    _backupNow = SettingsBackupsCard::button(QStringLiteral("Sauvegarder maintenant"), QStringLiteral("save"), AppTheme::primaryGreenOf(this), ButtonLook::filled,
                                             QStringLiteral("backupsBackupNow"), actions);
    _backupRing = new ButtonProgressRing(_backupNow, Qt::white);
    _integrityButton = SettingsBackupsCard::button(QStringLiteral("Vérifier intégrité (PRAGMA)"), QStringLiteral("verified_user"), AppTheme::accentBlueOf(this),
                                                   ButtonLook::outlined, QStringLiteral("backupsIntegrityCheck"), actions);
    _integrityRing = new ButtonProgressRing(_integrityButton, AppTheme::accentBlueOf(this));
    _importButton = SettingsBackupsCard::button(QStringLiteral("Importer fichier .db..."), QStringLiteral("download"), AppTheme::accentOrangeOf(this),
                                                ButtonLook::outlined, QStringLiteral("backupsImportFile"), actions);
    for (QPushButton* b : { _backupNow, _integrityButton, _importButton })
        actions->layout()->addWidget(b);
    card.body->addWidget(actions);
    connect(_backupNow, &QPushButton::clicked, this, &SettingsBackupsTab::runManualBackup);
    connect(_integrityButton, &QPushButton::clicked, this, &SettingsBackupsTab::runIntegrityCheck);
    connect(_importButton, &QPushButton::clicked, this, &SettingsBackupsTab::importExternalDbFile);

    _integrityBanner = SettingsBackupsCard::banner(QStringLiteral("backupsIntegrityBanner"), frame);
    card.body->addWidget(_integrityBanner);

    auto* header = new QHBoxLayout;
    _snapshotsHeader = new QLabel(frame);
    _snapshotsHeader->setObjectName(QStringLiteral("backupsSnapshotsHeader"));
    _snapshotsHeader->setStyleSheet(QStringLiteral("color: %1; font-weight: 700;").arg(colourText(AppTheme::textOf(this))));
    header->addWidget(_snapshotsHeader, 1);
    _refreshSnapshots = new QPushButton(QStringLiteral("Actualiser"), frame);
    _refreshSnapshots->setObjectName(QStringLiteral("backupsRefreshSnapshots"));
    // Keeps Enter from pressing this button by default if the tab is shown inside a dialog.
    _refreshSnapshots->setAutoDefault(false);
    styleButton(_refreshSnapshots, AppTheme::cardOf(this), AppTheme::accentBlueOf(this), 44);
    header->addWidget(_refreshSnapshots);
    card.body->addLayout(header);
    connect(_refreshSnapshots, &QPushButton::clicked, this, &SettingsBackupsTab::loadBackups);

    _snapshotsStack = new QStackedWidget(frame);
    auto* loading = new QLabel(QStringLiteral("Chargement des instantanés..."), _snapshotsStack);
    loading->setAlignment(Qt::AlignCenter);
    loading->setMinimumHeight(60);
    auto* empty = SettingsBackupsCard::muted(
        QStringLiteral("Aucun instantané local trouvé. Cliquez sur « Sauvegarder maintenant » pour créer votre première sauvegarde vérifiée."), _snapshotsStack, 13);
    empty->setObjectName(QStringLiteral("backupsNoSnapshot"));
    _snapshots = new SettingsBackupsSnapshotModel(this);
    _snapshotDelegate = new SettingsBackupsSnapshotDelegate(this);
    _snapshotsList = new QListView(_snapshotsStack);
    _snapshotsList->setObjectName(QStringLiteral("backupsSnapshotsList"));
    _snapshotsList->setModel(_snapshots);
    _snapshotsList->setItemDelegate(_snapshotDelegate);
    _snapshotsList->setFrameShape(QFrame::NoFrame);
    // The list needs no scroll bars of its own, because refreshBackupsCard makes it tall enough
    // for its rows.
    _snapshotsList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _snapshotsList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A row has no selected state; a restore starts from its painted button.
    _snapshotsList->setSelectionMode(QAbstractItemView::NoSelection);
    _snapshotsList->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // The order of these three calls sets the page numbers that refreshBackupsCard uses: 0 for
    // loading, 1 for the empty message and 2 for the list. Moving one means changing the numbers
    // there.
    _snapshotsStack->addWidget(loading);
    _snapshotsStack->addWidget(empty);
    _snapshotsStack->addWidget(_snapshotsList);
    card.body->addWidget(_snapshotsStack);
    connect(_snapshotDelegate, &SettingsBackupsSnapshotDelegate::restoreRequested, this, [this](int row) {
        // Copied out of the model, so the path and name stay valid if the list is reloaded during
        // the confirmation. The row must belong to the current content, since snapshotAt throws on
        // an index out of range.
        const BackupSnapshotInfo s = _snapshots->snapshotAt(row);
        confirmAndRestoreFile(s.file.absoluteFilePath(), s.fileName);
    });
    return frame;
}

// Can be called at any time once the card is built, and as often as needed: it reads members and
// settings and stores nothing. Code that changes the mirror folder, the loading flag or the
// restore flag has to call it for the change to be seen.
void SettingsBackupsTab::refreshBackupsCard()
{
    {
        // Without the blocker, setting the switch here could count as a user's toggle, which would
        // save the setting again and come back into this method.
        const QSignalBlocker blocker(_autoBackupSwitch);
        _autoBackupSwitch->setChecked(_autoBackup);
    }
    _lastBackupLabel->setText(QStringLiteral("Dernière sauvegarde : ") + SettingsBackupsFormat::formatLastBackupTimestamp(_settings.lastBackupAt()));
    // A path made of blanks alone counts as no mirror, which also hides the clear button.
    const bool hasMirror = !_mirrorDir.trimmed().isEmpty();
    if (hasMirror) {
        _mirrorLabel->setFont(SettingsBackupsCard::monospace(font(), 12));
        _mirrorLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(colourText(AppTheme::primaryGreenOf(this))));
    } else {
        _mirrorLabel->setFont(font());
        _mirrorLabel->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; background: transparent; border: none;").arg(colourText(AppTheme::textMutedOf(this))));
    }
    const QString mirrorText = hasMirror ? _mirrorDir : QStringLiteral("Non configuré — copies conservées uniquement sur ce poste");
    _mirrorLabel->setText(mirrorText);
    // The label may shorten the path, so the tooltip carries it in full; the message shown without
    // a mirror gets none.
    _mirrorLabel->setToolTip(hasMirror ? _mirrorDir : QString());
    _clearMirror->setVisible(hasMirror);
    _importButton->setEnabled(!_busyRestore);
    _snapshotDelegate->setRestoring(_busyRestore);
    // The view cannot know that the delegate's flag has changed, so the repaint that shows the
    // buttons in their new state is asked for here.
    _snapshotsList->viewport()->update();

    // Shows the full count: with 12 snapshots the header says 12 although the list holds 8 rows.
    _snapshotsHeader->setText(QStringLiteral("Instantanés locaux disponibles (%1)").arg(_snapshots->totalCount()));
    _refreshSnapshots->setEnabled(!_snapshotsLoading);
    // Loading is tested first, because the model still holds the former rows during a reload and
    // would otherwise show them.
    if (_snapshotsLoading)
        _snapshotsStack->setCurrentIndex(0);
    else if (_snapshots->rowCount() == 0)
        _snapshotsStack->setCurrentIndex(1);
    else
        _snapshotsStack->setCurrentIndex(2);
    const int rows = _snapshots->rowCount();
    // Eight rows give 8 * 66 + 2 = 530 pixels. With no rows the list keeps the height of one, 68.
    _snapshotsList->setFixedHeight(std::max(1, rows) * SettingsBackupsSnapshotDelegate::kRowHeight + 2);
    // The stack follows the list only while the list is the page shown, 530 pixels in that
    // example; the loading and empty pages get 60. The page must therefore be chosen before this
    // line.
    _snapshotsStack->setFixedHeight(_snapshotsStack->currentIndex() == 2 ? _snapshotsList->height() : 60);
}

void SettingsBackupsTab::loadBackups()
{
    // With no continuation, loadBackupsThen emits actionFinished itself once the list is in place.
    loadBackupsThen({});
}

// Shows the loading page, has the snapshots listed by a task and puts the result into the model. A
// continuation given in `then` runs last and takes over the duty of emitting actionFinished;
// without one the signal is emitted here, so a caller passing one must emit it.
void SettingsBackupsTab::loadBackupsThen(std::function<void()> then)
{
    _snapshotsLoading = true;
    refreshBackupsCard();
    // The task receives the service alone and not the tab, so it touches no widget. The service
    // has to live until the task ends.
    BackupService* service = &_holders.backups();
    runAsync<QList<BackupSnapshotInfo>>(
        this,
        [service] {
            // A failed listing is logged and becomes an empty list, so the callback still clears
            // the loading flag and the page falls back to the empty message.
            try {
                return service->listBackups();
            } catch (const std::exception& error) {
                qWarning() << "[BackupDiagnosticsPanel] Liste des sauvegardes illisible :" << error.what();
                return QList<BackupSnapshotInfo>();
            }
        },
        [this, then](const QFuture<QList<BackupSnapshotInfo>>& future) {
            _snapshots->setSnapshots(future.result());
            // Cleared before the refresh, which would otherwise go on showing the loading page.
            _snapshotsLoading = false;
            refreshBackupsCard();
            if (then)
                then();
            else
                emit actionFinished();
        });
}

// The member follows the switch only once the setting is saved, and the refresh then sets the
// switch from the member. If switching on from off fails to save, _autoBackup stays false and the
// switch goes back to off under the error message.
void SettingsBackupsTab::toggleAutoBackup(bool value)
{
    playClick(this);
    SettingsUpdate u;
    u.autoBackupEnabled = value;
    const SettingsResult result = _settings.saveSettings(u);
    if (result.success)
        _autoBackup = value;
    else
        showSnack(QStringLiteral("Erreur d'enregistrement : ") + result.message, Tone::error);
    refreshBackupsCard();
}

void SettingsBackupsTab::pickMirrorDirectory()
{
    playClick(this);
    const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Dossier miroir externe"), QString());
    // Cancelling the dialog returns an empty string, so the mirror already configured is left as
    // it was.
    if (chosen.trimmed().isEmpty())
        return;
    const QString path = chosen.trimmed();
    SettingsUpdate u;
    u.autoBackupMirrorDir = path;
    const SettingsResult result = _settings.saveSettings(u);
    // The setting is saved before the member changes, so after a failure the card still shows the
    // folder that was in force.
    if (!result.success) {
        showSnack(QStringLiteral("Erreur de sélection du dossier : ") + result.message, Tone::error);
        return;
    }
    _mirrorDir = path;
    refreshBackupsCard();
    showSnack(QStringLiteral("Dossier miroir enregistré : ") + path, Tone::success);
}

// Clears the setting and the path shown; this method itself asks for no file in the folder to be
// deleted. As when choosing a folder, a failed save leaves the member and the label unchanged.
void SettingsBackupsTab::clearMirrorDirectory()
{
    playClick(this);
    SettingsUpdate u;
    u.autoBackupMirrorDir = QString();
    const SettingsResult result = _settings.saveSettings(u);
    if (!result.success) {
        showSnack(QStringLiteral("Erreur de suppression du dossier : ") + result.message, Tone::error);
        return;
    }
    _mirrorDir.clear();
    refreshBackupsCard();
    showSnack(QStringLiteral("Dossier miroir externe retiré."), Tone::neutral);
}

// Disables repeat clicks through the busy flag and waits for the backup in a callback. After a
// success the flag stays set while the list is reloaded, so the button is released only once the
// listing is back. The success sound comes earlier, as soon as the backup itself has ended.
void SettingsBackupsTab::runManualBackup()
{
    if (_busyBackup)
        return;
    playClick(this);
    setBusy(_backupNow, _backupRing, _busyBackup, true);
    whenDone(this, _holders.backups().createBackupAsync(QStringLiteral("manual")), [this](const QFuture<BackupOperationResult>& future) {
        const BackupOperationResult result = future.result();
        if (!result.ok) {
            playError(this);
            showSnack(result.message, Tone::error);
            // A failure leaves the list alone, so this branch has to release the button and emit
            // the signal itself before returning.
            setBusy(_backupNow, _backupRing, _busyBackup, false);
            emit actionFinished();
            return;
        }
        playSuccess(this);
        // The result is captured by value, because the continuation runs after this callback has
        // returned.
        loadBackupsThen([this, result] {
            refreshBackupsCard();
            showSnack(result.message, Tone::success);
            setBusy(_backupNow, _backupRing, _busyBackup, false);
            // loadBackupsThen does not emit the signal when it is given a continuation, so this is
            // the one emission for the whole action.
            emit actionFinished();
        });
    });
}

// Runs the check as a task with only the database pointer, which must stay valid until the task
// ends. The outcome is shown twice: in the banner, which remains on the card, and in a short
// message with a sound.
void SettingsBackupsTab::runIntegrityCheck()
{
    if (_busyIntegrity)
        return;
    playClick(this);
    setBusy(_integrityButton, _integrityRing, _busyIntegrity, true);
    PosDatabase* db = &_holders.database();
    runAsync<IntegrityCheckResult>(
        this, [db] { return db->maintenance().runIntegrityCheckOnReader(); },
        [this](const QFuture<IntegrityCheckResult>& future) {
            const IntegrityCheckResult result = future.result();
            // Kept in the tab as well, so the last outcome is still at hand after this callback.
            _integrity = result;
            SettingsBackupsCard::showBanner(_integrityBanner, QStringLiteral("PRAGMA integrity_check : ") + result.message, result.ok);
            if (result.ok) {
                playSuccess(this);
                showSnack(QStringLiteral("PRAGMA integrity_check : OK (Base SQLite saine)."), Tone::success);
            } else {
                playError(this);
                showSnack(QStringLiteral("Anomalie détectée : ") + result.message, Tone::error);
            }
            // Placed after both branches, so a database reported as faulty does not leave the
            // button blocked and the check can be run again.
            setBusy(_integrityButton, _integrityRing, _busyIntegrity, false);
            emit actionFinished();
        });
}
