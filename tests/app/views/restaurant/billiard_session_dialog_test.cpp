/*
 * Drives the session dialog of billiard and other timed tables from its start form to payment or
 * cancellation, comparing what the widgets show with the game the billiard provider holds.
 * Settings are written before startRestaurant(), which has to come before leisure() and open().
 * The dialog is then reached directly, by a tap on the floor plan or through the order panel's
 * banner. Its content changes with the mode and the game, so tests look widgets up again by object
 * name and wait for them. TearDown() ends the games left open and puts the converted tables back.
 */
#include "order_panel_fixture.h"

#include <QScrollArea>

#include "providers/billiard_provider.h"
#include "views/restaurant/billiard_session_dialog.h"
#include "views/restaurant/table_transfer_merge_dialog.h"
#include "views/widgets/payment_dialog.h"

namespace {

// Checks visibility because a closed dialog can still be among the top-level widgets until it is
// deleted. A null result is how the tests recognise that the dialog has closed.
BilliardSessionDialog* shownSessionDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<BilliardSessionDialog*>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Finds the payment in the same way, since it is opened by the application and no pointer to it
// reaches the test.
PaymentDialog* shownPayment()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<PaymentDialog*>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// A missing label records a failure and reads as empty text, without stopping the test. Inside
// waitFor this counts at each poll, so the label must already exist when the polling begins; to
// wait for a label to appear, use findChild.
QString textOf(QWidget* scope, const QString& name)
{
    auto* label = scope ? scope->findChild<QLabel*>(name) : nullptr;
    EXPECT_NE(label, nullptr) << name.toStdString();
    return label ? label->text() : QString();
}

// The button counterpart of textOf(), with the same failure on a missing widget. The text is the
// raw one, so an ampersand shown on the button reads as two.
QString buttonText(QWidget* scope, const QString& name)
{
    auto* button = scope ? scope->findChild<QPushButton*>(name) : nullptr;
    EXPECT_NE(button, nullptr) << name.toStdString();
    return button ? button->text() : QString();
}

} // namespace

// The leisure tables of the floor plan: a seeded table turned into a billiard table for the test,
// given back as it was, its game ended.
class BilliardSessionDialogTest : public OrderPanelFloorTest {
protected:
    // The tables as they were before leisure() changed them, saved again by TearDown(). Convert a
    // table once per test: a second call would append the converted table, and that copy would be
    // saved last.
    QList<RestaurantTable> changed;

    void TearDown() override
    {
        if (view) {
            // Drops a clock set by a test, so that the cancellations below do not run at its fixed
            // time.
            holders().billiard().setClock({});
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<BilliardSessionDialog*>(w))
                    dialog->close();
            // Covers any game still open, including one on a dining table that leisure() did not
            // touch. A game whose table the provider does not find is cancelled with an empty
            // table.
            for (const BilliardSession& game : holders().billiard().openSessions())
                holders().billiard().cancelSession(game.tableId, QStringLiteral("Samira"), QStringLiteral("Fin du test"), std::nullopt,
                                                   holders().restaurant().findTableById(game.tableId).value_or(RestaurantTable()));
            // Comes after the cancellations, which are given the tables as converted, so that the
            // original values are the last ones saved.
            for (const RestaurantTable& original : std::as_const(changed))
                holders().restaurant().saveTable(original);
        }
        // The base class goes last because the steps above still need the view and its providers.
        OrderPanelFloorTest::TearDown();
    }

    // Makes the seeded table `id` a leisure table of `kind` with these rates.
    RestaurantTable leisure(const QString& id, TableKind kind, double hourly, double night = 0, double perGame = 10)
    {
        // Dereferenced without a check: the id must be that of a seeded table.
        RestaurantTable table = *PosDatabase::instance().hospitality().getTable(id);
        // Copied before the fields change, as this is the version to restore.
        changed << table;
        table.tableKind = kind;
        table.hourlyRate = hourly;
        table.nightHourlyRate = night;
        table.perGameRate = perGame;
        holders().restaurant().saveTable(table);
        // Reloads the restaurant data so that the floor plan and the provider work with the new
        // kind and rates.
        holders().restaurant().loadRestaurantData(true, true);
        return table;
    }

    // Shows the dialog and returns once it is visible and laid out. Both callbacks may be left
    // empty, as in the tests that never use those buttons. The checks inside are not fatal, so a
    // null pointer can be returned and callers that go on to use it should assert first.
    BilliardSessionDialog* open(const RestaurantTable& table, std::function<void(const RestaurantTable&)> checkout = {},
                                std::function<void(const RestaurantTable&)> openTab = {})
    {
        BilliardSessionDialog* dialog = BilliardSessionDialog::show(view.get(), QStringLiteral("Salle principale"), std::move(checkout),
                                                                    std::move(openTab), table);
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(waitFor([&] { return dialog && dialog->isVisible(); }));
        TestSupport::settleLayouts();
        return dialog;
    }

    // Clicks a button by object name. A disabled button is reported as a failure, since a click on
    // it would be silently ignored. The assertions leave only this helper, not the test. When the
    // click raises a modal question, the call returns after that question is answered, so its
    // handler must be registered beforehand.
    void tap(QWidget* scope, const QString& name)
    {
        auto* button = scope ? scope->findChild<QPushButton*>(name) : nullptr;
        ASSERT_NE(button, nullptr) << name.toStdString();
        ASSERT_TRUE(button->isEnabled()) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
};

