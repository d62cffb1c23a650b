#pragma once

#include <optional>

#include <QDateTime>
#include <QString>
#include <QVariantMap>

// Kinds of satellite devices of the store network.
enum class SatelliteAppType { kds, kiosk, tv, tvBrowser, waiter };

// The wire code ("kds", "kiosk", "tv", "tv_browser", "waiter").
QString satelliteAppTypeCode(SatelliteAppType type);
// Trimmed and lower-cased, with the aliases the devices send; anything else gives `kds`.
SatelliteAppType satelliteAppTypeFromCode(const QString& code);

// What the master puts in a lease when it issues one.
struct LanLeaseRequest {
    SatelliteAppType appType = SatelliteAppType::kds;
    QString deviceId;
    QString deviceName;
    QString clientName;
    QString tenantSlug;
    QString masterHwid;
    QString masterIp;
    qint64 masterPort = 8089;
    QString currencySymbol;
};

// A signed lease that lets one device use the master's endpoints for 24 hours.
//
// The signing key is always an argument, never stored here, and is never logged. A lease
// read from outside is trusted only through acceptToken (or decodeToken followed by both
// verifySignature and isValidAt).
struct LanLeaseToken {
    QString deviceId;
    QString deviceName = QStringLiteral("Terminal");
    SatelliteAppType appType = SatelliteAppType::kds;
    QString clientName;
    QString tenantSlug = QStringLiteral("default");
    QString masterHwid;
    QString masterIp;
    qint64 masterPort = 8089;
    QString currencySymbol = QStringLiteral("DH");
    qint64 issuedAtMs = 0;
    qint64 validUntilMs = 0;
    QString signature; // 64 lower-case hexadecimal characters; empty when unsigned

    static constexpr qint64 kLifetimeMs = 86'400'000;

    // Signs a new lease issued at `nowMs` (the current instant when negative). The signed
    // texts are joined with "|", so a text holding "|" or a control character could pass for
    // other fields: such a request is refused (no lease, the French reason in *error).
    static std::optional<LanLeaseToken> issue(const LanLeaseRequest& request, const QString& signingKey,
                                              QString* error = nullptr, qint64 nowMs = -1);

    QVariantMap toJson() const;
    static LanLeaseToken fromJson(const QVariantMap& map);

    // base64url (with padding) of the compact JSON text.
    QString encodeToken() const;
    // Absent on bad base64url, bad UTF-8, bad JSON or anything but a JSON object.
    static std::optional<LanLeaseToken> decodeToken(const QString& text);

    // Strictly before valid_until_ms; no lower bound.
    bool isValidAt(qint64 instantMs) const;
    bool isValidAt(const QDateTime& instant) const;
    bool isValidNow() const;

    static QString computeSignature(const QString& payload, const QString& key);
    // Constant-time comparison with the signature of this record. False for an empty key or
    // signature, and for a record whose signed texts hold "|" or a control character.
    bool verifySignature(const QString& key) const;
    // The same, and the lease must be of the expected kind.
    bool verifySignature(const QString& key, SatelliteAppType expectedKind) const;

    // The lease of a token only when it decodes, verifies and is valid at `nowMs` (the
    // current instant when negative), and, when given, is of the expected kind.
    static std::optional<LanLeaseToken> acceptToken(const QString& token, const QString& key, qint64 nowMs = -1,
                                                    std::optional<SatelliteAppType> expectedKind = std::nullopt);

    bool operator==(const LanLeaseToken&) const = default;

private:
    QString _canonicalPayload() const;
    bool signedTextsAreClean(QString* offendingKey = nullptr) const;
};

// One entry of the master's registry of connected satellites.
struct ConnectedSatelliteInfo {
    QString deviceId;
    QString deviceName;
    SatelliteAppType appType = SatelliteAppType::kds;
    QString ipAddress;
    std::optional<QString> stationFilter;
    QDateTime connectedAt;
    QDateTime lastHeartbeat;
    bool isOnline = true;

    QVariantMap toJson() const;
    // The same entry, seen alive at `heartbeat`: online.
    ConnectedSatelliteInfo copyWith(const QDateTime& heartbeat) const;
};
