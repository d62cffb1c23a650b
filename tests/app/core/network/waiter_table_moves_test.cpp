/*
 * Drives a master station over its HTTP routes as one tablet and checks what a waiter may do to a
 * table: void, free, comp, move, merge and hand over. The fixture leases a tablet, logs a waiter
 * in and leaves a sent order on t-1 with t-2 empty, so a test starts from one busy table and one
 * idle one. Requests go through `post`, which carries the tablet's token and the current session;
 * results are read both from the answer and straight from the master's database. Wrong PINs add up
 * within a test, so the order and number of requests matter as much as their content.
 */
#include "waiter_test_support.h"

#include "utils/iso_date_time.h"

namespace {

// The key under which failed PINs are counted for the tablet's address. The requests come over
// loopback, hence 127.0.0.1. Guesses are also counted under the keys `lan_supervisor:` and
// `lan_login:`, which this one does not cover.
const QString kScope = QStringLiteral("lan:127.0.0.1");

// A master with one waiter, two tables and a tajine on table T1 sent to the kitchen.
struct TableMoves : ::testing::Test {
    // GoogleTest builds a new fixture for each test, so PIN failures and journal rows counted in
    // one test do not come from another.
    WaiterMaster master;
    QByteArray tablet;
    // Not constant: a test that logs in again must store the new session here, since `post` reads
    // it at each call.
    QByteArray session;

    void SetUp() override
    {
        // The session belongs to this user, so his name is the one expected in the journals,
        // whatever a request says.
        master.addUser(10, QStringLiteral("Amine"), QStringLiteral("1111"));
        master.addTable(QStringLiteral("t-1"), QStringLiteral("T1"));
        master.addTable(QStringLiteral("t-2"), QStringLiteral("T2"));
        master.addProduct(501, QStringLiteral("Tajine"), 80, 10);
        // The lease comes first because the login is made with the tablet's token.
        tablet = master.lease();
        session = master.login(tablet, QStringLiteral("1111"));
        // Two tajines at 80 make the 160 that the comp test expects back. The line id is fixed to
        // l-1 so that a test can name this line. If this assertion fails, GoogleTest skips the
        // test body.
        ASSERT_EQ(post("/api/waiter/table/items", {{QStringLiteral("table_id"), QStringLiteral("t-1")},
                                                      {QStringLiteral("items"), QVariantList {WaiterMaster::line(501, 2, 80, QStringLiteral("l-1"))}}})
                      .status,
            200);
        // Sending the order creates the kitchen order that the free test later counts as
        // cancelled, so it must follow the save of the items.
        ASSERT_EQ(post("/api/waiter/table/fire", {{QStringLiteral("table_id"), QStringLiteral("t-1")}}).status, 200);
    }

    RawAnswer post(const QByteArray& path, const QVariantMap& body) { return master.call(path, body, tablet, session); }
    // Reads the address's general count alone; a zero here does not mean that the supervisor or
    // login counts are zero.
    int failures() { return master.db().people().getPinLockoutStatus(kScope).failedAttempts; }
};

} // namespace

// The waiter is the one of the tablet's session: a name in the request is nobody's word.
TEST_F(TableMoves, AVoidFromATabletIsJournaledUnderTheWaiterOfItsSession)
{
    // The supervisor who authorises the void is a third person, so that the session's waiter, the
    // PIN's owner and the name in the request cannot be mistaken for one another below.
    master.addUser(12, QStringLiteral("Samira"), QStringLiteral("8643"), QStringLiteral("manager"), PosPermissions::manager());
    // Voids one of the two tajines. The request claims Badr as operator, a name no user has here,
    // so finding it in a journal would mean it was copied from the body.
    const RawAnswer voided = post("/api/tables/void-item", {{QStringLiteral("table_id"), QStringLiteral("t-1")},
                                                              {QStringLiteral("supervisor_pin"), QStringLiteral("8643")}, {QStringLiteral("qty_to_void"), 1},
                                                              {QStringLiteral("product_id"), 501}, {QStringLiteral("operator_name"), QStringLiteral("Badr")}});
    ASSERT_EQ(voided.status, 200) << voided.body.toStdString();
    EXPECT_EQ(master.db().writer()->scalar(QStringLiteral("SELECT operator_name FROM hospitality_void_logs")).toString(), QStringLiteral("Amine"));
    // The void also leaves a notice for the kitchen, a row of its own in kitchen_orders marked by
    // `is_void_notice`, and it carries the same waiter's name.
    EXPECT_EQ(master.db().writer()->scalar(QStringLiteral("SELECT server_name FROM kitchen_orders WHERE is_void_notice = 1")).toString(),
        QStringLiteral("Amine"));
    EXPECT_EQ(master.count(QStringLiteral("SELECT COUNT(*) FROM audit_logs WHERE action = 'void_item' AND user_name = 'Amine'")), 1);
}

