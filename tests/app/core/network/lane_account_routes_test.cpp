/*
 * Acts as a second till spending accounts that the master holds: store vouchers, loyalty points
 * and shared parked tickets. Requests go over HTTP with the till's lease, and the results are
 * checked both in the answers and in the master's database. The tests repeat requests, as a till
 * does when an answer is lost, and send others that compete for the same balance or ticket. A
 * spending is recognised by its sale and a ticket claim by its idempotency key, so a repeat gets
 * an answer without taking anything twice. The last test sends pairs of requests on two
 * connections at once.
 */
#include "mesh_test_support.h"

#include "app/models/store_voucher.h"
#include "app/models/store_voucher.h"
#include "core/database/sales_store.h"

namespace {

struct LaneAccounts : ::testing::Test {
    MeshStation master;
    quint16 port = 0;
    QByteArray lease;

    void SetUp() override
    {
        port = master.startMaster();
        // The lease is obtained as a secondary till, lane2. Tests that need a competitor obtain
        // another for lane3.
        lease = obtainLease(port, QStringLiteral("lane2"), QStringLiteral("pos_secondary")).toUtf8();
        ASSERT_FALSE(lease.isEmpty());
    }
    RawAnswer post(const QByteArray& path, const QVariantMap& body)
    {
        return httpRequest(port, "POST", path, JsonText::write(body), {{"Authorization", "Bearer " + lease}});
    }
    // Returns just the code, since that is what a till sends. The voucher is created straight in
    // the master's store, not through a route.
    QString voucher(double amount)
    {
        return master.db->sales().createStoreVoucher(amount, QStringLiteral("Sara"), 0, std::nullopt, QString(), std::nullopt).code;
    }
    // The code must exist, as the optional is dereferenced without a check.
    double remaining(const QString& code) { return master.db->sales().getStoreVoucherByCode(code)->remaining_amount; }
    void customer(qint64 id, double points)
    {
        // Replaces a customer with the same id, so a test can set a balance without caring whether
        // the row is there.
        master.db->writer()->execute(QStringLiteral("INSERT OR REPLACE INTO customers (id, name, is_particulier, loyalty_points) VALUES (?, ?, 1, ?)"),
            {id, QStringLiteral("Client %1").arg(id), points});
    }
    double points(qint64 id)
    {
        return master.db->writer()->scalar(QStringLiteral("SELECT loyalty_points FROM customers WHERE id = ?"), {id}).toDouble();
    }
    qint64 count(const QString& sql) { return master.db->writer()->scalar(sql).toLongLong(); }
};

// The sale id is what tells a retry from a new spending, so tests reuse it to repeat a request and
// change it to compete.
QVariantMap redeem(const QString& code, double amount, const QString& saleId)
{
    return {{QStringLiteral("code"), code}, {QStringLiteral("amount"), amount}, {QStringLiteral("sale_id"), saleId}};
}

} // namespace

