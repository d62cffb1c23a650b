#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "log_capture.h"
#include "cart_checkout_support.h"
#include "providers/billiard_provider.h"
#include "providers/cart_billiard_link.h"
#include "providers/restaurant_provider.h"
#include "core/database/hospitality_store.h"
#include "core/database/sales_store.h"

namespace {

// The cart's side of a table ticket, held in memory: the cart service is another area's.
struct TicketCart : BilliardCart {
    // Keyed by table id, not by tab id, so a table has one tab at most.
    QHash<QString, TableTab> tabs;
    QString active;
    int refreshes = 0;
    void openOrSwitchToTableTab(const RestaurantTable& table, const QString&, qint64 guests) override
    {
        // A tab that exists is kept with its lines; only the active table changes. Replacing it
        // would drop the articles already on the check each time a game is charged.
        if (!tabs.contains(table.id))
            tabs.insert(table.id, TableTab { QStringLiteral("tab-") + table.id, QStringLiteral("Table ") + table.name, guests, {}, 0 });
        active = table.id;
    }
    // With no tab for the active table, value() gives a default tab, so the result is an empty
    // list and nothing is inserted.
    QList<CartItem> activeTabLines() const override { return tabs.value(active).lines; }
    // Unlike the read above, operator[] creates the entry when it is missing: writing lines before
    // a tab was opened leaves a tab with lines but no name.
    void setActiveTabLines(const QList<CartItem>& lines) override { tabs[active].lines = lines; }
    void refreshCartState() override { ++refreshes; }
    std::optional<TableTab> findTabForTable(const QString& tableId) const override
    {
        // Returns a copy, so changing the result does not touch the stored tab; setTabLines is the
        // way to write back.
        return tabs.contains(tableId) ? std::optional(tabs.value(tableId)) : std::nullopt;
    }
    void setTabLines(const QString& tableId, const QList<CartItem>& lines) override { tabs[tableId].lines = lines; }
    void clearTableTab(const QString& tableId) override { tabs.remove(tableId); }
};

// Keeps the two sounds apart, since the prepaid test expects the warning before the end as a beep
// and the end itself as an error sound.
struct CountingSounds : BilliardSounds {
    int beeps = 0;
    int errors = 0;
    void playBeep() override { ++beeps; }
    void playError() override { ++errors; }
};

// Logs relay commands in the order they come, as "on:b1" or "off:b1", so a test can check both
// which table was switched and the sequence.
struct RecordingRelays : BilliardRelays {
    QStringList calls;
    Result onSessionStarted(const RestaurantTable& t) override { return record(QStringLiteral("on:") + t.id); }
    Result onSessionStopped(const RestaurantTable& t) override { return record(QStringLiteral("off:") + t.id); }
    Result triggerCoinPulse(const RestaurantTable& t) override { return record(QStringLiteral("pulse:") + t.id); }
    // Shared by the three commands; each one answers with a default Result and no device is
    // contacted.
    Result record(const QString& call)
    {
        calls << call;
        return {};
    }
};

// The clock callbacks capture this fixture's address, so it has to stay where it was built: a copy
// or a move would leave them reading another object's time.
struct BilliardFixture {
    ProviderDatabase d;
    // Ten in the morning, where the day rate applies. Time stands still until a test changes this
    // value, so the amounts are exact and do not depend on how long the test runs.
    QDateTime now = QDateTime(QDate(2026, 3, 14), QTime(10, 0));
    std::unique_ptr<RestaurantProvider> restaurant;
    std::unique_ptr<BilliardProvider> billiard;
    TicketCart cart;
    CountingSounds sounds;
    RecordingRelays relays;
    RestaurantTable pool;
    RestaurantTable other;

    // Tables are saved before the restaurant provider loads them, and the billiard provider is
    // built on the loaded restaurant. The closing drain delivers the notices these writes queued,
    // so they do not arrive in the middle of a test.
    BilliardFixture()
    {
        clearFloorPlan(*d.db);
        d.db->hospitality().saveFloor(makeFloor(QStringLiteral("fb"), QStringLiteral("Billard")));
        pool = makeTable(QStringLiteral("b1"), QStringLiteral("fb"), QStringLiteral("B1"));
        pool.tableKind = TableKind::billiardPool;
        pool.hourlyRate = 0; // the settings' rates apply
        pool.nightHourlyRate = 0;
        // Only this table gets a relay type. The other one has none, which lets the tests tell
        // commands sent for b1 from commands that must not be sent for b2.
        pool.relayType = BilliardRelayType::shellyHttp;
        other = makeTable(QStringLiteral("b2"), QStringLiteral("fb"), QStringLiteral("B2"), 400);
        other.tableKind = TableKind::billiardPool;
        d.db->hospitality().saveTable(pool);
        d.db->hospitality().saveTable(other);
        // The store and the billiard provider read the same clock; with two different times,
        // stored dates would not match the amounts computed from them.
        d.db->hospitality().setHospitalityClock([this] { return now; });
        restaurant = std::make_unique<RestaurantProvider>(*d.db);
        restaurant->loadRestaurantData();
        billiard = std::make_unique<BilliardProvider>(*d.db, *restaurant);
        billiard->setClock([this] { return now; });
        billiard->setCart(&cart);
        billiard->setSounds(&sounds);
        billiard->setRelays(&relays);
        drainEvents();
    }

