#pragma once

#include "providers/erp_sync_status_source.h"

class DolibarrSyncService;
class SettingsProvider;

// The ERP synchronisation as the sync-status holder sees it: the service's flags, its status
// reports, its connection check and full synchronisation. Binds the service to the settings
// store. UI thread only. Does not own the store or the service.
class ErpSyncStatusLink : public ErpSyncStatusSource {
    Q_OBJECT

public:
    ErpSyncStatusLink(SettingsProvider& settings, DolibarrSyncService& erp, QObject* parent = nullptr);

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
};