TEST_F(LaneAccounts, AVoucherIsSpentOnceAndNeverBeyondWhatIsLeft)
{
    const QString code = voucher(30);
    // Looked up whatever the case typed.
    const RawAnswer valid = post("/api/pos/vouchers/validate", {{QStringLiteral("code"), code.toLower()}});
    EXPECT_EQ(valid.status, 200);
    EXPECT_TRUE(valid.json().value(QStringLiteral("valid")).toBool());
    EXPECT_EQ(post("/api/pos/vouchers/validate", {{QStringLiteral("code"), QStringLiteral("NOPE")}}).json().value(QStringLiteral("message")).toString(),
        QStringLiteral("Bon d'avoir introuvable (NOPE)."));

    // One cent above the balance of 30.00 is refused, and the voucher keeps its full amount for
    // the next request from the same sale.
    const RawAnswer tooMuch = post("/api/pos/vouchers/redeem", redeem(code, 30.01, QStringLiteral("sale-a")));
    EXPECT_EQ(tooMuch.status, 409);
    EXPECT_EQ(tooMuch.json().value(QStringLiteral("message")).toString(), QStringLiteral("Solde bon insuffisant (30.00)."));

    // The refusal did not use up sale-a: the same sale may try again with a smaller amount, and 30
    // less 10 leaves 20.
    const RawAnswer ten = post("/api/pos/vouchers/redeem", redeem(code, 10, QStringLiteral("sale-a")));
    ASSERT_EQ(ten.status, 200);
    EXPECT_DOUBLE_EQ(ten.json().value(QStringLiteral("remaining_amount")).toDouble(), 20);
    const RawAnswer other = post("/api/pos/vouchers/redeem", redeem(code, 5, QStringLiteral("sale-b")));
    ASSERT_EQ(other.status, 200);
    EXPECT_DOUBLE_EQ(remaining(code), 15);
    // The first sale's request comes again after another sale spent from the voucher: it is
    // answered as before and takes nothing more.
    const RawAnswer retried = post("/api/pos/vouchers/redeem", redeem(code, 10, QStringLiteral("sale-a")));
    EXPECT_EQ(retried.status, 200);
    // 20 is what was left after this sale's own spending, while the voucher now holds 15. The till
    // gets the answer it missed, not the current balance.
    EXPECT_DOUBLE_EQ(retried.json().value(QStringLiteral("remaining_amount")).toDouble(), 20);
    EXPECT_DOUBLE_EQ(remaining(code), 15);

    // 15.004 against 15 is 0.004 over and passes, where 0.01 over was refused above. The small
    // excess lets rounding through, and the remainder ends at 0, not below.
    const RawAnswer rest = post("/api/pos/vouchers/redeem", redeem(code, 15.004, QStringLiteral("sale-c")));
    EXPECT_EQ(rest.status, 200);
    EXPECT_EQ(master.db->sales().getStoreVoucherByCode(code)->status, QStringLiteral("redeemed"));
    // The amount differs slightly from the first request, 15 against 15.004, and it still counts
    // as the same spending: voucher and sale decide, not the amount. The voucher is used up by
    // now, so the repeat has to be recognised before the balance is looked at.
    EXPECT_TRUE(post("/api/pos/vouchers/redeem", redeem(code, 15, QStringLiteral("sale-c"))).json().value(QStringLiteral("success")).toBool());
    const RawAnswer used = post("/api/pos/vouchers/redeem", redeem(code, 1, QStringLiteral("sale-d")));
    EXPECT_EQ(used.status, 409);
    EXPECT_EQ(used.json().value(QStringLiteral("message")).toString(), QStringLiteral("Bon d'avoir déjà utilisé sur une autre caisse."));
    EXPECT_EQ(post("/api/pos/vouchers/validate", {{QStringLiteral("code"), code}}).json().value(QStringLiteral("message")).toString(),
        QStringLiteral("Bon d'avoir déjà consommé."));
    EXPECT_DOUBLE_EQ(remaining(code), 0);

    // A zero amount, an empty code and an empty sale id are each refused with the same message.
    for (const QVariantMap& body : {redeem(code, 0, QStringLiteral("s")), redeem(QString(), 3, QStringLiteral("s")), redeem(code, 3, QString())})
        EXPECT_EQ(post("/api/pos/vouchers/redeem", body).json().value(QStringLiteral("message")).toString(), QStringLiteral("code, amount et sale_id requis."));
    // Well-formed JSON that is not an object is refused as well.
    EXPECT_EQ(httpRequest(port, "POST", "/api/pos/vouchers/redeem", "[1]", {{"Authorization", "Bearer " + lease}}).status, 400);
}

