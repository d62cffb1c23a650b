/*
 * Runs a master and a till in one process, each with its own database, and checks what the
 * LaneMasterCalls functions return and what they leave in both databases. Calls start on the till,
 * cross a local connection and act on the master's tables, so many checks read the master's
 * database directly rather than trust the answer alone. Where an answer must be lost, forged or
 * delayed, MasterRelay stands between the two stations, while UnpluggedMaster provides a master
 * that is away when the test begins. Connecting and disconnecting take effect later in the event
 * loop, so a test waits for the client's state before it relies on it.
 */
#include "mesh_test_support.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>
#include <QUuid>

#include "core/network/lane_master_calls.h"
#include "core/network/mesh_event_applier.h"
#include "models/cart_item.h"
#include "test_support.h"
#include "core/database/catalog_store.h"
#include "core/database/refund_request.h"
#include "core/database/sales_store.h"

namespace {

// Only the id and the stock vary. The fixed price of 10 before tax and 12 with tax is what the
// hand-written sale totals rest on: two units make 20 + 4 = 24.
void addProduct(PosDatabase& db, qint64 id, double stock)
{
    db.writer()->execute(QStringLiteral("INSERT INTO products (id, ref, label, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, "
                                         "is_service, category) VALUES (?, 'THE', 'Thé', 12.0, 10.0, 20.0, 6.0, ?, 0, 'Divers')"),
        {id, stock});
}

// The till connected to its master, both holding the tea (9201) in stock.
void connectBothSellingTea(MeshStation& master, MeshStation& till)
{
    // Both databases need the row: the till builds its cart items from its own catalog, while the
    // stock checks read the master's.
    addProduct(*master.db, 9201, 10);
    addProduct(*till.db, 9201, 10);
    till.mesh->startClient(QStringLiteral("127.0.0.1"));
    // A failed ASSERT only leaves this helper, not the test that called it, so callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(QTest::qWaitFor([&] { return till.mesh->isClientConnected(); }, 5000));
}

// Passes a till's connections on to the master; `onRequest` sees what the till sends and may
// answer it itself (true), or mark the master's answer to be lost on the way back.
class MasterRelay : public QObject {
public:
    // Each connection accepted from the till gets its own connection to the master and its own
    // flags, so losing one answer does not disturb the others.
    explicit MasterRelay(quint16 masterPort)
    {
        // Port 0 lets the system pick a free port; tests read it back from `server` to point the
        // till here.
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this, masterPort] {
            // One newConnection signal can stand for several waiting sockets, so the queue is
            // emptied each time.
            while (QTcpSocket* in = server.nextPendingConnection()) {
                // The master's side is a child of the till's side, so deleting `in` also deletes
                // `out`.
                auto* out = new QTcpSocket(in);
                // The connection is not awaited: what is written to `out` meanwhile stays in the
                // socket's buffer until it is established.
                out->connectToHost(QHostAddress::LocalHost, masterPort);
                // Both flags are shared by the two readyRead handlers below and must outlive this
                // one, hence the shared pointers.
                auto losing = std::make_shared<bool>(false);
                auto eventLink = std::make_shared<bool>(false);
                connect(in, &QTcpSocket::readyRead, in, [this, in, out, losing, eventLink] {
                    const QByteArray bytes = in->readAll();
                    // Once seen, the upgrade request marks the connection as the event link for
                    // the rest of its life. Lower case is used because HTTP header names and this
                    // token may come in any case.
                    if (bytes.toLower().contains("upgrade: websocket"))
                        *eventLink = true;
                    // `losing` is handed over by reference: the callback can set it and still
                    // return false, which lets the master carry out a request whose answer will
                    // not arrive.
                    if (onRequest && onRequest(in, bytes, *losing))
                        return;
                    out->write(bytes);
                });
                connect(out, &QTcpSocket::readyRead, in, [this, in, out, losing, eventLink] {
                    const QByteArray bytes = out->readAll();
                    // The answer is read before the till's socket is cut, so the loss happens
                    // after the master has replied. The till sees a broken connection instead of
                    // an answer.
                    if (*losing)
                        in->abort();
                    else if (*eventLink && holdingEvents)
                        heldEvents.append({QPointer<QTcpSocket>(in), bytes});
                    else
                        in->write(bytes);
                });
                // Unlike abort, disconnectFromHost first sends what is still waiting to be
                // written, so an answer followed at once by the master's close still reaches the
                // till.
                connect(out, &QTcpSocket::disconnected, in, [in] { in->disconnectFromHost(); });
                // Deletion is deferred because the socket is still emitting its signal here.
                connect(in, &QTcpSocket::disconnected, in, &QObject::deleteLater);
            }
        });
    }

    // The master's events to the till wait while held, then go in their order.
    void releaseEvents()
    {
        // The held chunks are written within this same call, before the event loop can deliver a
        // newer one, so nothing overtakes them.
        holdingEvents = false;
        // A till may have closed its socket while the events were held; its QPointer is then null
        // and those bytes are dropped. as_const keeps the loop from detaching the list.
        for (const auto& [till, bytes] : std::as_const(heldEvents))
            if (till)
                till->write(bytes);
        heldEvents.clear();
    }

    QTcpServer server;
    // Returning true keeps the chunk from the master. Without a callback everything is passed on.
    std::function<bool(QTcpSocket* till, const QByteArray& request, bool& loseAnswer)> onRequest;
    // Affects the event link alone: answers to ordinary requests keep flowing while events wait.
    bool holdingEvents = false;
    // Each chunk is kept with the socket it was meant for, in order of arrival.
    QList<std::pair<QPointer<QTcpSocket>, QByteArray>> heldEvents;
};

} // namespace