TEST_F(TableMoves, FreeingATableAtWorkNeedsASupervisorAndAReasonAndWrongPinsLockTheAddress)
{
    // t-2 has no order and no game, so freeing it takes neither PIN nor reason, yet it is still
    // journaled as `table_cleared`.
    EXPECT_EQ(post("/api/waiter/table/free", {{QStringLiteral("table_id"), QStringLiteral("t-2")}}).status, 200);
    EXPECT_EQ(master.count(QStringLiteral("SELECT COUNT(*) FROM audit_logs WHERE action = 'table_cleared'")), 1);

    const QVariantMap free {{QStringLiteral("table_id"), QStringLiteral("t-1")}};
    const RawAnswer noPin = post("/api/waiter/table/free", free);
    EXPECT_EQ(noPin.status, 403);
    EXPECT_EQ(noPin.json().value(QStringLiteral("error_code")).toString(), QStringLiteral("SUPERVISOR_REQUIRED"));
    // A request without a PIN is refused but is not a guess: it must not bring the lock closer, or
    // a tablet that first asks whether a PIN is needed would use up its tries.
    EXPECT_EQ(failures(), 0);
    QVariantMap wrong = free;
    wrong.insert(QStringLiteral("supervisor_pin"), QStringLiteral("0000"));
    // Four wrong PINs are each answered 403 and leave the count at 4. The fifth, below, trips the
    // lock and is itself answered 429.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(post("/api/waiter/table/free", wrong).status, 403);
    EXPECT_EQ(failures(), 4);
    EXPECT_EQ(post("/api/waiter/table/free", wrong).status, 429);
    // The lock is the address's: the comp of the same tablet waits too, before anything is read.
    const RawAnswer comp = post("/api/waiter/table/comp-item", {{QStringLiteral("table_id"), QStringLiteral("t-1")},
                                                                  {QStringLiteral("supervisor_pin"), QStringLiteral("8642")}, {QStringLiteral("reason"), QStringLiteral("Anniversaire")}});
    EXPECT_EQ(comp.status, 429);
    // The lock is named under `code`, while the refusal for a missing PIN above uses `error_code`.
    EXPECT_EQ(comp.json().value(QStringLiteral("code")).toString(), QStringLiteral("PIN_LOCKED"));
    // None of the refused requests may have touched the order on t-1.
    EXPECT_TRUE(master.db().hospitality().getOpenOrderTabForTable(QStringLiteral("t-1")));
}

// A waiter's own PIN is right every time: were it to clear the guesses at a supervisor's, four
// guesses and a login would go on for ever without a lock.
TEST_F(TableMoves, AWaitersOwnLoginLeavesTheGuessesAtASupervisorsPinCounted)
{
    QVariantMap wrong {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("supervisor_pin"), QStringLiteral("0000")}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(post("/api/waiter/table/free", wrong).status, 403);
    // The waiter's login falls between the fourth and the fifth guess. If it reset the count that
    // matters, the next wrong PIN would be a first one, answered 403 instead of 429.
    session = master.login(tablet, QStringLiteral("1111"));
    EXPECT_EQ(post("/api/waiter/table/free", wrong).status, 429);
    // Locked, the address logs nobody in either.
    EXPECT_EQ(master.call("/api/waiter/auth", {{QStringLiteral("pin"), QStringLiteral("1111")}}, tablet, {}).status, 429);
    EXPECT_TRUE(master.db().hospitality().getOpenOrderTabForTable(QStringLiteral("t-1")));

    // Once the lock has run out (here at once), a supervisor's match clears both counts.
    master.db().people().clearPinFailures(kScope);
    // The guesses at a supervisor's PIN outlive the waiter's login under this second key, so
    // lifting the lock by hand means clearing both.
    master.db().people().clearPinFailures(QStringLiteral("lan_supervisor:127.0.0.1"));
    // Builds the counts up to four again. Without these failures the zeros checked at the end
    // would only show the clearing just above.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(post("/api/waiter/table/free", wrong).status, 403);
    // The fifth try carries the right PIN, still under the limit, so it goes through instead of
    // locking.
    wrong.insert(QStringLiteral("supervisor_pin"), QStringLiteral("8642"));
    wrong.insert(QStringLiteral("reason"), QStringLiteral("Client parti"));
    ASSERT_EQ(post("/api/waiter/table/free", wrong).status, 200);
    EXPECT_EQ(master.db().people().getPinLockoutStatus(QStringLiteral("lan_supervisor:127.0.0.1")).failedAttempts, 0);
    EXPECT_EQ(failures(), 0);
}

