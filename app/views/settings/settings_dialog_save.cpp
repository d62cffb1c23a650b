/*
 * Carries a press on the save button from pending user edits through permission and validation to
 * the store, then to the services that depend on the new values. The checks run before the
 * settings are written, and the first one to fail ends the press with the window still open. The
 * write step reports back through the saved flag rather than a return value, and the dialog closes
 * when that flag is set. The same flag keeps the preview rollback from undoing saved values.
 */
#include "views/settings/settings_dialog.h"

#include <exception>

#include <QDebug>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include "config/root_holders.h"
#include "core/database/catalog_store.h"
#include "core/database/pos_database.h"
#include "core/sync/dolibarr_sync_service.h"
#include "core/network/lan_mesh_service.h"
#include "core/services/kavri_locale_controller.h"
#include "providers/auth_provider.h"
#include "providers/catalog_provider.h"
#include "providers/settings_provider.h"
#include "providers/shift_provider.h"
#include "views/settings/settings_users_editor.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

void QuillonSettingsDialog::saveSettings()
{
    // A second press while a save runs would write the same values twice and ask twice.
    if (_saving || _settingsSaved)
        return;
    QPointer<QuillonSettingsDialog> self(this);
    // User edits are saved first, under their own step. They stay saved even if a later permission
    // or validation check stops the rest.
    if (!saveUsersStep() || !self)
        return;
    if (!_canChangeSettings) {
        // Someone who may manage users but not settings is done at this point when on the accounts
        // page. The settings draft is not written and no further approval is asked.
        if (_selectedNavIndex == kUsersTab && _userSubTab == 0) {
            _settingsSaved = true;
            playSuccess(this);
            // The notice goes on the parent because this window is about to close.
            if (QWidget* host = parentWidget())
                showNotice(host, QStringLiteral("Modifications utilisateurs enregistrées avec succès !"), NoticeTone::success, 4000);
            accept();
            return;
        }
        const bool granted = askChangeSettings(QStringLiteral("Autorisation requise pour enregistrer la configuration globale du POS."));
        if (!self || !isVisible() || !granted)
            return;
        _canChangeSettings = true;
    }
    if (!supervisorPinAcceptable() || !tabsAcceptSave())
        return;
    // The threshold is typed as text, so it is read into the draft before runSave builds the
    // update from it.
    _draft.readThresholdText();
    _saving = true;
    _save->setEnabled(false);
    _cancel->setEnabled(false);
    _close->setEnabled(false);
    runSave();
    // Guards the member writes below in case the dialog was destroyed while the save ran.
    if (!self)
        return;
    _saving = false;
    if (_settingsSaved) {
        // The parent is fetched before accept() so the success notice has a place to appear once
        // the dialog has closed.
        QWidget* host = parentWidget();
        accept();
        const QString message = _draft.catalogue.savedMessage(_vatChangedCount, _settings->isDolibarrEnabled());
        if (host)
            showNotice(host, message, NoticeTone::success, 4000);
        return;
    }
    // Reached when the save failed: the buttons come back so the user can correct the cause and
    // press again.
    _save->setEnabled(true);
    _cancel->setEnabled(true);
    _close->setEnabled(true);
}

// Returns true when there is nothing to save or the save worked. An account being created counts
// as pending if its page is showing or a PIN was typed; a blank creation form left behind on
// another tab does not block the save.
bool QuillonSettingsDialog::saveUsersStep()
{
    SettingsUsersEditor& editor = *_usersEditor;
    const bool pending = editor.isCreating() ? (_selectedNavIndex == kUsersTab && _userSubTab == 0) || !editor.pin().isEmpty()
                                             : editor.hasUnsavedUserChanges();
    return !pending || editor.saveUser(true);
}

bool QuillonSettingsDialog::tabsAcceptSave()
{
    // Each draft is asked up front, and the list order decides which refusal is shown. If both the
    // scale and the email drafts refuse, the scale message appears and the email one waits for the
    // next press.
    const QList<QPair<int, QString>> refusals = {
        { kSalesTab, _draft.sales.refusal(*_settings) },
        { kCatalogueTab, _draft.catalogue.refusal(*_settings) },
        { kScaleTab, _draft.scale.refusal(*_settings) },
        { kDisplayTab, _draft.display.refusal(*_settings) },
        { kEmailTab, _draft.email.refusal(*_settings) },
        { kPrintingTab, _draft.printing.refusal(*_settings) },
        { kDataTab, _draft.data.refusal(*_settings) },
        { kBackupsTab, _draft.backups.refusal(*_settings) },
        { kRestaurantTab, _draft.restaurant.refusal(*_settings) },
    };
    for (const auto& [tab, message] : refusals) {
        if (message.isEmpty())
            continue;
        playError(this);
        QPointer<QuillonSettingsDialog> self(this);
        // The tab is switched before the message is shown, so the user sees the fields it talks
        // about. Switching is skipped when already there.
        if (_selectedNavIndex != tab)
            showTab(tab);
        if (self)
            showMessage(message, true, 5000);
        return false;
    }
    return true;
}

// Judges a PIN only if it was edited in this dialog and is not blank. An existing PIN left
// untouched passes, and clearing the field passes too, since that turns the PIN off.
bool QuillonSettingsDialog::supervisorPinAcceptable()
{
    const QString pin = _draft.supervisorPin.trimmed();
    if (!_draft.supervisorPinEdited || pin.isEmpty() || !PosUser::isWeakPin(pin))
        return true;
    playError(this);
    QPointer<QuillonSettingsDialog> self(this);
    if (_selectedNavIndex != kUsersTab || _userSubTab != 1) {
        // The sub-tab is set before showTab so the security page holding the PIN field is the one
        // displayed.
        _userSubTab = 1;
        showTab(kUsersTab);
    }
    if (self)
        showMessage(QStringLiteral("Code PIN Superviseur faible ou invalide : saisissez 4 à 8 chiffres non triviaux (évitez 1234, 0000, 1111) ou laissez vide pour désactiver."),
                    true, 5000);
    return false;
}

