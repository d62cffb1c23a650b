/*
 * Builds the local database block of the settings tab and runs its three jobs: exporting the
 * SQLite file, restoring one, and emptying the image cache. Each job asks its questions on the
 * interface thread, sets a running flag in the dialog's draft, asks for a redraw, then does the
 * slow part in the background. The completion handler clears the flag and reports only if the
 * dialog is still visible. The jobs take the dialog as a parameter and use no section member,
 * because the redraw replaces the section while they run. QPointer guards cover a dialog or
 * holders destroyed in the meantime.
 */
#include "views/settings/settings_data_files_section.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPixmapCache>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "core/platform/file_selector_call.h"
#include "core/utils/exception_text.h"
#include "core/services/backup_service.h"
#include "core/services/export_file.h"
#include "providers/auth_provider.h"
#include "providers/catalog_provider.h"
#include "providers/settings_provider.h"
#include "views/settings/settings_backups_async.h"
#include "views/settings/settings_data_confirm_dialog.h"
#include "views/settings/settings_data_erp_actions.h"
#include "views/settings/settings_data_look.h"
#include "views/settings/settings_data_maintenance.h"
#include "views/settings/settings_data_reload.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_rows.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;
using namespace SettingsDataLook;
namespace M = SettingsDataMaintenance;

namespace {

// The guard used after a wait: false when the dialog has been destroyed, and also when it still
// exists but is hidden. The null test must come first, as isVisible() needs a living object.
bool shown(const QPointer<QuillonSettingsDialog>& dialog)
{
    return dialog && dialog->isVisible();
}

QString reasonOf(const std::exception& error)
{
    return exceptionText(error);
}


// Disabled while `busy`; the running text only on the button whose action runs.
void showBusy(QPushButton* b, bool busy, bool runsHere, const QString& idleText, const QString& runningText)
{
    // Example: during an export both file buttons are disabled, but only the export button changes
    // its text, as `runsHere` is false for the other.
    b->setEnabled(!busy);
    b->setText(runsHere ? runningText : idleText);
}

} // namespace

// Builds the buttons from the running flags as they stand now. Nothing here updates them later: a
// flag change becomes visible when the tab is rebuilt, which is why the jobs call redrawLater()
// after each change.
SettingsDataFilesSection::SettingsDataFilesSection(QuillonSettingsDialog& dialog, QWidget* parent)
    : QWidget(parent)
    , _dialog(dialog)
{
    setObjectName(QStringLiteral("settingsDataFilesSection"));
    const SettingsDataDraft& d = dialog.draft().data;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Sauvegarde, Restauration & Maintenance SQLite"), this));
    QFrame* frame = block(QStringLiteral("settingsDataFilesBlock"), this);
    QVBoxLayout* inner = blockColumn(frame);
    inner->addWidget(title(QStringLiteral("Sauvegarde Locale & Intégrité des Données (.db)"), frame));
    inner->addWidget(note(QStringLiteral("Exportez une copie intégrale de votre base de données SQLite locale (articles, clients, ventes, clôtures Z, "
                                         "utilisateurs), restaurez une sauvegarde vérifiée (en-tête SQLite 3), ou libérez l'espace disque occupé par "
                                         "le cache d'images."),
                          frame));
    auto* first = SettingsRows::responsiveRow(560, frame);
    auto* second = SettingsRows::responsiveRow(560, frame);
    // Export and restore block each other, since one reads the active database file and the other
    // replaces it.
    const bool fileBusy = d._exportRunning || d._restoreRunning;

    const QString exportText = QStringLiteral("Exporter une sauvegarde SQLite");
    auto* exporting = button(exportText, QStringLiteral("settingsDataExport"), AppTheme::accentBlueOf(this), true, first);
    showBusy(exporting, fileBusy, d._exportRunning, exportText, QStringLiteral("Export en cours..."));
    connect(exporting, &QPushButton::clicked, this, [this] { backupSqliteDatabase(_dialog); });

    const QString restoreText = QStringLiteral("Restaurer une sauvegarde SQLite");
    auto* restoring = button(restoreText, QStringLiteral("settingsDataRestore"), AppTheme::accentOrangeOf(this), false, first);
    showBusy(restoring, fileBusy, d._restoreRunning, restoreText, QStringLiteral("Restauration..."));
    connect(restoring, &QPushButton::clicked, this, [this] { restoreSqliteDatabase(_dialog); });

    const QString cleanText = QStringLiteral("Vider le cache d'images");
    auto* cleaning = button(cleanText, QStringLiteral("settingsDataClearImages"), AppTheme::textMutedOf(this), false, second);
    // The clean-up has its own flag, so it neither blocks the two file buttons nor is blocked by
    // them.
    setRunning(cleaning, d._cleanupRunning, cleanText, QStringLiteral("Nettoyage..."));
    connect(cleaning, &QPushButton::clicked, this, [this] { clearLocalImageCache(_dialog); });

    auto* backups = button(QStringLiteral("Sauvegardes Auto, Sécurité & Diagnostics"), QStringLiteral("settingsDataOpenBackups"),
                           AppTheme::primaryGreenOf(this), false, second);
    connect(backups, &QPushButton::clicked, this, [this] {
        QPointer<QuillonSettingsDialog> self(&_dialog);
        // Later: the navigation replaces this section.
        QTimer::singleShot(0, &_dialog, [self] {
            if (self)
                self->navigateToTab(QuillonSettingsDialog::kBackupsTab);
        });
    });
    static_cast<QBoxLayout*>(first->layout())->addWidget(exporting, 1);
    static_cast<QBoxLayout*>(first->layout())->addWidget(restoring, 1);
    static_cast<QBoxLayout*>(second->layout())->addWidget(cleaning, 1);
    static_cast<QBoxLayout*>(second->layout())->addWidget(backups, 1);
    inner->addWidget(first);
    inner->addWidget(second);
    column->addWidget(frame);
}

