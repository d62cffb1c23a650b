/*
 * Runs the customer kiosk from its welcome step to the payment step, along with the staff door,
 * the category list and the banner carousel. The provider behind kiosk() holds the order and the
 * current step, and the main screen swaps its step view to follow it. What belongs to the display,
 * such as the typed tent digits or the banner index, sits in screenState() instead, and the tests
 * check which of the two survives going back, resetting or closing. Dialogs are answered through
 * whenModal, which has to be armed before the call that opens them.
 */
#include "kiosk_screen_fixture.h"

#include <QKeySequence>
#include <QLabel>

#include "core/database/catalog_store.h"
#include "providers/auth_provider.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/kiosk/kiosk_attract_step.h"
#include "views/kiosk/kiosk_catalog_step.h"
#include "views/kiosk/kiosk_choice_card.h"
#include "views/kiosk/kiosk_header.h"
#include "views/kiosk/kiosk_main_abandon.h"
#include "views/kiosk/kiosk_main_catalog.h"
#include "views/kiosk/kiosk_order_type_step.h"
#include "views/kiosk/kiosk_staff_access.h"
#include "views/kiosk/kiosk_table_tent_step.h"


namespace {

TEST_F(KioskScreenTest, TheStepViewFollowsTheProviderAndTheTentDigitsComeBackFromTheCatalogue)
{
    KioskMainScreen* page = screen();
    EXPECT_NE(qobject_cast<KioskAttractStep*>(page->currentStepView()), nullptr);
    EXPECT_FALSE(page->header()->isVisible());

    kiosk().startOrder();
    ASSERT_NE(qobject_cast<KioskOrderTypeStep*>(page->currentStepView()), nullptr);
    EXPECT_TRUE(page->header()->isVisible());
    EXPECT_FALSE(find<QLabel>(page, QStringLiteral("kioskHeaderMode"))->isVisible());
    // The signal is sent directly, so this checks what the choice leads to and not where the card
    // lies on the screen.
    emit find<KioskBigChoiceCard>(page, QStringLiteral("kioskChoiceDineIn"))->clicked();
    auto* tent = qobject_cast<KioskTableTentStep*>(page->currentStepView());
    ASSERT_NE(tent, nullptr);
    EXPECT_TRUE(find<QLabel>(page, QStringLiteral("kioskHeaderMode"))->isVisible());

    // The leading zeros matter: the number is kept as text, since as an integer 007 would come
    // back as 7.
    for (const char* key : { "kioskTentKey0", "kioskTentKey0", "kioskTentKey7" })
        click(tent, QString::fromLatin1(key));
    click(tent, QStringLiteral("kioskTentValidate"));
    ASSERT_EQ(kiosk().step(), KioskStep::catalog);
    EXPECT_NE(qobject_cast<KioskCatalogStep*>(page->currentStepView()), nullptr);
    EXPECT_EQ(kiosk().tentNumber(), QStringLiteral("007"));
    auto* chip = find<QLabel>(page, QStringLiteral("kioskHeaderTent"));
    EXPECT_TRUE(chip->isVisible());
    EXPECT_TRUE(chip->text().endsWith(QStringLiteral("Chevalet 007")));

    click(page, QStringLiteral("kioskHeaderBack"));
    ASSERT_EQ(kiosk().step(), KioskStep::tableTent);
    // The keypad view was replaced by the catalogue in between, so the digits can only come back
    // from the screen state.
    EXPECT_EQ(page->screenState().tentInput(), QStringLiteral("007"));
    EXPECT_EQ(find<QLabel>(page, QStringLiteral("kioskTentDisplay"))->text(), QStringLiteral("007"));

    // A new order starts with an empty keypad.
    kiosk().resetToAttract();
    // The reset is made on the provider, yet the screen has to clear its own digits as well;
    // otherwise the next customer would find 007 already typed.
    EXPECT_EQ(page->screenState().tentInput(), QString());
    EXPECT_FALSE(page->header()->isVisible());
}

TEST_F(KioskScreenTest, TheCompactHeaderShortensTheTentChipAndDropsTheModeTitle)
{
    KioskMainScreen* page = screen(QSize(700, 900));
    kiosk().startOrder();
    // Takeaway goes straight to the catalogue without the tent step, so there is no tent number to
    // show in the header.
    kiosk().selectOrderType(KioskOrderType::takeaway);
    ASSERT_EQ(kiosk().step(), KioskStep::catalog);
    // The header picks its form from its laid-out width, so the layouts must settle before it is
    // read.
    TestSupport::settleLayouts();
    EXPECT_TRUE(page->header()->isCompact());
    EXPECT_FALSE(find<QLabel>(page, QStringLiteral("kioskHeaderMode"))->text().contains(QStringLiteral("EMPORTER")));
    EXPECT_FALSE(find<QLabel>(page, QStringLiteral("kioskHeaderTent"))->isVisible());
    EXPECT_FALSE(find<QLabel>(page, QStringLiteral("kioskHeaderSlogan"))->isVisible());
}

TEST_F(KioskScreenTest, TheAbandonQuestionCountsTheUnitsAndOnlyAYesDropsTheOrder)
{
    EXPECT_EQ(kioskAbandonMessage(1),
              QStringLiteral("Votre panier contient 1 article. Souhaitez-vous tout effacer et revenir à l'accueil ?"));
    EXPECT_EQ(kioskAbandonMessage(2),
              QStringLiteral("Votre panier contient 2 articles. Souhaitez-vous tout effacer et revenir à l'accueil ?"));

    KioskMainScreen* page = screen();
    kiosk().startOrder();
    kiosk().selectOrderType(KioskOrderType::takeaway);
    const Product burger = dish(1, QStringLiteral("Smash Burger"), 65);
    // Adding the same dish twice makes one cart row of two units. With the fries that gives 2 rows
    // and 3 units, and the question must say 3.
    kiosk().addToCartDirect(burger);
    kiosk().addToCartDirect(burger);
    kiosk().addToCartDirect(dish(2, QStringLiteral("Frites"), 20));

    bool seen = false;
    QString title, text;
    // The hook copies the texts before pressing No, because the dialog is read and closed within
    // the one call.
    whenModal<KioskAbandonDialog>([&](KioskAbandonDialog* d) {
        title = d->findChild<QLabel*>(QStringLiteral("kioskAbandonTitle"))->text();
        text = d->findChild<QLabel*>(QStringLiteral("kioskAbandonText"))->text();
        picture(d, QStringLiteral("kiosk_abandon_dialog"));
        d->findChild<QPushButton*>(QStringLiteral("kioskAbandonNo"))->click();
    }, &seen);
    click(page, QStringLiteral("kioskHeaderAbandon"));
    ASSERT_TRUE(seen);
    EXPECT_EQ(title, QStringLiteral("Abandonner votre commande ?"));
    EXPECT_EQ(text, kioskAbandonMessage(3));
    EXPECT_EQ(kiosk().step(), KioskStep::catalog);
    // Saying no leaves both rows in place as well as the step.
    EXPECT_EQ(kiosk().cartItems().size(), 2);

    // Escape keeps the order too.
    whenModal<KioskAbandonDialog>([](KioskAbandonDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }, &seen);
    page->confirmAbandonOrder();
    EXPECT_EQ(kiosk().step(), KioskStep::catalog);

    // Only this answer empties the cart and goes back to the welcome step.
    whenModal<KioskAbandonDialog>([](KioskAbandonDialog* d) {
        d->findChild<QPushButton*>(QStringLiteral("kioskAbandonYes"))->click();
    }, &seen);
    page->confirmAbandonOrder();
    ASSERT_TRUE(seen);
    EXPECT_EQ(kiosk().step(), KioskStep::attract);
    EXPECT_TRUE(kiosk().cartItems().isEmpty());
}

TEST_F(KioskScreenTest, AnEmptyCartIsAbandonedWithoutAQuestion)
{
    KioskMainScreen* page = screen();
    kiosk().startOrder();
    // The flag starts as true, so the final check also needs whenModal to clear it when armed; a
    // flag that was never touched would fail the test.
    bool seen = true;
    whenModal<KioskAbandonDialog>([](KioskAbandonDialog*) {}, &seen);
    page->confirmAbandonOrder();
    EXPECT_EQ(kiosk().step(), KioskStep::attract);
    // Gives a dialog opened late the chance to be noticed before the flag is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(seen);
}

// The provider as it is while a card payment runs.
class BusyKiosk : public KioskProvider {
public:
    using KioskProvider::KioskProvider;
    // Sets the flag a running payment would set, then notifies, because the header updates its
    // buttons on the notification and not on the bare change.
    void setBusy(bool busy)
    {
        _isProcessing = busy;
        notify();
    }
};

TEST_F(KioskScreenTest, BackAndAbandonAreDisabledWhileAPaymentRuns)
{
    // This provider stands apart from the one behind kiosk(), so it gets its own context and its
    // own header; a header tied to kiosk() would not hear it.
    BusyKiosk busy(db());
    KioskScreenContext ctx { busy, *settings, db(), *sounds, *screenState };
    busy.startOrder();
    busy.selectOrderType(KioskOrderType::takeaway);
    busy.goToPayment();
    auto* header = show(new KioskHeader(ctx));
    auto* back = find<QPushButton>(header, QStringLiteral("kioskHeaderBack"));
    auto* abandon = find<QPushButton>(header, QStringLiteral("kioskHeaderAbandon"));
    // Checked first, so that the disabled state below is known to come from the payment and not
    // from the step.
    EXPECT_TRUE(back->isEnabled());
    busy.setBusy(true);
    EXPECT_FALSE(back->isEnabled());
    EXPECT_FALSE(abandon->isEnabled());
    busy.setBusy(false);
    EXPECT_TRUE(abandon->isEnabled());
    busy.dispose();
}

TEST_F(KioskScreenTest, TheStaffDoorCountsFiveTapsEachWithinThreeSeconds)
{
    KioskStaffTapCounter counter;
    // The time is passed in with each tap, so the limits are tested to the millisecond without
    // waiting.
    QDateTime t = QDateTime(QDate(2030, 1, 1), QTime(9, 0));
    EXPECT_FALSE(counter.tap(t));
    EXPECT_EQ(counter.count(), 1);
    // Exactly 3000 ms still counts. The limit runs from one tap to the next, not from the first:
    // these three taps alone span 9000 ms and the count still reaches 4.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(counter.tap(t = t.addMSecs(3000)));
    EXPECT_EQ(counter.count(), 4);
    // 3001 ms after the previous tap starts again.
    EXPECT_FALSE(counter.tap(t = t.addMSecs(3001)));
    // The late tap is not lost: it becomes the first of a new series, so the count is 1 and not 0.
    EXPECT_EQ(counter.count(), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(counter.tap(t = t.addMSecs(500)));
    // Counting on from 1, three taps make 4 and this is the fifth. It opens the door and sets the
    // count back to 0, so the next visit needs five taps again.
    EXPECT_TRUE(counter.tap(t = t.addMSecs(500)));
    EXPECT_EQ(counter.count(), 0);
}

TEST_F(KioskScreenTest, TheStaffMenuAsksASupervisorPinThenLeadsBackToTheTill)
{
    addManager();
    KioskMainScreen* page = screen();
    kiosk().startOrder();
    kiosk().selectOrderType(KioskOrderType::takeaway);
    kiosk().addToCartDirect(dish(1, QStringLiteral("Smash Burger"), 65));

    // A refused PIN opens nothing.
    bool pinSeen = false;
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog* d) { d->reject(); }, &pinSeen);
    // The clock is moved by hand, 400 ms after each tap, so the five taps stay well within the
    // limit whatever the speed of the machine. The fifth brings up the PIN dialog, which the hook
    // refuses.
    for (int i = 0; i < 5; ++i) {
        page->handleStaffLogoTap();
        now = now.addMSecs(400);
    }
    EXPECT_TRUE(pinSeen);
    EXPECT_EQ(exits, 0);

