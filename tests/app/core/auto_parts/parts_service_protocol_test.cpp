/*
 * Checks what the parts service client sends and which answers it accepts, against a fake service
 * on the local machine. The headers carry a tenant and a digest derived from it, the address must
 * be https or loopback, and an answer counts only when its status code and its body both report
 * success. The vehicle tree shows the order of fallback: service, then cached copy, then built-in
 * tree. Tests that check the built-in fallback rely on a new database with an empty cache.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "auto_parts_fixture.h"
#include "core/database/auto_parts_store.h"

namespace {

// Returns the first value under exactly this name, case included. A missing header and a blank one
// both give an empty result.
QByteArray header(const AutoPartsClient::Headers& headers, const QByteArray& name)
{
    for (const auto& [key, value] : headers)
        if (key == name)
            return value;
    return {};
}

// Computes the expected digest apart from the service's code, as lower-case hexadecimal, so a
// change in how the token is built shows up here.
QByteArray sha256Hex(const QByteArray& text)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex();
}

// Mixes good and malformed branches: "odd" is a model without a list, NONE a make without a map,
// and SKIP a proper make whose single model is unusable.
const QByteArray kTree = R"({"status":"success","tree":{"FIAT":{"Panda":["1.2 69 ch"],"odd":"x"},"NONE":[1],"SKIP":{"x":"y"}}})";

} // namespace

TEST(PartsServiceProtocol, HeadersCarryTenantAndTokenNeverTheKey)
{
    AutoPartsFixture f;
    const AutoPartsClient::Headers get = f.service->buildAuthHeaders();
    // Without the argument the headers are those of a GET, which has no body and so names no
    // content type.
    EXPECT_TRUE(header(get, "Content-Type").isEmpty());
    EXPECT_EQ(header(get, "X-Kavri-Tenant"), "garage-atlas");
    // The digest covers a fixed prefix, the tenant and the key joined by colons. The service sends
    // this result in two headers.
    const QByteArray token = sha256Hex("kavri-ap:garage-atlas:secret-key");
    EXPECT_EQ(header(get, "X-Kavri-Auth"), token);
    EXPECT_EQ(header(get, "Authorization"), "Bearer " + token);
    for (const auto& [name, value] : get)
        EXPECT_FALSE(value.contains("secret")) << name.toStdString();

    const AutoPartsClient::Headers post = f.service->buildAuthHeaders(true);
    // Stops here if there are no headers, because the next lines index into the list.
    ASSERT_FALSE(post.isEmpty());
    EXPECT_EQ(post[0].first, "Content-Type");
    EXPECT_EQ(post[0].second, "application/json");
}

TEST(PartsServiceProtocol, TenantFallsBackToTheErpAddressThenToDefault)
{
    TempDatabase database;
    AutoPartsServiceConfig config;
    config.baseUrl = QStringLiteral("http://127.0.0.1:1/x");
    // A slug made of blanks counts as missing, which sends the service on to the ERP address.
    config.tenantSlug = [] { return QStringLiteral("  "); };
    QString erp = QStringLiteral("https://erp.example.com/Garage.Sud/");
    // Captures by reference, so the clearing further down changes what the callback returns. The
    // text is declared before the service and therefore outlives it.
    config.erpUrl = [&erp] { return erp; };
    AutoPartsService service(*database.db, config);
    const QString tenant = service.tenantForHeaders();
    EXPECT_FALSE(tenant.isEmpty());
    // The tenant travels in a header, so dots, capitals and slashes of the address must not
    // survive. The exact text is left open; what is fixed is the set of characters.
    for (const QChar c : tenant)
        EXPECT_TRUE(c.isLower() || c.isDigit() || c == u'_' || c == u'-') << tenant.toStdString();

    erp.clear();
    // A blank ERP address derives "default"; the token is then over "default" as well.
    EXPECT_EQ(header(service.buildAuthHeaders(), "X-Kavri-Auth"), sha256Hex("kavri-ap:" + service.tenantForHeaders().toUtf8() + ":"));
    EXPECT_EQ(AutoPartsService::clientToken(QString(), QString()).toLatin1(), sha256Hex("kavri-ap:default:"));
}

TEST(PartsServiceProtocol, OnlyHttpsOrLoopbackIsEverContacted)
{
    const std::pair<const char*, bool> cases[] = {
        { "https://pieces.example.com/kavri/api/autoparts.php", true },
        { "http://127.0.0.1:8080/kavri/api/autoparts.php", true },
        { "http://localhost/kavri/api/autoparts.php", true },
        { "http://pieces.example.com/kavri/api/autoparts.php", false },
        { "ftp://pieces.example.com/x", false },
        { "", false },
    };
    for (const auto& [url, usable] : cases)
        EXPECT_EQ(AutoPartsClient(QUrl(QString::fromLatin1(url))).isUsable(), usable) << url;
}

TEST(PartsServiceProtocol, OnlyAStatus200SuccessObjectIsAnAnswer)
{
    // The status code and the body are both checked. A 201 fails even with a good body, the word
    // must be lower-case text, so neither "SUCCESS" nor true will do, and the body must be an
    // object, not a list or a web page.
    EXPECT_TRUE(AutoPartsClient::successObject(200, R"({"status":"success"})"));
    EXPECT_FALSE(AutoPartsClient::successObject(201, R"({"status":"success"})"));
    EXPECT_FALSE(AutoPartsClient::successObject(200, R"({"status":"SUCCESS"})"));
    EXPECT_FALSE(AutoPartsClient::successObject(200, R"({"status":true})"));
    EXPECT_FALSE(AutoPartsClient::successObject(200, R"(["status","success"])"));
    EXPECT_FALSE(AutoPartsClient::successObject(200, "<html>"));
}

TEST(PartsServiceProtocol, TreeComesFromServiceThenCacheThenBuiltIn)
{
    AutoPartsFixture f;
    f.fake.answer(QStringLiteral("vehicle_tree"), kTree);
    const VehicleTree online = AutoPartsFixture::await(f.service->getVehicleTree());
    ASSERT_EQ(online.size(), 2); // the make that is no map is left out
    EXPECT_EQ(online[0].first, "FIAT");
    ASSERT_EQ(online[0].second.size(), 1); // the model that is no list is left out
    EXPECT_EQ(online[0].second[0].first, "Panda");
    EXPECT_EQ(online[0].second[0].second, QStringList({ "1.2 69 ch" }));
    EXPECT_EQ(online[1].first, "SKIP");
    // The make stays although its only model was dropped, so code that shows the tree must cope
    // with a make without models.
    EXPECT_TRUE(online[1].second.isEmpty());

    ASSERT_EQ(f.fake.requests.size(), 1);
    // This reference into the request list is used up before the next request, as a growing list
    // may move its elements.
    const FakePartsService::Request& request = f.fake.requests[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.query.queryItems().value(0).first, "action");
    // The fake stores header names in lower case, hence the spelling of these lookups.
    EXPECT_EQ(request.headers.value("x-kavri-tenant"), "garage-atlas");
    EXPECT_EQ(request.headers.value("authorization"), "Bearer " + sha256Hex("kavri-ap:garage-atlas:secret-key"));
    EXPECT_FALSE(request.headers.contains("content-type"));

    // The service fails: the last good tree is read from the cache.
    f.fake.answer(QStringLiteral("vehicle_tree"), kTree, 500);
    // The body is still the good tree, but the 500 makes it no answer. Two makes mean the cache
    // replied, since the built-in tree has fourteen.
    EXPECT_EQ(AutoPartsFixture::await(f.service->getVehicleTree()).size(), 2);
    // An error delivered with status 200 must neither be shown nor replace the cached tree.
    f.fake.answer(QStringLiteral("vehicle_tree"), R"({"status":"error","tree":{}})");
    EXPECT_EQ(AutoPartsFixture::await(f.service->getVehicleTree()).size(), 2);

    // A broken cache row counts as absent.
    f.database.db->autoParts().saveAutoPartsCache(QStringLiteral("vehicle_tree_v1"), QStringLiteral("{broken"));
    const VehicleTree builtIn = AutoPartsFixture::await(f.service->getVehicleTree());
    EXPECT_EQ(builtIn, AutoPartsService::builtInVehicleTree());
}

TEST(PartsServiceProtocol, BuiltInTreeHoldsFourteenMakes)
{
    const VehicleTree tree = AutoPartsService::builtInVehicleTree();
    ASSERT_EQ(tree.size(), 14);
    qsizetype models = 0;
    qsizetype engines = 0;
    for (const auto& make : tree)
        for (const auto& model : make.second) {
            ++models;
            engines += model.second.size();
        }
    // The totals guard the built-in table against an entry lost or doubled by accident; a
    // deliberate change to the table means changing these numbers.
    EXPECT_EQ(models, 47);
    EXPECT_EQ(engines, 123);
    EXPECT_EQ(tree.first().first, "DACIA");
    EXPECT_EQ(tree.last().first, "FORD");
}

TEST(PartsServiceProtocol, AHangingOrAbsentServiceFallsBackWithinTheTimeOut)
{
    {
        // A short time-out of 300 ms keeps the test quick, since the fake accepts the request and
        // does not reply.
        AutoPartsFixture f(300);
        f.fake.hang(QStringLiteral("vehicle_tree"));
        EXPECT_EQ(AutoPartsFixture::await(f.service->getVehicleTree()).size(), 14);
        // On a slow machine the time-out may come before the fake has read the request.
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.fake.requests.size() == 1; }, 15000));
    }
    // Nothing listens on this port, so the failure is a failed connection rather than a time-out.
    AutoPartsFixture closed(4000, QStringLiteral("http://127.0.0.1:%1/kavri/api/autoparts.php").arg(closedLoopbackPort()));
    EXPECT_EQ(AutoPartsFixture::await(closed.service->getVehicleTree()).size(), 14);
    // This address is plain http outside the local machine, so the client may not contact it at
    // all.
    AutoPartsFixture plain(4000, QStringLiteral("http://pieces.invalid/kavri/api/autoparts.php"));
    EXPECT_EQ(AutoPartsFixture::await(plain.service->getVehicleTree()).size(), 14);
}

TEST(PartsServiceProtocol, VehicleTextsTravelEncodedAfterTheAction)
{
    AutoPartsFixture f;
    f.fake.answer(QStringLiteral("search_parts"), R"({"status":"success","compatible_parts":[]})");
    VehicleInfo vehicle;
    // The & and + have a meaning of their own in a query string. Sent raw, the & would cut the
    // engine in two and produce a sixth item.
    vehicle.engine = QStringLiteral("1.5 dCi & co + 90 ch");
    AutoPartsFixture::await(f.service->searchPartsForVehicle(vehicle));
    ASSERT_EQ(f.fake.requests.size(), 1);
    const FakePartsService::Request& request = f.fake.requests[0];
    const auto items = request.query.queryItems(QUrl::FullyDecoded);
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0], qMakePair(QStringLiteral("action"), QStringLiteral("search_parts")));
    // Make and model were not set above, so these are the defaults of an empty vehicle record.
    EXPECT_EQ(items[1].second, "Dacia");
    EXPECT_EQ(items[2].second, "Logan II / Sandero II");
    EXPECT_EQ(items[3].second, "1.5 dCi & co + 90 ch");
    // The VIN parameter is sent even when the vehicle has none.
    EXPECT_EQ(items[4].first, "vin");
}
