/*
 * Runs the whole sales screen under the shared fixture and checks how it comes up and adapts:
 * start-of-day prompt, login and lock, visual, standard and mobile workspaces, ticket strip,
 * message bars, scale and the mirrored Arabic layout. A test writes its settings and opens a shift
 * before start(), then acts by key or mouse and waits for the effect, since much of it arrives
 * only after the event loop has turned. The SalesScreenRules tests need no window and pin the
 * static size rules. Positions are compared after mapping to one common ancestor, and the Arabic
 * test also measures drawn pixels in grabbed pictures.
 */
#include "sales_screen_fixture.h"

#include <QScrollArea>
#include <QScrollBar>

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "providers/auth_provider.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/sales_screen/retail_top_bar.h"
#include "views/shifts/shift_dialog.h"
#include "views/widgets/cart_panel.h"
#include "views/widgets/payment_dialog.h"
#include "views/widgets/product_grid.h"
#include "views/widgets/standard_order_view.h"
#include "core/services/kavri_locale_controller.h"
#include "utils/material_icons.h"
#include "picture_ink.h"
#include "reading_order.h"
#include "core/database/catalog_store.h"

namespace {

// visibleWindow() hands back a single dialog and so cannot reveal a duplicate; this counts over
// all top-level windows. Dialogs that are closed but not yet deleted are hidden and stay out of
// the count.
int visibleShiftDialogs()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<ShiftDialog*>(w); d && d->isVisible())
            ++n;
    return n;
}

} // namespace

TEST_F(SalesScreenTest, AnUnlockWithoutAnOpenShiftAsksForTheStartOfDayOnce)
{
    // No openShift() before this: the missing shift is what makes the prompt due.
    SalesScreen* screen = start();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->page(), SalesScreen::Page::working);
    // A second request inside the pause shows the same single dialog.
    screen->_promptShiftOpeningIfRequired();
    ASSERT_TRUE(waitFor([&] { return visibleWindow<ShiftDialog>() != nullptr; }, 3000));
    EXPECT_TRUE(visibleWindow<ShiftDialog>()->startOfDay());
    EXPECT_EQ(visibleWindow<ShiftDialog>()->initialTab(), 0);
    // A third request, now with the dialog already open. Processing the events gives a duplicate
    // its chance to appear before the count.
    screen->_promptShiftOpeningIfRequired();
    QApplication::processEvents();
    EXPECT_EQ(visibleShiftDialogs(), 1);
    // The prompt itself cannot be dismissed; it is closed here as a change of operator would.
    visibleWindow<ShiftDialog>()->done(QDialog::Rejected);
    ASSERT_TRUE(waitFor([&] { return visibleShiftDialogs() == 0; }));
}

TEST_F(SalesScreenTest, ARetailShopOpensOnTheProductGridBesideTheTicket)
{
    // Without an open shift the start-of-day dialog would come up over the screen; the check for
    // no ShiftDialog further down relies on this call.
    openShift();
    SalesScreen* screen = start();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->workspace(), SalesScreen::Workspace::visual);
    auto* panel = screen->findChild<CartPanel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(screen->findChild<ProductGrid*>()->isVisible());
    ASSERT_NE(screen->findChild<RetailTopBar*>(), nullptr);
    // Until the first layout has run the panel may have no width, so the comparison below waits
    // for one.
    ASSERT_TRUE(waitFor([&] { return panel->width() > 0; }));
    // The expected width comes from the same static rule, so this proves that the screen applies
    // it; the figures themselves are pinned in SalesScreenRules.
    EXPECT_EQ(panel->width(), SalesScreen::visualPanelWidth(1366, false, false));
    EXPECT_EQ(visibleWindow<ShiftDialog>(), nullptr);
    // Opened after the checks: the second ticket is there for the picture.
    cart().addNewTab();
    picture(QStringLiteral("sales_screen_retail_visual_1366.png"));
}

