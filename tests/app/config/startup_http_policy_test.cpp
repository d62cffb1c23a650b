/*
 * Tests when a failed certificate check may be overlooked for the ERP link. The answer depends on
 * the saved settings (LAN exception on, ERP address), on the kind of TLS error, and on a
 * fingerprint kept in the preferences store after the first acceptance. The tests save settings
 * through the same provider the policy was built on, then ask the policy about a host, its errors
 * and a certificate. Because an acceptance writes the pin, the order of the calls matters within a
 * test.
 */
#include <gtest/gtest.h>

#include <QSslCertificate>
#include <QSslError>

#include "../providers/settings_fixture.h"
#include "core/sync/pos_http_overrides.h"
#include "core/sync/dolibarr_sync_service.h"

namespace {

// Two self-signed certificates of a LAN server (CN erp.lan).
const char kFirstCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBezCCASGgAwIBAgIUb3a9nwyGUroi2/mntVx+oZF4WbswCgYIKoZIzj0EAwIw
EjEQMA4GA1UEAwwHZXJwLmxhbjAgFw0yNjEyMjEyMDEwMDBaGA8yMTI2MTEyNzIw
MTAwMFowEjEQMA4GA1UEAwwHZXJwLmxhbjBZMBMGByqGSM49AgEGCCqGSM49AwEH
A0IABLBOeQGqdy7VUBzi/pIIXtmaGGYgQhBqW74w8oyOAnT+N+z8TwP5LIorR9Xq
WH0/gOKZLqL8x3HmnoyUb+xPVjWjUzBRMB0GA1UdDgQWBBRgnoN39Ty4jKb/Yd5p
TUnSV0KYuDAfBgNVHSMEGDAWgBRgnoN39Ty4jKb/Yd5pTUnSV0KYuDAPBgNVHRMB
Af8EBTADAQH/MAoGCCqGSM49BAMCA0gAMEUCIDTNus6UwotRJrR+QZfAmDN//K4m
dXOXgKgszK8hh42VAiEAnuF1mytgiJzE+iGCaoRtYJFdvy2w3h2GnzsruQPCuMk=
-----END CERTIFICATE-----)";
// Carries the same name as the first, so only the fingerprint can tell the two apart.
const char kSecondCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBfDCCASGgAwIBAgIUcZoyeMKLP2IjKQp+ajvPuZruIkUwCgYIKoZIzj0EAwIw
EjEQMA4GA1UEAwwHZXJwLmxhbjAgFw0yNjEyMjEyMDEwMDBaGA8yMTI2MTEyNzIw
MTAwMFowEjEQMA4GA1UEAwwHZXJwLmxhbjBZMBMGByqGSM49AgEGCCqGSM49AwEH
A0IABGUySVO/iwA903s+b2gDFqJ5uMXMiO+qjucP4PsqlQfr4BN000JCT+vE2mYe
fubgO/10JbEYOnJSlqAZDq1HV8ujUzBRMB0GA1UdDgQWBBQxDHZWBSikqy8SEO9X
LRj8bLvuoTAfBgNVHSMEGDAWgBQxDHZWBSikqy8SEO9XLRj8bLvuoTAPBgNVHRMB
Af8EBTADAQH/MAoGCCqGSM49BAMCA0kAMEYCIQCAmYS4CjVoaeQav6E7Lf+PoTSk
Tfw7kC+ICsONCTmMFAIhAL8pqEjOWq7GAuSXIrn2PmyutmEWHQQhddRb9Xwy4Ik+
-----END CERTIFICATE-----)";

class HttpPolicyTest : public SettingsFixture {
protected:
    std::unique_ptr<SettingsProvider> settings;
    std::unique_ptr<PosHttpOverrides> policy;
    // QSslCertificate reads PEM by default and gives a null certificate when parsing fails, which
    // SetUp checks before a test relies on it.
    QSslCertificate first = QSslCertificate(QByteArray(kFirstCertificate));
    QSslCertificate second = QSslCertificate(QByteArray(kSecondCertificate));

    void SetUp() override
    {
        // The base fixture goes first; the provider and the policy built below depend on what it
        // prepares.
        SettingsFixture::SetUp();
        settings = loaded();
        policy = std::make_unique<PosHttpOverrides>(*settings, store);
        ASSERT_FALSE(first.isNull());
        ASSERT_FALSE(second.isNull());
    }

    void configure(bool allowLanHttp, const QString& erpUrl)
    {
        // Saved through the provider the policy refers to, so the next question to the policy
        // meets the new values without rebuilding it.
        SettingsUpdate update;
        update.allowLanHttp = allowLanHttp;
        update.dolibarrUrl = erpUrl;
        save(*settings, update);
    }

    static QList<QSslError> selfSigned(const QSslCertificate& certificate)
    {
        return {QSslError(QSslError::SelfSignedCertificate, certificate)};
    }
};

