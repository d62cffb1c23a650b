/*
 * Drives a standby's pulls from a master over loopback HTTP and checks its role, miss count, error
 * text and imported data. A pair of stations sharing one secret serves many of the tests, while a
 * scripted TCP server takes the master's place where a chosen body or silence is needed. The role
 * goes from disabled to hotStandbySecondary with the first successful pull, and to promotedMaster
 * after enough misses in a row. A master that answers with a refusal is up, so it must not add to
 * that count. A single pull has finished when its call returns, so its results are read on the
 * next line.
 */
#include "mesh_test_support.h"
#include "test_support.h"

#include <QTcpServer>

#include "core/network/standby_failover_service.h"
#include "models/customer.h"
#include "models/product.h"
#include "core/database/standby_store.h"
#include "core/database/people_store.h"
#include "core/database/catalog_store.h"
#include "core/database/kitchen_store.h"
#include "core/database/fiscal_store.h"

namespace {

// A master serving its bundle, and a standby station holding the same store-network secret.
struct StandbyPair {
    MeshStation master;
    MeshStation standby;
    // Declared after the stations and so destroyed before them, because it holds raw pointers into
    // the standby.
    std::unique_ptr<StandbyFailoverService> service;
    quint16 port = 0;

    StandbyPair()
    {
        port = master.startMaster();
        // Both stations need the same secret for a bundle to be accepted; the test with another
        // secret shows the pull failing without it.
        standby.vault->writeSecret(LanMeshService::kSecretKey, master.vault->readSecret(LanMeshService::kSecretKey).value_or(QString()));
        StandbyFailoverService::Config config;
        config.timeoutMs = 3000;
        // The standby's own network object is not passed here. The test of a station serving as
        // master builds a service that has it.
        service = std::make_unique<StandbyFailoverService>(
            StandbyFailoverService::Services {standby.db.get(), standby.store.get(), standby.vault.get()}, config);
    }

    // It has no scheme and ends in a slash, so every pull made with it also depends on the address
    // being normalised.
    QString url() const { return QStringLiteral("127.0.0.1:%1/").arg(port); }

