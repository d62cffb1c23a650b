#include "order_panel_fixture.h"
#include "views/restaurant/floor_plan_rail_floor_strip.h"

#include "providers/billiard_provider.h"

namespace {

bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 && std::abs(a.blue() - b.blue()) < 24;
}

} // namespace

// A billiard room seeded on the floor plan (B1 billiard, B2 billiard, B3 snooker, B4 console),
// each with a game begun in the past; the room and its games are gone after the test.
class FloorPlanLeisureCardsTest : public OrderPanelFloorTest {
protected:
    QString zoneId;
    QDateTime base;
    QHash<QString, RestaurantTable> byName;

    void TearDown() override
    {
        if (view) {
            holders().billiard().setClock({});
            for (const BilliardSession& game : holders().billiard().openSessions())
                holders().billiard().cancelSession(game.tableId, QStringLiteral("Samira"), QStringLiteral("Fin du test"), std::nullopt,
                                                   holders().restaurant().findTableById(game.tableId).value_or(RestaurantTable()));
            if (!zoneId.isEmpty())
                holders().restaurant().deleteFloor(zoneId);
        }
        OrderPanelFloorTest::TearDown();
    }

    // Starts `table`'s game as if begun `secondsAgo` before `base`.
    void startAgo(const RestaurantTable& table, qint64 secondsAgo, BilliardBillingMode mode, qint64 games = 1, qint64 prepaidMinutes = 0)
    {
        const QDateTime at = base.addSecs(-secondsAgo);
        holders().billiard().setClock([at] { return at; });
        holders().billiard().startSession(table, mode, QStringLiteral("Salle Billard"), games, QStringLiteral("Samira"), prepaidMinutes);
        holders().billiard().setClock({});
    }

    // The room with: B1 per game (3 games), B2 prepaid 1 h begun 20 min ago, B3 prepaid 30 min
    // begun 40 min ago, B4 by the hour begun 1 h 05 min 12 s ago.
    SalesScreen* startRoom(QSize size = QSize(1366, 768))
    {
        setting(QStringLiteral("pos_billiard_addon_enabled"), true);
        SalesScreen* screen = startRestaurant(size);
        if (!screen || !people.auth->loginWithPin(QStringLiteral("4826")))
            return nullptr;
        zoneId = holders().restaurant().createBilliardZonePreset().id;
        for (RestaurantTable table : holders().restaurant().tablesForFloor(zoneId)) {
            if (table.name == QStringLiteral("B3"))
                table.tableKind = TableKind::snooker;
            if (table.name == QStringLiteral("B4"))
                table.tableKind = TableKind::consoleVip;
            holders().restaurant().saveTable(table);
            byName.insert(table.name, table);
        }
        holders().restaurant().loadRestaurantData(true, true);
        holders().restaurant().selectFloor(zoneId);
        base = QDateTime::currentDateTime();
        startAgo(byName.value(QStringLiteral("B1")), 10 * 60, BilliardBillingMode::perGame, 1);
        startAgo(byName.value(QStringLiteral("B2")), 20 * 60, BilliardBillingMode::prepaid, 1, 60);
        startAgo(byName.value(QStringLiteral("B3")), 40 * 60, BilliardBillingMode::prepaid, 1, 30);
        startAgo(byName.value(QStringLiteral("B4")), 3600 + 5 * 60 + 12, BilliardBillingMode::hourly);
        return screen;
    }

    FloorPlanCard cardOf(const QString& name, bool addon = true, bool selected = false)
    {
        const RestaurantTable table = holders().restaurant().findTableById(byName.value(name).id).value_or(byName.value(name));
        return FloorPlanCard::of(table, cart(), selected, {}, false, {addon, &holders().billiard(), base});
    }
};