    // The amount as of the fixture's present time, taken from the provider's session and not from
    // the stored row. The table must have an open game, as the result is dereferenced unchecked.
    double amount(const QString& tableId) { return billiard->sessionForTable(tableId)->calculateCurrentAmount(now); }
};

// The till itself: the cart's tickets on the same file, paid through the cart's checkout.
struct TillFixture : BilliardFixture {
    // Declared ahead of the till and the link because members are destroyed in reverse: the link
    // goes first, then the till it was built on, then the station whose services the till uses.
    CheckoutStation station;
    std::unique_ptr<CartProvider> till;
    std::unique_ptr<CartBilliardLink> link;

    // The base fixture has already attached the in-memory cart; setCart replaces it, so from here
    // on the game's line goes to the till's own tab and f.cart stays unused.
    TillFixture()
    {
        till = std::make_unique<CartProvider>(*d.db, cartSettings(true));
        till->setCheckoutServices(station.services());
        link = std::make_unique<CartBilliardLink>(*till);
        billiard->setCart(link.get());
        drainEvents();
    }
    // What the payment's follow-up passes: the lines the sale paid.
    static QStringList paidLines(const SaleOrder& sale)
    {
        QStringList ids;
        // A line without an id adds an empty string, so the list keeps one entry per sold line, in
        // the sale's order.
        for (const CartItem& line : sale.items)
            ids << line.lineId.value_or(QString());
        return ids;
    }
    // The till starting again on its file: the games are those the file holds open.
    void restart()
    {
        // The old provider is destroyed before the new one is made, and with it whatever it held
        // in memory, such as an amount remembered at checkout. The till, link and restaurant are
        // kept. No sounds or relays are attached to the new provider.
        billiard.reset();
        billiard = std::make_unique<BilliardProvider>(*d.db, *restaurant);
        billiard->setClock([this] { return now; });
        billiard->setCart(link.get());
        billiard->loadOpenSessions();
    }
    BilliardSession storedGame(const QString& id)
    {
        // Reads the row by id whatever its status, so it finds billed games that sessionForTable
        // no longer returns. The id must exist: first() is called on the result without a check.
        return BilliardSession::fromMap(d.db->writer()->query(QStringLiteral("SELECT * FROM billiard_sessions WHERE id = ?"), { id }).first());
    }
};

} // namespace

// Covers the three steps of an hourly amount: a minimum due from the start, time rounded up, and a
// different rate in the evening.
TEST(BilliardProvider, HourlyAmountsWithMinimumRoundingAndNightRate)
{
    BilliardFixture f;
    f.billiard->startSession(f.pool, BilliardBillingMode::hourly, std::nullopt, 0, QStringLiteral("Sara"), 0);
    // No time has passed, yet 15.0 is due: the minimum. The stored table shows the same amount and
    // is occupied as soon as the game starts.
    EXPECT_DOUBLE_EQ(f.amount(QStringLiteral("b1")), 15.0);
    EXPECT_DOUBLE_EQ(f.d.db->hospitality().getTable(QStringLiteral("b1"))->totalAmount, 15.0);
    EXPECT_EQ(f.d.db->hospitality().getTable(QStringLiteral("b1"))->status, TableStatus::occupied);
    EXPECT_EQ(f.relays.calls, QStringList { QStringLiteral("on:b1") });
    f.now = f.now.addSecs(17 * 60);
    // Elsewhere in these tests 30 minutes cost 30.0 and 40 cost 40.0, so a day minute costs 1.0.
    // Seventeen minutes give 20.0, not 17.0, because the time is rounded up.
    EXPECT_DOUBLE_EQ(f.amount(QStringLiteral("b1")), 20.0);

    f.now = QDateTime(QDate(2026, 3, 14), QTime(20, 0));
    f.billiard->startSession(f.other, BilliardBillingMode::hourly, std::nullopt, 0, QStringLiteral("Sara"), 0);
    // Again nothing has elapsed, so this is the minimum at the evening rate: 17.5 where the
    // morning's was 15.0.
    EXPECT_DOUBLE_EQ(f.amount(QStringLiteral("b2")), 17.5);
    EXPECT_EQ(f.relays.calls.size(), 1); // b2 has no relay
}

TEST(BilliardProvider, GamesNeverGoBelowOneAndPausesDoNotCount)
{
    BilliardFixture f;
    f.billiard->startSession(f.pool, BilliardBillingMode::perGame, std::nullopt, 0, QStringLiteral("Sara"), 0);
    // The game was started with a count of 0 and is still held as one game.
    EXPECT_EQ(f.billiard->sessionForTable(QStringLiteral("b1"))->gamesCount, 1);
    // One game minus five would be -4; the count stops at 1, so a correction can never make a
    // started game free.
    EXPECT_EQ(f.billiard->addGame(QStringLiteral("b1"), -5, f.pool)->gamesCount, 1);
    EXPECT_TRUE(f.billiard->isTickerRunning());

    f.now = f.now.addSecs(600);
    ASSERT_TRUE(f.billiard->pauseSession(QStringLiteral("b1"), std::nullopt, f.pool));
    // The only running game is paused, so there is no amount left to refresh and the ticker stops.
    EXPECT_FALSE(f.billiard->isTickerRunning());
    // Pausing a paused game is refused. Accepting it would move the start of the pause and lose
    // part of the time to be left out.
    EXPECT_FALSE(f.billiard->pauseSession(QStringLiteral("b1"), std::nullopt, f.pool));
    f.now = f.now.addSecs(300);
    const auto resumed = f.billiard->resumeSession(QStringLiteral("b1"), f.pool);
    ASSERT_TRUE(resumed);
    EXPECT_EQ(resumed->pausedTotalSeconds, 300);
    // Started at 10:00, paused at 10:10, resumed at 10:15: 900 seconds have gone by, less 300
    // paused, leaves 600 played.
    EXPECT_EQ(resumed->elapsedDuration(f.now).count(), 600);
    // A pause switches the table off and the resume switches it on again; the refused second pause
    // sends no command.
    EXPECT_EQ(f.relays.calls, (QStringList { "on:b1", "off:b1", "on:b1" }));
    EXPECT_EQ(f.d.db->hospitality().getOpenBilliardSessionForTable(QStringLiteral("b1"))->pausedTotalSeconds, 300);
}

