#pragma once

#include <QString>

#include "core/services/station_settings_enums.h"
#include "providers/settings_provider_update.h"
#include "views/settings/settings_sales_draft.h"
#include "views/settings/settings_catalogue_draft.h"
#include "views/settings/settings_scale_draft.h"
#include "views/settings/settings_display_draft.h"
#include "views/settings/settings_email_draft.h"
#include "views/settings/settings_printing_draft.h"
#include "views/settings/settings_data_draft.h"
#include "views/settings/settings_backups_draft.h"
#include "views/settings/settings_restaurant_draft.h"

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
    // masterPos or secondaryPos only; set through chooseRole.
    DeviceRole deviceRole = DeviceRole::masterPos;
    // Set by the business-mode cards.
    bool useFloorPlans = false;
    bool payFirstFastFoodMode = false;
    bool keepKitchenOrderAfterPayment = true;
    bool autoSendToKitchenOnPayment = true;
    bool autoPrintKitchenTicketOnPayment = true;
    bool showDineInCounterOnTv = true;
    bool showPaidBadgeOnKds = true;
    // Store security rules.
    bool managerPinRequiredOnVoidOrder = true;
    bool managerPinRequiredOnVoidItem = true;
    bool managerPinRequiredOnPriceChange = true;
    bool managerPinRequiredOnDiscount = true;
    double managerDiscountThreshold = 10.0;
    QString managerDiscountThresholdText = QStringLiteral("10");
    bool managerPinRequiredOnRefund = true;
    bool managerPinRequiredOnOpenDrawer = true;
    bool lockAfterSale = false;
    qint64 autoLockMinutes = 0;
    // Typed only, never read back: the store keeps a salted hash, and an untouched field
    // leaves the stored PIN as it is.
    QString supervisorPin;
    bool supervisorPinEdited = false;

    // The other tabs, each in its own draft.
    SettingsSalesDraft sales;
    SettingsCatalogueDraft catalogue;
    SettingsScaleDraft scale;
    SettingsDisplayDraft display;
    SettingsEmailDraft email;
    SettingsPrintingDraft printing;
    SettingsDataDraft data;
    SettingsBackupsDraft backups;
    SettingsRestaurantDraft restaurant;

    // As loaded.
    bool _initialDarkMode = true;
    QString _initialLocaleCode = QStringLiteral("fr");
    DeviceRole _initialDeviceRole = DeviceRole::masterPos;
    bool _rolePicked = false;
    QString _initialMasterServerIp;
    bool _initialCashierRules[5] = { true, true, true, true, true };

    // The stored values; the language is the controller's once it has loaded, else the store's.
    static SettingsWorkingCopy load(const SettingsProvider& settings, const KavriLocaleController& locale);
    // A till role picked in the window (main or secondary till).
    void chooseRole(DeviceRole role)
    {
        deviceRole = role;
        _rolePicked = true;
    }
    // The role the save stores: the one picked here, else the stored one. The window offers the
    // two till roles only, so a station of another role (a waiter tablet on the till's screen)
    // keeps it through a save of other settings instead of turning into a main till.
    DeviceRole roleToStore() const { return _rolePicked ? deviceRole : _initialDeviceRole; }
    // The values the business-mode presets change, read again after they were stored.
    void reloadPresetValues(const SettingsProvider& settings);
    // Every value above under its argument, texts trimmed.
    SettingsUpdate toUpdate() const;
    bool roleOrMasterChanged() const;
    // Whether one of the five rules the cashiers' permissions follow differs from as loaded.
    bool cashierRulesChanged() const;
    // The threshold text, "," read as ".", clamped to 0..100 into the draft when it reads.
    void readThresholdText();
};