// Per game the count, prepaid the time left or "TEMPS ÉCOULÉ", by the hour the time played;
// a paused game's clock leaves out the pause; the amount is the game's with the drinks beside it.
TEST_F(FloorPlanLeisureCardsTest, ARunningGameTellsItsGamesTimeLeftOrTimePlayed)
{
    ASSERT_NE(startRoom(), nullptr);
    const QColor teal(0xFF0F766E);
    struct Case {
        QString name;
        QString seats;
        QString game;
        FloorPlanCard::Game state;
        QColor accent;
    };
    const QList<Case> cases{
        {QStringLiteral("B1"), QStringLiteral("Billard"), QStringLiteral("1 partie"), FloorPlanCard::Game::running, teal},
        {QStringLiteral("B2"), QStringLiteral("Billard"), QStringLiteral("00:40:00"), FloorPlanCard::Game::running, teal},
        {QStringLiteral("B3"), QStringLiteral("Snooker"), QStringLiteral("TEMPS ÉCOULÉ"), FloorPlanCard::Game::timeUp, QColor(0xFFDC2626)},
        {QStringLiteral("B4"), QStringLiteral("PS5 / VIP"), QStringLiteral("01:05:12"), FloorPlanCard::Game::running, QColor(0xFF4F46E5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const FloorPlanCard card = cardOf(c.name);
        EXPECT_TRUE(card.leisure);
        EXPECT_EQ(card.seatsText, c.seats);
        EXPECT_EQ(card.gameText, c.game);
        EXPECT_EQ(card.game, c.state);
        EXPECT_EQ(FloorPlanCardDelegate::accentOf(view.get(), card), c.accent);
        EXPECT_EQ(card.status, TableStatus::occupied);
        EXPECT_TRUE(card.busy);
        EXPECT_TRUE(card.elapsedText.isEmpty()); // the game's clock says it
    }

    // The time-up border is red and thick; the selected table's blue wins over it.
    const FloorPlanCardDelegate::Frame timeUp = FloorPlanCardDelegate::frameOf(view.get(), cardOf(QStringLiteral("B3")));
    EXPECT_EQ(timeUp.colour, QColor(0xFFDC2626));
    EXPECT_DOUBLE_EQ(timeUp.width, 2.2);
    EXPECT_EQ(FloorPlanCardDelegate::frameOf(view.get(), cardOf(QStringLiteral("B3"), true, true)).colour, AppTheme::accentBlueOf(view.get()));
    EXPECT_DOUBLE_EQ(FloorPlanCardDelegate::frameOf(view.get(), cardOf(QStringLiteral("B2"))).width, 1.2);

    // Two more games: plural; the pill counts the three games and a soda, not the check's own
    // time line, which the game's amount already holds.
    const RestaurantTable b1 = byName.value(QStringLiteral("B1"));
    ASSERT_TRUE(holders().billiard().addGame(b1.id, 2, b1).has_value());
    cart().openOrSwitchToTableTab(holders().restaurant().findTableById(b1.id).value_or(b1), QStringLiteral("Salle Billard"));
    addDish(soda);
    holders().billiard().syncSessionLineIntoCart(holders().restaurant().findTableById(b1.id).value_or(b1), QStringLiteral("Salle Billard"));
    ASSERT_TRUE(waitFor([&] { return cart().findTabForTable(b1.id) && cart().findTabForTable(b1.id)->items.size() == 2; }));
    const FloorPlanCard three = cardOf(QStringLiteral("B1"));
    EXPECT_EQ(three.gameText, QStringLiteral("3 parties"));
    EXPECT_EQ(three.pillText, AppTheme::formatCurrency(3 * b1.perGameRate + 15));

    // Paused 5 minutes before now: the clock stopped there, in amber.
    const RestaurantTable b4 = byName.value(QStringLiteral("B4"));
    holders().billiard().setClock([this] { return base.addSecs(-5 * 60); });
    ASSERT_TRUE(holders().billiard().pauseSession(b4.id, std::nullopt, b4).has_value());
    holders().billiard().setClock({});
    const FloorPlanCard paused = cardOf(QStringLiteral("B4"));
    EXPECT_EQ(paused.game, FloorPlanCard::Game::paused);
    EXPECT_EQ(paused.gameText, QStringLiteral("01:00:12"));
    EXPECT_EQ(FloorPlanCardDelegate::accentOf(view.get(), paused), AppTheme::accentOrangeOf(view.get()));
}

// With the add-on off, or for a dining table, the card is the dining one even with a game
// recorded on the table; a free leisure table shows its kind, not its seats.
TEST_F(FloorPlanLeisureCardsTest, DiningCardsAndTheAddOnSwitchedOffShowNoGame)
{
    ASSERT_NE(startRoom(), nullptr);
    const FloorPlanCard off = cardOf(QStringLiteral("B2"), false);
    EXPECT_FALSE(off.leisure);
    EXPECT_EQ(off.game, FloorPlanCard::Game::none);
    EXPECT_TRUE(off.gameText.isEmpty());
    EXPECT_TRUE(off.seatsText.endsWith(QStringLiteral("/4"))) << off.seatsText.toStdString();
    EXPECT_EQ(off.statusLabel, QStringLiteral("Occupée"));

    RestaurantTable dining = holders().restaurant().findTableById(byName.value(QStringLiteral("B2")).id).value_or(RestaurantTable());
    dining.tableKind = TableKind::dining;
    dining.status = TableStatus::free;
    dining.totalAmount = 0;
    const FloorPlanCard plain = FloorPlanCard::of(dining, cart(), false, {}, false, {true, &holders().billiard(), base});
    EXPECT_FALSE(plain.leisure);
    EXPECT_EQ(plain.game, FloorPlanCard::Game::none);
    EXPECT_EQ(plain.seatsText, QStringLiteral("4 pl."));
    EXPECT_EQ(plain.pillText, QStringLiteral("Disponible"));
    EXPECT_EQ(FloorPlanCardDelegate::accentOf(view.get(), plain), FloorPlanCardDelegate::accentOf(view.get(), TableStatus::free));

    RestaurantTable idle = dining;
    idle.id = QStringLiteral("not_on_the_plan");
    idle.tableKind = TableKind::snooker;
    const FloorPlanCard free = FloorPlanCard::of(idle, cart(), false, {}, false, {true, &holders().billiard(), base});
    EXPECT_TRUE(free.leisure);
    EXPECT_EQ(free.game, FloorPlanCard::Game::none);
    EXPECT_EQ(free.seatsText, QStringLiteral("Snooker"));
    EXPECT_EQ(free.statusLabel, QStringLiteral("Libre"));
}

// The plan on a wide screen follows the games: the time-up table is framed in red.
TEST_F(FloorPlanLeisureCardsTest, TheGridShowsTheGamesAndFramesTheTimeUpTableInRed)
{
    SalesScreen* screen = startRoom(QSize(1600, 900));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitFor([&] { return floorPlan(screen) != nullptr; }));
    FloorPlanView* plan = floorPlan(screen);
    const auto cardNamed = [&](const QString& name) {
        for (int row = 0; row < plan->model()->rowCount(); ++row)
            if (plan->model()->card(row).table.name == name && plan->model()->card(row).table.floorId == zoneId)
                return plan->model()->card(row);
        return FloorPlanCard();
    };
    ASSERT_TRUE(waitFor([&] { return cardNamed(QStringLiteral("B3")).gameText == QStringLiteral("TEMPS ÉCOULÉ"); }));
    EXPECT_EQ(cardNamed(QStringLiteral("B1")).gameText, QStringLiteral("1 partie"));
    // The clock goes on from the start 20 min 00 s and 1 h 05 min 12 s ago.
    const QString left = cardNamed(QStringLiteral("B2")).gameText;
    EXPECT_TRUE(left == QStringLiteral("00:40:00") || left.startsWith(QStringLiteral("00:39:"))) << left.toStdString();
    const QString played = cardNamed(QStringLiteral("B4")).gameText;
    EXPECT_TRUE(played.startsWith(QStringLiteral("01:05:")) || played.startsWith(QStringLiteral("01:06:"))) << played.toStdString();
    EXPECT_TRUE(plan->model()->data(plan->model()->index(rowOf(screen, byName.value(QStringLiteral("B3")).id)), Qt::AccessibleTextRole)
                    .toString()
                    .contains(QStringLiteral("Snooker — TEMPS ÉCOULÉ")));

    // The cards of the grid view (a wide plan opens on the blueprint).
    QTest::mouseClick(plan->floorStrip()->gridButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return plan->grid()->isVisible(); }));
    TestSupport::settleLayouts();
    const QImage shot = plan->grid()->viewport()->grab().toImage();
    const QRect b3 = plan->grid()->visualRect(plan->model()->index(rowOf(screen, byName.value(QStringLiteral("B3")).id)));
    const QRect b2 = plan->grid()->visualRect(plan->model()->index(rowOf(screen, byName.value(QStringLiteral("B2")).id)));
    EXPECT_TRUE(near(shot.pixelColor(b3.left() + 6, b3.center().y()), QColor(0xFFDC2626))) << shot.pixelColor(b3.left() + 6, b3.center().y()).name().toStdString();
    EXPECT_FALSE(near(shot.pixelColor(b2.left() + 6, b2.center().y()), QColor(0xFFDC2626)));
    savePicture(screen, QStringLiteral("floor_plan_leisure_cards_wide.png"));

    // A paused console and two more games follow on the plan without a tap.
    const RestaurantTable b1 = byName.value(QStringLiteral("B1"));
    const RestaurantTable b4 = byName.value(QStringLiteral("B4"));
    ASSERT_TRUE(holders().billiard().addGame(b1.id, 2, b1).has_value());
    ASSERT_TRUE(holders().billiard().pauseSession(b4.id, std::nullopt, b4).has_value());
    ASSERT_TRUE(waitFor([&] {
        return cardNamed(QStringLiteral("B1")).gameText == QStringLiteral("3 parties") && cardNamed(QStringLiteral("B4")).game == FloorPlanCard::Game::paused;
    }));
    savePicture(screen, QStringLiteral("floor_plan_leisure_cards_paused.png"));
}