// Thirty prepaid minutes from 10:00: silent at 27, one beep at 28 that is not repeated at 29, then
// the error sound at 30. Extending to 60 minutes arms the warning again, so 59 beeps a second
// time.
TEST(BilliardProvider, PrepaidAlertsSoundOnceAndAgainAfterAnExtension)
{
    BilliardFixture f;
    f.billiard->startSession(f.pool, BilliardBillingMode::prepaid, std::nullopt, 0, QStringLiteral("Sara"), 30);
    // Minutes are counted from 10:00, not from the previous call. The assertion inside the lambda
    // leaves only the lambda, so after a missed tick the test goes on and the sound counts fail as
    // well.
    const auto tickAt = [&](int minutes) {
        drainEvents(); // earlier notices are delivered before the clock moves
        f.now = QDateTime(QDate(2026, 3, 14), QTime(10, 0)).addSecs(minutes * 60);
        // The ticker's next tick reads the moved clock; each tick ends with a change notice.
        QSignalSpy tick(f.billiard.get(), &BilliardProvider::changed);
        // Waits on the provider's real timer for up to five seconds; only the time it reads is
        // simulated.
        ASSERT_TRUE(tick.wait(5000));
    };
    tickAt(27);
    EXPECT_EQ(f.sounds.beeps, 0);
    tickAt(28);
    tickAt(29);
    EXPECT_EQ(f.sounds.beeps, 1);
    tickAt(30);
    EXPECT_EQ(f.sounds.errors, 1);
    f.billiard->extendPrepaid(QStringLiteral("b1"), 30);
    tickAt(59);
    EXPECT_EQ(f.sounds.beeps, 2);
}

// The amount put on the check is the one the customer is asked for, so billing must use it even
// when the payment is recorded minutes later.
TEST(BilliardProvider, CheckoutAmountIsWhatGetsBilled)
{
    BilliardFixture f;
    f.billiard->startSession(f.pool, BilliardBillingMode::hourly, std::nullopt, 0, QStringLiteral("Sara"), 0);
    f.now = f.now.addSecs(40 * 60);
    const double amount = f.billiard->syncSessionLineIntoCart(f.pool, std::nullopt);
    // Forty minutes at 1.0 a minute. This call also remembers the amount and the moment for the
    // billing that follows.
    EXPECT_DOUBLE_EQ(amount, 40.0);
    ASSERT_EQ(f.cart.tabs.value("b1").lines.size(), 1);
    EXPECT_EQ(f.cart.tabs.value("b1").lines[0].product.id, -900001);
    EXPECT_EQ(f.cart.tabs.value("b1").lines[0].product.ref, QStringLiteral("LOISIR-B1"));
    const QDateTime checkout = f.now;
    f.now = f.now.addSecs(7 * 60);
    // Billed seven minutes after the checkout. Without the remembered amount, 47 minutes would be
    // charged; the row must still say 40.0 and end at 10:40.
    f.billiard->markSessionBilledForTable(QStringLiteral("b1"), QStringLiteral("T-0042"));
    EXPECT_FALSE(f.billiard->sessionForTable(QStringLiteral("b1")));
    const auto row = f.d.db->writer()->query(QStringLiteral("SELECT * FROM billiard_sessions")).first();
    const BilliardSession billed = BilliardSession::fromMap(row);
    EXPECT_EQ(billed.status, BilliardSessionStatus::billed);
    EXPECT_DOUBLE_EQ(billed.computedAmount, 40.0);
    EXPECT_EQ(billed.endedAt, checkout);
    EXPECT_EQ(billed.saleRef.value_or(QString()), QStringLiteral("T-0042"));
    EXPECT_FALSE(f.billiard->isTickerRunning());

    // An adjustment covering everything leaves the game's line at 0 (on the next check: the
    // payment closed this one), so that paying the check closes the game too.
    f.cart.clearTableTab(QStringLiteral("b1"));
    f.billiard->startSession(f.pool, BilliardBillingMode::hourly, std::nullopt, 0, QStringLiteral("Sara"), 0);
    f.billiard->adjustManualAmount(QStringLiteral("b1"), QStringLiteral("Karim"), -100);
    // The minimum of 15.0 less 100 would be -85.0; the amount stops at 0 and the line is kept,
    // since a check without it would have nothing to tie the payment to the game.
    EXPECT_DOUBLE_EQ(f.billiard->syncSessionLineIntoCart(f.pool, std::nullopt), 0.0);
    ASSERT_EQ(f.cart.tabs.value("b1").lines.size(), 1);
    EXPECT_DOUBLE_EQ(f.cart.tabs.value("b1").lines[0].totalTtc(), 0.0);
}

