/*
 * Derives a station identifier and its short display form from a raw machine text, and keeps both
 * in memory and in the preferences. init() must run before the getters return anything. It prefers
 * the machine's own text, then the cached identifiers, and last a text built from the clock. A
 * readable machine text therefore wins over the cache and overwrites it.
 */
#include "core/services/hardware_id_service.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>

#include "core/services/preference_access.h"
#include "core/services/preference_store_access.h"
#include "utils/log.h"

namespace {

// Fixed for the life of the identifiers: changing it gives every station a new identity.
constexpr char kSalt[] = "kavri-pos-station-identity-salt-2024-v1-hw";
// sizeof counts the terminating null, hence the minus one. An edit that changes the salt's length
// stops the build; one that keeps the length does not.
static_assert(sizeof(kSalt) - 1 == 42);
constexpr char kTestRawIdentifier[] = "MAC_UUID:KAVRI-TEST-RUN-STATION;";

} // namespace

const QString HardwareIdService::kFallbackHardwareId = QStringLiteral("DEFAULT_HWID_000000000000");
const QString HardwareIdService::kFallbackDisplayId = QStringLiteral("POS-STATION-01");
// Renaming either cache key makes the values already saved under it unreachable.
const QString HardwareIdService::kHardwareIdCacheKey = QStringLiteral("kavri_station_hwid_cached");
const QString HardwareIdService::kDisplayIdCacheKey = QStringLiteral("kavri_station_display_id_cached");

// Only a reference to the preferences is kept, so they must outlive the service.
HardwareIdService::HardwareIdService(PreferenceAccess& preferences, Options options)
    : _preferences(preferences)
    , _options(std::move(options))
{
}

HardwareIdService& HardwareIdService::instance()
{
    static HardwareIdService service(PreferenceStoreAccess::application(), defaultOptions());
    return service;
}

HardwareIdService::Options HardwareIdService::defaultOptions()
{
    // Only the presence of the variable counts: setting it to 0 still selects the test run.
    return Options{qEnvironmentVariableIsSet("KAVRI_TEST_RUN"),
                   {QStringLiteral("/etc/machine-id"), QStringLiteral("/var/lib/dbus/machine-id")}};
}

QString HardwareIdService::_formatDisplayId(const QString& hardwareId)
{
    // The display form needs two groups of four characters. "1A2B3C4D5E" gives
    // "POS-STATION-1A2B-3C4D"; a cached identifier shorter than eight gives the fallback.
    if (hardwareId.size() < 8)
        return kFallbackDisplayId;
    return QStringLiteral("POS-STATION-") + hardwareId.left(4) + u'-' + hardwareId.mid(4, 4);
}

QString HardwareIdService::hardwareIdFor(const QString& rawIdentifier)
{
    const QByteArray input = QByteArray(kSalt) + ':' + rawIdentifier.toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(input, QCryptographicHash::Sha256).toHex()).toUpper();
}

QString HardwareIdService::_queryRawHardwareIdentifiers() const
{
    if (_options.testRun)
        return QString::fromLatin1(kTestRawIdentifier);
    // A missing file is passed over silently and an unreadable one is logged; both lead to the
    // next path. An empty result sends init() to the cache.
    for (const QString& path : _options.machineIdFiles) {
        QFile file(path);
        if (!file.exists())
            continue;
        if (!file.open(QIODevice::ReadOnly)) {
            kWarning("HardwareIdService") << QStringLiteral("Query hardware failed: ") + file.errorString();
            continue;
        }
        const QString id = QString::fromUtf8(file.read(256)).section(u'\n', 0, 0).trimmed();
        // systemd writes "uninitialized" while the id is not yet committed at early boot.
        if (!id.isEmpty() && id != u"uninitialized")
            return QStringLiteral("MAC_UUID:") + id + u';';
    }
    return {};
}

void HardwareIdService::init()
{
    if (_stationHardwareId && _stationDisplayId)
        return;

    QString rawIdentifier = _queryRawHardwareIdentifiers();
    if (rawIdentifier.trimmed().isEmpty()) {
        const QString cachedHardwareId = _preferences.text(kHardwareIdCacheKey);
        if (!cachedHardwareId.isEmpty()) {
            const QString cachedDisplayId = _preferences.text(kDisplayIdCacheKey);
            _stationHardwareId = cachedHardwareId;
            // The display form can be rebuilt from the hardware identifier, so a missing one does
            // not invalidate the cache.
            _stationDisplayId = cachedDisplayId.isEmpty() ? _formatDisplayId(cachedHardwareId) : cachedDisplayId;
            return;
        }
        // The clock makes this text differ from run to run. Once its digest is cached, later
        // starts without a machine text find it above and keep it.
        rawIdentifier = QStringLiteral("FALLBACK_STATION_%1_linux").arg(QDateTime::currentMSecsSinceEpoch());
    }

    _stationHardwareId = hardwareIdFor(rawIdentifier);
    _stationDisplayId = _formatDisplayId(*_stationHardwareId);
    // Both members are already set, so a failed write loses only the cached copy. If the first
    // write fails, the second is not tried.
    if (!_preferences.setString(kHardwareIdCacheKey, *_stationHardwareId)
        || !_preferences.setString(kDisplayIdCacheKey, *_stationDisplayId)) {
        // The identifiers hold for this run; a time-based one may change at the next start.
        kWarning("HardwareIdService") << QStringLiteral("Error initializing hardware ID: the preference cache could not be written");
        return;
    }
    kDebug("HardwareIdService") << QStringLiteral("Station HWID initialized: %1 (%2)").arg(*_stationDisplayId, *_stationHardwareId);
}