// An earlier game's time, billed already and still on the check, is owed beside the running
// game: the card counts it, and the game's own time line once.
TEST_F(FloorPlanLeisureCardsTest, AnEarlierGamesTimeOnTheCheckCountsBesideTheRunningGame)
{
    ASSERT_NE(startRoom(), nullptr);
    const RestaurantTable b1 = holders().restaurant().findTableById(byName.value(QStringLiteral("B1")).id).value_or(RestaurantTable());
    cart().openOrSwitchToTableTab(b1, QStringLiteral("Salle Billard"));
    addDish(soda);
    holders().billiard().syncSessionLineIntoCart(b1, QStringLiteral("Salle Billard"));
    ASSERT_TRUE(waitFor([&] { return cart().findTabForTable(b1.id) && cart().findTabForTable(b1.id)->items.size() == 2; }));
    Product time;
    time.id = BilliardSession::timeArticleIdOf(b1.tableKind);
    time.ref = QStringLiteral("BILLARD-B1");
    time.label = QStringLiteral("Partie précédente");
    time.priceTtc = 30;
    time.vatRate = 20;
    time.priceHt = 25;
    time.isService = 1;
    CartItem::Init earlier;
    earlier.lineId = QStringLiteral("billiard-an-earlier-game");
    QList<CartItem> lines = cart().findTabForTable(b1.id)->items;
    lines << CartItem(time, 1, earlier);
    cart().replaceTabLines(cart().findTabForTable(b1.id)->id, lines);
    ASSERT_EQ(cart().findTabForTable(b1.id)->items.size(), 3);
    EXPECT_EQ(cardOf(QStringLiteral("B1")).pillText, AppTheme::formatCurrency(b1.perGameRate + 15 + 30));
}

// A running game's clock redraws the grid every second in place: a card pressed before a
// redraw is still the one released, and the grid keeps where the finger left it.
TEST_F(FloorPlanLeisureCardsTest, TheClocksRedrawKeepsTheGridsTapAndScroll)
{
    SalesScreen* screen = startRoom(QSize(1366, 768));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitFor([&] { return floorPlan(screen) != nullptr && floorPlan(screen)->model()->rowCount() == 4; }));
    FloorPlanView* plan = floorPlan(screen);
    int resets = 0;
    int redraws = 0;
    QObject::connect(plan->model(), &QAbstractItemModel::modelReset, plan, [&] { ++resets; });
    QObject::connect(plan->model(), &QAbstractItemModel::dataChanged, plan, [&] { ++redraws; });
    emit holders().billiard().changed();
    ASSERT_TRUE(waitFor([&] { return redraws >= 1; }));
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(plan->model()->rowCount(), 4);
}
