#pragma once

#include <functional>

#include <QList>
#include <QSslError>
#include <QString>

class PreferenceStore;
class QNetworkAccessManager;
class QObject;
class QSslCertificate;
class StationSettings;

// The process's HTTP client policy. Every HTTP client of the program comes from
// createHttpClient(); valid certificates are never touched. A certificate that fails
// validation is accepted only when, at that moment, LAN HTTP is allowed (pos_allow_lan_http),
// the server is the configured ERP host (dolibarr_url), that host is a private LAN host, and
// the failure is one of a self-signed certificate. The first such certificate of the ERP host
// is pinned: its SHA-256 fingerprint is kept under pinKey as "host fingerprint", and from
// then on only that certificate is accepted for that host. Changing the ERP address pins the
// new host's certificate at its first connection.
//
// The settings are read at every failure, so a change applies to the next connection.
// UI thread (the clients it makes live there too).
class PosHttpOverrides {
public:
    static constexpr char pinKey[] = "pos_dolibarr_tls_pin_sha256";

    PosHttpOverrides(StationSettings& settings, PreferenceStore& preferences);

    // A new client whose certificate failures go through the policy below: the one `policy`
    // gives at the moment of the failure, or, when it gives none, failures are refused as usual.
    static QNetworkAccessManager* createHttpClient(QObject* parent, std::function<PosHttpOverrides*()> policy);

    // The policy, for a failure of `peer` at `host`; pins on first use.
    bool acceptsCertificateFailure(const QString& host, const QList<QSslError>& errors, const QSslCertificate& peer);

    // The fingerprint pinned for the host, or empty.
    QString pinnedFingerprint(const QString& host) const;

    static QString fingerprintOf(const QSslCertificate& certificate);

private:
    StationSettings& _settings;
    PreferenceStore& _preferences;
};
