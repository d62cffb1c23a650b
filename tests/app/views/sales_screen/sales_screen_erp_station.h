#pragma once

#include <QHostAddress>

#include "sales_screen_fixture.h"
#include "../../core/sync/fake_erp_server.h"
#include "core/sync/dolibarr_sync_service.h"

// A station linked to an ERP at a LAN address, whose every request reaches the fake on
// loopback (the client's proxy), with no synchronisation of its own running meanwhile. The
// root goes before the ERP service its holders read.
class SalesScreenErpStation : public SalesScreenTest {
protected:
    FakeErpServer server;
    DolibarrSyncService erp;

    // Before start(): the stored link the settings read and the service's own.
    void linkToErp(const QString& realtimeRelayUrl = QString())
    {
        const QString url = QStringLiteral("http://192.168.77.10/api/index.php");
        setting(QStringLiteral("dolibarr_url"), url);
        setting(QStringLiteral("pos_allow_lan_http"), true);
        setting(QStringLiteral("pos_sync_interval_seconds"), 0);
        ASSERT_TRUE(vault.writeSecret(QStringLiteral("dolibarr_api_key"), QStringLiteral("cle-de-test")).success);
        erp.http().setProxy(server.proxy());
        erp.http().setResolver([](const QString&) { return QList<QHostAddress> {QHostAddress(QStringLiteral("192.168.77.10"))}; });
        ErpLinkSettings link;
        link.dolibarrUrl = url;
        link.apiKey = QStringLiteral("cle-de-test");
        link.allowLanHttp = true;
        link.realtimeRelayUrl = realtimeRelayUrl;
        erp.setLinkSettings(link);
        ownServices.erp = &erp;
    }

    void TearDown() override
    {
        EXPECT_TRUE(waitFor([this] { return erp.isIdle(); }, 30000));
        SalesScreenTest::TearDown();
    }
};
