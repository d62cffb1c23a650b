// The wizard's final save. Its order matters: the tenant database is chosen from the address
// and name saved first, and the administrator is stored in that database before the setup is
// marked complete, so that a station never ends up set up with nobody able to administer it.

#include "views/setup/setup_wizard_state.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFutureWatcher>
#include <QPointer>

#include "core/utils/exception_text.h"
#include "core/database/pos_database.h"
#include "core/network/lan_mesh_service.h"
#include "core/sync/dolibarr_sync_service.h"
#include "app/models/pos_user.h"
#include "providers/auth_provider.h"
#include "providers/catalog_provider.h"
#include "providers/settings_provider.h"

namespace {

const QString kFinishFailed = QStringLiteral("La configuration n'a pas pu être terminée : ");

// Runs `then` with the finished future unless `owner` is gone first (a watcher, not a
// continuation: a continuation whose context dies before the future ends is not allowed).
template <typename T, typename F>
void whenFinished(QObject* owner, const QFuture<T>& future, F then)
{
    auto* watcher = new QFutureWatcher<T>(owner);
    QObject::connect(watcher, &QFutureWatcherBase::finished, owner, [watcher, then] {
        watcher->deleteLater();
        then(watcher->future());
    });
    watcher->setFuture(future);
}

QString errorOf(const std::exception_ptr& error)
{
    return exceptionText(error, QStringLiteral("erreur inconnue"));
}

} // namespace

void SetupWizardState::_refuseFinish(const QString& message, int step)
{
    _d.finishing = false;
    _d.step = step;
    _notify();
    emit warning(message);
}

void SetupWizardState::_finishFailed(const QString& message)
{
    qWarning().noquote() << QStringLiteral("[SetupWizard] Setup not finished: ") + message;
    _d.finishing = false;
    _notify();
    emit failure(kFinishFailed + message);
}

// The administrator is stored before completeSetup marks the station set up: a save that stops
// after that mark would leave a station that opens the sales screen half set up, and the wizard
// would never come back. It comes back now, with its message.
void SetupWizardState::_finishFailedAfterCompletion(const QString& message)
{
    const SettingsResult undone = _services.settings->markSetupIncomplete();
    if (!undone.success)
        qWarning().noquote() << QStringLiteral("[SetupWizard] Setup not marked incomplete: ") + undone.message;
    _finishFailed(message);
}

void SetupWizardState::finishSetup()
{
    if (_d.finishing || _d.testRunning)
        return;
    if (_d.erpMode) {
        if (_d.serverUrl.trimmed().isEmpty() || _d.apiKey.trimmed().isEmpty()) {
            _refuseFinish(QStringLiteral("Veuillez renseigner l'URL et la clé API de votre serveur Kavri (Dolibarr)."), 0);
            return;
        }
        if (_d.lastTest != SetupTestResult::success) {
            // The test's status message, on the server step, says why it failed.
            testAndFetchServerData().then(qApp, [self = QPointer<SetupWizardState>(this)](bool ok) {
                if (self && ok && self->_shown())
                    self->_finishAfterChecks();
            });
            return;
        }
    }
    _finishAfterChecks();
}