// The login tries a manager's PIN as well: four guesses and the waiter's own login, over and
// over, would find it without ever a lock. Slips far apart are forgotten.
TEST_F(TableMoves, GuessesAtTheLoginBetweenAWaitersOwnLoginsStillLockTheAddress)
{
    master.addUser(12, QStringLiteral("Samira"), QStringLiteral("8643"), QStringLiteral("manager"), PosPermissions::manager());
    // The login is called with an empty session, as the tablet has none to show yet; only its
    // token identifies it.
    const auto login = [&](const char* pin) { return master.call("/api/waiter/auth", {{QStringLiteral("pin"), QLatin1String(pin)}}, tablet, {}); };
    for (const char* guess : {"0001", "0002", "0003", "0004"})
        EXPECT_EQ(login(guess).status, 401) << guess;
    EXPECT_EQ(login("1111").status, 200);
    // The waiter's login does clear the general count. The 429 that follows must therefore come
    // from the count kept for logins, where the four guesses still stand: 4 + 1 reaches the limit
    // of five.
    EXPECT_EQ(failures(), 0);
    EXPECT_EQ(login("0005").status, 429);
    // While the lock holds, even the manager's right PIN gets 429, so the answer does not tell a
    // right guess from a wrong one.
    EXPECT_EQ(login("8643").status, 429);

    // A slip a quarter of an hour after the last one starts the count again.
    const QString loginScope = QStringLiteral("lan_login:127.0.0.1");
    master.db().people().clearPinFailures(kScope);
    // Lifts the lock and dates the last slip 16 minutes back, just past the quarter of an hour.
    // The number of failures is left as it was, so only its age can make the count start again.
    master.db().writer()->execute(QStringLiteral("UPDATE pin_lockouts SET locked_until = NULL, updated_at = ? WHERE scope_key = ?"),
        {IsoDateTime::toText(QDateTime::currentDateTime().addSecs(-16 * 60)), loginScope});
    const RawAnswer slip = login("0006");
    EXPECT_EQ(slip.status, 401);
    // Five tries less this one leaves 4. Had the old failures still counted, the slip would have
    // met the lock instead.
    EXPECT_EQ(slip.json().value(QStringLiteral("remaining_attempts")).toInt(), 4);
    EXPECT_EQ(master.db().people().getPinLockoutStatus(loginScope).failedAttempts, 1);
    EXPECT_EQ(login("8643").status, 200);
}

TEST_F(TableMoves, AFreeAuthorisedWithAReasonEmptiesTheTableAndCancelsItsKitchenOrders)
{
    // With the right PIN but no reason the answer is 400, not 403: the supervisor is accepted and
    // the request is what is incomplete.
    QVariantMap free {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("supervisor_pin"), QStringLiteral("8642")}};
    const RawAnswer noReason = post("/api/waiter/table/free", free);
    EXPECT_EQ(noReason.status, 400);
    EXPECT_EQ(noReason.json().value(QStringLiteral("error_code")).toString(), QStringLiteral("REASON_REQUIRED"));
    free.insert(QStringLiteral("reason"), QStringLiteral("Client parti"));
    const RawAnswer freed = post("/api/waiter/table/free", free);
    ASSERT_EQ(freed.status, 200) << freed.body.toStdString();
    // The name comes from the PIN's owner; the request gives none.
    EXPECT_EQ(freed.json().value(QStringLiteral("authorized_by")).toString(), QStringLiteral("Superviseur"));
    EXPECT_FALSE(master.db().hospitality().getOpenOrderTabForTable(QStringLiteral("t-1")));
    EXPECT_EQ(master.db().hospitality().getTable(QStringLiteral("t-1"))->status, TableStatus::free);
    // The kitchen order sent in `SetUp` stays as a row and changes status, so the kitchen's
    // history is kept.
    EXPECT_EQ(master.count(QStringLiteral("SELECT COUNT(*) FROM kitchen_orders WHERE status = 'cancelled'")), 1);
    EXPECT_EQ(master.count(QStringLiteral("SELECT COUNT(*) FROM audit_logs WHERE action = 'void_order' AND authorized_by = 'Superviseur'")), 1);
}