TEST_F(SalesScreenTest, TheStandardLayoutSettingShowsTheListAndF11SwitchesForAnAdministrator)
{
    openShift();
    setting(QStringLiteral("pos_layout_mode"), QStringLiteral("standard"));
    SalesScreen* screen = start();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->workspace(), SalesScreen::Workspace::standard);
    EXPECT_NE(screen->findChild<StandardOrderView*>(), nullptr);
    picture(QStringLiteral("sales_screen_retail_standard.png"));
    {
        // With the keyboard docked the side column is short: its tiles never run over each
        // other nor under the pay button.
        auto* pay = named<QPushButton>(screen, QStringLiteral("standardOrderPayButton"));
        ASSERT_NE(pay, nullptr);
        const QRect payRect(pay->mapTo(screen, QPoint(0, 0)), pay->size());
        auto* area = named<QScrollArea>(screen, QStringLiteral("standardOrderShortcutsScroll"));
        ASSERT_NE(area, nullptr);
        // The viewport is measured, not the content inside it: tiles scrolled out of sight may lie
        // at the pay button's height without being drawn there. Both rects are in the screen's
        // coordinates, without which they could not be compared.
        const QRect shown(area->viewport()->mapTo(screen, QPoint(0, 0)), area->viewport()->size());
        EXPECT_FALSE(shown.intersects(payRect));
        QList<QRect> tiles;
        for (const QPushButton* tile : area->widget()->findChildren<QPushButton*>())
            if (tile->isVisible())
                tiles << QRect(tile->mapTo(screen, QPoint(0, 0)), tile->size());
        // With no tile found the loops below would compare nothing and pass.
        ASSERT_FALSE(tiles.isEmpty());
        // Starting j at i + 1 takes each pair once and keeps a tile from being compared with
        // itself. Tiles that merely touch pass: one covering x 0 to 9 does not intersect one that
        // starts at 10.
        for (qsizetype i = 0; i < tiles.size(); ++i)
            for (qsizetype j = i + 1; j < tiles.size(); ++j)
                EXPECT_FALSE(tiles[i].intersects(tiles[j])) << i << " " << j;
    }
    press(Qt::Key_F11);
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::visual; }));
    // F11 changes the stored setting along with the screen, so both are checked.
    EXPECT_EQ(settings->posLayoutMode(), QStringLiteral("visual"));
    press(Qt::Key_F11);
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::standard; }));

    // A cashier's F11 does nothing.
    people.auth->logout();
    // The operator changes under a screen that stays built, so the next F11 is judged by who is
    // logged in now and not by who was there at the start.
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("2580")));
    QApplication::processEvents();
    press(Qt::Key_F11);
    // There is no change to wait for when the right result is that nothing happens, so the pending
    // events are run once and the workspace is read again.
    QApplication::processEvents();
    EXPECT_EQ(screen->workspace(), SalesScreen::Workspace::standard);
}

TEST_F(SalesScreenTest, ANarrowWindowGetsTheMobileFormWithItsCartBar)
{
    openShift();
    SalesScreen* screen = start(QSize(800, 600));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::mobile; }));
    ASSERT_NE(named(screen, QStringLiteral("mobile_pos_cart_bar")), nullptr);
    EXPECT_EQ(named<QPushButton>(screen, QStringLiteral("mobile_pos_pay_btn"))->text(), QStringLiteral("Encaisser"));
    picture(QStringLiteral("sales_screen_retail_mobile_800.png"));
    // The same screen is resized while it runs: the form follows the window's current size and is
    // not fixed at start.
    view->resize(1366, 768);
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::visual; }));
}

TEST_F(SalesScreenTest, SingleOperatorTillOpensWithoutAPinButProtectedActionsStillAskOne)
{
    openShift();
    setting(QStringLiteral("pos_single_user"), true);
    SalesScreen* screen = start(QSize(1366, 768), QString());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitFor([&] { return screen->page() == SalesScreen::Page::working; }));
    ASSERT_TRUE(people.auth->currentUser().has_value());
    // Being logged in and having proved a PIN are separate states. Here a user exists and signs
    // the ticket as cashier, yet the session is not PIN-verified, and the gate below depends on
    // that second state.
    EXPECT_FALSE(people.auth->isPinVerifiedSession());
    EXPECT_EQ(cart().cashierName(), people.auth->currentUser()->name);

    // The no-sale drawer is the administrator's own right, yet nobody typed a PIN: the gate asks.
    int gates = 0;
    // Registered before the key press, because a modal dialog runs its own event loop and the test
    // could not reach it afterwards. The handler refuses the request, and the counter proves that
    // the gate appeared exactly once.
    onModal<SupervisorAuthDialog>([](SupervisorAuthDialog* d) { d->reject(); }, &gates);
    press(Qt::Key_F9);
    ASSERT_TRUE(waitFor([&] { return gates == 1; }, 3000));
}

