/*
 * Drives a running mesh master over real local sockets and checks what it answers: how it parses
 * HTTP, which devices it admits, and what each kind of lease may read or change. Most tests build
 * a MeshStation, start its master, send requests to the returned port and compare the status with
 * the JSON error code. Leases come from the authentication route and travel in the Authorization
 * header of later requests. Some tests also look at the station's store, vault or change signal,
 * since a refusal or a setting must hold there as well as on the wire. The last test calls the
 * service's static helpers directly, with no server.
 */
#include "mesh_test_support.h"

#include <QRandomGenerator>
#include <QTcpServer>

#include "core/database/kitchen_store.h"
#include "log_capture.h"
#include "models/kitchen_order.h"

namespace {

// One master takes all the cases in turn, so a request that left it in a bad state would spoil the
// ones after it. The closing GET shows that it still serves and that none of the refused requests
// was counted as a client.
TEST(MeshHttpLayer, AnswersEveryMalformedOrOversizedRequestWithJsonAndKeepsServing)
{
    MeshStation master;
    const quint16 port = master.startMaster();
    struct Case {
        const char* name;
        QByteArray bytes;
        int status;
    };
    // The garbage case gives its length because the bytes start with a NUL, where a plain literal
    // would end: 3 odd bytes + 7 letters + 4 for the line ends = 14. The huge body case only
    // announces its size and sends no body, so the 413 has to come from the header alone.
    const QList<Case> cases {
        {"garbage", QByteArray("\x00\xff\x13garbage\r\n\r\n", 14), 400},
        {"no version", "GET /\r\n\r\n", 400},
        {"bad header", "GET / HTTP/1.1\r\nno colon here\r\n\r\n", 400},
        {"bad length", "POST /api/mesh/auth HTTP/1.1\r\nContent-Length: -3\r\n\r\n", 400},
        {"chunked", "POST /api/mesh/auth HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 501},
        {"huge body", "POST /api/mesh/auth HTTP/1.1\r\nContent-Length: 999999999\r\n\r\n", 413},
        {"huge headers", "GET / HTTP/1.1\r\nX-Fill: " + QByteArray(20000, 'a') + "\r\n\r\n", 431},
        {"unknown api", "GET /api/nothing/here HTTP/1.1\r\n\r\n", 404},
    };
    for (const Case& c : cases) {
        const RawAnswer answer = rawHttp(port, c.bytes);
        EXPECT_EQ(answer.status, c.status) << c.name;
        // Compared with QVariant(false) instead of read through toBool(), because toBool() on a
        // missing key also gives false and would let an answer without the field pass.
        EXPECT_EQ(answer.json().value(QStringLiteral("success")), QVariant(false)) << c.name;
    }
    const RawAnswer status = httpRequest(port, "GET", "/");
    EXPECT_EQ(status.status, 200);
    EXPECT_EQ(status.json().value(QStringLiteral("app")).toString(), QStringLiteral("Kavri POS Mesh Server"));
    EXPECT_EQ(status.json().value(QStringLiteral("clients")).toInt(), 0);
}

TEST(MeshHttpLayer, RandomBytesNeverBringItDown)
{
    MeshStation master;
    const quint16 port = master.startMaster();
    // The fixed seed gives the same byte sequence on each run, so a failure can be reproduced.
    QRandomGenerator random(28);
    for (int i = 0; i < 60; ++i) {
        // Lengths run from 1 to 600. The array may start uninitialized because the next loop
        // writes every byte.
        QByteArray bytes(1 + random.bounded(600), Qt::Uninitialized);
        for (char& c : bytes)
            c = static_cast<char>(random.bounded(256));
        // Every third round, 20 of the 60, starts with a well-formed head so that the noise lands
        // in the body instead of failing at the request line. With 40 bytes announced, a short
        // random part leaves the body incomplete and a long one leaves bytes over.
        if (i % 3 == 0)
            bytes.prepend("POST /api/mesh/auth HTTP/1.1\r\nContent-Length: 40\r\n\r\n");
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        ASSERT_TRUE(socket.waitForConnected(3000));
        socket.write(bytes + "\r\n\r\n");
        socket.flush();
        // abort() drops the connection without waiting for an answer, so the master can find its
        // peer gone while it is still reading or replying.
        socket.abort();
        // The master accepts from the event loop, which this loop would otherwise starve.
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(httpRequest(port, "GET", "/").status, 200);
    // A numeric device_id is accepted, and no pairing code is sent: startMaster() without an
    // argument runs a master that does not ask for one.
    EXPECT_EQ(httpRequest(port, "POST", "/api/mesh/auth", "{\"device_id\": 12}").status, 200);
}

TEST(MeshHttpLayer, ASlowClientIsTimedOut)
{
    LanMeshService::Config config = MeshStation::fastConfig();
    config.requestTimeoutMs = 300; // the HTTP layer allows at least one second
    MeshStation master(config);
    const quint16 port = master.startMaster();
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(socket.waitForConnected(3000));
    // The head stops in the middle of a header, without the blank line that ends it, so the master
    // can only go on waiting until its timeout.
    socket.write("GET / HTTP/1.1\r\nHost: 127");
    // The spy is attached before the event loop runs again in wait(), so the disconnection cannot
    // slip past it. The five seconds leave ample room above the one-second floor.
    QSignalSpy closed(&socket, &QTcpSocket::disconnected);
    ASSERT_TRUE(closed.wait(5000));
    // Bytes received before the close stay readable afterwards, which is why the 408 can be
    // checked once the socket is disconnected.
    EXPECT_TRUE(socket.readAll().startsWith("HTTP/1.1 408"));
}

// A preflight for a till route is answered, but without an allowed origin, and that makes a
// browser refuse the cross-origin call. Only the board page and its data route carry the header
// here; the checks look at its presence, not its value.
TEST(MeshHttpLayer, CorsWildcardOnlyOnTheCallingBoard)
{
    MeshStation master;
    const quint16 port = master.startMaster();
    const RawAnswer preflight = httpRequest(port, "OPTIONS", "/api/pos/sales/submit");
    EXPECT_EQ(preflight.status, 200);
    EXPECT_TRUE(preflight.body.isEmpty());
    EXPECT_TRUE(preflight.hasHeader("Access-Control-Allow-Methods"));
    EXPECT_FALSE(preflight.hasHeader("Access-Control-Allow-Origin"));
    EXPECT_FALSE(httpRequest(port, "GET", "/").hasHeader("Access-Control-Allow-Origin"));
    EXPECT_TRUE(httpRequest(port, "GET", "/tv").hasHeader("Access-Control-Allow-Origin"));
    EXPECT_TRUE(httpRequest(port, "GET", "/api/tv/board").hasHeader("Access-Control-Allow-Origin"));
}

TEST(MeshMaster, ATakenPortLeavesTheMasterStoppedAndSaysSo)
{
    QTcpServer squatter;
    // Port 0 lets the system pick a free port, which the master is then told to use, so the clash
    // is certain on any machine.
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, 0));
    LanMeshService::Config config = MeshStation::fastConfig();
    config.port = squatter.serverPort();
    MeshStation master(config);
    // The spy and the log capture must exist before the start, because the failure is reported
    // during that call.
    QSignalSpy changed(master.mesh.get(), &LanMeshService::changed);
    LogCapture log;
    master.mesh->startMasterServer();
    EXPECT_FALSE(master.mesh->isServerRunning());
    EXPECT_GE(changed.count(), 1);
    EXPECT_TRUE(log.joined().contains(QStringLiteral("[LanMeshServer] Failed to start server:")));
    // After the failure the master still reports the port it was configured with, not zero.
    EXPECT_EQ(master.mesh->activePort(), squatter.serverPort());
}

TEST(MeshSecurity, PairingIsRequiredOnANewInstallationAndAStoredChoiceStays)
{
    MeshStation fresh;
    fresh.mesh->startMasterServer();
    EXPECT_TRUE(fresh.mesh->pairingCodeRequired());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{6}$")).match(fresh.mesh->pairingCode()).hasMatch());
    // The secret lives in the vault, never in a clear preference.
    EXPECT_FALSE(fresh.store->contains(LanMeshService::kSecretKey));
    // value_or turns a missing secret into an empty string, so the size check fails cleanly
    // instead of dereferencing nothing.
    EXPECT_EQ(fresh.vault->readSecret(LanMeshService::kSecretKey).value_or(QString()).size(), 64);

    MeshStation chosen;
    chosen.store->setBool(LanMeshService::kRequirePairingKey, false);
    // Both settings are stored before the start. The choice not to require pairing is kept, but a
    // code containing a letter is replaced, and the new code is written back so that the store and
    // the service agree.
    chosen.store->setString(LanMeshService::kPairingCodeKey, QStringLiteral("12a456"));
    chosen.mesh->startMasterServer();
    EXPECT_FALSE(chosen.mesh->pairingCodeRequired());
    EXPECT_NE(chosen.mesh->pairingCode(), QStringLiteral("12a456"));
    EXPECT_EQ(chosen.store->getString(LanMeshService::kPairingCodeKey), chosen.mesh->pairingCode());
}

TEST(MeshSecurity, AdmissionRulesOfTheAuthenticationRoute)
{
    MeshStation master;
    const quint16 port = master.startMaster(true);
    const QString code = master.mesh->pairingCode();
    master.mesh->revokeSatellite(QStringLiteral("kds-old"));
    struct Case {
        QByteArray body;
        int status;
        const char* errorCode;
    };
    // Picks a code sure to differ from the real one: if the master drew 111111, the wrong code
    // becomes 222222.
    const QString wrong = code == QStringLiteral("111111") ? QStringLiteral("222222") : QStringLiteral("111111");
    // An empty body counts as an object without fields, hence MISSING_DEVICE_ID, while an array or
    // broken JSON is INVALID_BODY. The revoked device sends the right code, so its refusal can
    // only come from the revocation. Just one case sends a wrong code, which keeps this address
    // below the lock that would otherwise refuse the admission that follows.
    const QList<Case> cases {
        {"", 400, "MISSING_DEVICE_ID"},
        {"[1,2]", 400, "INVALID_BODY"},
        {"{nope", 400, "INVALID_BODY"},
        {R"({"device_id":"POS_Secondary_x","app_type":"waiter"})", 403, "INVALID_DEVICE_ID"},
        {R"({"device_id":"kds-old","app_type":"kds","pairing_code":")" + code.toUtf8() + "\"}", 403, "DEVICE_REVOKED"},
        {R"({"device_id":"kds-1","app_type":"kds"})", 403, "PAIRING_REQUIRED"},
        {R"({"device_id":"kds-1","app_type":"kds","pairing_code":")" + wrong.toUtf8() + "\"}", 403, "INVALID_PAIRING_CODE"},
        {R"({"device_id":"abc","app_type":"pos_secondary"})", 403, "PAIRING_REQUIRED"},
    };
    for (const Case& c : cases) {
        const RawAnswer answer = httpRequest(port, "POST", "/api/mesh/auth", c.body);
        EXPECT_EQ(answer.status, c.status) << c.body.toStdString();
        EXPECT_EQ(answer.json().value(QStringLiteral("error_code")).toString(), QLatin1String(c.errorCode)) << c.body.toStdString();
    }
    // The code is sent with two spaces on each side and must still match.
    const RawAnswer admitted = httpRequest(port, "POST", "/api/mesh/auth",
        R"({"device_id":"abc","app_type":"pos_secondary","pairing_code":"  )" + code.toUtf8() + "  \"}");
    ASSERT_EQ(admitted.status, 200);
    const QVariantMap lease = admitted.json().value(QStringLiteral("lease")).toMap();
    // The master rewrites what it was given: "abc" gains the pos_secondary_ prefix, the absent
    // name gets a default, and the lease states its type as kds. Later calls, such as a
    // revocation, must use the prefixed id.
    EXPECT_EQ(lease.value(QStringLiteral("device_id")).toString(), QStringLiteral("pos_secondary_abc"));
    EXPECT_EQ(lease.value(QStringLiteral("device_name")).toString(), QStringLiteral("Kavri POS Secondaire"));
    EXPECT_EQ(lease.value(QStringLiteral("app_type")).toString(), QStringLiteral("kds"));
    const QString token = admitted.json().value(QStringLiteral("lease_token")).toString();
    // A lease given before the code changes stays valid.
    master.mesh->regeneratePairingCode();
    EXPECT_EQ(httpRequest(port, "GET", "/api/snapshot", {}, {{"Authorization", "bearer " + token.toUtf8()}}).status, 200);
}

