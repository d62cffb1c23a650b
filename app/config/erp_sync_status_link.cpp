/*
 * Presents the ERP sync service through the status-source interface, mostly by plain forwarding,
 * and relays its statusStream signal as the link's own. The service is borrowed for the link's
 * lifetime: the constructor redirects it, the destructor quiets it and then undoes the
 * redirection.
 */
#include "config/erp_sync_status_link.h"

#include <QFuture>

#include "core/sync/dolibarr_sync_service.h"
#include "providers/settings_provider.h"

ErpSyncStatusLink::ErpSyncStatusLink(SettingsProvider& settings, DolibarrSyncService& erp, QObject* parent, PosDatabase* database)
    : ErpSyncStatusSource(parent)
    , _settings(settings)
    , _erp(erp)
    , _database(database)
    , _previousDatabase(erp.givenDatabase())
{
    // The initialiser list has already read givenDatabase(), so the earlier database is remembered
    // before this call replaces it.
    if (_database)
        _erp.setDatabase(_database);
    _erp.bindSettings(settings);
    connect(&_erp, &DolibarrSyncService::statusStream, this, &ErpSyncStatusSource::statusStream);
}

ErpSyncStatusLink::~ErpSyncStatusLink()
{
    _erp.stopPeriodicSync();
    _erp.waitForIdle();
    // The link gives back the database it found: the start-up's, for the process's service.
    if (_database && _erp.givenDatabase() == _database)
        _erp.setDatabase(_previousDatabase);
}

bool ErpSyncStatusLink::isConfigured() const
{
    return _settings.isDolibarrEnabled();
}

bool ErpSyncStatusLink::isOnline() const
{
    return _erp.isOnline();
}

bool ErpSyncStatusLink::isForceOffline() const
{
    return _erp.forceOffline();
}

void ErpSyncStatusLink::setForceOffline(bool value)
{
    _erp.setForceOffline(value);
}

QFuture<bool> ErpSyncStatusLink::checkConnection()
{
    return _erp.checkConnection(true);
}

QFuture<void> ErpSyncStatusLink::syncAll()
{
    return _erp.syncAll();
}

void ErpSyncStatusLink::startPeriodicSync(qint64 intervalSeconds)
{
    // A zero or negative interval, or an ERP disabled in the settings, starts nothing and the
    // caller gets no report.
    if (intervalSeconds > 0 && isConfigured())
        _erp.startPeriodicSync(intervalSeconds);
}