TEST_F(SalesScreenTest, LockAfterSaleShowsTheEmbeddedLockScreenWithoutAutoLogin)
{
    setting(QStringLiteral("pos_single_user"), true);
    // The single-operator setting alone logs a user in at start, as the test above shows. With
    // this one added the lock screen takes precedence and nobody is logged in.
    setting(QStringLiteral("pos_lock_after_sale"), true);
    SalesScreen* screen = start(QSize(1366, 768), QString());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->page(), SalesScreen::Page::lockScreen);
    ASSERT_NE(screen->embeddedLockScreen(), nullptr);
    EXPECT_FALSE(people.auth->currentUser().has_value());
    picture(QStringLiteral("sales_screen_embedded_lock.png"));
}

TEST(SalesScreenRules, VisualPanelWidthsAndTheMobileForm)
{
    // Two ways into the mobile form. A width of 819 is enough whatever the ample height; at 850
    // the height decides, 470 being low enough and 480 not; at 900 even a height of 400 no longer
    // counts.
    EXPECT_TRUE(SalesScreen::isMobileForm(819, 768));
    EXPECT_TRUE(SalesScreen::isMobileForm(850, 470));
    EXPECT_FALSE(SalesScreen::isMobileForm(850, 480));
    EXPECT_FALSE(SalesScreen::isMobileForm(900, 400));
    // For the same 1000 pixels the third argument alone takes the panel from 410 down to 330.
    EXPECT_EQ(SalesScreen::visualPanelWidth(1000, true, false), 410);
    EXPECT_EQ(SalesScreen::visualPanelWidth(1000, true, true), 330);
    // 434 is 31 % of 1400. The same share of 1600 would be 496, so the 450 expected next shows
    // that the panel stops growing with the window before that width.
    EXPECT_EQ(SalesScreen::visualPanelWidth(1400, false, false), 434);
    EXPECT_EQ(SalesScreen::visualPanelWidth(1600, false, false), 450);
    // With the numpad asked for but a window under 980, the panel follows the w < 1024 row.
    EXPECT_EQ(SalesScreen::visualPanelWidth(970, false, true), 349);
}

TEST(SalesScreenRules, MessageBarsTakeTheirWidthFrom501AndSpanTheWindowBelow)
{
    // At each width exactly one of the two rules gives a value. At 501 the bar has its requested
    // 380 and no margin; at 500 it has a margin of 12 and no width, which leaves the width to
    // follow from the window.
    EXPECT_EQ(SalesMessageBar::responsiveWidth(501, 380), 380);
    EXPECT_EQ(SalesMessageBar::responsiveMargin(501), std::nullopt);
    EXPECT_EQ(SalesMessageBar::responsiveWidth(500, 380), std::nullopt);
    EXPECT_EQ(SalesMessageBar::responsiveMargin(500), 12);
}

TEST_F(SalesScreenTest, TheTicketStripOpensTicketsAndShowsTheCrossOnlyWithTwo)
{
    openShift();
    // 1100 is wide enough to stay out of the mobile form, which has no such strip to test, and
    // narrow enough for shortened titles.
    SalesScreen* screen = start(QSize(1100, 768));
    ASSERT_NE(screen, nullptr);
    // Looks the chip up by name at each call, so no pointer is held across a change in the list of
    // tickets.
    auto chip = [&](int i) { return named<QPushButton>(screen, QStringLiteral("ticketChip") + QString::number(i)); };
    ASSERT_TRUE(waitFor([&] { return chip(0) != nullptr; }));
    EXPECT_EQ(named(screen, QStringLiteral("ticketChipClose")), nullptr);
    QTest::mouseClick(named<QToolButton>(screen, QStringLiteral("ticketAdd")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return chip(1) != nullptr && named(screen, QStringLiteral("ticketChipClose")) != nullptr; }));
    // Below 1180 the titles are shortened.
    EXPECT_EQ(chip(1)->property("ticketTitle").toString(), QStringLiteral("#2"));
    // With false as second argument the title comes back whole, so the "#2" above is a matter of
    // display and not the ticket's stored name.
    EXPECT_EQ(RetailTopBar::chipTitle(QStringLiteral("Ticket 12"), false), QStringLiteral("Ticket 12"));
    // An empty ticket closes without a question.
    QTest::mouseClick(named<QToolButton>(screen, QStringLiteral("ticketChipClose")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return cart().tabs().size() == 1 && named(screen, QStringLiteral("ticketChipClose")) == nullptr; }));
    // Three lines of five units: a count of three.
    const Product a = *people.db->catalog().getProductById(addProduct(QStringLiteral("A"), QStringLiteral("1000000000001"), 1));
    const Product b = *people.db->catalog().getProductById(addProduct(QStringLiteral("B"), QStringLiteral("1000000000002"), 1));
    const Product c = *people.db->catalog().getProductById(addProduct(QStringLiteral("C"), QStringLiteral("1000000000003"), 1));
    // With one unit each, lines and units would both give 3. Five of each make 15 units, so the
    // label can pass only by counting lines.
    for (const Product& p : {a, b, c})
        ASSERT_TRUE(cart().addProduct(p, 5));
    // The result is kept instead of asserted, so that the failure message below can report the
    // number of cart lines beside the text the label really had. The label is looked up again
    // there, as it may not have existed during the wait.
    const bool counted = waitFor([&] {
        auto* count = named<QLabel>(screen, QStringLiteral("ticketChipCount0"));
        return count && count->text() == QStringLiteral("3");
    });
    auto* count = named<QLabel>(screen, QStringLiteral("ticketChipCount0"));
    EXPECT_TRUE(counted) << cart().items().size() << " " << (count ? count->text().toStdString() : std::string("none"));
}

