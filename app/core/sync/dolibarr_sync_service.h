#pragma once

#include <QFuture>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

#include "models/dolibarr_bank_account.h"
#include "models/dolibarr_warehouse.h"

class DolibarrRestClient;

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
};

// The outcome of a connection test: the server's information, or none; `refusal` says why when
// the address rule stopped it (a host resolving to a forbidden address, a refused redirect).
struct DolibarrConnectionResult {
    std::optional<DolibarrServerInfo> info;
    std::optional<QString> refusal;
};

// The ERP synchronisation. This build has the connection test of the setup wizard and no
// synchronisation yet: the periodic synchronisation only says so on the debug log. The host
// rule below is the one the HTTP policy relies on. UI thread.
class DolibarrSyncService : public QObject {
    Q_OBJECT

public:
    static DolibarrSyncService& instance();

    explicit DolibarrSyncService(QObject* parent = nullptr);
    ~DolibarrSyncService() override;

    // The client every ERP request goes through (tests give it their resolver and proxy).
    DolibarrRestClient& restClient() const { return *_client; }

    // Nothing is scheduled when the interval is 0 or less or the ERP link is not configured.
    void startPeriodicSync(qint64 intervalSeconds, bool runImmediately = true);
    void stopPeriodicSync();
    bool isPeriodicSyncRunning() const { return false; }

    // A name ending in ".local", ".lan" or ".internal", or a dotted IPv4 address in
    // 10.0.0.0/8, 172.16.0.0/12 or 192.168.0.0/16.
    static bool isPrivateLanHost(const QString& host);

    // The ERP address as the REST client uses it: scheme, host, optional port and a path ending
    // in "/api/index.php". Without a scheme, local and private hosts get the plain one and every
    // other host the secure one; the plain scheme on a public host's default port is upgraded.
    // Blank text gives empty text.
    static QString normalizeDolibarrUrl(const QString& address);

    // The French refusal of an ERP address as typed, or none (DolibarrAddressRule::checkText).
    static std::optional<QString> validateDolibarrUrl(const QString& url, bool allowLanHttp);

    // Tests the address and key (GET /status, else /products?limit=1 answered 200 or 404, 6 s
    // each), then reads the company, the warehouses and the bank accounts (6 s each, each
    // failure leaving its part empty). The key is sent as given, trimmed; no other spelling of
    // it is tried. Stores nothing. Never fails: a refused or unreachable server gives no info.
    QFuture<DolibarrConnectionResult> fetchCompanyAndServerInfo(const QString& url, const QString& apiKey, bool allowLanHttpOverride);

    static constexpr int kProbeTimeoutMs = 6000;

private:
    DolibarrRestClient* _client;
};
