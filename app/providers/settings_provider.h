#pragma once

#include <QObject>
#include <QString>

#include "providers/settings_provider_enums.h"

// The station's settings: one field per setting, read synchronously by every screen and service.
// Only this class reads or writes the settings' preference keys; secrets go to the vault.
class SettingsProvider : public QObject {
    Q_OBJECT

public:
    // Value rules: pure functions of their arguments.

    // Trimmed, upper-cased, A-Z and 0-9 only, at most 6 characters; empty gives the fallback.
    static QString normalizeStationCode(const QString& code, const QString& fallback = QStringLiteral("C01"));
    // "bluetooth", "usb", "sunmi" or "network" (anything unrecognised).
    static QString _normalizeAndroidPrinterTransport(const QString& value);
    // Stored form of a supervisor PIN: 32 hex digits of fresh salt, ":", 64 hex digits of hash.
    static QString _encodeSupervisorPinHash(const QString& pin);
    // The tenant key from an ERP address and a company name.
    static QString tenantSlugFor(const QString& dolibarrUrl, const QString& companyName);
    static bool isDolibarrConfigured(const QString& dolibarrUrl, const QString& apiKey);

    // Derived getters.
    BusinessMode businessMode() const { return businessModeOf(_posOperatingMode); }
    QString activeTenantSlug() const { return tenantSlugFor(_dolibarrUrl, _companyName); }
    bool isDolibarrEnabled() const { return isDolibarrConfigured(_dolibarrUrl, _dolibarrApiKey); }

private:
    QString _companyName;
    QString _dolibarrUrl;
    QString _dolibarrApiKey;
    PosOperatingMode _posOperatingMode = PosOperatingMode::retail;
};