// The first claim reaches the master but its answer is cut off, so by the time the till asks again
// the ticket may already be off the master's list. The repeated claim must still bring back the
// content.
TEST(LaneMasterCalls, AClaimWhoseAnswerIsLostIsAskedAgainAndTheTicketComesToTheTill)
{
    MeshStation master;
    const quint16 port = master.startMaster();
    MasterRelay relay(port);
    int claims = 0;
    bool lost = false;
    relay.onRequest = [&](QTcpSocket*, const QByteArray& request, bool& loseAnswer) {
        if (request.contains("/api/pos/parked-orders/claim")) {
            ++claims;
            // Only the first claim is marked. The mark belongs to that one connection, so a retry
            // on a new connection gets its answer.
            if (!lost)
                lost = loseAnswer = true;
        }
        // False even for the claim to be lost: the master has to receive it, otherwise this would
        // test a request that failed to arrive.
        return false;
    };
    MeshStation till(MeshStation::tillOf(port));
    // The address names the relay's port, not the master's, so that the till's traffic passes
    // through the callback.
    till.mesh->startClient(QStringLiteral("127.0.0.1:%1").arg(relay.server.serverPort()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return till.mesh->isClientConnected(); }, 5000));
    ASSERT_TRUE(LaneMasterCalls::pushSharedParkedOrder(*till.mesh,
        {{QStringLiteral("id"), QStringLiteral("p-9")}, {QStringLiteral("items_json"), QStringLiteral("[{\"label\":\"Panier 340\"}]")}}));

    const std::optional<QVariantMap> claimed = LaneMasterCalls::claimSharedParkedOrder(*till.mesh, QStringLiteral("p-9"));
    EXPECT_TRUE(lost);
    // A lower bound, since the number of retries is not what matters here.
    EXPECT_GE(claims, 2);
    ASSERT_TRUE(claimed.has_value());
    EXPECT_EQ(claimed->value(QStringLiteral("items_json")).toString(), QStringLiteral("[{\"label\":\"Panier 340\"}]"));
    // The ticket has left the master, so the till's returned copy is the one that counts.
    EXPECT_EQ(master.db->writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM parked_orders")).toInt(), 0);
}

// A master of an earlier release answers a delete without saying whether it held the ticket: it
// deleted whatever it held, as before.
TEST(LaneMasterCalls, AnEarlierMastersAnswerToADeleteIsADelete)
{
    MeshStation master;
    const quint16 port = master.startMaster();
    MasterRelay relay(port);
    relay.onRequest = [](QTcpSocket* till, const QByteArray& request, bool&) {
        // Everything but the delete goes to the real master, which the till needs in order to
        // connect at all.
        if (!request.startsWith("DELETE /api/pos/parked-orders/"))
            return false;
        const QByteArray body = R"({"success":true,"id":"p-3"})";
        // Content-Length is computed from the body so the till can tell where the answer ends
        // while the connection stays open.
        till->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        return true;
    };
    MeshStation till(MeshStation::tillOf(port));
    till.mesh->startClient(QStringLiteral("127.0.0.1:%1").arg(relay.server.serverPort()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return till.mesh->isClientConnected(); }, 5000));
    // The optional separates a delete that took place (true) from one that found nothing (false)
    // and from no result. No ticket p-3 was shared, so true can only come from how the relay's
    // answer is read.
    EXPECT_EQ(LaneMasterCalls::deleteSharedParkedOrder(*till.mesh, QStringLiteral("p-3")), std::optional<bool>(true));
}