// The evening badge shows only for a night rate above 0 that differs by at least 0.01; a table
// without a rate of its own shows and starts with the settings' default.
TEST_F(BilliardSessionDialogTest, TheStartFormShowsTheTableRatesOrTheDefaults)
{
    setting(QStringLiteral("pos_billiard_addon_enabled"), true);
    setting(QStringLiteral("pos_billiard_default_hourly_rate"), 75);
    ASSERT_NE(startRestaurant(), nullptr);
    struct Case {
        double hourly;
        double night;
        double settingsNight;
        QString badge; // empty: none
    };
    // In the first row the table has no rates, so 75 and the evening rate of 70 come from the
    // settings. In the second and third the table's own night rate counts instead of the 70, and
    // it equals the hourly rate or differs by 0.004, below the 0.01 limit. In the last there is no
    // night rate at all.
    const QList<Case> cases{
        {0, 0, 70, QStringLiteral("Tarif soir dès 18h : ") + AppTheme::formatCurrency(70) + QStringLiteral("/h")},
        {60, 60, 70, QString()},
        {60, 60.004, 70, QString()},
        {60, 0, 0, QString()},
    };
    for (const Case& c : cases) {
        // Packs the three rates into one number to identify the row: 60, 60 and 70 give 60 + 60000
        // + 7000000 = 7060060.
        SCOPED_TRACE(c.hourly + c.night * 1000 + c.settingsNight * 100000);
        // The application is already running, so the stored value only counts after loadSettings()
        // below; the assertion after it confirms that.
        ASSERT_TRUE(store.setDouble(QStringLiteral("pos_billiard_default_night_rate"), c.settingsNight));
        holders().settings().loadSettings();
        ASSERT_EQ(holders().settings().billiardDefaultNightRate(), c.settingsNight);
        RestaurantTable copy;
        // A table that is never saved and has no game, so the start form is drawn from the copy
        // handed over.
        copy.id = QStringLiteral("not_on_the_plan");
        copy.name = QStringLiteral("B9");
        copy.tableKind = TableKind::billiardPool;
        copy.hourlyRate = c.hourly;
        copy.nightHourlyRate = c.night;
        BilliardSessionDialog* dialog = open(copy);
        ASSERT_NE(dialog, nullptr);
        const double hourly = c.hourly > 0 ? c.hourly : 75;
        EXPECT_EQ(textOf(dialog, QStringLiteral("billiardRateLine")),
                  QStringLiteral("Tarif horaire : ") + AppTheme::formatCurrency(hourly) + QStringLiteral(" / h"));
        auto* badge = dialog->findChild<QLabel*>(QStringLiteral("billiardEveningBadge"));
        // A missing badge is a valid result here, so textOf() would not do: no badge and an empty
        // expected text compare as equal.
        EXPECT_EQ(badge ? badge->text() : QString(), c.badge);
        EXPECT_EQ(buttonText(dialog, QStringLiteral("billiardStart")),
                  QStringLiteral("Démarrer Chrono (") + AppTheme::formatCurrency(hourly) + QStringLiteral("/h)"));
        if (c.hourly == 0)
            pictureOf(dialog, QStringLiteral("billiard_session_start_hourly.png"));
        dialog->close();
    }

    // Started, the game is priced at the default too.
    const RestaurantTable table = leisure(QStringLiteral("tab_6"), TableKind::billiardPool, 0);
    // The table was saved with an hourly rate of 0, so the 75 found in the session below must have
    // been taken from the settings at the start.
    BilliardSessionDialog* dialog = open(table);
    tap(dialog, QStringLiteral("billiardStart"));
    EXPECT_TRUE(waitFor([&] { return shownSessionDialog() == nullptr; }));
    ASSERT_TRUE(holders().billiard().sessionForTable(table.id).has_value());
    EXPECT_EQ(holders().billiard().sessionForTable(table.id)->hourlyRate, 75);
    EXPECT_EQ(holders().billiard().sessionForTable(table.id)->billingMode, BilliardBillingMode::hourly);
}

