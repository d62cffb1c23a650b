/*
 * Confirms and carries out the changes to the station's local data, then tells the operator how
 * they ended. A modal question runs its own event loop, during which the settings window may go,
 * so the window is held in a QPointer and tested again before it is used. Catalogue work comes
 * back as a future continued on the application object. The factory reset is handed as a function
 * to SettingsDataResetDialog, which starts it once confirmed and reads its text answer. A setup
 * relaunch and a finished factory reset both end in leaveForSetup, while the catalogue actions
 * leave the window open.
 */
#include "views/settings/settings_data_local_actions.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtConcurrent>

#include "core/utils/exception_text.h"
#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "providers/auth_provider.h"
#include "providers/cart_provider.h"
#include "providers/catalog_provider.h"
#include "providers/settings_provider.h"
#include "views/settings/settings_data_confirm_dialog.h"
#include "views/settings/settings_data_reload.h"
#include "views/settings/settings_data_reset_dialog.h"
#include "views/settings/settings_dialog.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

// Guards the notices of work that ends later. The QPointer turns null when the window is deleted,
// and a window that was closed but still exists fails the isVisible test, so neither gets a
// notice.
bool shown(const QPointer<QuillonSettingsDialog>& dialog)
{
    return dialog && dialog->isVisible();
}

// The root shows the setup wizard in place of every screen once setup is not completed; the
// window goes without putting its previews back over the new settings.
void leaveForSetup(QuillonSettingsDialog& dialog)
{
    dialog.markSaved();
    dialog.accept();
}

QString reasonOf(const std::exception& error)
{
    return exceptionText(error);
}

} // namespace

