/*
 * Checks the payment of a table from a waiter's tablet, from the request to the sale, stock, cash
 * session, receipt and freed table. Each test starts on a master where t-1 holds an unpaid order,
 * and may call `start` again to get a fresh master with other preferences. The order's version
 * ties the steps together: each save returns one, and a payment or save that names an outdated one
 * is refused. Payments go through `pay`, except where two sockets must overlap. Most results are
 * checked twice, in the answer the tablet gets and in what the master stored.
 */
#include "waiter_test_support.h"

#include <QPromise>

#include "test_support.h"

#include "app/models/shift.h"
#include "core/database/catalog_store.h"
#include "core/database/hospitality_store.h"
#include "core/database/sales_store.h"
#include "core/database/shifts_store.h"

namespace {

// A restaurant whose waiters may take payment, with an open cash session and one table holding
// two tajines (80.00 each, 10 in stock).
struct PayingMaster : ::testing::Test {
    // Held by pointer because `start` replaces the whole master, database included, when a test
    // needs other preferences.
    std::unique_ptr<WaiterMaster> master;
    QByteArray tablet;
    QByteArray session;
    // The version of the order as the tablet last saw it in `start`. It is not updated by later
    // saves, so a test that saves again must take the new one from that answer.
    qint64 version = 0;

    void SetUp() override { start({}); }

    // Takes the preferences by value and sets the two payment ones over them, so a caller names
    // only what differs. It returns void because GoogleTest's ASSERT macros need that.
    void start(QVariantMap preferences)
    {
        preferences.insert(QStringLiteral("pos_waiter_pay_enabled"), true);
        preferences.insert(QStringLiteral("pos_waiter_pay_allow_all_waiters"), true);
        master = std::make_unique<WaiterMaster>(preferences);
        master->addUser(10, QStringLiteral("Amine"), QStringLiteral("1111"));
        master->addTable(QStringLiteral("t-1"), QStringLiteral("T1"));
        master->addProduct(501, QStringLiteral("Tajine"), 80, 10);
        // The cash session must be open before a payment: the sale's cash is added to its
        // `total_cash_sales`.
        Shift shift;
        shift.id = QStringLiteral("shift-1");
        shift.start_time = QDateTime::currentDateTime();
        shift.status = QStringLiteral("open");
        master->db().shifts().insertShift(shift);
        tablet = master->lease();
        session = master->login(tablet, QStringLiteral("1111"));
        // The order is saved but not sent to the kitchen; payment does not require it to have
        // been.
        const RawAnswer saved = master->call("/api/waiter/table/items",
            {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("items"), QVariantList {WaiterMaster::line(501, 2)}}}, tablet, session);
        ASSERT_EQ(saved.status, 200) << saved.body.toStdString();
        version = saved.json().value(QStringLiteral("tab_version")).toLongLong();
    }

    // Sets the table to t-1 whatever the body holds. With no key the header is left out
    // altogether, so the request cannot be recognised as a repeat.
    RawAnswer pay(QVariantMap body, const QByteArray& key = {})
    {
        body.insert(QStringLiteral("table_id"), QStringLiteral("t-1"));
        QList<QPair<QByteArray, QByteArray>> headers;
        if (!key.isEmpty())
            headers.append({"X-Idempotency-Key", key});
        return master->call("/api/waiter/tables/pay", body, tablet, session, headers);
    }
    qint64 sales() { return master->count(QStringLiteral("SELECT COUNT(*) FROM sales")); }