void SetupWizardState::_finishAfterChecks()
{
    if (_d.storeName.trimmed().isEmpty()) {
        if (!_d.erpMode) {
            _refuseFinish(QStringLiteral("Veuillez renseigner le nom de votre magasin / enseigne."), 1);
            return;
        }
        _d.storeName = QStringLiteral("Mon Magasin Kavri");
    }
    if (const std::optional<QString> refusal = validateAdminStep()) {
        _refuseFinish(*refusal, 1);
        return;
    }
    if (const std::optional<QString> refusal = validateNetworkStep()) {
        _refuseFinish(*refusal, 1);
        return;
    }

    SettingsProvider& settings = *_services.settings;
    AuthProvider* auth = _services.auth;
    _d.finishing = true;
    _d.progressMessage = _d.erpMode ? QStringLiteral("Préparation de votre espace isolé Kavri POS...")
                                    : QStringLiteral("Initialisation de votre caisse autonome...");
    _notify();

    try {
        // A first setup has no "set up" mark yet, and the shop's name alone counts as set up at
        // the next start: the mark is written as not set up before the name, so that a finish
        // stopping between the two brings the wizard back.
        if (!settings.isSetupCompleted()) {
            const SettingsResult marked = settings.markSetupIncomplete();
            if (!marked.success) {
                _finishFailed(marked.message);
                return;
            }
        }
        const QString storeName = _d.storeName.trimmed();
        const QString patente = _d.patenteField.trimmed().isEmpty() ? _d.patenteValue : _d.patenteField.trimmed();
        SettingsUpdate identity;
        identity.companyName = storeName;
        identity.companyPatente = patente;
        identity.dolibarrUrl = _d.erpMode ? DolibarrSyncService::normalizeDolibarrUrl(_d.serverUrl) : QString();
        identity.allowLanHttp = _d.allowLanHttp;
        const SettingsResult saved = settings.saveSettings(identity);
        if (!saved.success) {
            _finishFailed(saved.message);
            return;
        }

        try {
            _services.database->switchTenantDatabase(settings.activeTenantSlug());
        } catch (const std::exception& error) {
            // SQLite says why in English: the log keeps its words, the cashier reads French.
            qWarning().noquote() << QStringLiteral("[SetupWizard] Tenant database not opened: ") + QString::fromUtf8(error.what());
            _finishFailed(QStringLiteral("la base de données du magasin n'a pas pu être ouverte (dossier protégé, disque plein ou fichier "
                                         "endommagé)."));
            return;
        }
        if (_d.erpMode && _shown()) {
            _d.progressMessage = QStringLiteral("Récupération des catégories, articles, stocks et clients depuis Kavri...");
            _notify();
        }

        // The operators of the tenant now open; the administrator's PIN is judged against them.
        const QString pin = _d.adminPin.trimmed();
        if (auth) {
            auth->reloadUsers();
            // An empty list from a failed read hides the shop's operators: no administrator is
            // made over them, and the root view says why in place of the wizard.
            if (auth->usersReadError()) {
                _finishFailed(QStringLiteral("les opérateurs de ce magasin n'ont pas pu être lus ; aucun administrateur n'a été créé."));
                return;
            }
            if (const std::optional<QString> refusal = validateAdminStep()) {
                _refuseFinish(*refusal, 1);
                return;
            }
            if (!pin.isEmpty()) {
                std::optional<PosUser> created;
                const std::optional<qint64> ownId = _ownAdminId();
                for (const PosUser& user : auth->users())
                    if (ownId && user.id == *ownId)
                        created = user;
                const QString typedName = _d.adminName.trimmed();
                const QString name = typedName.isEmpty() ? QStringLiteral("Administrateur") : typedName;
                if (!created) {
                    _createdAdminId = auth->createInitialAdmin(_d.adminName, pin).id;
                    _createdAdminTenant = _services.database->activeTenantSlug();
                } else if (!created->verifyPin(pin) || created->name != name) {
                    // A finish that failed after storing the administrator, run again with another
                    // PIN or another name: the summary shown is what the administrator becomes.
                    PosUser changed = created->verifyPin(pin) ? *created : created->withNewPin(pin);
                    changed.name = name;
                    auth->saveUser(changed);
                }
            }
            if (auth->needsInitialAdminSetup()) {
                _finishFailed(QStringLiteral("aucun administrateur actif n'a pu être enregistré."));
                return;
            }
        }

        const bool hospitality = _d.isHospitality();
        const QString station = _d.stationName.trimmed();
        SettingsProvider::SetupAnswers answers;
        answers.companyName = storeName;
        answers.companyAddress = _d.address;
        answers.companyPhone = _d.phone;
        answers.companyIce = _d.ice;
        answers.companyEmail = _d.email;
        answers.companyRc = _d.rc;
        answers.companyIf = _d.ifNumber;
        answers.companyPatente = patente;
        answers.stationName = station.isEmpty() ? QStringLiteral("Caisse Principale") : station;
        answers.currency = _d.currency;
        answers.operatingMode = _d.mode;
        answers.deviceRole = hospitality ? _d.role : DeviceRole::masterPos;
        answers.masterServerIp = hospitality && _d.role != DeviceRole::masterPos ? _d.masterIp.trimmed() : QString();
        answers.useFloorPlans = hospitality && _d.floorPlan;
        answers.quickBarCashMode = hospitality && _d.quickCafe;
        answers.payFirstFastFoodMode = hospitality && _d.payFirst;
        answers.isVatDisabled = _d.vatDisabled;
        answers.removeVatForPassager = _d.vatDisabled;
        // The draft only holds 0 when "0% (Exonéré)" was chosen: that choice is kept, not
        // replaced by the normal rate.
        answers.defaultVatRate = _d.vatRate >= 0 ? _d.vatRate : 20.0;
        answers.paperWidth = _d.paperWidth;
        answers.autoCut = _d.autoCut;
        answers.cashDrawerEnabled = _d.cashDrawer;
        answers.soundsEnabled = _d.sounds;
        answers.launchOnStartup = _d.startAtLogin;
        answers.allowLanHttp = _d.allowLanHttp;
        answers.isDolibarrEnabled = _d.erpMode;
        answers.dolibarrUrl = _d.serverUrl;
        answers.dolibarrApiKey = _d.apiKey;
        answers.warehouses = _d.warehouses;
        answers.bankAccounts = _d.bankAccounts;
        answers.selectedWarehouseId = _d.warehouseId;
        answers.selectedCashAccountId = _d.cashAccountId;
        answers.selectedCardAccountId = _d.cardAccountId;
        answers.syncNow = true;

        // A secondary joins its master before the mark, which the first ERP synchronisation can
        // follow by minutes: closed meanwhile, it would start set up with no pairing code, and no
        // screen types one on a set-up till.
        _joinMasterWhenSecondary();

        // Marking the setup complete may replace the wizard by the sales screen at once; the
        // steps after it still run.
        whenFinished(this, settings.completeSetup(answers), [this](const QFuture<SettingsResult>& done) {
            try {
                const SettingsResult result = done.isCanceled() || done.resultCount() == 0 ? SettingsResult{false, QStringLiteral("interrompu.")}
                                                                                          : done.result();
                if (!result.success)
                    _finishFailedAfterCompletion(result.message);
                else
                    _finishLastSteps();
            } catch (...) {
                _finishFailedAfterCompletion(errorOf(std::current_exception()));
            }
        });
    } catch (const std::exception& error) {
        _finishFailed(QString::fromUtf8(error.what()));
    }
}

