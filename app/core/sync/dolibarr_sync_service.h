#pragma once

#include <QFuture>
#include <QHash>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "core/database/pending_stock_deltas.h"
#include "core/sync/dolibarr_http.h"
#include "models/customer.h"
#include "app/models/dolibarr_bank_account.h"
#include "app/models/dolibarr_warehouse.h"
#include "models/product.h"
#include "models/sale_order.h"
#include "app/models/supplier.h"
#include "core/sync/catalog_erp_link.h"
#include "core/sync/erp_sync_status_source.h"

class DolibarrRestClient;
class PosDatabase;
class StationSettings;

// What the connection test learns of an ERP server: the address and key that worked, the
// company's identity (texts trimmed, empty when unknown) and the warehouses and bank accounts.
struct DolibarrServerInfo {
    QString normalizedUrl;
    QString resolvedApiKey;
    QString companyName;
    QString companyAddress;
    QString companyPhone;
    QString companyEmail;
    QString companyIce;
    QString companyRc;
    QString companyIf;
    QString companyPatente;
    std::vector<DolibarrWarehouse> warehouses;
    std::vector<DolibarrBankAccount> bankAccounts;
    // When the key as typed was refused: its look-alike spellings (I/l, 0/O) for the user to
    // try. They are never sent on the user's behalf.
    QStringList suggestedKeys;
};

// The outcome of a connection test: the server's information, or none; `refusal` says why when
// the address rule stopped it (a host resolving to a forbidden address, a refused redirect).
struct DolibarrConnectionResult {
    std::optional<DolibarrServerInfo> info;
    std::optional<QString> refusal;
    QStringList suggestedKeys;
};

// The settings the ERP link works with, copied from the settings store on the UI thread so
// that the workers never read the store itself.
struct ErpLinkSettings {
    QString dolibarrUrl;
    QString apiKey;
    bool allowLanHttp = false;
    qint64 dolibarrWarehouseId = 0;
    qint64 defaultWarehouseId = 1;
    bool autoPartsMode = false;
    bool hospitalityMode = false;
    bool vatDisabled = false;
    double defaultVatRate = 20.0;
    bool pricesIncludeTax = true;
    QString stationName;
    qint64 dolibarrDefaultClientId = 0;
    QString activeTenantSlug;
    QString tlsPinnedSha256;
    // The maker's realtime stock relay (scheme and host, no path).
    QString realtimeRelayUrl = QStringLiteral("https://realtime.kavri.ma");
    // Sales push: whether this station sends its tickets itself (not a secondary till that
    // hands them to the master), the walk-in VAT rule, the due date of credit sales.
    bool pushSalesDirectly = true;
    bool removeVatForPassager = false;
    qint64 defaultDueDateDays = 0;
    // Bank accounts and payment modes of the ERP (0: not configured).
    qint64 cashAccountId = 0;
    qint64 cardAccountId = 0;
    qint64 checkAccountId = 0;
    qint64 transferAccountId = 0;
    qint64 mobileAccountId = 0;
    qint64 voucherAccountId = 0;
    qint64 checkPaymentId = 7;
    qint64 transferPaymentId = 2;
    qint64 mobilePaymentId = 6;
    qint64 voucherPaymentId = 7;

    qint64 effectiveWarehouseId() const { return dolibarrWarehouseId >= 1 ? dolibarrWarehouseId : defaultWarehouseId; }
};

// One row of the outbound queue as the processor reads it.
struct SyncQueueItem {
    qint64 id = 0;
    int retryCount = 0;
    QString kind;
    QString action;
    qint64 localId = 0;
    QString localIdText;
    QVariantMap payload;
    QString payloadText; // as stored, to tell a change folded in while it was sent

    static SyncQueueItem fromRow(const QVariantMap& row);
};

