/*
 * Exercises the order calling board: first its text and colour functions alone, then the live
 * screen through the CallingBoardTest fixture. Orders enter by save() and identity changes by
 * identity(); the open screen must follow both, and the tests read its columns, header and ticker.
 * Pages and time are moved by hand with turnPage(), tickClock() and a replaced time source, so
 * nothing waits for real seconds. The administration dialogs are modal and hold up their caller,
 * so the steps that inspect and close them are queued before openAdministration() is called.
 */
#include "calling_board_fixture.h"

#include <QPushButton>
#include <QRegularExpression>

#include "views/kds/order_calling_admin_dialog.h"
#include "views/kds/order_calling_format.h"

using BoardTest::order;

namespace {

// A button's text as drawn: "&&" is one "&", a lone "&" marks a shortcut and is not drawn.
QString drawnText(const QString& text)
{
    QString drawn;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Steps over the mark and lets the next character through as it is, so the second "&" of a
        // pair is copied and does not begin a new mark: "TV && Studio" gives "TV & Studio". A mark
        // at the very end has nothing after it and ends the loop.
        if (text.at(i) == u'&' && ++i >= text.size())
            break;
        drawn += text.at(i);
    }
    return drawn;
}

} // namespace

TEST(OrderCallingFormat, CallNumbersChannelsAndColoursReadOnTheBoard)
{
    // Numbers are padded to three digits behind a "#", with spaces and a leading "#" dropped
    // first, so "# 5" gives "#005"; longer ones keep all their digits. Blank input reads as number
    // 1. Text that is no number keeps its characters: "A12" gains a "#", "K-05" does not.
    const std::vector<std::pair<QString, QString>> numbers = {
        {"", "#001"}, {"  ", "#001"}, {"7", "#007"}, {"#42", "#042"}, {"# 5", "#005"}, {"1234", "#1234"},
        {"K-05", "K-05"}, {"#A12", "#A12"}, {"A12", "#A12"}, {" 012 ", "#012"},
        // The ends of the 64-bit range keep their sign and digits; one digit more is plain text.
        {"-5", "#-005"}, {"#-9223372036854775808", "#-9223372036854775808"},
        {"9223372036854775807", "#9223372036854775807"}, {"-9223372036854775809", "-9223372036854775809"}};
    for (const auto& [raw, shown] : numbers)
        EXPECT_EQ(OrderCallingFormat::formatCallNumber(raw), shown) << raw.toStdString();

    const std::vector<std::pair<QString, QString>> channels = {
        {"kiosk", "BORNE"}, {"delivery", "LIVRAISON"}, {"takeaway", "À EMPORTER"}, {"dineIn", "SUR PLACE"},
        {"table", "SUR PLACE"}, {"phone", "COMPTOIR"}};
    for (const auto& [type, label] : channels) {
        KitchenOrder o;
        o.orderType = type;
        EXPECT_EQ(OrderCallingFormat::channelLabel(o), label) << type.toStdString();
        // The icon name must be one MaterialIcons knows, or the channel would be drawn without its
        // icon.
        EXPECT_FALSE(MaterialIcons::named(OrderCallingFormat::channelIconName(o)).isNull()) << type.toStdString();
    }

    // A bright colour stays; a dark one is lightened towards the board's white, or is that white.
    EXPECT_EQ(OrderCallingFormat::ensureDarkSurfaceContrast(QColor(0xFFF59E0B)), QColor(0xFFF59E0B));
    const QColor red = OrderCallingFormat::ensureDarkSurfaceContrast(QColor(0xFFE11D48));
    // Each channel goes 58 % of the way to the board's white (F8FAFC): red 225 + 23 × 0.58 gives
    // 238, green 29 + 221 × 0.58 gives 157, blue 72 + 180 × 0.58 gives 176.
    EXPECT_EQ(red, QColor(int(std::lround(0xE1 + (0xF8 - 0xE1) * 0.58)), int(std::lround(0x1D + (0xFA - 0x1D) * 0.58)),
                          int(std::lround(0x48 + (0xFC - 0x48) * 0.58))));
    // Even black mixed this far reads well enough (luminance about 0.283), so the plain white is
    // never needed for an opaque colour.
    EXPECT_EQ(OrderCallingFormat::ensureDarkSurfaceContrast(QColor(0xFF000000)), QColor(144, 145, 146));

    RestaurantVisualIdentity plain;
    // With the brand switched off the identity's own colours are ignored: the white primary set
    // below must not show up, and the fixed colours pass through the same lightening.
    plain.tvUseBrandIdentity = false;
    plain.primaryColorHex = QStringLiteral("#FFFFFF");
    EXPECT_EQ(OrderCallingFormat::secondaryColour(plain), OrderCallingFormat::ensureDarkSurfaceContrast(QColor(0xFFD97706)));
    EXPECT_EQ(OrderCallingFormat::primaryColour(plain), OrderCallingFormat::ensureDarkSurfaceContrast(QColor(0xFF059669)));
    RestaurantVisualIdentity broken;
    // An unreadable colour in use has its own fallback, F59E0B, which differs from the D97706 used
    // when the brand is off. It is bright enough to stay unchanged.
    broken.secondaryColorHex = QStringLiteral("not a colour");
    EXPECT_EQ(OrderCallingFormat::secondaryColour(broken), QColor(0xFFF59E0B));
}

