/*
 * Holds the wizard's answers in one drafts structure and moves it through steps 0 to 3. Edits
 * write the drafts and then emit changed(), while refusals go out through warning() and failure().
 * Step 0 in ERP mode is left only after a successful connection test, whose answer also fills in
 * the shop's identity, warehouses and accounts. That test is asynchronous, so its continuations
 * check that the state still exists, is still shown and still has the inputs that were sent. The
 * drafts are seeded from the settings at construction and again by startOver().
 */
#include "views/setup/setup_wizard_state.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <QCoreApplication>
#include <QPointer>

#include "core/database/pos_database.h"
#include "core/services/admin_recovery_service.h"
#include "core/services/sound_service.h"
#include "core/sync/dolibarr_sync_service.h"
#include "app/models/pos_user.h"
#include "providers/auth_provider.h"
#include "providers/settings_provider.h"

namespace {

// Compares VAT rates with a tolerance, since a rate held as a double may not be exactly 20.0 or
// 10.0.
bool near(double a, double b)
{
    return std::abs(a - b) < 0.001;
}

} // namespace

SetupWizardState::SetupWizardState(SetupWizardServices services, std::function<bool()> isShown, QObject* parent)
    : QObject(parent)
    , _services(services)
    , _isShown(std::move(isShown))
{
    // Must come before _preload(), which dereferences the settings. The authentication state, the
    // catalogue and the mesh service are not checked here, so code using them has to allow for
    // their absence, as validateAdminStep() does.
    if (!_services.settings || !_services.database || !_services.erp || !_services.sounds || !_services.recovery)
        throw std::invalid_argument("SetupWizardState: the settings, database, ERP, sounds and recovery services are required");
    _preload();
}

// Expects freshly constructed drafts: a few fields are written only under a condition and
// otherwise keep their default.
void SetupWizardState::_preload()
{
    const SettingsProvider& s = *_services.settings;
    // Both halves are needed to start in ERP mode. An address stored without a key leaves the
    // wizard offline with both fields blank.
    const bool stored = !s.dolibarrUrl().trimmed().isEmpty() && !s.dolibarrApiKey().trimmed().isEmpty();
    _d.erpMode = stored;
    _d.serverFromSettings = stored;
    if (stored) {
        _d.serverUrl = s.dolibarrUrl();
        _d.apiKey = s.dolibarrApiKey();
    }
    _d.allowLanHttp = s.allowLanHttp();
    // Shown again over a shop already named (a setup stopped half-way, or no administrator left
    // to read), the wizard keeps its identity: a name typed anew would open another, empty
    // database for the shop, and blank fields would wipe its ICE and address from the tickets.
    _d.storeName = s.companyName();
    _d.address = s.companyAddress();
    _d.phone = s.companyPhone();
    _d.ice = s.companyIce();
    // Until a setup has completed, the mode stays at the drafts' default, retail, whatever the
    // settings report.
    if (s.isSetupCompleted())
        _d.mode = s.posOperatingMode();
    if (!s.companyPatente().isEmpty())
        _d.patenteField = s.companyPatente();
    _d.patenteValue = s.companyPatente();
    _d.email = s.companyEmail();
    _d.rc = s.companyRc();
    _d.ifNumber = s.companyIf();
    // The stored currency is normalised, so " mad " becomes "MAD", and a blank one becomes "DH".
    const QString currency = s.currency().trimmed().toUpper();
    _d.currency = currency.isEmpty() ? QStringLiteral("DH") : currency;
    _d.vatDisabled = s.isVatDisabled();
    // A stored rate of zero or less counts as unset and gives 20.
    _d.vatRate = s.defaultVatRate() > 0 ? s.defaultVatRate() : 20.0;
    _d.role = s.deviceRole();
    _d.masterIp = s.masterServerIp();
    _d.floorPlan = s.useFloorPlans();
    _d.quickCafe = s.quickBarCashMode();
    _d.payFirst = s.payFirstFastFoodMode();
}

// The drafts are replaced whole before _preload() runs, so lists, PIN, recovery code and test
// result from the previous run all go. Forgetting the created administrator means its PIN is
// checked like any other user's.
void SetupWizardState::startOver()
{
    _d = SetupWizardDrafts{};
    _createdAdminId.reset();
    _createdAdminTenant.clear();
    _ranThrough = false;
    _preload();
    _notify();
}