TEST_F(LaneAccounts, LoyaltyPointsAreSpentOncePerSaleAndNeverBelowTheBalance)
{
    // 100 points less 60 leaves 40, too few for a second spending of 60.
    customer(7, 100);
    const QVariantMap spend {{QStringLiteral("customer_id"), 7}, {QStringLiteral("points_delta"), -60}, {QStringLiteral("type"), QStringLiteral("redeem")},
        {QStringLiteral("sale_id"), QStringLiteral("sale-1")}, {QStringLiteral("cashier_name"), QStringLiteral("Sara")}};
    const RawAnswer first = post("/api/pos/loyalty/transact", spend);
    ASSERT_EQ(first.status, 200);
    EXPECT_DOUBLE_EQ(first.json().value(QStringLiteral("balance_after")).toDouble(), 40);
    // The same sale and type sent again: the balance stays at 40 instead of being refused for lack
    // of points, and the ledger keeps one row.
    const RawAnswer retried = post("/api/pos/loyalty/transact", spend);
    EXPECT_EQ(retried.status, 200);
    EXPECT_DOUBLE_EQ(retried.json().value(QStringLiteral("balance_after")).toDouble(), 40);
    EXPECT_DOUBLE_EQ(points(7), 40);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM loyalty_transactions")), 1);

    // Only the sale id changes, which makes this a new spending. It needs 60 points where 40 are
    // left.
    QVariantMap another = spend;
    another.insert(QStringLiteral("sale_id"), QStringLiteral("sale-2"));
    const RawAnswer refused = post("/api/pos/loyalty/transact", another);
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(refused.json().value(QStringLiteral("error_code")).toString(), QStringLiteral("INSUFFICIENT_LOYALTY_POINTS"));
    EXPECT_EQ(refused.json().value(QStringLiteral("message")).toString(), QStringLiteral("Points fidélité insuffisants (40 pts disponibles)."));
    EXPECT_DOUBLE_EQ(points(7), 40);

    // Within half a cent of the balance is enough.
    customer(8, 99.996);
    EXPECT_EQ(post("/api/pos/loyalty/transact", {{QStringLiteral("customer_id"), 8}, {QStringLiteral("points_delta"), -100}}).status, 200);
    EXPECT_DOUBLE_EQ(points(8), 0);
    EXPECT_EQ(post("/api/pos/loyalty/transact", {{QStringLiteral("customer_id"), 99}, {QStringLiteral("points_delta"), -1}}).status, 404);
    // For a customer the master does not know, spending is refused with 404, but earning is
    // accepted and reports a balance of 0, so a sale that earns points is not held up.
    const RawAnswer absent = post("/api/pos/loyalty/transact", {{QStringLiteral("customer_id"), 99}, {QStringLiteral("points_delta"), 5}});
    EXPECT_EQ(absent.status, 200);
    EXPECT_DOUBLE_EQ(absent.json().value(QStringLiteral("balance_after")).toDouble(), 0);
    // A delta of zero moves nothing and an id of zero names nobody; both are refused.
    for (const QVariantMap& body : {QVariantMap {{QStringLiteral("customer_id"), 7}, {QStringLiteral("points_delta"), 0}},
             QVariantMap {{QStringLiteral("customer_id"), 0}, {QStringLiteral("points_delta"), 3}}})
        EXPECT_EQ(post("/api/pos/loyalty/transact", body).json().value(QStringLiteral("message")).toString(),
            QStringLiteral("customer_id et points_delta non nul requis."));
}

