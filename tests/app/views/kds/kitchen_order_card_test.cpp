/*
 * Follows tickets through their cards: ticking lines, the main button that moves a ticket on,
 * recall, held and void tickets, urgency colours, and which cards get rebuilt. A tap or click on a
 * card goes through the provider to the database and back to the grid, so the tests wait for the
 * new state and then look the card up again by ticket id. stored() gives what the database holds
 * and card() what the cook sees, and several tests compare the two. The picture test also measures
 * drawn pixels to check the right-to-left layout.
 */
#include "kitchen_display_fixture.h"
#include "picture_ink.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScrollArea>

#include "views/kds/kitchen_display_colors.h"
#include "views/kds/kitchen_order_card_lines.h"
#include "views/kds/kitchen_station_bar.h"
#include "views/widgets/product_grid_notice.h"
#include "views/kds/kitchen_recall_dialog.h"

using namespace KdsTest;

namespace {

// The button's text stands for the next step: "LANCER SUITE" on a held ticket, "PRÊT AU PASSE"
// while it is pending or preparing, "SERVI" once it is ready. The card must exist, as the pointer
// is used unchecked.
QString mainLabel(KitchenOrderCard* c)
{
    return c->findChild<QPushButton*>(QStringLiteral("kdsMainAction"))->text();
}

// Finds a row by its line id, so the result does not hang on the order in which the card lists its
// courses. Gives nullptr when no row carries that id.
KitchenLineRow* row(KitchenOrderCard* c, const QString& lineId)
{
    for (KitchenLineRow* r : c->findChildren<KitchenLineRow*>())
        if (r->line().id == lineId)
            return r;
    return nullptr;
}

} // namespace