TEST_F(BilliardSessionDialogTest, TheStartLabelsCountTheGamesAndThePrepaidChoicesReadCompact)
{
    setting(QStringLiteral("pos_billiard_addon_enabled"), true);
    setting(QStringLiteral("pos_billiard_default_night_rate"), 0); // one price at every hour
    ASSERT_NE(startRestaurant(), nullptr);
    const RestaurantTable table = leisure(QStringLiteral("tab_6"), TableKind::snooker, 60, 0, 12);
    BilliardSessionDialog* dialog = open(table);
    ASSERT_NE(dialog, nullptr);
    tap(dialog, QStringLiteral("billiardMode_perGame"));
    // The buttons for the number of games appear only once this mode is chosen.
    ASSERT_TRUE(waitFor([&] { return dialog->findChild<QPushButton*>(QStringLiteral("billiardGames_1")) != nullptr; }));
    // At 12 a game the labels show 12, 24 and 60, and the word is singular for one game only.
    for (const auto& [games, label] : QList<QPair<int, QString>>{{1, QStringLiteral("Démarrer · 1 partie (")},
                                                                 {2, QStringLiteral("Démarrer · 2 parties (")},
                                                                 {5, QStringLiteral("Démarrer · 5 parties (")}}) {
        tap(dialog, QStringLiteral("billiardGames_") + QString::number(games));
        // Waits for the selection and for the start button together, because the label is read
        // from the button found after the change.
        ASSERT_TRUE(waitFor([&] { return dialog->selectedGames() == games && dialog->findChild<QPushButton*>(QStringLiteral("billiardStart")); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(buttonText(dialog, QStringLiteral("billiardStart")), label + AppTheme::formatCurrency(games * 12) + QStringLiteral(")"));
    }

    tap(dialog, QStringLiteral("billiardMode_prepaid"));
    ASSERT_TRUE(waitFor([&] { return dialog->findChild<QPushButton*>(QStringLiteral("billiardPrepaid_30")) != nullptr; }));
    // The labels are collected in the order of the choices. The price check further down relies on
    // the same order: index 2 is 1h30, which costs 1.5 × 60 = 90.
    QStringList shown;
    for (QLabel* label : dialog->findChildren<QLabel*>(QStringLiteral("billiardPrepaidLabel")))
        shown << label->text();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("30 min"), QStringLiteral("1h"), QStringLiteral("1h30"), QStringLiteral("2h"), QStringLiteral("3h")}));
    // One hour is preselected, before any prepaid choice is tapped.
    EXPECT_EQ(buttonText(dialog, QStringLiteral("billiardStart")), QStringLiteral("Démarrer Forfait 1h"));
    tap(dialog, QStringLiteral("billiardPrepaid_90"));
    ASSERT_TRUE(waitFor([&] { return buttonText(dialog, QStringLiteral("billiardStart")) == QStringLiteral("Démarrer Forfait 1h30"); }));
    // Without a night rate the price is the prepaid time at the hourly rate.
    EXPECT_EQ(dialog->findChildren<QLabel*>(QStringLiteral("billiardPrepaidPrice")).value(2)->text(), AppTheme::formatCurrency(90));
    pictureOf(dialog, QStringLiteral("billiard_session_start_prepaid.png"));
    tap(dialog, QStringLiteral("billiardStart"));
    ASSERT_TRUE(waitFor([&] { return shownSessionDialog() == nullptr; }));
    ASSERT_TRUE(holders().billiard().sessionForTable(table.id).has_value());
    EXPECT_EQ(holders().billiard().sessionForTable(table.id)->prepaidMinutes, 90);
}