    bool menuSeen = false;
    QString text;
    QString studio;
    // The hooks are nested because the menu opens as soon as the PIN is accepted: the one for the
    // menu must be armed before the digits are typed.
    whenModal<SupervisorAuthDialog>([&](SupervisorAuthDialog* d) {
        whenModal<KioskStaffMenuDialog>([&](KioskStaffMenuDialog* menu) {
            text = menu->findChild<QLabel*>(QStringLiteral("kioskStaffMenuText"))->text();
            studio = menu->findChild<QPushButton*>(QStringLiteral("kioskStaffStudio"))->text();
            picture(menu, QStringLiteral("kiosk_staff_menu"));
            EXPECT_NE(menu->findChild<QPushButton*>(QStringLiteral("kioskStaffApps")), nullptr);
            menu->findChild<QPushButton*>(QStringLiteral("kioskStaffBackToTill"))->click();
        }, &menuSeen);
        QTest::keyClicks(d, QStringLiteral("4815"));
    }, &pinSeen);
    // Skips the five taps but not the PIN, which is still asked.
    page->openStaffMenu();
    ASSERT_TRUE(menuSeen);
    EXPECT_EQ(text, QStringLiteral("Accès réservé à l'équipe pour administrer l'affichage, le réseau ou revenir à la caisse."));
    // "&&" draws the "&" itself; a lone one would be eaten as a shortcut mark.
    EXPECT_TRUE(studio.endsWith(QStringLiteral("Identité Visuelle && Menu"))) << studio.toStdString();
    EXPECT_TRUE(QKeySequence::mnemonic(studio).isEmpty());
    EXPECT_EQ(exits, 1);
    // The order in progress is left as it was.
    EXPECT_EQ(kiosk().step(), KioskStep::catalog);
    EXPECT_EQ(kiosk().cartItems().size(), 1);
}