// A game paid while paused ended at its pause: its stored end counts the time played only, which
// the shift report reads as the time billed (90 minutes here for 30 played).
TEST(BilliardProvider, AGamePaidDuringAPauseEndsAtItsPause)
{
    // The end of the game can come from the moment remembered at checkout or from the session
    // itself; both ways must stop at the pause.
    for (const bool chargedFirst : { false, true }) {
        SCOPED_TRACE(chargedFirst ? "time put on the check first" : "billed from the session");
        BilliardFixture f;
        const QDateTime start = f.now;
        f.billiard->startSession(f.pool, BilliardBillingMode::hourly, std::nullopt, 0, QStringLiteral("Sara"), 0);
        f.now = start.addSecs(30 * 60);
        ASSERT_TRUE(f.billiard->pauseSession(QStringLiteral("b1"), std::nullopt, f.pool));
        f.now = start.addSecs(90 * 60);
        if (chargedFirst) {
            EXPECT_DOUBLE_EQ(f.billiard->syncSessionLineIntoCart(f.pool, std::nullopt), 30.0);
        }
        f.billiard->markSessionBilledForTable(QStringLiteral("b1"), QStringLiteral("T-0042"));
        const BilliardSession billed = BilliardSession::fromMap(f.d.db->writer()->query(QStringLiteral("SELECT * FROM billiard_sessions")).first());
        EXPECT_EQ(billed.status, BilliardSessionStatus::billed);
        EXPECT_DOUBLE_EQ(billed.computedAmount, 30.0);
        // Paused at 10:30 and paid at 11:30: the stored end is 10:30, which gives the 30 billable
        // minutes checked below.
        EXPECT_EQ(billed.endedAt, start.addSecs(30 * 60));
        EXPECT_EQ(billed.billableMinutes(), 30);
    }
}

// Charging the game replaces its time line only: an "Article Divers" (its own negative ids reach
// the time articles' range) and a catalogue article whose reference begins like one stay on the
// check, and are paid.
TEST(BilliardProvider, ChargingAGameLeavesTheOtherArticlesOfTheCheckAlone)
{
    BilliardFixture f;
    f.billiard->startSession(f.pool, BilliardBillingMode::hourly, std::nullopt, 0, QStringLiteral("Sara"), 0);
    f.now = f.now.addSecs(40 * 60);
    ASSERT_DOUBLE_EQ(f.billiard->syncSessionLineIntoCart(f.pool, std::nullopt), 40.0);
    Product divers;
    divers.id = -912345;
    divers.ref = QStringLiteral("DIVERS");
    divers.label = QStringLiteral("Article Divers");
    divers.priceTtc = 12;
    Product tokens;
    tokens.id = 77;
    tokens.ref = QStringLiteral("LOISIR-JETONS");
    tokens.label = QStringLiteral("Jetons");
    tokens.priceTtc = 5;
    QList<CartItem> lines = f.cart.tabs.value("b1").lines;
    // Each article gets its own line id, unrelated to the game's time line, as articles rung up at
    // the till would.
    for (const Product& other : { divers, tokens }) {
        CartItem::Init init;
        init.lineId = QStringLiteral("line-") + other.ref;
        lines << CartItem(other, 1, init);
    }
    f.cart.tabs["b1"].lines = lines;

    f.now = f.now.addSecs(20 * 60);
    // Sixty minutes have now been played, so the 40.0 line gives way to one of 60.0; the two are
    // not added together.
    EXPECT_DOUBLE_EQ(f.billiard->syncSessionLineIntoCart(f.pool, std::nullopt), 60.0);
    QStringList refs;
    for (const CartItem& line : f.cart.tabs.value("b1").lines)
        refs << line.product.ref;
    // Order matters here: the time line comes first and the other two articles follow as they
    // were.
    EXPECT_EQ(refs, (QStringList {QStringLiteral("LOISIR-B1"), QStringLiteral("DIVERS"), QStringLiteral("LOISIR-JETONS")}));
}