// A prepaid game used up and paused shows its time up, not its pause; more time brings it back.
TEST_F(BilliardSessionDialogTest, APausedPrepaidGameUsedUpShowsItsTimeUpAndTakesMoreTime)
{
    setting(QStringLiteral("pos_billiard_addon_enabled"), true);
    ASSERT_NE(startRestaurant(), nullptr);
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("4826")));
    const RestaurantTable table = leisure(QStringLiteral("tab_6"), TableKind::billiardPool, 60);
    // Set three hours back so that the whole game lies in the past and the real clock can be
    // restored before the dialog opens.
    const QDateTime start = QDateTime::currentDateTime().addSecs(-3 * 3600);
    holders().billiard().setClock([start] { return start; });
    holders().billiard().startSession(table, BilliardBillingMode::prepaid, std::nullopt, 1, QStringLiteral("Samira"), 30);
    // Pausing 40 minutes into a 30 minute game leaves it used up by 10 minutes.
    holders().billiard().setClock([start] { return start.addSecs(40 * 60); });
    ASSERT_TRUE(holders().billiard().pauseSession(table.id, std::nullopt, table).has_value());
    // Back on the real clock, about three hours after the start. The dialog must still show 40
    // minutes played, which proves that paused time is not counted.
    holders().billiard().setClock({});

    BilliardSessionDialog* dialog = open(table);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(textOf(dialog, QStringLiteral("billiardStatusPill")), QStringLiteral("TEMPS ÉCOULÉ"));
    EXPECT_EQ(textOf(dialog, QStringLiteral("billiardLiveCaption")), QStringLiteral("FORFAIT EXPIRÉ"));
    EXPECT_EQ(textOf(dialog, QStringLiteral("billiardLiveFigure")), QStringLiteral("00:00:00"));
    EXPECT_EQ(textOf(dialog, QStringLiteral("billiardLiveLine")), QStringLiteral("Écoulé : 00:40:00 / Forfait 30 min"));
    // Underneath the game is still paused, so resuming stays on offer although the pill shows the
    // time as up.
    EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("billiardResume")) != nullptr);
    pictureOf(dialog, QStringLiteral("billiard_session_prepaid_expired.png"));

    // The 30 minutes are added to those bought, not to the time left: 30 + 30 = 60, less the 40
    // played, leaves the 20 minutes shown below. With time left again, the pill returns to the
    // pause.
    tap(dialog, QStringLiteral("billiardExtend30"));
    EXPECT_EQ(holders().billiard().sessionForTable(table.id)->prepaidMinutes, 60);
    ASSERT_TRUE(waitFor([&] { return textOf(dialog, QStringLiteral("billiardStatusPill")) == QStringLiteral("EN PAUSE"); }));
    EXPECT_EQ(textOf(dialog, QStringLiteral("billiardLiveCaption")), QStringLiteral("TEMPS RESTANT (FORFAIT)"));
    EXPECT_EQ(textOf(dialog, QStringLiteral("billiardLiveFigure")), QStringLiteral("00:20:00"));
    pictureOf(dialog, QStringLiteral("billiard_session_prepaid_paused.png"));

    // Resuming asks nobody; pausing asks for the right to void (a cashier's refused PIN changes
    // nothing, the administrator holds it).
    tap(dialog, QStringLiteral("billiardResume"));
    EXPECT_EQ(holders().billiard().sessionForTable(table.id)->status, BilliardSessionStatus::active);
    // The pause button takes the place of the resume button once the dialog has followed the
    // change.
    ASSERT_TRUE(waitFor([&] { return dialog->findChild<QPushButton*>(QStringLiteral("billiardPause")) != nullptr; }));
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("2580")));
    int seen = 0;
    // Registered before the tap, which does not return until the supervisor question is closed.
    // The counter shows that the question really appeared; without it, an unchanged game would
    // prove little.
    onModal<QDialog>([](QDialog* supervisor) { supervisor->reject(); }, &seen, 5000, QStringLiteral("supervisorAuthDialog"));
    tap(dialog, QStringLiteral("billiardPause"));
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(holders().billiard().sessionForTable(table.id)->status, BilliardSessionStatus::active);
    // No handler is registered this time: the administrator's pause is expected to go through
    // without a question.
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("4826")));
    tap(dialog, QStringLiteral("billiardPause"));
    EXPECT_EQ(holders().billiard().sessionForTable(table.id)->status, BilliardSessionStatus::paused);
}

TEST_F(BilliardSessionDialogTest, TheRelayLineIsShownToAdministratorsOnly)
{
    setting(QStringLiteral("pos_billiard_addon_enabled"), true);
    ASSERT_NE(startRestaurant(), nullptr);
    RestaurantTable table = leisure(QStringLiteral("tab_6"), TableKind::consoleVip, 60);
    // Opens a new dialog at each call, so the subtitle reflects the user signed in at that moment.
    // It captures table by reference, which lets the last call see the relay fields set below.
    const auto subtitle = [&] {
        BilliardSessionDialog* dialog = open(table);
        const QString text = textOf(dialog, QStringLiteral("posDialogShellSubtitle"));
        EXPECT_TRUE(textOf(dialog, QStringLiteral("posDialogShellTitle")).startsWith(QStringLiteral("PS5 / Salon VIP · ")));
        dialog->close();
        return text;
    };
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("2580")));
    // A cashier gets the name of the room alone, with no mention of the relay.
    EXPECT_EQ(subtitle(), QStringLiteral("Salle principale"));
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("4826")));
    EXPECT_EQ(subtitle(), QStringLiteral("Salle principale • Mode logiciel (prêt pour relais Phase 2)"));
    table.relayType = BilliardRelayType::shellyHttp;
    table.relayHost = QStringLiteral("10.0.0.7");
    table.relayChannel = 2;
    // Needs no entry of its own in changed: the copy taken by leisure() predates the relay too.
    holders().restaurant().saveTable(table);
    holders().restaurant().loadRestaurantData(true, true);
    EXPECT_EQ(subtitle(), QStringLiteral("Salle principale • Relais : 10.0.0.7 (Ch 2)"));
}