// Runs the change on the drafts in place and notifies once, however many fields it touches. It
// does not reset the test result, so the address and the key must go through editServerUrl() and
// editApiKey().
void SetupWizardState::update(const std::function<void(SetupWizardDrafts&)>& change)
{
    change(_d);
    _notify();
}

void SetupWizardState::_click()
{
    _services.sounds->playClick();
}

void SetupWizardState::editServerUrl(const QString& text)
{
    // Text equal to the draft is ignored, so handing the stored address back, for instance after a
    // test has normalised it, does not wipe the test result.
    if (text == _d.serverUrl)
        return;
    _d.serverUrl = text;
    _d.serverFromSettings = false;
    // A success belongs to the exact address and key tested. Left in place, it would let next()
    // skip the test for the new address.
    _d.lastTest = SetupTestResult::none;
    _notify();
}

void SetupWizardState::editApiKey(const QString& text)
{
    if (text == _d.apiKey)
        return;
    _d.apiKey = text;
    _d.serverFromSettings = false;
    _d.lastTest = SetupTestResult::none;
    _notify();
}

// Keeps the text as typed for the field and a trimmed copy as the value, so spaces do not
// disappear under the cursor.
void SetupWizardState::editPatente(const QString& text)
{
    _d.patenteField = text;
    _d.patenteValue = text.trimmed();
    _notify();
}

// Writes only this one switch. When saving fails, the message goes out through failure() and the
// draft keeps the chosen value.
void SetupWizardState::_saveAllowLanHttp()
{
    SettingsUpdate update;
    update.allowLanHttp = _d.allowLanHttp;
    const SettingsResult saved = _services.settings->saveSettings(update);
    if (!saved.success)
        emit failure(saved.message);
}

void SetupWizardState::setAllowLanHttp(bool allowed, bool fromServerCard)
{
    if (allowed == _d.allowLanHttp)
        return;
    _d.allowLanHttp = allowed;
    // A test passed over plain HTTP on the LAN no longer holds once that is refused: the step
    // is tested again, as after a change of the address or the key.
    _d.lastTest = SetupTestResult::none;
    _notify();
    _saveAllowLanHttp();
    if (fromServerCard && allowed && _shown())
        testAndFetchServerData();
}

// The last test result is kept, so going offline and back to ERP with the same address and key
// needs no second test.
void SetupWizardState::chooseErpMode(bool erp)
{
    if (erp == _d.erpMode)
        return;
    _click();
    _d.erpMode = erp;
    _notify();
}

void SetupWizardState::applyOperatingModeDefaults(PosOperatingMode mode)
{
    // Choosing the current mode again does nothing, so switches changed by hand since then are not
    // reset to the mode's defaults.
    if (mode == _d.mode)
        return;
    _click();
    _d.mode = mode;
    if (mode == PosOperatingMode::restaurant || mode == PosOperatingMode::fastFood) {
        _d.floorPlan = mode == PosOperatingMode::restaurant;
        _d.payFirst = mode == PosOperatingMode::fastFood;
        // Only the other family's default rate is swapped. From retail at 20, restaurant gives 10
        // and going back gives 20 again; a rate of 14 stays 14 both ways.
        if (near(_d.vatRate, 20.0))
            _d.vatRate = 10.0;
    } else {
        // Outside hospitality, validateNetworkStep() does not look at the pairing code, so the
        // role goes back to the master till together with the restaurant switches.
        _d.floorPlan = false;
        _d.quickCafe = false;
        _d.payFirst = false;
        _d.role = DeviceRole::masterPos;
        if (near(_d.vatRate, 10.0))
            _d.vatRate = 20.0;
    }
    _notify();
}

std::optional<qint64> SetupWizardState::_ownAdminId() const
{
    if (!_createdAdminId || _services.database->activeTenantSlug() != _createdAdminTenant)
        return std::nullopt;
    return _createdAdminId;
}