// The check may hold the time of a game billed when a tablet stopped it; charging the game being
// played replaces only its own time (or a time line stored without a game's name).
TEST(BilliardProvider, ChargingAGameKeepsTheTimeOfAnEarlierGameOnTheCheck)
{
    BilliardFixture f;
    f.billiard->startSession(f.pool, BilliardBillingMode::hourly, std::nullopt, 0, QStringLiteral("Sara"), 0);
    const BilliardSession playing = *f.billiard->sessionForTable(QStringLiteral("b1"));
    // Both planted lines use the product of the game being played, so product id and reference
    // cannot tell them apart: only the line id can.
    Product time = f.billiard->buildSyntheticProductForSession(playing, f.now);
    time.priceTtc = 30;
    CartItem::Init earlier;
    earlier.lineId = QStringLiteral("billiard-earlier-game");
    // Left without a line id, as a time line stored without its game's name.
    CartItem::Init legacy;
    f.cart.openOrSwitchToTableTab(f.pool, QString(), 2);
    f.cart.tabs["b1"].lines = { CartItem(time, 1, earlier), CartItem(time, 1, legacy) };
    f.now = f.now.addSecs(40 * 60);
    const double amount = f.billiard->syncSessionLineIntoCart(f.pool, std::nullopt);
    const QList<CartItem> lines = f.cart.tabs.value("b1").lines;
    // Two lines went in and two remain: the unnamed one is replaced by the playing game's, and the
    // earlier game's stays. The new time line is put first, so the earlier one moves from place 0
    // to place 1.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].lineId, std::optional<QString>(playing.timeLineId()));
    EXPECT_DOUBLE_EQ(lines[0].totalTtc(), amount);
    EXPECT_EQ(lines[1].lineId, earlier.lineId);
    // Charged again, it still replaces its own line alone.
    f.billiard->syncSessionLineIntoCart(f.pool, std::nullopt);
    EXPECT_EQ(f.cart.tabs.value("b1").lines.size(), 2);
    // Cancelled, it takes its own time off and leaves the earlier game's.
    f.billiard->cancelSession(QStringLiteral("b1"), QStringLiteral("Sara"), QStringLiteral("Erreur"), QStringLiteral("Karim"), f.pool);
    ASSERT_EQ(f.cart.tabs.value("b1").lines.size(), 1);
    EXPECT_EQ(f.cart.tabs.value("b1").lines[0].lineId, earlier.lineId);
}

// The amount remembered at checkout belongs to one game, not to the table. Here it is 40.0 for a
// game that another station bills before this provider does, and the table has since started a new
// one.
TEST(BilliardProvider, AnAmountRememberedForAGameClosedElsewhereIsNotBilledToTheNextOne)
{
    BilliardFixture f;
    f.billiard->startSession(f.pool, BilliardBillingMode::hourly, std::nullopt, 0, QStringLiteral("Sara"), 0);
    f.now = f.now.addSecs(40 * 60);
    ASSERT_DOUBLE_EQ(f.billiard->syncSessionLineIntoCart(f.pool, std::nullopt), 40.0);
    const QString first = f.billiard->sessionForTable(QStringLiteral("b1"))->id;

    // Another station (a tablet's request on the master) closes that game and starts the next.
    BilliardProvider elsewhere(*f.d.db, *f.restaurant);
    // A second provider on the same database acts as the other station. It shares the clock, but
    // has its own memory, so the first provider's remembered 40.0 is not cleared by what happens
    // here.
    elsewhere.setClock([&f] { return f.now; });
    elsewhere.loadOpenSessions();
    elsewhere.markSessionBilledForTable(QStringLiteral("b1"), QStringLiteral("T-0041"));
    f.now = f.now.addSecs(5 * 60);
    elsewhere.startSession(f.pool, BilliardBillingMode::hourly, std::nullopt, 0, QStringLiteral("Sara"), 0);
    // The first provider now picks up the new game, while it may still hold the amount of the one
    // before.
    f.billiard->loadOpenSessions();
    const BilliardSession next = *f.billiard->sessionForTable(QStringLiteral("b1"));
    ASSERT_NE(next.id, first);

    f.now = f.now.addSecs(60 * 60);
    f.billiard->markSessionBilledForTable(QStringLiteral("b1"), QStringLiteral("T-0042"));
    const auto rows = f.d.db->writer()->query(QStringLiteral("SELECT * FROM billiard_sessions WHERE id = ?"), { next.id });
    ASSERT_EQ(rows.size(), 1);
    const BilliardSession billed = BilliardSession::fromMap(rows.first());
    EXPECT_EQ(billed.status, BilliardSessionStatus::billed);
    // The new game ends at the present time, an hour after its start, and not at the earlier
    // checkout. The last check rules out the old 40.0 even if the computed amount were wrong in
    // the same way.
    EXPECT_EQ(billed.endedAt, f.now);
    EXPECT_DOUBLE_EQ(billed.computedAmount, next.calculateCurrentAmount(f.now));
    EXPECT_GT(billed.computedAmount, 40.0);
}

// Cancelling takes the game's line off the check. What happens to the table depends on what is
// left: other articles keep it occupied, an empty check frees it.
TEST(BilliardProvider, CancelKeepsOtherLinesOrFreesTheTable)
{
    BilliardFixture f;
    f.billiard->startSession(f.pool, BilliardBillingMode::hourly, std::nullopt, 0, QStringLiteral("Sara"), 0);
    f.billiard->syncSessionLineIntoCart(f.pool, std::nullopt);
    Product soda = Product::fromMap({ { "id", 5 }, { "ref", "SODA" }, { "label", "Soda" }, { "price_ttc", 12.0 }, { "vat_rate", 20.0 }, { "category", "Boissons" } });
    // Written straight into the in-memory tab after the time line, so the cancellation finds a
    // line that is not its own.
    f.cart.tabs["b1"].lines.append(CartItem(soda, 2));
    f.billiard->cancelSession(QStringLiteral("b1"), QStringLiteral("Sara"), QStringLiteral("Erreur"), QStringLiteral("Karim"), f.pool);
    EXPECT_EQ(f.cart.tabs.value("b1").lines.size(), 1);
    const auto table = *f.d.db->hospitality().getTable(QStringLiteral("b1"));
    EXPECT_EQ(table.status, TableStatus::occupied);
    // Two sodas at 12.0: the table's total is worked out again from the lines left, without the
    // 15.0 of the game.
    EXPECT_DOUBLE_EQ(table.totalAmount, 24.0);
    const auto voids = f.d.db->hospitality().getHospitalityVoidLogs(f.now.addDays(-1), f.now.addDays(1));
    ASSERT_EQ(voids.size(), 1);
    EXPECT_EQ(voids[0].value("void_type").toString(), QStringLiteral("billiard_cancel"));
    // The journal records what the cancellation gave up, here the minimum charge, as no time had
    // passed.
    EXPECT_DOUBLE_EQ(voids[0].value("amount_ttc").toDouble(), 15.0);

    f.billiard->startSession(f.other, BilliardBillingMode::hourly, std::nullopt, 0, QStringLiteral("Sara"), 0);
    f.billiard->syncSessionLineIntoCart(f.other, std::nullopt);
    f.billiard->cancelSession(QStringLiteral("b2"), QStringLiteral("Sara"), QStringLiteral("Erreur"), std::nullopt, f.other);
    // The game was this check's only line, so the whole tab goes, not just its line.
    EXPECT_FALSE(f.cart.tabs.contains("b2"));
    EXPECT_EQ(f.d.db->hospitality().getTable(QStringLiteral("b2"))->status, TableStatus::free);
}

