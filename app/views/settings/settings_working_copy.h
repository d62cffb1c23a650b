#pragma once

#include <QString>

#include "core/services/station_settings_enums.h"
#include "providers/settings_provider_update.h"

class KavriLocaleController;
class SettingsProvider;

// What the settings window edits before "Enregistrer": one value per setting its tabs show,
// named after the argument of SettingsProvider::saveSettings it feeds, and the values as they
// were at opening that the save compares against. Only the tabs this window offers have
// values here, so a save writes their settings and leaves every other one as stored.
struct SettingsWorkingCopy {
    // General tab: identity and station.
    QString companyName;
    QString companyAddress;
    QString companyPhone;
    QString companyEmail;
    QString companyIce;
    QString companyRc;
    QString companyIf;
    QString companyPatente;
    QString stationName;
    QString stationCode;
    QString masterServerIp;
    bool multiLaneSyncViaMaster = true;
    bool shareParkedOrdersAcrossLanes = true;
    bool strictOfflineVoucherBlock = true;
    QString currency = QStringLiteral("DH");
    bool barcodeScannerEnabled = true;
    bool cashDrawerEnabled = true;
    bool launchOnStartup = false;
    // Previewed live: the store already holds them while the window is open.
    bool isDarkMode = true;
    QString appLocaleCode = QStringLiteral("fr");
    PosOperatingMode posOperatingMode = PosOperatingMode::retail;
    // masterPos or secondaryPos only.
    DeviceRole deviceRole = DeviceRole::masterPos;
    // Set by the business-mode cards.
    bool useFloorPlans = false;
    bool payFirstFastFoodMode = false;
    bool keepKitchenOrderAfterPayment = true;
    bool autoSendToKitchenOnPayment = true;
    bool autoPrintKitchenTicketOnPayment = true;
    bool showDineInCounterOnTv = true;
    bool showPaidBadgeOnKds = true;

    // As loaded.
    bool _initialDarkMode = true;
    QString _initialLocaleCode = QStringLiteral("fr");
    DeviceRole _initialDeviceRole = DeviceRole::masterPos;
    QString _initialMasterServerIp;

    // The stored values; the language is the controller's once it has loaded, else the store's.
    static SettingsWorkingCopy load(const SettingsProvider& settings, const KavriLocaleController& locale);
    // The values the business-mode presets change, read again after they were stored.
    void reloadPresetValues(const SettingsProvider& settings);
    // Every value above under its argument, texts trimmed.
    SettingsUpdate toUpdate() const;
    bool roleOrMasterChanged() const;
};