// Writes the draft, then brings the rest of the application in line with it. The order matters:
// the store first, then the tenant database, then work on that database's articles and cashiers,
// and last the network role and the per-tab follow-ups. The saved flag is set at the very end, so
// an early return or an exception leaves it false.
void QuillonSettingsDialog::runSave()
{
    RootHolders* holders = RootHolders::of(this);
    AuthProvider* auth = AuthProvider::of(this);
    try {
        KavriLocaleController::instance().setLocaleCode(_draft.appLocaleCode);
        if (holders)
            _draft.data.beforeSave(*holders);
        const SettingsResult written = _settings->saveSettings(_draft.toUpdate());
        if (!written.success) {
            playError(this);
            QString reason = written.message;
            // The sentence adds its own full stop, so one at the end of the reason is dropped:
            // "Disque plein." reads "Disque plein. Vérifiez..." and not "Disque plein..
            // Vérifiez...".
            if (reason.endsWith(u'.'))
                reason.chop(1);
            showMessage(QStringLiteral("Les paramètres n'ont pas pu être enregistrés : ") + reason
                            + QStringLiteral(". Vérifiez l'espace disque puis réessayez."),
                        true, 5000);
            return;
        }
        if (holders)
            holders->mesh().broadcastSettingsSnapshot();
        // Against the open database, not the key as it was: a switch that failed at an earlier
        // press is made at the next one.
        const QString tenantAfter = _settings->activeTenantSlug();
        const QString slugAfter = PosDatabase::normalizeTenantSlug(tenantAfter);
        // An empty slug stands for "default", so an empty setting with the "default" database open
        // causes no switch.
        if (holders && (slugAfter.isEmpty() ? QStringLiteral("default") : slugAfter) != holders->database().activeTenantSlug()) {
            holders->database().switchTenantDatabase(tenantAfter);
            // Users, catalogue and shift were read from the previous database, so they are loaded
            // again after the switch. Catalogue and shift are reloaded when the holders report
            // having them.
            if (auth)
                auth->reloadUsers();
            if (holders->hasCatalog())
                holders->catalog().loadCatalog();
            if (holders->hasShift())
                holders->shift().loadActiveShift();
        }
        // While VAT is off, articles added since (an ERP pull, an import) are brought to 0 % too.
        _vatChangedCount = 0;
        if (holders && _draft.catalogue.appliesVatOnSave()) {
            const double rate = _draft.catalogue.vatRateToApply();
            // With a catalogue provider the rate goes through it. Otherwise the database is
            // updated directly, and the ERP queue is started here if any article changed. Both
            // paths leave the number of changed articles for the success message.
            if (holders->hasCatalog()) {
                _vatChangedCount = holders->catalog().applyGlobalVatRate(rate);
            } else {
                _vatChangedCount = int(holders->database().catalog().applyVatRateToAllProducts(rate).size());
                if (_vatChangedCount > 0 && _settings->isDolibarrEnabled())
                    holders->erp().processSyncQueueAsync();
            }
            // The first snapshot went out before the rates changed, so a second one follows when
            // at least one article was touched.
            if (_vatChangedCount > 0)
                holders->mesh().broadcastSettingsSnapshot();
        }
        // After the tenant switch: the rights go to the cashiers of the database now open.
        if (auth && _draft.cashierRulesChanged()) {
            auth->applyStoreCashierPolicies(_draft.managerPinRequiredOnVoidOrder, _draft.managerPinRequiredOnVoidItem,
                                            _draft.managerPinRequiredOnPriceChange, _draft.managerPinRequiredOnRefund,
                                            _draft.managerPinRequiredOnOpenDrawer);
        }
        if (holders && _draft.roleOrMasterChanged()) {
            LanMeshService& mesh = holders->mesh();
            const QString master = _draft.masterServerIp.trimmed();
            if (_draft.roleToStore() == DeviceRole::masterPos) {
                // Both roles are stopped before one is started, so a till that changes role does
                // not keep running the old one, and a changed master address takes effect through
                // a fresh client.
                mesh.stopClient();
                mesh.stopMasterServer();
                mesh.startMasterServer();
            } else {
                mesh.stopMasterServer();
                mesh.stopClient();
                // A blank address is passed as no address at all, not as an empty string.
                mesh.startClient(master.isEmpty() ? std::nullopt : std::optional<QString>(master));
            }
        }
        if (holders) {
            _draft.sales.afterSave(*holders);
            _draft.catalogue.afterSave(*holders);
            _draft.scale.afterSave(*holders);
            _draft.display.afterSave(*holders);
            _draft.email.afterSave(*holders);
            _draft.printing.afterSave(*holders);
            _draft.data.afterSave(*holders);
            _draft.backups.afterSave(*holders);
            _draft.restaurant.afterSave(*holders);
        }
    } catch (const std::exception& error) {
        // What was done before the failure stays done; the window stays open to try again.
        qWarning().noquote() << "[QuillonSettingsDialog] save failed:" << error.what();
        playError(this);
        showMessage(QStringLiteral("Enregistrement interrompu : ") + QString::fromUtf8(error.what()), true, 5000);
        return;
    }
    _settingsSaved = true;
    playSuccess(this);
}
