#include "core/sync/dolibarr_sync_service.h"

#include <QHostAddress>
#include <QRegularExpression>

#include "core/sync/dolibarr_rest_client.h"
#include "utils/log.h"

DolibarrSyncService& DolibarrSyncService::instance()
{
    static DolibarrSyncService service;
    return service;
}

DolibarrSyncService::DolibarrSyncService(QObject* parent)
    : QObject(parent)
    , _client(new DolibarrRestClient(this))
{
}

DolibarrSyncService::~DolibarrSyncService() = default;

void DolibarrSyncService::startPeriodicSync(qint64 intervalSeconds, bool runImmediately)
{
    kDebug("DolibarrSyncService") << "La synchronisation ERP n'est pas disponible dans cette version (intervalle"
                                  << intervalSeconds << "s, premier passage immédiat :" << (runImmediately ? "oui" : "non") << ")";
}

void DolibarrSyncService::stopPeriodicSync()
{
}

bool DolibarrSyncService::isPrivateLanHost(const QString& host)
{
    const QString name = host.trimmed().toLower();
    if (name.isEmpty())
        return false;
    for (const char* suffix : {".local", ".lan", ".internal"})
        if (name.endsWith(QLatin1String(suffix)) && name.size() > int(qstrlen(suffix)))
            return true;
    static const QRegularExpression dotted(QStringLiteral("^\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    if (!dotted.match(name).hasMatch())
        return false;
    const QHostAddress address(name);
    if (address.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    return address.isInSubnet(QHostAddress(QStringLiteral("10.0.0.0")), 8)
        || address.isInSubnet(QHostAddress(QStringLiteral("172.16.0.0")), 12)
        || address.isInSubnet(QHostAddress(QStringLiteral("192.168.0.0")), 16);
}
