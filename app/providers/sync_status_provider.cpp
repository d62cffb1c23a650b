/*
 * Mirrors the state of the ERP link and emits changed() when the copy is refreshed. Status events
 * from the ERP service set the online, syncing, pending and message fields, while the database
 * queue supplies the failed count and, on a refresh, the pending count too. Manual checks and
 * synchronisations finish with such a refresh. Once disposed, the provider drops late results and
 * stays silent.
 */
#include "providers/sync_status_provider.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include "core/database/pos_database.h"
#include "core/database/sync_queue_store.h"
#include "providers/settings_provider.h"
#include "utils/log.h"

SyncProvider::SyncProvider(PosDatabase& database, SettingsProvider& settings, ErpSyncStatusSource& erp, QObject* parent)
    : QObject(parent)
    , _database(database)
    , _settings(settings)
    , _erp(erp)
{
    _init();
}

SyncProvider::~SyncProvider()
{
    dispose();
}

void SyncProvider::_init()
{
    _subscription = connect(&_erp, &ErpSyncStatusSource::statusStream, this, &SyncProvider::onStatus);
    // The first counts arrive on the event loop, so creation never waits on the database.
    QPointer<SyncProvider> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        try {
            self->refreshPendingCount();
        } catch (const std::exception& error) {
            kWarning("SyncProvider") << "Pending count error:" << error.what();
        }
    });
    // Started after the subscription above, so a status sent from here on already has its
    // listener.
    _erp.startPeriodicSync(_settings.syncIntervalSeconds());
}

void SyncProvider::_safeNotify()
{
    if (!_isDisposed)
        emit changed();
}

void SyncProvider::dispose()
{
    _isDisposed = true;
    disconnect(_subscription);
}

void SyncProvider::refreshPendingCount()
{
    // Both counts are read before either field is set: if the second query throws, the pair on
    // show stays as it was.
    const int pending = _database.syncQueue().getTotalPendingCount();
    const int failed = _database.syncQueue().getFailedSyncQueueCount();
    if (_isDisposed)
        return;
    _pendingCount = pending;
    _failedCount = failed;
    _safeNotify();
}

void SyncProvider::onStatus(const SyncStatusEvent& event)
{
    if (_isDisposed)
        return;
    _isOnline = event.isOnline;
    _isSyncing = event.isSyncing;
    _pendingCount = event.pendingCount;
    _lastMessage = event.message;
    _safeNotify();
    // The failed count is not taken from the event, so it is queried apart, with a second
    // notification only if it moved.
    _refreshFailedCountOnly();
}

void SyncProvider::_refreshFailedCountOnly()
{
    try {
        const int failed = _database.syncQueue().getFailedSyncQueueCount();
        if (!_isDisposed && failed != _failedCount) {
            _failedCount = failed;
            _safeNotify();
        }
    } catch (const std::exception& error) {
        kWarning("SyncProvider") << "Failed count error:" << error.what();
    }
}

QFuture<void> SyncProvider::checkStatus()
{
    QPointer<SyncProvider> self(this);
    // The continuation runs on the application object's thread, and the provider may be gone by
    // then, hence the guarded pointer.
    return _erp.checkConnection().then(QCoreApplication::instance(), [self](bool online) {
        if (!self || self->_isDisposed)
            return;
        self->_isOnline = online;
        self->refreshPendingCount();
    });
}

QFuture<void> SyncProvider::triggerSync()
{
    QPointer<SyncProvider> self(this);
    return _erp.syncAll().then(QCoreApplication::instance(), [self] {
        if (self && !self->_isDisposed)
            self->refreshPendingCount();
    });
}

void SyncProvider::toggleForceOffline(bool value)
{
    _erp.setForceOffline(value);
    // Read back at once, so the switch shows without waiting for the next status event.
    _isOnline = _erp.isOnline();
    _safeNotify();
}