// Follows one sale through two submissions, then uses the same pair of stations for lookup and
// voucher spending, and finally stops the master to check the offline results.
TEST(LaneMasterCalls, ASaleHandedOverTwiceIsStoredOnceAndMarkedHandedOverBothTimes)
{
    MeshStation master;
    MeshStation till(MeshStation::tillOf(master.startMaster()));
    ASSERT_NO_FATAL_FAILURE(connectBothSellingTea(master, till));

    SaleOrder sale;
    sale.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    sale.localRef = QStringLiteral("TK-C02-2026-000042");
    sale.createdAt = QDateTime::currentDateTime();
    sale.cashierName = QStringLiteral("Sara");
    sale.items << CartItem(till.db->catalog().getProductById(9201).value(), 2);
    // Two units at 12 with tax: 24 in all, made of 20 before tax and 4 of tax, paid in cash.
    sale.totalTtc = 24;
    sale.totalHt = 20;
    sale.totalVat = 4;
    sale.cashAmount = 24;
    sale.amountPaid = 24;
    // This status is what puts the sale among those waiting for the master, as the size check
    // below confirms.
    sale.syncStatus = QStringLiteral("pending_master");
    ASSERT_TRUE(till.db->sales().insertSaleAtomic(sale, false));
    ASSERT_EQ(till.db->sales().getPendingMasterRelaySales().size(), 1);

    // The checkout's submission, then the reconnect flush with the same sale.
    EXPECT_TRUE(LaneMasterCalls::submitSaleToMaster(*till.mesh, *till.db, sale, std::nullopt));
    // The repeat must also count as success: if a sale the master already holds were reported as a
    // failure, the till would keep it pending.
    EXPECT_TRUE(LaneMasterCalls::submitSaleToMaster(*till.mesh, *till.db, sale, std::nullopt));
    EXPECT_TRUE(till.db->sales().getPendingMasterRelaySales().isEmpty());
    EXPECT_EQ(till.db->writer()->scalar(QStringLiteral("SELECT sync_status FROM sales")).toString(), QStringLiteral("delegated_master"));
    EXPECT_EQ(master.db->writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM sales")).toInt(), 1);
    // 10 - 2 = 8. Counting the second submission as well would give 6.
    EXPECT_DOUBLE_EQ(master.db->writer()->scalar(QStringLiteral("SELECT stock_reel FROM products WHERE id = 9201")).toDouble(), 8);

    // The surrounding spaces are deliberate: the reference must be found without them.
    const std::optional<LaneMasterCalls::RemoteSaleLookup> found = LaneMasterCalls::lookupRemoteSaleByRef(*till.mesh, QStringLiteral(" TK-C02-2026-000042 "));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->sale.id, sale.id);
    EXPECT_FALSE(LaneMasterCalls::lookupRemoteSaleByRef(*till.mesh, QStringLiteral("TK-NOPE")).has_value());

    const QString code = master.db->sales().createStoreVoucher(20, QStringLiteral("Sara"), 0, std::nullopt, QString(), std::nullopt).code;
    // 20 - 5 leaves 15, the balance the next attempt runs into.
    const LaneMasterCalls::VoucherRedemption spent = LaneMasterCalls::redeemVoucherOnMaster(*till.mesh, code, QStringLiteral("s-1"), 5);
    EXPECT_TRUE(spent.success);
    EXPECT_DOUBLE_EQ(spent.remaining, 15);
    // 50 exceeds the remaining 15, so nothing is spent and the error quotes the balance.
    const LaneMasterCalls::VoucherRedemption refused = LaneMasterCalls::redeemVoucherOnMaster(*till.mesh, code, QStringLiteral("s-2"), 50);
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.error, QStringLiteral("Solde bon insuffisant (15.00)."));

    // The master gone, each call says so in French and the sale stays to be sent.
    master.mesh->stopMasterServer();
    // The till has to notice the loss first; before that it would still count itself as connected.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !till.mesh->isClientConnected(); }, 5000));
    const LaneMasterCalls::VoucherRedemption offline = LaneMasterCalls::redeemVoucherOnMaster(*till.mesh, code, QStringLiteral("s-3"), 1);
    // `offline` tells an unreachable master from a master that refused, as with the overdrawn
    // voucher above, where only `success` and the error are checked.
    EXPECT_TRUE(offline.offline);
    EXPECT_EQ(offline.error, QStringLiteral("Caisse Principale (Hub) hors-ligne pour consommer le bon."));
    const LaneMasterCalls::LoyaltyTransaction points =
        LaneMasterCalls::transactLoyaltyOnMaster(*till.mesh, QStringLiteral("Sara"), 7, QString(), QStringLiteral("s-3"), QString(), 0, -10, QStringLiteral("redeem"));
    EXPECT_TRUE(points.offline);
    EXPECT_EQ(points.error, QStringLiteral("Hub Master hors-ligne."));
    SaleOrder later = sale;
    // A new id keeps this from being the sale the master already stored.
    later.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    EXPECT_FALSE(LaneMasterCalls::submitSaleToMaster(*till.mesh, *till.db, later, std::nullopt));
}

