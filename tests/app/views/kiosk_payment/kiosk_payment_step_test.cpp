/*
 * Runs the kiosk's payment and success steps as live widgets, from a cart built through the
 * provider to the tabs and sales left in the database. A test that pays brings an order to the
 * payment step, shows the view, then emits a choice card's click. It reads the outcome in three
 * places: the provider's step and error, the named child widgets, and the stores. Card payments go
 * to a FakeTerminal over the loopback address, which takes its scripted replies in order, one for
 * each request.
 */
#include "kiosk_view_fixture.h"

#include <QLabel>
#include <QPushButton>

#include "loopback_devices.h"
#include "core/database/sales_store.h"
#include "views/kiosk/kiosk_choice_card.h"
#include "views/kiosk/kiosk_payment_step.h"
#include "views/kiosk/kiosk_payment_widgets.h"
#include "views/kiosk/kiosk_success_step.h"

namespace {

class KioskPaymentTest : public KioskViewTest {
protected:
    KioskPaymentStep* payment(QSize size = QSize(1280, 800)) { return show(new KioskPaymentStep(*context), size); }
    KioskSuccessStep* success(QSize size = QSize(1280, 800)) { return show(new KioskSuccessStep(*context), size); }

    // Emits the card's signal instead of simulating a mouse press, so the handlers run even when
    // the card is hidden; the stale-press checks below depend on that. The ASSERT returns from
    // this helper only, so after a missing card the calling test still runs on.
    static void tap(QWidget* view, const QString& card)
    {
        auto* c = view->findChild<KioskBigChoiceCard*>(card);
        ASSERT_NE(c, nullptr) << card.toStdString();
        emit c->clicked();
    }
    // False means either that no such child exists or that it is hidden. Qt counts a widget as
    // visible only when its ancestors are too, so the view must have gone through show() before a
    // true result is possible.
    static bool shown(QWidget* view, const QString& name)
    {
        QWidget* w = view->findChild<QWidget*>(name);
        return w && w->isVisible();
    }

