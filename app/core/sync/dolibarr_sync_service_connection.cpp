// The connection test of the setup wizard: is the ERP there, does it take the key, and what
// does it say about the company.

#include "core/sync/dolibarr_sync_service.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QPromise>
#include <QUrl>

#include <initializer_list>
#include <memory>

#include "core/sync/dolibarr_rest_client.h"

namespace {

using Reply = DolibarrRestClient::Reply;

// Blank text falls through to the next key: {"name": " ", "nom": "X"} gives "X". Strings and
// numbers count as text; null, false, lists and objects are passed over.
QString firstText(const QJsonObject& object, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isString() || value.isDouble()) {
            const QString text = value.toVariant().toString().trimmed();
            if (!text.isEmpty())
                return text;
        }
    }
    return QString();
}

// A body that is not a JSON object leaves the info untouched, so the test can still succeed with
// the company fields empty. Blank address parts are dropped before joining: "1 rue A", "" and
// "Rabat" give "1 rue A, Rabat".
void readCompany(const QByteArray& body, DolibarrServerInfo& info)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return;
    const QJsonObject company = document.object();
    info.companyName = firstText(company, {"name", "nom"});
    QStringList address;
    for (const QString& part : {firstText(company, {"address", "adresse"}), firstText(company, {"zip"}), firstText(company, {"town", "ville"})})
        if (!part.isEmpty())
            address.append(part);
    info.companyAddress = address.join(QStringLiteral(", "));
    info.companyPhone = firstText(company, {"phone", "phone_mobile", "tel"});
    info.companyEmail = firstText(company, {"email"});
    info.companyRc = firstText(company, {"idprof1", "rc"});
    info.companyPatente = firstText(company, {"idprof2", "patente"});
    info.companyIf = firstText(company, {"idprof3", "idprof_if"});
    info.companyIce = firstText(company, {"idprof4", "idprof5", "ice"});
}

// A body that is not a JSON array gives an empty list, and elements that are not objects are
// dropped. Record has to offer a static fromMap that takes a QVariantMap.
template <typename Record>
std::vector<Record> readList(const QByteArray& body)
{
    std::vector<Record> records;
    const QJsonDocument document = QJsonDocument::fromJson(body);
    for (const QJsonValue& value : document.array())
        if (value.isObject())
            records.push_back(Record::fromMap(value.toObject().toVariantMap()));
    return records;
}

// One test in flight: its promise and what the detail requests have gathered.
struct Probe {
    QPromise<DolibarrConnectionResult> promise;
    DolibarrServerInfo info;
    // A plain int is enough because the count is set and lowered in continuations that run on the
    // application object's thread.
    int pending = 0;

    // Has to be reached once per probe: it delivers the single result and closes the future. That
    // is why the branches that call it return or end right after.
    void finish(DolibarrConnectionResult result)
    {
        promise.addResult(std::move(result));
        promise.finish();
    }
};

} // namespace

// Asks /status first, then /products when that gives neither 200 nor a refusal, and reads the
// details once one of them shows that the key is taken. The continuations need the application's
// event loop, so blocking its thread on the returned future would wait for ever.
QFuture<DolibarrConnectionResult> DolibarrSyncService::fetchCompanyAndServerInfo(const QString& url, const QString& apiKey,
                                                                                 bool allowLanHttpOverride)
{
    const QString base = normalizeDolibarrUrl(url);
    const QString key = apiKey.trimmed();
    if (base.isEmpty() || key.isEmpty())
        return QtFuture::makeReadyFuture(DolibarrConnectionResult{});
    // The caller checked the address as typed and says so itself; this only stops the request.
    if (validateDolibarrUrl(base, allowLanHttpOverride))
        return QtFuture::makeReadyFuture(DolibarrConnectionResult{});

    // The continuations share ownership of the probe, which keeps the promise alive after this
    // function has returned.
    auto probe = std::make_shared<Probe>();
    probe->promise.start();
    probe->info.normalizedUrl = base;
    probe->info.resolvedApiKey = key;
    QFuture<DolibarrConnectionResult> future = probe->promise.future();
    // Answers come back on the event loop; the client may be gone by then.
    const QPointer<DolibarrRestClient> client(_client);
    const bool allowLan = allowLanHttpOverride;
    // The base address is captured by value because the lambda is still used when this function's
    // locals are gone.
    const auto endpoint = [base](const char* path) { return QUrl(base + QLatin1String(path)); };

    const auto readDetails = [client, probe, key, allowLan, endpoint] {
        if (!client) {
            probe->finish(DolibarrConnectionResult{});
            return;
        }
        // The count is set before the first request goes out. The three answers may come in any
        // order and the last one delivers the result. A detail that fails leaves its field empty
        // but still counts down; without that the future would never finish.
        probe->pending = 3;
        const auto oneDone = [probe] {
            if (--probe->pending == 0)
                probe->finish(DolibarrConnectionResult{probe->info, std::nullopt, {}});
        };
        client->get(endpoint("/setup/company"), key, kProbeTimeoutMs, allowLan).then(qApp, [probe, oneDone](const Reply& reply) {
            if (reply.status == 200)
                readCompany(reply.body, probe->info);
            oneDone();
        });
        client->get(endpoint("/warehouses?limit=100"), key, kProbeTimeoutMs, allowLan).then(qApp, [probe, oneDone](const Reply& reply) {
            if (reply.status == 200)
                probe->info.warehouses = readList<DolibarrWarehouse>(reply.body);
            oneDone();
        });
        client->get(endpoint("/bankaccounts?limit=100"), key, kProbeTimeoutMs, allowLan).then(qApp, [probe, oneDone](const Reply& reply) {
            if (reply.status == 200)
                probe->info.bankAccounts = readList<DolibarrBankAccount>(reply.body);
            oneDone();
        });
    };

    client->get(endpoint("/status"), key, kProbeTimeoutMs, allowLan).then(qApp, [client, probe, key, allowLan, endpoint, readDetails](const Reply& status) {
        if (status.status == 200) {
            readDetails();
            return;
        }
        // A refusal set on the reply is passed on as the result, and the second route is not
        // tried.
        if (status.refusal) {
            probe->finish(DolibarrConnectionResult{std::nullopt, status.refusal, {}});
            return;
        }
        if (!client) {
            probe->finish(DolibarrConnectionResult{});
            return;
        }
        // Older servers have no status route; a product list answered, even empty, will do.
        client->get(endpoint("/products?limit=1"), key, kProbeTimeoutMs, allowLan).then(qApp, [probe, readDetails](const Reply& products) {
            // A 404 counts like a 200 here: the server answered the route with this key and merely
            // has no product to list.
            if (products.status == 200 || products.status == 404)
                readDetails();
            else
            {
                DolibarrConnectionResult refused{std::nullopt, products.refusal, {}};
                // A key refused as typed: its look-alike spellings are offered to the user,
                // never tried against the server on the user's behalf.
                if (products.status == 401 || products.status == 403)
                    refused.suggestedKeys = DolibarrSyncService::_generateLookalikeKeys(probe->info.resolvedApiKey);
                probe->finish(refused);
            }
        });
    });
    return future;
}