TEST_F(KioskScreenTest, ThePinIsAskedUnlessNoManagerAndNoStorePinExist)
{
    // Without an account provider there is no way to tell who exists, so the PIN is required.
    EXPECT_TRUE(kioskStaffNeedsPin(nullptr, *settings));
    AuthProvider* auth = people.auth.get();
    // Worked out from the accounts present, so the check holds whether or not the fixture has an
    // active administrator or manager. An inactive one does not count.
    const bool anyLeader = std::any_of(auth->users().begin(), auth->users().end(),
                                       [](const PosUser& u) { return u.isActive && (u.isAdmin() || u.isManager()); });
    EXPECT_EQ(kioskStaffNeedsPin(auth, *settings), anyLeader || settings->hasSupervisorPin());
    addManager();
    EXPECT_TRUE(kioskStaffNeedsPin(auth, *settings));

    // Operators that cannot be read leave an empty list: the menu still asks for a PIN.
    db().writer()->execute(QStringLiteral("ALTER TABLE users RENAME TO users_unread"));
    // The table is out of the way only for this reload. Its name is restored straight after, while
    // the provider keeps the empty list and the error until it reads again.
    auth->reloadUsers();
    db().writer()->execute(QStringLiteral("ALTER TABLE users_unread RENAME TO users"));
    ASSERT_TRUE(auth->users().isEmpty());
    ASSERT_TRUE(auth->usersReadError().has_value());
    // With no store PIN and no manager in the list, the usual rule would let anyone in. The read
    // error is what makes the difference below.
    ASSERT_FALSE(settings->hasSupervisorPin());
    EXPECT_TRUE(kioskStaffNeedsPin(auth, *settings));
    // Reads the accounts again now that the table is back, so the provider is not left with the
    // error.
    auth->reloadUsers();
}