// Exports in three stages: prepare the source, ask for a target and for permission to replace it,
// then copy in the background. Cancelling at either question leaves before the flag is set, so
// nothing has to be undone.
void SettingsDataFilesSection::backupSqliteDatabase(QuillonSettingsDialog& dialog)
{
    RootHolders* holders = RootHolders::of(&dialog);
    if (!holders)
        return;
    PosDatabase* database = &holders->database();
    SettingsDataDraft& d = dialog.draft().data;
    QPointer<QuillonSettingsDialog> self(&dialog);
    try {
        // Moves the pages waiting in the write-ahead log into the main file and cuts the log to
        // zero length. A failure here does not stop the export.
        database->writer()->execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    } catch (const std::exception&) {
        // The copy below is consistent with or without it.
    }
    const QString source = database->getActiveDatabasePath();
    // Checked before the picker opens, so the user is not asked for a target when there is nothing
    // to copy.
    if (!QFileInfo::exists(source)) {
        dialog.showMessage(QStringLiteral("Fichier base de données introuvable : ") + source, true);
        return;
    }
    std::optional<QString> chosen;
    try {
        chosen = pickSavePathThroughHost(M::defaultExportName(), { QStringLiteral("db"), QStringLiteral("sqlite") },
                                         QStringLiteral("Exporter une sauvegarde SQLite Kavri POS"));
    } catch (const std::exception& error) {
        playError(&dialog);
        dialog.showMessage(QStringLiteral("Erreur lors de l'export SQLite : ") + QString::fromUtf8(error.what()), true);
        return;
    }
    // The dialog may have been destroyed while the picker was open, so `self` is tested before
    // `dialog` is touched again. No choice and a blank path both count as a cancel.
    if (!self || !chosen || chosen->trimmed().isEmpty())
        return;
    // The question gets both the path as chosen and the one exportPath() derives from it, since
    // the file written can differ from the name picked.
    const bool replace = ExportFile::confirmReplacing(&dialog, *chosen, M::exportPath(*chosen));
    if (!self || !replace)
        return;
    // Set only once every question is answered, and before the redraw that reads it.
    d._exportRunning = true;
    SettingsDataErp::redrawLater(dialog);
    // Copied by value into the worker, which outlives this function and its local `chosen`.
    const QString path = *chosen;
    // Watched by the window: an export that ends after it has closed shows nothing.
    SettingsBackupsAsync::runAsync<M::ExportResult>(&dialog, [database, path] { return M::exportDatabase(*database, path); },
                                                    [self](const QFuture<M::ExportResult>& done) {
        if (!shown(self))
            return;
        // Cleared before the result is read, so a failed export frees the buttons too.
        self->draft().data._exportRunning = false;
        SettingsDataErp::redrawLater(*self);
        try {
            // result() throws again here whatever exception the worker ended with, which sends a
            // failed copy to the handler below.
            const M::ExportResult result = done.result();
            playSuccess(self);
            self->showMessage(M::exportedText(result), false, 5000);
        } catch (...) {
            playError(self);
            self->showMessage(QStringLiteral("Erreur lors de l'export SQLite : ") + exceptionText(std::current_exception(), QStringLiteral("erreur inconnue")), true);
        }
    });
}