TEST_F(CallingBoardTest, LongColumnsTurnTheirPagesAndTableOrdersStayOff)
{
    // The last argument of order() falls as i rises, and the orders with the larger value come
    // first, so #001 leads its column.
    QList<KitchenOrder> orders;
    for (int i = 1; i <= 14; ++i)
        orders << order(QStringLiteral("p%1").arg(i), QString::number(i), KitchenStatus::preparing, QStringLiteral("kiosk"), 40 - i);
    for (int i = 1; i <= 10; ++i)
        orders << order(QStringLiteral("r%1").arg(i), QString::number(100 + i), KitchenStatus::ready, QStringLiteral("takeaway"), 60 - i);
    // A table order without showOnTv must stay off the board: the count below is 14, not 15.
    KitchenOrder table = order(QStringLiteral("t1"), QStringLiteral("900"), KitchenStatus::preparing, QStringLiteral("table"));
    table.tableId = QStringLiteral("T4");
    KitchenOrder flagged = order(QStringLiteral("t2"), QStringLiteral("901"), KitchenStatus::ready, QStringLiteral("dineIn"), 1);
    // This flag brings a dine-in order onto the board. It makes the ready count 10 + 1 = 11 and,
    // with the smallest last argument, comes at the end as #901.
    flagged.showOnTv = true;
    orders << table << flagged;
    save(orders);
    open();

    OrderCallingColumn* preparing = screen->preparingColumn();
    OrderCallingColumn* ready = screen->readyColumn();
    EXPECT_EQ(preparing->countText(), "14");
    EXPECT_EQ(preparing->pageChipText(), "Page 1/2");
    // A page holds 12 numbers in the preparing column and 9 in the ready one, which leaves 2 for
    // the second page of each.
    EXPECT_EQ(preparing->shownNumbers().size(), 12);
    EXPECT_EQ(preparing->shownNumbers().first(), "#001");
    EXPECT_FALSE(preparing->shownNumbers().contains("#900"));
    EXPECT_EQ(ready->countText(), "11");
    EXPECT_EQ(ready->pageChipText(), "Page 1/2");
    EXPECT_EQ(ready->shownNumbers().size(), 9);

    screen->turnPage();
    EXPECT_EQ(preparing->shownNumbers(), QStringList({"#013", "#014"}));
    EXPECT_EQ(preparing->pageChipText(), "Page 2/2");
    EXPECT_EQ(ready->shownNumbers(), QStringList({"#110", "#901"}));
    savePicture(screen, QStringLiteral("calling_board_second_page"));
    // Both columns have two pages, so the second turn wraps to the first.
    screen->turnPage();
    EXPECT_EQ(preparing->pageChipText(), "Page 1/2");
    EXPECT_EQ(preparing->shownNumbers().first(), "#001");

    // A short list shows no page chip whatever the counter says.
    screen->turnPage();
    QList<KitchenOrder> served;
    for (int i = 1; i <= 14; ++i)
        served << order(QStringLiteral("p%1").arg(i), QString::number(i), KitchenStatus::served);
    save(served);
    EXPECT_EQ(preparing->countText(), "0");
    EXPECT_EQ(preparing->pageChipText(), "");
    EXPECT_TRUE(preparing->shownNumbers().isEmpty());
}