// The ERP synchronisation: the only code that talks to the ERP. Its operations run on worker
// threads (every ERP request blocks its worker, never the UI thread); the five long jobs (full
// synchronisation, queue run, sales push, category synchronisation, stock transfer) run one at a
// time in call order on one job thread. Status reports leave through `statusStream`, emitted on
// the thread the service lives on (the UI thread), after the emitting step has returned.
//
// The API key is sent as configured, only to the ERP's own origin, and never logged.
class DolibarrSyncService : public QObject, public CatalogErpLink {
    Q_OBJECT

public:
    static DolibarrSyncService& instance();

    explicit DolibarrSyncService(QObject* parent = nullptr);
    ~DolibarrSyncService() override;

    // ----- wiring ------------------------------------------------------------------------------
    // The client of the setup wizard's connection test (UI thread).
    DolibarrRestClient& restClient() const { return *_client; }
    // The client of every other request (tests give it their resolver and proxy).
    DolibarrHttp& http() { return _http; }
    // The database the link reads and writes (the process's service starts on the process's
    // database). database() throws std::runtime_error while none is given; givenDatabase() is
    // the one given, or null.
    void setDatabase(PosDatabase* database);
    PosDatabase& database() const;
    PosDatabase* givenDatabase() const;
    // Follows the settings store from now on (UI thread): address, key (the vault's when the
    // store has none), warehouse, modes, VAT. The walk-in id the link detects is saved there.
    void bindSettings(StationSettings& settings);
    void setLinkSettings(const ErpLinkSettings& settings);
    // Waits for the jobs and requests under way (each bounded by its time-out).
    void waitForIdle();
    // No job and no request under way (what waitForIdle waits for).
    bool isIdle() const { return _jobs.activeThreadCount() == 0 && _workers.activeThreadCount() == 0; }
    ErpLinkSettings linkSettings() const;

    // ----- state -------------------------------------------------------------------------------
    bool isConfigured() const;
    bool isOnline() const { return _isOnline; }
    bool isSyncing() const { return _isSyncing; }
    bool forceOffline() const { return _forceOffline; }
    void setForceOffline(bool value);
    std::optional<QString> lastStatusMessage() const;

    // ----- address rules -------------------------------------------------------------------------
    // A name ending in ".local", ".lan" or ".internal", or a dotted IPv4 address in
    // 10.0.0.0/8, 172.16.0.0/12 or 192.168.0.0/16.
    static bool isPrivateLanHost(const QString& host);
    // The ERP address as requests use it, ending in "/api/index.php"; blank gives empty.
    static QString normalizeDolibarrUrl(const QString& address);
    // The French refusal of an ERP address as typed, or none (DolibarrAddressRule::checkText).
    static std::optional<QString> validateDolibarrUrl(const QString& url, bool allowLanHttp);

    // ----- requests --------------------------------------------------------------------------------
    QString _getBaseUrl() const;
    DolibarrHttp::Headers _getHeaders() const;
    static DolibarrHttp::Headers headersForKey(const QString& apiKey);
    static QString apiKeyOf(const DolibarrHttp::Headers& headers);
    // Worker thread. Throw DolibarrRequestError when no answer came.
    DolibarrHttpReply _get(const QString& url, const DolibarrHttp::Headers& headers, int timeoutMs) const;
    DolibarrHttpReply _post(const QString& url, const DolibarrHttp::Headers& headers, int timeoutMs,
        const std::optional<QByteArray>& body = std::nullopt) const;
    DolibarrHttpReply _put(const QString& url, const QByteArray& body, const DolibarrHttp::Headers& headers, int timeoutMs) const;
    DolibarrHttpReply _delete(const QString& url, const DolibarrHttp::Headers& headers, int timeoutMs) const;
    // The id of a created record: the whole body without its double quotes.
    static std::optional<qint64> createdIdOf(const QByteArray& body);

    // ----- runner and status -----------------------------------------------------------------------
    // Runs the job after every earlier job has ended; its failure reaches only this caller.
    template <typename Job>
    auto _runSerialized(Job job)
    {
        return QtConcurrent::run(&_jobs, std::move(job));
    }
    void _notifyStatus(const std::optional<QString>& message = std::nullopt);