    // Has to run before the card is tapped, with the terminal already constructed, since the port
    // is read from it. The values go into the shared preference store; the fixture's TearDown
    // removes these same four keys.
    void useTerminal(const FakeTerminal& terminal)
    {
        PreferenceStore& p = PreferenceStore::instance();
        p.setString(QStringLiteral("tpe_mode"), QStringLiteral("network"));
        p.setString(QStringLiteral("tpe_ip"), QStringLiteral("127.0.0.1"));
        p.setInt(QStringLiteral("tpe_network_port"), terminal.port());
        p.setInt(QStringLiteral("tpe_timeout"), 20);
    }
};

TEST_F(KioskPaymentTest, ACounterOrderIsRecordedAndTheSuccessStepShowsItsCallNumberAndCountdown)
{
    useStyle(QStringLiteral("warm_dark"));
    // One of each dish makes 65 + 20 = 85, the amount expected in the total label.
    orderAtPayment({ dish(1, QStringLiteral("Smash Burger"), 65), dish(2, QStringLiteral("Frites maison"), 20) });
    KioskPaymentStep* view = payment();
    EXPECT_EQ(labelText(view, QStringLiteral("kioskPaymentTitle")), QStringLiteral("CHOISISSEZ VOTRE MODE DE RÈGLEMENT"));
    EXPECT_EQ(labelText(view, QStringLiteral("kioskPaymentTotal")), QStringLiteral("Montant total : ") + AppTheme::formatCurrency(85));
    EXPECT_TRUE(shown(view, QStringLiteral("kioskPayCounter")));
    EXPECT_TRUE(shown(view, QStringLiteral("kioskPayCard")));
    EXPECT_FALSE(shown(view, QStringLiteral("kioskPaymentError")));
    EXPECT_FALSE(shown(view, QStringLiteral("kioskPaymentProcessing")));
    picture(window.get(), QStringLiteral("kiosk_payment_two_choices_warm_dark"));

    tap(view, QStringLiteral("kioskPayCounter"));
    ASSERT_EQ(kiosk().step(), KioskStep::success);
    // No event has run since the order went through: the one-second tick cannot have come yet.
    EXPECT_EQ(kiosk().successCountdown(), 12);
    const QList<QVariantMap> tabs = db().hospitality().getOpenOrderTabs();
    ASSERT_EQ(tabs.size(), 1);
    // Pads the call number to two digits: 7 becomes "07", so the tab is titled "Borne #07". The
    // success step is later expected to show "#0" followed by the same text, "#007", which holds
    // for numbers up to 99.
    const QString twoDigits = QStringLiteral("%1").arg(kiosk().lastCallNumber(), 2, 10, QLatin1Char('0'));
    EXPECT_EQ(tabs.first().value(QStringLiteral("title")).toString(), QStringLiteral("Borne #") + twoDigits);
    // Kept under what the slip's barcode carries: the reference's letters and digits.
    EXPECT_EQ(tabs.first().value(QStringLiteral("call_number")).toString(), kiosk().lastOrderReference().remove(u'-'));

    // Both views end up in the same host layout, so the payment view is hidden to leave the whole
    // window to the success view.
    view->hide();
    const auto countdownText = [](int seconds) { return QStringLiteral("Retour automatique à l'accueil dans %1s").arg(seconds); };
    // Read before it is shown, while the countdown still stands at 12: the label must already be
    // filled by the constructor, without waiting for a tick. Calling success() here would settle
    // layouts first.
    auto* fresh = new KioskSuccessStep(*context);
    EXPECT_EQ(labelText(fresh, QStringLiteral("kioskSuccessCountdown")), countdownText(12));
    KioskSuccessStep* done = show(fresh);
    EXPECT_EQ(labelText(done, QStringLiteral("kioskSuccessCallNumber")), QStringLiteral("#0") + twoDigits);
    EXPECT_TRUE(shown(done, QStringLiteral("kioskSuccessCounterNote")));
    EXPECT_FALSE(shown(done, QStringLiteral("kioskSuccessCardNote")));
    EXPECT_FALSE(shown(done, QStringLiteral("kioskSuccessTent")));
    picture(window.get(), QStringLiteral("kiosk_success_counter_warm_dark"));
    // The provider's one-second tick lowers it, and the view follows, however slow this machine.
    const int before = kiosk().successCountdown();
    KAVRI_WAIT_TRUE(kiosk().successCountdown() < before, 5000);
    // Compared with the provider's present value, not with a fixed 11, because more than one tick
    // may have passed during the wait.
    EXPECT_EQ(labelText(done, QStringLiteral("kioskSuccessCountdown")), countdownText(kiosk().successCountdown()));

    // Leaving by the button must empty the cart and stop the countdown as well as change the step.
    QTest::mouseClick(named<QPushButton>(done, QStringLiteral("kioskSuccessNewOrder")), Qt::LeftButton);
    EXPECT_EQ(kiosk().step(), KioskStep::attract);
    EXPECT_TRUE(kiosk().cartItems().isEmpty());
    EXPECT_FALSE(kiosk().isSuccessTimerRunning());
}

TEST_F(KioskPaymentTest, WithoutCounterPaymentOnlyTheCardIsOfferedAndARefusedCounterSubmissionShowsItsError)
{
    useStyle(QStringLiteral("light"));
    // Saved before the view is built, so its first layout already has a single choice.
    save([](SettingsUpdate& u) { u.kioskAllowCounterPay = false; });
    orderAtPayment({ dish(1, QStringLiteral("Pizza Regina"), 90, QStringLiteral("Pizzas")) });
    KioskPaymentStep* view = payment();
    EXPECT_EQ(labelText(view, QStringLiteral("kioskPaymentTitle")), QStringLiteral("RÈGLEMENT PAR CARTE BANCAIRE"));
    // Looks for absence, not invisibility: with counter payment off, the card must not be in the
    // view at all.
    EXPECT_EQ(view->findChild<QWidget*>(QStringLiteral("kioskPayCounter")), nullptr);
    auto* card = view->findChild<QWidget*>(QStringLiteral("kioskPayCard"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
    // A lone card stays within 440 even though the window is 1280 wide.
    EXPECT_LE(view->findChild<KioskPaymentChoices*>()->width(), 440);
    picture(window.get(), QStringLiteral("kiosk_payment_card_only_light"));

    // A counter submission that reaches the provider anyway is refused with its message.
    kiosk().submitOrder(KioskPaymentMethod::counter);
    EXPECT_EQ(kiosk().step(), KioskStep::payment);
    EXPECT_TRUE(shown(view, QStringLiteral("kioskPaymentError")));
    EXPECT_EQ(labelText(view, QStringLiteral("kioskPaymentErrorText")),
              QStringLiteral("Le paiement au comptoir est désactivé sur cette borne. Veuillez régler par carte bancaire."));
    picture(window.get(), QStringLiteral("kiosk_payment_error_light"));
    // Closing the banner must clear the error held by the provider, not merely hide the widget
    // that shows it.
    QTest::mouseClick(named<QPushButton>(view, QStringLiteral("kioskPaymentErrorClose")), Qt::LeftButton);
    EXPECT_FALSE(kiosk().paymentError().has_value());
    EXPECT_FALSE(shown(view, QStringLiteral("kioskPaymentError")));
    // The refused submission must leave no tab behind.
    EXPECT_TRUE(db().hospitality().getOpenOrderTabs().isEmpty());

    // Counter payment allowed again: both choices come back without reopening the step.
    save([](SettingsUpdate& u) { u.kioskAllowCounterPay = true; });
    EXPECT_EQ(labelText(view, QStringLiteral("kioskPaymentTitle")), QStringLiteral("CHOISISSEZ VOTRE MODE DE RÈGLEMENT"));
    EXPECT_NE(view->findChild<QWidget*>(QStringLiteral("kioskPayCounter")), nullptr);
}

TEST_F(KioskPaymentTest, TheTwoChoicesStandSideBySideFrom560OfWidth)
{
    KioskPaymentChoices choices;
    QList<QWidget*> cards { new QWidget, new QWidget };
    // A fixed minimum of 100 for both cards makes the heights checked below predictable.
    for (QWidget* card : cards)
        card->setMinimumHeight(100);
    choices.setChoices(cards);
    choices.show();
    choices.resize(560, 300);
    TestSupport::settleLayouts();
    EXPECT_TRUE(choices.isSideBySide());
    EXPECT_EQ(cards.at(0)->y(), cards.at(1)->y());
    EXPECT_LT(cards.at(0)->x(), cards.at(1)->x());
    // One pixel under the threshold is enough to stack the cards, the first above the second.
    choices.resize(559, 300);
    TestSupport::settleLayouts();
    EXPECT_FALSE(choices.isSideBySide());
    EXPECT_LT(cards.at(0)->y(), cards.at(1)->y());
    // The height is worked out for the width passed in, not the current one: the widget is 559
    // wide at this point, yet 560 must still give the side-by-side height of a single row.
    EXPECT_EQ(choices.heightForWidth(560), 100);
    // Stacked, the height is 100 + 18 + 100 = 218, so the gap between the cards is 18.
    EXPECT_EQ(choices.heightForWidth(559), 218);

    orderAtPayment({ dish(1, QStringLiteral("Wrap poulet"), 45) });
    // A 480 window is narrower than the 560 threshold, so the choices stack inside the real step
    // too.
    payment(QSize(480, 800));
    picture(window.get(), QStringLiteral("kiosk_payment_portrait_stacked"));
    EXPECT_FALSE(window->findChild<KioskPaymentChoices*>()->isSideBySide());
}

TEST_F(KioskPaymentTest, ACardTheTerminalDeclinesShowsItsMessageAndAnApprovedOneConfirmsTheCard)
{
    FakeTerminal terminal;
    // Here the terminal's answer is held until the test calls release(), which leaves time to look
    // at the view while a payment is pending.
    terminal.answerWhen = true;
    terminal.replies << "REP=05" << "REP=00;AUTH=A1B2C3";
    useTerminal(terminal);
    // The tent number makes this a dine-in order, which the "Chevalet N° 12" label at the end
    // relies on.
    orderAtPayment({ dish(1, QStringLiteral("Tacos XL"), 70, QStringLiteral("Tacos")) }, QStringLiteral("12"));
    KioskPaymentStep* view = payment();

    bool progressShown = false;
    bool choicesHidden = false;
    // Queued before the tap because the tap returns only once the payment is over. The callback
    // runs from the event loop that turns during the payment, and it must read the view before
    // release() lets the answer through.
    QTimer::singleShot(0, [&] {
        (void)QTest::qWaitFor([&] { return terminal.requests.size() == 1; }, 10000);
        TestSupport::settleLayouts();
        progressShown = shown(view, QStringLiteral("kioskPaymentProcessing"));
        choicesHidden = !shown(view, QStringLiteral("kioskPayCounter"));
        picture(window.get(), QStringLiteral("kiosk_payment_terminal_running"));
        terminal.release();
    });
    tap(view, QStringLiteral("kioskPayCard"));
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(choicesHidden);
    // After a decline the order stays at the payment step with the card offered again, and no sale
    // is recorded.
    ASSERT_EQ(kiosk().step(), KioskStep::payment);
    ASSERT_TRUE(kiosk().paymentError().has_value());
    EXPECT_EQ(labelText(view, QStringLiteral("kioskPaymentErrorText")), *kiosk().paymentError());
    EXPECT_TRUE(shown(view, QStringLiteral("kioskPaymentError")));
    EXPECT_TRUE(shown(view, QStringLiteral("kioskPayCard")));
    EXPECT_TRUE(db().sales().getSalesHistory().isEmpty());

    // The request list keeps growing across attempts, so the second payment is recognised by a
    // size of 2.
    QTimer::singleShot(0, [&] {
        (void)QTest::qWaitFor([&] { return terminal.requests.size() == 2; }, 10000);
        terminal.release();
    });
    tap(view, QStringLiteral("kioskPayCard"));
    ASSERT_EQ(kiosk().step(), KioskStep::success);
    EXPECT_EQ(db().sales().getSalesHistory().size(), 1);
    view->hide();
    KioskSuccessStep* done = success();
    EXPECT_TRUE(shown(done, QStringLiteral("kioskSuccessCardNote")));
    EXPECT_FALSE(shown(done, QStringLiteral("kioskSuccessCounterNote")));
    EXPECT_EQ(labelText(done, QStringLiteral("kioskSuccessCardText")), QStringLiteral("Règlement validé par carte bancaire"));
    EXPECT_EQ(labelText(done, QStringLiteral("kioskSuccessTent")), QStringLiteral("Chevalet N° 12"));
    picture(window.get(), QStringLiteral("kiosk_success_card_tent_dark"));
}

// The text comes from a static function, so neither a view nor an order is needed. Numbers are
// padded with zeros: 7 gives "#007" and 42 gives "#042".
TEST_F(KioskPaymentTest, TheCallNumberAlwaysShowsThreeDigits)
{
    struct Case { qint64 number; const char* text; };
    for (const Case& c : { Case { 1, "#001" }, Case { 7, "#007" }, Case { 42, "#042" }, Case { 99, "#099" } })
        EXPECT_EQ(KioskSuccessStep::callNumberText(c.number), QString::fromLatin1(c.text));
}

// The terminal took the card but the order could not be stored: the customer is sent to the
// staff, who find the paid order kept for them, and the card is not offered for the same cart.
TEST_F(KioskPaymentTest, ACardTakenForAnOrderThatWasNotStoredIsNotOfferedAgain)
{
    FakeTerminal terminal;
    // A second approval is scripted although one request is expected: a repeated charge would then
    // be answered and show up in the request count.
    terminal.replies << "REP=00;AUTH=A1B2C3" << "REP=00;AUTH=D4E5F6";
    useTerminal(terminal);
    orderAtPayment({ dish(1, QStringLiteral("Tacos XL"), 70, QStringLiteral("Tacos")) });
    // Aborts every insert into sales, so the failure comes after the terminal's approval. Open
    // order tabs are untouched by the trigger, which lets the paid order still be kept there.
    db().writer()->execute(QStringLiteral("CREATE TRIGGER refuse_sale BEFORE INSERT ON sales BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    KioskPaymentStep* view = payment();

    tap(view, QStringLiteral("kioskPayCard"));
    ASSERT_EQ(terminal.requests.size(), 1);
    ASSERT_EQ(kiosk().step(), KioskStep::payment);
    EXPECT_EQ(labelText(view, QStringLiteral("kioskPaymentErrorText")),
              QStringLiteral("Votre paiement a été accepté mais la commande n'a pas pu être enregistrée. Veuillez appeler un membre du personnel."));
    // Both cards are hidden but still exist as children, which is what lets the taps below find
    // them.
    EXPECT_FALSE(shown(view, QStringLiteral("kioskPayCard")));
    EXPECT_FALSE(shown(view, QStringLiteral("kioskPayCounter")));
    picture(window.get(), QStringLiteral("kiosk_payment_card_taken_order_not_stored"));

    // A tap that still reaches the card (a stale press) charges nothing, nor records a counter ticket.
    tap(view, QStringLiteral("kioskPayCard"));
    tap(view, QStringLiteral("kioskPayCounter"));
    EXPECT_EQ(terminal.requests.size(), 1);
    // The single tab is the paid order kept for the staff; a counter ticket recorded by the second
    // tap would make it two.
    EXPECT_EQ(db().writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM open_order_tabs")).toInt(), 1);
    EXPECT_TRUE(db().sales().getSalesHistory().isEmpty());
}

} // namespace