std::optional<QString> SetupWizardState::validateAdminStep() const
{
    const QString pin = _d.adminPin.trimmed();
    AuthProvider* auth = _services.auth;
    // An empty PIN is refused only while the till still needs its first administrator. Otherwise
    // it passes all the checks below.
    if (auth && auth->needsInitialAdminSetup() && pin.isEmpty())
        return QStringLiteral("Veuillez définir un code PIN Administrateur sécurisé pour cette caisse.");
    if (!pin.isEmpty() && PosUser::isWeakPin(pin))
        return QStringLiteral("Code PIN trop faible ou interdit (évitez 1234, 0000, 1111, 5678). Choisissez au moins 4 chiffres.");
    // The administrator could not be stored with a PIN someone already has: say so here, before
    // anything is saved.
    if (!pin.isEmpty() && auth) {
        // The administrator this wizard already stored is passed along, so that repeating the
        // finish does not report its own PIN as taken.
        if (const std::optional<PosUser> holder = auth->findConflictingPinUser(pin, _ownAdminId())) {
            return QStringLiteral("Ce code PIN est déjà utilisé par un autre utilisateur (\"%1\"). "
                                  "Chaque opérateur doit avoir un code PIN unique.")
                .arg(holder->name);
        }
    }
    return std::nullopt;
}

// Applies only to a secondary till in restaurant or fast-food mode. There " 123456 " passes
// because it is trimmed first, while "12345" is refused.
std::optional<QString> SetupWizardState::validateNetworkStep() const
{
    const QString code = _d.pairingCode.trimmed();
    // Left empty, the master is asked without a code (it may not require one); a partial code
    // could only be refused by the master later, out of the operator's sight.
    if (_d.isHospitality() && _d.role != DeviceRole::masterPos && !code.isEmpty()
        && !QRegularExpression(QStringLiteral("^[0-9]{6}$")).match(code).hasMatch())
        return QStringLiteral("Le code PIN LAN affiché sur la Caisse Principale comporte 6 chiffres.");
    return std::nullopt;
}

void SetupWizardState::back()
{
    // While a test or the finish runs, the step must stay put: the continuation in next() relies
    // on it.
    if (_d.busy() || _d.step == 0)
        return;
    _click();
    --_d.step;
    _notify();
}

// The direct way from step 0 to step 1. Unlike next(), it neither starts a test nor warns; it does
// nothing until the wizard is offline or the test has succeeded.
void SetupWizardState::continueToProfile()
{
    if (_d.busy() || _d.step != 0 || !_d.canContinueToProfile())
        return;
    _click();
    _d.step = 1;
    _notify();
}

// Steps 0 and 1 have checks, step 2 is left freely, and step 3 is not left from here. Each refusal
// returns before the step changes.
void SetupWizardState::next()
{
    if (_d.busy() || _d.step >= 3)
        return;
    _click();
    if (_d.step == 0 && _d.erpMode) {
        if (_d.serverUrl.trimmed().isEmpty() || _d.apiKey.trimmed().isEmpty()) {
            emit warning(QStringLiteral("Veuillez saisir l'URL et la clé API du serveur Kavri, ou choisir le Mode Hors-Ligne."));
            return;
        }
        if (_d.lastTest != SetupTestResult::success) {
            // The move to step 1 waits for the answer, so this call returns with the step
            // unchanged. The continuation checks the step again and sets it to 1 rather than
            // incrementing it, so a wizard that has moved meanwhile is not pushed further.
            testAndFetchServerData().then(qApp, [self = QPointer<SetupWizardState>(this)](bool ok) {
                if (self && ok && self->_shown() && self->_d.step == 0) {
                    self->_d.step = 1;
                    self->_notify();
                }
            });
            return;
        }
    }
    if (_d.step == 1) {
        if (_d.storeName.trimmed().isEmpty()) {
            emit warning(QStringLiteral("Veuillez renseigner le nom de votre magasin / enseigne."));
            return;
        }
        if (const std::optional<QString> refusal = validateAdminStep()) {
            emit warning(*refusal);
            return;
        }
        if (const std::optional<QString> refusal = validateNetworkStep()) {
            emit warning(*refusal);
            return;
        }
    }
    if (!_shown())
        return;
    ++_d.step;
    _notify();
}

