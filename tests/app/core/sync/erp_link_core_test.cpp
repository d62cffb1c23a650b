/*
 * Exercises the link to the ERP below the individual data pulls: connection check, redirects,
 * serialized jobs, a full synchronisation and the outbound queue. Requests go to the fixture's
 * fake server, whose routes fix the answers and whose seen list proves what was sent, or that
 * nothing was. The queue cases enqueue rows in the local database, run the queue, then read the
 * rows back to check status, retry count and next retry time. A queue handler has to be registered
 * before the run that needs it, which sendCustomersWith does for customers.
 */
#include "test_support.h"
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>

#include <atomic>
#include <stdexcept>

#include "sync_fixture.h"
#include "core/database/sync_queue_store.h"

namespace {

class ErpLinkCoreTest : public SyncFixture {};

TEST_F(ErpLinkCoreTest, TheConnectionCheckFallsBackOnTheProductListAndReportsEachOutcome)
{
    struct Case {
        int status;
        int products;
        bool online;
    };
    // The product list only matters once /status has not answered 200. The first row is online
    // although the list would give 500. After a 401 on /status, a 404 or 200 from the list still
    // counts as online, while a 401 or 503 from the list means offline.
    const Case cases[] = {{200, 500, true}, {401, 404, true}, {401, 200, true}, {500, 401, false}, {503, 503, false}};
    QSignalSpy events(service.get(), &DolibarrSyncService::statusStream);
    for (const Case& c : cases) {
        erp.routes[api(QStringLiteral("/status"))] = {c.status, "{}", {}};
        erp.routes[api(QStringLiteral("/products?limit=1"))] = {c.products, "[]", {}};
        EXPECT_EQ(off([&] { return service->checkConnectionBlocking(false); }), c.online) << c.status << " " << c.products;
        EXPECT_EQ(service->isOnline(), c.online);
    }
    // One event is expected per check, in the order of the table, so index 0 belongs to the 200
    // row and index 4 to the 503 row.
    KAVRI_WAIT_EQ(events.size(), 5, 10000);
    EXPECT_EQ(events.at(0).at(0).value<SyncStatusEvent>().message, QStringLiteral("Vérification connexion : En ligne"));
    EXPECT_EQ(events.at(4).at(0).value<SyncStatusEvent>().message, QStringLiteral("Vérification connexion : Hors-ligne"));
    for (const FakeErpServer::Seen& s : std::as_const(erp.seen)) {
        EXPECT_EQ(s.apiKey, QByteArray("k-secret"));
        EXPECT_EQ(s.headers.value("accept"), QByteArray("application/json"));
        EXPECT_EQ(s.headers.value("content-type"), QByteArray("application/json"));
    }
}

TEST_F(ErpLinkCoreTest, ForcedOfflineAndAMissingKeySendNothing)
{
    QSignalSpy events(service.get(), &DolibarrSyncService::statusStream);
    service->setForceOffline(true);
    EXPECT_FALSE(off([&] { return service->checkConnectionBlocking(false); }));
    service->setForceOffline(false);
    // A key made of blanks has to count as missing. Were it tested without trimming, the check
    // would go out with a useless key and erp.seen would not stay empty.
    setLink([](ErpLinkSettings& l) { l.apiKey = QStringLiteral("   "); });
    EXPECT_FALSE(off([&] { return service->checkConnectionBlocking(false); }));
    EXPECT_FALSE(off([&] { return service->testConnectionParams(QStringLiteral("http://erp.lan"), QStringLiteral("  "), true); }));
    EXPECT_TRUE(erp.seen.isEmpty());
    // Four events carry four different messages: forced mode on, a check while forced, normal mode
    // back, and a check without a key. testConnectionParams with a blank key therefore adds none
    // of its own.
    KAVRI_WAIT_EQ(events.size(), 4, 10000);
    QStringList messages;
    for (const QList<QVariant>& event : events)
        messages.append(event.at(0).value<SyncStatusEvent>().message);
    EXPECT_TRUE(messages.contains(QStringLiteral("Mode hors-ligne forcé activé")));
    EXPECT_TRUE(messages.contains(QStringLiteral("Mode hors-ligne actif")));
    EXPECT_TRUE(messages.contains(QStringLiteral("Mode normal rétabli")));
    EXPECT_TRUE(messages.contains(QStringLiteral("Dolibarr non configuré (Mode autonome)")));
    // Even the return to normal mode reports offline, since no request has yet shown that the ERP
    // can be reached.
    for (const QList<QVariant>& event : events)
        EXPECT_FALSE(event.at(0).value<SyncStatusEvent>().isOnline);
}

TEST_F(ErpLinkCoreTest, WritesFollowRedirectsOnlyWithinTheSameOrigin)
{
    // Same server: the body and the key go along, three times at most.
    erp.routes[QStringLiteral("POST ") + api(QStringLiteral("/thirdparties"))] = {307, {}, "/acme/api/index.php/thirdparties2"};
    // The answer is a JSON string, quotes included, so createdIdOf has to read 42 from a quoted id
    // as well.
    erp.routes[QStringLiteral("POST ") + api(QStringLiteral("/thirdparties2"))] = {201, "\"42\"", {}};
    const DolibarrHttpReply created = off([&] {
        return service->_post(service->_getBaseUrl() + QStringLiteral("/thirdparties"), service->_getHeaders(), 5000, QByteArray(R"({"name":"X"})"));
    });
    EXPECT_EQ(created.status, 201);
    EXPECT_EQ(DolibarrSyncService::createdIdOf(created.body), 42);
    ASSERT_EQ(erp.seen.size(), 2);
    EXPECT_EQ(erp.seen[1].body, QByteArray(R"({"name":"X"})"));
    EXPECT_EQ(erp.seen[1].apiKey, QByteArray("k-secret"));

    erp.seen.clear();
    // The route redirects to itself, so following never ends by itself. One request plus three
    // followed redirects makes the 4 entries expected below, and the caller then gets the last 308
    // as it came.
    erp.routes[QStringLiteral("PUT ") + api(QStringLiteral("/loop"))] = {308, {}, "/acme/api/index.php/loop"};
    const DolibarrHttpReply looped = off([&] { return service->_put(service->_getBaseUrl() + QStringLiteral("/loop"), "{}", service->_getHeaders(), 5000); });
    EXPECT_EQ(looped.status, 308);
    EXPECT_EQ(erp.seen.size(), 4);

    // Another host, or plain HTTP from HTTPS: the redirect comes back and the key stays home.
    erp.seen.clear();
    // The caller receives the 302 itself, and the single logged request proves that the redirect
    // was not followed with the key in its headers.
    erp.routes[QStringLiteral("DELETE ") + api(QStringLiteral("/away"))] = {302, {}, "http://other.lan/steal"};
    const DolibarrHttpReply away = off([&] { return service->_delete(service->_getBaseUrl() + QStringLiteral("/away"), service->_getHeaders(), 5000); });
    EXPECT_EQ(away.status, 302);
    ASSERT_EQ(erp.seen.size(), 1);
    EXPECT_EQ(erp.seen[0].host, QStringLiteral("erp.lan"));
}

TEST_F(ErpLinkCoreTest, ARequestToAnAddressResolvingToThisMachineIsRefusedUnsent)
{
    // The host name looks ordinary, so only the address it resolves to can cause the refusal. The
    // resolver must be replaced before the first check.
    service->http().setResolver([](const QString&) { return QList<QHostAddress>{QHostAddress(QStringLiteral("127.0.0.1"))}; });
    EXPECT_FALSE(off([&] { return service->checkConnectionBlocking(false); }));
    EXPECT_TRUE(erp.seen.isEmpty());
}

TEST_F(ErpLinkCoreTest, LongJobsRunOneAtATimeInCallOrderAndAFailureStaysWithItsCaller)
{
    std::atomic<int> running{0};
    std::atomic<int> overlap{0};
    QStringList order;
    std::mutex orderMutex;
    // Builds a job that notes its name and detects company. running goes up on entry and down
    // before the throw, so a failing job does not leave the counter raised and make the next one
    // look like an overlap. name and fail are copied because they are gone once this outer lambda
    // returns, while the counters are shared by reference.
    const auto job = [&](const QString& name, bool fail) {
        return [&, name, fail] {
            if (++running > 1)
                ++overlap;
            {
                std::lock_guard guard(orderMutex);
                order.append(name);
            }
            // Gives another thread the chance to enter while running is still raised. Without it,
            // two jobs let in together could more easily pass unnoticed.
            QThread::yieldCurrentThread();
            --running;
            if (fail)
                throw std::runtime_error("boom");
            return name;
        };
    };
    QFuture<QString> a = service->_runSerialized(job(QStringLiteral("a"), false));
    QFuture<QString> b = service->_runSerialized(job(QStringLiteral("b"), true));
    QFuture<QString> c = service->_runSerialized(job(QStringLiteral("c"), false));
    QFuture<QString> d = service->_runSerialized(job(QStringLiteral("d"), false));
    // d was queued last, so its end means the jobs before it have had their turn. b is waited for
    // by name because its future ends with an exception instead of a result.
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.isFinished() && b.isFinished(); }, 20000));
    EXPECT_EQ(order, QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(overlap.load(), 0);
    EXPECT_EQ(c.result(), QStringLiteral("c"));
    // Waiting on the future rethrows what the job threw. Any type is accepted because Qt can
    // deliver an exception not derived from QException as QUnhandledException.
    EXPECT_ANY_THROW(b.waitForFinished());
}

