/*
 * Issues, transports and checks signed leases that tie a satellite device to a master station, and
 * describes connected satellites as maps. A lease is filled from a request, stamped with its times
 * and signed over one canonical text; encodeToken then wraps its JSON in URL-safe Base64. On the
 * way in, acceptToken decodes that text, rebuilds the same canonical text from the decoded fields,
 * compares signatures and finally checks the expiry. Signer and checker must therefore agree on
 * field order, number format and default values.
 */
#include "satellite_mesh_models.h"

#include <QByteArray>
#include <QMessageAuthenticationCode>
#include <QStringDecoder>

#include "models/hospitality_reading.h"
#include "utils/enum_names.h"
#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "utils/number_text.h"

namespace {

// The first list gives the code written for each kind, the second gives further spellings accepted
// on reading, and kds between them is the fallback. Spellings must be in lower case, because
// satelliteAppTypeFromCode lowers its input before the lookup.
const EnumNames<SatelliteAppType>& appTypeNames()
{
    static const EnumNames<SatelliteAppType> names(
        {{SatelliteAppType::kds, "kds"}, {SatelliteAppType::kiosk, "kiosk"}, {SatelliteAppType::tv, "tv"},
         {SatelliteAppType::tvBrowser, "tv_browser"}, {SatelliteAppType::waiter, "waiter"}},
        SatelliteAppType::kds,
        {{"kdscuisine", SatelliteAppType::kds}, {"cuisine", SatelliteAppType::kds},
         {"kioskclient", SatelliteAppType::kiosk}, {"borne", SatelliteAppType::kiosk},
         {"ordercallingscreen", SatelliteAppType::tv}, {"calling", SatelliteAppType::tv},
         {"smart_tv", SatelliteAppType::tvBrowser}, {"web_tv", SatelliteAppType::tvBrowser},
         {"waitertablet", SatelliteAppType::waiter}, {"serveur", SatelliteAppType::waiter}});
    return names;
}

qint64 msOrNow(qint64 nowMs)
{
    // A negative time stands for the current clock, which lets a caller pass a fixed instant
    // instead; 0 is taken literally as the epoch.
    return nowMs < 0 ? QDateTime::currentMSecsSinceEpoch() : nowMs;
}

// An integer, or a text holding a decimal integer; the fallback otherwise.
qint64 integerOr(const QVariantMap& map, const char* key, qint64 fallback)
{
    const QVariant value = map.value(QString::fromLatin1(key));
    if (RecordReading::isIntegral(value))
        return value.toLongLong();
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        // The whole text must be a number: "8089" is read, while "80.5" gives the fallback.
        const qint64 n = value.toString().toLongLong(&ok);
        if (ok)
            return n;
    }
    return fallback;
}

