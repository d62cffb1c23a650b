/*
 * Drives a master station's till routes over real HTTP and WebSocket connections, then checks both
 * the answers and what the master's database holds afterwards. The fixture gives each test a
 * running master, two articles in stock and a lease. Its helpers build a sale or shift in map
 * form, post it with that lease and read stock or row counts back through the master's writer
 * connection. Submitted sales lower the stock and refunds raise it, so the expected figures follow
 * from the starting stocks of 10 and 5. Repeated sends are checked as carefully as first ones,
 * since a till may send the same ticket again. The last tests cover what the master tells the
 * tills: shift updates, the status of the lanes and stock changes.
 */
#include "mesh_test_support.h"

#include <QUuid>

#include "models/cart_item.h"
#include "models/sale_order.h"
#include "app/models/shift.h"
#include "app/models/shift.h"
#include "core/database/catalog_store.h"
#include "core/database/sales_store.h"
#include "core/database/shifts_store.h"
#include "core/network/lane_sale_routes.h"
#include "utils/iso_date_time.h"

namespace {

// A master with two articles of its own and a secondary till holding a lease.
struct LaneMaster : ::testing::Test {
    // GoogleTest builds a new fixture for each test, so stock, sales and leases do not carry over
    // from one test to the next.
    MeshStation master;
    quint16 port = 0;
    // The access token of "lane2", kept as bytes because it is pasted straight into the
    // Authorization header.
    QByteArray lease;

    // The server has to be running before a lease can be asked for, since the lease is obtained
    // through its port. A failed assertion here makes GoogleTest skip the test body, so no test
    // runs without a token.
    void SetUp() override
    {
        port = master.startMaster();
        lease = obtainLease(port, QStringLiteral("lane2"), QStringLiteral("pos_secondary")).toUtf8();
        ASSERT_FALSE(lease.isEmpty());
        // The lease object must outlive the reference taken from it below. Both end with this
        // function, before a test asks for the writer itself.
        const ConnectionLease cLease = master.db->writer();
        SqliteConnection& c = *cLease;
        // Both articles cost 12.0 with tax and 10.0 without, at 20 % VAT. These prices give the
        // round totals used below, and the stocks of 10 and 5 are the base of the stock checks.
        for (const auto& [id, ref, stock] : {std::tuple {9001, "LAIT", 10.0}, std::tuple {9002, "PAIN", 5.0}})
            c.execute(QStringLiteral("INSERT INTO products (id, ref, label, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, "
                                     "is_service, category) VALUES (?, ?, ?, 12.0, 10.0, 20.0, 6.0, ?, 0, 'Divers')"),
                {id, QString::fromLatin1(ref), QStringLiteral("Article ") + QString::fromLatin1(ref), stock});
    }

    // An empty token stands for the fixture's own lease; a test passes another one to speak as a
    // different device. The map is written as JSON here, so a malformed body has to go through
    // httpRequest directly.
    RawAnswer post(const QByteArray& path, const QVariantMap& body, const QByteArray& token = {})
    {
        return httpRequest(port, "POST", path, JsonText::write(body), {{"Authorization", "Bearer " + (token.isEmpty() ? lease : token)}});
    }
    RawAnswer get(const QByteArray& target)
    {
        return httpRequest(port, "GET", target, {}, {{"Authorization", "Bearer " + lease}});
    }
    // Reads the stored value from the database rather than from an answer, so a route that reports
    // a change without writing it is caught.
    double stockOf(qint64 id) { return master.db->writer()->scalar(QStringLiteral("SELECT stock_reel FROM products WHERE id = ?"), {id}).toDouble(); }
    qint64 count(const QString& sql) { return master.db->writer()->scalar(sql).toLongLong(); }