// Removes the suffix in any letter case: "host/API/index.php" gives "host". Text ending
// differently, even by one trailing slash, comes back unchanged.
QString SetupWizardState::urlWithoutApiPath(const QString& url)
{
    QString text = url;
    if (text.endsWith(QStringLiteral("/api/index.php"), Qt::CaseInsensitive))
        text.chop(int(qstrlen("/api/index.php")));
    return text;
}

// The future gives true only when the server's data was applied. Refusals before the request
// return a ready false, so callers can chain on the result in every case.
QFuture<bool> SetupWizardState::testAndFetchServerData()
{
    const QString url = _d.serverUrl.trimmed();
    const QString key = _d.apiKey.trimmed();
    const auto failed = [this](const QString& message) {
        _d.lastTest = SetupTestResult::failure;
        _d.statusMessage = message;
        _notify();
        return QtFuture::makeReadyFuture(false);
    };
    if (url.isEmpty() || key.isEmpty())
        return failed(QStringLiteral("Veuillez saisir l'URL du serveur Kavri et la clé API"));
    if (const std::optional<QString> refusal = DolibarrSyncService::validateDolibarrUrl(url, _d.allowLanHttp))
        return failed(*refusal);

    const QString normalized = DolibarrSyncService::normalizeDolibarrUrl(url);
    // The normalised address has to go into the draft, because the answer is compared with it.
    // Otherwise any address altered by normalising would look changed and its answer would be
    // dropped.
    _d.serverUrl = normalized;
    // Makes busy() true, which blocks next(), back() and continueToProfile() until the answer
    // clears it.
    _d.testRunning = true;
    _d.lastTest = SetupTestResult::none;
    _d.statusMessage = QStringLiteral("Connexion au serveur Kavri & récupération des données...");
    _notify();
    _saveAllowLanHttp();

    DolibarrSyncService& erp = *_services.erp;
    // The state may be gone when the answer comes: the continuations hang on the application.
    QPointer<SetupWizardState> self(this);
    // Captured by value so the answer can be matched against the switch as it was when the request
    // left.
    const bool lan = _d.allowLanHttp;
    return erp.fetchCompanyAndServerInfo(normalized, key, lan)
        .then(qApp,
              [self, normalized, key, lan](const DolibarrConnectionResult& result) {
                  if (!self || !self->_shown())
                      return false;
                  SetupWizardDrafts& d = self->_d;
                  d.testRunning = false;
                  // An address or a key changed while the server was being asked: the answer is
                  // the old one's, and would pass an address nobody tested (and put the old key back).
                  if (!d.erpMode || d.serverUrl.trimmed() != normalized || d.apiKey.trimmed() != key || d.allowLanHttp != lan) {
                      d.lastTest = SetupTestResult::none;
                      d.statusMessage = d.erpMode ? QStringLiteral("L'adresse ou la clé a changé pendant la vérification : vérifiez à nouveau.") : QString();
                      self->_notify();
                      return false;
                  }
                  if (!result.info) {
                      d.lastTest = SetupTestResult::failure;
                      d.statusMessage = result.refusal.value_or(QStringLiteral("Échec de connexion : vérifiez l'URL du serveur et la clé API"));
                      self->_notify();
                      return false;
                  }
                  self->_applyServerInfo(*result.info, normalized);
                  self->_notify();
                  return true;
              })
        .onCanceled(qApp, [self] {
            // A cancelled fetch skips the continuation above, so the running flag is cleared here;
            // otherwise navigation would stay blocked.
            if (!self)
                return false;
            self->_d.testRunning = false;
            self->_d.lastTest = SetupTestResult::failure;
            self->_d.statusMessage = QStringLiteral("Échec de connexion : vérifiez l'URL du serveur et la clé API");
            self->_notify();
            return false;
        });
}