    // ----- connection --------------------------------------------------------------------------------
    // Worker thread. Never throws.
    bool checkConnectionBlocking(bool triggerAutoSync = true);
    QFuture<bool> checkConnection(bool triggerAutoSync = true);
    bool testConnectionParams(const QString& address, const QString& apiKey, std::optional<bool> allowLanHttp = std::nullopt) const;

    // ----- periodic and full synchronisation -----------------------------------------------------------
    // UI thread. Nothing is scheduled when the interval is 0 or less or the link is not configured.
    void startPeriodicSync(qint64 intervalSeconds, bool runImmediately = true);
    void stopPeriodicSync();
    bool isPeriodicSyncRunning() const { return _periodicTimer.isActive(); }
    QFuture<void> syncAll();
    // One full synchronisation with the typed, unsaved address and key in force while it runs;
    // a refused address is reported on the status stream and nothing is queued. True when every
    // step ended.
    QFuture<bool> syncAllWith(const std::optional<QString>& urlOverride, const std::optional<QString>& apiKeyOverride = std::nullopt,
        std::optional<bool> allowLanHttpOverride = std::nullopt);
    // One tick of the periodic timer: queues a full synchronisation unless one from an earlier
    // tick is still waiting for its turn.
    void _onPeriodicTick();
    bool hasWaitingPeriodicRun() const { return _periodicWaiting; }

    // ----- outbound queue ------------------------------------------------------------------------------
    enum class QueueOutcome { completed, deferred, skipped, handled };
    struct QueueRun {
        QString base;
        DolibarrHttp::Headers headers;
        bool skipUnresolvedInvoiceItems = false;
    };
    using QueueHandler = std::function<QueueOutcome(DolibarrSyncService&, const SyncQueueItem&, const QueueRun&)>;
    // The handler of one kind of item ("supplier", "product", ...). A kind the processor knows
    // but has no handler for is left waiting in the queue.
    void registerQueueHandler(const QString& kind, QueueHandler handler);
    QFuture<int> processSyncQueueAsync();
    int _processSyncQueueUnlocked(bool ignoreBackoff = false, bool skipUnresolvedInvoiceItems = false);
    void _handleQueueHttpFailure(qint64 itemId, int retryCount, int statusCode, const QByteArray& body);
    static qint64 exceptionRetryDelaySeconds(int retryCount);

    // ----- product fields --------------------------------------------------------------------------------
    QVariantMap _buildDolibarrPricingFields(const QVariantMap& payload, const std::optional<Product>& fallbackProduct = std::nullopt) const;
    QString _resolveProductPriceBaseType(const QVariantMap& payload) const;
    static QString _buildProductDescriptionWithCategoryTags(const QVariantMap& payload,
        const std::optional<QString>& existingRemoteDescription = std::nullopt);
    void _linkProductToDolibarrCategory(const QString& base, const DolibarrHttp::Headers& headers, qint64 productId, const QVariantMap& payload);
    // `answered`, when given, tells whether the ERP answered the search (a list, or "none"):
    // unanswered, an id not found says nothing of the record.
    std::optional<qint64> _lookupRemoteCategoryId(const QString& base, const DolibarrHttp::Headers& headers, const QString& name, qint64 parentId,
        bool* answered = nullptr);
    void _uploadProductImageIfLocal(const QString& base, const DolibarrHttp::Headers& headers, const QString& ref,
        const std::optional<QString>& imagePath);
    static QString sanitizeSqlFilterValue(const QString& text);
    std::optional<qint64> _lookupRemoteThirdpartyByName(const QString& base, const DolibarrHttp::Headers& headers, const QString& name, int mode,
        bool* answered = nullptr);