TEST_F(KioskScreenTest, TheCatalogueOffersOnlyCategoriesThatHoldProducts)
{
    // The first case trims " Burgers " to match its category and drops "Vide", which has no
    // product. In the second all products have a blank category, and the whole list stays. In the
    // third the only product belongs to an unlisted category, so "Tous" alone is left.
    struct Case {
        QStringList names;
        QStringList productCategories;
        QStringList expected;
    } cases[] = {
        { { "Tous", "Burgers", "Vide", "Boissons" }, { " Burgers ", "Boissons", "" }, { "Tous", "Burgers", "Boissons" } },
        { { "Tous", "Burgers" }, { "", "  " }, { "Tous", "Burgers" } },
        { { "Tous", "Burgers" }, { "Pizzas" }, { "Tous" } },
    };
    for (const Case& c : cases) {
        QList<Product> products;
        for (const QString& category : c.productCategories) {
            Product p;
            p.category = category;
            products.append(p);
        }
        EXPECT_EQ(kioskOfferedCategories(c.names, products), c.expected) << c.names.join(',').toStdString();
    }
}

TEST_F(KioskScreenTest, TheScreenLoadsTheCatalogueAndSelectsTheFirstCategory)
{
    dish(1, QStringLiteral("Smash Burger"), 65, QStringLiteral("Burgers"));
    dish(2, QStringLiteral("Cola"), 15, QStringLiteral("Boissons"));
    KioskMainScreen* page = screen();
    const KioskScreenState& state = page->screenState();
    EXPECT_FALSE(state.isLoading());
    // The expected values come from the store itself, not from the two dishes added above, so
    // other products in the database do not upset the test.
    const QList<Product> products = db().catalog().getProducts();
    EXPECT_EQ(state.products().size(), products.size());
    ASSERT_FALSE(state.categories().isEmpty());
    EXPECT_EQ(state.categories().first(), QStringLiteral("Tous"));
    EXPECT_TRUE(state.categories().contains(QStringLiteral("Burgers")));
    EXPECT_EQ(state.categories(), kioskOfferedCategories(db().catalog().getCategories(), products));
    EXPECT_EQ(state.selectedCategory(), QStringLiteral("Tous"));
}