// The floor plan's tap opens the dialog instead of the order; the game is followed, counted,
// adjusted, and stopped into the payment of its table.
TEST_F(BilliardSessionDialogTest, AFloorPlanTapStartsAGameThatIsCountedAdjustedAndPaid)
{
    setting(QStringLiteral("pos_billiard_addon_enabled"), true);
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("4826")));
    const RestaurantTable table = leisure(QStringLiteral("tab_6"), TableKind::billiardPool, 60, 0, 10);
    ASSERT_TRUE(waitFor([&] { return floorPlan(screen) != nullptr && floorPlan(screen)->model()->rowCount() > 0; }));
    // The plan exists before it shows the converted table. A tap made too early would meet a
    // dining table and open an order instead.
    ASSERT_TRUE(waitFor([&] { return floorPlan(screen)->tableAt(rowOf(screen, table.id)).tableKind == TableKind::billiardPool; }));
    tapTable(screen, rowOf(screen, table.id));
    ASSERT_TRUE(waitFor([] { return shownSessionDialog() != nullptr; }));
    BilliardSessionDialog* dialog = shownSessionDialog();
    EXPECT_EQ(screen->workspace(), SalesScreen::Workspace::floorPlan); // no order opened
    EXPECT_EQ(dialog->selectedMode(), BilliardBillingMode::hourly);
    tap(dialog, QStringLiteral("billiardMode_perGame"));
    ASSERT_TRUE(waitFor([&] { return dialog->findChild<QPushButton*>(QStringLiteral("billiardGames_2")) != nullptr; }));
    tap(dialog, QStringLiteral("billiardGames_2"));
    ASSERT_TRUE(waitFor([&] { return dialog->selectedGames() == 2; }));
    tap(dialog, QStringLiteral("billiardStart"));
    ASSERT_TRUE(waitFor([] { return shownSessionDialog() == nullptr; }));
    ASSERT_TRUE(holders().billiard().sessionForTable(table.id).has_value());
    EXPECT_EQ(holders().billiard().sessionForTable(table.id)->gamesCount, 2);
    // Starting the game also marks the table as occupied on the plan.
    EXPECT_EQ(statusOf(table.id), TableStatus::occupied);

    ASSERT_TRUE(waitFor([&] { return floorPlan(screen) != nullptr; }));
    tapTable(screen, rowOf(screen, table.id));
    ASSERT_TRUE(waitFor([] { return shownSessionDialog() != nullptr; }));
    // Looked up anew, because the earlier pointer belongs to the dialog that closed when the game
    // started.
    dialog = shownSessionDialog();
    ASSERT_TRUE(waitFor([&] { return dialog->findChild<QLabel*>(QStringLiteral("billiardLiveFigure")) != nullptr; }));
    EXPECT_EQ(textOf(dialog, QStringLiteral("billiardLiveFigure")), QStringLiteral("2 PARTIES"));
    EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("billiardRemoveGame"))->isEnabled());
    tap(dialog, QStringLiteral("billiardRemoveGame")); // the administrator holds the right
    ASSERT_TRUE(waitFor([&] { return textOf(dialog, QStringLiteral("billiardLiveFigure")) == QStringLiteral("1 PARTIE"); }));
    // One game is the minimum, so the button is disabled rather than letting the count reach 0.
    EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("billiardRemoveGame"))->isEnabled());
    // Two taps in a row, with no wait for the figure in between, must both count: 1 + 2 = 3.
    tap(dialog, QStringLiteral("billiardAddGame"));
    tap(dialog, QStringLiteral("billiardAddGame"));
    ASSERT_TRUE(waitFor([&] { return textOf(dialog, QStringLiteral("billiardLiveFigure")) == QStringLiteral("3 PARTIES"); }));
    EXPECT_EQ(buttonText(dialog, QStringLiteral("billiardAddGame")), QStringLiteral("+1 Partie (+") + AppTheme::formatCurrency(10) + QStringLiteral(")"));

    // The working adjustment is stepped, shown, and replaces the session's on "Appliquer".
    int seen = 0;
    // Runs while the tap on the adjustment button below is still in progress. The steps add up,
    // -10 + 5 = -5, and the total follows before anything is applied: 3 games at 10 less 5 is 25.
    onModal<PosDialogShell>([&](PosDialogShell* adjust) {
        EXPECT_EQ(adjust->options().title, QStringLiteral("Ajustement manuel · ") + table.name);
        for (const char* step : {"billiardAdjustStep_-10", "billiardAdjustStep_5"})
            QTest::mouseClick(adjust->findChild<QPushButton*>(QString::fromLatin1(step)), Qt::LeftButton);
        EXPECT_EQ(textOf(adjust, QStringLiteral("billiardAdjustCurrent")), QStringLiteral("Ajustement actuel : ") + AppTheme::formatCurrency(-5));
        EXPECT_EQ(textOf(adjust, QStringLiteral("billiardAdjustTotal")), AppTheme::formatCurrency(25));
        QTest::mouseClick(adjust->findChild<QPushButton*>(QStringLiteral("billiardAdjustApply")), Qt::LeftButton);
    }, &seen, 5000, QStringLiteral("billiardAdjustDialog"));
    tap(dialog, QStringLiteral("billiardAdjust"));
    EXPECT_EQ(seen, 1);
    // The session takes the adjustment only now, after the dialog was applied.
    EXPECT_EQ(holders().billiard().sessionForTable(table.id)->manualAdjustment, -5);
    ASSERT_TRUE(waitFor([&] { return textOf(dialog, QStringLiteral("billiardSessionAmount")) == AppTheme::formatCurrency(25); }));
    EXPECT_EQ(textOf(dialog, QStringLiteral("billiardSessionSubtitle")), QStringLiteral("Inclut ajustement ") + AppTheme::formatCurrency(-5));
    // The doubled ampersand is Qt's way of showing one on a button instead of marking a shortcut
    // key.
    EXPECT_EQ(buttonText(dialog, QStringLiteral("billiardStopAndPay")), QStringLiteral("Arrêter && Encaisser · ") + AppTheme::formatCurrency(25));
    pictureOf(dialog, QStringLiteral("billiard_session_active_per_game.png"));
    // Under a cent, an adjustment is not mentioned.
    holders().billiard().adjustManualAmount(table.id, std::nullopt, 0.004);
    // The label is hidden, not removed, so it can be dereferenced without a check.
    ASSERT_TRUE(waitFor([&] { return dialog->findChild<QLabel*>(QStringLiteral("billiardSessionSubtitle"))->isHidden(); }));

    // Stopping puts the game on the table's new check, first, and opens its payment; the game
    // stays open until paid.
    EXPECT_FALSE(cart().findTabForTable(table.id).has_value() && !cart().findTabForTable(table.id)->items.isEmpty());
    // No checkout callback comes from the test here: the dialog was opened by the floor plan, so
    // this runs the application's own way from the game to the payment.
    tap(dialog, QStringLiteral("billiardStopAndPay"));
    ASSERT_TRUE(waitFor([] { return shownPayment() != nullptr; }));
    EXPECT_EQ(shownSessionDialog(), nullptr);
    EXPECT_EQ(cart().activeTab().tableId, table.id);
    ASSERT_EQ(cart().activeTab().items.size(), 1);
    EXPECT_TRUE(BilliardProvider::_isSyntheticBilliardCartItem(cart().activeTab().items.first()));
    // The 0.004 replaced the -5 and leaves no trace in the price: 3 × 10 = 30.
    EXPECT_DOUBLE_EQ(cart().activeTab().items.first().totalTtc(), 30);
    EXPECT_TRUE(holders().billiard().sessionForTable(table.id).has_value());
    // Abandons the payment, so the game is still open at the end of the test and TearDown()
    // cancels it.
    shownPayment()->reject();
    ASSERT_TRUE(waitFor([] { return shownPayment() == nullptr; }));
}