TEST_F(ErpLinkCoreTest, AFullSynchronisationReportsItsStepsAndEndsWithTheSyncingFlagDown)
{
    QSignalSpy events(service.get(), &DolibarrSyncService::statusStream);
    QFuture<void> run = service->syncAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.isFinished(); }, 30000));
    // Started, the connection check, the sales push's refresh (no ticket waits), success, closing.
    KAVRI_WAIT_EQ(events.size(), 5, 10000);
    const SyncStatusEvent started = events.at(0).at(0).value<SyncStatusEvent>();
    EXPECT_EQ(started.message, QStringLiteral("Synchronisation en cours..."));
    EXPECT_TRUE(started.isSyncing);
    EXPECT_EQ(events.at(3).at(0).value<SyncStatusEvent>().message, QStringLiteral("Synchronisation réussie"));
    // The success text arrives twice. This last event is the one checked for the lowered isSyncing
    // flag, so a listener can't rely on the message alone to know that the run is over.
    const SyncStatusEvent closing = events.at(4).at(0).value<SyncStatusEvent>();
    EXPECT_EQ(closing.message, QStringLiteral("Synchronisation réussie"));
    EXPECT_FALSE(closing.isSyncing);
    EXPECT_TRUE(closing.isOnline);
    for (const FakeErpServer::Seen& s : std::as_const(erp.seen))
        EXPECT_EQ(s.host, QStringLiteral("erp.lan"));
}