    // A pool game on T1 at 60 an hour, started `minutesAgo`, stored on the master.
    BilliardSession poolGameOnT1(const QString& id, qint64 minutesAgo, std::optional<qint64> pausedAfterMinutes = std::nullopt)
    {
        BilliardSession game;
        game.id = id;
        game.tableId = QStringLiteral("t-1");
        game.tableName = QStringLiteral("T1");
        game.tableKind = TableKind::billiardPool;
        // Start and pause are set back from now. With 90 and 30, the game started 90 minutes ago
        // and was paused 60 minutes ago, after 30 minutes of play.
        game.startedAt = QDateTime::currentDateTime().addSecs(-60 * minutesAgo);
        if (pausedAfterMinutes) {
            game.status = BilliardSessionStatus::paused;
            game.pausedAt = game.startedAt.addSecs(60 * *pausedAfterMinutes);
        }
        // 60 an hour is 1.00 a minute, so an amount reads directly as minutes played.
        game.hourlyRate = 60;
        master->db().hospitality().saveBilliardSession(game);
        // Returned as it was saved, so that a test can compare the stored end with this exact
        // pause time.
        return game;
    }
};

} // namespace

TEST_F(PayingMaster, ACashPaymentIsOneSaleOneStockMoveWithItsChangeAndFreesTheTable)
{
    // 200 handed over for 2 x 80 = 160 leaves 40 of change.
    const RawAnswer paid = pay({{QStringLiteral("amount_paid"), 200}, {QStringLiteral("base_version"), version}}, "pay-1");
    ASSERT_EQ(paid.status, 200) << paid.body.toStdString();
    const QVariantMap answer = paid.json();
    EXPECT_DOUBLE_EQ(answer.value(QStringLiteral("total_ttc")).toDouble(), 160.0);
    EXPECT_DOUBLE_EQ(answer.value(QStringLiteral("change_due")).toDouble(), 40.0);
    EXPECT_EQ(answer.value(QStringLiteral("waiter_name")).toString(), QStringLiteral("Amine"));
    EXPECT_TRUE(answer.value(QStringLiteral("local_ref")).toString().startsWith(QStringLiteral("TK-")));
    EXPECT_EQ(answer.value(QStringLiteral("table_status")).toString(), QStringLiteral("free"));
    EXPECT_EQ(sales(), 1);
    EXPECT_DOUBLE_EQ(master->stockOf(501), 8.0);
    // The change is stored with the sale, so the receipt prints it.
    EXPECT_DOUBLE_EQ(master->db().writer()->scalar(QStringLiteral("SELECT change_given FROM sales")).toDouble(), 40.0);
    ASSERT_EQ(master->receipts.size(), 1);
    EXPECT_DOUBLE_EQ(master->receipts.first().changeGiven, 40.0);
    // The cash session grows by the 160 that stays in the drawer, not by the 200 handed over.
    EXPECT_DOUBLE_EQ(master->db().writer()->scalar(QStringLiteral("SELECT total_cash_sales FROM shifts")).toDouble(), 160.0);
    EXPECT_FALSE(master->db().hospitality().getOpenOrderTabForTable(QStringLiteral("t-1")));
    EXPECT_EQ(master->db().hospitality().getTable(QStringLiteral("t-1"))->status, TableStatus::free);

    // The same request again replays the first payment; another payer of the gone tab is told
    // the table moved on. Neither writes a sale.
    const RawAnswer replay = pay({{QStringLiteral("amount_paid"), 200}, {QStringLiteral("base_version"), version}}, "pay-1");
    // The order is gone by now, so without the matching key this request would be refused like
    // pay-2 below. The same `sale_id` shows that the stored answer came back.
    EXPECT_EQ(replay.json().value(QStringLiteral("sale_id")), answer.value(QStringLiteral("sale_id")));
    const RawAnswer late = pay({{QStringLiteral("payment_method"), QStringLiteral("card")}, {QStringLiteral("base_version"), version}}, "pay-2");
    EXPECT_EQ(late.status, 409);
    EXPECT_EQ(late.json().value(QStringLiteral("error_code")).toString(), QStringLiteral("TABLE_MODIFIED"));
    EXPECT_EQ(sales(), 1);
    EXPECT_DOUBLE_EQ(master->stockOf(501), 8.0);
}