// From the order panel's banner: the drinks counted beside the game, the drinks button and the
// abandoned transfer that only come back, the cancellation behind its gate, and the start form's
// drinks-only button that only closes.
TEST_F(BilliardSessionDialogTest, TheOrderPanelBannerOpensTheDialogOfItsTable)
{
    setting(QStringLiteral("pos_billiard_addon_enabled"), true);
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("4826")));
    const RestaurantTable table = openTable(screen, 0); // a dining table
    RestaurantOrderPanel* p = shownPanel(screen);
    ASSERT_NE(p, nullptr);
    // Quantities of 1.5 and 2 make 3.5 articles, which the dialog shows as 4, while the amount
    // uses the exact quantities: 1.5 × 15 + 2 × 10 = 42.5.
    addDish(soda, 1.5, CourseType::drinks);
    addDish(water, 2, CourseType::drinks);
    // Started through the provider with the panel already on screen, so the banner has to appear
    // by itself.
    holders().billiard().startSession(table, BilliardBillingMode::hourly, std::nullopt, 1, QStringLiteral("Samira"), 0);
    QWidget* banner = control<QWidget>(p, QStringLiteral("orderPanelBilliardBanner"));
    ASSERT_TRUE(waitFor([&] { return banner->isVisible(); }));
    // Reads the dialog again after each click on the banner, since the previous one may have
    // closed. It returns null if none appeared.
    const auto openFromBanner = [&] {
        QTest::mouseClick(banner, Qt::LeftButton);
        EXPECT_TRUE(waitFor([] { return shownSessionDialog() != nullptr; }));
        TestSupport::settleLayouts();
        return shownSessionDialog();
    };
    BilliardSessionDialog* dialog = openFromBanner();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->options().title, QStringLiteral("Table Café / Resto · ") + table.name);
    EXPECT_EQ(textOf(dialog, QStringLiteral("billiardLiveCaption")), QStringLiteral("CHRONOMÈTRE EN DIRECT"));
    EXPECT_EQ(textOf(dialog, QStringLiteral("billiardDrinksLabel")), QStringLiteral("Boissons & Café (4 art.)"));
    EXPECT_EQ(textOf(dialog, QStringLiteral("billiardDrinksAmount")), AppTheme::formatCurrency(1.5 * 15 + 2 * 10));
    EXPECT_EQ(textOf(dialog, QStringLiteral("billiardStatusPill")), QStringLiteral("EN COURS"));
    pictureOf(dialog, QStringLiteral("billiard_session_active_hourly.png"));

    // Shared by the three handlers of this test and never reset, hence the expected values 1, 2
    // and 3.
    int seen = 0;
    onModal<TableTransferMergeDialog>([](TableTransferMergeDialog* transfer) { transfer->reject(); }, &seen);
    tap(dialog, QStringLiteral("billiardTransfer"));
    EXPECT_EQ(seen, 1);
    // Giving up the transfer returns to the very same dialog, not to a new one.
    EXPECT_EQ(shownSessionDialog(), dialog);
    tap(dialog, QStringLiteral("billiardDrinks"));
    ASSERT_TRUE(waitFor([] { return shownSessionDialog() == nullptr; }));
    // The drinks button only closes the dialog: the game runs on and the panel underneath is the
    // same object.
    EXPECT_TRUE(holders().billiard().sessionForTable(table.id).has_value());
    EXPECT_EQ(panel(screen), p);

    // A cashier's refused PIN keeps the game; granted, the chosen reason ends it unbilled.
    dialog = openFromBanner();
    // The user changes while the dialog is open, so the right must be checked when the button is
    // tapped and not when the dialog was shown.
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("2580")));
    onModal<QDialog>([](QDialog* supervisor) { supervisor->reject(); }, &seen, 5000, QStringLiteral("supervisorAuthDialog"));
    tap(dialog, QStringLiteral("billiardCancel"));
    EXPECT_EQ(seen, 2);
    EXPECT_TRUE(holders().billiard().sessionForTable(table.id).has_value());
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("4826")));
    // The first reason is preselected; choosing another one before confirming exercises the choice
    // as well.
    onModal<PosDialogShell>([&](PosDialogShell* question) {
        EXPECT_EQ(question->options().title, QStringLiteral("Annuler ") + table.name + QStringLiteral(" sans encaisser ?"));
        EXPECT_TRUE(question->findChild<QPushButton*>(QStringLiteral("billiardCancelReason_0"))->isChecked());
        QTest::mouseClick(question->findChild<QPushButton*>(QStringLiteral("billiardCancelReason_3")), Qt::LeftButton);
        QTest::mouseClick(question->findChild<QPushButton*>(QStringLiteral("billiardCancelConfirm")), Qt::LeftButton);
    }, &seen, 5000, QStringLiteral("billiardCancelDialog"));
    tap(dialog, QStringLiteral("billiardCancel"));
    EXPECT_EQ(seen, 3);
    EXPECT_FALSE(holders().billiard().sessionForTable(table.id).has_value());
    EXPECT_TRUE(waitFor([] { return shownSessionDialog() == nullptr; }));
    // The drinks are still on the check.
    ASSERT_TRUE(cart().findTabForTable(table.id).has_value());
    // The two drink lines remain: the cancellation ends the game without emptying the check.
    EXPECT_EQ(cart().findTabForTable(table.id)->items.size(), 2);

    // A game ended elsewhere leaves the start form, whose drinks-only button here just closes.
    holders().billiard().startSession(table, BilliardBillingMode::hourly, std::nullopt, 1, QStringLiteral("Samira"), 0);
    ASSERT_TRUE(waitFor([&] { return banner->isVisible(); }));
    dialog = openFromBanner();
    ASSERT_NE(dialog, nullptr);
    // Ended through the provider behind the open dialog, which must turn into the start form
    // without being reopened.
    holders().billiard().cancelSession(table.id, QStringLiteral("Samira"), QStringLiteral("Fin"), std::nullopt, table);
    ASSERT_TRUE(waitFor([&] { return dialog->findChild<QPushButton*>(QStringLiteral("billiardOpenTabOnly")) != nullptr; }));
    // The pill still exists in the start form but is hidden, so the test checks its visibility and
    // not its absence.
    EXPECT_FALSE(dialog->findChild<QLabel*>(QStringLiteral("billiardStatusPill"))->isVisible());
    tap(dialog, QStringLiteral("billiardOpenTabOnly"));
    ASSERT_TRUE(waitFor([] { return shownSessionDialog() == nullptr; }));
    EXPECT_FALSE(holders().billiard().sessionForTable(table.id).has_value());
    EXPECT_EQ(panel(screen), p);
    EXPECT_EQ(cart().activeTab().tableId, table.id);
}