// Wrong pairing codes count against the caller's address as wrong PINs do: once locked, even
// the right code is refused until the lock ends.
TEST(MeshSecurity, WrongPairingCodesLockTheCallersAddress)
{
    MeshStation master;
    const quint16 port = master.startMaster(true);
    const QString code = master.mesh->pairingCode();
    const QString wrong = code == QStringLiteral("111111") ? QStringLiteral("222222") : QStringLiteral("111111");
    const auto attempt = [&](const QString& given) {
        return httpRequest(port, "POST", "/api/mesh/auth", R"({"device_id":"kds-1","app_type":"kds","pairing_code":")" + given.toUtf8() + "\"}");
    };
    int refused = 0;
    // Counts the 403 answers until another status arrives. The limit of 20 ends the loop if no
    // lock ever comes, and the check below then fails instead of the test hanging.
    while (refused < 20 && attempt(wrong).status == 403)
        ++refused;
    EXPECT_GE(refused, 3); // a typing slip or two costs nothing
    EXPECT_LT(refused, 20);
    const RawAnswer locked = attempt(code);
    EXPECT_EQ(locked.status, 429);
    EXPECT_EQ(locked.json().value(QStringLiteral("code")).toString(), QStringLiteral("PIN_LOCKED"));
}

TEST(MeshSecurity, ProtectedRoutesReadTheLeaseFromTheHeaderAndCheckItsKind)
{
    MeshStation master;
    const quint16 port = master.startMaster();
    // The lease is issued to pos_secondary_till, the id revoked at the end of this test.
    const QString till = obtainLease(port, QStringLiteral("till"), QStringLiteral("pos_secondary"));
    const QString kiosk = obtainLease(port, QStringLiteral("kiosk-1"), QStringLiteral("kiosk"));
    ASSERT_FALSE(till.isEmpty());
    ASSERT_FALSE(kiosk.isEmpty());
    // A delivery order's notes name its customer's phone and address.
    KitchenOrder delivery;
    delivery.id = QStringLiteral("k-glovo");
    delivery.orderNumber = QStringLiteral("G-12");
    delivery.createdAt = QDateTime::currentDateTime();
    delivery.generalNotes = QStringLiteral("Source : Glovo • Tél : 0611223344 • Adresse : 12 rue Atlas, Rabat");
    KitchenOrderItem burger;
    burger.id = QStringLiteral("k-glovo-1");
    burger.kitchenOrderId = delivery.id;
    burger.productLabel = QStringLiteral("Burger");
    burger.quantity = 1;
    // The phone number also sits in the item's notes, so clearing only the order's general notes
    // would still show it to the kiosk.
    burger.notes = QStringLiteral("Sonner au 0611223344");
    delivery.items.push_back(burger);
    master.db->kitchen().saveKitchenOrder(delivery);

    EXPECT_EQ(httpRequest(port, "GET", "/api/snapshot").json().value(QStringLiteral("error_code")).toString(), QStringLiteral("MISSING_TOKEN"));
    // A lease in the address is not taken outside the WebSocket upgrade.
    EXPECT_EQ(httpRequest(port, "GET", "/api/snapshot?token=" + QUrl::toPercentEncoding(till)).status, 401);
    EXPECT_EQ(httpRequest(port, "GET", "/api/snapshot", {}, {{"Authorization", "Basic abc"}}).status, 401);
    EXPECT_EQ(httpRequest(port, "GET", "/api/snapshot", {}, {{"Authorization", "Bearer garbage"}}).json().value(QStringLiteral("error_code")).toString(),
        QStringLiteral("INVALID_LEASE"));
    const RawAnswer snapshot = httpRequest(port, "GET", "/api/snapshot", {}, {{"Authorization", "Bearer " + till.toUtf8()}});
    ASSERT_EQ(snapshot.status, 200);
    EXPECT_TRUE(snapshot.json().value(QStringLiteral("snapshot")).toMap().contains(QStringLiteral("open_order_tabs")));
    const RawAnswer kioskSnapshot = httpRequest(port, "GET", "/api/snapshot", {}, {{"Authorization", "Bearer " + kiosk.toUtf8()}});
    ASSERT_EQ(kioskSnapshot.status, 200);
    EXPECT_TRUE(kioskSnapshot.json().value(QStringLiteral("snapshot")).toMap().contains(QStringLiteral("kitchen_orders")));
    EXPECT_FALSE(kioskSnapshot.json().value(QStringLiteral("snapshot")).toMap().contains(QStringLiteral("open_order_tabs")));
    EXPECT_TRUE(snapshot.body.contains("0611223344"));
    // Finding the order number proves that the kiosk did receive this order; without that, the
    // missing phone number below would prove nothing.
    EXPECT_TRUE(kioskSnapshot.body.contains("G-12"));
    EXPECT_FALSE(kioskSnapshot.body.contains("0611223344"));

    // A kiosk's lease opens no till route and pushes no stock.
    EXPECT_EQ(httpRequest(port, "DELETE", "/api/pos/parked-orders/p1", {}, {{"Authorization", "Bearer " + kiosk.toUtf8()}}).status, 403);
    EXPECT_EQ(httpRequest(port, "POST", "/api/stock-update", "{}", {{"Authorization", "Bearer " + kiosk.toUtf8()}}).json().value(QStringLiteral("error_code")).toString(),
        QStringLiteral("UNAUTHORIZED_STOCK_UPDATE"));
    EXPECT_EQ(httpRequest(port, "POST", "/api/stock-update", "{}", {{"Authorization", "Bearer " + till.toUtf8()}}).status, 200);
    // An empty object passes as an update with nothing to change, but an array is refused because
    // the body must be an object.
    EXPECT_EQ(httpRequest(port, "POST", "/api/stock-update", "[1]", {{"Authorization", "Bearer " + till.toUtf8()}}).status, 400);
    // A figure that is no number is refused, not answered as applied.
    const RawAnswer unreadable = httpRequest(port, "POST", "/api/stock-update", R"({"product_id": 12, "price_ttc": "12,50"})",
        {{"Authorization", "Bearer " + till.toUtf8()}});
    EXPECT_EQ(unreadable.status, 400);
    EXPECT_EQ(unreadable.json().value(QStringLiteral("success")), QVariant(false));
    // The master's own machine with the local key is the relay.
    EXPECT_EQ(httpRequest(port, "POST", "/api/stock-update", "{}", {{"X-Kavri-Auth", master.vault->readSecret(LanMeshService::kSecretKey)->toUtf8()}}).status, 200);

    // The id in the path is percent-decoded: ticket%20one comes back as "ticket one".
    const RawAnswer deleted = httpRequest(port, "DELETE", "/api/pos/parked-orders/ticket%20one", {}, {{"Authorization", "Bearer " + till.toUtf8()}});
    EXPECT_EQ(deleted.status, 200);
    EXPECT_EQ(deleted.json().value(QStringLiteral("id")).toString(), QStringLiteral("ticket one"));

    // Comes after the till's other requests because revoking takes effect at once on a lease
    // already given out.
    master.mesh->revokeSatellite(QStringLiteral("pos_secondary_till"));
    EXPECT_EQ(httpRequest(port, "GET", "/api/snapshot", {}, {{"Authorization", "Bearer " + till.toUtf8()}}).json().value(QStringLiteral("error_code")).toString(),
        QStringLiteral("DEVICE_REVOKED"));
    EXPECT_EQ(master.store->getStringList(LanMeshService::kRevokedDevicesKey).value_or(QStringList {}), QStringList {QStringLiteral("pos_secondary_till")});
    // Created after the real revocation, so it counts only what follows. Lifting a revocation that
    // does not exist must not announce a change.
    QSignalSpy changed(master.mesh.get(), &LanMeshService::changed);
    master.mesh->unrevokeSatellite(QStringLiteral("never-revoked"));
    EXPECT_EQ(changed.count(), 0);
}