namespace SettingsDataLocal {

// Asks, resets the setup through the settings provider, and leaves the window only when that
// succeeded. On failure the window stays open with the provider's reason, which also goes to the
// log.
void relaunchSetup(QuillonSettingsDialog& dialog)
{
    QPointer<QuillonSettingsDialog> self(&dialog);
    if (!SettingsDataConfirmDialog::ask(dialog, { QStringLiteral("Relancer l'Assistant de Configuration"),
                                                  QStringLiteral("Voulez-vous réouvrir l'assistant de première configuration de la caisse ? "
                                                                 "Vos articles et ventes locaux seront conservés."),
                                                  QStringLiteral("Ouvrir l'assistant"), QStringLiteral("settingsRelaunchSetupConfirm"),
                                                  AppTheme::accentOrangeOf(&dialog) })
        || !self)
        return;
    const SettingsResult result = dialog.settings().resetSetup();
    // Tested a second time because resetSetup may itself lead to the window being closed; from
    // here on the code uses self, not the dialog reference.
    if (!self)
        return;
    if (!result.success) {
        qWarning().noquote() << "[QuillonSettingsDialog] resetSetup failed:" << result.message;
        playError(self);
        self->showMessage(QStringLiteral("L'assistant de configuration n'a pas pu être relancé : ") + result.message, true, 5000);
        return;
    }
    leaveForSetup(*self);
}

void importDemoCatalogue(QuillonSettingsDialog& dialog)
{
    RootHolders* holders = RootHolders::of(&dialog);
    QPointer<QuillonSettingsDialog> self(&dialog);
    // The order of these tests matters: without holders no question is asked at all, and self is
    // read last because only the time spent in the question can have emptied it.
    if (!holders
        || !SettingsDataConfirmDialog::ask(dialog, { QStringLiteral("Importer le catalogue démo ?"),
                                                     QStringLiteral("Voulez-vous importer le catalogue de démonstration (articles d'exemple avec photos, "
                                                                    "catégories et codes-barres) ?\nVos articles existants ne seront pas écrasés."),
                                                     QStringLiteral("Importer"), QStringLiteral("settingsDemoCatalogueConfirm"),
                                                     AppTheme::primaryGreenOf(&dialog) })
        || !self)
        return;
    // On the application: the import's end is told, or logged, whatever went meanwhile.
    holders->catalog().seedShowcaseCatalog().then(qApp, [self] {
        if (shown(self))
            showNotice(self, QStringLiteral("Catalogue de démonstration importé avec succès."), NoticeTone::success, 4000);
    }).onFailed(qApp, [](const std::exception& error) { qWarning().noquote() << "[QuillonSettingsDialog] seedShowcaseCatalog failed:" << exceptionText(error); });
}

// Empties the cart at once, then deletes the articles through a future. The success notice names
// both, and a failed deletion is logged.
void clearCatalogue(QuillonSettingsDialog& dialog)
{
    RootHolders* holders = RootHolders::of(&dialog);
    QPointer<QuillonSettingsDialog> self(&dialog);
    if (!holders
        || !SettingsDataConfirmDialog::ask(dialog, { QStringLiteral("Vider tout le catalogue ?"),
                                                     QStringLiteral("Attention : Tous les articles enregistrés dans la caisse locale seront définitivement "
                                                                    "supprimés.\nL'historique des ventes et tickets sera conservé."),
                                                     QStringLiteral("Oui, tout supprimer"), QStringLiteral("settingsClearCatalogueConfirm"),
                                                     AppTheme::accentRedOf(&dialog) })
        || !self)
        return;
    // Cleared before the deletion starts, so that no cart line is left pointing at an article that
    // is going away.
    holders->cart().clearCart();
    holders->catalog().clearAllProducts().then(qApp, [self] {
        if (shown(self))
            showNotice(self, QStringLiteral("Le catalogue local et le panier actif ont été réinitialisés."), NoticeTone::warning, 4000);
    }).onFailed(qApp, [](const std::exception& error) { qWarning().noquote() << "[QuillonSettingsDialog] clearAllProducts failed:" << exceptionText(error); });
}

// Runs the reset inside the confirmation dialog. The file is emptied on a pool thread, then the
// settings and the holders follow on the interface thread, and the dialog is told the result as a
// string: empty for success, otherwise the reason to show.
void confirmAndResetEverything(QuillonSettingsDialog& dialog)
{
    RootHolders* holders = RootHolders::of(&dialog);
    if (!holders)
        return;
    QPointer<QuillonSettingsDialog> self(&dialog);
    QPointer<RootHolders> root(holders);
    QPointer<AuthProvider> auth(AuthProvider::of(&dialog));
    PosDatabase* database = &holders->database();
    // Declared outside the block so that the answer outlives the confirmation dialog, which is
    // destroyed before the settings window is left.
    bool confirmed = false;
    {
        SettingsDataResetDialog confirm([database, root, auth] {
            // The chain has to end in a string whatever happens. An exception left in the future
            // would skip the dialog's own continuation, and its busy page, which refuses to be
            // closed, would stay up; onFailed turns the exception into a reason instead.
            return QtConcurrent::run([database] { database->resetEverything(); })
                // On the application: the confirmation waits for this answer, and gets one
                // even when the holders went while the file was emptied.
                .then(qApp, [root, auth]() -> QString {
                    if (!root)
                        return {};
                    // Comes after the file was emptied and before the holders reload. If it fails,
                    // its message goes back to the dialog and no holder is reloaded.
                    const SettingsResult settings = root->settings().resetEverything();
                    if (!settings.success)
                        return settings.message;
                    // What the station shows again comes from the emptied file; a reload that
                    // fails leaves the others to run, and the setup wizard starts from nothing anyway.
                    SettingsDataReload::reloadHolders(*root, auth.data(), "reset", true);
                    return {};
                })
                .onFailed([](const std::exception& error) { return reasonOf(error); });
        }, &dialog);
        confirmed = confirm.exec() == QDialog::Accepted;
    }
    if (confirmed && self)
        leaveForSetup(*self);
}

} // namespace SettingsDataLocal
