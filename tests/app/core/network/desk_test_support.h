#pragma once

#include "mesh_test_support.h"

#include "core/database/hospitality_store.h"
#include "core/services/auto_start_service.h"
#include "core/services/hardware_id_service.h"
#include "providers/settings_provider.h"

// A master whose store network reads a real settings store (over the station's own preference
// file), with a kiosk's and a till's leases and a few articles.
struct DeskMaster : ::testing::Test {
    MeshStation master;
    std::unique_ptr<HardwareIdService> hardwareId;
    std::unique_ptr<AutoStartService> autoStart;
    std::unique_ptr<SettingsProvider> settings;
    quint16 port = 0;
    QByteArray kiosk;
    QByteArray till;

    // Preferences written before the settings store loads them.
    virtual void presetPreferences() {}

    void SetUp() override
    {
        presetPreferences();
        hardwareId = std::make_unique<HardwareIdService>(*master.access, HardwareIdService::Options {true, {}});
        autoStart = std::make_unique<AutoStartService>(AutoStartService::Options {false, master.dir.path(), QString(), QStringLiteral("/opt/kavri/kavri_pos")});
        SettingsProvider::Services s;
        s.preferences = master.store.get();
        s.vault = master.vault.get();
        s.hardwareId = hardwareId.get();
        s.autoStart = autoStart.get();
        s.database = master.db.get();
        s.testRun = true;
        settings = std::make_unique<SettingsProvider>(s);
        ASSERT_TRUE(settings->loadSettings().success);
        master.mesh->useProcessServices(*settings);
        port = master.startMaster();
        kiosk = obtainLease(port, QStringLiteral("kiosk-1"), QStringLiteral("kiosk")).toUtf8();
        till = obtainLease(port, QStringLiteral("lane2"), QStringLiteral("pos_secondary")).toUtf8();
        ASSERT_FALSE(kiosk.isEmpty());
        ASSERT_FALSE(till.isEmpty());
    }
    void TearDown() override
    {
        master.mesh->stopMasterServer();
    }

    void addProduct(qint64 id, const QString& ref, double price, double stock, const QString& category, bool soldOut = false,
        const QString& station = QString())
    {
        master.db->writer()->execute(QStringLiteral("INSERT INTO products (id, ref, label, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, "
                                                    "is_service, category, is_86, kitchen_station) VALUES (?, ?, ?, ?, ?, 10.0, 1.0, ?, 0, ?, ?, ?)"),
            {id, ref, QStringLiteral("Article ") + ref, price, price / 1.1, stock, category, soldOut ? 1 : 0, station.isEmpty() ? QVariant() : QVariant(station)});
    }
    RawAnswer post(const QByteArray& path, const QVariantMap& body, const QByteArray& lease, const QList<QPair<QByteArray, QByteArray>>& extra = {})
    {
        QList<QPair<QByteArray, QByteArray>> headers {{"Authorization", "Bearer " + lease}};
        headers << extra;
        return httpRequest(port, "POST", path, JsonText::write(body), headers);
    }
    qint64 count(const QString& sql) { return master.db->writer()->scalar(sql).toLongLong(); }
    QVariant scalar(const QString& sql) { return master.db->writer()->scalar(sql); }
    double stockOf(qint64 id) { return scalar(QStringLiteral("SELECT stock_reel FROM products WHERE id = %1").arg(id)).toDouble(); }
};