// ----- outbound queue -----------------------------------------------------------------------

class SyncQueueTest : public SyncFixture {
protected:
    // Ids in the order their requests were answered. The handler appends before it looks at the
    // status, so refused attempts count too, which lets a test tell how often an item really went
    // out.
    QList<qint64> sent;
    std::atomic<int> inFlight{0};
    std::atomic<int> maxInFlight{0};

    // Registers a customer handler that posts an empty object, and sets the fake ERP's answer to
    // that post. 200 and 201 return completed, after which the queue drops the row. Other statuses
    // are first recorded through _handleQueueHttpFailure and then returned as handled, telling the
    // queue that the row has already been dealt with.
    void sendCustomersWith(int status)
    {
        service->registerQueueHandler(QStringLiteral("customer"), [this, status](DolibarrSyncService& s, const SyncQueueItem& item,
                                                                      const DolibarrSyncService::QueueRun& run) {
            const int now = ++inFlight;
            maxInFlight = std::max(maxInFlight.load(), now);
            const DolibarrHttpReply reply = s._post(run.base + QStringLiteral("/thirdparties"), run.headers, 4000, QByteArray("{}"));
            --inFlight;
            sent.append(item.id);
            if (reply.status == 200 || reply.status == 201)
                return DolibarrSyncService::QueueOutcome::completed;
            s._handleQueueHttpFailure(item.id, item.retryCount, reply.status, reply.body);
            return DolibarrSyncService::QueueOutcome::handled;
        });
        // The failure body is 1000 characters long, so a test can see that the stored error is cut
        // short.
        erp.routes[QStringLiteral("POST ") + api(QStringLiteral("/thirdparties"))] = {status, status < 300 ? "7" : QByteArray(1000, 'x'), {}};
    }

