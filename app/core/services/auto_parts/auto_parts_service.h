#pragma once

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <stdexcept>

#include "core/services/auto_parts/auto_parts_client.h"
#include "models/compatible_part_group.h"
#include "models/part_stock_match_result.h"
#include "models/product.h"
#include "models/vehicle_info.h"
#include "models/web_part_search_response.h"

class PosDatabase;
class StationSettings;

// A VIN the lookup refuses; what() is the French message to show.
class VinRefusedError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
    QString message() const { return QString::fromUtf8(what()); }
};

// Make to model to engine labels, in the order received.
using VehicleModelEngines = QList<QPair<QString, QStringList>>;
using VehicleTree = QList<QPair<QString, VehicleModelEngines>>;

// What the cashier picked in the vehicle tree; at least one of engine and engineMap is given.
struct VehicleSelection {
    std::optional<QString> model;
    std::optional<QVariantMap> modelMap;  // "model", "years"
    std::optional<QString> engine;
    std::optional<QVariantMap> engineMap; // "name", "fuel", "hp", "code"
    std::optional<QString> licensePlate;
};

struct AutoPartsServiceConfig {
    // The parts service's address, path included.
    QString baseUrl;
    // The parts-service credential; only its digest ever leaves the process.
    QString credential;
    // The active tenant slug, and the ERP address it is derived from when that is blank; when
    // not given, they are read from the settings bound with bindSettings.
    std::function<QString()> tenantSlug;
    std::function<QString()> erpUrl;
    int lookupTimeoutMs = 4000;
    int webSearchTimeoutMs = 5000;
    int reportTimeoutMs = 3000;
};

// The till's vehicle and parts lookup. Every lookup asks the parts service, then the answer
// cache of the database, then the built-in data, and always completes with a value: no network,
// protocol or cache failure reaches the caller. Runs on the event loop that owns it; futures
// complete there.
class AutoPartsService : public QObject {
    Q_OBJECT
public:
    static AutoPartsService& instance();
    static AutoPartsServiceConfig defaultConfig();

    AutoPartsService(PosDatabase& database, AutoPartsServiceConfig config, QObject* parent = nullptr);
    // Lookups still waiting on the network complete from the cache or the built-in data first.
    ~AutoPartsService() override;
    // The station's settings, handed in by the start-up: the tenant of the requests.
    void bindSettings(StationSettings& settings);

    // ----- protocol -----------------------------------------------------------------------------
    // Content type (for the two reports), tenant and the client token twice.
    AutoPartsClient::Headers buildAuthHeaders(bool isJson = false) const;
    QString tenantForHeaders() const;
    static QString clientToken(const QString& tenant, const QString& credential);

    // ----- learned links ------------------------------------------------------------------------
    // The links confirmed at the counter in this run, newest first.
    QList<QVariantMap> learnedLinks() const { return _learnedLinks; }
    // A newer link for the same vehicle key and product reference replaces the older one.
    void rememberLearnedLink(const QVariantMap& link);

    // ----- catalogue lookups --------------------------------------------------------------------
    QFuture<VehicleTree> getVehicleTree();
    QFuture<QList<CompatiblePartGroup>> searchPartsForVehicle(const VehicleInfo& vehicle);
    QFuture<QList<CompatiblePartGroup>> findEquivalents(const QString& reference);
    QFuture<WebPartSearchResponse> searchPartsOnInternet(const QString& query, const std::optional<VehicleInfo>& vehicle);

    // The built-in answer of the free-text search (`query` trimmed).
    static QList<CompatiblePartGroup> offlineWebSearch(const QString& query, const std::optional<VehicleInfo>& vehicle);
    static VehicleTree _parseVehicleTreeMap(const QVariantMap& tree);
    static VehicleTree builtInVehicleTree();
    // The map elements of a list read as groups; nothing when the value is no list or a group is
    // unreadable.
    static std::optional<QList<CompatiblePartGroup>> groupsFromList(const QVariant& list);

