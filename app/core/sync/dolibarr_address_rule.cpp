/*
 * Decides whether a server address may be contacted, in two stages that keep no state between
 * them: first the text of the URL, then the IP addresses its host gave. The text stage needs no
 * lookup and stops wrong schemes and literal local hosts early; the second stage catches names
 * that merely point at such addresses. Both return a sentence to show, or nullopt to let the
 * request go on.
 */
#include "core/sync/dolibarr_address_rule.h"

#include <QRegularExpression>
#include <QUrl>

#include "core/sync/dolibarr_sync_service.h"

namespace DolibarrAddressRule {

namespace {

QString localRefusal(const QString& host)
{
    return QStringLiteral("Hôte local ou adresse de métadonnées (%1) interdit pour des raisons de sécurité.").arg(host);
}

QString httpsRequired(const QString& host)
{
    return QStringLiteral("HTTPS est obligatoire pour les serveurs Dolibarr publics (%1).").arg(host);
}

// An IPv4-mapped IPv6 address is judged as the IPv4 address it carries.
QHostAddress plain(const QHostAddress& address)
{
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    return mapped ? QHostAddress(v4) : address;
}

bool isForbidden(const QHostAddress& raw)
{
    const QHostAddress address = plain(raw);
    if (address.isNull() || address.isLoopback() || address.isLinkLocal() || address.isMulticast() || address.isBroadcast())
        return true;
    if (address == QHostAddress(QHostAddress::AnyIPv4) || address == QHostAddress(QHostAddress::AnyIPv6))
        return true;
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        const quint32 v4 = address.toIPv4Address();
        const quint32 first = v4 >> 24;
        return first == 0 || first == 127 || (v4 >> 16) == 0xA9FE;
    }
    return false;
}

// Asked only for plain HTTP. The seven-bit prefix covers both fc and fd, so fd12::1 counts as
// private.
bool isPrivate(const QHostAddress& raw)
{
    const QHostAddress address = plain(raw);
    if (address.protocol() == QAbstractSocket::IPv4Protocol)
        return DolibarrSyncService::isPrivateLanHost(address.toString());
    // Unique local IPv6 addresses are the private LAN of IPv6.
    return address.isInSubnet(QHostAddress(QStringLiteral("fc00::")), 7);
}

} // namespace

bool isLocalHostText(const QString& host)
{
    const QString name = host.trimmed().toLower();
    if (name == u"localhost" || name == u"127.0.0.1" || name == u"::1" || name == u"[::1]" || name == u"0.0.0.0")
        return true;
    static const QRegularExpression dotted(QStringLiteral("^(\\d{1,3})\\.(\\d{1,3})\\.\\d{1,3}\\.\\d{1,3}$"));
    const QRegularExpressionMatch match = dotted.match(name);
    if (!match.hasMatch())
        return false;
    const int first = match.captured(1).toInt();
    return first == 0 || first == 127 || (first == 169 && match.captured(2).toInt() == 254);
}

std::optional<QString> checkText(const QString& url, bool allowLanHttp)
{
    const QString text = url.trimmed();
    if (text.isEmpty())
        return QStringLiteral("Veuillez saisir l'URL du serveur Dolibarr.");
    const QUrl parsed(text.contains(QStringLiteral("://")) ? text : QStringLiteral("https://") + text, QUrl::StrictMode);
    if (!parsed.isValid())
        return QStringLiteral("Format d'URL Dolibarr invalide.");
    const QString scheme = parsed.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return QStringLiteral("Protocole non autorisé (%1). Utilisez https://.").arg(scheme);
    const QString host = parsed.host().toLower();
    if (host.isEmpty())
        return QStringLiteral("Nom d'hôte Dolibarr manquant.");
    // Tested before the HTTP rule, so allowLanHttp cannot open a local host.
    if (isLocalHostText(host))
        return localRefusal(host);
    if (scheme == u"http") {
        // The public host test comes before the option, so switching LAN HTTP on never admits a
        // public server.
        if (!DolibarrSyncService::isPrivateLanHost(host))
            return httpsRequired(host);
        if (!allowLanHttp)
            return QStringLiteral("Connexion HTTP sur réseau local (%1) désactivée. Activez l'option « Autoriser HTTP sur réseau "
                                  "local (LAN) » si votre serveur local n'a pas de certificat TLS.")
                .arg(host);
    }
    return std::nullopt;
}

std::optional<QString> checkResolved(const QString& host, const QList<QHostAddress>& addresses, bool plainHttp)
{
    if (addresses.isEmpty())
        return QStringLiteral("Le nom d'hôte Dolibarr (%1) est introuvable. Vérifiez l'adresse du serveur.").arg(host);
    // One bad address refuses the whole host, because the connection may use whichever of them it
    // likes.
    for (const QHostAddress& address : addresses) {
        const QString shown = host + QStringLiteral(" → ") + plain(address).toString();
        if (isForbidden(address))
            return localRefusal(shown);
        if (plainHttp && !isPrivate(address))
            return httpsRequired(shown);
    }
    return std::nullopt;
}

} // namespace DolibarrAddressRule
