#pragma once

#include <QObject>
#include <QString>

// The ERP synchronisation. This build has no ERP link yet: the periodic synchronisation
// only says so on the debug log. The host rule below is the one the HTTP policy relies on.
class DolibarrSyncService : public QObject {
    Q_OBJECT

public:
    static DolibarrSyncService& instance();

    explicit DolibarrSyncService(QObject* parent = nullptr);

    // Nothing is scheduled when the interval is 0 or less or the ERP link is not configured.
    void startPeriodicSync(qint64 intervalSeconds, bool runImmediately = true);
    void stopPeriodicSync();
    bool isPeriodicSyncRunning() const { return false; }

    // A name ending in ".local", ".lan" or ".internal", or a dotted IPv4 address in
    // 10.0.0.0/8, 172.16.0.0/12 or 192.168.0.0/16.
    static bool isPrivateLanHost(const QString& host);

    // The ERP address as the REST client uses it: scheme, host, optional port and a path ending
    // in "/api/index.php". Without a scheme, local and private hosts get the plain one and every
    // other host the secure one; the plain scheme on a public host's default port is upgraded.
    // Blank text gives empty text.
    static QString normalizeDolibarrUrl(const QString& address);
};
