/*
 * Exercises over HTTP the requests that tablets, kiosks, kitchen screens and a till send to the
 * master: leisure sessions, voids under a supervisor's PIN, the sold-out switch and pairing. The
 * Desk fixture adds an article, two users, a pool table and a dining table to what DeskMaster sets
 * up, and its helpers build the requests that the tests vary. Most tests compare the answer with
 * the stored rows, since a device that is told the wrong outcome would repeat an action already
 * done. SQL triggers and one malformed row make chosen writes or reads fail midway.
 */
#include "desk_test_support.h"

#include "app/models/pos_user.h"
#include "core/database/catalog_store.h"
#include "core/database/people_store.h"
#include "models/billiard_session.h"
#include "models/restaurant_table.h"
#include "utils/iso_date_time.h"

namespace {

struct Desk : DeskMaster {
    // With VAT off for the whole fixture, the leisure test can expect rate 0 on the time it bills.
    void presetPreferences() override { master.store->setBool(QStringLiteral("pos_vat_disabled"), true); }
    void SetUp() override
    {
        // The base must run first: everything below writes through master.db and addProduct.
        DeskMaster::SetUp();
        // At 80 a piece, the tab of five is worth 400, the figure behind the totals of the void
        // tests.
        addProduct(9401, QStringLiteral("TAJINE"), 80, 20, QStringLiteral("Plats"), false, QStringLiteral("hotKitchen"));
        PosDatabase& db = *master.db;
        // The supervisor of these tests: the manager's permissions allow voids.
        db.people().insertUser(PosUser::withPin(501, QStringLiteral("Samira"), std::nullopt, QStringLiteral("manager"), QStringLiteral("8642"), true,
            PosPermissions::manager()));
        // A cashier with one extra right, which separates two PIN checks: it opens the kiosk's
        // supervisor screen but does not allow a void.
        PosPermissions settingsOnly = PosPermissions::cashier();
        settingsOnly.changeSettings = true;
        db.people().insertUser(PosUser::withPin(502, QStringLiteral("Karim"), std::nullopt, QStringLiteral("cashier"), QStringLiteral("5173"), true, settingsOnly));
        RestaurantTable pool;
        pool.id = QStringLiteral("b1");
        pool.floorId = QStringLiteral("f1");
        pool.name = QStringLiteral("B1");
        pool.tableKind = TableKind::billiardPool;
        // 90 an hour is 1.50 a minute for a session billed by the hour.
        pool.hourlyRate = 90;
        db.hospitality().saveTable(pool);
        RestaurantTable dining;
        dining.id = QStringLiteral("t4");
        dining.floorId = QStringLiteral("f1");
        dining.name = QStringLiteral("T4");
        dining.status = TableStatus::kitchenSent;
        dining.guestCount = 3;
        db.hospitality().saveTable(dining);
    }
    // Sends every action as the till, on table b1. The extra entries are inserted last, so they
    // add fields such as delta and would also replace a field of the same name.
    RawAnswer billiard(const QString& action, const QVariantMap& more = {})
    {
        QVariantMap body {{QStringLiteral("table_id"), QStringLiteral("b1")}, {QStringLiteral("action"), action}};
        body.insert(more);
        return post("/api/billiard/action", body, till);
    }
    // Table 4's tab: five tajines, two of them sent to the kitchen.
    void tabOfFive()
    {
        CartItem::Init init;
        // Only these two of the five can be voided, which sets the limit the void tests run into.
        init.sentToKitchenQty = 2;
        // A known line id, because voidBody has to name the very line it takes from.
        init.lineId = QStringLiteral("l-1");
        const CartItem line(master.db->catalog().getProductById(9401).value(), 5, init);
        master.db->hospitality().saveOpenOrderTab(QVariantMap {{QStringLiteral("id"), QStringLiteral("tab-t4")}, {QStringLiteral("table_id"), QStringLiteral("t4")},
            {QStringLiteral("table_name"), QStringLiteral("T4")}, {QStringLiteral("items_json"), CartItem::encodeLineList({line})}});
    }
    // Only the PIN and the quantity vary, so a different answer comes from one of those two or
    // from what earlier voids left on the tab.
    QVariantMap voidBody(const QString& pin, double quantity)
    {
        return {{QStringLiteral("table_id"), QStringLiteral("t4")}, {QStringLiteral("supervisor_pin"), pin}, {QStringLiteral("qty_to_void"), quantity},
            {QStringLiteral("line_id"), QStringLiteral("l-1")}, {QStringLiteral("reason"), QStringLiteral("Client parti")}};
    }
};

} // namespace

