#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>

#include <functional>

#include "core/network/delivery_webhook_adapter.h"
#include "core/network/mesh_http.h"

class LanMeshService;
class MeshHttpServer;
class PosDatabase;
class PreferenceStore;
class SecureLocalVault;

// Orders pushed by the delivery platforms (Glovo, Yassir): a signed push becomes the order's
// products, an open tab on its virtual table and one kitchen order per station, announced to
// the other stations. Only the master station takes them.
//
// Exactly once: the tab, the kitchen orders, the products the push needed and the stored
// answer are written in one transaction, under one lock per order, and the ids of the tab and
// the kitchen orders come from the order's idempotency key. A repeat gets the stored answer; a
// failed attempt leaves nothing behind, so the platform's retry starts clean.
//
// The routes can be served on the master's listener or on a listener of their own (another
// port, the one the shop's router forwards), so that the internet never reaches the other
// routes. Secrets are read from the vault at each push and never logged.
//
// Lives on the thread of the master's listener.
class DeliveryWebhookService : public QObject {
    Q_OBJECT

public:
    struct Services {
        PosDatabase* database = nullptr;
        PreferenceStore* preferences = nullptr;
        SecureLocalVault* vault = nullptr;
        LanMeshService* mesh = nullptr; // announces the tab and the kitchen orders; none: no announce
    };

    static const QString kEnabledKey;         // "pos_delivery_webhooks_enabled"
    static const QString kGlovoSecretName;    // "pos_glovo_webhook_secret" (vault)
    static const QString kYassirSecretName;   // "pos_yassir_webhook_secret" (vault)
    // "units" or "cents": how the platform writes its plain amounts (see DeliveryAmountUnit).
    static const QString kGlovoAmountUnitKey;  // "pos_glovo_amount_unit"
    static const QString kYassirAmountUnitKey; // "pos_yassir_amount_unit"
    static const QString kGlovoPath;
    static const QString kYassirPath;

    explicit DeliveryWebhookService(Services services, QObject* parent = nullptr);
    ~DeliveryWebhookService() override;

    // Adds the two webhook routes to the master's table (no lease: a platform holds none),
    // answered with the collaborators `services` gives at each push.
    static void registerRoutesOf(LanMeshService& mesh, std::function<Services()> services);

    // A listener that answers the webhook routes and nothing else.
    bool listen(const QHostAddress& address, quint16 port);
    void close();
    bool isListening() const;
    quint16 serverPort() const;
    QString errorString() const { return _errorString; }

    MeshHttpResponse handleDeliveryWebhook(const MeshHttpRequest& request, const QString& provider);
    // The request's answer on the listener of its own.
    MeshHttpResponse handleOwnListenerRequest(const MeshHttpRequest& request);

    static QString idempotencyKeyFor(const QString& provider, const QString& externalOrderId);

private:
    struct Built;
    Built _writeOrder(const QString& provider, const IncomingAggregatorOrder& order, const QString& key);
    Built _writeOrderInTransaction(const QString& provider, const IncomingAggregatorOrder& order, const QString& key);
    DeliveryAmountUnit _configuredUnit(const QString& provider) const;

    Services _services;
    MeshHttpServer* _server = nullptr;
    QString _errorString;
};