    // The sale as a lane sends it: its map form with the lines as JSON text.
    QVariantMap laneSale(const QString& ref, const QList<std::pair<qint64, double>>& lines, const QString& id = QString())
    {
        // Prices come from the master's catalogue, so the product ids in the lines must exist
        // there. An empty list of lines is accepted and gives a ticket with zero totals, which the
        // per-line refund test fills in itself.
        SaleOrder sale;
        // Without an id each call makes a new sale, even under the same reference. To send the
        // same sale again, a test reuses the map or passes the id.
        sale.id = id.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : id;
        sale.localRef = ref;
        sale.createdAt = QDateTime::currentDateTime();
        sale.customerName = QStringLiteral("Client Passager");
        sale.cashierName = QStringLiteral("Sara");
        double total = 0;
        for (const auto& [productId, quantity] : lines) {
            const CartItem item(master.db->catalog().getProductById(productId).value(), quantity);
            sale.items << item;
            total += item.totalTtc();
        }
        // VAT is taken as the difference, so the two parts add up to the total. Three units at 12
        // give 36 with tax, 30 without and 6 of VAT.
        sale.totalTtc = total;
        sale.totalHt = total / 1.2;
        sale.totalVat = total - sale.totalHt;
        // The ticket is paid wholly in cash by default; the account test overwrites these amounts.
        sale.cashAmount = total;
        sale.amountPaid = total;
        sale.stationCode = QStringLiteral("C02");
        return sale.toMap();
    }
};

// The station code is spelled "c-02" here while the sales carry "C02". The lanes status test
// relies on both spellings leading to one and the same lane.
QVariantMap shiftMap(const QString& id, double startingCash, double cashSales)
{
    Shift shift;
    shift.id = id;
    shift.start_time = QDateTime::currentDateTime();
    shift.starting_cash = startingCash;
    shift.total_cash_sales = cashSales;
    shift.station_code = QStringLiteral("c-02");
    shift.station_name = QStringLiteral("Caisse 2");
    return shift.toMap();
}

} // namespace

// Writes the HTTP request by hand on two sockets so that both copies are under way before either
// answer is read. Which copy wins is not known, so the checks first sort the answers into the
// stored one and the repeated one.
TEST_F(LaneMaster, ASaleSentTwiceAtOnceIsStoredAndTakenFromStockOnce)
{
    // Article 9001 is on two lines, 1 and 2 units, so that summing per article can be told apart
    // from one delta per line.
    const QVariantMap body {{QStringLiteral("sale"), laneSale(QStringLiteral("TK-C02-2026-000001"), {{9001, 1}, {9001, 2}, {9002, 1}})},
        {QStringLiteral("shift"), shiftMap(QStringLiteral("shift-c02"), 200, 36)}, {QStringLiteral("pending_relay_count"), 2}};
    const QByteArray payload = JsonText::write(body);
    // Both sockets send these same bytes, hence the same sale id and reference. Content-Length is
    // the size of the encoded payload, not a count of characters.
    const QByteArray request = "POST /api/pos/sales/submit HTTP/1.1\r\nAuthorization: Bearer " + lease + "\r\nContent-Length: "
        + QByteArray::number(payload.size()) + "\r\n\r\n" + payload;
    // The checkout's own submission and the reconnect flush reach the master together.
    QTcpSocket first;
    QTcpSocket second;
    first.connectToHost(QHostAddress::LocalHost, port);
    second.connectToHost(QHostAddress::LocalHost, port);
    // Both connections are open before the first write; otherwise the second request could leave
    // only after the first had been dealt with.
    ASSERT_TRUE(first.waitForConnected(3000) && second.waitForConnected(3000));
    first.write(request);
    second.write(request);
    QByteArray a;
    QByteArray b;
    // An answer may arrive in several pieces, so each read is appended. Nothing is lost by
    // connecting after the writes, because the event loop does not run again until the wait below.
    QObject::connect(&first, &QTcpSocket::readyRead, [&] { a += first.readAll(); });
    QObject::connect(&second, &QTcpSocket::readyRead, [&] { b += second.readAll(); });
    // The answer's length is not parsed: it counts as complete once the master has closed the
    // connection. A connection left open would fail here after 5 seconds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return first.state() == QAbstractSocket::UnconnectedState && second.state() == QAbstractSocket::UnconnectedState; }, 5000));
    const QVariantMap one = JsonText::parse(a.mid(a.indexOf("\r\n\r\n") + 4)).toMap();
    const QVariantMap two = JsonText::parse(b.mid(b.indexOf("\r\n\r\n") + 4)).toMap();
    EXPECT_TRUE(one.value(QStringLiteral("success")).toBool());
    EXPECT_TRUE(two.value(QStringLiteral("success")).toBool());
    // Exactly one of the two must say it inserted the sale. Two true values would mean a double
    // sale, two false ones a lost sale.
    EXPECT_NE(one.value(QStringLiteral("inserted")).toBool(), two.value(QStringLiteral("inserted")).toBool());
    const QVariantMap& stored = one.value(QStringLiteral("inserted")).toBool() ? one : two;
    const QVariantMap& repeated = one.value(QStringLiteral("inserted")).toBool() ? two : one;
    EXPECT_TRUE(repeated.value(QStringLiteral("deduplicated")).toBool());
    // The repeated answer carries no deltas, so a till that applies what it receives does not
    // lower its stock a second time.
    EXPECT_TRUE(repeated.value(QStringLiteral("stock_deltas")).toList().isEmpty());
    // One delta per article, the quantities of its lines summed.
    const QVariantList deltas = stored.value(QStringLiteral("stock_deltas")).toList();
    ASSERT_EQ(deltas.size(), 2);
    EXPECT_EQ(deltas[0].toMap().value(QStringLiteral("product_id")).toLongLong(), 9001);
    // The lines of 1 and 2 units become one delta of -3, and the stock reported with it is the one
    // after the sale: 10 - 3 = 7.
    EXPECT_DOUBLE_EQ(deltas[0].toMap().value(QStringLiteral("delta_qty")).toDouble(), -3);
    EXPECT_DOUBLE_EQ(deltas[0].toMap().value(QStringLiteral("stock_reel")).toDouble(), 7);

    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sales")), 1);
    EXPECT_EQ(master.db->writer()->scalar(QStringLiteral("SELECT sync_status FROM sales")).toString(), QStringLiteral("pending"));
    EXPECT_DOUBLE_EQ(stockOf(9001), 7);
    EXPECT_DOUBLE_EQ(stockOf(9002), 4);
    // The lane's shift is kept as a remote shift, once.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shifts WHERE id = 'shift-c02'")), 1);
}