// Restores a chosen file over the active database. The checks run from cheap to final: the file
// exists, its header is SQLite, the user confirms, and it is not the active file itself. Each
// failure returns before the running flag is set.
void SettingsDataFilesSection::restoreSqliteDatabase(QuillonSettingsDialog& dialog)
{
    RootHolders* holders = RootHolders::of(&dialog);
    if (!holders)
        return;
    QPointer<QuillonSettingsDialog> self(&dialog);
    std::optional<QString> chosen;
    try {
        chosen = pickFileThroughHost({}, QStringLiteral("Sauvegarde SQLite"));
    } catch (const std::exception& error) {
        playError(&dialog);
        dialog.showMessage(QStringLiteral("Erreur lors de la restauration SQLite : ") + QString::fromUtf8(error.what()), true);
        return;
    }
    // Same guard as in the export: the picker may have outlasted the dialog.
    if (!self || !chosen)
        return;
    const QString path = *chosen;
    if (!QFileInfo::exists(path)) {
        dialog.showMessage(QStringLiteral("Le fichier sélectionné est introuvable."), true);
        return;
    }
    // Done before the confirmation, so the user is never asked to replace the database with a file
    // that does not look like one. It reads the header only; the restore itself may still fail
    // later.
    const M::HeaderCheck header = M::checkHeader(path);
    if (header.header != M::Header::sqlite) {
        playError(&dialog);
        // Separates a file that could not be read, shown with its reason, from one that was read
        // but has another format.
        dialog.showMessage(header.header == M::Header::unreadable
                               ? QStringLiteral("Impossible de lire l'en-tête du fichier : ") + header.error
                               : QStringLiteral("Fichier invalide : ce fichier n'est pas une base de données SQLite 3 valide."),
                           true, 4000);
        return;
    }
    const QString baseName = QFileInfo(path).fileName();
    // The confirmation waits for the user as well, so the dialog is checked again afterwards, this
    // time for being visible too.
    if (!SettingsDataConfirmDialog::ask(dialog, { QStringLiteral("Restaurer cette sauvegarde SQLite ?"),
                                                  QStringLiteral("Attention : La base de données locale actuelle sera remplacée par :\n") + baseName
                                                      + QStringLiteral("\n\nAssurez-vous d'avoir exporté une sauvegarde récente si nécessaire."),
                                                  QStringLiteral("Confirmer la restauration"), QStringLiteral("settingsDataRestoreConfirm"),
                                                  AppTheme::accentOrangeOf(&dialog) })
        || !shown(self))
        return;
    PosDatabase* database = &holders->database();
    // Both paths are made absolute and cleaned before comparing, so "/data/x/../pos.db" and
    // "/data/pos.db" count as the same file. Restoring the active file onto itself would make it
    // source and target at once.
    const QString active = QDir::cleanPath(QFileInfo(database->getActiveDatabasePath()).absoluteFilePath());
    if (QDir::cleanPath(QFileInfo(path).absoluteFilePath()) == active) {
        showNotice(&dialog, QStringLiteral("Le fichier sélectionné correspond déjà à la base de données active."), NoticeTone::warning, 4000);
        return;
    }
    // From here the file buttons are blocked until the completion handler clears the flag.
    dialog.draft().data._restoreRunning = true;
    SettingsDataErp::redrawLater(dialog);
    // The holders and the auth provider are watched separately from the dialog, because the
    // completion handler has work to do for them even when the dialog is gone.
    QPointer<RootHolders> root(holders);
    QPointer<AuthProvider> auth(AuthProvider::of(&dialog));
    // Whoever asked for the restore: the file that comes back may not know them any more.
    const std::optional<PosUser> user = auth ? auth->currentUser() : std::nullopt;
    // Watched by the holders: the station reloads what it shows even when the window has closed.
    SettingsBackupsAsync::whenDone(holders, holders->backups().restoreFromBackupAsync(path),
                                   [self, root, auth, user, baseName](const QFuture<BackupOperationResult>& done) {
        // An exception is turned into a failed result, so the code below has a single outcome to
        // test through `result.ok`.
        BackupOperationResult result;
        try {
            result = done.result();
        } catch (...) {
            result = BackupOperationResult::failure(exceptionText(std::current_exception(), QStringLiteral("erreur inconnue")));
        }
        // The file is replaced from here: the restore stands whatever its reloads meet. It is
        // journaled into the restored file, as a restore from the backups tab is.
        if (result.ok && root && !root->isDisposed()) {
            // When nobody was signed in at the time of the request, the entry falls back to the
            // role "admin" and the name "Administrateur".
            AuditLogOptions options;
            options.userRole = user ? user->role : QStringLiteral("admin");
            options.entityType = QStringLiteral("database");
            options.entityId = baseName;
            // The database is reached through the holders at this moment, after the replacement,
            // and not through the pointer taken before it.
            root->database().recordAudit(QStringLiteral("db_restore"), QStringLiteral("Restauration base SQLite depuis ") + baseName,
                                         user ? user->name : QStringLiteral("Administrateur"), options);
            // Comes after the audit entry, so what is reloaded is read with that entry already
            // recorded. `auth` may be null by now, in which case a null pointer is passed on.
            SettingsDataReload::reloadHolders(*root, auth.data(), "restore", false);
        }
        // Only the display work is skipped for a closed dialog; the audit entry and the reload
        // above have already been done.
        if (!shown(self))
            return;
        self->draft().data._restoreRunning = false;
        SettingsDataErp::redrawLater(*self);
        if (result.ok) {
            playSuccess(self);
            self->showMessage(QStringLiteral("Sauvegarde \"") + baseName + QStringLiteral("\" restaurée avec succès !"), false);
        } else {
            playError(self);
            self->showMessage(QStringLiteral("Erreur lors de la restauration SQLite : ") + result.message, true);
        }
    });
}