TEST_F(Desk, ALeisureSessionRunsOnceAndIsBilledOnTheTabAtTheStationsRate)
{
    const RawAnswer started = billiard(QStringLiteral("start"));
    ASSERT_EQ(started.status, 200) << started.body.toStdString();
    // Kept to prove that the second start returns this session and does not open another.
    const QString id = started.json().value(QStringLiteral("session")).toMap().value(QStringLiteral("id")).toString();
    EXPECT_EQ(master.db->hospitality().getTable(QStringLiteral("b1"))->status, TableStatus::occupied);
    // A second start (another tablet, a retry) keeps the running session.
    const RawAnswer twice = billiard(QStringLiteral("start"), {{QStringLiteral("mode"), QStringLiteral("perGame")}});
    // The conflict answer still carries the running session, so a tablet that retries can show it.
    EXPECT_EQ(twice.status, 409);
    EXPECT_EQ(twice.json().value(QStringLiteral("session")).toMap().value(QStringLiteral("id")).toString(), id);
    EXPECT_EQ(master.db->hospitality().getOpenBilliardSessionForTable(QStringLiteral("b1"))->id, id);
    // The second start asked for billing per game; the session keeps the mode it was opened with.
    EXPECT_EQ(master.db->hospitality().getOpenBilliardSessionForTable(QStringLiteral("b1"))->billingMode, BilliardBillingMode::hourly);

    // The first pause succeeds, while a second finds no active session to pause and says so
    // instead of moving the pause time.
    EXPECT_EQ(billiard(QStringLiteral("pause")).status, 200);
    EXPECT_EQ(billiard(QStringLiteral("pause")).json().value(QStringLiteral("message")).toString(), QStringLiteral("Aucune session billard active à mettre en pause."));
    EXPECT_EQ(billiard(QStringLiteral("resume")).status, 200);
    // A delta of -5 on a new session leaves the count at 1: the number of games does not go below
    // one.
    const RawAnswer games = billiard(QStringLiteral("add_game"), {{QStringLiteral("delta"), -5}});
    EXPECT_EQ(games.json().value(QStringLiteral("session")).toMap().value(QStringLiteral("games_count")).toInt(), 1);
    EXPECT_EQ(billiard(QStringLiteral("jump")).json().value(QStringLiteral("message")).toString(), QStringLiteral("Action billard inconnue : jump"));
    // A text that is not a number is refused with 400 rather than read as 0 minutes.
    EXPECT_EQ(billiard(QStringLiteral("start"), {{QStringLiteral("prepaid_minutes"), QStringLiteral("beaucoup")}}).status, 400);
    // Figures no ticket could carry are refused before anything is written.
    for (const QVariantMap& more : { QVariantMap {{QStringLiteral("rate"), 2e9}}, QVariantMap {{QStringLiteral("delta"), 1e300}},
             QVariantMap {{QStringLiteral("prepaid_minutes"), -1e12}} })
        EXPECT_EQ(billiard(QStringLiteral("add_game"), more).status, 400);
    // Still 1, so none of the three refused requests changed the stored session.
    EXPECT_EQ(master.db->hospitality().getOpenBilliardSessionForTable(QStringLiteral("b1"))->gamesCount, 1);

    const RawAnswer stopped = billiard(QStringLiteral("stop"));
    ASSERT_EQ(stopped.status, 200) << stopped.body.toStdString();
    const std::optional<QVariantMap> tab = master.db->hospitality().getOpenOrderTabForTable(QStringLiteral("b1"));
    ASSERT_TRUE(tab.has_value());
    const QVariantList lines = JsonText::parse(tab->value(QStringLiteral("items_json")).toString().toUtf8()).toList();
    ASSERT_EQ(lines.size(), 1);
    const QVariantMap line = lines.first().toMap();
    // The time played is a line under a negative product id, which the tests below also use to
    // find it on a check.
    EXPECT_EQ(line.value(QStringLiteral("product_id")).toLongLong(), -900001);
    // VAT is off in this shop: the time played carries none.
    EXPECT_DOUBLE_EQ(line.value(QStringLiteral("vat_rate")).toDouble(), 0) << tab->value(QStringLiteral("items_json")).toString().toStdString();
    // The session was closed by the first stop, so a second one has nothing to bill and adds no
    // line.
    EXPECT_EQ(billiard(QStringLiteral("stop")).json().value(QStringLiteral("message")).toString(), QStringLiteral("Aucune session billard ouverte à arrêter."));
    EXPECT_EQ(post("/api/billiard/action", {{QStringLiteral("table_id"), QStringLiteral("zz")}, {QStringLiteral("action"), QStringLiteral("start")}}, till)
                  .json().value(QStringLiteral("message")).toString(), QStringLiteral("Table billard introuvable (zz)."));
}

