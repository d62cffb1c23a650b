#pragma once

#include <QFuture>
#include <QObject>
#include <QString>

#include <optional>

#include "core/sync/erp_sync_status_source.h"

class PosDatabase;
class SettingsProvider;

// The ERP link as the screens show and steer it: online, syncing, the counts still to send and
// failed for good, the last message and the forced-offline switch. Mirrors the ERP service and
// the database; disposing it stops neither the service's timer nor a running synchronisation.
//
// Lives on the UI thread; the count queries are short statements run in place.
class SyncProvider : public QObject {
    Q_OBJECT

public:
    SyncProvider(PosDatabase& database, SettingsProvider& settings, ErpSyncStatusSource& erp, QObject* parent = nullptr);
    ~SyncProvider() override;

    bool isOnline() const { return _isOnline; }
    bool isSyncing() const { return _isSyncing; }
    int pendingCount() const { return _pendingCount; }
    int failedCount() const { return _failedCount; }
    std::optional<QString> lastMessage() const { return _lastMessage; }
    bool isConfigured() const { return _erp.isConfigured(); }
    bool isForceOffline() const { return _erp.isForceOffline(); }

    // Database errors reach the caller.
    void refreshPendingCount();
    QFuture<void> checkStatus();
    QFuture<void> triggerSync();
    void toggleForceOffline(bool value);
    void dispose();

signals:
    void changed();

private:
    void _init();
    void _safeNotify();
    void onStatus(const SyncStatusEvent& event);
    void _refreshFailedCountOnly();

    PosDatabase& _database;
    SettingsProvider& _settings;
    ErpSyncStatusSource& _erp;
    bool _isOnline = false;
    bool _isSyncing = false;
    int _pendingCount = 0;
    int _failedCount = 0;
    std::optional<QString> _lastMessage;
    bool _isDisposed = false;
    QMetaObject::Connection _subscription;
};