// A game's time is no line until the payment: a table with its game running is at work, and
// freeing it ends the game, journaled, rather than leaving its clock for the next party's bill.
TEST_F(TableMoves, FreeingATableWithARunningGameNeedsASupervisorAndEndsTheGame)
{
    // The game is written straight to the store and t-2 gets no order, so the running game is the
    // one thing that makes the table busy.
    BilliardSession game;
    game.id = QStringLiteral("b-9");
    game.tableId = QStringLiteral("t-2");
    game.tableName = QStringLiteral("T2");
    game.tableKind = TableKind::billiardPool;
    game.startedAt = QDateTime::currentDateTime().addSecs(-3600);
    master.db().hospitality().saveBilliardSession(game);
    QVariantMap free {{QStringLiteral("table_id"), QStringLiteral("t-2")}};
    const RawAnswer noPin = post("/api/waiter/table/free", free);
    EXPECT_EQ(noPin.status, 403);
    EXPECT_EQ(noPin.json().value(QStringLiteral("error_code")).toString(), QStringLiteral("SUPERVISOR_REQUIRED"));
    // The refusal must leave the game open; otherwise the authorised request below would have
    // nothing to end.
    ASSERT_TRUE(master.db().hospitality().getOpenBilliardSessionForTable(QStringLiteral("t-2")));

    free.insert(QStringLiteral("supervisor_pin"), QStringLiteral("8642"));
    free.insert(QStringLiteral("reason"), QStringLiteral("Joueurs partis"));
    const RawAnswer freed = post("/api/waiter/table/free", free);
    ASSERT_EQ(freed.status, 200) << freed.body.toStdString();
    EXPECT_FALSE(master.db().hospitality().getOpenBilliardSessionForTable(QStringLiteral("t-2")));
    // The game is closed as cancelled with an end time, and its row is kept.
    EXPECT_EQ(master.count(QStringLiteral("SELECT COUNT(*) FROM billiard_sessions WHERE id = 'b-9' AND status = 'cancelled' AND ended_at IS NOT NULL")), 1);
    // Both people are recorded: the session's waiter as operator and the PIN's owner as
    // supervisor.
    EXPECT_EQ(master.count(QStringLiteral("SELECT COUNT(*) FROM hospitality_void_logs WHERE void_type = 'billiard_cancel' AND operator_name = 'Amine' "
                                          "AND supervisor_name = 'Superviseur'")), 1);
    EXPECT_EQ(master.count(QStringLiteral("SELECT COUNT(*) FROM audit_logs WHERE action = 'void_order' AND authorized_by = 'Superviseur'")), 1);
}

TEST_F(TableMoves, ACompOffersOneLineAndTakesItBack)
{
    // No `is_comp` is sent, and its absence means offering the line; only the explicit false
    // further down takes the offer back.
    QVariantMap comp {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("supervisor_pin"), QStringLiteral("8642")},
        {QStringLiteral("reason"), QStringLiteral("Anniversaire")}, {QStringLiteral("line_id"), QStringLiteral("l-1")}};
    const RawAnswer offered = post("/api/waiter/table/comp-item", comp);
    ASSERT_EQ(offered.status, 200) << offered.body.toStdString();
    EXPECT_EQ(offered.json().value(QStringLiteral("message")).toString(), QStringLiteral("Article offert (Comp) autorisé par Superviseur."));
    // l-1 is the whole order, so offering it brings the total from 160 to 0, in the answer and on
    // the stored table alike.
    EXPECT_DOUBLE_EQ(offered.json().value(QStringLiteral("total_ttc")).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(master.db().hospitality().getTable(QStringLiteral("t-1"))->totalAmount, 0.0);
    comp.insert(QStringLiteral("is_comp"), false);
    const RawAnswer back = post("/api/waiter/table/comp-item", comp);
    EXPECT_EQ(back.json().value(QStringLiteral("message")).toString(), QStringLiteral("Statut offert retiré par Superviseur."));
    EXPECT_DOUBLE_EQ(back.json().value(QStringLiteral("total_ttc")).toDouble(), 160.0);

    // Without a line id the line is sought by position. The order has one line, so index 5 finds
    // nothing, even though product 501 is on it.
    comp.remove(QStringLiteral("line_id"));
    comp.insert(QStringLiteral("item_index"), 5);
    comp.insert(QStringLiteral("product_id"), 501);
    EXPECT_EQ(post("/api/waiter/table/comp-item", comp).json().value(QStringLiteral("message")).toString(),
        QStringLiteral("Article introuvable sur la note de la table."));
    comp.insert(QStringLiteral("supervisor_pin"), QStringLiteral("0000"));
    const RawAnswer wrong = post("/api/waiter/table/comp-item", comp);
    EXPECT_EQ(wrong.status, 403);
    // The right PINs before left no failures behind, so this first wrong one leaves 4 tries.
    EXPECT_EQ(wrong.json().value(QStringLiteral("remaining_attempts")).toInt(), 4);
    // Offering and taking back are journaled, one row each; the line not found and the wrong PIN
    // add none.
    EXPECT_EQ(master.count(QStringLiteral("SELECT COUNT(*) FROM audit_logs WHERE action = 'comp'")), 2);
}

