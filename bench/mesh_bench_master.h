#pragma once

// A master of the store network on 127.0.0.1 for the benchmarks: its own preferences, vault and
// file in a temporary folder (removed with it), its media folders there too. Its server is not
// started: a benchmark that talks to it over the network starts it.

#include <QHostAddress>
#include <QTemporaryDir>

#include <memory>

#include "core/database/pos_database.h"
#include "core/network/lan_mesh_service.h"
#include "core/platform/platform_channels.h"
#include "core/platform/preference_channel_handler.h"
#include "core/platform/preference_store.h"
#include "core/services/preference_store_access.h"
#include "core/services/secure_local_vault.h"

struct MeshBenchMaster {
    QTemporaryDir dir;
    PlatformChannels channels;
    std::unique_ptr<PreferenceStore> store;
    std::unique_ptr<PreferenceStoreAccess> access;
    std::unique_ptr<SecureLocalVault> vault;
    std::unique_ptr<PosDatabase> db;
    std::unique_ptr<LanMeshService> mesh;

    MeshBenchMaster()
    {
        channels.registerDefault(QStringLiteral("com.kavri.pos/preferences"),
            std::make_unique<PreferenceChannelHandler>(dir.filePath(QStringLiteral("prefs.json"))));
        store = std::make_unique<PreferenceStore>(channels);
        store->setBool(LanMeshService::kRequirePairingKey, false);
        access = std::make_unique<PreferenceStoreAccess>(*store);
        vault = std::make_unique<SecureLocalVault>(*access, SecureLocalVault::Options {dir.filePath(QStringLiteral("vault")), true});
        db = std::make_unique<PosDatabase>(dir.filePath(QStringLiteral("bench.db")));
        *db->writer();
        LanMeshService::Config config;
        config.listenAddress = QHostAddress::LocalHost;
        config.port = 0;
        config.beaconAddress = QHostAddress::LocalHost;
        config.beaconPort = 9; // discard: nobody listens in the benchmarks
        config.documentsDir = documentsDir();
        LanMeshService::Services services;
        services.database = db.get();
        services.preferences = store.get();
        services.vault = vault.get();
        mesh = std::make_unique<LanMeshService>(services, config);
    }

    QString documentsDir() const { return dir.filePath(QStringLiteral("Documents")); }
};
