#pragma once

#include "core/sync/erp_sync_status_source.h"

class DolibarrSyncService;
class PosDatabase;
class SettingsProvider;

// The ERP synchronisation as the sync-status holder sees it: the service's flags, its status
// reports, its connection check and full synchronisation. Binds the service to the settings
// store and, when given, to the database; on release the service's running work is waited for
// and the database handed back. UI thread only. Owns neither the store, the database nor the
// service.
class ErpSyncStatusLink : public ErpSyncStatusSource {
    Q_OBJECT

public:
    ErpSyncStatusLink(SettingsProvider& settings, DolibarrSyncService& erp, QObject* parent = nullptr, PosDatabase* database = nullptr);
    ~ErpSyncStatusLink() override;

    bool isConfigured() const override;
    bool isOnline() const override;
    bool isForceOffline() const override;
    void setForceOffline(bool value) override;
    QFuture<bool> checkConnection() override;
    QFuture<void> syncAll() override;
    void startPeriodicSync(qint64 intervalSeconds) override;

private:
    SettingsProvider& _settings;
    DolibarrSyncService& _erp;
    PosDatabase* _database = nullptr;
    PosDatabase* _previousDatabase = nullptr;
};