TEST_F(LaneAccounts, ASharedParkedTicketIsTakenUpByOneTillOnly)
{
    // Another till listening on its WebSocket, to see that it is told when a shared ticket has
    // been taken.
    WsPeer otherTill;
    ASSERT_TRUE(otherTill.open(port, obtainLease(port, QStringLiteral("lane3"), QStringLiteral("pos_secondary"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !otherTill.frames.isEmpty(); }, 5000));

    const RawAnswer shared = post("/api/pos/parked-orders", {{QStringLiteral("parked_order"), QVariantMap {{QStringLiteral("id"), QStringLiteral("p-1")},
        {QStringLiteral("items_json"), QStringLiteral("[]")}, {QStringLiteral("station_code"), QStringLiteral("C02")}}}});
    ASSERT_EQ(shared.status, 200);
    EXPECT_EQ(shared.json().value(QStringLiteral("id")).toString(), QStringLiteral("p-1"));
    // A ticket may also be sent as the body itself, without the parked_order wrapper and without
    // an id.
    const RawAnswer anonymous = post("/api/pos/parked-orders", {{QStringLiteral("note"), QStringLiteral("table 4")}});
    ASSERT_EQ(anonymous.status, 200);
    EXPECT_TRUE(anonymous.json().contains(QStringLiteral("id")));
    // The id entry is there but null: the answer does not tell the till which id the ticket was
    // stored under.
    EXPECT_FALSE(anonymous.json().value(QStringLiteral("id")).isValid() && !anonymous.json().value(QStringLiteral("id")).isNull());

    const RawAnswer list = httpRequest(port, "GET", "/api/pos/parked-orders", {}, {{"Authorization", "Bearer " + lease}});
    const QVariantList rows = list.json().value(QStringLiteral("parked_orders")).toList();
    ASSERT_EQ(rows.size(), 2);
    // Neither ticket gave a name or a customer, so both rows must show the default labels.
    for (const QVariant& row : rows) {
        EXPECT_EQ(row.toMap().value(QStringLiteral("name")).toString(), QStringLiteral("Panier en attente"));
        EXPECT_EQ(row.toMap().value(QStringLiteral("customer_name")).toString(), QStringLiteral("Client Passager"));
    }

    const RawAnswer taken = post("/api/pos/parked-orders/claim", {{QStringLiteral("id"), QStringLiteral("p-1")}});
    EXPECT_EQ(taken.status, 200);
    EXPECT_EQ(taken.json().value(QStringLiteral("parked_order")).toMap().value(QStringLiteral("id")).toString(), QStringLiteral("p-1"));
    // No idempotency key is sent here, so the second claim is a new one even though it comes from
    // the same till, and the ticket is gone.
    const RawAnswer again = post("/api/pos/parked-orders/claim", {{QStringLiteral("id"), QStringLiteral("p-1")}});
    EXPECT_EQ(again.status, 409);
    EXPECT_EQ(again.json().value(QStringLiteral("error_code")).toString(), QStringLiteral("ALREADY_CLAIMED"));
    EXPECT_EQ(post("/api/pos/parked-orders/claim", {}).json().value(QStringLiteral("message")).toString(), QStringLiteral("id requis."));

    // A claim whose answer was lost is asked again under its key and given the ticket again;
    // another till's key, or another claim, finds it gone.
    ASSERT_EQ(post("/api/pos/parked-orders", {{QStringLiteral("parked_order"), QVariantMap {{QStringLiteral("id"), QStringLiteral("p-2")},
        {QStringLiteral("items_json"), QStringLiteral("[{\"x\":1}]")}}}}).status, 200);
    // Claims p-2 with a chosen lease and key, the two things that decide whether a claim is a
    // repeat.
    const auto claim = [&](const QByteArray& bearer, const QByteArray& key) {
        return httpRequest(port, "POST", "/api/pos/parked-orders/claim", JsonText::write(QVariantMap {{QStringLiteral("id"), QStringLiteral("p-2")}}),
            {{"Authorization", "Bearer " + bearer}, {"X-Idempotency-Key", key}});
    };
    ASSERT_EQ(claim(lease, "parked-claim-p-2-a").status, 200);
    const RawAnswer replayed = claim(lease, "parked-claim-p-2-a");
    ASSERT_EQ(replayed.status, 200);
    EXPECT_EQ(replayed.json().value(QStringLiteral("parked_order")).toMap().value(QStringLiteral("id")).toString(), QStringLiteral("p-2"));
    // The same key from lane3 does not get lane2's answer: a key counts for the till that sent it,
    // so two tills that happen to choose the same one cannot both take the ticket.
    EXPECT_EQ(claim(obtainLease(port, QStringLiteral("lane3"), QStringLiteral("pos_secondary")).toUtf8(), "parked-claim-p-2-a").status, 409);
    EXPECT_EQ(claim(lease, "parked-claim-p-2-b").status, 409);
    EXPECT_EQ(httpRequest(port, "POST", "/api/pos/parked-orders", "{bad", {{"Authorization", "Bearer " + lease}}).status, 400);
    EXPECT_EQ(post("/api/pos/parked-orders", {{QStringLiteral("customer_id"), QStringLiteral("abc")}}).status, 400);
    // The ticket without an id is the one left: p-1 and p-2 were claimed and removed, and the two
    // refused requests stored nothing.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM parked_orders")), 1);

    // The notice may arrive among other frames, so each one is parsed and searched for the claimed
    // id.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const QString& frame : otherTill.frames)
            if (JsonText::parse(frame.toUtf8()).toMap().value(QStringLiteral("payload")).toMap().value(QStringLiteral("claimed_id")) == QStringLiteral("p-1"))
                return true;
        return false;
    }, 5000));
}

namespace {

// Two requests written to the master on two connections before either answer is read.
std::pair<RawAnswer, RawAnswer> sendTogether(quint16 port, const QByteArray& lease, const QByteArray& path, const QVariantMap& one, const QVariantMap& two)
{
    // Writes the request by hand, because the two have to be under way together. Content-Length is
    // counted in bytes of the encoded payload, which tells the master where the body ends.
    const auto bytes = [&](const QVariantMap& body) {
        const QByteArray payload = JsonText::write(body);
        return "POST " + path + " HTTP/1.1\r\nAuthorization: Bearer " + lease + "\r\nContent-Length: " + QByteArray::number(payload.size()) + "\r\n\r\n" + payload;
    };
    QTcpSocket first;
    QTcpSocket second;
    first.connectToHost(QHostAddress::LocalHost, port);
    second.connectToHost(QHostAddress::LocalHost, port);
    // Both connections are made before anything is written, so the time to connect does not put
    // one request far ahead of the other.
    if (!first.waitForConnected(3000) || !second.waitForConnected(3000))
        return {};
    QByteArray a;
    QByteArray b;
    // The answers are gathered by the event loop, which also runs the master in this same process;
    // it turns again in the wait below, after both requests are written.
    QObject::connect(&first, &QTcpSocket::readyRead, [&] { a += first.readAll(); });
    QObject::connect(&second, &QTcpSocket::readyRead, [&] { b += second.readAll(); });
    first.write(bytes(one));
    second.write(bytes(two));
    (void)QTest::qWaitFor([&] { return first.state() == QAbstractSocket::UnconnectedState && second.state() == QAbstractSocket::UnconnectedState; }, 5000);
    // Splits an answer at the first blank line. From a head starting "HTTP/1.1 200 OK" the second
    // word gives the status, 200; a head without a second word gives 0. An answer cut off before
    // the blank line has an empty body.
    const auto parse = [](const QByteArray& all) {
        RawAnswer answer;
        const qsizetype end = all.indexOf("\r\n\r\n");
        answer.head = all.left(end);
        answer.body = end >= 0 ? all.mid(end + 4) : QByteArray();
        const QList<QByteArray> line = answer.head.split(' ');
        answer.status = line.size() > 1 ? line[1].toInt() : 0;
        return answer;
    };
    return {parse(a), parse(b)};
}

} // namespace

