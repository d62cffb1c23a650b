#include "config/erp_sync_status_link.h"

#include <QFuture>

#include "core/sync/dolibarr_sync_service.h"
#include "providers/settings_provider.h"

ErpSyncStatusLink::ErpSyncStatusLink(SettingsProvider& settings, DolibarrSyncService& erp, QObject* parent)
    : ErpSyncStatusSource(parent)
    , _settings(settings)
    , _erp(erp)
{
}

bool ErpSyncStatusLink::isConfigured() const
{
    return _settings.isDolibarrEnabled();
}

bool ErpSyncStatusLink::isOnline() const
{
    return false;
}

QFuture<bool> ErpSyncStatusLink::checkConnection()
{
    return QtFuture::makeReadyFuture(false);
}

QFuture<void> ErpSyncStatusLink::syncAll()
{
    return QtFuture::makeReadyFuture();
}

void ErpSyncStatusLink::startPeriodicSync(qint64 intervalSeconds)
{
    if (intervalSeconds > 0 && isConfigured())
        _erp.startPeriodicSync(intervalSeconds);
}