    // ----- pulls (worker thread; none of them throws) ------------------------------------------------------
    Product parseDolibarrProduct(const QVariantMap& record) const;
    std::optional<double> _extractEffectiveRemoteStock(const QVariantMap& record, std::optional<qint64> warehouseId = std::nullopt) const;
    static std::optional<double> _parseWarehouseStockEntry(const QVariant& entry);
    // An invoice still owed: validated, not paid off, not abandoned (a replaced or written-off
    // invoice keeps "not paid" in the ERP).
    static bool isOwedInvoice(const QVariantMap& invoice);
    static constexpr char kOwedInvoicesFilter[] = "(t.paye:=:0) and (t.fk_statut:=:1)";
    void _pullProductsUnlocked();
    void _pullCategoriesUnlocked();
    void _pullCustomersUnlocked();
    void _pullSuppliersUnlocked();
    QList<DolibarrWarehouse> fetchWarehousesFrom(const std::optional<QString>& customUrl, const std::optional<QString>& customApiKey);
    QList<DolibarrBankAccount> fetchBankAccounts(const std::optional<QString>& customUrl = std::nullopt,
        const std::optional<QString>& customApiKey = std::nullopt);
    std::optional<QHash<qint64, double>> fetchWarehouseProductStocks(qint64 warehouseId);
    // The ERP's stock answer for one product (its "stock_reel" and "stock_warehouses"), as sent;
    // empty when offline, unconfigured, on any other status than 200 or on any error. Blocking.
    QVariantMap fetchProductMultiStoreStock(qint64 productId);
    // The same read (after the ERP's warehouse list when `withWarehouses`) on the service's own
    // workers: a screen that goes away leaves it running, and the service waits for it on exit.
    struct MultiStoreStockRead {
        QList<DolibarrWarehouse> warehouses;
        QVariantMap answer;
    };
    QFuture<MultiStoreStockRead> fetchProductMultiStoreStockAsync(qint64 productId, bool withWarehouses);
    QFuture<void> syncCategories();

    // ----- sales push ---------------------------------------------------------------------------------------
    struct ExistingInvoiceMatch {
        qint64 id = 0;
        int statut = 0;
        int paye = 0;
        std::optional<QString> ref;
    };
    // Per ticket: the ERP stock before the invoice, the signed quantity moved and the reference,
    // by product id, in the order the products first appear.
    struct SaleStockLedger {
        QMap<qint64, double> remoteStockBefore;
        QList<qint64> order;
        QMap<qint64, double> netQuantity;
        QMap<qint64, QString> refById;
    };
    struct SalesPushRun {
        QString base;
        DolibarrHttp::Headers headers;
        ErpLinkSettings link;
        QHash<QString, qint64> erpIdByRef;
        QList<qint64> touchedProductIds;
        qint64 warehouseId = 0;
        int pushed = 0;
        // The stock changes not yet in the ERP, read once per run (reading them parses every
        // pending ticket) and kept up to date as the run's tickets reach the ERP.
        std::optional<PendingStockDeltas> pending;
        QHash<qint64, double> pendingAdjust;
    };
    struct DolibarrPaymentLeg {
        PaymentMethodType method = PaymentMethodType::cash;
        qint64 paymentId = 0;
        qint64 accountId = 0;
        double amount = 0;
        QString numPayment;
        QString comment;
        QString closePaid;
        bool sendAmount = true;
    };
    // Completes once every pending ticket was tried (worker thread for the blocking form).
    QFuture<void> pushPendingSalesAsync();
    void _pushPendingSalesUnlocked();
    QJsonArray buildInvoiceLines(const SaleOrder& sale, bool isRefund, SalesPushRun& run, SaleStockLedger& ledger);
    std::optional<qint64> resolveErpProductId(const Product& product, double rate, double subprice, SalesPushRun& run, SaleStockLedger& ledger);
    // `invoiceFoundBySearch`: the invoice was there before this push, so some of its movements
    // may be too; one this push created has none yet.
    void reconcileStockAfterValidation(const SaleOrder& sale, const SaleStockLedger& ledger, qint64 warehouseId, bool noRestock,
        bool partialRestock, bool invoiceFoundBySearch, SalesPushRun& run);
    // The failure text, or none when every leg was accepted.
    std::optional<QString> registerInvoicePayments(const SaleOrder& sale, qint64 invoiceId, bool isRefund, bool foundBySearch, const SalesPushRun& run);
    static QList<DolibarrPaymentLeg> buildDolibarrPaymentLegsForSale(const QSet<int>& paidMethods, qint64 cardAccountId, qint64 cashAccountId,
        bool isRefund, const SaleOrder& sale, bool alreadyPaidInFull, const ErpLinkSettings& link);
    static std::pair<QSet<int>, bool> detectAlreadyPaidLegs(const SaleOrder& sale, const QJsonArray& payments, const ErpLinkSettings& link);
    static QString paymentNumForMethod(const SaleOrder& sale, PaymentMethodType method);
    static QString _singleCommentForMethod(const SaleOrder& sale, PaymentMethodType method);
    static QString _splitCommentForMethod(const SaleOrder& sale, PaymentMethodType method);
    static qint64 resolveAccountIdForMethod(PaymentMethodType method, qint64 cardAccountId, qint64 cashAccountId, const ErpLinkSettings& link);
    static qint64 resolvePaymentModeId(PaymentMethodType method, const ErpLinkSettings& link);
    static bool _matchesIdempotentSaleInvoice(const QVariantMap& invoice, const SaleOrder& sale, bool queriedByUuid);
    static bool _matchesExactLocalRefOnInvoice(const QVariantMap& invoice, const QString& localRef);