// A game adjusted down to nothing is still handed over with the table's check and closed by its
// payment: it does not run on into the next party's time.
TEST_F(BilliardSessionDialogTest, AGameAdjustedToNothingIsClosedByThePayment)
{
    setting(QStringLiteral("pos_billiard_addon_enabled"), true);
    setting(QStringLiteral("pos_display_receipt_dialog"), false);
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    const RestaurantTable table = leisure(QStringLiteral("tab_6"), TableKind::billiardPool, 60, 0, 10);
    // One game at 10 with an adjustment of -10 comes to exactly 0, the amount asserted before the
    // dialog opens.
    holders().billiard().startSession(table, BilliardBillingMode::perGame, std::nullopt, 1, QStringLiteral("Samira"), 0);
    holders().billiard().adjustManualAmount(table.id, std::nullopt, -10);
    ASSERT_DOUBLE_EQ(holders().billiard().sessionForTable(table.id)->calculateCurrentAmount(QDateTime::currentDateTime()), 0);
    // Stands in for the floor plan's own checkout. The table is selected first so that its check
    // is the active one. The zero timer starts the payment from the event loop, after the click on
    // the dialog has been handled, and having screen as its context cancels it if the screen is
    // gone.
    BilliardSessionDialog* dialog = open(table, [&](const RestaurantTable& t) {
        holders().restaurant().selectTable(t);
        QTimer::singleShot(0, screen, [screen] { screen->_triggerCheckout(); });
    });
    ASSERT_TRUE(waitFor([&] { return dialog->findChild<QPushButton*>(QStringLiteral("billiardStopAndPay")) != nullptr; }));
    tap(dialog, QStringLiteral("billiardStopAndPay"));
    ASSERT_TRUE(waitFor([] { return shownPayment() != nullptr; }));
    ASSERT_EQ(cart().activeTab().tableId, table.id);
    // The game must be on the check even at a price of 0, as the payment has nothing else by which
    // to close it.
    ASSERT_FALSE(cart().activeTab().items.isEmpty());
    // Submits the payment, where the floor plan test rejects it: this is the step that ends the
    // game and frees the table.
    shownPayment()->submitCheckout();
    ASSERT_TRUE(waitFor([&] { return !holders().billiard().sessionForTable(table.id).has_value(); }));
    EXPECT_EQ(statusOf(table.id), TableStatus::free);
}