// A tablet still showing the paid party's check (its Wi-Fi out meanwhile) saves over the next
// party's: a new check's version starts again lower than the one it saw, and its dishes would be
// added to the new party's bill, to be cooked and paid a second time.
TEST_F(PayingMaster, AStaleSaveOfAPaidCheckPutsNothingOnTheNextPartysCheck)
{
    // The base version is left out when there is none, as for a tablet opening a new check.
    const auto save = [&](const QVariantList& items, std::optional<qint64> base) {
        QVariantMap body {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("items"), items}};
        if (base)
            body.insert(QStringLiteral("base_version"), *base);
        return master->call("/api/waiter/table/items", body, tablet, session);
    };
    // The list sent replaces the stored one: three tajines in place of two, hence the 240 paid
    // below. The extra save also raises the version, which the test needs to get above the next
    // party's.
    const RawAnswer more = save({WaiterMaster::line(501, 3)}, version);
    ASSERT_EQ(more.status, 200) << more.body.toStdString();
    const qint64 seen = more.json().value(QStringLiteral("tab_version")).toLongLong();
    ASSERT_EQ(pay({{QStringLiteral("amount_paid"), 240}, {QStringLiteral("base_version"), seen}}).status, 200);

    const RawAnswer next = save({WaiterMaster::line(501, 1)}, std::nullopt);
    ASSERT_EQ(next.status, 200) << next.body.toStdString();
    // This is what makes the case hard, so it is asserted first: a test that only refused versions
    // lower than the stored one would let the stale save through. The version must match, not just
    // be high enough.
    ASSERT_LT(next.json().value(QStringLiteral("tab_version")).toLongLong(), seen);

    const RawAnswer stale = save({WaiterMaster::line(501, 3), WaiterMaster::line(501, 1)}, seen);
    EXPECT_EQ(stale.status, 409) << stale.body.toStdString();
    EXPECT_EQ(stale.json().value(QStringLiteral("error_code")).toString(), QStringLiteral("TABLE_MODIFIED"));
    const std::optional<QVariantMap> stored = master->db().hospitality().getOpenOrderTabForTable(QStringLiteral("t-1"));
    ASSERT_TRUE(stored);
    // The lines are kept as JSON text inside the order, so they are parsed to be counted.
    const QVariantList lines = JsonText::parse(stored->value(QStringLiteral("items_json")).toString().toUtf8()).toList();
    // One line of quantity 1 is the next party's own order; three more tajines would mean that the
    // stale save was merged in.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_DOUBLE_EQ(lines.first().toMap().value(QStringLiteral("quantity")).toDouble(), 1);
}

// Another waiter's table, paid from a tablet under the PIN of a colleague who may open every
// table but not take payment: where any waiter may take payment, that PIN opens the table.
TEST_F(PayingMaster, ASupervisorsPinOpensAnotherWaitersTableToItsPayment)
{
    // Starts over in the mode where other waiters' tables are locked. The later steps use the new
    // master's tablet, session and version.
    start({{QStringLiteral("pos_waiter_table_access_mode"), QStringLiteral("visibleLocked")}});
    PosPermissions allTables = PosPermissions::cashier();
    allTables.accessAllTables = true;
    master->addUser(12, QStringLiteral("Nadia"), QStringLiteral("2468"), QStringLiteral("waiter"), allTables);
    // Gives the table to a waiter other than the session's. Only the table's row changes, so the
    // order keeps the version seen and the refusal can be about the owner alone.
    master->db().writer()->execute(QStringLiteral("UPDATE restaurant_tables SET active_waiter_id = 77, waiter_name = 'Youssef' WHERE id = 't-1'"));
    const RawAnswer locked = pay({{QStringLiteral("amount_paid"), 200}, {QStringLiteral("base_version"), version}});
    ASSERT_EQ(locked.status, 403) << locked.body.toStdString();
    EXPECT_EQ(locked.json().value(QStringLiteral("error_code")).toString(), QStringLiteral("TABLE_LOCKED_OTHER_WAITER"));
    // The same payment with the colleague's PIN added, so the PIN is the only difference between
    // the refusal and the sale.
    const RawAnswer paid = pay({{QStringLiteral("amount_paid"), 200}, {QStringLiteral("base_version"), version}, {QStringLiteral("supervisor_pin"), QStringLiteral("2468")}});
    ASSERT_EQ(paid.status, 200) << paid.body.toStdString();
    EXPECT_EQ(sales(), 1);
}