TEST_F(SalesScreenTest, ScaleReadingFailureIsAnAmberBarAndPayOnAnEmptyMobileTicketOpensTheSheet)
{
    openShift();
    setting(QStringLiteral("pos_scale_enabled"), true);
    setting(QStringLiteral("pos_scale_port"), QStringLiteral(""));
    SalesScreen* screen = start(QSize(1366, 768));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitFor([&] { return named<QPushButton>(screen, QStringLiteral("scaleButton")) != nullptr; }));
    QTest::mouseClick(named<QPushButton>(screen, QStringLiteral("scaleButton")), Qt::LeftButton);
    // Both halves are needed: the reading must have ended, and its outcome must have reached the
    // bar.
    ASSERT_TRUE(waitFor([&] { return !screen->isReadingScale() && !barText(screen).isEmpty(); }));
    EXPECT_EQ(screen->messageBar()->outcome(), AppTheme::Outcome::warning);
    // A failed reading must leave no weight pending.
    EXPECT_FALSE(screen->pendingScaleWeightKg().has_value());

    view->resize(800, 600);
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::mobile; }));
    bool sheet = false;
    // Registered before the click because the sheet is modal: the click returns only once the
    // handler has closed it. That is why the flag, captured by reference, can be checked right
    // after the click without a wait.
    onModal<QDialog>([&](QDialog* d) {
        sheet = d->objectName() == QStringLiteral("mobile_pos_cart_sheet");
        savePicture(d, QStringLiteral("mobile_cart_sheet.png"));
        // The sheet's panel cannot hold all of itself here: its column shows a scroll bar that
        // leads to the pay button.
        auto* column = d->findChild<QScrollArea*>(QStringLiteral("cartColumnScroll"));
        auto* pay = d->findChild<QPushButton*>(QStringLiteral("cartPayButton"));
        ASSERT_TRUE(column && pay);
        // Mapped to the viewport, the button's position moves with scrolling, so the same test
        // serves before and after the scroll below.
        const auto payShown = [&] { return column->viewport()->rect().contains(QRect(pay->mapTo(column->viewport(), QPoint(0, 0)), pay->size())); };
        EXPECT_TRUE(payShown() || column->verticalScrollBar()->isVisible());
        // When the column fits without scrolling the maximum equals the current value and this
        // changes nothing; otherwise it goes to the very end, where the pay button must be whole.
        column->verticalScrollBar()->setValue(column->verticalScrollBar()->maximum());
        TestSupport::settleLayouts();
        EXPECT_TRUE(payShown());
        d->reject();
    });
    ASSERT_TRUE(waitFor([&] { return named<QPushButton>(screen, QStringLiteral("mobile_pos_pay_btn")) != nullptr; }));
    QTest::mouseClick(named<QPushButton>(screen, QStringLiteral("mobile_pos_pay_btn")), Qt::LeftButton);
    EXPECT_TRUE(sheet);
}