// Follows two changes that do not come from the provider itself: a session saved by another
// station, and a table transfer made through the restaurant provider.
TEST(BilliardProvider, ForeignWritesReloadAndTransfersCarryTheSession)
{
    BilliardFixture f;
    f.billiard->startSession(f.pool, BilliardBillingMode::hourly, std::nullopt, 0, QStringLiteral("Sara"), 0);
    drainEvents();
    // A tablet's session written through the master shows up after the billiard signal.
    BilliardSession remote;
    remote.id = QStringLiteral("remote");
    remote.tableId = QStringLiteral("b2");
    f.d.db->hospitality().saveBilliardSession(remote);
    drainEvents();
    EXPECT_TRUE(f.billiard->sessionForTable(QStringLiteral("b2")));

    // Plain SQL goes round the store, so no notice is sent for it; the explicit
    // notifyBilliardUpdated below is what makes the provider drop the session. The table is
    // cleared too, so that b2 is free to receive the transfer.
    f.d.db->writer()->execute(QStringLiteral("UPDATE billiard_sessions SET status = 'cancelled' WHERE id = 'remote'"));
    f.restaurant->clearTable(QStringLiteral("b2"));
    f.d.db->notifyBilliardUpdated();
    drainEvents();
    // Forgets the start of b1, leaving only the commands the transfer causes.
    f.relays.calls.clear();
    ASSERT_TRUE(f.restaurant->transferTable(QStringLiteral("b1"), QStringLiteral("b2")));
    drainEvents();
    EXPECT_FALSE(f.billiard->sessionForTable(QStringLiteral("b1")));
    ASSERT_TRUE(f.billiard->sessionForTable(QStringLiteral("b2")));
    EXPECT_EQ(f.billiard->sessionForTable(QStringLiteral("b2"))->tableName, QStringLiteral("B2"));
    EXPECT_EQ(f.d.db->hospitality().getOpenBilliardSessionForTable(QStringLiteral("b2"))->tableName, QStringLiteral("B2"));
    // The table left behind is switched off. Nothing is sent for b2, which has no relay.
    EXPECT_EQ(f.relays.calls, QStringList { QStringLiteral("off:b1") });
}

// Once the main write is stored, a failure in a later step must neither undo it nor reach the
// caller. SQL triggers cause the failures at chosen points, first after a start, then during a
// cancellation.
TEST(BilliardProvider, AGameStartedOrCancelledStandsWhenWhatFollowsFails)
{
    BilliardFixture f;
    // Counts in the database itself, so that the result does not depend on what the provider
    // believes.
    const auto openSessions = [&f] {
        return f.d.db->writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM billiard_sessions WHERE table_id = 'b1' AND status = 'active'")).toInt();
    };
    // The session is stored; then the floor plan cannot be read after the table is seated.
    f.d.db->writer()->execute(QStringLiteral("CREATE TRIGGER spoil_after_start AFTER INSERT ON billiard_sessions BEGIN "
                                             "UPDATE restaurant_tables SET seats = 'x' WHERE id = 'b2'; END"));
    LogCapture log;
    EXPECT_NO_THROW(f.billiard->startSession(f.pool, BilliardBillingMode::hourly, std::nullopt, 0, QStringLiteral("Sara"), 0));
    EXPECT_EQ(openSessions(), 1);
    ASSERT_TRUE(f.billiard->sessionForTable(QStringLiteral("b1")));
    // The relay is still switched on although the floor plan could not be read, so the players
    // have their table.
    EXPECT_EQ(f.relays.calls, QStringList { QStringLiteral("on:b1") });

    // The trigger and the value it spoiled are both undone; otherwise the cancellation below would
    // meet this failure as well as its own.
    f.d.db->writer()->execute(QStringLiteral("DROP TRIGGER spoil_after_start"));
    f.d.db->writer()->execute(QStringLiteral("UPDATE restaurant_tables SET seats = 4 WHERE id = 'b2'"));
    f.billiard->syncSessionLineIntoCart(f.pool, std::nullopt);
    // The cancellation is stored; its journal line is refused.
    f.d.db->writer()->execute(QStringLiteral("CREATE TRIGGER refuse_void BEFORE INSERT ON hospitality_void_logs BEGIN "
                                             "SELECT RAISE(ABORT, 'disk full'); END"));
    EXPECT_NO_THROW(f.billiard->cancelSession(QStringLiteral("b1"), QStringLiteral("Sara"), QStringLiteral("Erreur"), QStringLiteral("Karim"), f.pool));
    EXPECT_EQ(openSessions(), 0);
    // The steps after the refused journal line still run: the tab is removed, the table freed and
    // the relay switched off.
    EXPECT_FALSE(f.cart.tabs.contains("b1"));
    EXPECT_EQ(f.d.db->hospitality().getTable(QStringLiteral("b1"))->status, TableStatus::free);
    EXPECT_TRUE(f.relays.calls.contains(QStringLiteral("off:b1")));
    // The error is not lost: it goes to the log in place of being thrown.
    EXPECT_TRUE(log.joined().contains(QStringLiteral("disk full")));
}

