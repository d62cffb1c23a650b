/*
 * Tests which Dolibarr addresses may be contacted and what a connection attempt reads once one is.
 * The rules apply at three moments: to the address as typed, to the IP addresses its name resolves
 * to, and to the target of each redirect. The fixture sends the service's requests through a
 * FakeErpServer and a fixed resolver, so the LAN addresses and names used here need not exist. The
 * server's log of seen requests then shows what was sent, where to and with which key. A result
 * carries an info, a refusal text, or neither when the server just did not accept the key.
 */
#include <gtest/gtest.h>

#include <QFuture>
#include <QSignalSpy>
#include <QTest>

#include "core/sync/dolibarr_address_rule.h"
#include "core/sync/dolibarr_sync_service.h"
#include "fake_erp_server.h"

namespace {

// Gives nullopt after 20 seconds, or when the future finished without a result, as a cancelled one
// does; calling result() would not be valid then. Tests therefore assert has_value() before they
// look inside.
std::optional<DolibarrConnectionResult> waitFor(QFuture<DolibarrConnectionResult> future)
{
    if (!QTest::qWaitFor([&future] { return future.isFinished(); }, 20000) || future.resultCount() == 0)
        return std::nullopt;
    return future.result();
}

TEST(DolibarrAddressRule, RefusesTypedAddressesThatAreLocalOrPlainOutsideTheLan)
{
    struct Case {
        const char* url;
        bool allowLan;
        const char* refusal; // empty: accepted
    };
    const Case cases[] = {
        {"  ", false, "Veuillez saisir l'URL du serveur Dolibarr."},
        {"ftp://erp.example.com", false, "Protocole non autorisé (ftp). Utilisez https://."},
        {"https://localhost/api", false, "Hôte local ou adresse de métadonnées (localhost) interdit pour des raisons de sécurité."},
        {"127.0.0.1:8080", false, "Hôte local ou adresse de métadonnées (127.0.0.1) interdit pour des raisons de sécurité."},
        {"http://169.254.169.254", true, "Hôte local ou adresse de métadonnées (169.254.169.254) interdit pour des raisons de sécurité."},
        {"http://erp.example.com", true, "HTTPS est obligatoire pour les serveurs Dolibarr publics (erp.example.com)."},
        {"http://192.168.1.50", false,
         "Connexion HTTP sur réseau local (192.168.1.50) désactivée. Activez l'option « Autoriser HTTP sur réseau local (LAN) » si "
         "votre serveur local n'a pas de certificat TLS."},
        {"http://192.168.1.50", true, ""},
        {"192.168.1.50", false, ""},
        {"https://erp.example.com/api/index.php", false, ""},
        {"https://127.example.com", false, ""},
    };
    for (const Case& c : cases) {
        const std::optional<QString> refusal = DolibarrSyncService::validateDolibarrUrl(QString::fromUtf8(c.url), c.allowLan);
        // No refusal becomes an empty string here, which matches the empty text of the accepted
        // cases.
        EXPECT_EQ(refusal.value_or(QString()), QString::fromUtf8(c.refusal)) << c.url;
    }
}

// A harmless name can point anywhere, so the resolved addresses are judged again. One forbidden
// address in the list is enough to refuse, even next to a valid LAN address, and an empty list
// counts as a name that was not found.
TEST(DolibarrAddressRule, JudgesTheAddressesANameResolvesTo)
{
    // The refusal is either empty for accepted, a full message, or a bare address to be set into
    // the common message.
    struct Case {
        QList<QHostAddress> addresses;
        bool plainHttp;
        const char* refusal;
    };
    const QString local = QStringLiteral("Hôte local ou adresse de métadonnées (erp.lan → %1) interdit pour des raisons de sécurité.");
    const Case cases[] = {
        {{QHostAddress(QStringLiteral("192.168.1.9"))}, true, ""},
        {{QHostAddress(QStringLiteral("41.250.1.2"))}, false, ""},
        {{QHostAddress(QStringLiteral("41.250.1.2"))}, true, "HTTPS est obligatoire pour les serveurs Dolibarr publics (erp.lan → 41.250.1.2)."},
        {{QHostAddress(QStringLiteral("192.168.1.9")), QHostAddress(QStringLiteral("127.0.0.1"))}, false, "127.0.0.1"},
        {{QHostAddress(QStringLiteral("169.254.169.254"))}, false, "169.254.169.254"},
        {{QHostAddress(QStringLiteral("::ffff:127.0.0.1"))}, false, "127.0.0.1"},
        {{QHostAddress(QStringLiteral("::1"))}, false, "::1"},
        {{QHostAddress(QStringLiteral("fe80::1"))}, false, "fe80::1"},
        {{QHostAddress(QStringLiteral("0.0.0.0"))}, false, "0.0.0.0"},
        {{}, false, "Le nom d'hôte Dolibarr (erp.lan) est introuvable. Vérifiez l'adresse du serveur."},
    };
    for (const Case& c : cases) {
        QString expected = QString::fromUtf8(c.refusal);
        if (!expected.isEmpty() && !expected.contains(u' '))
            expected = local.arg(expected);
        EXPECT_EQ(DolibarrAddressRule::checkResolved(QStringLiteral("erp.lan"), c.addresses, c.plainHttp).value_or(QString()), expected)
            << c.refusal;
    }
}

class DolibarrConnectionTest : public ::testing::Test {
protected:
    // Declared before the service, so the server is still there when the service is destroyed.
    FakeErpServer erp;
    DolibarrSyncService service;