    // ----- built-in part catalogue --------------------------------------------------------------
    static QList<CompatiblePartGroup> _buildOfflinePartGroups(const VehicleInfo& vehicle);
    // `code` is already normalised.
    static QList<CompatiblePartGroup> _findOfflineEquivalents(const QString& code);
    static QList<CompatiblePartGroup> _enrichWithOfflinePlatformRefs(const QList<CompatiblePartGroup>& groups, const VehicleInfo& vehicle);

    // ----- local stock matching -----------------------------------------------------------------
    PartStockMatchResult matchPartGroupToLocalCatalog(const CompatiblePartGroup& group, const QList<Product>& products,
        const std::optional<VehicleInfo>& vehicle) const;
    static PartStockMatchResult matchPartGroup(const CompatiblePartGroup& group, const QList<Product>& products,
        const std::optional<VehicleInfo>& vehicle, const QList<QVariantMap>& links);
    static bool _isGenericTemplateRef(const QString& reference);
    static QList<Product> _findCategoryCandidates(const CompatiblePartGroup& group, const QList<Product>& products,
        const QSet<qint64>& excludedIds);
    static QList<CompatiblePartGroup> _mergeLearnedLinksIntoGroups(const QList<CompatiblePartGroup>& groups,
        const QList<QVariantMap>& links, const QString& vehicleKey);

    // ----- vehicles without network ------------------------------------------------------------
    // The vehicle first, then other engines of its model family, then neighbouring models; at
    // most 6.
    static QList<VehicleInfo> _buildOfflineCompatibleVehiclesFor(const VehicleInfo& vehicle);
    static OilSpec _defaultOilForPlatform(const QString& platform, const QString& engine);
    // A model name typed where a VIN was expected ("clio").
    static std::optional<VehicleInfo> tryMatchVehicleByKeyword(const QString& text);
    static VehicleInfo buildVehicleFromSelection(const QString& make, const VehicleSelection& selection);
    // Never fails: at worst the make alone, with the level saying what is left to choose.
    static VehicleInfo decodeVinOffline(const QString& code);

    // ----- vehicle identification ---------------------------------------------------------------
    // The counter's registry of verified vehicles, then the parts service, then the cache, then
    // the offline decoder. A refused VIN makes the future hold a VinRefusedError with the
    // French message; nothing else fails.
    QFuture<VehicleInfo> decodeVin(const QString& text);
    static bool _isValidServerVinPayload(const QString& vin, const QVariantMap& answer);
    static bool _isGenericFallbackPayload(const QVariantMap& answer);
    // The verified copy; a valid 17-character VIN is also stored in the cache, the registry and
    // told to the parts service (failures ignored).
    QFuture<VehicleInfo> confirmAndSaveExactVehicle(const VehicleInfo& vehicle);
    // The link is in the buffer when this returns; the future completes once it is stored and
    // reported.
    QFuture<void> linkProductToVehicle(const CompatiblePartGroup& group, const Product& product, const VehicleInfo& vehicle);

    // Forwarded to the VIN rules.
    static QString normalizeCode(const QString& code);
    static std::optional<QString> validateVinInput(const QString& code);

private:
    using Answer = std::optional<QVariantMap>;
    void request(const AutoPartsClient::Query& query, int timeoutMs, std::function<void(Answer)> done);
    // Reads never fail outward: an absent or broken row, or a database error, is no text.
    // A fire-and-forget report: `done` runs once its answer came, failed or timed out.
    void report(const QString& action, const QByteArray& body, std::function<void()> done);
    std::optional<QVariant> cachedJson(const QString& key) const;
    void writeCache(const QString& key, const QVariant& json);

    PosDatabase& _database;
    AutoPartsServiceConfig _config;
    QPointer<StationSettings> _settings;
    AutoPartsClient* _client;
    QList<QVariantMap> _learnedLinks;
};
