#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class LanMeshService;
class PosDatabase;
class PreferenceStore;
class QTimer;
class SecureLocalVault;

enum class StandbyRole { primaryMaster, hotStandbySecondary, promotedMaster, disabled };

QString standbyRoleLabel(StandbyRole role);

// The standby station's side of the hot standby: pulls the master's bundle (with a lease of a
// secondary till), imports it in one transaction, and takes over when the master has really
// stopped answering for the configured number of pulls in a row.
//
// A refused credential (401, 403) says the master is alive: it is recorded but never counted as
// a miss. A station that has never synced holds no copy worth serving and is never promoted.
//
// A station that is serving as the store network's master never pulls: the import would replace
// the open tabs, kitchen orders and catalogue it serves with another station's copy.
//
// The bundle's integrity is its HMAC under the store network's secret, which the standby holds
// in its vault like the master. Lives on the UI thread; a pull waits with a local event loop.
class StandbyFailoverService : public QObject {
    Q_OBJECT

public:
    // The database and the vault are required (the constructor throws std::invalid_argument
    // without them); without preferences the built-in miss limit holds. The default
    // constructor is the process's service, on the process's own.
    struct Services {
        PosDatabase* database = nullptr;
        PreferenceStore* preferences = nullptr;
        SecureLocalVault* vault = nullptr;
        // This station's own store-network service: while it serves as master, nothing is pulled.
        LanMeshService* mesh = nullptr;
    };
    struct Config {
        int timeoutMs = 8000;
        QString deviceId = QStringLiteral("hot_standby");
        QString deviceName = QStringLiteral("Kavri POS Standby");
    };

    static const QString kFailoverMissesKey; // "pos_hot_standby_failover_misses"
    static const QString kBundlePath;        // "/api/mesh/standby/bundle"

    static StandbyFailoverService& instance();
    explicit StandbyFailoverService(QObject* parent = nullptr);
    StandbyFailoverService(Services services, Config config, QObject* parent = nullptr);
    ~StandbyFailoverService() override;

    // The master's route; the secret is read at each request (the master's own).
    static void registerBundleRoute(LanMeshService& mesh, std::function<QByteArray()> networkSecret);

    bool syncOnceFromMaster(const QString& baseUrl);
    void promoteToMaster();
    static QString normalizeBaseUrl(const QString& url);

    // Pulls every `intervalMs` until promotion or stop.
    void startPeriodicPull(const QString& baseUrl, int intervalMs);
    void stopPeriodicPull();
    bool isPeriodicPullRunning() const;

    // The pairing code to present when the master asks for one (kept in memory only).
    void setPairingCode(const QString& code) { _pairingCode = code; }

    StandbyRole role() const { return _role; }
    std::optional<QDateTime> lastSyncTime() const { return _lastSyncTime; }
    int consecutiveMisses() const { return _consecutiveMisses; }
    int successfulSyncs() const { return _successfulSyncs; }
    std::optional<QString> lastError() const { return _lastError; }
    int lastImportedProducts() const { return _lastImportedProducts; }
    int lastImportedKitchenOrders() const { return _lastImportedKitchenOrders; }
    bool isPulling() const { return _pulling; }
    int failoverThreshold() const;

signals:
    void changed();

private:
    struct Reply {
        int status = 0;
        QByteArray body;
        bool timedOut = false;
        std::optional<QString> transportError;
    };
    Reply _request(const QByteArray& method, const QString& url, const QByteArray& body, const QString& bearer);
    bool _ensureLease(const QString& base);
    void _fail(const QString& message, bool countsAsMiss);
    void _recordFailureAndCheckFailover();
    PosDatabase& database() const;
    SecureLocalVault& vault() const;

    Services _services;
    Config _config;
    StandbyRole _role = StandbyRole::disabled;
    std::optional<QDateTime> _lastSyncTime;
    int _consecutiveMisses = 0;
    int _successfulSyncs = 0;
    std::optional<QString> _lastError;
    int _lastImportedProducts = 0;
    int _lastImportedKitchenOrders = 0;
    bool _pulling = false;
    std::optional<QString> _leaseToken;
    QString _pairingCode;
    QTimer* _timer = nullptr;
};