// A cancellation answered after the table was paid elsewhere and the next party's game started is
// not for that game, which runs on.
TEST_F(BilliardSessionDialogTest, ACancellationAnsweredAfterTheNextGameBeganLeavesItRunning)
{
    setting(QStringLiteral("pos_billiard_addon_enabled"), true);
    ASSERT_NE(startRestaurant(), nullptr);
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("4826")));
    const RestaurantTable table = leisure(QStringLiteral("tab_6"), TableKind::billiardPool, 60, 0, 10);
    holders().billiard().startSession(table, BilliardBillingMode::perGame, std::nullopt, 1, QStringLiteral("Samira"), 0);
    BilliardSessionDialog* dialog = open(table);
    ASSERT_TRUE(waitFor([&] { return dialog->findChild<QPushButton*>(QStringLiteral("billiardCancel")) != nullptr; }));
    // Counts the cancellation question, while next below receives the id of the game begun during
    // it.
    int seen = 0;
    QString next;
    // Changes the table's game while the question is open: the first is billed, a second one
    // starts on the same table, and only then is the cancellation confirmed. The order matters,
    // because the answer was asked for the first game and must not reach the second.
    onModal<PosDialogShell>([&](PosDialogShell* question) {
        // Meanwhile: the game billed on another station, the next party's begun.
        holders().billiard().markSessionBilledForTable(table.id, QStringLiteral("T-ELSEWHERE"));
        next = holders().billiard().startSession(table, BilliardBillingMode::perGame, std::nullopt, 2, QStringLiteral("Karim"), 0).id;
        QTest::mouseClick(question->findChild<QPushButton*>(QStringLiteral("billiardCancelConfirm")), Qt::LeftButton);
    }, &seen, 5000, QStringLiteral("billiardCancelDialog"));
    tap(dialog, QStringLiteral("billiardCancel"));
    EXPECT_EQ(seen, 1);
    ASSERT_TRUE(holders().billiard().sessionForTable(table.id).has_value());
    // An open game on the table is not proof enough; the id shows that it is the second one.
    EXPECT_EQ(holders().billiard().sessionForTable(table.id)->id, next);
}