void SetupWizardState::_applyServerInfo(const DolibarrServerInfo& info, const QString& server)
{
    // Ids chosen in another server's lists name other accounts here (each ERP numbers its own
    // from 1): a cash account of the first would book this one's payments to a bank.
    if (server != _d.importedFrom) {
        _d.warehouseId.reset();
        _d.cashAccountId.reset();
        _d.cardAccountId.reset();
        _d.importedFrom = server;
    }
    _d.lastTest = SetupTestResult::success;
    // An empty answer keeps what was typed or preloaded, so a server with no phone on record does
    // not erase the shop's.
    const auto fill = [](QString& draft, const QString& value) {
        if (!value.isEmpty())
            draft = value;
    };
    fill(_d.apiKey, info.resolvedApiKey);
    fill(_d.storeName, info.companyName);
    fill(_d.address, info.companyAddress);
    fill(_d.phone, info.companyPhone);
    fill(_d.ice, info.companyIce);
    fill(_d.patenteField, info.companyPatente);
    // These three follow the server even when it sends them empty, unlike the fields filled above.
    _d.email = info.companyEmail;
    _d.rc = info.companyRc;
    _d.ifNumber = info.companyIf;
    _d.patenteValue = info.companyPatente.isEmpty() ? _d.patenteField.trimmed() : info.companyPatente;

    _d.warehouses = info.warehouses;
    _d.bankAccounts = info.bankAccounts;
    // An id the server no longer lists (the warehouse deleted, another entity's key) is chosen again.
    const auto listed = [](const auto& list, const std::optional<qint64>& id) {
        return id && std::any_of(list.begin(), list.end(), [&id](const auto& entry) { return entry.id == *id; });
    };
    // Stale ids must be dropped before the defaults are chosen, since a default is given only
    // where no id remains. With warehouses 3 and 7 listed, a chosen 7 is kept, while a chosen 9 is
    // cleared and becomes 3.
    if (!listed(_d.warehouses, _d.warehouseId))
        _d.warehouseId.reset();
    if (!listed(_d.bankAccounts, _d.cashAccountId))
        _d.cashAccountId.reset();
    if (!listed(_d.bankAccounts, _d.cardAccountId))
        _d.cardAccountId.reset();
    if (!_d.warehouses.empty() && !_d.warehouseId)
        _d.warehouseId = _d.warehouses.front().id;
    if (!_d.bankAccounts.empty()) {
        // Finds the first account of the wanted kind, or the first of all when there is none. With
        // bank account 1 and cash account 2, cash gets 2 and card gets 1; with account 1 alone,
        // both get 1. The list must not be empty.
        const auto first = [this](bool cash) -> qint64 {
            for (const DolibarrBankAccount& account : _d.bankAccounts)
                if (account.isCashAccount() == cash)
                    return account.id;
            return _d.bankAccounts.front().id;
        };
        if (!_d.cashAccountId)
            _d.cashAccountId = first(true);
        if (!_d.cardAccountId)
            _d.cardAccountId = first(false);
    }

    QStringList parts;
    if (!info.companyName.isEmpty())
        parts.append(info.companyName);
    if (!info.warehouses.empty())
        parts.append(QString::number(info.warehouses.size()) + QStringLiteral(" entrepôt(s)"));
    if (!info.bankAccounts.empty())
        parts.append(QString::number(info.bankAccounts.size()) + QStringLiteral(" compte(s)"));
    // Only the parts the server supplied are joined, for example "Connecté : Boutique • 2
    // entrepôt(s)".
    _d.statusMessage = parts.isEmpty() ? QStringLiteral("Connexion réussie avec Kavri ERP !")
                                       : QStringLiteral("Connecté : ") + parts.join(QStringLiteral(" • "));
}

void SetupWizardState::generateAdminRecoveryCode()
{
    // The flag is set before the first notification, so a repeated request while a code is being
    // made is ignored and does not store a second one.
    if (_d.generatingCode)
        return;
    _click();
    _d.generatingCode = true;
    _notify();
    try {
        const QString code = _services.recovery->generateAndStoreRecoveryCode();
        if (!_shown())
            return;
        // The draft holds the readable code for display until startOver() replaces the drafts.
        _d.recoveryCode = code;
        _d.generatingCode = false;
        _notify();
    } catch (const std::exception& error) {
        if (!_shown())
            return;
        _d.generatingCode = false;
        _notify();
        emit failure(QStringLiteral("Impossible de générer le code de récupération : ") + QString::fromUtf8(error.what()));
    }
}