TEST_F(LaneAccounts, SpendingsSentTogetherTakeTheVoucherAndThePointsOnce)
{
    // The checkout's request and its retry for one sale, arriving at once.
    const QString code = voucher(50);
    // Both requests name sale-1, so 50 less 20 leaves 30 for both answers; taking the amount twice
    // would leave 10.
    const auto [a, b] = sendTogether(port, lease, "/api/pos/vouchers/redeem", redeem(code, 20, QStringLiteral("sale-1")), redeem(code, 20, QStringLiteral("sale-1")));
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(b.status, 200);
    // Exactly one of the two is marked as a repeat. Either may be handled first, so the check does
    // not say which.
    EXPECT_NE(a.json().value(QStringLiteral("deduplicated")).toBool(), b.json().value(QStringLiteral("deduplicated")).toBool());
    EXPECT_DOUBLE_EQ(b.json().value(QStringLiteral("remaining_amount")).toDouble(), 30);
    EXPECT_DOUBLE_EQ(remaining(code), 30);
    // Two tills spending the whole rest for two sales: one gets it.
    const auto [c, d] = sendTogether(port, lease, "/api/pos/vouchers/redeem", redeem(code, 30, QStringLiteral("sale-2")), redeem(code, 30, QStringLiteral("sale-3")));
    // Either sale may win, so the statuses are counted rather than matched to a request. Two
    // successes would have spent 60 from a voucher holding 30.
    EXPECT_EQ(QList<int>({c.status, d.status}).count(200), 1);
    EXPECT_EQ(QList<int>({c.status, d.status}).count(409), 1);
    EXPECT_DOUBLE_EQ(remaining(code), 0);
    // One row for sale-1 and one for whichever of sale-2 and sale-3 won: the repeat and the
    // refused spending add none.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM lane_spend_ledger")), 2);

    customer(5, 80);
    const QVariantMap spend {{QStringLiteral("customer_id"), 5}, {QStringLiteral("points_delta"), -50}, {QStringLiteral("type"), QStringLiteral("redeem")},
        {QStringLiteral("sale_id"), QStringLiteral("sale-9")}};
    // Same customer and sale as the spending, with a different type and sign.
    QVariantMap earn = spend;
    earn.insert(QStringLiteral("points_delta"), 12);
    earn.insert(QStringLiteral("type"), QStringLiteral("earn"));
    // 80 less 50 leaves 30. Applied twice, the spending would need 100 points.
    const auto [e, f] = sendTogether(port, lease, "/api/pos/loyalty/transact", spend, spend);
    EXPECT_EQ(e.status, 200);
    EXPECT_EQ(f.status, 200);
    EXPECT_DOUBLE_EQ(points(5), 30);
    // The same sale's earning is another movement, applied once too.
    EXPECT_DOUBLE_EQ(post("/api/pos/loyalty/transact", earn).json().value(QStringLiteral("balance_after")).toDouble(), 42);
    EXPECT_DOUBLE_EQ(post("/api/pos/loyalty/transact", earn).json().value(QStringLiteral("balance_after")).toDouble(), 42);
    EXPECT_DOUBLE_EQ(points(5), 42);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM loyalty_transactions WHERE customer_id = 5")), 2);
    // Without a sale it is an adjustment, applied each time.
    const QVariantMap adjust {{QStringLiteral("customer_id"), 5}, {QStringLiteral("points_delta"), 1}};
    post("/api/pos/loyalty/transact", adjust);
    post("/api/pos/loyalty/transact", adjust);
    EXPECT_DOUBLE_EQ(points(5), 44);
}