    // Reads the stored retry time back as a distance from now, negative once it has passed. A
    // missing row or date gives an invalid QDateTime, for which secsTo returns 0, so comparisons
    // with 10 seconds or more still fail as they should. The tests allow 2 seconds of drift around
    // the expected delay.
    qint64 secondsUntilRetry(qint64 id)
    {
        const QDateTime at = QDateTime::fromString(queueRow(id).value(QStringLiteral("next_retry_at")).toString(), Qt::ISODateWithMs);
        return QDateTime::currentDateTime().secsTo(at);
    }
};

TEST_F(SyncQueueTest, AnEmptyQueueOrAnUnreachableErpSendsNothingAndKeepsEveryItem)
{
    // With nothing queued, the run does not even check the connection, as the empty log shows.
    EXPECT_EQ(off([&] { return service->_processSyncQueueUnlocked(); }), 0);
    EXPECT_TRUE(erp.seen.isEmpty());

    sendCustomersWith(201);
    const qint64 id = db->syncQueue().enqueueSyncItem(QStringLiteral("create"), QStringLiteral("customer"), {{"id", 900000001}, {"name", "A"}}, 900000001);
    // The ERP is away: the proxy port is closed.
    QTcpServer closed;
    // Port 0 lets the system choose a free port. Once the server is closed nothing listens there,
    // so connecting to the proxy fails at once instead of waiting for a time-out.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 deadPort = closed.serverPort();
    closed.close();
    service->http().setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), deadPort));
    EXPECT_EQ(off([&] { return service->_processSyncQueueUnlocked(); }), 0);
    EXPECT_FALSE(service->isOnline());
    // An outage is not the item's fault: the row keeps its status and no retry is used up.
    // Otherwise a long cut could push good items towards quarantine.
    const QVariantMap row = queueRow(id);
    EXPECT_EQ(row.value(QStringLiteral("status")).toString(), QStringLiteral("pending"));
    EXPECT_EQ(row.value(QStringLiteral("retry_count")).toInt(), 0);

    // Back: the same item goes, once.
    service->http().setProxy(erp.proxy());
    EXPECT_EQ(off([&] { return service->_processSyncQueueUnlocked(); }), 1);
    EXPECT_TRUE(queueRow(id).isEmpty());
    EXPECT_EQ(sent, QList<qint64>({id}));
}

