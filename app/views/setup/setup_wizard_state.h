#pragma once

#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "app/models/dolibarr_bank_account.h"
#include "app/models/dolibarr_warehouse.h"
#include "core/services/station_settings_enums.h"

class AdminRecoveryService;
class AuthProvider;
class CatalogProvider;
class DolibarrSyncService;
class LanMeshService;
class PosDatabase;
class SettingsProvider;
class SoundService;

enum class SetupTestResult { none, success, failure };

// Everything the wizard has been told so far. Nothing of it reaches the settings before the
// final save, except the LAN HTTP switch (saved at once) and the recovery code's hash.
struct SetupWizardDrafts {
    int step = 0; // 0 server, 1 store and administrator, 2 hardware, 3 summary

    bool erpMode = false;
    bool serverFromSettings = false;
    bool advancedOpen = false;
    bool apiKeyHidden = true;
    bool allowLanHttp = false;
    QString serverUrl;
    QString apiKey;
    bool testRunning = false;
    SetupTestResult lastTest = SetupTestResult::none;
    std::optional<QString> statusMessage;
    std::vector<DolibarrWarehouse> warehouses;
    std::vector<DolibarrBankAccount> bankAccounts;
    std::optional<qint64> warehouseId;
    std::optional<qint64> cashAccountId;
    std::optional<qint64> cardAccountId;
    // The server the lists and the ids chosen in them came from.
    QString importedFrom;

    QString storeName;
    QString address;
    QString phone;
    QString ice;
    QString patenteField;
    QString patenteValue;
    QString email;
    QString rc;
    QString ifNumber;
    QString stationName = QStringLiteral("Caisse Principale");
    QString adminName = QStringLiteral("Administrateur");
    QString adminPin;
    std::optional<QString> recoveryCode;
    bool generatingCode = false;

    QString currency = QStringLiteral("DH");
    bool vatDisabled = false;
    double vatRate = 20.0;
    PosOperatingMode mode = PosOperatingMode::retail;
    DeviceRole role = DeviceRole::masterPos;
    QString masterIp;
    // The master's six-digit code, typed on a secondary till; empty when the master asks none.
    QString pairingCode;
    bool floorPlan = false;
    bool quickCafe = false;
    bool payFirst = false;

    QString paperWidth = QStringLiteral("80mm");
    bool autoCut = true;
    bool cashDrawer = true;
    bool sounds = true;
    bool startAtLogin = true;

    bool finishing = false;
    QString progressMessage = QStringLiteral("Synchronisation des données en cours...");

    bool busy() const { return testRunning || finishing; }
    bool isHospitality() const { return mode == PosOperatingMode::restaurant || mode == PosOperatingMode::fastFood; }
    // The step may be left for the store step at once (offline, or the server answered).
    bool canContinueToProfile() const { return !erpMode || lastTest == SetupTestResult::success; }
};

// What the wizard works with. All must outlive the state; the authentication state may be null.
// What the wizard works with. The settings, the database, the ERP service, the sounds and the
// recovery code service are required and must outlive the wizard; without the authentication
// state no operator is created, and without the catalogue nothing is loaded at the end.
struct SetupWizardServices {
    SettingsProvider* settings = nullptr;
    AuthProvider* auth = nullptr;
    PosDatabase* database = nullptr;
    // Asked for at the end only: the root builds its catalogue on first use.
    std::function<CatalogProvider*()> catalog;
    DolibarrSyncService* erp = nullptr;
    SoundService* sounds = nullptr;
    AdminRecoveryService* recovery = nullptr;
    // Turned into a client of the master at the end when this till is set up as a secondary one.
    LanMeshService* mesh = nullptr;
};

// The setup wizard's state: the drafts, the step checks, the connection test and the final
// save. The screen draws it and calls it; every change emits changed(). An asynchronous step
// that ends after the wizard stopped being shown (isShown false) changes nothing visible.
//
// UI thread only.
class SetupWizardState : public QObject {
    Q_OBJECT

public:
    // Throws std::invalid_argument when a required service is missing.
    SetupWizardState(SetupWizardServices services, std::function<bool()> isShown, QObject* parent = nullptr);

    const SetupWizardDrafts& drafts() const { return _d; }
    // Any plain change of the drafts; notifies.
    void update(const std::function<void(SetupWizardDrafts&)>& change);

    // Drafts with a rule of their own.
    void editServerUrl(const QString& text);
    void editApiKey(const QString& text);
    void editPatente(const QString& text);
    // Saves allowLanHttp at once; from the server card, switching it on also runs the test.
    void setAllowLanHttp(bool allowed, bool fromServerCard);
    void chooseErpMode(bool erp);
    void applyOperatingModeDefaults(PosOperatingMode mode);

    // Navigation. next() runs the step's check first and says why it stays (warning()).
    void next();
    void back();
    void continueToProfile();

    // The message refusing the administrator's PIN, or none.
    std::optional<QString> validateAdminStep() const;
    // A pairing code typed on a secondary till is the master's six digits.
    std::optional<QString> validateNetworkStep() const;

    QFuture<bool> testAndFetchServerData();
    void generateAdminRecoveryCode();
    // The final save; ends with finished() when it ran through.
    void finishSetup();
    // The final save ran through. The root keeps the wizard's page: shown again (the setup run
    // again, or a factory reset) it must start over, as a new wizard would.
    bool hasRunThrough() const { return _ranThrough; }
    // Every draft back to what the settings give now; the administrator stored by the finish
    // that ran through is no longer this wizard's own.
    void startOver();

    static QString urlWithoutApiPath(const QString& url);

signals:
    void changed();
    // A refused step change or a refused finish: the amber warning.
    void warning(const QString& message);
    // A failure: the red message.
    void failure(const QString& message);
    void finished();

private:
    void _preload();
    void _notify() { emit changed(); }
    void _click();
    bool _shown() const { return _isShown && _isShown(); }
    void _applyServerInfo(const struct DolibarrServerInfo& info, const QString& server);
    void _saveAllowLanHttp();
    void _refuseFinish(const QString& message, int step);
    void _finishAfterChecks();
    void _finishFailed(const QString& message);
    void _finishFailedAfterCompletion(const QString& message);
    void _finishLastSteps();
    void _joinMasterWhenSecondary();
    // The administrator this wizard stored, when the tenant it stored it in is the one open.
    std::optional<qint64> _ownAdminId() const;

    SetupWizardServices _services;
    std::function<bool()> _isShown;
    SetupWizardDrafts _d;
    // The administrator this wizard stored, so that running the finish again does not take its
    // PIN for someone else's. Ids are the tenant's own: in another tenant the same id is another
    // operator.
    std::optional<qint64> _createdAdminId;
    QString _createdAdminTenant;
    bool _ranThrough = false;
};