    void seedMaster()
    {
        Product product;
        product.ref = QStringLiteral("TAJINE");
        product.label = QStringLiteral("Tajine poulet");
        product.priceTtc = 70;
        product.category = QStringLiteral("Plats");
        master.db->catalog().createProduct(product);
        Customer customer;
        // This id exists on the master only, so finding it on the standby, or not, tells whether a
        // bundle was imported.
        customer.id = 501;
        customer.name = QStringLiteral("Karim Benali");
        master.db->people().upsertCustomers({customer});
        // Uses up ticket numbers 1 to 3, so the next one drawn from an imported counter has to be
        // 4.
        for (int i = 0; i < 3; ++i)
            master.db->fiscal().nextMonotonicFiscalRef(QStringLiteral("TK"));
        master.db->kitchen().saveKitchenOrder(takeawayOrder(QStringLiteral("ko-standby-1")), true);
    }
};

// The probe stops listening on return, so a connection to this port finds no listener and fails
// without a master being involved.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

TEST(StandbyFailover, BaseAddressesAreNormalised)
{
    // The cases cover trimming, a default http scheme, an https scheme that is kept, several
    // trailing slashes removed at once, and a blank input that stays empty instead of becoming a
    // bare scheme.
    const QList<QPair<QString, QString>> cases {
        {QStringLiteral(" 192.168.1.20:8089/ "), QStringLiteral("http://192.168.1.20:8089")},
        {QStringLiteral("https://master.local///"), QStringLiteral("https://master.local")},
        {QStringLiteral("http://10.0.0.2"), QStringLiteral("http://10.0.0.2")},
        {QStringLiteral("   "), QString()},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(StandbyFailoverService::normalizeBaseUrl(input), expected) << input.toStdString();
}

TEST(StandbyFailover, PullsTheBundleThenTakesOverOnlyAfterTheRealMisses)
{
    StandbyPair pair;
    pair.seedMaster();
    QSignalSpy changed(pair.service.get(), &StandbyFailoverService::changed);

    ASSERT_TRUE(pair.service->syncOnceFromMaster(pair.url())) << pair.service->lastError().value_or(QString()).toStdString();
    EXPECT_EQ(pair.service->role(), StandbyRole::hotStandbySecondary);
    EXPECT_EQ(pair.service->successfulSyncs(), 1);
    EXPECT_FALSE(pair.service->lastError());
    EXPECT_GE(changed.count(), 2);
    EXPECT_GE(pair.service->lastImportedProducts(), 1);
    EXPECT_EQ(pair.service->lastImportedKitchenOrders(), 1);

    // Catalogue, customers, kitchen orders and the fiscal counter came across whole: the
    // standby's next ticket number follows the master's last one.
    bool tajine = false;
    // Looks for the reference and not for a position or a count, so other products in the
    // catalogue do not matter.
    for (const Product& product : pair.standby.db->catalog().getProducts())
        tajine = tajine || product.ref == QLatin1String("TAJINE");
    EXPECT_TRUE(tajine);
    // Asserted, because the next line dereferences the result.
    ASSERT_TRUE(pair.standby.db->people().getCustomerById(501));
    EXPECT_EQ(pair.standby.db->people().getCustomerById(501)->name, QStringLiteral("Karim Benali"));
    EXPECT_TRUE(pair.standby.db->kitchen().getKitchenOrder(QStringLiteral("ko-standby-1")));
    // Drawing the number also uses it up on the standby. The master had drawn three, hence the
    // ending 000004.
    EXPECT_TRUE(pair.standby.db->fiscal().nextMonotonicFiscalRef(QStringLiteral("TK")).endsWith(QStringLiteral("-000004")));

    // The master's listener goes away: two misses are not enough, the third promotes.
    pair.master.mesh->stopMasterServer();
    // No threshold is set in this test, so the default applies: the count goes 1, 2, and the role
    // changes when it reaches 3.
    EXPECT_FALSE(pair.service->syncOnceFromMaster(pair.url()));
    EXPECT_FALSE(pair.service->syncOnceFromMaster(pair.url()));
    EXPECT_EQ(pair.service->consecutiveMisses(), 2);
    EXPECT_EQ(pair.service->role(), StandbyRole::hotStandbySecondary);
    // Only the start is compared, since the cause of the failure follows it.
    EXPECT_TRUE(pair.service->lastError().value_or(QString()).startsWith(QStringLiteral("Échec de synchronisation Hot-Standby : ")));
    EXPECT_FALSE(pair.service->syncOnceFromMaster(pair.url()));
    EXPECT_EQ(pair.service->role(), StandbyRole::promotedMaster);
    EXPECT_EQ(standbyRoleLabel(pair.service->role()), QStringLiteral("Promu Maître (Failover)"));
    // Promotion is for good.
    EXPECT_FALSE(pair.service->syncOnceFromMaster(pair.url()));
    // The count goes on after promotion, from 3 to 4, while the role stays as it is.
    EXPECT_EQ(pair.service->consecutiveMisses(), 4);
    EXPECT_EQ(pair.service->role(), StandbyRole::promotedMaster);
}

TEST(StandbyFailover, ASuccessResetsTheCountAndTheThresholdIsTheShops)
{
    StandbyPair pair;
    // Set after the service was built and still expected to count, so the threshold must not be
    // fixed at construction.
    pair.standby.store->setInt(StandbyFailoverService::kFailoverMissesKey, 10);
    ASSERT_TRUE(pair.service->syncOnceFromMaster(pair.url()));
    const QString dead = QStringLiteral("127.0.0.1:%1").arg(closedPort());
    // Nine misses are one short of the threshold of 10.
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(pair.service->syncOnceFromMaster(dead));
    EXPECT_EQ(pair.service->role(), StandbyRole::hotStandbySecondary);
    // Takes the count from 9 back to 0. Without the reset, the first miss of the next loop would
    // be the tenth and would promote the station.
    ASSERT_TRUE(pair.service->syncOnceFromMaster(pair.url()));
    EXPECT_EQ(pair.service->consecutiveMisses(), 0);
    for (int i = 0; i < 9; ++i)
        pair.service->syncOnceFromMaster(dead);
    EXPECT_EQ(pair.service->role(), StandbyRole::hotStandbySecondary);
    // The tenth miss in a row since the last success.
    pair.service->syncOnceFromMaster(dead);
    EXPECT_EQ(pair.service->role(), StandbyRole::promotedMaster);
}

TEST(StandbyFailover, AStationThatNeverSyncedIsNeverPromoted)
{
    StandbyPair pair;
    const QString dead = QStringLiteral("127.0.0.1:%1").arg(closedPort());
    // Five misses are more than the default threshold of three, yet the role must not move:
    // without one successful pull this station has no copy of the master to take over with.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(pair.service->syncOnceFromMaster(dead));
    // A blank address fails before any master can be reached and still counts, which makes the
    // total 5 + 1 = 6.
    EXPECT_FALSE(pair.service->syncOnceFromMaster(QStringLiteral("  ")));
    EXPECT_EQ(pair.service->lastError().value_or(QString()), QStringLiteral("Adresse du serveur Master principal non renseignée."));
    EXPECT_EQ(pair.service->consecutiveMisses(), 6);
    EXPECT_EQ(pair.service->role(), StandbyRole::disabled);
}

TEST(StandbyFailover, ARefusedCredentialIsNotTheMasterBeingDown)
{
    StandbyPair pair;
    ASSERT_TRUE(pair.service->syncOnceFromMaster(pair.url()));
    // This is the device id under which the standby holds its lease; once it is revoked, the
    // master answers its pulls with 403.
    pair.master.mesh->revokeSatellite(QStringLiteral("pos_secondary_hot_standby"));
    // Four attempts, one more than the default threshold, so the station would be promoted here if
    // refusals counted as misses.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(pair.service->syncOnceFromMaster(pair.url()));
    EXPECT_EQ(pair.service->lastError().value_or(QString()), QStringLiteral("Synchronisation Standby refusée (HTTP 403)."));
    // A 403 is an answer, which proves that the master is running.
    EXPECT_EQ(pair.service->consecutiveMisses(), 0);
    EXPECT_EQ(pair.service->role(), StandbyRole::hotStandbySecondary);
}

// A master whose bundle cannot be exported is up (it may go on selling): its standby says why
// and does not take over beside it.
TEST(StandbyFailover, AMasterThatCannotExportIsNotTheMasterBeingDown)
{
    StandbyPair pair;
    ASSERT_TRUE(pair.service->syncOnceFromMaster(pair.url()));
    // Breaks the export while the HTTP server goes on answering. The pull before it has to succeed
    // first, because a station that never synced would not be promoted in any case.
    pair.master.db->writer()->execute(QStringLiteral("DROP TABLE kitchen_order_items"));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(pair.service->syncOnceFromMaster(pair.url()));
    // The expected text stops at the opening bracket, after which the detail of the error follows.
    EXPECT_TRUE(pair.service->lastError().value_or(QString()).startsWith(
        QStringLiteral("Impossible d'exporter le bundle Hot-Standby : table kitchen_order_items illisible (")))
        << pair.service->lastError().value_or(QString()).toStdString();
    EXPECT_EQ(pair.service->consecutiveMisses(), 0);
    EXPECT_EQ(pair.service->role(), StandbyRole::hotStandbySecondary);
}

// A till made master while the old one was away keeps the old one's address: its pull must not
// replace the tabs, kitchen orders and catalogue it now serves with the copy of a station that
// came back.
TEST(StandbyFailover, AStationServingAsMasterNeverReplacesItsDataWithAPulledCopy)
{
    StandbyPair pair;
    pair.seedMaster();
    // Makes the standby station a running master as well, with a product and a kitchen order that
    // the other master does not have.
    pair.standby.startMaster();
    Product product;
    product.ref = QStringLiteral("COUSCOUS");
    product.label = QStringLiteral("Couscous royal");
    product.priceTtc = 90;
    product.category = QStringLiteral("Plats");
    pair.standby.db->catalog().createProduct(product);
    pair.standby.db->kitchen().saveKitchenOrder(takeawayOrder(QStringLiteral("ko-served-here")), true);
    StandbyFailoverService::Config config;
    config.timeoutMs = 3000;
    // Unlike the pair's own service, this one is given the station's network object and can
    // therefore tell that the station is serving.
    StandbyFailoverService serving({pair.standby.db.get(), pair.standby.store.get(), pair.standby.vault.get(), pair.standby.mesh.get()}, config);

    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(serving.syncOnceFromMaster(pair.url()));
    EXPECT_EQ(serving.lastError().value_or(QString()),
        QStringLiteral("Ce poste est la Caisse Maître : ses données ne sont pas remplacées par la copie d'un autre poste."));
    // The pull is declined on this station's own account, which says nothing about the other
    // master, so four attempts leave the count at 0.
    EXPECT_EQ(serving.consecutiveMisses(), 0);
    EXPECT_EQ(serving.successfulSyncs(), 0);
    EXPECT_EQ(serving.role(), StandbyRole::disabled);
    EXPECT_FALSE(serving.isPulling());
    bool couscous = false;
    for (const Product& p : pair.standby.db->catalog().getProducts())
        couscous = couscous || p.ref == QLatin1String("COUSCOUS");
    EXPECT_TRUE(couscous);
    EXPECT_TRUE(pair.standby.db->kitchen().getKitchenOrder(QStringLiteral("ko-served-here")));
    // The other master has this customer, so its absence shows that nothing was imported, not even
    // data that would not clash.
    EXPECT_FALSE(pair.standby.db->people().getCustomerById(501));

    // Once it serves no more, it pulls again.
    pair.standby.mesh->stopMasterServer();
    // The same service object is used again: the refusal depends on the server running at the time
    // of the pull and leaves nothing to reset.
    EXPECT_TRUE(serving.syncOnceFromMaster(pair.url())) << serving.lastError().value_or(QString()).toStdString();
    EXPECT_TRUE(pair.standby.db->people().getCustomerById(501));
}

TEST(StandbyFailover, TheBundleRouteWantsATillsLease)
{
    StandbyPair pair;
    // Without a lease the answer is 401; a valid lease of the wrong kind of device gets 403 below.
    EXPECT_EQ(httpRequest(pair.port, "GET", "/api/mesh/standby/bundle").status, 401);
    const QString kds = obtainLease(pair.port, QStringLiteral("kds-2"), QStringLiteral("kds"));
    EXPECT_EQ(httpRequest(pair.port, "GET", "/api/mesh/standby/bundle", {}, {{"Authorization", "Bearer " + kds.toUtf8()}}).status, 403);
}

TEST(StandbyFailover, ABundleUnderAnotherSecretLeavesTheStandbyUntouched)
{
    StandbyPair pair;
    pair.seedMaster();
    // Replaces the secret that the pair's constructor had copied from the master.
    pair.standby.vault->writeSecret(LanMeshService::kSecretKey, QStringLiteral("not-the-shop-secret-0123456789abcdef"));
    const int before = pair.standby.db->catalog().getProducts().size();
    EXPECT_FALSE(pair.service->syncOnceFromMaster(pair.url()));
    EXPECT_TRUE(pair.service->lastError().value_or(QString()).startsWith(QStringLiteral("Échec de synchronisation Hot-Standby : ")));
    // Unlike a 403, a bundle that cannot be accepted does count as a miss. The role stays disabled
    // because no pull has succeeded yet.
    EXPECT_EQ(pair.service->consecutiveMisses(), 1);
    EXPECT_EQ(pair.standby.db->catalog().getProducts().size(), before);
    EXPECT_FALSE(pair.standby.db->people().getCustomerById(501));
    EXPECT_EQ(pair.service->role(), StandbyRole::disabled);
}

// A master stand-in on 127.0.0.1: answers the lease request and the bundle path with the given
// body, or never answers at all.
struct FakeMaster {
    QTcpServer server;
    QByteArray bundleBody;
    bool silent = false;
    QList<QTcpSocket*> held;

    FakeMaster()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            // One signal can stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                held << socket;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A request may arrive in pieces, so the bytes are gathered on the socket
                    // itself until the blank line that ends the head has been seen.
                    const QByteArray seen = socket->property("seen").toByteArray() + socket->readAll();
                    socket->setProperty("seen", seen);
                    // The "answered" mark matters for a POST whose body arrives after its head:
                    // without it the late bytes would trigger a second answer.
                    if (silent || !seen.contains("\r\n\r\n") || socket->property("answered").toBool())
                        return;
                    socket->setProperty("answered", true);
                    // A POST is taken for the lease request and anything else for the bundle. The
                    // body is read at this moment, so a test can change it between two pulls.
                    const QByteArray body = seen.startsWith("POST") ? QByteArray(R"({"success":true,"lease_token":"fake-lease"})") : bundleBody;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
                        + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    // Qt sends the bytes still waiting to be written before it closes the
                    // connection.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }
};

TEST(StandbyFailover, ABundleWrappedUnderItsKeyIsImportedLikeTheBareOne)
{
    StandbyPair pair;
    pair.seedMaster();
    FakeMaster fake;
    // Exported with the master's secret, which the standby shares, so only the wrapping differs
    // from what the real route is pulled for.
    const QVariantMap bundle = pair.master.db->standby().exportHotStandbyBundle(pair.master.vault->readSecret(LanMeshService::kSecretKey)->toUtf8());
    fake.bundleBody = JsonText::write(QVariantMap {{QStringLiteral("bundle"), bundle}});
    ASSERT_TRUE(pair.service->syncOnceFromMaster(fake.url())) << pair.service->lastError().value_or(QString()).toStdString();
    EXPECT_TRUE(pair.standby.db->people().getCustomerById(501));
    // Valid JSON, but an array where an object is expected: it has to be reported as a wrong
    // format.
    fake.bundleBody = "[1, 2]";
    EXPECT_FALSE(pair.service->syncOnceFromMaster(fake.url()));
    EXPECT_EQ(pair.service->lastError().value_or(QString()), QStringLiteral("Format JSON Hot-Standby invalide reçu du Master."));
}

TEST(StandbyFailover, AMasterThatNeverAnswersIsAMissAfterTheTimeLimit)
{
    MeshStation standby;
    StandbyFailoverService::Config config;
    // Short, so that the test ends soon; the pair allows 3000.
    config.timeoutMs = 300;
    StandbyFailoverService service({standby.db.get(), standby.store.get(), standby.vault.get()}, config);
    FakeMaster fake;
    fake.silent = true;
    // The connection is accepted and read but nothing is written back, so only the time limit can
    // end the pull.
    EXPECT_FALSE(service.syncOnceFromMaster(fake.url()));
    EXPECT_EQ(service.lastError().value_or(QString()), QStringLiteral("Délai dépassé lors de la synchronisation Hot-Standby."));
    EXPECT_EQ(service.consecutiveMisses(), 1);
    // A pull that ran out of time must not leave the service marked as busy.
    EXPECT_FALSE(service.isPulling());
}

TEST(StandbyFailover, ThePeriodicPullPromotesOnItsOwnAndStops)
{
    StandbyPair pair;
    pair.service->startPeriodicPull(pair.url(), 20);
    // One success has to come before the master stops, because a station that never synced is not
    // promoted by misses.
    KAVRI_WAIT_TRUE(pair.service->successfulSyncs() >= 1, 10000);
    pair.master.mesh->stopMasterServer();
    KAVRI_WAIT_EQ(pair.service->role(), StandbyRole::promotedMaster, 15000);
    // Nothing in the test stops the timer, so the service has to do it on promotion.
    EXPECT_FALSE(pair.service->isPeriodicPullRunning());
}

} // namespace
