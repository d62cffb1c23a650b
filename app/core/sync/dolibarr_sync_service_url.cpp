// The ERP address rule, shared by the setup wizard and the REST client.

#include "core/sync/dolibarr_sync_service.h"

#include <QRegularExpression>
#include <QUrl>

#include "core/sync/dolibarr_address_rule.h"

namespace {

// Strips what users paste after the ERP's base address: slashes, the API path and the API
// explorer page, in any order and letter case.
QString basePath(QString path)
{
    static const QStringList suffixes = {QStringLiteral("/api"), QStringLiteral("/index.php"), QStringLiteral("/explorer")};
    bool stripped = true;
    while (stripped) {
        stripped = false;
        if (path.endsWith(u'/')) {
            path.chop(1);
            stripped = true;
            continue;
        }
        for (const QString& suffix : suffixes) {
            if (path.endsWith(suffix, Qt::CaseInsensitive)) {
                path.chop(suffix.size());
                stripped = true;
                break;
            }
        }
    }
    return path;
}

} // namespace

QString DolibarrSyncService::normalizeDolibarrUrl(const QString& address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return QString();
    const bool hasScheme = text.contains(QStringLiteral("://"));
    QUrl url(hasScheme ? text : QStringLiteral("http://") + text, QUrl::TolerantMode);
    const QString host = url.host().toLower();
    if (!url.isValid() || host.isEmpty())
        return text;

    // A public name such as "127.example.com" is not local and keeps the secure scheme, or the
    // API key would travel in clear to it.
    const bool local = DolibarrAddressRule::isLocalHostText(host) || isPrivateLanHost(host);
    QString scheme = url.scheme().toLower();
    int port = url.port();
    if (!hasScheme) {
        scheme = local ? QStringLiteral("http") : QStringLiteral("https");
    } else if (scheme == u"http" && !local && (port == -1 || port == 80 || port == 443)) {
        scheme = QStringLiteral("https");
        port = -1;
    }
    if ((scheme == u"https" && port == 443) || (scheme == u"http" && port == 80))
        port = -1;

    QUrl normalized;
    normalized.setScheme(scheme);
    normalized.setHost(host);
    normalized.setPort(port);
    normalized.setPath(basePath(url.path()) + QStringLiteral("/api/index.php"));
    return normalized.toString();
}

std::optional<QString> DolibarrSyncService::validateDolibarrUrl(const QString& url, bool allowLanHttp)
{
    return DolibarrAddressRule::checkText(url, allowLanHttp);
}