// Rejects the separator of the canonical text. Otherwise the neighbouring values "a|b" and "c"
// would join to the same "a|b|c" as "a" and "b|c", and one signature would fit both. Control
// characters such as tabs and line breaks are refused too; an empty text passes.
bool isCleanSignedText(const QString& text)
{
    for (const QChar c : text)
        if (c == QLatin1Char('|') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

} // namespace

QString satelliteAppTypeCode(SatelliteAppType type)
{
    return appTypeNames().name(type);
}

SatelliteAppType satelliteAppTypeFromCode(const QString& code)
{
    return appTypeNames().read(code.trimmed().toLower());
}

// Returns no lease when a text field holds a forbidden character, and names the field's key in the
// error text if the caller supplied a place for it. On success that text is cleared, so an old
// message does not linger.
std::optional<LanLeaseToken> LanLeaseToken::issue(const LanLeaseRequest& request, const QString& signingKey,
                                                  QString* error, qint64 nowMs)
{
    LanLeaseToken lease;
    lease.deviceId = request.deviceId;
    lease.deviceName = request.deviceName;
    lease.appType = request.appType;
    lease.clientName = request.clientName;
    lease.tenantSlug = request.tenantSlug;
    lease.masterHwid = request.masterHwid;
    lease.masterIp = request.masterIp;
    lease.masterPort = request.masterPort;
    lease.currencySymbol = request.currencySymbol;
    QString offending;
    if (!lease.signedTextsAreClean(&offending)) {
        if (error)
            *error = QStringLiteral("Bail refusé : « %1 » contient « | » ou un caractère de contrôle").arg(offending);
        return std::nullopt;
    }
    lease.issuedAtMs = msOrNow(nowMs);
    lease.validUntilMs = lease.issuedAtMs + kLifetimeMs;
    // Comes last because the signed text includes both times; a field changed after this point
    // would make verification fail.
    lease.signature = computeSignature(lease._canonicalPayload(), signingKey);
    if (error)
        error->clear();
    return lease;
}

QVariantMap LanLeaseToken::toJson() const
{
    return {
        {QStringLiteral("device_id"), deviceId},
        {QStringLiteral("device_name"), deviceName},
        {QStringLiteral("app_type"), satelliteAppTypeCode(appType)},
        {QStringLiteral("client_name"), clientName},
        {QStringLiteral("tenant_slug"), tenantSlug},
        {QStringLiteral("master_hwid"), masterHwid},
        {QStringLiteral("master_ip"), masterIp},
        {QStringLiteral("master_port"), masterPort},
        {QStringLiteral("currency_symbol"), currencySymbol},
        {QStringLiteral("issued_at_ms"), issuedAtMs},
        {QStringLiteral("valid_until_ms"), validUntilMs},
        {QStringLiteral("signature"), signature},
    };
}

// Fills missing fields with defaults and reports no problem itself. The defaults enter the text
// that verifySignature rebuilds, so the signature has to match them as well. A missing
// "valid_until_ms" becomes 0, which counts as expired at the present time.
LanLeaseToken LanLeaseToken::fromJson(const QVariantMap& map)
{
    using HospitalityReading::textOr;
    LanLeaseToken lease;
    lease.deviceId = textOr(map, QStringLiteral("device_id"), QString());
    lease.deviceName = textOr(map, QStringLiteral("device_name"), QStringLiteral("Terminal"));
    lease.appType = satelliteAppTypeFromCode(textOr(map, QStringLiteral("app_type"), QString()));
    lease.clientName = textOr(map, QStringLiteral("client_name"), QString());
    lease.tenantSlug = textOr(map, QStringLiteral("tenant_slug"), QStringLiteral("default"));
    lease.masterHwid = textOr(map, QStringLiteral("master_hwid"), QString());
    lease.masterIp = textOr(map, QStringLiteral("master_ip"), QString());
    lease.masterPort = integerOr(map, "master_port", 8089);
    lease.currencySymbol = textOr(map, QStringLiteral("currency_symbol"), QStringLiteral("DH"));
    lease.issuedAtMs = integerOr(map, "issued_at_ms", 0);
    lease.validUntilMs = integerOr(map, "valid_until_ms", 0);
    lease.signature = textOr(map, QStringLiteral("signature"), QString());
    return lease;
}

QString LanLeaseToken::encodeToken() const
{
    const QVariantMap json = toJson();
    JsonText::OrderedObject ordered;
    // A QVariantMap sorts its keys, so the order is spelled out here to keep the token text
    // stable. A key added to toJson must be added to this list too, or it will not reach the
    // token.
    for (const char* key : {"device_id", "device_name", "app_type", "client_name", "tenant_slug", "master_hwid",
                            "master_ip", "master_port", "currency_symbol", "issued_at_ms", "valid_until_ms",
                            "signature"})
        ordered.append({QString::fromLatin1(key), json.value(QString::fromLatin1(key))});
    const QByteArray text = JsonText::write(QVariant::fromValue(ordered));
    // The URL-safe alphabet avoids "+" and "/"; the padding signs are kept.
    return QString::fromLatin1(text.toBase64(QByteArray::Base64UrlEncoding));
}

// Undoes encodeToken and gives no result at the first step that fails. It checks form only:
// neither the signature nor the expiry is looked at, which is acceptToken's part.
std::optional<LanLeaseToken> LanLeaseToken::decodeToken(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Base64 text is plain ASCII. Checking first matters because the Latin-1 conversion below
    // would replace characters it cannot hold instead of failing.
    for (const QChar c : trimmed)
        if (c.unicode() > 0x7F)
            return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(
        trimmed.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    // Stateless decoding treats a sequence cut off at the end as an error instead of waiting for
    // more bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString json = utf8(*decoded);
    if (utf8.hasError())
        return std::nullopt;
    bool ok = false;
    const QVariant value = JsonText::parse(json.toUtf8(), &ok);
    if (!ok || value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return fromJson(value.toMap());
}

bool LanLeaseToken::isValidAt(qint64 instantMs) const
{
    // The end is exclusive: a lease valid until 1000 is accepted at 999 and refused at 1000. The
    // issue time plays no part.
    return instantMs < validUntilMs;
}

bool LanLeaseToken::isValidAt(const QDateTime& instant) const
{
    return isValidAt(instant.toMSecsSinceEpoch());
}

bool LanLeaseToken::isValidNow() const
{
    return isValidAt(QDateTime::currentMSecsSinceEpoch());
}

// HMAC-SHA256 over the UTF-8 bytes, given as 64 lower-case hex digits. The comparison in
// verifySignature is exact, so an upper-case signature does not match.
QString LanLeaseToken::computeSignature(const QString& payload, const QString& key)
{
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(payload.toUtf8(), key.toUtf8(), QCryptographicHash::Sha256).toHex());
}

bool LanLeaseToken::verifySignature(const QString& key) const
{
    if (signature.isEmpty() || key.isEmpty())
        return false;
    const QString expected = computeSignature(_canonicalPayload(), key);
    if (expected.size() != signature.size())
        return false;
    // Differences are gathered with OR and the loop runs to the end, so its duration does not
    // reveal where the first mismatch lies. The result stays 0 only if each character pair is
    // equal.
    char16_t difference = 0;
    for (qsizetype i = 0; i < expected.size(); ++i)
        difference |= expected.at(i).unicode() ^ signature.at(i).unicode();
    // Checked after the comparison so that its time does not depend on the texts either.
    const bool clean = signedTextsAreClean();
    return difference == 0 && clean;
}

bool LanLeaseToken::verifySignature(const QString& key, SatelliteAppType expectedKind) const
{
    // The signature is checked before the kind, so a valid lease for a kiosk is refused where a
    // waiter tablet is expected.
    const bool verified = verifySignature(key);
    return verified && appType == expectedKind;
}

std::optional<LanLeaseToken> LanLeaseToken::acceptToken(const QString& token, const QString& key, qint64 nowMs,
                                                        std::optional<SatelliteAppType> expectedKind)
{
    const std::optional<LanLeaseToken> lease = decodeToken(token);
    if (!lease)
        return std::nullopt;
    // The expected kind is optional; without one, a lease of any kind can pass. Expiry is tested
    // after the signature, so the end time it relies on has been verified. The caller gets the
    // same empty result whichever check failed.
    const bool verified = expectedKind ? lease->verifySignature(key, *expectedKind) : lease->verifySignature(key);
    if (!verified || !lease->isValidAt(msOrNow(nowMs)))
        return std::nullopt;
    return lease;
}

// The order and the "|" separator are part of the signature: moving, adding or dropping a value
// makes leases already issued fail verification. The signature itself is left out, since it is
// computed from this text.
QString LanLeaseToken::_canonicalPayload() const
{
    const QStringList values{
        deviceId,   deviceName, satelliteAppTypeCode(appType), clientName,
        tenantSlug, masterHwid, masterIp,                      NumberText::integer(masterPort),
        currencySymbol, NumberText::integer(issuedAtMs), NumberText::integer(validUntilMs),
    };
    return values.join(QLatin1Char('|'));
}

bool LanLeaseToken::signedTextsAreClean(QString* offendingKey) const
{
    // Lists the free texts of the canonical payload; the kind and the numbers are absent because
    // they are written from fixed codes and integers. A new text field in the payload belongs here
    // as well. The first failing entry in this order is the one reported.
    const std::pair<const char*, const QString*> texts[] = {
        {"device_id", &deviceId},     {"device_name", &deviceName}, {"client_name", &clientName},
        {"tenant_slug", &tenantSlug}, {"master_hwid", &masterHwid}, {"master_ip", &masterIp},
        {"currency_symbol", &currencySymbol},
    };
    for (const auto& [key, text] : texts) {
        if (!isCleanSignedText(*text)) {
            if (offendingKey)
                *offendingKey = QString::fromLatin1(key);
            return false;
        }
    }
    return true;
}

QVariantMap ConnectedSatelliteInfo::toJson() const
{
    return {
        {QStringLiteral("device_id"), deviceId},
        {QStringLiteral("device_name"), deviceName},
        {QStringLiteral("app_type"), satelliteAppTypeCode(appType)},
        {QStringLiteral("ip_address"), ipAddress},
        {QStringLiteral("station_filter"), HospitalityReading::orNull(stationFilter)},
        {QStringLiteral("connected_at"), IsoDateTime::toVariant(connectedAt)},
        {QStringLiteral("last_heartbeat"), IsoDateTime::toVariant(lastHeartbeat)},
        {QStringLiteral("is_online"), isOnline},
    };
}

// Records a sign of life: the copy takes the new heartbeat and is marked online, even if the
// original was offline, while the connection time stays as it was.
ConnectedSatelliteInfo ConnectedSatelliteInfo::copyWith(const QDateTime& heartbeat) const
{
    ConnectedSatelliteInfo copy = *this;
    copy.lastHeartbeat = heartbeat;
    copy.isOnline = true;
    return copy;
}