    void SetUp() override
    {
        // Without a listening port every test would fail for the wrong reason, so setup stops
        // here.
        ASSERT_NE(erp.port(), 0);
        // Both have to be set before the first fetch: the proxy brings requests for any host to
        // the fake server, and the resolver answers every name with one LAN address.
        service.restClient().setProxy(erp.proxy());
        service.restClient().setResolver(FakeErpServer::resolveTo(QStringLiteral("192.168.77.10")));
    }
};

TEST_F(DolibarrConnectionTest, ReadsTheCompanyTheWarehousesAndTheAccountsWithTheKeyAsTyped)
{
    erp.serveCompany();
    erp.requiredKey = "Ab1lO0xyz";
    // The address comes without a scheme and the LAN option is on, which is why the normalized URL
    // below starts with http. The blanks around the key are removed, but its look-alike characters
    // must stay as typed.
    const auto result = waitFor(service.fetchCompanyAndServerInfo(QStringLiteral("192.168.77.10"), QStringLiteral("  Ab1lO0xyz "), true));
    ASSERT_TRUE(result.has_value());
    ASSERT_TRUE(result->info.has_value());
    const DolibarrServerInfo& info = *result->info;
    EXPECT_EQ(info.normalizedUrl, QStringLiteral("http://192.168.77.10/api/index.php"));
    EXPECT_EQ(info.resolvedApiKey, QStringLiteral("Ab1lO0xyz"));
    EXPECT_EQ(info.companyName, QStringLiteral("Atlas SARL"));
    EXPECT_EQ(info.companyAddress, QStringLiteral("12 rue Allal, 10000, Rabat"));
    EXPECT_EQ(info.companyPhone, QStringLiteral("0661000000"));
    EXPECT_EQ(info.companyEmail, QString());
    EXPECT_EQ(info.companyRc, QStringLiteral("RC-123"));
    EXPECT_EQ(info.companyPatente, QStringLiteral("PT-77"));
    EXPECT_EQ(info.companyIf, QStringLiteral("IF-9"));
    EXPECT_EQ(info.companyIce, QStringLiteral("001525479000088"));
    ASSERT_EQ(info.warehouses.size(), 2u);
    EXPECT_EQ(info.warehouses[0].id, 3);
    EXPECT_EQ(info.warehouses[0].displayName(), QStringLiteral("Dépôt Rabat (Rabat)"));
    ASSERT_EQ(info.bankAccounts.size(), 2u);
    EXPECT_TRUE(info.bankAccounts[1].isCashAccount());
    // Four requests in all, each to the typed host and with the same key.
    ASSERT_EQ(erp.seen.size(), 4);
    for (const FakeErpServer::Seen& s : std::as_const(erp.seen)) {
        EXPECT_EQ(s.host, QStringLiteral("192.168.77.10"));
        EXPECT_EQ(s.apiKey, QByteArray("Ab1lO0xyz"));
    }
}

TEST_F(DolibarrConnectionTest, ARefusedKeyIsNotRetriedUnderOtherSpellings)
{
    erp.serveCompany();
    erp.requiredKey = "AbIlOOxyz";
    const auto result = waitFor(service.fetchCompanyAndServerInfo(QStringLiteral("http://192.168.77.10"), QStringLiteral("Ab1lO0xyz"), true));
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->info.has_value());
    // A rejected key is no refusal of the address, so both fields stay empty.
    EXPECT_FALSE(result->refusal.has_value());
    // The status route, then the product list of older servers: both with the key as typed.
    ASSERT_EQ(erp.seen.size(), 2);
    EXPECT_EQ(erp.seen[0].path, QStringLiteral("/api/index.php/status"));
    EXPECT_EQ(erp.seen[1].path, QStringLiteral("/api/index.php/products?limit=1"));
    for (const FakeErpServer::Seen& s : std::as_const(erp.seen))
        EXPECT_EQ(s.apiKey, QByteArray("Ab1lO0xyz"));
}

TEST_F(DolibarrConnectionTest, AServerWithoutStatusRouteAnsweringTheProductListWillDo)
{
    erp.serveCompany();
    erp.routes.remove(QStringLiteral("/api/index.php/status"));
    // A 404 that says there is no product still comes from a working API, so it is enough to go on
    // and read the company.
    erp.routes[QStringLiteral("/api/index.php/products?limit=1")] = {404, R"({"error":"no product"})", {}};
    const auto result = waitFor(service.fetchCompanyAndServerInfo(QStringLiteral("http://192.168.77.10"), QStringLiteral("k"), true));
    ASSERT_TRUE(result.has_value());
    ASSERT_TRUE(result->info.has_value());
    EXPECT_EQ(result->info->companyName, QStringLiteral("Atlas SARL"));
}