TEST_F(SalesScreenTest, OnANarrowWindowMessageBarsSpanItWithTheirMargin)
{
    openShift();
    SalesScreen* screen = start(QSize(500, 700));
    ASSERT_NE(screen, nullptr);
    TestSupport::settleLayouts();
    // 380 is the width asked for; in a window of 500 it must give way to the margins.
    screen->showBar(QStringLiteral("Stock insuffisant pour cet article."), AppTheme::Outcome::refusal, 380);
    SalesMessageBar* bar = screen->messageBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->geometry().left(), 12);
    // 12 on each side: in a screen 500 wide the bar measures 476.
    EXPECT_EQ(bar->width(), screen->width() - 24);
    // Its margin above the pay bar, which stays in view.
    auto* pay = named<QPushButton>(screen, QStringLiteral("mobile_pos_pay_btn"));
    ASSERT_NE(pay, nullptr);
    // QRect::bottom() is the last row inside the rect, so adding 1 gives the first row below the
    // bar. Another 12 for the margin must land exactly on the top row of the pay button.
    EXPECT_EQ(bar->geometry().bottom() + 1 + 12, pay->mapTo(screen, QPoint(0, 0)).y());
    picture(QStringLiteral("sales_screen_narrow_500_refusal_bar.png"));
    // The compact bar's icon buttons keep their status dot whole.
    for (const char* name : {"shiftPill", "toolsMenuButton"}) {
        auto* button = named<QPushButton>(screen, QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        // Squeezed below its size hint, a button has less room than its content asks for.
        EXPECT_GE(button->width(), button->sizeHint().width()) << name;
        EXPECT_GE(button->width(), 44) << name;
    }
    view->resize(1024, 700);
    // The bar is not shown a second time: the one already up must follow the resize and go back to
    // the 380 it was first asked for.
    ASSERT_TRUE(waitFor([&] { return bar->width() == 380; }));
}

// The first login on the lock screen the till starts on: the start of day is asked for and the
// operator is named, as after any unlock.
TEST_F(SalesScreenTest, ALoginOnTheLockScreenTheTillStartsOnAsksForTheStartOfDay)
{
    // Neither a shift nor the single-operator setting is prepared, so the till starts locked and
    // the login below finds the start of day still to be done.
    SalesScreen* screen = start(QSize(1366, 768), QString());
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->embeddedLockScreen(), nullptr);
    // The PIN is typed into the lock screen instead of being given to the auth provider, so the
    // screen's own handling of a login is what gets tested.
    QTest::keyClicks(screen->embeddedLockScreen(), QStringLiteral("4826"));
    ASSERT_TRUE(waitFor([&] { return visibleWindow<ShiftDialog>() != nullptr; }, 3000));
    EXPECT_TRUE(visibleWindow<ShiftDialog>()->startOfDay());
    EXPECT_EQ(screen->page(), SalesScreen::Page::working);
    QStringList notices;
    for (QLabel* notice : view->findChildren<QLabel*>(QStringLiteral("floatingNotice")))
        notices << notice->property("noticeText").toString();
    // startsWith() looks at the first notice only; the joined list serves to show them all on
    // failure. With no notice the string is empty and the check fails.
    EXPECT_TRUE(notices.join(u'|').startsWith(QStringLiteral("Connecté : "))) << notices.join(u'|').toStdString();
    visibleWindow<ShiftDialog>()->done(QDialog::Rejected);
    ASSERT_TRUE(waitFor([&] { return visibleShiftDialogs() == 0; }));
}

namespace {

const QLabel* labelReading(const QWidget* in, const QString& text)
{
    // The text must match exactly, and hidden labels are passed over, since a workspace or dialog
    // that is not showing may hold the same caption.
    for (const QLabel* label : in->findChildren<QLabel*>())
        if (label->isVisible() && label->text() == text)
            return label;
    return nullptr;
}

// The blank between the ink of `right` and the ink of `left`, in `top`'s picture `shot`: under
// Arabic a caption stands to the right of its amount, and an icon to the right of its title.
int inkGap(const QWidget* top, const QImage& shot, const QWidget* right, const QWidget* left)
{
    if (!right || !left) {
        ADD_FAILURE() << "no such widget";
        // Below any gap asked for, so the caller's comparison fails as well, while the test
        // carries on to its other checks.
        return -1;
    }
    // Ink is measured because a label's box may stretch across its row while the text sits at one
    // end, so that the boxes would touch whatever the alignment. The box's top-left pixel is taken
    // as the background colour and must therefore be free of ink.
    const auto ink = [&](const QWidget* w) {
        const QRect box(w->mapTo(top, QPoint()), w->size());
        return TestSupport::inkColumns(shot, shot.pixelColor(box.topLeft()), box);
    };
    const auto [rightFirst, rightLast] = ink(right);
    const auto [leftFirst, leftLast] = ink(left);
    if (rightFirst < 0 || leftFirst < 0) {
        ADD_FAILURE() << "no ink";
        return -1;
    }
    // If the right-hand ink starts at x 300 and the left-hand ink ends at 220, the gap is 80. Ink
    // that overlaps gives a negative number.
    return rightFirst - leftLast;
}

} // namespace