// The commonest sale of a billiard hall: a table's check holding nothing but its running game.
TEST(BilliardProvider, ACheckHoldingOnlyItsGameIsPaidForTheGame)
{
    TillFixture f;
    const BilliardSession game = f.billiard->startSession(f.pool, BilliardBillingMode::hourly, std::nullopt, 0, QStringLiteral("Sara"), 0);
    f.now = f.now.addSecs(40 * 60);
    // Starting a game puts nothing on the till's tab; its line appears only when the game is
    // charged.
    EXPECT_TRUE(f.till->activeTab().items.isEmpty());
    ASSERT_DOUBLE_EQ(f.billiard->syncSessionLineIntoCart(f.pool, std::nullopt), 40.0);
    drainEvents();
    // Charging the game also switches the till to the table's tab, so the checkout below pays this
    // table without selecting it.
    EXPECT_EQ(f.till->activeTab().tableId, f.pool.id);
    const SaleOrder sale = f.till->completeCheckout(cashTender(40));
    EXPECT_DOUBLE_EQ(sale.totalTtc, 40.0);
    ASSERT_EQ(sale.items.size(), 1);
    EXPECT_EQ(sale.items.first().product.ref, QStringLiteral("LOISIR-B1"));
    // The follow-up is given the sale's reference and the ids of the lines it paid, and finds the
    // game already ended by the sale; running it must leave the billed row as it was.
    f.billiard->markSessionBilledForTable(f.pool.id, sale.localRef, TillFixture::paidLines(sale));
    EXPECT_FALSE(f.billiard->sessionForTable(f.pool.id));
    const BilliardSession billed = f.storedGame(game.id);
    EXPECT_EQ(billed.status, BilliardSessionStatus::billed);
    EXPECT_DOUBLE_EQ(billed.computedAmount, 40.0);
    EXPECT_EQ(billed.saleRef.value_or(QString()), sale.localRef);
}

// The game is ended by the sale that pays it, in the sale's own write: a till that stops, a write
// refused, or a follow-up that never ran, between the sale and the end of the game must not leave
// it running on the paid table, to be put on the next check and paid again.
TEST(BilliardProvider, AGamePaidIsNeverBilledAgain)
{
    // In the first case the provider is rebuilt with no follow-up, in the second the follow-up is
    // tried and fails before the rebuild, and in the third the same provider carries on with what
    // it had in memory.
    enum class After { tillStopped, endRefused, followUpSkipped };
    for (const After after : { After::tillStopped, After::endRefused, After::followUpSkipped }) {
        SCOPED_TRACE(after == After::tillStopped ? "the till stopped after the sale"
                : after == After::endRefused       ? "the end of the game refused"
                                                   : "the follow-up never ran");
        TillFixture f;
        const BilliardSession game = f.billiard->startSession(f.pool, BilliardBillingMode::hourly, std::nullopt, 0, QStringLiteral("Sara"), 0);
        f.now = f.now.addSecs(40 * 60);
        ASSERT_DOUBLE_EQ(f.billiard->syncSessionLineIntoCart(f.pool, std::nullopt), 40.0);
        drainEvents();
        const SaleOrder sale = f.till->completeCheckout(cashTender(40));
        if (after == After::endRefused) {
            f.d.db->writer()->execute(QStringLiteral("CREATE TRIGGER refuse_game BEFORE INSERT ON billiard_sessions BEGIN "
                                                     "SELECT RAISE(ABORT, 'disque plein'); END"));
            // The follow-up's write fails and is reported to the caller. The sale had already
            // ended the game, so the checks after it still hold.
            EXPECT_ANY_THROW(f.billiard->markSessionBilledForTable(f.pool.id, sale.localRef, TillFixture::paidLines(sale)));
            f.d.db->writer()->execute(QStringLiteral("DROP TRIGGER refuse_game"));
        }
        // Half an hour more passes, so a game left running would now show 70 minutes and not the
        // 40.0 that was paid.
        f.now = f.now.addSecs(30 * 60);
        if (after != After::followUpSkipped) {
            f.restart();
            EXPECT_FALSE(f.billiard->sessionForTable(f.pool.id));
        }
        // Asked of the store, so it holds in the third case too, where the provider has not been
        // reloaded.
        EXPECT_FALSE(f.d.db->hospitality().getOpenBilliardSessionForTable(f.pool.id));
        const BilliardSession billed = f.storedGame(game.id);
        EXPECT_EQ(billed.status, BilliardSessionStatus::billed);
        EXPECT_DOUBLE_EQ(billed.computedAmount, 40.0);
        EXPECT_EQ(billed.saleRef.value_or(QString()), sale.localRef);
        // The table's next checkout finds no game to put on its check.
        EXPECT_DOUBLE_EQ(f.billiard->syncSessionLineIntoCart(f.pool, std::nullopt), 0.0);
        EXPECT_FALSE(f.billiard->sessionForTable(f.pool.id));
        EXPECT_TRUE(f.till->activeTab().items.isEmpty());
        // One sale in total: the later attempt to charge the table has not produced a second.
        EXPECT_EQ(f.d.db->sales().getRecentSales(10).size(), 1);
    }
}