TEST_F(SyncQueueTest, FailuresBackOffAndPermanentClientErrorsEndInQuarantine)
{
    sendCustomersWith(404);
    const qint64 id = db->syncQueue().enqueueSyncItem(QStringLiteral("update"), QStringLiteral("customer"), {{"id", 12}}, 12);
    // Starting at 3 puts the limit two attempts away: the first run brings the count to 4 and the
    // next one to 5.
    db->writer()->execute(QStringLiteral("UPDATE sync_queue SET retry_count = 3 WHERE id = ?"), {id});
    // Passing true makes the run take items whose retry time has not come yet. The same call
    // without it, a little further down, sends nothing.
    off([&] { return service->_processSyncQueueUnlocked(true); });
    QVariantMap row = queueRow(id);
    EXPECT_EQ(row.value(QStringLiteral("status")).toString(), QStringLiteral("pending"));
    EXPECT_EQ(row.value(QStringLiteral("retry_count")).toInt(), 4);
    // Client errors wait 15 seconds times the new retry count, so the fourth failure gives 15 * 4
    // = 60.
    EXPECT_NEAR(secondsUntilRetry(id), 60, 2);
    EXPECT_EQ(row.value(QStringLiteral("last_error")).toString(), QStringLiteral("HTTP 404: ") + QString(300, u'x'));

    // Not due yet: an ordinary run leaves it alone.
    EXPECT_EQ(off([&] { return service->_processSyncQueueUnlocked(); }), 0);
    EXPECT_EQ(queueRow(id).value(QStringLiteral("retry_count")).toInt(), 4);

    off([&] { return service->_processSyncQueueUnlocked(true); });
    row = queueRow(id);
    EXPECT_EQ(row.value(QStringLiteral("status")).toString(), QStringLiteral("failed"));
    EXPECT_EQ(row.value(QStringLiteral("retry_count")).toInt(), 5);
    // A quarantined row is out of reach even for a forced run, so the handler has been called
    // twice in all.
    EXPECT_EQ(off([&] { return service->_processSyncQueueUnlocked(true); }), 0);
    EXPECT_EQ(sent.size(), 2);

    // Server errors back off exponentially, capped at five minutes.
    struct Case {
        int retries;
        qint64 delay;
    };
    struct CodeCase {
        int status;
        int retries;
        qint64 delay;
    };
    // 500, 503 and 409 wait 10 * 2^retries seconds: 10 for 0, 20 for 1, 40 for 2, and for 9 the
    // 5120 is cut to 300. 400, 401, 403 and 422 wait 15 * (retries + 1), so 403 after 2 retries
    // waits 45.
    for (const CodeCase c : {CodeCase{500, 0, 10}, CodeCase{500, 2, 40}, CodeCase{500, 9, 300}, CodeCase{503, 1, 20}, CodeCase{409, 0, 10},
             CodeCase{400, 0, 15}, CodeCase{401, 1, 30}, CodeCase{403, 2, 45}, CodeCase{422, 0, 15}}) {
        const qint64 other = db->syncQueue().enqueueSyncItem(QStringLiteral("update"), QStringLiteral("customer"), {{"id", 13}}, 13);
        db->writer()->execute(QStringLiteral("UPDATE sync_queue SET retry_count = ? WHERE id = ?"), {c.retries, other});
        // Called directly, without a request. The count passed in is the one from before this
        // failure and matches what was just written to the row.
        service->_handleQueueHttpFailure(other, c.retries, c.status, "oops");
        EXPECT_NEAR(secondsUntilRetry(other), c.delay, 2) << c.status << " " << c.retries;
        EXPECT_EQ(queueRow(other).value(QStringLiteral("last_error")).toString(), QStringLiteral("HTTP %1: oops").arg(c.status));
        // The row with 9 retries is pending as well: a 500 keeps being retried past the count of 5
        // at which the 404 above was quarantined.
        EXPECT_EQ(queueRow(other).value(QStringLiteral("status")).toString(), QStringLiteral("pending"));
        db->syncQueue().removeSyncItem(other);
    }
}

TEST_F(SyncQueueTest, ATimedOutRequestIsRetriedLaterWithItsError)
{
    sendCustomersWith(201);
    // The silent path wins over the 201 route just set, so the handler's 4000 ms run out. _post
    // then throws, the handler returns no outcome, and the queue itself has to record the error on
    // the row.
    erp.silent.insert(api(QStringLiteral("/thirdparties")));
    const qint64 id = db->syncQueue().enqueueSyncItem(QStringLiteral("create"), QStringLiteral("customer"), {{"id", 900000002}}, 900000002);
    EXPECT_EQ(off([&] { return service->_processSyncQueueUnlocked(); }), 0);
    const QVariantMap row = queueRow(id);
    EXPECT_EQ(row.value(QStringLiteral("status")).toString(), QStringLiteral("pending"));
    EXPECT_EQ(row.value(QStringLiteral("retry_count")).toInt(), 1);
    EXPECT_TRUE(row.value(QStringLiteral("last_error")).toString().startsWith(QStringLiteral("Délai dépassé")));
    // This text is stored in the database, so the API key from the request headers must not end up
    // in it.
    EXPECT_FALSE(row.value(QStringLiteral("last_error")).toString().contains(QStringLiteral("k-secret")));
    EXPECT_NEAR(secondsUntilRetry(id), 10, 2);
}