TEST(MeshSecurity, LeasesOfAnotherSecretOrPastTheirEndAreRefused)
{
    MeshStation master;
    const quint16 port = master.startMaster();
    LanLeaseRequest request;
    request.deviceId = QStringLiteral("kds-9");
    // Signed with a key of the same length as the real secret, so only the signature can give it
    // away.
    const std::optional<LanLeaseToken> foreign = LanLeaseToken::issue(request, QString(64, u'a'));
    ASSERT_TRUE(foreign);
    const QString secret = *master.vault->readSecret(LanMeshService::kSecretKey);
    // Issued exactly one lifetime ago, so its end has been reached by the time the request
    // arrives.
    const std::optional<LanLeaseToken> expired = LanLeaseToken::issue(request, secret, nullptr, QDateTime::currentMSecsSinceEpoch() - LanLeaseToken::kLifetimeMs);
    ASSERT_TRUE(expired);
    for (const QString& token : {foreign->encodeToken(), expired->encodeToken()})
        EXPECT_EQ(httpRequest(port, "GET", "/api/snapshot", {}, {{"Authorization", "Bearer " + token.toUtf8()}}).json().value(QStringLiteral("error_code")).toString(),
            QStringLiteral("INVALID_LEASE"));
}

TEST(MeshHelpers, SharedChecks)
{
    // Two empty values do not count as equal, so a missing code or key cannot match an unset one.
    EXPECT_FALSE(LanMeshService::_constantTimeEquals(QString(), QString()));
    EXPECT_FALSE(LanMeshService::_constantTimeEquals(QStringLiteral("123456"), QStringLiteral("123457")));
    EXPECT_TRUE(LanMeshService::_constantTimeEquals(QStringLiteral("123456"), QStringLiteral("123456")));
    for (int i = 0; i < 50; ++i) {
        const QString code = LanMeshService::_generateSixDigitPin();
        // Text comparison follows numeric order only for equal lengths: "1000000" also sorts
        // between the two bounds, so the size has to be checked too.
        EXPECT_TRUE(code >= QStringLiteral("100000") && code <= QStringLiteral("999999") && code.size() == 6);
    }
    // 220 characters is the longest name accepted. The loop below refuses 221, an empty name, a
    // double dot, either slash and an embedded NUL.
    EXPECT_TRUE(LanMeshService::_isSafeMediaFilename(QString(220, u'a')));
    for (const QString& name : {QString(221, u'a'), QString(), QStringLiteral("a..b"), QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral("a") + QChar(u'\0')})
        EXPECT_FALSE(LanMeshService::_isSafeMediaFilename(name));
    MeshHttpRequest body;
    body.body = "   ";
    // A blank body reads as an empty map, whereas an array gives no value at all; callers rely on
    // the difference to tell "nothing sent" from "unreadable".
    EXPECT_EQ(LanMeshService::_readJsonBody(body), QVariantMap {});
    body.body = "[1]";
    EXPECT_FALSE(LanMeshService::_readJsonBody(body));
    // Remaining time is cut to whole seconds, so 10.7 s gives 10, and the extra 700 ms absorbs the
    // time the call itself takes. Two hours is capped at 3600, and an end already past falls back
    // to 300 instead of a negative delay.
    EXPECT_EQ(LanMeshService::_sendPinLockedResponse(QDateTime::currentDateTime().addMSecs(10'700)).headerValue("Retry-After"), "10");
    EXPECT_EQ(LanMeshService::_sendPinLockedResponse(QDateTime::currentDateTime().addSecs(7200)).headerValue("Retry-After"), "3600");
    EXPECT_EQ(LanMeshService::_sendPinLockedResponse(QDateTime::currentDateTime().addSecs(-5)).headerValue("Retry-After"), "300");
}

} // namespace