// The split bill's part that takes a game's time ends the game in its own write, as a whole
// payment does: the till stopping before the dialog's follow-up leaves no game running on the
// paid table to be charged again.
TEST(BilliardProvider, TheSplitPartThatPaysAGamesTimeEndsItInItsOwnWrite)
{
    TillFixture f;
    const BilliardSession game = f.billiard->startSession(f.pool, BilliardBillingMode::hourly, std::nullopt, 0, QStringLiteral("Sara"), 0);
    f.now = f.now.addSecs(40 * 60);
    ASSERT_DOUBLE_EQ(f.billiard->syncSessionLineIntoCart(f.pool, std::nullopt), 40.0);
    drainEvents();
    PartialSplitRequest half;
    half.label = QStringLiteral("Part 1/2");
    // Half of the 40.0 due, paid in cash. The second part copies this request and changes only its
    // label, so the two together cover the check.
    half.amountPaid = half.cashAmount = half.partAmount = 20;
    f.till->completePartialSplitCheckout(half);
    // After the first half the game has to stay open: ending it here would close a game that is
    // only partly paid.
    EXPECT_EQ(f.storedGame(game.id).status, BilliardSessionStatus::active) << "a share of the amount pays no game";
    PartialSplitRequest rest = half;
    rest.label = QStringLiteral("Part 2/2");
    const SaleOrder last = f.till->completePartialSplitCheckout(rest);
    // The follow-up never ran: the till starts again on its file.
    f.restart();
    EXPECT_FALSE(f.billiard->sessionForTable(f.pool.id));
    const BilliardSession billed = f.storedGame(game.id);
    EXPECT_EQ(billed.status, BilliardSessionStatus::billed);
    EXPECT_DOUBLE_EQ(billed.computedAmount, 40.0);
    // The game carries the reference of the part that completed the payment, and its amount is the
    // full 40.0, not that part's 20.
    EXPECT_EQ(billed.saleRef.value_or(QString()), last.localRef);
}

// A tablet adds a game while the till's payment of the table is open: the check's time line
// follows it, so the payment asks for the games played; one already under way on the old amount
// is refused and taken again.
TEST(BilliardProvider, AGameAddedFromATabletWhileTheTableIsBeingPaidIsCharged)
{
    TillFixture f;
    const BilliardSession game = f.billiard->startSession(f.pool, BilliardBillingMode::perGame, std::nullopt, 2, QStringLiteral("Sara"), 0);
    // Two games give 20.0, so a game costs 10.0 here and the third one added below brings the
    // amount to 30.0.
    ASSERT_DOUBLE_EQ(f.billiard->syncSessionLineIntoCart(f.pool, std::nullopt), 20.0);
    drainEvents();
    // Taken while the check still says 20.0; the checkout later compares the ticket with it to
    // notice that the check has changed.
    const QString ticket = f.till->checkoutSnapshot();
    // The master's route writes the session, then the billiard signal reaches the holder.
    f.d.db->writer()->execute(QStringLiteral("UPDATE billiard_sessions SET games_count = 3 WHERE table_id = 'b1'"));
    f.d.db->notifyBilliardUpdated();
    drainEvents();
    ASSERT_EQ(f.till->activeTab().items.size(), 1);
    // The line on the check was updated by the notice alone, with no new call to charge the game:
    // its label shows three games and the amount due follows.
    EXPECT_TRUE(f.till->activeTab().items.first().product.label.contains(QStringLiteral("3")));
    EXPECT_DOUBLE_EQ(f.till->amountDueTtc(), 30.0);
    CheckoutRequest onTheOldAmount = cashTender(20);
    onTheOldAmount.expectedTicket = ticket;
    // The snapshot no longer matches the ticket, so the sale is refused before 20.0 is accepted
    // for a check of 30.0.
    EXPECT_THROW(f.till->completeCheckout(onTheOldAmount), OpenTabChangedError);
    drainEvents();
    const SaleOrder sale = f.till->completeCheckout(cashTender(30));
    EXPECT_DOUBLE_EQ(sale.totalTtc, 30.0);
    f.billiard->markSessionBilledForTable(f.pool.id, sale.localRef, TillFixture::paidLines(sale));
    const BilliardSession billed = f.storedGame(game.id);
    EXPECT_EQ(billed.status, BilliardSessionStatus::billed);
    // The stored count is the tablet's 3, so billing did not write the provider's earlier count of
    // 2 back over it.
    EXPECT_EQ(billed.gamesCount, 3);
    EXPECT_DOUBLE_EQ(billed.computedAmount, 30.0);
}