TEST_F(SyncQueueTest, UnknownKindsAndUnsupportedActionsAreQuarantinedAndBadPayloadsReadAsEmpty)
{
    const qint64 foo = db->syncQueue().enqueueSyncItem(QStringLiteral("bar"), QStringLiteral("foo"), {}, 1);
    const qint64 archive = db->syncQueue().enqueueSyncItem(QStringLiteral("archive"), QStringLiteral("supplier"), {}, 2);
    const qint64 oddProduct = db->syncQueue().enqueueSyncItem(QStringLiteral("archive"), QStringLiteral("product"), {}, 3);
    // The damaged payload is written straight to the table, since enqueueSyncItem takes a map. It
    // must read as an empty map and not stop the run, which still has to reach the other two rows.
    db->writer()->execute(QStringLiteral("UPDATE sync_queue SET payload = 'not json' WHERE id = ?"), {foo});
    EXPECT_EQ(SyncQueueItem::fromRow(queueRow(foo)).payload, QVariantMap());
    off([&] { return service->_processSyncQueueUnlocked(); });
    EXPECT_EQ(queueRow(foo).value(QStringLiteral("status")).toString(), QStringLiteral("failed"));
    EXPECT_EQ(queueRow(foo).value(QStringLiteral("last_error")).toString(), QStringLiteral("Type de synchronisation non reconnu: foo / bar"));
    EXPECT_EQ(queueRow(archive).value(QStringLiteral("last_error")).toString(), QStringLiteral("Action fournisseur non supportée: archive"));
    // The same unknown action is treated differently for a product: the row stays pending and uses
    // no retry, while the supplier's gets an error.
    EXPECT_EQ(queueRow(oddProduct).value(QStringLiteral("status")).toString(), QStringLiteral("pending"));
    EXPECT_EQ(queueRow(oddProduct).value(QStringLiteral("retry_count")).toInt(), 0);
}

TEST_F(SyncQueueTest, ACreditPaymentWaitsWhileItsOfflineCustomerIsNotInTheErp)
{
    // A 500 keeps the customer's create in the queue, and that is what the payment for the same
    // temporary id has to wait for.
    sendCustomersWith(500);
    QList<qint64> payments;
    service->registerQueueHandler(QStringLiteral("credit_payment"),
        [&payments](DolibarrSyncService&, const SyncQueueItem& item, const DolibarrSyncService::QueueRun&) {
            payments.append(item.id);
            return DolibarrSyncService::QueueOutcome::completed;
        });
    db->syncQueue().enqueueSyncItem(QStringLiteral("create"), QStringLiteral("customer"), {{"id", 900000005}}, 900000005);
    const qint64 payment = db->syncQueue().enqueueSyncItem(QStringLiteral("create"), QStringLiteral("credit_payment"),
        {{"customer_id", 900000005}, {"amount", 50}}, std::nullopt, QStringLiteral("CUST-900000005-1"));
    const qint64 other = db->syncQueue().enqueueSyncItem(QStringLiteral("create"), QStringLiteral("credit_payment"), {{"customer_id", 12}, {"amount", 5}},
        std::nullopt, QStringLiteral("CUST-12-1"));
    EXPECT_EQ(off([&] { return service->_processSyncQueueUnlocked(); }), 1);
    EXPECT_EQ(payments, QList<qint64>({other}));
    // Being held back is not a failure, so no retry is counted. The payment of customer 12 went
    // through in the same run, which shows that only the dependent one is held.
    EXPECT_EQ(queueRow(payment).value(QStringLiteral("retry_count")).toInt(), 0);
    // Still held while the customer's create waits out its back-off.
    EXPECT_EQ(off([&] { return service->_processSyncQueueUnlocked(); }), 0);
    EXPECT_EQ(payments, QList<qint64>({other}));
}

TEST_F(SyncQueueTest, TwoRunsAskedAtOnceNeverSendOneItemTwice)
{
    sendCustomersWith(201);
    for (int i = 0; i < 4; ++i)
        db->syncQueue().enqueueSyncItem(QStringLiteral("create"), QStringLiteral("customer"), {{"id", 900000010 + i}}, 900000010 + i);
    QFuture<int> first = service->processSyncQueueAsync();
    QFuture<int> second = service->processSyncQueueAsync();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isFinished() && second.isFinished(); }, 30000));
    // Which run gets the items is left open; only the sum is fixed. With 4 sends and never more
    // than one in flight, an item taken by both runs would show as a fifth send.
    EXPECT_EQ(first.result() + second.result(), 4);
    EXPECT_EQ(sent.size(), 4);
    EXPECT_EQ(maxInFlight.load(), 1);
}

