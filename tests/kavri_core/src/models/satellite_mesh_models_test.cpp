#include <gtest/gtest.h>

#include <QMessageAuthenticationCode>

#include "models/satellite_mesh_models.h"

namespace {

const QString kKey = QStringLiteral("secret-du-maitre");
constexpr qint64 kIssuedAt = 1'767'000'000'000;

LanLeaseRequest kitchenRequest()
{
    LanLeaseRequest r;
    r.appType = SatelliteAppType::kds;
    r.deviceId = "dev-42";
    r.deviceName = "Écran cuisine";
    r.clientName = "Café Atlas";
    r.tenantSlug = "default";
    r.masterHwid = "HW-1";
    r.masterIp = "192.168.1.10";
    r.masterPort = 8089;
    r.currencySymbol = "DH";
    return r;
}

LanLeaseToken issued()
{
    auto lease = LanLeaseToken::issue(kitchenRequest(), kKey, nullptr, kIssuedAt);
    EXPECT_TRUE(lease.has_value());
    return *lease;
}

QString tokenOf(const QByteArray& json)
{
    return QString::fromLatin1(json.toBase64(QByteArray::Base64UrlEncoding));
}

} // namespace

TEST(LanLeaseToken, IssueSignsTheCanonicalPayload)
{
    const LanLeaseToken lease = issued();
    EXPECT_EQ(lease.issuedAtMs, kIssuedAt);
    EXPECT_EQ(lease.validUntilMs, kIssuedAt + 86'400'000);
    const QString payload = QStringLiteral("dev-42|Écran cuisine|kds|Café Atlas|default|HW-1|192.168.1.10|8089|DH|")
                            + QString::number(kIssuedAt) + "|" + QString::number(kIssuedAt + 86'400'000);
    const QString expected = QString::fromLatin1(
        QMessageAuthenticationCode::hash(payload.toUtf8(), kKey.toUtf8(), QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(lease.signature, expected);
    EXPECT_EQ(lease.signature.size(), 64);
    EXPECT_TRUE(lease.verifySignature(kKey));
    EXPECT_FALSE(lease.verifySignature(QString()));
    EXPECT_FALSE(lease.verifySignature("autre"));
    // RFC 4231 test case 2
    EXPECT_EQ(LanLeaseToken::computeSignature("what do ya want for nothing?", "Jefe"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(LanLeaseToken, TokenRoundTripsAndStillVerifies)
{
    const LanLeaseToken lease = issued();
    const QString token = lease.encodeToken();
    EXPECT_FALSE(token.contains('+'));
    EXPECT_FALSE(token.contains('/'));
    const auto decoded = LanLeaseToken::decodeToken("  " + token + "\n");
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, lease);
    EXPECT_TRUE(decoded->verifySignature(kKey));

    const QByteArray json = QByteArray::fromBase64(token.toLatin1(), QByteArray::Base64UrlEncoding);
    EXPECT_TRUE(json.startsWith(R"({"device_id":"dev-42","device_name":)"));
    EXPECT_EQ(lease.toJson().size(), 12);
    EXPECT_TRUE(LanLeaseToken::acceptToken(token, kKey, kIssuedAt + 1000).has_value());
}

TEST(LanLeaseToken, AnyChangedFieldBreaksTheSignature)
{
    const LanLeaseToken lease = issued();
    const std::function<void(LanLeaseToken&)> changes[] = {
        [](LanLeaseToken& l) { l.deviceId += "x"; },
        [](LanLeaseToken& l) { l.deviceName = "Borne"; },
        [](LanLeaseToken& l) { l.appType = SatelliteAppType::waiter; },
        [](LanLeaseToken& l) { l.clientName.clear(); },
        [](LanLeaseToken& l) { l.tenantSlug = "autre"; },
        [](LanLeaseToken& l) { l.masterHwid = "HW-2"; },
        [](LanLeaseToken& l) { l.masterIp = "192.168.1.11"; },
        [](LanLeaseToken& l) { l.masterPort = 8090; },
        [](LanLeaseToken& l) { l.currencySymbol = "€"; },
        [](LanLeaseToken& l) { l.issuedAtMs -= 1; },
        [](LanLeaseToken& l) { l.validUntilMs += 1; },
        [](LanLeaseToken& l) { l.signature = l.signature.toUpper(); },
        [](LanLeaseToken& l) { l.signature.chop(1); },
        [](LanLeaseToken& l) { l.signature.clear(); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        LanLeaseToken changed = lease;
        changes[i](changed);
        EXPECT_FALSE(changed.verifySignature(kKey)) << "change " << i;
    }
}

TEST(LanLeaseToken, SeparatorInASignedTextIsRefused)
{
    LanLeaseRequest shifted = kitchenRequest();
    shifted.deviceName = "Ecran|waiter";
    QString error;
    EXPECT_FALSE(LanLeaseToken::issue(shifted, kKey, &error, kIssuedAt).has_value());
    EXPECT_TRUE(error.contains("device_name"));
    LanLeaseRequest control = kitchenRequest();
    control.deviceId = QStringLiteral("dev\n42");
    EXPECT_FALSE(LanLeaseToken::issue(control, kKey, &error, kIssuedAt).has_value());
    EXPECT_TRUE(error.contains("device_id"));
    LanLeaseRequest shop = kitchenRequest();
    shop.clientName = QStringLiteral("Caf\u0085");
    EXPECT_FALSE(LanLeaseToken::issue(shop, kKey, nullptr, kIssuedAt).has_value());

    // A kitchen lease signed over "X|Y|waiter|kds|C|..." (what a device naming itself
    // "Y|waiter" would have been given) read back as a waiter lease whose shop name holds
    // "kds|C": the signature matches, the lease must still be refused.
    LanLeaseToken forged = issued();
    forged.deviceId = "X";
    forged.deviceName = "Y";
    forged.appType = SatelliteAppType::waiter;
    forged.clientName = "kds|Café Atlas";
    const QString payload = QStringLiteral("X|Y|waiter|kds|Café Atlas|default|HW-1|192.168.1.10|8089|DH|")
                            + QString::number(forged.issuedAtMs) + "|" + QString::number(forged.validUntilMs);
    forged.signature = LanLeaseToken::computeSignature(payload, kKey);
    EXPECT_FALSE(forged.verifySignature(kKey));
    EXPECT_FALSE(LanLeaseToken::acceptToken(forged.encodeToken(), kKey, kIssuedAt).has_value());
}

TEST(LanLeaseToken, KindIsCheckedOnVerification)
{
    const LanLeaseToken lease = issued();
    EXPECT_TRUE(lease.verifySignature(kKey, SatelliteAppType::kds));
    EXPECT_FALSE(lease.verifySignature(kKey, SatelliteAppType::waiter));
    EXPECT_TRUE(LanLeaseToken::acceptToken(lease.encodeToken(), kKey, kIssuedAt, SatelliteAppType::kds));
    EXPECT_FALSE(LanLeaseToken::acceptToken(lease.encodeToken(), kKey, kIssuedAt, SatelliteAppType::waiter));
}

TEST(LanLeaseToken, ValidityWindow)
{
    const LanLeaseToken lease = issued();
    EXPECT_TRUE(lease.isValidAt(kIssuedAt + 86'399'999));
    EXPECT_FALSE(lease.isValidAt(kIssuedAt + 86'400'000));
    EXPECT_TRUE(lease.isValidAt(kIssuedAt - 1'000'000'000));
    EXPECT_TRUE(lease.isValidAt(QDateTime::fromMSecsSinceEpoch(kIssuedAt + 86'399'999)));
    EXPECT_FALSE(LanLeaseToken::acceptToken(lease.encodeToken(), kKey, kIssuedAt + 86'400'000).has_value());
    EXPECT_FALSE(LanLeaseToken::acceptToken(lease.encodeToken(), "autre", kIssuedAt).has_value());

    const auto now = LanLeaseToken::issue(kitchenRequest(), kKey);
    ASSERT_TRUE(now.has_value());
    EXPECT_TRUE(now->isValidNow());
    EXPECT_TRUE(LanLeaseToken::acceptToken(now->encodeToken(), kKey).has_value());
    EXPECT_FALSE(LanLeaseToken::fromJson({}).isValidAt(0));
}

TEST(LanLeaseToken, ReaderFallbacks)
{
    const LanLeaseToken empty = LanLeaseToken::fromJson({});
    EXPECT_EQ(empty.deviceName, "Terminal");
    EXPECT_EQ(empty.tenantSlug, "default");
    EXPECT_EQ(empty.masterPort, 8089);
    EXPECT_EQ(empty.currencySymbol, "DH");
    EXPECT_EQ(empty.appType, SatelliteAppType::kds);
    EXPECT_FALSE(empty.verifySignature(kKey));

    EXPECT_EQ(LanLeaseToken::fromJson({{"master_port", "9000"}}).masterPort, 9000);
    EXPECT_EQ(LanLeaseToken::fromJson({{"master_port", "port"}}).masterPort, 8089);
    EXPECT_EQ(LanLeaseToken::fromJson({{"valid_until_ms", "123"}}).validUntilMs, 123);
    EXPECT_EQ(LanLeaseToken::fromJson({{"device_id", 42}}).deviceId, "42");
    EXPECT_EQ(LanLeaseToken::fromJson({{"app_type", "pos_secondary"}}).appType, SatelliteAppType::kds);

    const struct { QString code; SatelliteAppType expected; } codes[] = {
        {" Serveur ", SatelliteAppType::waiter}, {"WaiterTablet", SatelliteAppType::waiter},
        {"tvbrowser", SatelliteAppType::kds},    {QString(), SatelliteAppType::kds},
        {"borne", SatelliteAppType::kiosk},      {"Calling", SatelliteAppType::tv},
        {"web_tv", SatelliteAppType::tvBrowser}, {"kdscuisine", SatelliteAppType::kds},
    };
    for (const auto& c : codes)
        EXPECT_EQ(satelliteAppTypeFromCode(c.code), c.expected) << c.code.toStdString();
    EXPECT_EQ(satelliteAppTypeCode(SatelliteAppType::tvBrowser), "tv_browser");
}

TEST(LanLeaseToken, BrokenTokensDecodeToNothing)
{
    const QString cases[] = {
        "", "!!!not base64!!!", tokenOf("[1,2,3]"), tokenOf("\"texte\""), tokenOf("{broken"),
        tokenOf(QByteArray("{\"device_id\":\"\xff\"}")), QStringLiteral("eyJ9+/"), QStringLiteral("éé"),
    };
    for (const QString& text : cases)
        EXPECT_FALSE(LanLeaseToken::decodeToken(text).has_value()) << text.toStdString();
    EXPECT_TRUE(LanLeaseToken::decodeToken(tokenOf("{}")).has_value());
    // standard-alphabet characters are not base64url
    const QByteArray json = R"({"device_name":"???>>>"})";
    const QString standard = QString::fromLatin1(json.toBase64());
    ASSERT_TRUE(standard.contains('/') || standard.contains('+'));
    EXPECT_FALSE(LanLeaseToken::decodeToken(standard).has_value());
}

TEST(ConnectedSatelliteInfo, JsonAndHeartbeat)
{
    ConnectedSatelliteInfo info;
    info.deviceId = "d1";
    info.appType = SatelliteAppType::tvBrowser;
    info.connectedAt = QDateTime(QDate(2026, 2, 1), QTime(9, 0));
    info.lastHeartbeat = info.connectedAt;
    info.isOnline = false;
    const QVariantMap json = info.toJson();
    EXPECT_EQ(json.size(), 8);
    EXPECT_EQ(json.value("app_type").toString(), "tv_browser");
    EXPECT_TRUE(json.value("station_filter").isNull());
    EXPECT_EQ(json.value("connected_at").toString(), "2026-02-01T09:00:00.000");
    EXPECT_EQ(json.value("is_online"), QVariant(false));

    const ConnectedSatelliteInfo alive = info.copyWith(info.connectedAt.addSecs(15));
    EXPECT_TRUE(alive.isOnline);
    EXPECT_EQ(alive.connectedAt, info.connectedAt);
    EXPECT_EQ(alive.lastHeartbeat, info.connectedAt.addSecs(15));
}