    // ----- customer credit payments ----------------------------------------------------------------------------
    struct CustomerPaymentResult {
        bool allSynced = false;
        QString lastError;
        int lastStatusCode = 0;
        double syncedAmount = 0;
        QList<qint64> syncedInvoiceIds;
        // What the customer paid beyond the unpaid invoices: kept as the customer's credit.
        double excessAmount = 0;
    };
    // Worker thread; never throws.
    CustomerPaymentResult postCustomerInvoicePayment(const QString& comment, qint64 customerId, const QString& paymentMethod,
        const QString& reference, double amount);
    CustomerPaymentResult _postCustomerPaymentToDolibarr(const QString& base, const QString& comment, qint64 customerId,
        const DolibarrHttp::Headers& headers, const QString& paymentMethod, double amount, const QString& reference,
        std::optional<qint64> invoiceId);

    // ----- master data (worker thread; errors of the local database propagate) ------------------------
    Customer createCustomer(const QString& name, const QString& phone, const QString& address, const QString& town, const QString& ice,
        int isParticulier);
    void updateCustomerAndSync(const Customer& customer);
    void deleteCustomerAndSync(qint64 customerId);
    void updateSupplierAndSync(const Supplier& supplier);
    void deleteSupplierAndSync(qint64 supplierId);
    DolibarrWarehouse createWarehouse(const QString& label, const QString& lieu, const QString& description, const QString& address,
        const QString& town, const QString& phone);
    void updateWarehouseAndSync(const DolibarrWarehouse& warehouse);
    void deleteWarehouseAndSync(qint64 warehouseId);
    // One job of the runner: false when refused (no quantity, same warehouse), else true.
    QFuture<bool> executeStockTransfer(const QString& label, qint64 fromWarehouseId, qint64 productId, qint64 toWarehouseId, double quantity);

    // The folders whose pictures may be uploaded to the ERP (the application's own image folders).
    void setImageFolders(const QStringList& folders);
    QStringList imageFolders() const;

    // ----- walk-in customer ----------------------------------------------------------------------------------
    static std::optional<qint64> detectWalkInCustomerId(const QList<Customer>& customers);
    qint64 reconcileDolibarrDefaultClientId(const QList<Customer>& customers);
    qint64 _resolveDefaultWalkInSocId();

    // ----- realtime relay ---------------------------------------------------------------------------------------
    static QString extractTenantFromUrl(const QString& url, const QString& activeTenantSlug = QString());
    // The station token of a tenant: a random secret kept in the vault per tenant (made on
    // first use), never derived from the API key. Empty when the tenant is blank.
    QString computeRealtimeAuthToken(const QString& tenant) const;
    static QVariantMap normalizeRealtimeEvent(const QVariantMap& event);
    void broadcastRealtimeStockEvent(const QString& reason, std::optional<qint64> productId = std::nullopt,
        std::optional<qint64> warehouseId = std::nullopt);
    QList<QVariantMap> checkRealtimeStockEventsUnverified(qint64 sinceMs);
    // The vault access of the relay token (tests give an in-memory one).
    using TokenStore = std::function<QString(const QString& tenant)>;
    void setRelayTokenStore(TokenStore store);