TEST_F(TableMoves, MovesRefuseTheSameTableAndABusyTargetAndTakeTheLeisureSessionAlong)
{
    struct Case {
        QVariantMap body;
        QString message;
    };
    // The first case moves t-1 onto itself, the second moves the empty t-2 onto the busy t-1. Both
    // are conflicts with the tables' state, hence 409.
    for (const Case& c : QList<Case> {
             {{{QStringLiteral("from_table_id"), QStringLiteral("t-1")}, {QStringLiteral("to_table_id"), QStringLiteral("t-1")}},
                 QStringLiteral("Impossible de déplacer une table sur elle-même.")},
             {{{QStringLiteral("from_table_id"), QStringLiteral("t-2")}, {QStringLiteral("to_table_id"), QStringLiteral("t-1")}},
                 QStringLiteral("La table T1 est occupée : choisissez une table libre ou fusionnez les tables.")},
         }) {
        const RawAnswer refused = post("/api/waiter/table/transfer", c.body);
        EXPECT_EQ(refused.status, 409);
        EXPECT_EQ(refused.json().value(QStringLiteral("message")).toString(), c.message);
    }
    EXPECT_TRUE(master.db().hospitality().getOpenOrderTabForTable(QStringLiteral("t-1")));

    // A game is put beside the order on t-1 so that the transfer has both to carry.
    BilliardSession running;
    running.id = QStringLiteral("b-1");
    running.tableId = QStringLiteral("t-1");
    running.tableName = QStringLiteral("T1");
    running.tableKind = TableKind::billiardPool;
    master.db().hospitality().saveBilliardSession(running);
    const RawAnswer moved = post("/api/waiter/table/transfer", {{QStringLiteral("from_table_id"), QStringLiteral("t-1")}, {QStringLiteral("to_table_id"), QStringLiteral("t-2")}});
    ASSERT_EQ(moved.status, 200) << moved.body.toStdString();
    EXPECT_TRUE(master.db().hospitality().getOpenOrderTabForTable(QStringLiteral("t-2")));
    EXPECT_FALSE(master.db().hospitality().getOpenBilliardSessionForTable(QStringLiteral("t-1")));
    // `value_or` gives an empty session if none is found, so a failure shows as a wrong id rather
    // than as access to an empty optional.
    EXPECT_EQ(master.db().hospitality().getOpenBilliardSessionForTable(QStringLiteral("t-2")).value_or(BilliardSession {}).id, QStringLiteral("b-1"));

    // t-9 was never added: an unknown table is a bad request, 400, unlike the 409 of a busy one.
    const RawAnswer ghost = post("/api/waiter/table/merge", {{QStringLiteral("source_table_id"), QStringLiteral("t-9")}, {QStringLiteral("target_table_id"), QStringLiteral("t-2")}});
    EXPECT_EQ(ghost.status, 400);
    EXPECT_FALSE(ghost.json().value(QStringLiteral("success")).toBool());
    // Handing the table to another waiter takes the right to: a waiter without it is refused.
    const QVariantMap handOver {{QStringLiteral("table_id"), QStringLiteral("t-2")}, {QStringLiteral("new_waiter_name"), QStringLiteral("Badr")},
        {QStringLiteral("also_update_section"), true}};
    const RawAnswer refused = post("/api/waiter/table/reassign", handOver);
    EXPECT_EQ(refused.status, 403);
    EXPECT_NE(master.db().hospitality().getTable(QStringLiteral("t-2"))->waiterName.value_or(QString()), QStringLiteral("Badr"));
    // A cashier's rights plus this single one, so that the handover below can succeed on its
    // account.
    PosPermissions handing = PosPermissions::cashier();
    handing.transferTableOwner = true;
    master.addUser(11, QStringLiteral("Nadia"), QStringLiteral("2222"), QStringLiteral("waiter"), handing);
    // Sent with `call`, not `post`, to use Nadia's session; the fixture's own session stays
    // Amine's.
    const RawAnswer reassign = master.call("/api/waiter/table/reassign", handOver, tablet, master.login(tablet, QStringLiteral("2222")));
    EXPECT_EQ(reassign.status, 200) << reassign.body.toStdString();
    EXPECT_EQ(master.db().hospitality().getTable(QStringLiteral("t-2"))->waiterName.value_or(QString()), QStringLiteral("Badr"));
}