// A game stopped from a tablet during its pause ended at its pause, not at the stop.
TEST_F(Desk, AGameStoppedDuringAPauseEndsAtItsPause)
{
    ASSERT_EQ(billiard(QStringLiteral("start")).status, 200);
    const RawAnswer paused = billiard(QStringLiteral("pause"));
    ASSERT_EQ(paused.status, 200);
    const QString pausedAt = paused.json().value(QStringLiteral("session")).toMap().value(QStringLiteral("paused_at")).toString();
    ASSERT_FALSE(pausedAt.isEmpty());
    // Lets the clock pass the pause by more than 5 ms. Stopped in the same instant, the session
    // could show the right end time by chance.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QDateTime::currentDateTime() > IsoDateTime::parse(pausedAt).addMSecs(5); }, 1000));
    const RawAnswer stopped = billiard(QStringLiteral("stop"));
    ASSERT_EQ(stopped.status, 200) << stopped.body.toStdString();
    // Compared as text with the pause's own timestamp, so the stop must reuse that value and not
    // compute one close to it.
    EXPECT_EQ(stopped.json().value(QStringLiteral("session")).toMap().value(QStringLiteral("ended_at")).toString(), pausedAt);
}

// Customers who play on after a game was stopped and start another: each stop puts its own
// game's time on the check, and the first game's stays beside the second's.
TEST_F(Desk, ASecondGameOnTheSameCheckKeepsTheFirstGamesTime)
{
    // Reads the stored tab again at each call, so the count follows every stop. It dereferences
    // the tab directly, so it may only be called once a stop has created one.
    const auto timeLines = [&] {
        QList<QVariantMap> found;
        const QVariantList lines = JsonText::parse(
            master.db->hospitality().getOpenOrderTabForTable(QStringLiteral("b1"))->value(QStringLiteral("items_json")).toString().toUtf8()).toList();
        for (const QVariant& line : lines)
            if (line.toMap().value(QStringLiteral("product_id")).toLongLong() == -900001)
                found << line.toMap();
        return found;
    };
    for (int game = 1; game <= 2; ++game) {
        SCOPED_TRACE(game);
        ASSERT_EQ(billiard(QStringLiteral("start")).status, 200);
        ASSERT_EQ(billiard(QStringLiteral("stop")).status, 200);
        // One line after the first stop and two after the second: a stop that replaced the earlier
        // time line would leave this at 1.
        EXPECT_EQ(timeLines().size(), game);
    }
    // Adds up what each session says it charged, read straight from the table because both
    // sessions are closed by now.
    double billed = 0;
    for (const QVariantMap& row : master.db->writer()->query(QStringLiteral("SELECT * FROM billiard_sessions")))
        billed += BilliardSession::fromMap(row).computedAmount;
    double onCheck = 0;
    for (const QVariantMap& line : timeLines())
        onCheck += line.value(QStringLiteral("unit_price_ttc")).toDouble() * line.value(QStringLiteral("quantity")).toDouble();
    // Without this check, two sums of 0 would agree and the comparison below would prove nothing.
    EXPECT_GT(billed, 0);
    // The tolerance is half a centime, which absorbs floating-point error but not a lost game.
    EXPECT_NEAR(onCheck, billed, 0.005);
}