// The screens a cashier works on all day, with the whole application in Arabic as the language
// switch leaves it: the retail grid beside its ticket, then the standard list. The French words
// of the buttons that carry an icon must still find a Latin face (the Arabic one comes first and
// has none), and the amounts keep to the far end of their rows, away from their captions.
TEST_F(SalesScreenTest, InArabicTheWorkingScreensTurnAroundWhole)
{
    openShift();
    const qint64 milk = addProduct(QStringLiteral("Lait demi-écrémé 1L"), QStringLiteral("6111000000017"), 8.5);
    const qint64 oil = addProduct(QStringLiteral("Huile d'olive 1L"), QStringLiteral("6111000000024"), 64);
    // Switched before start(), so the screen is built in Arabic from the outset.
    KavriLocaleController::instance().setLocaleCode(QStringLiteral("ar"));
    // The locale belongs to one instance shared by the whole process. A destructor restores French
    // even when an ASSERT returns early; otherwise later tests, which look for French words and a
    // left-to-right layout, would run in Arabic.
    struct French {
        ~French() { KavriLocaleController::instance().setLocaleCode(QStringLiteral("fr")); }
    } french;
    ASSERT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    SalesScreen* screen = start();
    ASSERT_NE(screen, nullptr);
    cart().addProduct(*people.db->catalog().getProductById(milk));
    cart().addProduct(*people.db->catalog().getProductById(oil));
    TestSupport::settleLayouts();
    picture(QStringLiteral("sales_screen_retail_visual_arabic.png"));
    // Chevrons that lead on point left in Arabic, as the rows they end are mirrored.
    const auto chevronsShown = [&](const QString& name) {
        // An icon is a character in a label's text, so the chevron is found by its glyph. The
        // matching texts are returned instead of a count, which lets a failed comparison print
        // them.
        const QString glyph = MaterialIcons::named(name).text();
        QStringList texts;
        for (const QLabel* label : screen->findChildren<QLabel*>())
            if (label->isVisible() && label->text().contains(glyph))
                texts << label->text();
        return texts;
    };
    EXPECT_EQ(chevronsShown(QStringLiteral("chevron_right")), QStringList());
    EXPECT_FALSE(chevronsShown(QStringLiteral("chevron_left")).isEmpty()) << "the customer's chip lost its chevron";

    auto* pay = screen->findChild<QPushButton*>(QStringLiteral("cartPayButton"));
    ASSERT_NE(pay, nullptr);
    // The word follows an icon in the same text, so its position has to be found first.
    // "Encaisser" has 9 characters, hence the length passed below: only the faces that draw the
    // word are listed, not the icon's.
    const qsizetype word = pay->text().indexOf(QStringLiteral("Encaisser"));
    ASSERT_GE(word, 0);
    const QStringList faces = ReadingOrder::facesDrawing(pay->text(), pay->font(), int(word), 9);
    // An empty list contains no icon font either and would let the next check pass for nothing.
    ASSERT_FALSE(faces.isEmpty());
    EXPECT_FALSE(faces.contains(MaterialIcons::fontFamily())) << "the pay button's word is drawn in the icon font";
    // The buttons' icons stand before their words as Arabic reads, at their right.
    for (const auto& [name, icon, words] : { std::tuple { "cartPayButton", "payments", "Encaisser" }, std::tuple { "cartParkButton", "pause_circle", "Attente" },
             std::tuple { "cartVoidButton", "delete", "Vider" } }) {
        auto* button = screen->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(ReadingOrder::drawsBefore(button, QString::fromLatin1(words), MaterialIcons::named(QString::fromLatin1(icon)).text())) << name;
    }

    // The picture is of the whole view, so positions are mapped to the view, not to the screen
    // inside it, to match its pixels.
    const QImage shot = view->grab().toImage();
    const QLabel* htCaption = labelReading(screen, QStringLiteral("Sous-total HT"));
    ASSERT_NE(htCaption, nullptr);
    EXPECT_GT(inkGap(view.get(), shot, htCaption, screen->findChild<QLabel*>(QStringLiteral("cartTotalHt"))), 60)
        << "the amount sits against its caption instead of at the row's far end";
    press(Qt::Key_F11);
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::standard; }));
    TestSupport::settleLayouts();
    picture(QStringLiteral("sales_screen_retail_standard_arabic.png"));
    EXPECT_EQ(chevronsShown(QStringLiteral("chevron_right")), QStringList());
    // The ticket's column titles stand over their figures: the article's at the start side, the
    // unit price's at the end side.
    const QImage standard = view->grab().toImage();
    // Gives the title's box together with its first and last columns of ink, since only the two
    // compared show at which end of its column the text stands.
    const auto titleInk = [&](const QString& text) {
        const QLabel* title = labelReading(screen, text);
        const QRect box = title ? QRect(title->mapTo(view.get(), QPoint()), title->size()) : QRect();
        const auto [first, last] = TestSupport::inkColumns(standard, standard.pixelColor(box.topLeft()), box);
        return std::tuple { box, first, last };
    };
    const auto [articleBox, articleFirst, articleLast] = titleInk(QStringLiteral("DÉSIGNATION ARTICLE"));
    // The start side is the right in Arabic. In a box from x 600 to 899 the ink must reach beyond
    // 869.
    EXPECT_GT(articleLast, articleBox.right() - 30);
    const auto [priceBox, priceFirst, priceLast] = titleInk(QStringLiteral("P.U TTC"));
    // The end side is the left: in a box that starts at x 100 the ink must begin before 120.
    EXPECT_LT(priceFirst, priceBox.left() + 20);

    press(Qt::Key_F12);
    PaymentDialog* payment = nullptr;
    ASSERT_TRUE(waitFor([&] { return (payment = visibleWindow<PaymentDialog>()) != nullptr; }));
    TestSupport::settleLayouts();
    pictureOf(payment, QStringLiteral("sales_screen_payment_arabic.png"));
    // The dialog is its own window, so it is grabbed by itself and becomes the origin for the
    // positions measured below.
    const QImage paying = payment->grab().toImage();
    EXPECT_GT(inkGap(payment, paying, labelReading(payment, QStringLiteral("Total HT")), payment->findChild<QLabel*>(QStringLiteral("summaryRow_ht"))), 60);
    EXPECT_GT(inkGap(payment, paying, labelReading(payment, QStringLiteral("Total à encaisser")), payment->findChild<QLabel*>(QStringLiteral("footerTotal"))), 60);
    // The title stands beside its icon, not across the header against the close button.
    const auto* icon = payment->findChild<QLabel*>(QStringLiteral("posDialogShellIcon"));
    const auto* title = payment->findChild<QLabel*>(QStringLiteral("posDialogShellTitle"));
    ASSERT_TRUE(icon && title);
    const QRect titleBox(title->mapTo(payment, QPoint()), title->size());
    // The second value is the last inked column, the title's right end, which is the one next to
    // the icon in a mirrored header.
    const int titleEnd = TestSupport::inkColumns(paying, paying.pixelColor(titleBox.topLeft()), titleBox).second;
    // With the icon's left edge at x 700 and the title's ink ending at 680 the distance is 20. A
    // title pushed to the far side would leave most of the header between them.
    EXPECT_LT(icon->mapTo(payment, QPoint()).x() - titleEnd, 40);
    // "2 articles   Détail" keeps its count in front of its words.
    auto* itemsHeader = payment->findChild<QPushButton*>(QStringLiteral("itemsHeader"));
    ASSERT_NE(itemsHeader, nullptr);
    const QString header = itemsHeader->text();
    // In a right-to-left paragraph the bidirectional algorithm can put a leading number to the
    // right of the Latin words after it, drawing "2 articles" as "articles 2". The number must
    // therefore be drawn further left than the last word; the order of characters in the string
    // would prove nothing.
    EXPECT_LT(ReadingOrder::drawnAt(header, itemsHeader->font(), Qt::RightToLeft, QStringLiteral("2")),
              ReadingOrder::drawnAt(header, itemsHeader->font(), Qt::RightToLeft, QStringLiteral("Détail")))
        << header.toStdString();
    payment->reject();
}