TEST_F(CallingBoardTest, ANumberThatBecomesReadyRingsOnceAndGlowsForAboutSixSeconds)
{
    save({order("a", "1", KitchenStatus::ready), order("b", "2", KitchenStatus::preparing), order("c", "3", KitchenStatus::preparing)});
    // The time source below reads this variable by reference. Moving it and calling tickClock()
    // makes time pass for the board at once.
    QDateTime now = QDateTime::currentDateTime();
    // The kitchen screens' own alert is off: the board rings all the same.
    kds().toggleSound();
    // toggleSound() only flips the setting, so this makes sure that it ended up off.
    ASSERT_FALSE(kds().soundEnabled());
    open();
    screen->setTimeSource([&now] { return now; });
    // Already ready when the board opened: no sound, no highlight.
    EXPECT_EQ(audio.count("success"), 0);
    EXPECT_FALSE(screen->readyColumn()->grid()->isNew("a"));

    // Two numbers at once: one sound.
    save({order("b", "2", KitchenStatus::ready), order("c", "3", KitchenStatus::ready)});
    EXPECT_EQ(audio.count("success"), 1);
    // save() updates orders by id: "a" was left out of the last call and is still on the board.
    EXPECT_EQ(screen->readyColumn()->shownNumbers(), QStringList({"#001", "#002", "#003"}));
    EXPECT_TRUE(screen->readyColumn()->grid()->isNew("b"));
    EXPECT_TRUE(screen->readyColumn()->grid()->isNew("c"));
    EXPECT_FALSE(screen->readyColumn()->grid()->isNew("a"));
    savePicture(screen, QStringLiteral("calling_board_new_ready"));

    // A reload that changes nothing rings nothing.
    kds().loadOrders(true);
    drain();
    EXPECT_EQ(audio.count("success"), 1);

    // The two steps bracket the limit: at 5.9 s the number still glows, at 6.1 s it no longer
    // does.
    now = now.addMSecs(5900);
    screen->tickClock();
    EXPECT_TRUE(screen->readyColumn()->grid()->isNew("b"));
    now = now.addMSecs(200);
    screen->tickClock();
    EXPECT_FALSE(screen->readyColumn()->grid()->isNew("b"));

    // Served, then ready again (recalled): a new sound.
    save({order("b", "2", KitchenStatus::served)});
    save({order("b", "2", KitchenStatus::ready)});
    // The sound count is cumulative, so 2 means one more ring. Leaving the ready state makes the
    // board forget the number, and its return counts as new.
    EXPECT_EQ(audio.count("success"), 2);
    EXPECT_TRUE(screen->readyColumn()->grid()->isNew("b"));
}

TEST_F(CallingBoardTest, TheHeaderAndTickerFollowTheIdentity)
{
    setting([](SettingsUpdate& u) { u.companyName = QStringLiteral("Chez Nadia"); });
    identity([](RestaurantVisualIdentity& id) {
        id.brandName = QStringLiteral("Chez Nadia");
        id.brandSlogan = QStringLiteral("Burgers maison");
        id.tvTickerMessage = QStringLiteral("Merci de votre visite");
    });
    save({});
    open();
    // The brand name is put in capitals before the fixed title, and the slogan goes ahead of the
    // pickup instructions.
    EXPECT_EQ(screen->header()->titleText(), "CHEZ NADIA / SUIVI DES COMMANDES");
    EXPECT_EQ(screen->header()->subtitleText(), "Burgers maison • Retrait au comptoir dès affichage de votre numéro");
    EXPECT_EQ(screen->tickerText(), "Merci de votre visite");
    // Only the shape of the time is checked, since its value depends on when the test runs.
    EXPECT_TRUE(QRegularExpression("^[0-2][0-9]:[0-5][0-9]$").match(screen->header()->clockText()).hasMatch());
    EXPECT_FALSE(screen->header()->showsLiveDot());

    // Changed while the board is open. The name and slogan are still stored but must no longer be
    // shown, and a ticker of spaces counts as empty.
    identity([](RestaurantVisualIdentity& id) {
        id.tvUseBrandIdentity = false;
        id.tvTickerMessage = QStringLiteral("   ");
    });
    EXPECT_EQ(screen->header()->titleText(), "SUIVI DES COMMANDES");
    EXPECT_EQ(screen->header()->subtitleText(),
              "Présentez votre ticket au comptoir dès l'affichage de votre numéro dans la colonne PRÊT À RETIRER");
    EXPECT_EQ(screen->tickerText(), "");
    EXPECT_FALSE(screen->header()->showsBrandLogo());
}