// An "Article Divers" draws negative ids that can be a time article's: a stop keeps it on the check.
TEST_F(Desk, AStopKeepsAMiscellaneousLineThatSharesTheTimeArticlesId)
{
    Product misc;
    // The same id that the time line of table b1 carries, so a stop that looked for its line by id
    // alone would find this one.
    misc.id = -900001;
    misc.ref = QStringLiteral("DIVERS");
    misc.label = QStringLiteral("Article Divers");
    misc.priceTtc = 25;
    CartItem::Init init;
    init.lineId = QStringLiteral("l-divers");
    master.db->hospitality().saveOpenOrderTab(QVariantMap {{QStringLiteral("id"), QStringLiteral("tab-b1")}, {QStringLiteral("table_id"), QStringLiteral("b1")},
        {QStringLiteral("table_name"), QStringLiteral("B1")}, {QStringLiteral("items_json"), CartItem::encodeLineList({CartItem(misc, 1, init)})}});
    ASSERT_EQ(billiard(QStringLiteral("start")).status, 200);
    ASSERT_EQ(billiard(QStringLiteral("stop")).status, 200);
    QStringList refs;
    for (const QVariant& line : JsonText::parse(
             master.db->hospitality().getOpenOrderTabForTable(QStringLiteral("b1"))->value(QStringLiteral("items_json")).toString().toUtf8()).toList())
        refs << line.toMap().value(QStringLiteral("product_ref")).toString();
    // Read by reference, as the ids are equal. The miscellaneous line keeps its place and the time
    // played is added after it.
    EXPECT_EQ(refs, (QStringList {QStringLiteral("DIVERS"), QStringLiteral("BILLARD-B1")}));
}

