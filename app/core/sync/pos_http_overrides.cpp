/*
 * Ties the acceptance of failed TLS certificates to a stored fingerprint. Clients made here hand a
 * failure to the policy the callback returns, and the reply goes on only if that policy accepts
 * it. Settings, host and kind of error are checked before the pin, so a failure that misses one of
 * those conditions never writes a pin.
 */
#include "core/sync/pos_http_overrides.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>

#include "core/platform/preference_store.h"
#include "core/sync/dolibarr_sync_service.h"
#include "core/services/station_settings.h"
#include "utils/log.h"

namespace {

// The failures a self-signed certificate of a LAN server produces; anything else (expired,
// revoked, malformed, ...) is refused whatever the settings say.
bool isSelfSignedFailure(const QSslError& error)
{
    // The default branch refuses every code not listed, including any that Qt may add.
    switch (error.error()) {
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::CertificateUntrusted:
    case QSslError::HostNameMismatch:
        return true;
    default:
        return false;
    }
}

} // namespace

PosHttpOverrides::PosHttpOverrides(StationSettings& settings, PreferenceStore& preferences)
    : _settings(settings)
    , _preferences(preferences)
{
}

QNetworkAccessManager* PosHttpOverrides::createHttpClient(QObject* parent, std::function<PosHttpOverrides*()> policyOf)
{
    auto* client = new QNetworkAccessManager(parent);
    // ignoreSslErrors() only works while sslErrors is being delivered, so this connection must
    // stay direct and the decision synchronous.
    QObject::connect(client, &QNetworkAccessManager::sslErrors, client,
        [policyOf = std::move(policyOf)](QNetworkReply* reply, const QList<QSslError>& errors) {
        PosHttpOverrides* policy = policyOf ? policyOf() : nullptr;
        if (policy && policy->acceptsCertificateFailure(reply->url().host(), errors, reply->sslConfiguration().peerCertificate()))
            reply->ignoreSslErrors(errors);
    });
    return client;
}

QString PosHttpOverrides::fingerprintOf(const QSslCertificate& certificate)
{
    return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex());
}

QString PosHttpOverrides::pinnedFingerprint(const QString& host) const
{
    // Anything but exactly two parts, or a pin for another host, reads as no pin. The hex
    // fingerprint holds no space, so the split is unambiguous.
    const QStringList parts = _preferences.get(QString::fromLatin1(pinKey)).toString().split(u' ');
    if (parts.size() != 2 || parts[0].compare(host.trimmed(), Qt::CaseInsensitive) != 0)
        return QString();
    return parts[1];
}

bool PosHttpOverrides::acceptsCertificateFailure(const QString& host, const QList<QSslError>& errors, const QSslCertificate& peer)
{
    // An empty error list must stop here, or it would pass the loop below and pin the certificate.
    if (!_settings.allowLanHttp() || peer.isNull() || errors.isEmpty())
        return false;
    const QString erpHost = QUrl(_settings.dolibarrUrl().trimmed()).host();
    const QString target = host.trimmed();
    if (erpHost.isEmpty() || target.compare(erpHost, Qt::CaseInsensitive) != 0 || !DolibarrSyncService::isPrivateLanHost(target))
        return false;
    // Acceptance ignores the whole list, so one expired-certificate error among self-signed ones
    // refuses them all.
    for (const QSslError& error : errors)
        if (!isSelfSignedFailure(error))
            return false;

    const QString fingerprint = fingerprintOf(peer);
    const QString pinned = pinnedFingerprint(target);
    // A mismatch leaves the pin as it is, so a replaced certificate stays refused while the old
    // pin is stored.
    if (!pinned.isEmpty()) {
        if (pinned == fingerprint)
            return true;
        kWarning("PosHttpOverrides") << "Certificat refusé pour" << target << ": il ne correspond pas au certificat enregistré";
        return false;
    }
    // There is one slot: pinning a new host overwrites the previous host's pin. Acceptance waits
    // for the write to succeed.
    if (!_preferences.setString(QString::fromLatin1(pinKey), target.toLower() + u' ' + fingerprint)) {
        kWarning("PosHttpOverrides") << "Le certificat de" << target << "n'a pas pu être enregistré : connexion refusée";
        return false;
    }
    kDebug("PosHttpOverrides") << "Certificat auto-signé de" << target << "enregistré à la première connexion";
    return true;
}
