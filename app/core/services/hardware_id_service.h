#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class PreferenceAccess;

// A station identifier that stays the same across restarts and reinstallations on one machine:
// the salted SHA-256 of the machine's identity, with a short display form, both cached in the
// preferences so that a later failure to query the machine still yields the same identifier.
//
// On Linux the machine's identity is the systemd machine id (/etc/machine-id, else the D-Bus
// copy /var/lib/dbus/machine-id), kept in the raw form "MAC_UUID:<id>;".
class HardwareIdService {
public:
    struct Options {
        bool testRun = false;               // a fixed raw identifier, no file is read
        QStringList machineIdFiles;         // tried in order
    };

    static const QString kFallbackHardwareId;  // "DEFAULT_HWID_000000000000"
    static const QString kFallbackDisplayId;   // "POS-STATION-01"
    static const QString kHardwareIdCacheKey;  // "kavri_station_hwid_cached"
    static const QString kDisplayIdCacheKey;   // "kavri_station_display_id_cached"

    HardwareIdService(PreferenceAccess& preferences, Options options);
    // Over the user's preference store, with the default options.
    static HardwareIdService& instance();
    static Options defaultOptions();

    // Fills both identifiers once per run; a second call does nothing. Never fails.
    void init();

    // Empty until init() has run.
    QString stationHardwareId() const { return _stationHardwareId.value_or(QString()); }
    QString stationDisplayId() const { return _stationDisplayId.value_or(QString()); }

    static QString _formatDisplayId(const QString& hardwareId);
    static QString hardwareIdFor(const QString& rawIdentifier);

private:
    QString _queryRawHardwareIdentifiers() const;

    PreferenceAccess& _preferences;
    Options _options;
    std::optional<QString> _stationHardwareId;
    std::optional<QString> _stationDisplayId;
};