// Once the sale is written the waiter is told it was, whatever fails after it.
TEST_F(PayingMaster, AFailureAfterTheSaleIsWrittenStillAnswersThatTheTableIsPaid)
{
    // With its table renamed, whatever touches the kitchen orders after the sale fails.
    master->db().writer()->execute(QStringLiteral("ALTER TABLE kitchen_orders RENAME TO kitchen_orders_gone"));
    // The second failure: the answer cannot be stored for replay. The payment below carries a key,
    // because only then is there an answer to store.
    master->db().writer()->execute(
        QStringLiteral("CREATE TRIGGER no_answer BEFORE INSERT ON idempotency_keys BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
    const RawAnswer paid = pay({{QStringLiteral("amount_paid"), 160}, {QStringLiteral("base_version"), version}}, "pay-after");
    ASSERT_EQ(paid.status, 200) << paid.body.toStdString();
    EXPECT_TRUE(paid.json().value(QStringLiteral("success")).toBool());
    // The answer must name the sale really written, so that the tablet can refer to it despite the
    // failures.
    EXPECT_EQ(paid.json().value(QStringLiteral("sale_id")).toString(),
              master->db().writer()->scalar(QStringLiteral("SELECT id FROM sales")).toString());
    EXPECT_EQ(sales(), 1);
}

TEST_F(PayingMaster, ASecondPayerWhileTheFirstWaitsForThePrinterGetsTheConflictAnswer)
{
    // Builds the HTTP request by hand, so that both payments run on sockets of the test's own and
    // can be open at once. Both name the same version; the second is thus refused because the
    // table is busy, not because its view is old.
    const auto request = [&](const QByteArray& key) {
        const QByteArray body = JsonText::write(QVariantMap {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("base_version"), version}});
        return "POST /api/waiter/tables/pay HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + tablet + "\r\nX-Kavri-Waiter-Session: " + session
            + "\r\nX-Idempotency-Key: " + key + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    };
    QTcpSocket first;
    QTcpSocket second;
    QByteArray firstAnswer;
    QByteArray secondAnswer;
    // An answer may arrive in several pieces, so each is appended.
    QObject::connect(&first, &QTcpSocket::readyRead, [&] { firstAnswer += first.readAll(); });
    QObject::connect(&second, &QTcpSocket::readyRead, [&] { secondAnswer += second.readAll(); });
    QObject::connect(&second, &QTcpSocket::connected, [&] { second.write(request("pay-b")); });

    // The receipt printer of the first payment answers only once the second payer, who comes
    // while the first waits for it, has had its answer.
    QPromise<PrinterResult> printer;
    // The master closes the connection once it has answered, so this end of the second payer
    // releases the printer. If the second payment waited for the first, neither would finish and
    // the wait below would run out.
    QObject::connect(&second, &QTcpSocket::disconnected, [&] {
        printer.addResult(PrinterResult::ok(QStringLiteral("Ticket imprimé sur la caisse.")));
        printer.finish();
    });
    // Changes the printing alone: the current services are copied, one is replaced and the whole
    // set is put back.
    WaiterStation& station = WaiterStation::of(*master->station.mesh);
    WaiterStation::Services services = station.services();
    services.printReceipt = [&](const SaleOrder&) {
        printer.start();
        // The second payer connects from inside the first one's printing, which makes the overlap
        // certain instead of a matter of timing.
        second.connectToHost(QHostAddress::LocalHost, master->port);
        return printer.future();
    };
    station.setServices(services);

    first.connectToHost(QHostAddress::LocalHost, master->port);
    ASSERT_TRUE(first.waitForConnected(5000));
    first.write(request("pay-a"));
    // Both sockets live in this thread, so the wait has to keep the event loop turning for the
    // signals above to fire. It ends when both connections are closed.
    KAVRI_WAIT_TRUE(first.state() == QAbstractSocket::UnconnectedState && second.state() == QAbstractSocket::UnconnectedState, 10000);

    EXPECT_TRUE(firstAnswer.startsWith("HTTP/1.1 200")) << firstAnswer.toStdString();
    EXPECT_TRUE(secondAnswer.startsWith("HTTP/1.1 409")) << secondAnswer.toStdString();
    EXPECT_TRUE(secondAnswer.contains("TABLE_BUSY"));
    EXPECT_EQ(sales(), 1);
    EXPECT_DOUBLE_EQ(master->stockOf(501), 8.0);
}

TEST_F(PayingMaster, ATabChangedAfterItWasValuedIsNotPaidAndNothingIsWritten)
{
    // The store's own check, as a second station writing between the valuation and the write.
    HospitalityStore::WaiterTablePayment write;
    // Only what the check needs is filled in. The expected version is one below the stored one, so
    // the write must stop before this sale without lines is stored.
    write.sale.id = QStringLiteral("sale-x");
    write.sale.createdAt = QDateTime::currentDateTime();
    write.tableId = QStringLiteral("t-1");
    write.expectedTabVersion = version - 1;
    // Called on the store directly, past the route's own version check, to show that the write
    // itself repeats it.
    EXPECT_THROW(master->db().hospitality().settleWaiterPaymentAtomic(write), OpenTabChangedError);
    EXPECT_EQ(sales(), 0);
    EXPECT_TRUE(master->db().hospitality().getOpenOrderTabForTable(QStringLiteral("t-1")));
    // Another tablet adds a line: a payment against the version seen before is refused.
    const RawAnswer added = master->call("/api/waiter/table/items",
        {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("base_version"), version},
            {QStringLiteral("items"), QVariantList {WaiterMaster::line(501, 3)}}},
        tablet, session);
    ASSERT_EQ(added.status, 200);
    const RawAnswer stale = pay({{QStringLiteral("base_version"), version}});
    EXPECT_EQ(stale.status, 409);
    // The refusal carries the current version, one higher after the one save, so that the tablet
    // knows what to catch up with.
    EXPECT_EQ(stale.json().value(QStringLiteral("tab_version")).toLongLong(), version + 1);
    EXPECT_EQ(sales(), 0);
}

