#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class AdminRecoveryService;
class BackupService;
class BilliardHardwareService;
class BilliardProvider;
class BilliardRelayLink;
class BilliardSounds;
class CartBilliardLink;
class CartProvider;
class CatalogProvider;
class CatalogErpLink;
class DolibarrSyncService;
class ErpSyncStatusLink;
class KdsOutputs;
class KdsProvider;
class KioskCardTerminal;
class KioskPrinters;
class KioskProvider;
class KioskSalesDatabase;
class LanMeshService;
class PosDatabase;
class QWidget;
class RestaurantProvider;
class SettingsProvider;
class ShiftProvider;
class SoundService;
class SyncProvider;
class UpdateService;
struct BilliardSettings;
struct KdsSettings;
struct KioskSettings;
struct KioskSubmitSettings;

// What the root's state holders are built on, handed over by the start-up (or a test). Every
// member is required and must outlive the holders; none is owned.
struct RootHolderServices {
    PosDatabase* database = nullptr;
    RestaurantProvider* restaurant = nullptr;
    BilliardProvider* billiard = nullptr;
    SoundService* sounds = nullptr;
    DolibarrSyncService* erp = nullptr;
    BackupService* backups = nullptr;
    BilliardHardwareService* relays = nullptr;
    LanMeshService* mesh = nullptr;
    UpdateService* updates = nullptr;
    AdminRecoveryService* recovery = nullptr;
    // What the catalogue asks of the ERP; none: the ERP link above.
    CatalogErpLink* catalogErp = nullptr;

    // This set when every member is given; throws std::invalid_argument naming the first
    // missing one otherwise.
    const RootHolderServices& checked() const;
};

// The state holders the root view offers to every screen beside the authentication state:
// cart, catalogue, shift, ERP status, kitchen display and kiosk (new, owned, each built the
// first time a screen asks for it), the restaurant floor plan (the process's, but disposed
// with the root) and the leisure tables (the process's, not owned). The settings they read
// are taken from the store and handed on again after each change of the store.
//
// Screens reach it with RootHolders::of(this). UI thread only; lives as long as the root.
class RootHolders : public QObject {
    Q_OBJECT

public:
    RootHolders(SettingsProvider& settings, RootHolderServices services, QObject* parent = nullptr);
    ~RootHolders() override;

    // Makes the holders reachable from every widget below `scope` and below its top-level
    // window (where dialogs are parented).
    void provideOn(QWidget* scope);
    // The holders provided on `context` or one of its ancestors, or null.
    static RootHolders* of(const QWidget* context);
    // The same for a screen that cannot work without them: throws std::logic_error when
    // `context` is not below the root.
    static RootHolders& require(const QWidget* context);

    SettingsProvider& settings() const { return _settings; }
    // The tenant database and the ERP service the holders are built on.
    PosDatabase& database() const { return *_services.database; }
    DolibarrSyncService& erp() const { return *_services.erp; }
    CartProvider& cart();
    CatalogProvider& catalog();
    ShiftProvider& shift();
    SyncProvider& sync();
    RestaurantProvider& restaurant();
    KdsProvider& kds();
    KioskProvider& kiosk();
    BilliardProvider& billiard();
    // The sounds the holders were built on, for the screens' own cues.
    SoundService& sounds() const { return *_services.sounds; }
    // The update service and the administrator recovery code, for the screens that offer them.
    UpdateService& updates() const { return *_services.updates; }
    // The store network of this station, for the screens that pair it or show its state.
    LanMeshService& mesh() const { return *_services.mesh; }
    AdminRecoveryService& recovery() const { return *_services.recovery; }
    // The backups of the tenant database, for the screens that make, list or restore them.
    BackupService& backups() const { return *_services.backups; }

    // Whether a created-on-first-use holder exists yet.
    bool hasCart() const { return bool(_cart); }
    bool hasCatalog() const { return bool(_catalog); }
    bool hasShift() const { return bool(_shift); }
    bool hasSync() const { return bool(_sync); }
    bool hasKds() const { return bool(_kds); }
    bool hasKiosk() const { return bool(_kiosk); }

    // Front-of-house apps ("kds", "kiosk", "tv") open as full pages of the root: over the
    // current page, or in place of the app on top. The root gives the opener; without one (no
    // root above the holders) nothing opens and this answers false.
    void setAppOpener(std::function<bool(const QString& appId, bool replaceTop)> opener) { _appOpener = std::move(opener); }
    bool canOpenApps() const { return bool(_appOpener); }
    bool openApp(const QString& appId, bool replaceTop) { return _appOpener && _appOpener(appId, replaceTop); }

    // Disposes and drops the owned holders and the restaurant's subscriptions; runs once.
    void dispose();
    bool isDisposed() const { return _isDisposed; }

    // The settings as each holder reads them.
    static BilliardSettings billiardSettingsFrom(const SettingsProvider& settings);
    static KdsSettings kdsSettingsFrom(const SettingsProvider& settings);
    static KioskSettings kioskSettingsFrom(const SettingsProvider& settings);
    static KioskSubmitSettings kioskSubmitSettingsFrom(const SettingsProvider& settings);

private:
    PosDatabase& _database() const { return *_services.database; }
    SoundService& _sounds() const { return *_services.sounds; }
    void _onSettingsChanged();
    void _applyCheckoutServices();

    SettingsProvider& _settings;
    RootHolderServices _services;
    // The scope given to provideOn and, when it is not one, its top-level window.
    QList<QPointer<QWidget>> _scopes;
    std::unique_ptr<CartProvider> _cart;
    std::unique_ptr<CatalogProvider> _catalog;
    std::unique_ptr<ShiftProvider> _shift;
    std::unique_ptr<ErpSyncStatusLink> _erpLink;
    std::unique_ptr<SyncProvider> _sync;
    std::unique_ptr<KdsOutputs> _kdsOutputs;
    std::unique_ptr<KdsProvider> _kds;
    std::unique_ptr<KioskSalesDatabase> _kioskSales;
    std::unique_ptr<KioskCardTerminal> _kioskTerminal;
    std::unique_ptr<KioskPrinters> _kioskPrinters;
    std::unique_ptr<KioskProvider> _kiosk;
    std::unique_ptr<BilliardSounds> _billiardSounds;
    std::unique_ptr<BilliardRelayLink> _billiardRelays;
    std::unique_ptr<CartBilliardLink> _billiardCart;
    std::function<bool(const QString&, bool)> _appOpener;
    bool _restaurantUsed = false;
    bool _isDisposed = false;
};