TEST_F(KitchenDisplayTest, ATicketMovesFromPendingToServedAndComesBackByRecall)
{
    // Two lines are needed to show that ticking both leaves the ticket in preparation: with one,
    // starting and completing could not be told apart.
    save(ticket(QStringLiteral("12"), {line(QStringLiteral("a"), QStringLiteral("Tajine")), line(QStringLiteral("b"), QStringLiteral("Salade"), KitchenStation::hotKitchen, CourseType::starter)}));
    open();
    KitchenOrderCard* c = card(QStringLiteral("12"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(mainLabel(c), QStringLiteral("PRÊT AU PASSE"));

    // Ticking a line starts the ticket, never finishes it.
    tap(row(c, QStringLiteral("a")));
    KAVRI_WAIT_EQ(stored(QStringLiteral("12")).status, KitchenStatus::preparing, 5000);
    // The card is fetched again instead of reusing c, because a change may rebuild the card and
    // its rows.
    tap(row(card(QStringLiteral("12")), QStringLiteral("b")));
    KAVRI_WAIT_TRUE(card(QStringLiteral("12"))->ticket().items[1].status == KitchenStatus::ready, 5000);
    // Both lines are ready by now, yet the ticket waits for the main button.
    EXPECT_EQ(card(QStringLiteral("12"))->ticket().status, KitchenStatus::preparing);
    EXPECT_EQ(mainLabel(card(QStringLiteral("12"))), QStringLiteral("PRÊT AU PASSE"));

    click(card(QStringLiteral("12")), "kdsMainAction");
    KAVRI_WAIT_EQ(mainLabel(card(QStringLiteral("12"))), QStringLiteral("SERVI"), 5000);
    EXPECT_EQ(stored(QStringLiteral("12")).status, KitchenStatus::ready);
    // The colour is worked out from the ticket alone, without a widget. A ready ticket has its own
    // header colour, different from the 0xFF059669 of a fresh one.
    EXPECT_EQ(KitchenOrderCard::lookFor(card(QStringLiteral("12"))->ticket(), 0).header, 0xFF047857);

    click(card(QStringLiteral("12")), "kdsMainAction");
    // Serving takes the ticket off the grid. The wait comes first so that the stored status and
    // the recall count are read after the change has gone through.
    KAVRI_WAIT_TRUE(shownIds().isEmpty(), 5000);
    EXPECT_EQ(stored(QStringLiteral("12")).status, KitchenStatus::served);
    EXPECT_EQ(find<QPushButton>(screen, "kdsRecall")->text(), QStringLiteral("RAPPEL (1)"));
    EXPECT_TRUE(find<QPushButton>(screen, "kdsUndo")->isVisible());

    // Recalled from the dialog: ready again, back on the grid.
    QString heading;
    answering([&] { click(screen, "kdsRecall"); },
              [&](QWidget* modal) {
                  heading = text(modal, "kdsRecallHeading");
                  picture(modal, QStringLiteral("kds_recall_dialog"));
                  // findChild gives one match, which is enough here: a single ticket has been
                  // served, so its recall button is the one found.
                  modal->findChild<QPushButton*>(QStringLiteral("kdsRecallButton"))->click();
              });
    EXPECT_EQ(heading, QStringLiteral("#12 • À Emporter"));
    KAVRI_WAIT_EQ(shownIds(), QStringList{QStringLiteral("12")}, 5000);
    // Recall goes back one step, to ready, and not to the start: the dishes were already made.
    EXPECT_EQ(stored(QStringLiteral("12")).status, KitchenStatus::ready);

    // And once more through "ANNULER DERNIER", which says which ticket came back.
    click(card(QStringLiteral("12")), "kdsMainAction");
    KAVRI_WAIT_TRUE(shownIds().isEmpty(), 5000);
    click(screen, "kdsUndo");
    KAVRI_WAIT_EQ(shownIds(), QStringList{QStringLiteral("12")}, 5000);
    // Stops the test here if no notice is up, since the next line reads through the pointer.
    ASSERT_NE(FloatingNotice::current(screen), nullptr);
    EXPECT_EQ(FloatingNotice::current(screen)->text(), QStringLiteral("Bon #12 (À Emporter) rappelé à l'écran"));
}

TEST_F(KitchenDisplayTest, HeldTicketsFireAndVoidNoticesAreAcknowledgedNotTicked)
{
    // The held status is given twice, for the line and for the ticket, because each keeps its own.
    save(ticket(QStringLiteral("3"), {line(QStringLiteral("h"), QStringLiteral("Dessert du jour"), KitchenStation::hotKitchen, CourseType::dessert, 1, KitchenStatus::held)}, 1,
                KitchenStatus::held));
    // The notice is also marked paid, to show that a cancellation hides the paid badge even when
    // the flag is set.
    KitchenOrder notice = ticket(QStringLiteral("4"), {line(QStringLiteral("v"), QStringLiteral("Pizza"))}, 1);
    notice.isVoidNotice = true;
    notice.isPaid = true;
    save(notice);
    open();
    EXPECT_EQ(mainLabel(card(QStringLiteral("3"))), QStringLiteral("LANCER SUITE"));
    // No reason was given on this ticket, so the card falls back on its standard wording.
    EXPECT_EQ(text(card(QStringLiteral("4")), "kdsVoidReason"), QStringLiteral("Motif : Annulation signalée en salle"));
    EXPECT_EQ(card(QStringLiteral("4"))->findChild<QWidget*>(QStringLiteral("kdsPaidBadge")), nullptr);

    tap(row(card(QStringLiteral("4")), QStringLiteral("v")));
    EXPECT_EQ(stored(QStringLiteral("4")).items[0].status, KitchenStatus::pending);

    click(card(QStringLiteral("3")), "kdsMainAction");
    // Firing a held ticket puts it at the ordinary cooking step; it still has to be marked ready
    // and then served.
    KAVRI_WAIT_EQ(mainLabel(card(QStringLiteral("3"))), QStringLiteral("PRÊT AU PASSE"), 5000);
    click(card(QStringLiteral("4")), "kdsMainAction");
    KAVRI_WAIT_EQ(shownIds(), QStringList{QStringLiteral("3")}, 5000);
    // An acknowledged cancellation is not something to recall.
    EXPECT_EQ(kds().recentServedOrders().size(), 0);
}

TEST_F(KitchenDisplayTest, UrgencyColoursFollowTheMinutesSinceTheTicketWasMade)
{
    // The last argument is the age in minutes. The label drops the fraction, so 7.5 reads "7m" and
    // 15.2 reads "15m", and the half minute on the first leaves 30 seconds for the test to run
    // before it would turn to 8.
    save(ticket(QStringLiteral("fresh"), {line(QStringLiteral("a"), QStringLiteral("Soupe"))}, 7.5));
    save(ticket(QStringLiteral("late"), {line(QStringLiteral("b"), QStringLiteral("Soupe"))}, 8.2));
    save(ticket(QStringLiteral("urgent"), {line(QStringLiteral("c"), QStringLiteral("Soupe"))}, 15.2));
    open();
    // The border changes only for the urgent ticket; the late one has a new header colour but
    // keeps the border of a fresh one.
    struct Case { const char* id; QRgb header; QRgb border; const char* minutes; };
    for (const Case& c : {Case{"fresh", 0xFF059669, 0xFF2B3A4F, "7m"}, Case{"late", 0xFFD97706, 0xFF2B3A4F, "8m"}, Case{"urgent", 0xFFDC2626, 0xFFDC2626, "15m"}}) {
        KitchenOrderCard* k = card(QString::fromLatin1(c.id));
        ASSERT_NE(k, nullptr) << c.id;
        // The card's own colours, not a tier worked out here.
        EXPECT_TRUE(find<QWidget>(k, "kdsCardHeader")->styleSheet().contains(KitchenColors::css(c.header))) << c.id;
        EXPECT_EQ(text(k, "kdsElapsed"), QString::fromLatin1(c.minutes)) << c.id;
        EXPECT_TRUE(k->styleSheet().contains(KitchenColors::css(c.border))) << c.id;
    }
    // The urgent threshold moved below the fresh ticket's age: the colour follows at once.
    setting([](SettingsUpdate& u) {
        // With limits of 3 and 5 minutes, the ticket aged 7.5 is past both and takes the urgent
        // colour on header and border without being saved again.
        u.kdsWarningMinutes = 3;
        u.kdsUrgentMinutes = 5;
    });
    drain();
    EXPECT_TRUE(card(QStringLiteral("fresh"))->styleSheet().contains(KitchenColors::css(0xFFDC2626)));
    EXPECT_TRUE(find<QWidget>(card(QStringLiteral("fresh")), "kdsCardHeader")->styleSheet().contains(KitchenColors::css(0xFFDC2626)));
    // Urgent is above warning here, so both values are shown as they were set.
    EXPECT_EQ(text(screen, "kdsThresholds"), QStringLiteral("Alerte 3m • Urgent 5m"));
}

TEST_F(KitchenDisplayTest, ThePaidBadgeFollowsItsSetting)
{
    KitchenOrder paid = ticket(QStringLiteral("7"), {line(QStringLiteral("a"), QStringLiteral("Burger"))});
    paid.isPaid = true;
    save(paid);
    open();
    EXPECT_NE(card(QStringLiteral("7"))->findChild<QWidget*>(QStringLiteral("kdsPaidBadge")), nullptr);
    // The ticket itself is left untouched: it is still paid, and only the setting takes the badge
    // away.
    setting([](SettingsUpdate& u) { u.showPaidBadgeOnKds = false; });
    drain();
    EXPECT_EQ(card(QStringLiteral("7"))->findChild<QWidget*>(QStringLiteral("kdsPaidBadge")), nullptr);
}

TEST_F(KitchenDisplayTest, OnlyTheChangedCardIsRebuiltAndTheClockRebuildsNone)
{
    std::vector<KitchenOrder> many;
    // The ages run from 1.01 to 1.3 minutes, so no two tickets tie for a place in the grid and all
    // stay well short of the late colour. Each line id is unique too, which lets row() find
    // exactly one.
    for (int i = 1; i <= 30; ++i)
        people.db->kitchen().saveKitchenOrder(ticket(QString::number(i), {line(QStringLiteral("l%1").arg(i), QStringLiteral("Plat %1").arg(i))}, 1 + i * 0.01));
    // The tickets were written straight to the store, so one forced reload brings all thirty into
    // the provider.
    kds().loadOrders(true);
    open(QSize(1600, 900));
    ASSERT_EQ(screen->grid()->cards().size(), 30);
    EXPECT_EQ(screen->grid()->columns(), 4);
    // Counts are kept per ticket as a starting point, because a card may have been built more than
    // once before this line.
    QHash<QString, int> builds;
    for (KitchenOrderCard* c : screen->grid()->cards())
        builds.insert(c->ticket().id, c->buildCount());
    // Plays one tick of the clock. A rebuild caused by it would show as a count too high in the
    // loop below.
    screen->grid()->setNow(QDateTime::currentDateTime().addSecs(1));
    tap(row(card(QStringLiteral("5")), QStringLiteral("l5")));
    // Exactly one more build is expected for one tick of a line. Waiting for it first means the
    // refresh has reached the grid before the other cards are compared.
    KAVRI_WAIT_EQ(card(QStringLiteral("5"))->buildCount(), builds.value(QStringLiteral("5")) + 1, 5000);
    for (KitchenOrderCard* c : screen->grid()->cards()) {
        if (c->ticket().id == u"5")
            continue;
        EXPECT_EQ(c->buildCount(), builds.value(c->ticket().id)) << c->ticket().id.toStdString();
    }
}

TEST_F(KitchenDisplayTest, PicturesWideNarrowAndArabic)
{
    // This ticket gathers what a card can carry at once: a half portion, a line already ready,
    // four courses, modifiers, notes, guests and a floor name.
    KitchenOrder table = ticket(QStringLiteral("21"), {line(QStringLiteral("a"), QStringLiteral("Tajine poulet citron"), KitchenStation::hotKitchen, CourseType::main, 2),
                                                       line(QStringLiteral("b"), QStringLiteral("Harira"), KitchenStation::hotKitchen, CourseType::starter),
                                                       line(QStringLiteral("c"), QStringLiteral("Thé à la menthe"), KitchenStation::bar, CourseType::drinks, 0.5, KitchenStatus::ready),
                                                       line(QStringLiteral("d"), QStringLiteral("Frites"), KitchenStation::hotKitchen, CourseType::side)},
                                4);
    table.orderType = QStringLiteral("table");
    table.tableId = QStringLiteral("t-4");
    table.tableName = QStringLiteral("Table 4");
    table.floorName = QStringLiteral("Terrasse");
    table.guestCount = 3;
    table.isPaid = true;
    table.generalNotes = QStringLiteral("Client pressé, servir les entrées ensemble");
    table.items[0].modifiers = {QStringLiteral("Sans oignons"), QStringLiteral("Extra citron")};
    table.items[0].notes = QStringLiteral("Bien cuit");
    save(table);
    KitchenOrder counter = ticket(QStringLiteral("12"), {line(QStringLiteral("e"), QStringLiteral("Pizza margherita"), KitchenStation::pizza)}, 9);
    counter.orderType = QStringLiteral("dineIn");
    counter.items[0].modifiers = {QStringLiteral("Allergie arachides")};
    save(counter);
    KitchenOrder notice = ticket(QStringLiteral("13"), {line(QStringLiteral("f"), QStringLiteral("Brochettes"), KitchenStation::grill)}, 2);
    notice.isVoidNotice = true;
    notice.voidReason = QStringLiteral("Client parti");
    save(notice);
    // At 20 minutes this is the oldest of the six, so it is the first card in the grid and the one
    // whose button is measured at the end.
    KitchenOrder late = ticket(QStringLiteral("14"), {line(QStringLiteral("g"), QStringLiteral("Couscous royal"))}, 20);
    late.orderType = QStringLiteral("kiosk");
    late.tentNumber = QStringLiteral("7");
    save(late);
    KitchenOrder ready = ticket(QStringLiteral("15"), {line(QStringLiteral("h"), QStringLiteral("Salade niçoise"), KitchenStation::coldKitchen, CourseType::starter, 1, KitchenStatus::ready)}, 6,
                                KitchenStatus::ready);
    ready.orderType = QStringLiteral("delivery");
    save(ready);
    KitchenOrder held = ticket(QStringLiteral("16"), {line(QStringLiteral("i"), QStringLiteral("Tarte tatin"), KitchenStation::dessert, CourseType::dessert, 1, KitchenStatus::held)}, 3,
                               KitchenStatus::held);
    save(held);

    open(QSize(1600, 1000));
    picture(screen, QStringLiteral("kds_wide_all_stations"));
    tap(screen->stationBar()->pill(KitchenStation::hotKitchen));
    picture(screen, QStringLiteral("kds_wide_hot_kitchen"));
    // Back to all stations, so that the narrower pictures show the full set of tickets again.
    tap(screen->stationBar()->pill(KitchenStation::all));

    resize(QSize(1000, 760));
    picture(screen, QStringLiteral("kds_compact"));
    resize(QSize(420, 860));
    picture(screen, QStringLiteral("kds_phone"));

    // Arabic: the kitchen screen opened once the station has turned, as at start-up.
    delete screen;
    // Cleared at once so that nothing reaches the deleted screen before open() has run again.
    screen = nullptr;
    const TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    open(QSize(1280, 800));
    EXPECT_EQ(screen->layoutDirection(), Qt::RightToLeft);
    // In reading order the oldest ticket sits on the right.
    EXPECT_GT(screen->grid()->cards().first()->x(), screen->grid()->cards()[1]->x());
    picture(screen, QStringLiteral("kds_arabic_rtl"));
    // One picture serves the checks on the dish name and the button; box() turns a widget's place
    // into the coordinates of that picture.
    const QImage shot = screen->grab().toImage();
    const auto box = [&](QWidget* w) { return QRect(w->mapTo(screen, QPoint(0, 0)), w->size()); };
    // A dish's name stands beside its quantity, now at the right, not across the row.
    QLabel* couscous = nullptr;
    // Many labels share this object name, so the dish is told apart by its text.
    for (QLabel* name : screen->findChildren<QLabel*>(QStringLiteral("kdsLineLabel")))
        if (name->text() == QStringLiteral("Couscous royal"))
            couscous = name;
    ASSERT_NE(couscous, nullptr);
    const QRect nameBox = box(couscous);
    // The background colour is taken 2 pixels left of the label, at mid height, and the columns
    // that differ from it count as ink. A negative first column means none was found, which the
    // next line rules out.
    const std::pair<int, int> nameInk = TestSupport::inkColumns(shot, shot.pixelColor(nameBox.left() - 2, nameBox.center().y()), nameBox, 60);
    ASSERT_GE(nameInk.first, 0);
    // The ink must end within 6 pixels of the label's right edge: for an edge at 400 it has to
    // reach 394. A name drawn from the left of a wide label would stop well before that.
    EXPECT_GE(nameInk.second, nameBox.right() - 6);
    // The void notice's reason and a dish's note read from beside their icons, at the right.
    for (const char* name : {"kdsVoidReason", "kdsLineNoteText"}) {
        SCOPED_TRACE(name);
        QLabel* text = screen->findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(text, nullptr);
        QWidget* holder = text->parentWidget();
        // The parent is grabbed by itself, so the label's own pos() already fits the picture and
        // needs no mapping.
        const QImage alone = holder->grab().toImage();
        const QRect textBox(text->pos(), text->size());
        const std::pair<int, int> ink = TestSupport::inkColumns(alone, alone.pixelColor(textBox.left() - 2, textBox.center().y()), textBox, 60);
        ASSERT_GE(ink.first, 0);
        EXPECT_GE(ink.second, textBox.right() - 6);
    }
    // The main action's icon and words stay together in the middle of the button.
    QWidget* action = screen->grid()->cards().first()->findChild<QWidget*>(QStringLiteral("kdsMainAction"));
    ASSERT_NE(action, nullptr);
    // Within its edge and rounded corners.
    const QRect actionBox = box(action).adjusted(4, 16, -4, -16);
    // The background is sampled inside the button this time, since its fill differs from the card
    // around it. The trimmed box keeps the edge out of the measure: a button of 300 by 56 leaves a
    // strip of 292 by 24.
    const std::pair<int, int> actionInk = TestSupport::inkColumns(shot, shot.pixelColor(actionBox.left() + 3, actionBox.center().y()), actionBox, 60);
    ASSERT_GE(actionInk.first, 0);
    // The middle of the ink is compared with the middle of the button: ink from column 100 to 200
    // has its middle at 150, and may be 6 pixels off.
    EXPECT_LE(std::abs((actionInk.first + actionInk.second) / 2 - actionBox.center().x()), 6);
    // An icon at one end and words at the other would pass the centring check as well; asking for
    // 12 clear pixels on the left catches that.
    EXPECT_GE(actionInk.first, actionBox.left() + 12);
}

TEST_F(KitchenDisplayTest, ReprintSaysTheTicketWentToThePrinter)
{
    save(ticket(QStringLiteral("9"), {line(QStringLiteral("a"), QStringLiteral("Tajine"))}));
    open();
    EXPECT_EQ(find<QWidget>(card(QStringLiteral("9")), "kdsReprint")->toolTip(), QStringLiteral("Réimprimer le bon cuisine"));
    click(card(QStringLiteral("9")), "kdsReprint");
    // The notice is checked for existence before visibility, as there is none at first. The wait
    // is twice the usual 5000 ms.
    KAVRI_WAIT_TRUE(FloatingNotice::current(screen) && FloatingNotice::current(screen)->isVisible(), 10000);
    EXPECT_EQ(FloatingNotice::current(screen)->text(), QStringLiteral("Bon #9 renvoyé à l'imprimante"));
    // The tone tells a success from an error, which uses the same kind of notice.
    EXPECT_EQ(FloatingNotice::current(screen)->tone(), FloatingNotice::Tone::success);
}