// Empties the in-memory pixmap cache at once, then removes the cached image files in the
// background and reloads the catalogue. There is no confirmation, and the company logo is spared.
void SettingsDataFilesSection::clearLocalImageCache(QuillonSettingsDialog& dialog)
{
    RootHolders* holders = RootHolders::of(&dialog);
    if (!holders)
        return;
    dialog.draft().data._cleanupRunning = true;
    SettingsDataErp::redrawLater(dialog);
    // Done here and not in the worker, because QPixmapCache may only be used from the
    // application's main thread.
    QPixmapCache::clear();
    // Names both the logo typed in the draft and the saved one: they differ while a new logo is
    // not saved yet, and the user can still cancel and go back to the old one. An unset saved path
    // adds an empty string to the list.
    QStringList spared { dialog.draft().printing.companyLogoPath, dialog.settings().companyLogoPath().value_or(QString()) };
    // Resolved before the worker starts, so the task carries plain copies of its inputs and
    // touches neither the dialog nor the holders.
    const QString documents = PosDatabase::getPlatformDocumentsPath();
    QPointer<QuillonSettingsDialog> self(&dialog);
    QPointer<RootHolders> root(holders);
    // On the application, each part guarded: the holders may go before the clean-up ends.
    QtConcurrent::run([documents, spared] { return M::clearImageCache(documents, spared); })
        .then(qApp, [self, root](const M::CleanupResult& result) {
            // Runs even when the dialog has closed, since the rest of the application goes on
            // using the catalogue.
            if (root && !root->isDisposed())
                root->catalog().loadCatalog(true);
            if (!shown(self))
                return;
            self->draft().data._cleanupRunning = false;
            SettingsDataErp::redrawLater(*self);
            self->showMessage(M::cleanupText(result), false);
        })
        .onFailed(qApp, [self](const std::exception& error) {
            // Reached when the clean-up throws, and also when the step above does, for instance
            // during the catalogue reload. The flag is cleared here as well, or the button would
            // stay in its running state.
            if (!shown(self))
                return;
            self->draft().data._cleanupRunning = false;
            SettingsDataErp::redrawLater(*self);
            self->showMessage(QStringLiteral("Erreur lors du nettoyage du cache d'images : ") + reasonOf(error), true);
        });
}