TEST_F(SyncQueueTest, PriceOnlyUpdatesGoFirstInChunksAndAreAnnouncedOnce)
{
    std::atomic<int> concurrent{0};
    std::atomic<int> peak{0};
    QList<qint64> order;
    // The handler may run on several threads at once for price-only items, so the list needs a
    // lock, while the counters are atomic.
    std::mutex orderMutex;
    service->registerQueueHandler(QStringLiteral("product"), [&](DolibarrSyncService& s, const SyncQueueItem& item, const DolibarrSyncService::QueueRun& run) {
        const int now = ++concurrent;
        peak = std::max(peak.load(), now);
        s._put(run.base + QStringLiteral("/products/") + QString::number(item.localId), "{}", run.headers, 4000);
        --concurrent;
        std::lock_guard guard(orderMutex);
        order.append(item.localId);
        return DolibarrSyncService::QueueOutcome::completed;
    });
    erp.routes[QStringLiteral("POST /kavri/api/realtime-stock.php?tenant=acme")] = {200, "{}", {}};
    // Queued before the price updates and yet expected after them, which proves that the order
    // comes from the kind of update and not from the time of queuing.
    const qint64 plain = db->syncQueue().enqueueSyncItem(QStringLiteral("update"), QStringLiteral("product"), {{"id", 500}}, 500);
    // Ten items are more than the 8 allowed in flight, so one chunk can't hold them.
    for (int i = 1; i <= 10; ++i)
        db->syncQueue().enqueueSyncItem(QStringLiteral("update"), QStringLiteral("product"), {{"id", i}, {"vat_price_only", true}}, i);
    // A temporary id is not the ERP's: it takes the ordinary road.
    db->syncQueue().enqueueSyncItem(QStringLiteral("update"), QStringLiteral("product"), {{"id", 900000100}, {"vat_price_only", true}}, 900000100);
    EXPECT_EQ(off([&] { return service->_processSyncQueueUnlocked(); }), 12);
    EXPECT_TRUE(queueRow(plain).isEmpty());
    EXPECT_LE(peak.load(), 8);
    ASSERT_EQ(order.size(), 12);
    // The first ten ran side by side and may finish in any order, so only the tail is compared.
    // The two ordinary updates keep their queue order: 500, then the temporary id.
    EXPECT_EQ(order.mid(10), QList<qint64>({500, 900000100}));
    const QList<FakeErpServer::Seen> announced = seenPath(QStringLiteral("/kavri/api/realtime-stock.php"));
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(announced[0].body).object().value(QStringLiteral("reason")).toString(), QStringLiteral("BULK_VAT_UPDATE"));
}

TEST_F(SyncQueueTest, PendingItemsSurviveARestartOfTheStation)
{
    const qint64 id = db->syncQueue().enqueueSyncItem(QStringLiteral("update"), QStringLiteral("customer"), {{"id", 12}}, 12);
    db->syncQueue().recordSyncItemError(id, QStringLiteral("HTTP 500: x"), false, 10);
    // Assigning the new database destroys the old one, while the service was given a plain
    // pointer. setDatabase must follow before the service touches the queue again.
    db = std::make_unique<PosDatabase>(dir.filePath(QStringLiteral("sync_test.db")));
    service->setDatabase(db.get());
    sendCustomersWith(201);
    EXPECT_EQ(queueRow(id).value(QStringLiteral("retry_count")).toInt(), 1);
    // The recorded error put the retry 10 seconds ahead, and that delay survives the reopening
    // too, so the run has to be forced to take the item now.
    EXPECT_EQ(off([&] { return service->_processSyncQueueUnlocked(true); }), 1);
    EXPECT_TRUE(queueRow(id).isEmpty());
}

} // namespace
