#pragma once

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

#include "core/database/pos_database.h"
#include "core/sync/dolibarr_sync_service.h"
#include "fake_erp_server.h"

// A service over a database file of its own, speaking to a fake ERP on 127.0.0.1 reached as the
// HTTP proxy of "erp.lan" (which the address rule sees resolve to a LAN address). The address is
// put straight into the link's settings, as the station stores it.
class SyncFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<PosDatabase> db;
    FakeErpServer erp;
    std::unique_ptr<DolibarrSyncService> service;
    QMap<QString, QString> relayTokens;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_NE(erp.port(), 0);
        db = std::make_unique<PosDatabase>(dir.filePath(QStringLiteral("sync_test.db")));
        *db->writer();
        service = std::make_unique<DolibarrSyncService>();
        service->setDatabase(db.get());
        service->http().setProxy(erp.proxy());
        service->http().setResolver([](const QString&) { return QList<QHostAddress>{QHostAddress(QStringLiteral("192.168.77.10"))}; });
        service->setRelayTokenStore([this](const QString& tenant) {
            QString& token = relayTokens[tenant];
            if (token.isEmpty())
                token = QStringLiteral("tok-") + tenant;
            return token;
        });
        ErpLinkSettings link;
        link.dolibarrUrl = QStringLiteral("http://erp.lan/acme");
        link.apiKey = QStringLiteral("k-secret");
        link.allowLanHttp = true;
        link.realtimeRelayUrl = QStringLiteral("http://relay.lan");
        service->setLinkSettings(link);
        erp.routes[QStringLiteral("/acme/api/index.php/status")] = {200, "{}", {}};
    }

    void TearDown() override
    {
        // Announcements still on their way are answered by the fake before the service goes.
        if (service) {
            EXPECT_TRUE(QTest::qWaitFor([this] { return service->isIdle(); }, 30000));
        }
        service.reset();
        db.reset();
    }

    static QString api(const QString& path) { return QStringLiteral("/acme/api/index.php") + path; }

    void setLink(const std::function<void(ErpLinkSettings&)>& change)
    {
        ErpLinkSettings link = service->linkSettings();
        change(link);
        service->setLinkSettings(link);
    }

    // Runs the blocking operation on a worker while the fake server answers on this thread.
    template <typename F>
    auto off(F f) -> decltype(f())
    {
        auto future = QtConcurrent::run(std::move(f));
        const bool done = QTest::qWaitFor([&future] { return future.isFinished(); }, 60000);
        EXPECT_TRUE(done) << "the operation did not finish";
        if constexpr (std::is_void_v<decltype(f())>)
            future.waitForFinished();
        else
            return future.result();
    }

    QList<FakeErpServer::Seen> seenPath(const QString& prefix) const
    {
        QList<FakeErpServer::Seen> matching;
        for (const FakeErpServer::Seen& s : erp.seen)
            if (s.path.startsWith(prefix))
                matching.append(s);
        return matching;
    }

    QVariantMap queueRow(qint64 id)
    {
        const QList<QVariantMap> rows = db->writer()->query(QStringLiteral("SELECT * FROM sync_queue WHERE id = ?"), {id});
        return rows.value(0);
    }
};