TEST_F(CallingBoardTest, PicturesWideAndNarrowInTwoIdentities)
{
    QList<KitchenOrder> orders;
    for (int i = 1; i <= 7; ++i) {
        // The remainder of i by 3 spreads the orders over three channels: 1 is takeaway, 2
        // delivery, 3 kiosk. One of them also carries a tent number.
        KitchenOrder o = order(QStringLiteral("p%1").arg(i), QString::number(40 + i), KitchenStatus::preparing,
                               i % 3 == 0 ? QStringLiteral("kiosk") : (i % 3 == 1 ? QStringLiteral("takeaway") : QStringLiteral("delivery")), 30 - i);
        if (i == 2)
            o.tentNumber = QStringLiteral("14");
        orders << o;
    }
    orders << order("k", "K-05", KitchenStatus::ready, QStringLiteral("kiosk"), 50);
    KitchenOrder tent = order("r2", "38", KitchenStatus::ready, QStringLiteral("takeaway"), 45);
    tent.tentNumber = QStringLiteral("7");
    orders << tent;
    save(orders);
    identity([](RestaurantVisualIdentity& id) {
        id.brandName = QStringLiteral("Le Comptoir Atlas");
        id.primaryColorHex = QStringLiteral("#E11D48");
    });
    open();
    // Saved after the board opened, so this number counts as newly ready and the picture includes
    // its highlight.
    save({order("r3", "39", KitchenStatus::ready, QStringLiteral("delivery"), 44)});
    savePicture(screen, QStringLiteral("calling_board_wide_dark"));

    identity([](RestaurantVisualIdentity& id) {
        id.backgroundStyle = QStringLiteral("light");
        id.primaryColorHex = QStringLiteral("#1E3A8A");
        id.secondaryColorHex = QStringLiteral("#0F766E");
        id.brandSlogan = QStringLiteral("Cuisine du marché, servie vite et bien");
    });
    window.resize(820, 1000);
    screen->resize(820, 1000);
    drain();
    // At a width of 820 each column has room for two tiles in a row.
    EXPECT_EQ(screen->preparingColumn()->grid()->tilesPerRow(), 2);
    EXPECT_EQ(screen->readyColumn()->grid()->tilesPerRow(), 2);
    savePicture(screen, QStringLiteral("calling_board_narrow_light"));
}

TEST_F(CallingBoardTest, AdministrationAsksTheSupervisorThenOffersTheSwitcherAndTheWayBack)
{
    save({});
    open();
    // A cashier's session: the gate asks for a PIN; cancelling it changes nothing.
    login(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
    bool sawGate = false;
    QString gateTitle;
    // openAdministration() returns only when its dialog closes, so the check is queued first and
    // runs inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        sawGate = modal != nullptr;
        if (auto* label = modal ? modal->findChild<QLabel*>(QStringLiteral("titleLabel")) : nullptr)
            gateTitle = label->text();
        // Rejecting also lets openAdministration() return; with the dialog left open the test
        // would hang here.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    });
    screen->openAdministration();
    EXPECT_TRUE(sawGate);
    EXPECT_EQ(gateTitle, "ADMINISTRATION ÉCRAN TV");
    EXPECT_EQ(exits, 0);

    // An administrator's PIN opens the menu; "Fermer" only closes it.
    login(QStringLiteral("Nadia"), QStringLiteral("admin"), QStringLiteral("4826"));
    QStringList labels;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<OrderCallingAdminDialog*>(QApplication::activeModalWidget());
        // A fatal check in a lambda leaves only the lambda, not the test.
        ASSERT_NE(menu, nullptr);
        // The labels are compared as an ordered list, so the order of the buttons in the menu is
        // checked as well.
        for (QPushButton* b : menu->findChildren<QPushButton*>())
            labels << drawnText(b->text());
        QTest::mouseClick(menu->findChild<QPushButton*>(QStringLiteral("boardAdminClose")), Qt::LeftButton);
    });
    screen->openAdministration();
    EXPECT_EQ(labels, QStringList({"Identité TV & Studio Visuel", "Changer d'écran / Apps", "Retour à la Caisse", "Fermer"}));
    EXPECT_EQ(exits, 0);

    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<OrderCallingAdminDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(menu, nullptr);
        savePicture(menu, QStringLiteral("calling_board_admin_menu"));
        QTest::mouseClick(menu->findChild<QPushButton*>(QStringLiteral("boardAdminExit")), Qt::LeftButton);
    });
    screen->openAdministration();
    // Only the exit button asks to leave the board: cancelling the gate and closing the menu both
    // left the count at 0.
    EXPECT_EQ(exits, 1);
}

TEST_F(CallingBoardTest, ABoardClosedWhileItsMenuIsOpenLeavesNothingBehind)
{
    save({});
    open();
    login(QStringLiteral("Nadia"), QStringLiteral("admin"), QStringLiteral("4826"));
    bool sawMenu = false;
    QTimer::singleShot(0, [&] {
        sawMenu = qobject_cast<OrderCallingAdminDialog*>(QApplication::activeModalWidget()) != nullptr;
        // The station leaves the board (its role changed) while the menu is up.
        delete screen;
        // The pointer belongs to the fixture and would otherwise still name the deleted screen.
        screen = nullptr;
    });
    // Becomes null by itself when the screen is destroyed. The deletion happens while
    // openAdministration() is still running, so that method must not touch the screen after its
    // menu returns without checking that it is still there.
    QPointer<OrderCallingScreen> board(screen);
    board->openAdministration();
    EXPECT_TRUE(sawMenu);
    EXPECT_TRUE(board.isNull());
    // The menu has to go with the board: a modal window left behind would block input to the rest
    // of the application.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(exits, 0);
}
