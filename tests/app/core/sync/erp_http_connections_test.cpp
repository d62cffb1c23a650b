/*
 * Sends GETs from the service to a fake ERP server and checks what a shared, kept-alive connection
 * may carry from one request to the next. The server logs what it receives in erp.seen, including
 * a connection number. The cases compare those numbers to tell a reused connection from a new one.
 * Order matters in them: a request must have been answered before lastConnection says anything
 * useful.
 */
#include "test_support.h"

#include <QtConcurrent/QtConcurrentRun>

#include "sync_fixture.h"

namespace {

// The service's requests go through one network manager that outlives them: these cases hold
// what that must not change (answers reach their own caller, time-outs, policy changes).
class ErpHttpConnectionsTest : public SyncFixture {
protected:
    DolibarrHttpReply get(const QString& path, int timeoutMs = 5000)
    {
        return off([&] { return service->_get(QStringLiteral("http://erp.lan") + api(path), service->_getHeaders(), timeoutMs); });
    }

    // 0 means nothing has been received yet, so callers first assert that a request was answered
    // and only then keep the number for comparison.
    int lastConnection() const { return erp.seen.isEmpty() ? 0 : erp.seen.last().connection; }
};

TEST_F(ErpHttpConnectionsTest, RequestsFromSeveralWorkersAtOnceEachGetTheirOwnAnswer)
{
    constexpr int kWorkers = 8;
    for (int i = 1; i <= kWorkers; ++i)
        erp.routes[api(QStringLiteral("/products/%1").arg(i))] = {200, "product-" + QByteArray::number(i), {}};
    QList<QFuture<DolibarrHttpReply>> replies;
    for (int round = 0; round < 3; ++round)
        for (int i = 1; i <= kWorkers; ++i)
            replies.append(QtConcurrent::run([this, i] {
                return service->_get(QStringLiteral("http://erp.lan") + api(QStringLiteral("/products/%1").arg(i)), service->_getHeaders(), 10000);
            }));
    KAVRI_WAIT_TRUE(std::all_of(replies.begin(), replies.end(), [](const QFuture<DolibarrHttpReply>& f) { return f.isFinished(); }), 60000);
    for (int n = 0; n < replies.size(); ++n) {
        const DolibarrHttpReply reply = replies[n].result();
        EXPECT_EQ(reply.status, 200);
        // Futures were appended round by round, so position n asked for product n % 8 + 1: n = 7
        // expects product-8 and n = 8 expects product-1 again. A swapped answer shows up as the
        // wrong body.
        EXPECT_EQ(reply.body, "product-" + QByteArray::number(n % kWorkers + 1));
    }
    for (const FakeErpServer::Seen& seen : std::as_const(erp.seen))
        EXPECT_EQ(seen.apiKey, QByteArray("k-secret"));
    // Kept alive and shared: never one connection per request.
    EXPECT_LT(erp.connectionCount(), int(replies.size()));
}

TEST_F(ErpHttpConnectionsTest, ASessionCookieOfOneAnswerNeverRidesAlongOnTheNextRequest)
{
    erp.extraHeaders[api(QStringLiteral("/status"))] = "Set-Cookie: DOLSESSID_abc=session-1; Path=/\r\n";
    ASSERT_EQ(get(QStringLiteral("/status")).status, 200);
    ASSERT_EQ(get(QStringLiteral("/status")).status, 200);
    ASSERT_EQ(erp.seen.size(), 2);
    EXPECT_FALSE(erp.seen.last().headers.contains("cookie"));
    EXPECT_EQ(erp.seen.last().apiKey, QByteArray("k-secret"));
}

TEST_F(ErpHttpConnectionsTest, ATimedOutRequestEndsWithItsErrorAndTheNextOneGoesThrough)
{
    erp.silent.insert(api(QStringLiteral("/thirdparties")));
    // The exception is caught inside the lambda and handed back as text. The value "answered"
    // keeps a request that wrongly succeeded apart from one that failed with another message.
    const QString failure = off([this] {
        try {
            service->_get(QStringLiteral("http://erp.lan") + api(QStringLiteral("/thirdparties")), service->_getHeaders(), 300);
        } catch (const DolibarrRequestError& error) {
            return QString::fromUtf8(error.what());
        }
        return QStringLiteral("answered");
    });
    EXPECT_EQ(failure, QStringLiteral("Délai dépassé (300 ms) pour erp.lan"));
    EXPECT_EQ(get(QStringLiteral("/status")).status, 200);
    EXPECT_EQ(get(QStringLiteral("/status")).status, 200);
}

TEST_F(ErpHttpConnectionsTest, ANewCertificatePolicyOrProxyNeverRidesOnAConnectionOpenedBeforeIt)
{
    ASSERT_EQ(get(QStringLiteral("/status")).status, 200);
    const int first = lastConnection();
    ASSERT_EQ(get(QStringLiteral("/status")).status, 200);
    EXPECT_EQ(lastConnection(), first);

    // The same settings handed over again (the settings store announces every change) keep it.
    service->setLinkSettings(service->linkSettings());
    ASSERT_EQ(get(QStringLiteral("/status")).status, 200);
    EXPECT_EQ(lastConnection(), first);

    // A certificate pinned since (or LAN HTTP turned off and on) is judged on a new connection.
    setLink([](ErpLinkSettings& l) { l.tlsPinnedSha256 = QStringLiteral("00ff"); });
    ASSERT_EQ(get(QStringLiteral("/status")).status, 200);
    const int second = lastConnection();
    EXPECT_NE(second, first);
    ASSERT_EQ(get(QStringLiteral("/status")).status, 200);
    EXPECT_EQ(lastConnection(), second);

    FakeErpServer other;
    other.routes[api(QStringLiteral("/status"))] = {200, "{}", {}};
    service->http().setProxy(other.proxy());
    // Both servers are checked: the new proxy must receive the request, and the old one's log must
    // not grow, which it would if the kept connection were used once more.
    const int seenBefore = int(erp.seen.size());
    ASSERT_EQ(get(QStringLiteral("/status")).status, 200);
    EXPECT_EQ(other.seen.size(), 1);
    EXPECT_EQ(erp.seen.size(), seenBefore);
    // other is destroyed when this test returns, so the service is first pointed back at the
    // fixture's own proxy.
    service->http().setProxy(erp.proxy());
}

} // namespace