// The shift that comes with a sale is the lane's figures only: when it cannot be kept, the sale
// stored is still acknowledged, or the lane would keep it waiting and hand over none after it.
TEST_F(LaneMaster, ASaleStoredIsAcknowledgedWhenItsShiftCannotBeKept)
{
    // The trigger makes SQLite abort inserts into the shifts table while the sales table stays
    // writable, so only the shift half of the submission fails.
    master.db->writer()->execute(QStringLiteral("CREATE TRIGGER refuse_shifts BEFORE INSERT ON shifts BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    const QVariantMap body {{QStringLiteral("sale"), laneSale(QStringLiteral("TK-C02-2026-000007"), {{9001, 1}})},
        {QStringLiteral("shift"), shiftMap(QStringLiteral("shift-c02"), 200, 12)}};
    // The same body goes twice, with the same sale id. The first pass inserts the sale; the second
    // finds it stored and must still answer with success, although the shift fails again.
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again);
        const RawAnswer answer = post("/api/pos/sales/submit", body);
        ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
        EXPECT_TRUE(answer.json().value(QStringLiteral("success")).toBool());
        EXPECT_EQ(answer.json().value(QStringLiteral("inserted")).toBool(), !again);
    }
    master.db->writer()->execute(QStringLiteral("DROP TRIGGER refuse_shifts"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sales")), 1);
    // One unit left the stock despite two submissions: 10 - 1 = 9.
    EXPECT_DOUBLE_EQ(stockOf(9001), 9);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shifts WHERE id = 'shift-c02'")), 0);
}

// The id differs between the two sends, so the local reference alone has to reveal the duplicate.
// Stock goes from 5 to 3 and stays there. The two sends also cover both accepted body shapes: the
// sale's fields at the top level, and the sale under its own key.
TEST_F(LaneMaster, ANewIdWithAStoredReferenceMovesNoStock)
{
    const QVariantMap sale = laneSale(QStringLiteral("TK-C02-2026-000009"), {{9002, 2}});
    ASSERT_TRUE(post("/api/pos/sales/submit", sale).json().value(QStringLiteral("inserted")).toBool()); // fields at the top level
    const RawAnswer again = post("/api/pos/sales/submit", {{QStringLiteral("sale"), laneSale(QStringLiteral("TK-C02-2026-000009"), {{9002, 2}})}});
    EXPECT_EQ(again.status, 200);
    EXPECT_TRUE(again.json().value(QStringLiteral("deduplicated")).toBool());
    EXPECT_DOUBLE_EQ(stockOf(9002), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sales")), 1);
}

// Each refused body is checked for its status, its exact message and the absence of any write. One
// article line would have been enough to move the stock, so an unchanged 10 shows that nothing was
// partly applied.
TEST_F(LaneMaster, BadSalesAreRefusedInFrenchAndWriteNothing)
{
    QVariantMap unreadable = laneSale(QStringLiteral("TK-C02-2026-000002"), {{9001, 1}});
    // The product id is text that is not a number. The JSON itself is valid, so the refusal must
    // come from reading the line and not from parsing the body.
    unreadable.insert(QStringLiteral("items_json"), QStringLiteral(R"([{"product_id": "x", "quantity": 1, "unit_price_ttc": 2}])"));
    // The id is filled in by the helper, so only the missing reference can cause this refusal.
    QVariantMap noRef = laneSale(QString(), {{9001, 1}});
    struct Case {
        const char* name;
        QByteArray body;
        int status;
        QString message;
    };
    const QList<Case> cases {
        {"not json", "{nope", 400, QStringLiteral("Corps JSON requis.")},
        {"a list", "[1]", 400, QStringLiteral("Corps JSON requis.")},
        {"no reference", JsonText::write(QVariantMap {{QStringLiteral("sale"), noRef}}), 400, QStringLiteral("sale.id et sale.local_ref requis.")},
        {"bad line", JsonText::write(QVariantMap {{QStringLiteral("sale"), unreadable}}), 400,
            QStringLiteral("Ticket illisible : une ligne ou un montant est incorrect.")},
    };
    for (const Case& c : cases) {
        // Sent without the post helper because two of the bodies are not JSON objects and could
        // not be written from a map.
        const RawAnswer answer = httpRequest(port, "POST", "/api/pos/sales/submit", c.body, {{"Authorization", "Bearer " + lease}});
        EXPECT_EQ(answer.status, c.status) << c.name;
        EXPECT_EQ(answer.json().value(QStringLiteral("message")).toString(), c.message) << c.name;
        EXPECT_FALSE(answer.json().value(QStringLiteral("success")).toBool()) << c.name;
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sales")), 0);
    EXPECT_DOUBLE_EQ(stockOf(9001), 10);

    // Without a lease, or with the lease of a kiosk, nothing reaches the handler.
    EXPECT_EQ(httpRequest(port, "POST", "/api/pos/sales/submit", JsonText::write(laneSale(QStringLiteral("TK-X"), {{9001, 1}}))).status, 401);
    // A kiosk's lease is a valid one, so the answer is 403 with an error code, where a request
    // with no lease gets 401. The refusal rests on the kind of device.
    const QByteArray kiosk = obtainLease(port, QStringLiteral("kiosk-1"), QStringLiteral("kiosk")).toUtf8();
    const RawAnswer refused = post("/api/pos/sales/submit", laneSale(QStringLiteral("TK-X"), {{9001, 1}}), kiosk);
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(refused.json().value(QStringLiteral("error_code")).toString(), QStringLiteral("DEVICE_NOT_ALLOWED"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sales")), 0);
}

// Three units are sold and then returned in steps: 2 accepted, 2 more refused, 1 accepted. The
// stock goes 10, 7, 9, 9, 10, and the refunded quantity ends at the 3 sold.
TEST_F(LaneMaster, LookupAndRefundsAcrossLanesNeverGiveBackMoreThanWasSold)
{
    const QString ref = QStringLiteral("TK-C02-2026-000003");
    ASSERT_TRUE(post("/api/pos/sales/submit", {{QStringLiteral("sale"), laneSale(ref, {{9001, 3}})}}).json().value(QStringLiteral("inserted")).toBool());
    EXPECT_DOUBLE_EQ(stockOf(9001), 7);

    // The printed reference is passed as "id" here and as "ref" further down; the lookup finds the
    // ticket either way.
    const RawAnswer found = get("/api/pos/sales/lookup?id=" + ref.toUtf8());
    ASSERT_EQ(found.status, 200);
    EXPECT_EQ(found.json().value(QStringLiteral("sale")).toMap().value(QStringLiteral("local_ref")).toString(), ref);
    EXPECT_EQ(found.json().value(QStringLiteral("refunds_count")).toInt(), 0);
    EXPECT_EQ(get("/api/pos/sales/lookup?ref=TK-NONE").json().value(QStringLiteral("message")).toString(),
        QStringLiteral("Ticket introuvable sur le Hub (TK-NONE)."));
    EXPECT_EQ(get("/api/pos/sales/lookup").status, 400);

    // Builds and posts a refund of the ticket sold above. Quantities stay positive and only the
    // amounts change sign: 2 units give a quantity of 2 and a total of -24. Passing an id allows
    // the same refund to be sent twice.
    const auto refund = [&](const QString& refundRef, double quantity, const QString& id = QString()) {
        // A refund ticket carries the returned quantities with negative totals.
        QVariantMap sale = laneSale(refundRef, {{9001, quantity}}, id);
        for (const char* key : {"total_ttc", "total_ht", "total_vat", "cash_amount", "amount_paid"})
            sale.insert(QString::fromLatin1(key), -sale.value(QString::fromLatin1(key)).toDouble());
        return post("/api/pos/sales/refund", {{QStringLiteral("original_local_ref"), ref}, {QStringLiteral("refund_sale"), sale}});
    };
    // Fixed in advance so that the second send is the same refund, not another one that happens to
    // ask for 2 units.
    const QString firstId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const RawAnswer two = refund(QStringLiteral("AV-") + ref, 2, firstId);
    ASSERT_EQ(two.status, 200) << two.body.toStdString();
    EXPECT_TRUE(two.json().value(QStringLiteral("inserted")).toBool());
    EXPECT_DOUBLE_EQ(stockOf(9001), 9);
    // The same refund again is acknowledged and moves nothing.
    const RawAnswer repeated = refund(QStringLiteral("AV-") + ref, 2, firstId);
    EXPECT_TRUE(repeated.json().value(QStringLiteral("deduplicated")).toBool());
    EXPECT_DOUBLE_EQ(stockOf(9001), 9);

    // A new id and a new reference make this a separate refund. Of the 3 units sold 2 are already
    // returned, so asking for 2 exceeds the 1 left, which the message states.
    const RawAnswer tooMany = refund(QStringLiteral("AV-") + ref + QStringLiteral("-R2"), 2);
    EXPECT_EQ(tooMany.status, 409);
    EXPECT_EQ(tooMany.json().value(QStringLiteral("error_code")).toString(), QStringLiteral("ALREADY_REFUNDED"));
    EXPECT_EQ(tooMany.json().value(QStringLiteral("message")).toString(),
        QStringLiteral("Article \"Article LAIT\" déjà remboursé sur une autre caisse (reste 1)."));
    // The reference of the refused refund can be used again, because the refusal stored nothing
    // under it. This returns the last unit and brings the stock back to 10.
    EXPECT_EQ(refund(QStringLiteral("AV-") + ref + QStringLiteral("-R2"), 1).status, 200);
    EXPECT_DOUBLE_EQ(stockOf(9001), 10);
    EXPECT_EQ(get("/api/pos/sales/lookup?ref=" + ref.toUtf8()).json().value(QStringLiteral("refunded_qty_by_product")).toMap().value(QStringLiteral("9001")).toDouble(), 3);
}

// The master counts what is left to refund per sold line (the article at its unit price, in its
// size), as the till's own refund does, and sums the lines of one refund that give back the
// same sold line: a second refund of the discounted unit, or one refund holding that unit
// twice, would give back money for a unit sold only once.
TEST_F(LaneMaster, RefundsAcrossLanesAreCountedPerSoldLine)
{
    // Takes the ticket's header from the fixture's helper with no lines, then puts in its own.
    // Here the second number of a pair is the unit price, not the quantity, and each line holds
    // one unit.
    const auto sale = [&](const QString& ref, const QList<std::pair<qint64, double>>& lines, bool refund, const QString& id = QString()) {
        QVariantMap map = laneSale(ref, {}, id);
        QVariantList items;
        double total = 0;
        for (const auto& [productId, unit] : lines) {
            CartItem::Init price;
            // The custom price makes two lines of the same article distinct sold lines.
            price.customUnitPriceTtc = unit;
            const CartItem item(master.db->catalog().getProductById(productId).value(), 1, price);
            items << item.toMap();
            total += item.totalTtc();
        }
        map.insert(QStringLiteral("items_json"), QString::fromUtf8(JsonText::write(items)));
        // A refund turns the amounts negative while its lines stay positive. The sale of 12 and 6
        // totals 18, of which 15 without tax and 3 of VAT; a refund of the 6 line totals -6, -5
        // and -1.
        const double sign = refund ? -1 : 1;
        for (const char* key : {"total_ttc", "cash_amount", "amount_paid"})
            map.insert(QString::fromLatin1(key), sign * total);
        map.insert(QStringLiteral("total_ht"), sign * total / 1.2);
        map.insert(QStringLiteral("total_vat"), sign * (total - total / 1.2));
        return map;
    };
    const QString ref = QStringLiteral("TK-C02-2026-000011");
    // One unit at the full price, one at half price.
    ASSERT_TRUE(post("/api/pos/sales/submit", {{QStringLiteral("sale"), sale(ref, {{9001, 12}, {9001, 6}}, false)}})
                    .json().value(QStringLiteral("inserted")).toBool());
    // No id is passed, so each call is a new refund and cannot be taken for a repeat of an earlier
    // one.
    const auto refund = [&](const QString& refundRef, const QList<std::pair<qint64, double>>& lines) {
        return post("/api/pos/sales/refund", {{QStringLiteral("original_local_ref"), ref}, {QStringLiteral("refund_sale"), sale(refundRef, lines, true)}});
    };
    const RawAnswer halfPrice = refund(QStringLiteral("AV-") + ref, {{9001, 6}});
    ASSERT_EQ(halfPrice.status, 200) << halfPrice.body.toStdString();

    struct Case {
        const char* name;
        QList<std::pair<qint64, double>> lines;
    };
    // Counting per article would let the first case through: 2 units sold less 1 returned leaves
    // 1. Checking each line alone would let the second through, as 1 does not exceed 1 on either
    // line; only their sum of 2 does.
    const Case refused[] = {
        {"the half-price unit again", {{9001, 6}}},
        {"the full-price unit twice in one refund", {{9001, 12}, {9001, 12}}},
    };
    for (const Case& k : refused) {
        SCOPED_TRACE(k.name);
        const RawAnswer answer = refund(QStringLiteral("AV-") + ref + QStringLiteral("-R2"), k.lines);
        EXPECT_EQ(answer.status, 409) << answer.body.toStdString();
        EXPECT_EQ(answer.json().value(QStringLiteral("error_code")).toString(), QStringLiteral("ALREADY_REFUNDED"));
    }
    EXPECT_EQ(refund(QStringLiteral("AV-") + ref + QStringLiteral("-R2"), {{9001, 6}}).json().value(QStringLiteral("message")).toString(),
        QStringLiteral("Article \"Article LAIT\" déjà remboursé sur une autre caisse (reste 0)."));
    // Only the first half-price refund is stored; the three refused attempts left no ticket
    // behind.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sales WHERE local_ref LIKE 'AV-%'")), 1);
    // The full-price unit is still there to refund.
    EXPECT_EQ(refund(QStringLiteral("AV-") + ref + QStringLiteral("-R2"), {{9001, 12}}).status, 200);
    // Two units were sold and two returned, one per accepted refund: 10 - 2 + 1 + 1 = 10.
    EXPECT_DOUBLE_EQ(stockOf(9001), 10);
}

// A lane's sale on account raises the customer's balance on the master; its refund to the
// account lowers it there too, or the master's credit desk would ask the customer for what the
// credit note gave back (and cancelling that note on the master would count it twice).
TEST_F(LaneMaster, ALanesRefundToTheAccountLowersTheCustomersBalanceOnTheMaster)
{
    // The opening balance of 50 is not zero, so a balance that is overwritten instead of adjusted
    // shows up.
    master.db->writer()->execute(QStringLiteral("INSERT INTO customers (id, name, is_particulier, outstanding_balance) VALUES (7, 'Karim', 0, 50)"));
    const auto balance = [&] { return master.db->writer()->scalar(QStringLiteral("SELECT outstanding_balance FROM customers WHERE id = 7")).toDouble(); };
    const QString ref = QStringLiteral("TK-C02-2026-000021");
    QVariantMap sale = laneSale(ref, {{9001, 2}});
    sale.insert(QStringLiteral("customer_id"), 7);
    sale.insert(QStringLiteral("customer_name"), QStringLiteral("Karim"));
    // The helper's ticket is paid in cash, so the payment method and both amounts have to be
    // changed together. Two units at 12 put 24 on the account: 50 + 24 = 74.
    sale.insert(QStringLiteral("payment_method"), QStringLiteral("credit"));
    sale.insert(QStringLiteral("credit_amount"), 24.0);
    sale.insert(QStringLiteral("cash_amount"), 0.0);
    ASSERT_TRUE(post("/api/pos/sales/submit", {{QStringLiteral("sale"), sale}}).json().value(QStringLiteral("inserted")).toBool());
    ASSERT_DOUBLE_EQ(balance(), 74);

    QVariantMap refund = laneSale(QStringLiteral("AV-") + ref, {{9001, 1}});
    // Kept because the credit note is cancelled by its id at the end.
    const QString refundId = refund.value(QStringLiteral("id")).toString();
    refund.insert(QStringLiteral("customer_id"), 7);
    refund.insert(QStringLiteral("customer_name"), QStringLiteral("Karim"));
    refund.insert(QStringLiteral("payment_method"), QStringLiteral("credit"));
    // One unit returned is worth -12 with tax, -10 without and -2 of VAT. The whole amount goes to
    // the account and none to cash, so the balance falls from 74 to 62.
    for (const char* key : {"total_ttc", "amount_paid", "credit_amount"})
        refund.insert(QString::fromLatin1(key), -12.0);
    refund.insert(QStringLiteral("total_ht"), -10.0);
    refund.insert(QStringLiteral("total_vat"), -2.0);
    refund.insert(QStringLiteral("cash_amount"), 0.0);
    refund.insert(QStringLiteral("tpe_auth_number"), QStringLiteral("REFUND-Casse"));
    // Posts the same map at each call, with its id unchanged, which makes the second call a
    // repeat.
    const auto send = [&] {
        return post("/api/pos/sales/refund", {{QStringLiteral("original_local_ref"), ref}, {QStringLiteral("refund_sale"), refund}});
    };
    ASSERT_EQ(send().status, 200);
    EXPECT_DOUBLE_EQ(balance(), 62);
    // Sent again, it is acknowledged and the balance moves once.
    EXPECT_TRUE(send().json().value(QStringLiteral("deduplicated")).toBool());
    EXPECT_DOUBLE_EQ(balance(), 62);
    // Cancelling the credit note gives its 12 back to the balance, 62 + 12 = 74. That is right
    // only because the refund had lowered the balance exactly once.
    ASSERT_TRUE(master.db->sales().deleteSale(refundId, true));
    EXPECT_DOUBLE_EQ(balance(), 74);
}

// A second till listens on a WebSocket while lane2 posts its shift over HTTP, so the event has to
// cross from one till's request to another till's connection.
TEST_F(LaneMaster, AShiftSyncStoresTheRemoteShiftAndAnnouncesIt)
{
    WsPeer screen;
    // Another till hears of it.
    ASSERT_TRUE(screen.open(port, obtainLease(port, QStringLiteral("lane3"), QStringLiteral("pos_secondary"))));
    // Registered once its first frame (the snapshot) has arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.frames.isEmpty(); }, 5000));
    const RawAnswer synced = post("/api/pos/shifts/sync", {{QStringLiteral("shift"), shiftMap(QStringLiteral("shift-9"), 100, 0)}});
    ASSERT_EQ(synced.status, 200);
    // The code comes back spelled as the till sent it, "c-02", not as "C02".
    EXPECT_EQ(synced.json().value(QStringLiteral("station_code")).toString(), QStringLiteral("c-02"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shifts WHERE id = 'shift-9'")), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.events().contains(QStringLiteral("LANE_SHIFT_UPDATED")); }, 5000))
        << screen.events().join(QLatin1Char(' ')).toStdString();
    // An id made of one space counts as missing.
    EXPECT_EQ(post("/api/pos/shifts/sync", {{QStringLiteral("shift"), QVariantMap {{QStringLiteral("id"), QStringLiteral(" ")}}}}).json()
                  .value(QStringLiteral("message")).toString(), QStringLiteral("shift.id requis."));
}

// Tills reach the list by two ways: C02 through its own report, held by the running master, and
// C05 through a row in the shifts table. With the master itself that makes three entries, in that
// order.
TEST_F(LaneMaster, TheLanesStatusListsTheMasterFirstThenEveryTillItHeardOf)
{
    // C02 reports with a sale; C05 is known only from a shift stored earlier.
    ASSERT_EQ(post("/api/pos/sales/submit", {{QStringLiteral("sale"), laneSale(QStringLiteral("TK-C02-2026-000077"), {{9001, 1}})},
                  {QStringLiteral("shift"), shiftMap(QStringLiteral("shift-c02"), 200, 36)}, {QStringLiteral("pending_relay_count"), 2}}).status, 200);
    // 4000 at the start plus 1000 of cash sales puts the drawer at exactly 5000, which checks that
    // the alert level itself already raises the alert.
    Shift old = Shift::fromMap(shiftMap(QStringLiteral("shift-c05"), 4000, 1000));
    old.station_code = QStringLiteral("C05");
    old.station_name = QStringLiteral("Caisse 5");
    // An hour in the past, so that the "last seen" time checked below cannot be confused with the
    // moment of the request.
    old.start_time = QDateTime::currentDateTime().addSecs(-3600);
    // Written straight to the store, without a request from C05, so the master has no report that
    // would make this till appear online.
    master.db->shifts().upsertRemoteShift(old);

    const RawAnswer answer = get("/api/pos/lanes/status");
    ASSERT_EQ(answer.status, 200);
    const QVariantList lanes = answer.json().value(QStringLiteral("lanes")).toList();
    ASSERT_EQ(lanes.size(), 3);
    const QVariantMap own = lanes[0].toMap();
    EXPECT_TRUE(own.value(QStringLiteral("is_master")).toBool());
    EXPECT_EQ(own.value(QStringLiteral("station_code")).toString(), QStringLiteral("C01"));
    EXPECT_EQ(own.value(QStringLiteral("shift_status")).toString(), QStringLiteral("closed"));

    const QVariantMap c02 = lanes[1].toMap();
    EXPECT_EQ(c02.value(QStringLiteral("station_code")).toString(), QStringLiteral("C02"));
    EXPECT_EQ(c02.value(QStringLiteral("station_name")).toString(), QStringLiteral("Caisse 2"));
    EXPECT_TRUE(c02.value(QStringLiteral("is_online")).toBool());
    // The drawer should hold 200 at the start plus 36 of cash sales, well under the alert level.
    EXPECT_DOUBLE_EQ(c02.value(QStringLiteral("expected_cash")).toDouble(), 236);
    EXPECT_FALSE(c02.value(QStringLiteral("cash_drop_alert")).toBool());
    EXPECT_EQ(c02.value(QStringLiteral("pending_relay_count")).toInt(), 2);
    EXPECT_EQ(c02.value(QStringLiteral("today_tickets")).toInt(), 1);

    // Heard of from its shift only: offline, seen when the shift began, and its drawer at the
    // alert level (5000) raises the alert.
    const QVariantMap c05 = lanes[2].toMap();
    EXPECT_EQ(c05.value(QStringLiteral("station_code")).toString(), QStringLiteral("C05"));
    EXPECT_FALSE(c05.value(QStringLiteral("is_online")).toBool());
    EXPECT_EQ(c05.value(QStringLiteral("last_seen")).toString(), IsoDateTime::toText(old.start_time));
    EXPECT_TRUE(c05.value(QStringLiteral("cash_drop_alert")).toBool());

    // The reports are the running master's: a stop forgets them.
    master.mesh->stopMasterServer();
    master.mesh->startMasterServer();
    // Both tills stay listed after the restart because their shifts are in the database. The
    // online mark and the count of waiting tickets came from the report in memory and return to
    // false and 0.
    const QVariantList again = LaneSaleRoutes::buildLiveLanesStatus(*master.mesh);
    ASSERT_EQ(again.size(), 3);
    EXPECT_FALSE(again[1].toMap().value(QStringLiteral("is_online")).toBool());
    EXPECT_EQ(again[1].toMap().value(QStringLiteral("pending_relay_count")).toInt(), 0);
}

TEST_F(LaneMaster, TheMastersOwnSaleTellsTheTillsEachLinesStockChange)
{
    WsPeer till;
    ASSERT_TRUE(till.open(port, obtainLease(port, QStringLiteral("lane4"), QStringLiteral("pos_secondary"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !till.frames.isEmpty(); }, 5000));
    // A product id of 0 must send nothing. This call comes first on purpose: if it did send a
    // frame, that frame would be the first payload and fail the check for product 9001.
    LaneSaleRoutes::broadcastStockDeltaToLanes(*master.mesh, std::nullopt, 0, QStringLiteral("X"), -1);
    LaneSaleRoutes::broadcastStockDeltaToLanes(*master.mesh, 8.0, 9001, QStringLiteral("LAIT"), -2);
    // With neither a known stock nor a reference, the event is still sent but leaves both keys
    // out, so a till cannot read an unknown stock as zero.
    LaneSaleRoutes::broadcastStockDeltaToLanes(*master.mesh, std::nullopt, 9002, QString(), -1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return till.events().count(QStringLiteral("STOCK_UPDATED")) >= 2; }, 5000));
    QList<QVariantMap> payloads;
    // The frames also hold the snapshot received on connection, so they are filtered by event name
    // before the payloads are compared.
    for (const QString& frame : till.frames) {
        const QVariantMap map = JsonText::parse(frame.toUtf8()).toMap();
        if (map.value(QStringLiteral("event")) == QStringLiteral("STOCK_UPDATED"))
            payloads << map.value(QStringLiteral("payload")).toMap();
    }
    ASSERT_EQ(payloads.size(), 2);
    EXPECT_EQ(payloads[0].value(QStringLiteral("product_id")).toLongLong(), 9001);
    EXPECT_EQ(payloads[0].value(QStringLiteral("ref")).toString(), QStringLiteral("LAIT"));
    EXPECT_DOUBLE_EQ(payloads[0].value(QStringLiteral("delta_qty")).toDouble(), -2);
    EXPECT_DOUBLE_EQ(payloads[0].value(QStringLiteral("stock_reel")).toDouble(), 8);
    EXPECT_TRUE(payloads[0].contains(QStringLiteral("warehouse_id")));
    EXPECT_FALSE(payloads[1].contains(QStringLiteral("ref")));
    EXPECT_FALSE(payloads[1].contains(QStringLiteral("stock_reel")));
    master.mesh->stopMasterServer();
    // With the server stopped there is no till to tell; the call must simply return.
    LaneSaleRoutes::broadcastStockDeltaToLanes(*master.mesh, 8.0, 9001, QStringLiteral("LAIT"), -2);
}