namespace {

// Stores one tea, 10 + 2 = 12, as a sale waiting for the master. Product 9201 must already be in
// the till's catalog, or value() throws. `at` gives tests control over the order of several sales.
SaleOrder laneSale(PosDatabase& till, const QString& ref, const QDateTime& at)
{
    SaleOrder sale;
    sale.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    sale.localRef = ref;
    sale.createdAt = at;
    sale.cashierName = QStringLiteral("Sara");
    sale.items << CartItem(till.catalog().getProductById(9201).value(), 1);
    sale.totalTtc = 12;
    sale.totalHt = 10;
    sale.totalVat = 2;
    sale.cashAmount = 12;
    sale.amountPaid = 12;
    sale.syncStatus = QStringLiteral("pending_master");
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(till.sales().insertSaleAtomic(sale, false));
    return sale;
}

int salesOn(PosDatabase& db)
{
    return db.writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM sales")).toInt();
}

// A master on a fixed port of 127.0.0.1 that can be unplugged and plugged in again, and a till
// that sold while it was away.
struct UnpluggedMaster {
    // Declared before the till, so it is destroyed after it.
    MeshStation master;
    // Held by pointer because the till can only be built once the master has started and returned
    // its port.
    std::unique_ptr<MeshStation> till;

    UnpluggedMaster()
    {
        till = std::make_unique<MeshStation>(MeshStation::tillOf(master.startMasterOnItsPort()));
        addProduct(*master.db, 9201, 10);
        addProduct(*till->db, 9201, 10);
        // Stops the server only: the master's database and mesh object stay, so startMasterServer
        // can bring the same master back. A test therefore begins with the master away.
        master.mesh->stopMasterServer();
    }
};

} // namespace