TEST(PrivateLanHost, NamesAndPrivateRanges)
{
    struct Case {
        const char* host;
        bool expected;
    };
    const Case cases[] = {
        {"192.168.1.20", true}, {"10.0.0.5", true}, {"172.16.0.1", true}, {"172.31.255.254", true},
        {"172.32.0.1", false}, {"172.15.0.1", false}, {"8.8.8.8", false}, {"erp.lan", true},
        {"caisse.local", true}, {"erp.internal", true}, {"erp.example.com", false}, {".lan", false},
        {"192.168.1", false}, {"192.168.1.300", false}, {"", false},
    };
    // The host is printed on failure, since the line number is the same for each row.
    for (const Case& c : cases)
        EXPECT_EQ(DolibarrSyncService::isPrivateLanHost(QString::fromLatin1(c.host)), c.expected) << c.host;
}

TEST_F(HttpPolicyTest, OnlyTheConfiguredErpHostOnTheLanIsAccepted)
{
    configure(true, QStringLiteral("https://192.168.1.20/dolibarr"));
    // Another private host is not the ERP.
    EXPECT_FALSE(policy->acceptsCertificateFailure(QStringLiteral("192.168.1.21"), selfSigned(first), first));
    // This name would pass as a LAN host, but it is not the one in the configured address.
    EXPECT_FALSE(policy->acceptsCertificateFailure(QStringLiteral("erp.lan"), selfSigned(first), first));
    // A failure other than self-signed is refused even from the ERP host.
    EXPECT_FALSE(policy->acceptsCertificateFailure(QStringLiteral("192.168.1.20"),
        {QSslError(QSslError::CertificateExpired, first)}, first));
    // Accepted last on purpose: acceptance stores a pin, so the refusals above were decided with
    // none in place and cannot be due to a mismatch.
    EXPECT_TRUE(policy->acceptsCertificateFailure(QStringLiteral("192.168.1.20"), selfSigned(first), first));

    // A public ERP host never gets the exception.
    configure(true, QStringLiteral("https://erp.example.com"));
    EXPECT_FALSE(policy->acceptsCertificateFailure(QStringLiteral("erp.example.com"), selfSigned(first), first));
}

TEST_F(HttpPolicyTest, TheFirstCertificateIsPinnedAndAnotherOneRefused)
{
    // Capitals and a port in the address must not matter: the policy is asked about plain erp.lan
    // and has to match it.
    configure(true, QStringLiteral("https://ERP.lan:8443"));
    EXPECT_TRUE(policy->pinnedFingerprint(QStringLiteral("erp.lan")).isEmpty());
    EXPECT_TRUE(policy->acceptsCertificateFailure(QStringLiteral("erp.lan"), selfSigned(first), first));
    EXPECT_EQ(policy->pinnedFingerprint(QStringLiteral("erp.lan")), PosHttpOverrides::fingerprintOf(first));
    // The pin is one text value, the lower-case host, a space, then the fingerprint, so the host
    // it belongs to is stored with it.
    EXPECT_EQ(store.get(QString::fromLatin1(PosHttpOverrides::pinKey)).toString(),
        QStringLiteral("erp.lan ") + PosHttpOverrides::fingerprintOf(first));

    EXPECT_TRUE(policy->acceptsCertificateFailure(QStringLiteral("erp.lan"), selfSigned(first), first));
    EXPECT_FALSE(policy->acceptsCertificateFailure(QStringLiteral("erp.lan"), selfSigned(second), second));
    // The refused certificate must not have replaced the pin, or it would be accepted on the next
    // attempt.
    EXPECT_EQ(policy->pinnedFingerprint(QStringLiteral("erp.lan")), PosHttpOverrides::fingerprintOf(first));
}

TEST_F(HttpPolicyTest, TheSettingIsReadAtEveryFailure)
{
    configure(false, QStringLiteral("https://erp.lan"));
    EXPECT_FALSE(policy->acceptsCertificateFailure(QStringLiteral("erp.lan"), selfSigned(first), first));
    // A refusal while the setting is off must leave no pin behind; otherwise a certificate nobody
    // accepted would become the reference once the setting is on.
    EXPECT_TRUE(policy->pinnedFingerprint(QStringLiteral("erp.lan")).isEmpty());
    configure(true, QStringLiteral("https://erp.lan"));
    EXPECT_TRUE(policy->acceptsCertificateFailure(QStringLiteral("erp.lan"), selfSigned(first), first));
    configure(false, QStringLiteral("https://erp.lan"));
    // Switched off again: even the pinned certificate is refused.
    EXPECT_FALSE(policy->acceptsCertificateFailure(QStringLiteral("erp.lan"), selfSigned(first), first));
}

} // namespace