TEST_F(PayingMaster, CardAndSplitTenders)
{
    struct Case {
        QVariantMap body;
        int status;
        QString code;
        QString message;
    };
    // Against a total of 160: a card part of 170, cash of 99.99, a method that is not enabled, and
    // an amount sent as text. The last would be enough if it were read as a number, so it is
    // refused for its type.
    for (const Case& c : QList<Case> {
             {{{QStringLiteral("payment_method"), QStringLiteral("split")}, {QStringLiteral("cash_amount"), 0}, {QStringLiteral("card_amount"), 170}}, 400,
                 QStringLiteral("INVALID_CARD_AMOUNT"), QStringLiteral("Le montant carte ne peut pas dépasser le total TTC de la note.")},
             {{{QStringLiteral("amount_paid"), 99.99}}, 400, QStringLiteral("INSUFFICIENT_AMOUNT"), QStringLiteral("Montant espèces insuffisant (99.99 / 160.00 DH).")},
             {{{QStringLiteral("payment_method"), QStringLiteral("mealVoucher")}}, 403, QStringLiteral("PAYMENT_METHOD_DISABLED"),
                 QStringLiteral("Ce moyen de paiement (mealvoucher) n'est pas autorisé sur Kavri Waiter.")},
             {{{QStringLiteral("amount_paid"), QStringLiteral("200")}}, 400, QStringLiteral("INVALID_AMOUNT"),
                 QStringLiteral("Montant invalide : les montants doivent être des nombres.")},
         }) {
        const RawAnswer refused = pay(c.body);
        EXPECT_EQ(refused.status, c.status) << c.message.toStdString();
        EXPECT_EQ(refused.json().value(QStringLiteral("error_code")).toString(), c.code);
        EXPECT_EQ(refused.json().value(QStringLiteral("message")).toString(), c.message);
    }
    // The refusals share one order and must leave it untouched, since the split payment below
    // still has to find it open.
    EXPECT_EQ(sales(), 0);

    // A mixed payment without the terminal's authorisation is kept for checking.
    const RawAnswer split = pay({{QStringLiteral("payment_method"), QStringLiteral("Mixed")}, {QStringLiteral("cash_amount"), 90}, {QStringLiteral("card_amount"), 80}});
    // Mixed is accepted as another word for split, whatever its capital.
    ASSERT_EQ(split.status, 200) << split.body.toStdString();
    // 90 in cash and 80 by card make 170 for a bill of 160. The card part is taken whole, so the
    // cash kept is 160 - 80 = 80 and the change is 90 - 80 = 10.
    EXPECT_DOUBLE_EQ(split.json().value(QStringLiteral("cash_amount")).toDouble(), 80.0);
    EXPECT_DOUBLE_EQ(split.json().value(QStringLiteral("change_due")).toDouble(), 10.0);
    EXPECT_TRUE(split.json().value(QStringLiteral("card_reconciliation_required")).toBool());
    const QVariantMap row = master->db().writer()->query(QStringLiteral("SELECT * FROM sales")).first();
    // The need for checking is stored with the sale as well as told to the tablet, while the
    // authorisation number stays null rather than empty.
    EXPECT_TRUE(row.value(QStringLiteral("payment_meta_json")).toString().contains(QStringLiteral("card_reconciliation_required")));
    EXPECT_TRUE(row.value(QStringLiteral("tpe_auth_number")).isNull());
}