// Three sales wait on the till, one of which the master already has. A failed hand-over must leave
// them all pending, and the later reconnection must end with three on the master, not four.
TEST(LaneMasterCalls, SalesMadeWhileTheMasterWasAwayAreHandedOverOnceWhenItIsBack)
{
    UnpluggedMaster shop;
    PosDatabase& till = *shop.till->db;
    // Ten minutes back, so that sales spaced a minute apart still lie in the past.
    const QDateTime at = QDateTime::currentDateTime().addSecs(-600);
    const SaleOrder first = laneSale(till, QStringLiteral("TK-C02-2026-000101"), at);
    laneSale(till, QStringLiteral("TK-C02-2026-000102"), at.addSecs(60));
    laneSale(till, QStringLiteral("TK-C02-2026-000103"), at.addSecs(120));
    // The master stored the first one before the till heard its answer.
    ASSERT_TRUE(shop.master.db->sales().insertRemoteSaleFromLane(first, true).inserted);

    // Unreachable master: nothing is handed over and nothing is lost.
    shop.till->mesh->startClient(QStringLiteral("127.0.0.1"));
    // Zero is the number handed over; the three sales remain pending, including the one the master
    // already holds, since the till has not been told.
    EXPECT_EQ(shop.till->mesh->flushPendingMasterRelaySales(), 0);
    EXPECT_EQ(till.sales().getPendingMasterRelaySales().size(), 3);

    // Plugged in again: the reconnection hands the three over, each stored once on the master.
    shop.master.mesh->startMasterServer();
    ASSERT_TRUE(shop.master.mesh->isServerRunning());
    // The client was started while the master was away and is not started again: it has to
    // reconnect by itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shop.till->mesh->isClientConnected(); }, 10000));
    // Being connected does not mean the hand-over is finished, so the empty queue is awaited
    // before anything is counted.
    KAVRI_WAIT_TRUE(till.sales().getPendingMasterRelaySales().isEmpty(), 10000);
    EXPECT_EQ(salesOn(*shop.master.db), 3);
    // One unit each, the first counted once.
    EXPECT_DOUBLE_EQ(shop.master.db->writer()->scalar(QStringLiteral("SELECT stock_reel FROM products WHERE id = 9201")).toDouble(), 7);
    // The sale the master knew beforehand is marked like the other two, otherwise it would be sent
    // again on each flush.
    EXPECT_EQ(till.writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM sales WHERE sync_status = 'delegated_master'")).toInt(), 3);
    // Nothing left: a second hand-over sends nothing.
    EXPECT_EQ(shop.till->mesh->flushPendingMasterRelaySales(), 0);
    EXPECT_EQ(salesOn(*shop.master.db), 3);
    // The master itself never hands over.
    EXPECT_EQ(shop.master.mesh->flushPendingMasterRelaySales(), 0);
}

// Sales go over oldest first, and a refusal ends the pass: the second of three is made
// unacceptable, so the first arrives and the last two stay on the till in order.
TEST(LaneMasterCalls, TheHandOverStopsAtTheFirstSaleTheMasterRefuses)
{
    UnpluggedMaster shop;
    PosDatabase& till = *shop.till->db;
    const QDateTime at = QDateTime::currentDateTime().addSecs(-600);
    laneSale(till, QStringLiteral("TK-C02-2026-000201"), at);
    const SaleOrder broken = laneSale(till, QStringLiteral("TK-C02-2026-000202"), at.addSecs(60));
    const SaleOrder later = laneSale(till, QStringLiteral("TK-C02-2026-000203"), at.addSecs(120));
    // Changed in the till's table after the insert, so the stored row no longer matches the
    // `broken` object. The checks below therefore compare ids.
    till.writer()->execute(QStringLiteral("UPDATE sales SET local_ref = '' WHERE id = ?"), {broken.id});

    shop.master.mesh->startMasterServer();
    ASSERT_TRUE(shop.master.mesh->isServerRunning());
    shop.till->mesh->startClient(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shop.till->mesh->isClientConnected(); }, 10000));
    // Connecting starts the hand-over without an explicit flush; the single sale that arrives is
    // the one before the refused one.
    KAVRI_WAIT_EQ(salesOn(*shop.master.db), 1, 10000);
    // Asked again, the refused sale still blocks the ones after it.
    EXPECT_EQ(shop.till->mesh->flushPendingMasterRelaySales(), 0);
    const QList<SaleOrder> pending = till.sales().getPendingMasterRelaySales();
    ASSERT_EQ(pending.size(), 2);
    // The refused sale keeps its place at the head of the queue, with the later one behind it.
    EXPECT_EQ(pending.at(0).id, broken.id);
    EXPECT_EQ(pending.at(1).id, later.id);
    EXPECT_EQ(salesOn(*shop.master.db), 1);
}

// A flush requested while another is running must not send in parallel, yet the sale that prompted
// it must not be left behind either.
TEST(LaneMasterCalls, ASaleMadeDuringAHandOverIsHandedOverByOneMorePass)
{
    UnpluggedMaster shop;
    PosDatabase& till = *shop.till->db;
    shop.master.mesh->startMasterServer();
    ASSERT_TRUE(shop.master.mesh->isServerRunning());
    shop.till->mesh->startClient(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shop.till->mesh->isClientConnected(); }, 10000));

    const QDateTime at = QDateTime::currentDateTime().addSecs(-600);
    laneSale(till, QStringLiteral("TK-C02-2026-000301"), at);
    // Runs while the first sale is on its way: a checkout that asks for a hand-over too.
    std::optional<int> askedMeanwhile;
    // A zero timer fires as soon as the event loop runs, which happens while the flush below waits
    // for the master's answer.
    QTimer::singleShot(0, shop.till->mesh.get(), [&] {
        laneSale(till, QStringLiteral("TK-C02-2026-000302"), at.addSecs(60));
        askedMeanwhile = shop.till->mesh->flushPendingMasterRelaySales();
    });
    // Counts the first sale only; the one added meanwhile is not part of this result.
    EXPECT_EQ(shop.till->mesh->flushPendingMasterRelaySales(), 1);
    ASSERT_EQ(askedMeanwhile, 0);
    // No further flush is requested by the test: the second sale has to leave through the extra
    // pass.
    KAVRI_WAIT_TRUE(till.sales().getPendingMasterRelaySales().isEmpty(), 10000);
    EXPECT_EQ(salesOn(*shop.master.db), 2);
}