TEST_F(KioskScreenTest, TheCarouselTicksAtTheClampedIntervalAndWrapsOverActiveBanners)
{
    // The setting is held between 3 and 15 seconds before it becomes milliseconds: 1 is raised to
    // 3000, 7 passes as 7000 and 40 is cut to 15000.
    for (const auto& [seconds, expectedMs] : { std::pair<qint64, int> { 1, 3000 }, { 7, 7000 }, { 40, 15000 } }) {
        RestaurantVisualIdentity identity = RestaurantVisualIdentity::defaults();
        identity.carouselIntervalSeconds = seconds;
        settings->saveVisualIdentity(identity, true);
        KioskMainScreen* page = screen();
        EXPECT_TRUE(page->isCarouselRunning());
        EXPECT_EQ(page->carouselIntervalMs(), expectedMs) << seconds;
        // The screen is closed after each case, so the next one is built with the interval just
        // saved.
        delete page;
    }

    // The identity saved last differs from the defaults only in its interval, so the banner count
    // of the defaults is also that of the screen.
    RestaurantVisualIdentity identity = RestaurantVisualIdentity::defaults();
    const qsizetype banners = qsizetype(identity.activePromoBanners().size());
    ASSERT_GE(banners, 2);
    KioskMainScreen* page = screen();
    QList<int> seen;
    // One step more than there are banners, to go past the wrap. With three banners the indexes
    // are 1, 2, 0, 1: the third is 0 and the last is 1 again.
    for (qsizetype i = 0; i < banners + 1; ++i) {
        page->advanceCarousel();
        seen.append(page->screenState().carouselIndex());
    }
    EXPECT_EQ(seen.first(), 1);
    EXPECT_EQ(seen.last(), 1 % banners == 0 ? 0 : int(1 % banners));
    EXPECT_EQ(seen.at(int(banners - 1)), 0);

    // With a single banner there is nothing to turn to, so a further step must leave the index
    // where it was.
    identity.promoBanners.resize(1);
    settings->saveVisualIdentity(identity, true);
    const int before = page->screenState().carouselIndex();
    page->advanceCarousel();
    EXPECT_EQ(page->screenState().carouselIndex(), before);
}

TEST_F(KioskScreenTest, ClosingTheScreenKeepsTheOrderAndAReopenedScreenStartsAfresh)
{
    KioskMainScreen* page = screen();
    kiosk().startOrder();
    kiosk().selectOrderType(KioskOrderType::takeaway);
    kiosk().addToCartDirect(dish(1, QStringLiteral("Smash Burger"), 65));
    page->handleStaffLogoTap();
    EXPECT_EQ(page->staffTapCount(), 1);
    delete page;
    // The cart outlives the screen because it belongs to the provider; the tap count and the
    // banner index go with the screen.
    EXPECT_EQ(kiosk().cartItems().size(), 1);

    KioskMainScreen* again = screen();
    EXPECT_EQ(again->staffTapCount(), 0);
    EXPECT_EQ(again->screenState().carouselIndex(), 0);
    // The new screen takes its first view from the provider's step, so the customer is back in the
    // catalogue and not at the welcome step.
    EXPECT_NE(qobject_cast<KioskCatalogStep*>(again->currentStepView()), nullptr);
}

} // namespace