TEST_F(PayingMaster, ACardAuthorisationIsKeptAndLeisureTimeTakesTheDineInRate)
{
    start({{QStringLiteral("pos_use_service_channel_vat"), true}, {QStringLiteral("pos_dine_in_vat_rate"), 10.0}});
    poolGameOnT1(QStringLiteral("b-1"), 60);

    // The amount of 1 is far below the bill but does not count for a card, which is charged the
    // full total, as checked below.
    const RawAnswer paid = pay({{QStringLiteral("payment_method"), QStringLiteral("card")}, {QStringLiteral("amount_paid"), 1},
        {QStringLiteral("tpe_auth_number"), QStringLiteral("A12345")}});
    ASSERT_EQ(paid.status, 200) << paid.body.toStdString();
    EXPECT_TRUE(paid.json().value(QStringLiteral("billiard_settled")).toBool());
    const double billiard = paid.json().value(QStringLiteral("billiard_amount")).toDouble();
    // The game is still running, so its amount depends on the moment of payment; only its being
    // above zero is certain.
    EXPECT_GT(billiard, 0.0);
    EXPECT_DOUBLE_EQ(paid.json().value(QStringLiteral("card_amount")).toDouble(), paid.json().value(QStringLiteral("total_ttc")).toDouble());
    EXPECT_FALSE(paid.json().value(QStringLiteral("card_reconciliation_required")).toBool());
    const SaleOrder sale = master->db().sales().getSaleByRefOrBarcode(paid.json().value(QStringLiteral("local_ref")).toString()).value();
    EXPECT_EQ(sale.tpeAuthNumber.value_or(QString()), QStringLiteral("A12345"));
    // The game's time is sold as a line under the product id -900001, which is how it is told from
    // the dishes.
    const auto leisure = std::find_if(sale.items.cbegin(), sale.items.cend(), [](const CartItem& line) { return line.product.id == -900001; });
    ASSERT_NE(leisure, sale.items.cend());
    EXPECT_DOUBLE_EQ(leisure->product.vatRate, 10.0);
    EXPECT_EQ(leisure->product.ref, QStringLiteral("BILLARD-T1"));
    EXPECT_FALSE(master->db().hospitality().getOpenBilliardSessionForTable(QStringLiteral("t-1")));
}