TEST(LaneMasterCalls, ATillVerifiesVouchersSharesParkedTicketsReportsItsShiftAndHandsOverRefunds)
{
    MeshStation master;
    MeshStation till(MeshStation::tillOf(master.startMaster()));
    ASSERT_NO_FATAL_FAILURE(connectBothSellingTea(master, till));

    // Vouchers: the master's row comes back, also with the reason it cannot be used.
    const QString code = master.db->sales().createStoreVoucher(20, QStringLiteral("Sara"), 0, std::nullopt, QString(), std::nullopt).code;
    // The leading space and lower case imitate a code typed by hand; it must still match the
    // stored one.
    const LaneMasterCalls::VoucherValidation valid = LaneMasterCalls::validateVoucherOnMaster(*till.mesh, QStringLiteral(" ") + code.toLower());
    EXPECT_TRUE(valid.valid);
    ASSERT_TRUE(valid.voucher.has_value());
    EXPECT_EQ(valid.voucher->value(QStringLiteral("code")).toString(), code);
    // Spends the full 20 directly on the master, leaving a voucher that exists but has nothing
    // left.
    ASSERT_TRUE(master.db->sales().redeemStoreVoucher(code, QStringLiteral("s-0"), 20).has_value());
    const LaneMasterCalls::VoucherValidation used = LaneMasterCalls::validateVoucherOnMaster(*till.mesh, code);
    EXPECT_FALSE(used.valid);
    EXPECT_FALSE(used.offline);
    EXPECT_EQ(used.error, QStringLiteral("Bon d'avoir déjà consommé."));
    // The row accompanies the refusal, so the caller can still show which voucher it was.
    EXPECT_TRUE(used.voucher.has_value());

    // The till's cash session, with its sales still waiting, reaches the master's live view.
    Shift shift;
    shift.id = QStringLiteral("shift-c02");
    shift.start_time = QDateTime::currentDateTime();
    shift.station_code = QStringLiteral("C02");
    EXPECT_TRUE(LaneMasterCalls::syncLocalShiftToMaster(*till.mesh, *till.db, shift));
    EXPECT_EQ(master.db->writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM shifts WHERE id = 'shift-c02'")).toInt(), 1);
    // A master has no master above it to report to, so the same call made from its side returns
    // false.
    EXPECT_FALSE(LaneMasterCalls::syncLocalShiftToMaster(*master.mesh, *master.db, shift));

    // A parked ticket shared by this till is taken up once.
    EXPECT_TRUE(LaneMasterCalls::pushSharedParkedOrder(*till.mesh, {{QStringLiteral("id"), QStringLiteral("p-7")}, {QStringLiteral("items_json"), QStringLiteral("[]")}}));
    const QList<QVariantMap> parked = LaneMasterCalls::fetchSharedParkedOrders(*till.mesh);
    ASSERT_EQ(parked.size(), 1);
    EXPECT_EQ(parked.first().value(QStringLiteral("id")).toString(), QStringLiteral("p-7"));
    EXPECT_TRUE(LaneMasterCalls::claimSharedParkedOrder(*till.mesh, QStringLiteral("p-7")).has_value());
    // The first claim removed the ticket, so a second one comes back empty instead of handing it
    // out twice.
    EXPECT_FALSE(LaneMasterCalls::claimSharedParkedOrder(*till.mesh, QStringLiteral("p-7")).has_value());

    // A refund handed over twice (its first answer lost) is stored once and marked both times.
    SaleOrder sold;
    sold.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    sold.localRef = QStringLiteral("TK-C02-2026-000500");
    sold.createdAt = QDateTime::currentDateTime();
    sold.cashierName = QStringLiteral("Sara");
    sold.items << CartItem(till.db->catalog().getProductById(9201).value(), 2);
    sold.totalTtc = 24;
    sold.cashAmount = 24;
    sold.amountPaid = 24;
    // The original sale goes to the master alone. The till lacks it and has to name it by
    // reference when submitting the refund. The master's stock falls from 10 to 8.
    ASSERT_TRUE(master.db->sales().insertRemoteSaleFromLane(sold, true).inserted);
    SaleOrder refund = sold;
    refund.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    refund.localRef = QStringLiteral("AV-") + sold.localRef;
    refund.items = {CartItem(till.db->catalog().getProductById(9201).value(), 1)};
    // The amounts are negative while the refunded item keeps a positive quantity: one unit at 12
    // gives -12.
    refund.totalTtc = -12;
    refund.cashAmount = -12;
    refund.amountPaid = -12;
    refund.syncStatus = QStringLiteral("pending_master");
    ASSERT_TRUE(till.db->sales().insertSaleAtomic(refund, false));
    const LaneMasterCalls::RefundSubmission first = LaneMasterCalls::submitRefundToMaster(*till.mesh, *till.db, refund, sold.localRef);
    EXPECT_TRUE(first.success) << first.error.value_or(QString()).toStdString();
    EXPECT_TRUE(LaneMasterCalls::submitRefundToMaster(*till.mesh, *till.db, refund, sold.localRef).success);
    EXPECT_EQ(master.db->writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM sales WHERE local_ref LIKE 'AV-%'")).toInt(), 1);
    // 10 - 2 sold + 1 returned = 9. Taking the refund twice would give 10.
    EXPECT_DOUBLE_EQ(master.db->writer()->scalar(QStringLiteral("SELECT stock_reel FROM products WHERE id = 9201")).toDouble(), 9);
    EXPECT_EQ(till.db->writer()->scalar(QStringLiteral("SELECT sync_status FROM sales WHERE id = ?"), {refund.id}).toString(), QStringLiteral("delegated_master"));
    // More than was sold: the master's reason comes back.
    SaleOrder tooMuch = refund;
    tooMuch.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The suffix gives this refund a reference of its own, so it is not mistaken for a repeat of
    // the first.
    tooMuch.localRef = QStringLiteral("AV-") + sold.localRef + QStringLiteral("-R2");
    // Two units were sold and one has been returned, so asking for two exceeds the one that is
    // left.
    tooMuch.items = {CartItem(till.db->catalog().getProductById(9201).value(), 2)};
    const LaneMasterCalls::RefundSubmission refused = LaneMasterCalls::submitRefundToMaster(*till.mesh, *till.db, tooMuch, sold.localRef);
    EXPECT_FALSE(refused.success);
    EXPECT_FALSE(refused.offline);
    EXPECT_EQ(refused.error, QStringLiteral("Article \"Thé\" déjà remboursé sur une autre caisse (reste 1)."));

    master.mesh->stopMasterServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !till.mesh->isClientConnected(); }, 5000));
    const LaneMasterCalls::VoucherValidation offline = LaneMasterCalls::validateVoucherOnMaster(*till.mesh, code);
    EXPECT_TRUE(offline.offline);
    EXPECT_EQ(offline.error, QStringLiteral("Caisse Principale (Hub) inaccessible pour vérifier le bon."));
    // An unreachable master yields an empty list, which the caller cannot tell from a master with
    // no parked tickets.
    EXPECT_TRUE(LaneMasterCalls::fetchSharedParkedOrders(*till.mesh).isEmpty());
    const LaneMasterCalls::RefundSubmission away = LaneMasterCalls::submitRefundToMaster(*till.mesh, *till.db, tooMuch, sold.localRef);
    EXPECT_TRUE(away.offline);
    EXPECT_EQ(away.error, QStringLiteral("Hub Master hors-ligne."));
}