// A stop whose check cannot be written keeps the session running: its time is charged when it
// is stopped again, once, instead of never.
TEST_F(Desk, ALeisureSessionWhoseCheckCannotBeWrittenIsNotClosed)
{
    ASSERT_EQ(billiard(QStringLiteral("start")).status, 200);
    // Only the insertion of a tab is made to fail, and no tab exists yet for b1, so the stop fails
    // exactly when it writes the check.
    master.db->writer()->execute(
        QStringLiteral("CREATE TRIGGER refuse_checks BEFORE INSERT ON open_order_tabs BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    EXPECT_EQ(billiard(QStringLiteral("stop")).status, 500);
    // The session must still be open and no check may exist: the closing and the billing succeed
    // or fail together.
    EXPECT_TRUE(master.db->hospitality().getOpenBilliardSessionForTable(QStringLiteral("b1")).has_value());
    EXPECT_FALSE(master.db->hospitality().getOpenOrderTabForTable(QStringLiteral("b1")).has_value());

    master.db->writer()->execute(QStringLiteral("DROP TRIGGER refuse_checks"));
    ASSERT_EQ(billiard(QStringLiteral("stop")).status, 200);
    EXPECT_FALSE(master.db->hospitality().getOpenBilliardSessionForTable(QStringLiteral("b1")).has_value());
    const QVariantList lines
        = JsonText::parse(master.db->hospitality().getOpenOrderTabForTable(QStringLiteral("b1"))->value(QStringLiteral("items_json")).toString().toUtf8()).toList();
    // Exactly one line: the failed stop must not have left one that the second stop then doubles.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first().toMap().value(QStringLiteral("product_id")).toLongLong(), -900001);
}

// The order of the requests matters: the refused ones come first and must leave the tab as it was,
// since the accepted void counts on two sent units and a total of 400.
TEST_F(Desk, AVoidTakesBackOnlyWhatWentToTheKitchenUnderASupervisorsPin)
{
    tabOfFive();
    // Three is less than the five on the line but more than the two sent, so this shows which of
    // the two quantities sets the limit. The PIN is right, which leaves the quantity as the only
    // reason.
    const RawAnswer tooMany = post("/api/tables/void-item", voidBody(QStringLiteral("8642"), 3), till);
    EXPECT_EQ(tooMany.status, 400);
    EXPECT_EQ(tooMany.json().value(QStringLiteral("error_code")).toString(), QStringLiteral("VOID_EXCEEDS_SENT_QTY"));
    EXPECT_DOUBLE_EQ(tooMany.json().value(QStringLiteral("sent_to_kitchen_qty")).toDouble(), 2);
    EXPECT_EQ(tooMany.json().value(QStringLiteral("message")).toString(), QStringLiteral("Quantité à annuler (3) supérieure à la quantité envoyée en cuisine (2)."));

    // This PIN matches neither user. It is the first wrong one from this address, so four attempts
    // remain.
    const RawAnswer wrong = post("/api/tables/void-item", voidBody(QStringLiteral("4826"), 2), till);
    EXPECT_EQ(wrong.status, 403);
    EXPECT_EQ(wrong.json().value(QStringLiteral("error_code")).toString(), QStringLiteral("SUPERVISOR_REQUIRED"));
    EXPECT_EQ(wrong.json().value(QStringLiteral("remaining_attempts")).toInt(), 4);
    // A cashier without the void permission is no supervisor here.
    EXPECT_EQ(post("/api/tables/void-item", voidBody(QStringLiteral("5173"), 2), till).status, 403);

    const RawAnswer done = post("/api/tables/void-item", voidBody(QStringLiteral("8642"), 2), till);
    ASSERT_EQ(done.status, 200) << done.body.toStdString();
    EXPECT_EQ(done.json().value(QStringLiteral("message")).toString(), QStringLiteral("Annulation confirmée par Samira (bon d'annulation envoyé en cuisine)."));
    // 400 less two tajines at 80 is 240.
    EXPECT_DOUBLE_EQ(done.json().value(QStringLiteral("total_ttc")).toDouble(), 240);
    const QVariantMap line = JsonText::parse(master.db->hospitality().getOpenOrderTabForTable(QStringLiteral("t4"))->value(QStringLiteral("items_json")).toString().toUtf8())
                                 .toList().first().toMap();
    // Both figures go down by the two voided units: 5 - 2 = 3 on the check, and 2 - 2 = 0 still
    // counted as sent.
    EXPECT_DOUBLE_EQ(line.value(QStringLiteral("quantity")).toDouble(), 3);
    EXPECT_DOUBLE_EQ(line.value(QStringLiteral("sent_to_kitchen_qty")).toDouble(), 0);
    // One notice and one log entry after four requests: the three refused ones wrote neither.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM kitchen_orders WHERE is_void_notice = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM hospitality_void_logs")), 1);
    // Nothing was sent since: a second void is refused.
    EXPECT_EQ(post("/api/tables/void-item", voidBody(QStringLiteral("8642"), 1), till).status, 400);
}

// Once the check is written, a snapshot that cannot be built (here a floor no reader takes) does
// not tell the tablet the void failed: its retry would take a second unit off the check.
TEST_F(Desk, AVoidWrittenIsAnsweredDoneWhenTheSnapshotAfterItFails)
{
    tabOfFive();
    // The column is given the word "oui" in place of a number, which makes reading the floors fail
    // while the void's own writes are untouched.
    master.db->writer()->execute(QStringLiteral("INSERT INTO floors (id, name, is_active) VALUES ('f-bad', 'Terrasse', 'oui')"));
    const RawAnswer done = post("/api/tables/void-item", voidBody(QStringLiteral("8642"), 1), till);
    ASSERT_EQ(done.status, 200) << done.body.toStdString();
    // One unit voided out of five leaves 4 x 80 = 320. The amount comes with the answer although
    // the snapshot could not be built.
    EXPECT_DOUBLE_EQ(done.json().value(QStringLiteral("total_ttc")).toDouble(), 320);
    const QVariantMap line = JsonText::parse(master.db->hospitality().getOpenOrderTabForTable(QStringLiteral("t4"))->value(QStringLiteral("items_json")).toString().toUtf8())
                                 .toList().first().toMap();
    EXPECT_DOUBLE_EQ(line.value(QStringLiteral("quantity")).toDouble(), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM kitchen_orders WHERE is_void_notice = 1")), 1);
    // A notice the kitchen could not be given is said, the void standing.
    master.db->writer()->execute(
        QStringLiteral("CREATE TRIGGER refuse_notices BEFORE INSERT ON kitchen_orders BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    // Uses up the second and last sent unit. Here the void itself is written, and only the
    // kitchen's notice is refused by the trigger.
    const RawAnswer unnoticed = post("/api/tables/void-item", voidBody(QStringLiteral("8642"), 1), till);
    // Dropped before the checks below, so the rest of the test runs without it.
    master.db->writer()->execute(QStringLiteral("DROP TRIGGER refuse_notices"));
    ASSERT_EQ(unnoticed.status, 200) << unnoticed.body.toStdString();
    EXPECT_EQ(unnoticed.json().value(QStringLiteral("message")).toString(),
        QStringLiteral("Annulation confirmée par Samira (bon d'annulation non transmis : prévenez la cuisine)."));
    // Three units are left, 3 x 80 = 240: the void holds even though its notice failed, and the
    // message asks the staff to tell the kitchen.
    EXPECT_DOUBLE_EQ(unnoticed.json().value(QStringLiteral("total_ttc")).toDouble(), 240);

    // The same for a game added to a leisure table: told failed, the tablet would add another.
    master.db->writer()->execute(QStringLiteral("DELETE FROM floors WHERE id = 'f-bad'"));
    // The bad floor is removed for the start and put back right after it, so only add_game meets
    // the failing snapshot.
    ASSERT_EQ(billiard(QStringLiteral("start"), {{QStringLiteral("mode"), QStringLiteral("perGame")}}).status, 200);
    master.db->writer()->execute(QStringLiteral("INSERT INTO floors (id, name, is_active) VALUES ('f-bad', 'Terrasse', 'oui')"));
    const RawAnswer game = billiard(QStringLiteral("add_game"));
    ASSERT_EQ(game.status, 200) << game.body.toStdString();
    // A session starts with one game and no delta is sent, so a single add gives 2. A repeat after
    // a false failure would give 3.
    EXPECT_EQ(game.json().value(QStringLiteral("session")).toMap().value(QStringLiteral("games_count")).toInt(), 2);
    EXPECT_EQ(master.db->hospitality().getOpenBilliardSessionForTable(QStringLiteral("b1"))->gamesCount, 2);
}

// The failures below are typed at the kiosk, yet they lock the till as well: attempts are counted
// for the network address, which both devices share in this test, and not for each device or
// route.
TEST_F(Desk, EveryPinTypedOnASatelliteCountsAgainstTheAddresssLockout)
{
    // A cashier holding only the settings right may open a kiosk's supervisor screen.
    const RawAnswer karim = post("/api/kiosk/verify-supervisor-pin", {{QStringLiteral("pin"), QStringLiteral("5173")}}, kiosk);
    ASSERT_EQ(karim.status, 200);
    EXPECT_EQ(karim.json().value(QStringLiteral("role")).toString(), QStringLiteral("cashier"));
    EXPECT_EQ(karim.json().value(QStringLiteral("message")).toString(), QStringLiteral("Accès superviseur autorisé (Karim)."));
    // A request without a PIN gets its own message and uses up no attempt: the first wrong PIN
    // below still leaves 4 of 5.
    EXPECT_EQ(post("/api/kiosk/verify-supervisor-pin", {}, kiosk).json().value(QStringLiteral("message")).toString(), QStringLiteral("Code PIN superviseur requis."));

    // The remaining attempts go 4, 3, 2, 1 over these four requests, and each is still answered
    // 403.
    for (int attempt = 1; attempt <= 4; ++attempt) {
        const RawAnswer refused = post("/api/kiosk/verify-supervisor-pin", {{QStringLiteral("pin"), QStringLiteral("4826")}}, kiosk);
        EXPECT_EQ(refused.status, 403) << attempt;
        EXPECT_EQ(refused.json().value(QStringLiteral("remaining_attempts")).toInt(), 5 - attempt) << attempt;
    }
    const RawAnswer fifth = post("/api/kiosk/verify-supervisor-pin", {{QStringLiteral("pin"), QStringLiteral("4826")}}, kiosk);
    // The fifth wrong PIN already gets 429, not a last 403, and Retry-After tells the device to
    // wait.
    EXPECT_EQ(fifth.status, 429);
    EXPECT_TRUE(fifth.hasHeader("Retry-After"));
    // The address is locked for every PIN procedure, even with the right PIN.
    tabOfFive();
    EXPECT_EQ(post("/api/tables/void-item", voidBody(QStringLiteral("8642"), 1), till).status, 429);
    // This PIN opened the same screen at the start of the test, so the refusal comes from the
    // lockout alone.
    EXPECT_EQ(post("/api/kiosk/verify-supervisor-pin", {{QStringLiteral("pin"), QStringLiteral("5173")}}, kiosk).status, 429);
}

TEST_F(Desk, ASoldOutSwitchIsStoredAndAnnouncedOnceWithItsOperator)
{
    WsPeer screen;
    ASSERT_TRUE(screen.open(port, obtainLease(port, QStringLiteral("kds-1"), QStringLiteral("kds"))));
    // Waits for the screen's first frame, so that it is surely connected before the switch is made
    // and cannot miss the event.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.frames.isEmpty(); }, 5000));
    // The switch is made by a second kitchen screen, which leaves the first one as a pure
    // listener.
    const QByteArray kds = obtainLease(port, QStringLiteral("kds-2"), QStringLiteral("kds")).toUtf8();
    // The id is sent as text and the flag as 1 instead of true; both forms must be understood.
    const RawAnswer answer = post("/api/menu/86", {{QStringLiteral("product_id"), QStringLiteral("9401")}, {QStringLiteral("is_86"), 1}}, kds);
    ASSERT_EQ(answer.status, 200);
    EXPECT_TRUE(answer.json().value(QStringLiteral("is_86")).toBool());
    EXPECT_TRUE(master.db->catalog().getProductById(9401)->is86);
    EXPECT_EQ(post("/api/menu/86", {{QStringLiteral("product_id"), 0}}, kds).json().value(QStringLiteral("message")).toString(),
        QStringLiteral("product_id valide requis."));
    // The stock refresh that follows the write still goes out; it marks the end of what the
    // switch sends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.events().contains(QStringLiteral("STOCK_UPDATED")); }, 5000));
    // Counted only once the stock refresh has arrived, because a check made earlier could miss a
    // second announcement still on its way.
    EXPECT_EQ(screen.events().count(QStringLiteral("PRODUCT_86_UPDATED")), 1);
    // The request named no operator, yet the event must carry a name.
    EXPECT_FALSE(screen.frame(QStringLiteral("PRODUCT_86_UPDATED")).value(QStringLiteral("payload")).toMap().value(QStringLiteral("operator_name")).toString().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM audit_logs WHERE action = 'item_86'")), 1);

    // Journaled under whoever the master knows made it: a till names its operator, a kitchen
    // screen is itself whatever name its body gives.
    for (const bool fromTill : {false, true}) {
        SCOPED_TRACE(fromTill);
        // Clears the journal at each pass, so the name read below belongs to this pass's request
        // and not to an earlier one.
        master.db->writer()->execute(QStringLiteral("DELETE FROM audit_logs WHERE action = 'item_86'"));
        const RawAnswer named = post("/api/menu/86",
            {{QStringLiteral("product_id"), 9401}, {QStringLiteral("is_86"), false}, {QStringLiteral("operator_name"), QStringLiteral("Gérant")}},
            fromTill ? till : kds);
        ASSERT_EQ(named.status, 200);
        const QString journaled = master.db->writer()->scalar(QStringLiteral("SELECT user_name FROM audit_logs WHERE action = 'item_86'")).toString();
        // One check covers both passes: from the till the journal must hold the name given in the
        // body, and from the kitchen screen it must hold something else.
        EXPECT_EQ(journaled == QStringLiteral("Gérant"), fromTill) << journaled.toStdString();
        EXPECT_FALSE(journaled.isEmpty());
        // The answer must show the name that was journaled, even when it is not the one the device
        // sent.
        EXPECT_EQ(named.json().value(QStringLiteral("operator_name")).toString(), journaled);
    }
}

namespace {

// A shop whose name holds the lease's separator ("|"): every device still pairs (the fixture's
// kiosk and secondary till took their leases), the name showing with "/" in what it carries.
struct ShopNamedWithASeparator : DeskMaster {
    // Overrides the preferences hook and not SetUp, so that the name is in place for the leases
    // the fixture takes.
    void presetPreferences() override { master.store->setString(QStringLiteral("pos_company_name"), QStringLiteral("Le Zinc | Bar")); }
};

} // namespace

TEST_F(ShopNamedWithASeparator, StillPairsItsDevices)
{
    // The device's own name holds the separator too, so this request meets it in both names the
    // lease carries.
    const RawAnswer answer = httpRequest(port, "POST", "/api/mesh/auth",
        JsonText::write(QVariantMap {{QStringLiteral("device_id"), QStringLiteral("tab-7")}, {QStringLiteral("app_type"), QStringLiteral("waiter")},
            {QStringLiteral("device_name"), QStringLiteral("Tablette | Terrasse")}}));
    ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
    const QVariantMap lease = answer.json().value(QStringLiteral("lease")).toMap();
    EXPECT_EQ(lease.value(QStringLiteral("client_name")).toString(), QStringLiteral("Le Zinc / Bar"));
    EXPECT_EQ(lease.value(QStringLiteral("device_name")).toString(), QStringLiteral("Tablette / Terrasse"));
    // An identity with the separator is still refused.
    const RawAnswer forged = httpRequest(port, "POST", "/api/mesh/auth",
        JsonText::write(QVariantMap {{QStringLiteral("device_id"), QStringLiteral("tab|8")}, {QStringLiteral("app_type"), QStringLiteral("waiter")}}));
    // Names are only shown, so they can be rewritten with "/". A device id identifies the device
    // and is refused as it stands, not altered.
    EXPECT_EQ(forged.status, 400);
}