// The rate is never the tablet's: a line the till stored keeps the rate the till gave it, and a
// line the tablet adds takes the dine-in channel's, as the till's own would.
TEST_F(PayingMaster, ATabletsSaveKeepsTheTillsRatesAndItsNewLinesTakeTheDineInRate)
{
    start({{QStringLiteral("pos_use_service_channel_vat"), true}, {QStringLiteral("pos_dine_in_vat_rate"), 20.0}});
    std::optional<QVariantMap> tab = master->db().hospitality().getOpenOrderTabForTable(QStringLiteral("t-1"));
    ASSERT_TRUE(tab);
    CartItem::Init till;
    // 5 differs from the dine-in rate of 20 set above, so each line's rate shows where it came
    // from. The fixed line id lets the tablet's save be matched to this line.
    till.vatRateOverride = 5.0;
    till.lineId = QStringLiteral("l-till");
    tab->insert(QStringLiteral("items_json"), CartItem::encodeLineList({CartItem(master->db().catalog().getProductById(501).value(), 1, till)}));
    master->db().hospitality().saveOpenOrderTab(*tab);
    // Read again after the save, so that the tablet's request names the version now stored.
    tab = master->db().hospitality().getOpenOrderTabForTable(QStringLiteral("t-1"));
    // The first line returns under the till's id and the second has none, which makes it new.
    // Neither is given a rate.
    const RawAnswer saved = master->call("/api/waiter/table/items",
        {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("base_version"), tab->value(QStringLiteral("tab_version"))},
            {QStringLiteral("items"), QVariantList {WaiterMaster::line(501, 1, 80, QStringLiteral("l-till")), WaiterMaster::line(501, 1)}}},
        tablet, session);
    ASSERT_EQ(saved.status, 200) << saved.body.toStdString();

    const RawAnswer paid = pay({{QStringLiteral("amount_paid"), 160}, {QStringLiteral("base_version"), saved.json().value(QStringLiteral("tab_version"))}});
    ASSERT_EQ(paid.status, 200) << paid.body.toStdString();
    const SaleOrder sale = master->db().sales().getSaleByRefOrBarcode(paid.json().value(QStringLiteral("local_ref")).toString()).value();
    ASSERT_EQ(sale.items.size(), 2);
    EXPECT_DOUBLE_EQ(sale.items[0].effectiveVatRate(), 5.0);
    EXPECT_DOUBLE_EQ(sale.items[1].effectiveVatRate(), 20.0);
    // From prices with tax included: 80 - 80 / 1.05 = 3.81 and 80 - 80 / 1.2 = 13.33, together
    // 17.14. The tolerance leaves room for rounding each line to the cent.
    EXPECT_NEAR(sale.totalVat, (80 - 80 / 1.05) + (80 - 80 / 1.2), 0.011);
}