// The master tells every till that a shared ticket was taken, the till that took it too. Its
// copy, kept until the ticket is opened in its cart, is then the only one: the notice leaves it.
TEST(LaneMasterCalls, TheMastersNoticeOfAClaimLeavesTheClaimingTillsCopy)
{
    MeshStation master;
    const quint16 port = master.startMaster();
    MasterRelay relay(port);
    MeshStation till(MeshStation::tillOf(port));
    // Lets the till act on the master's events; without it no notice would touch its parked
    // tickets and the test would prove nothing.
    MeshEventApplier::installOn(*till.mesh);
    till.mesh->startClient(QStringLiteral("127.0.0.1:%1").arg(relay.server.serverPort()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return till.mesh->isClientConnected(); }, 5000));
    // Written straight to the master's store rather than shared by the till, so the till's copy
    // comes from the claim.
    master.db->sales().upsertParkedOrderRaw({{QStringLiteral("id"), QStringLiteral("p-8")}, {QStringLiteral("items_json"), QStringLiteral("[]")}});
    // A ticket the master deletes after the claim: its notice comes after the claim's.
    till.db->sales().upsertParkedOrderRaw({{QStringLiteral("id"), QStringLiteral("marker")}, {QStringLiteral("items_json"), QStringLiteral("[]")}});

    // The notice travels on the event link, the answer on its own connection: it may come last.
    relay.holdingEvents = true;
    const std::optional<QVariantMap> claimed = LaneMasterCalls::claimSharedParkedOrder(*till.mesh, QStringLiteral("p-8"));
    ASSERT_TRUE(claimed.has_value());
    // Must precede the release: the notice has to meet a copy already kept as claimed, which is
    // the case under test.
    till.db->sales().keepClaimedParkedOrder(*claimed);
    relay.releaseEvents();
    // Sent after the held events on the same link, so once the marker disappears the till has
    // already dealt with the claim's notice. That gives the test something to wait for when the
    // expected outcome is that nothing changes.
    master.mesh->broadcastEvent(QStringLiteral("PARKED_ORDERS_UPDATED"), QVariantMap {{QStringLiteral("deleted_id"), QStringLiteral("marker")}});
    const auto heldByTill = [&](const QString& id) {
        for (const QVariantMap& row : till.db->sales().getParkedOrders())
            if (row.value(QStringLiteral("id")).toString() == id)
                return true;
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !heldByTill(QStringLiteral("marker")); }, 5000));
    EXPECT_TRUE(heldByTill(QStringLiteral("p-8")));

    // Taken up here, it is gone, and a late notice finds nothing to drop.
    EXPECT_TRUE(till.db->sales().claimParkedOrder(QStringLiteral("p-8")).has_value());
    EXPECT_FALSE(heldByTill(QStringLiteral("p-8")));
}

