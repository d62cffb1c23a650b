#pragma once

#include "providers/erp_sync_status_source.h"

class DolibarrSyncService;
class SettingsProvider;

// The ERP synchronisation as the sync-status holder sees it. This build has no ERP link: the
// station is never online, a connection check answers false and a synchronisation does
// nothing; the periodic synchronisation is handed to the ERP service, which only logs it.
// UI thread only. Does not own the store or the service.
class ErpSyncStatusLink : public ErpSyncStatusSource {
    Q_OBJECT

public:
    ErpSyncStatusLink(SettingsProvider& settings, DolibarrSyncService& erp, QObject* parent = nullptr);

    bool isConfigured() const override;
    bool isOnline() const override;
    bool isForceOffline() const override { return _forceOffline; }
    void setForceOffline(bool value) override { _forceOffline = value; }
    QFuture<bool> checkConnection() override;
    QFuture<void> syncAll() override;
    void startPeriodicSync(qint64 intervalSeconds) override;

private:
    SettingsProvider& _settings;
    DolibarrSyncService& _erp;
    bool _forceOffline = false;
};