// Paid from a tablet during its pause, the game ended at its pause: the report counts the
// time played, not the pause.
TEST_F(PayingMaster, AGamePaidDuringAPauseEndsAtItsPause)
{
    const BilliardSession pausedGame = poolGameOnT1(QStringLiteral("b-2"), 90, 30);

    // The 500 covers the dishes and the game, 160 + 30 = 190, with room to spare.
    const RawAnswer paid = pay({{QStringLiteral("payment_method"), QStringLiteral("cash")}, {QStringLiteral("amount_paid"), 500}});
    ASSERT_EQ(paid.status, 200) << paid.body.toStdString();
    // 30 minutes at 60 an hour. Counted up to the payment, the game would have cost about 90.
    EXPECT_DOUBLE_EQ(paid.json().value(QStringLiteral("billiard_amount")).toDouble(), 30.0);
    // Read from the table itself, since a billed game is no longer an open one.
    const BilliardSession billed = BilliardSession::fromMap(
        master->db().writer()->query(QStringLiteral("SELECT * FROM billiard_sessions WHERE id = 'b-2'")).first());
    EXPECT_EQ(billed.status, BilliardSessionStatus::billed);
    EXPECT_EQ(billed.endedAt, pausedGame.pausedAt);
    EXPECT_EQ(billed.billableMinutes(), 30);
}

// A till took part of the check in equal shares or a free amount: the tablet's payment of the
// table takes what is left, and its ticket deducts the parts, so that the tickets of the check
// add up to the check.
TEST_F(PayingMaster, APartAlreadyPaidAtTheTillIsNotChargedAgain)
{
    struct Case {
        const char* name;
        QVariantMap body;
        double cash;
        double card;
    };
    // Each case pays the 160 - 60 = 100 left over. An empty body means cash with the exact amount,
    // so it gives no change.
    for (const Case& c : QList<Case> {
             {"cash, nothing handed", {}, 100, 0},
             {"card", {{QStringLiteral("payment_method"), QStringLiteral("card")}}, 0, 100},
             {"split", {{QStringLiteral("payment_method"), QStringLiteral("split")}, {QStringLiteral("cash_amount"), 40}, {QStringLiteral("card_amount"), 60}}, 40, 60},
         }) {
        SCOPED_TRACE(c.name);
        // A payment closes the order, so each case needs a fresh master.
        start({});
        // Stands for the till's part payment. The fresh master has one open order, so the update
        // needs no condition.
        master->db().writer()->execute(QStringLiteral("UPDATE open_order_tabs SET paid_partial_amount = 60"));
        const RawAnswer paid = pay(c.body);
        ASSERT_EQ(paid.status, 200) << paid.body.toStdString();
        EXPECT_DOUBLE_EQ(paid.json().value(QStringLiteral("total_ttc")).toDouble(), 100.0);
        EXPECT_DOUBLE_EQ(paid.json().value(QStringLiteral("cash_amount")).toDouble(), c.cash);
        EXPECT_DOUBLE_EQ(paid.json().value(QStringLiteral("card_amount")).toDouble(), c.card);
        EXPECT_DOUBLE_EQ(paid.json().value(QStringLiteral("change_due")).toDouble(), 0.0);
        const SaleOrder sale = master->db().sales().getSaleByRefOrBarcode(paid.json().value(QStringLiteral("local_ref")).toString()).value();
        EXPECT_DOUBLE_EQ(sale.totalTtc, 100.0);
        double lines = 0;
        double linesHt = 0;
        for (const CartItem& line : sale.items) {
            lines += line.totalTtc();
            linesHt += line.totalHt();
        }
        // The dishes alone come to 160, so the deduction of 60 has to be among the sale's lines
        // for them to add up to 100. The net total must follow from the same lines.
        EXPECT_NEAR(lines, 100.0, 0.005);
        EXPECT_NEAR(sale.totalHt, linesHt, 0.01);
        // The dishes themselves leave the stock once, with this ticket.
        EXPECT_DOUBLE_EQ(master->stockOf(501), 8.0);
        // The part paid earlier does not keep the table open: once the rest is paid, it is free.
        EXPECT_EQ(master->db().hospitality().getTable(QStringLiteral("t-1"))->status, TableStatus::free);
    }
}