// A till that does not hold the ticket learns from the master which sold line each earlier
// refund gave back: counted by article alone, the refund dialog would take a refunded
// half-price unit off the full-price line and offer the half-price unit again.
TEST(LaneMasterCalls, ALookupTellsWhichSoldLinesWereAlreadyRefunded)
{
    MeshStation master;
    MeshStation till(MeshStation::tillOf(master.startMaster()));
    ASSERT_NO_FATAL_FAILURE(connectBothSellingTea(master, till));

    const Product tea = master.db->catalog().getProductById(9201).value();
    CartItem::Init half;
    // Half of the usual 12, which makes this a different line from the full-price tea although the
    // article is the same.
    half.customUnitPriceTtc = 6;
    SaleOrder sale;
    sale.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    sale.localRef = QStringLiteral("TK-C03-2026-000005");
    sale.createdAt = QDateTime::currentDateTime();
    sale.cashierName = QStringLiteral("Sara");
    sale.items << CartItem(tea, 1) << CartItem(tea, 1, half);
    // 12 + 6 = 18 with tax, that is 15 before tax and 3 of tax.
    sale.totalTtc = sale.cashAmount = sale.amountPaid = 18;
    sale.totalHt = 15;
    sale.totalVat = 3;
    ASSERT_TRUE(master.db->sales().insertSaleAtomic(sale, false));
    // Refunds the half-price line only, for 6. Both the sale and its refund exist on the master
    // alone, so the till has to ask for them.
    master.db->sales().createRefundSale(sale, {CartItem(tea, 1, half)}, 6, QStringLiteral("x"), QStringLiteral("cash"), QStringLiteral("Sara"), true);

    const std::optional<LaneMasterCalls::RemoteSaleLookup> found = LaneMasterCalls::lookupRemoteSaleByRef(*till.mesh, sale.localRef);
    ASSERT_TRUE(found.has_value());
    // By article the answer is just one unit of 9201, which does not say whether the 12 or the 6
    // line was refunded.
    EXPECT_DOUBLE_EQ(found->refundedQtyByProduct.value(9201), 1);
    // The key is built from an item with the same custom price. Comparing the whole hash also
    // proves that the full-price line has no entry.
    const QHash<QString, double> expected {{RefundLines::keyOf(CartItem(tea, 1, half)), 1.0}};
    EXPECT_EQ(found->refundedQtyByLine, expected);
}