    // ----- company profile -------------------------------------------------------------------------------------
    // Tests the address and key (GET /status, else /products?limit=1 answered 200 or 404, 6 s
    // each), then reads the company, the warehouses and the bank accounts (6 s each, each
    // failure leaving its part empty). The key is sent as typed, trimmed; when it is refused its
    // look-alike spellings are suggested, never tried. Stores nothing; never fails.
    QFuture<DolibarrConnectionResult> fetchCompanyAndServerInfo(const QString& url, const QString& apiKey, bool allowLanHttpOverride);
    static QStringList _generateLookalikeKeys(const QString& key);
    // Worker thread: name, address, contacts and legal identifiers, or none.
    std::optional<QMap<QString, QString>> fetchCompanyLegalProfile(std::optional<bool> allowLanHttp = std::nullopt,
        const std::optional<QString>& apiKey = std::nullopt, const std::optional<QString>& address = std::nullopt);

    // ----- CatalogErpLink (worker thread; failures throw where the interface says so) -----------
    void processSyncQueue() override;
    void pushPendingSales() override;
    void pullCategories() override;
    void pullProducts() override;
    void pullSuppliers() override;
    QList<DolibarrWarehouse> fetchWarehouses() override;
    std::optional<Product> fetchProductByBarcodeOrRef(const QString& code) override;
    std::optional<Product> fetchSingleProduct(qint64 productId) override;
    QList<QVariantMap> checkRealtimeStockEvents(qint64 sinceMs) override;
    QList<qint64> checkRecentStockMovements() override;
    std::optional<QString> searchAndDownloadImage(const QString& barcode, const QString& label) override;
    std::optional<Supplier> createSupplier(const Supplier& draft) override;

    static constexpr int kProbeTimeoutMs = 6000;
    static constexpr qint64 kFirstTempId = 900000000;

signals:
    void statusStream(const SyncStatusEvent& event);

private:
    void _setOnline(bool value) { _isOnline = value; }
    bool _allowLanHttp() const;
    std::optional<QString> _dispatchQueueItem(const SyncQueueItem& item, const QueueRun& run, int& processed, int& deferred,
        QSet<qint64>& categorySet, QSet<qint64>& productSet, QSet<qint64>& customerSet);
    bool _syncAllUnlocked();
    bool _hasUrlOverride() const;
    void _refreshFromSettings();
    void _registerDefaultQueueHandlers();
    // Sent on a worker; the caller does not wait for it.
    void _broadcastLater(const QString& reason, std::optional<qint64> productId = std::nullopt, std::optional<qint64> warehouseId = std::nullopt);
    bool _pushOneSale(SaleOrder sale, SalesPushRun& run);
    void _queueProcessAfterWrite();
    void _publishWarehouses(bool preserveSelectedId);

    DolibarrRestClient* _client;
    DolibarrHttp _http;
    PosDatabase* _database = nullptr;
    QPointer<StationSettings> _settings;
    mutable std::mutex _mutex;
    std::mutex _categoryMergeMutex;
    ErpLinkSettings _link;
    std::optional<QString> _lastStatusMessage;
    std::map<QString, QueueHandler> _queueHandlers;
    TokenStore _tokenStore;
    std::atomic<bool> _isOnline{false};
    std::atomic<bool> _isSyncing{false};
    std::atomic<bool> _forceOffline{false};
    std::atomic<qint64> _lastStockMovementId{0};
    QThreadPool _jobs;
    QThreadPool _workers;
    QTimer _periodicTimer;
    QFuture<void> _periodicRun;
    std::atomic<bool> _periodicWaiting{false};
    std::optional<QString> _urlOverride;
    std::optional<QString> _apiKeyOverride;
    QStringList _imageFolders;
};

