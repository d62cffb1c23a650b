#pragma once

#include <QString>

#include <optional>

#include "core/hardware/paper_size_width.h"
#include "models/table_access_policy.h"
#include "core/services/station_settings_enums.h"
#include "core/services/station_settings_keys.h"

// The named arguments of SettingsProvider::saveSettings: a member left empty leaves its setting
// untouched.
struct SettingsUpdate {
#define KAVRI_UPDATE_MEMBER(type, name, key, fallback, rule) std::optional<type> name;
    KAVRI_SETTINGS_ALL(KAVRI_UPDATE_MEMBER)
#undef KAVRI_UPDATE_MEMBER

    std::optional<QString> stationCode;
    std::optional<bool> launchOnStartup;
    std::optional<bool> isDarkMode;
    std::optional<QString> appLocaleCode;
    std::optional<PosOperatingMode> posOperatingMode;
    std::optional<DeviceRole> deviceRole;
    std::optional<bool> useFloorPlans;
    std::optional<bool> payFirstFastFoodMode;
    std::optional<WaiterTableAccessMode> waiterTableAccessMode;
    std::optional<bool> soundsMaster;
    // Input only: the plain PIN is hashed and never stored.
    std::optional<QString> supervisorPin;
    // Legacy combined void flag: written when given, used by nothing.
    std::optional<bool> managerPinRequiredOnVoid;
    std::optional<QString> smtpPassword;
    std::optional<PaperSizeWidth> printerWidth;
    // Blank text removes the logo.
    std::optional<QString> companyLogoPath;
    std::optional<QString> androidPrinterTransport;
    std::optional<QString> barcodeType;
    std::optional<QString> dolibarrApiKey;
    std::optional<QString> glovoWebhookSecret;
    std::optional<QString> yassirWebhookSecret;
};