TEST_F(DolibarrConnectionTest, ANameThatResolvesToThisMachineIsRefusedBeforeAnyRequest)
{
    erp.serveCompany();
    // The name itself passes the typed rule; only its resolved address gives it away, and the log
    // must stay empty.
    service.restClient().setResolver(FakeErpServer::resolveTo(QStringLiteral("127.0.0.1")));
    const auto result = waitFor(service.fetchCompanyAndServerInfo(QStringLiteral("http://erp.lan"), QStringLiteral("k"), true));
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->info.has_value());
    EXPECT_EQ(result->refusal.value_or(QString()),
              QStringLiteral("Hôte local ou adresse de métadonnées (erp.lan → 127.0.0.1) interdit pour des raisons de sécurité."));
    EXPECT_TRUE(erp.seen.isEmpty());
}

TEST_F(DolibarrConnectionTest, ARedirectIsFollowedOnlyWhereTheRulesAllow)
{
    erp.serveCompany();
    // To this machine: refused, and nothing is asked there.
    erp.routes[QStringLiteral("/api/index.php/status")] = {302, {}, "http://127.0.0.1:8080/api/index.php/status"};
    auto result = waitFor(service.fetchCompanyAndServerInfo(QStringLiteral("http://192.168.77.10"), QStringLiteral("k"), true));
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->info.has_value());
    EXPECT_EQ(result->refusal.value_or(QString()),
              QStringLiteral("Hôte local ou adresse de métadonnées (127.0.0.1) interdit pour des raisons de sécurité."));
    // A refused redirect ends the attempt at once, without a try at the product list.
    ASSERT_EQ(erp.seen.size(), 1);

    // Within the same server: followed.
    erp.seen.clear();
    // A target without a host stays on the same server, so it is followed and the key goes along.
    erp.routes[QStringLiteral("/api/index.php/status")] = {301, {}, "/erp/api/index.php/status"};
    erp.routes[QStringLiteral("/erp/api/index.php/status")] = {200, "{}", {}};
    result = waitFor(service.fetchCompanyAndServerInfo(QStringLiteral("http://192.168.77.10"), QStringLiteral("k"), true));
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->info.has_value());
    // The first two entries are the redirect and its target; reading the company adds more, hence
    // no exact count.
    ASSERT_GE(erp.seen.size(), 2);
    EXPECT_EQ(erp.seen[1].path, QStringLiteral("/erp/api/index.php/status"));
    EXPECT_EQ(erp.seen[1].apiKey, QByteArray("k"));

    // To another server (a login gateway on the shop network): not followed, its page would say nothing
    // of the key, which goes nowhere but to the server typed.
    erp.seen.clear();
    erp.routes[QStringLiteral("/api/index.php/status")] = {302, {}, "http://192.168.77.11/login"};
    // The login page would answer 200, so a client that followed the redirect could take it for a
    // working server.
    erp.routes[QStringLiteral("/login")] = {200, "<html>Bienvenue</html>", {}};
    result = waitFor(service.fetchCompanyAndServerInfo(QStringLiteral("http://192.168.77.10"), QStringLiteral("k"), true));
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->info.has_value());
    EXPECT_EQ(result->refusal.value_or(QString()),
              QStringLiteral("Le serveur Dolibarr redirige vers une autre adresse (192.168.77.11) : saisissez l'adresse du serveur "
                             "Dolibarr lui-même."));
    for (const FakeErpServer::Seen& s : std::as_const(erp.seen))
        EXPECT_NE(s.host, QStringLiteral("192.168.77.11")) << s.path.toStdString();

    // Round and round: given up.
    erp.seen.clear();
    // The route points at itself, so only a limit on the number of redirects ends the attempt. The
    // product list is removed so that it cannot answer in its place.
    erp.routes[QStringLiteral("/api/index.php/status")] = {302, {}, "/api/index.php/status"};
    erp.routes.remove(QStringLiteral("/api/index.php/products?limit=1"));
    result = waitFor(service.fetchCompanyAndServerInfo(QStringLiteral("http://192.168.77.10"), QStringLiteral("k"), true));
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->info.has_value());
    EXPECT_EQ(result->refusal.value_or(QString()), QStringLiteral("Trop de redirections depuis le serveur Dolibarr."));
}

TEST_F(DolibarrConnectionTest, AnAddressTheTypedRuleRefusesSendsNothing)
{
    erp.serveCompany();
    // The same bare address that connects in the tests above, but with the LAN option off: there
    // must be no info, and no request may reach the server.
    const auto result = waitFor(service.fetchCompanyAndServerInfo(QStringLiteral("192.168.77.10"), QStringLiteral("k"), false));
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->info.has_value());
    EXPECT_TRUE(erp.seen.isEmpty());
}

} // namespace