void SetupWizardState::_finishLastSteps()
{
    SettingsProvider& settings = *_services.settings;
    try {
        SettingsResult preset;
        if (_d.mode == PosOperatingMode::fastFood) {
            SettingsUpdate update;
            update.posOperatingMode = PosOperatingMode::fastFood;
            update.posLayoutMode = QStringLiteral("visual");
            update.useFloorPlans = _d.floorPlan;
            update.payFirstFastFoodMode = _d.payFirst;
            preset = settings.saveSettings(update);
        } else {
            preset = settings.applyMetierPreset(businessModeOf(_d.mode));
            if (preset.success && _d.mode == PosOperatingMode::restaurant) {
                // The wizard's choices win over the preset's.
                SettingsUpdate update;
                update.useFloorPlans = _d.floorPlan;
                update.payFirstFastFoodMode = _d.payFirst;
                preset = settings.saveSettings(update);
            }
        }
        if (!preset.success) {
            _finishFailedAfterCompletion(preset.message);
            return;
        }
    } catch (const std::exception& error) {
        _finishFailedAfterCompletion(QString::fromUtf8(error.what()));
        return;
    }
    // Everything is stored; the catalogue only remains to be read.
    _ranThrough = true;

    if (_shown()) {
        _d.progressMessage = QStringLiteral("Chargement du catalogue dans la caisse...");
        _notify();
    }
    const auto done = [this] {
        if (_shown())
            emit finished();
        // Also when hidden: the root keeps this page and shows it again if the administrator
        // goes away, and it must not come back busy.
        _d.finishing = false;
        _notify();
    };
    CatalogProvider* catalog = _services.catalog ? _services.catalog() : nullptr;
    if (!catalog) {
        done();
        return;
    }
    whenFinished(this, catalog->loadCatalog(), [this, done](QFuture<void> loaded) {
        try {
            loaded.waitForFinished();
            done();
        } catch (...) {
            _finishFailed(errorOf(std::current_exception()));
        }
    });
}

void SetupWizardState::_joinMasterWhenSecondary()
{
    if (!_services.mesh || !_d.isHospitality() || _d.role == DeviceRole::masterPos)
        return;
    // The station started as a master before it was set up; a secondary till must not go on
    // answering as a second master until the next start, so it becomes the master's client now.
    LanMeshService& mesh = *_services.mesh;
    const QString ip = _d.masterIp.trimmed();
    mesh.stopMasterServer();
    mesh.stopClient();
    mesh.startClient(ip.isEmpty() ? std::nullopt : std::optional<QString>(ip), _d.pairingCode.trimmed());
}
