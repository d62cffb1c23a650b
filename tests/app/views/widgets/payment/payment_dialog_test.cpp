/*
 * Drives the payment dialog the way a cashier does and then checks what was left behind: the
 * stored sales, the audit journal, the store vouchers, the fake terminal's and printer's traffic
 * and the notice on screen. A test rings up a ticket, opens the dialog, works its widgets by
 * object name and confirms with Enter or F12. Follow-up dialogs run inside that key press, so each
 * whenModal answer is armed before the key or click that brings its dialog up, and the stored sale
 * can be read as soon as the press returns. Refusals are read from the notice on the dialog,
 * outcomes of a finished or cancelled payment from the one on the window.
 */
#include <gtest/gtest.h>

#include "test_support.h"

#include <QGuiApplication>
#include <QDateTime>
#include <QLabel>
#include <QScopeGuard>
#include <QWindow>

#include "config/app_theme.h"
#include "core/database/sale_exceptions.h"
#include "core/hardware/barcode_scanner_service.h"
#include "views/widgets/payment/credit_payment_dialog.h"
#include "core/hardware/print_job_store.h"
#include "core/hardware/print_queue_service.h"
#include "core/hardware/printer_service.h"
#include "core/hardware/printer_settings.h"
#include "payment_test_fixture.h"
#include "core/database/people_store.h"
#include "utils/json_text.h"
#include "core/platform/preference_store.h"
#include "providers/keyboard_provider.h"
#include "views/widgets/modal_keyboard_host.h"
#include "views/widgets/virtual_keyboard.h"
#include "views/widgets/virtual_keyboard_key.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/shifts/shift_dialog.h"
#include "views/widgets/payment/checkout_notice_dialog.h"
#include "views/widgets/payment/payment_notice.h"
#include "views/widgets/payment/receipt_preview_dialog.h"
#include "views/widgets/payment/tpe_wait_dialog.h"
#include "core/database/audit_store.h"
#include "core/database/sales_store.h"

namespace {

// Adds voucher entry and barcode bursts to the shared payment fixture. The scanner service is one
// instance for the whole process, so what SetUp plugs into it has to be valid for as long as this
// fixture lives.
class PaymentDialogTest : public PaymentFixture {
protected:
    // The voucher tender with `typed` in its field, checked as the cashier checks it.
    void checkVoucher(PaymentDialog* dialog, const QString& typed)
    {
        // The tender comes first because the code field belongs to the voucher pane. The check is
        // started by its button here, so tests of an unchecked code type into the field themselves
        // instead of calling this helper.
        click(dialog, QStringLiteral("methodButton_voucher"));
        QLineEdit* code = find<QLineEdit>(dialog, QStringLiteral("voucherCodeField"));
        QTest::mouseClick(code, Qt::LeftButton);
        QTest::keyClicks(code, typed);
        click(dialog, QStringLiteral("voucherCheckButton"));
    }

    // A keyboard-wedge burst and its Enter, 5 ms apart on the scanner's clock, through the window
    // in front, as the scanner types it.
    qint64 scanClock = 5000000;
    // The keys go to the native window handle rather than to a widget, so they take the route of
    // real input: Qt itself picks the focus widget, and whatever listens ahead of it sees the keys
    // first. A failed ASSERT here leaves this helper but not the test that called it.
    void scan(const QString& code)
    {
        QWidget* target = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : window.get();
        QWindow* handle = target->window()->windowHandle();
        ASSERT_NE(handle, nullptr);
        // A second of silence sets this burst apart from the one before. A ten-character code with
        // its Enter then moves the clock by 1000 + 11 x 5 = 1055 ms.
        scanClock += 1000;
        const auto key = [&](int qtKey, const QString& text) {
            // The clock moves before the press, so a press and its release carry the same time and
            // the 5 ms lie between one key and the next.
            scanClock += 5;
            QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
            QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
            // sendEvent delivers before it returns and takes no ownership, which is why events on
            // the stack are enough.
            QCoreApplication::sendEvent(handle, &press);
            QCoreApplication::sendEvent(handle, &release);
        };
        // Qt's codes for digits and capital letters equal their character codes: '7' becomes Key_0
        // + 7 and 'b' the code of 'B', while a dash goes through with its own code. The event's
        // text keeps the character as it was, so the case of the code is not lost.
        for (QChar ch : code)
            key(ch.isDigit() ? Qt::Key_0 + ch.digitValue() : ch.isLetter() ? int(ch.toUpper().unicode()) : int(ch.unicode()), QString(ch));
        key(Qt::Key_Return, QStringLiteral("\r"));
    }

    void SetUp() override
    {
        // The base fixture goes first, so the scanner settings below are the last ones made before
        // the test body.
        PaymentFixture::SetUp();
        // Time moves only when scan() adds to it, so a slow machine cannot stretch a burst until
        // it looks like someone typing by hand.
        BarcodeScannerService::instance().setClock([this] { return scanClock; });
        BarcodeScannerService::instance().setEnabledReader([] { return true; });
    }

    void TearDown() override
    {
        PaymentFixture::TearDown();
        // The service outlives the test object, and the clock set in SetUp reads a member of it.
        // Left in place, that lambda would read a destroyed fixture at the next key, so the real
        // time is put back.
        BarcodeScannerService::instance().setClock([] { return QDateTime::currentMSecsSinceEpoch(); });
    }
};

// Gives an empty string when the host shows no notice, so a missing notice shows up as a failed
// comparison rather than a crash. The host matters: the same call on the dialog and on the window
// reads two different places.
QString noticeText(QWidget* host)
{
    PaymentNotice* notice = PaymentNotice::current(host);
    return notice ? notice->text() : QString();
}

} // namespace

TEST_F(PaymentDialogTest, AQuickTenderPaysInCashWithTheChangeAndThePrintedReceipt)
{
    ticketOf(87.50);
    // Automatic printing is switched on before the sale because the notice checked at the end
    // depends on it: it reports the ticket as printed along with the sale.
    save([] {
        SettingsUpdate u;
        u.autoPrintReceiptAfterSale = true;
        return u;
    }());
    PaymentDialog* dialog = open();
    ASSERT_FALSE(dialog->isCompactLayout());
    // For 87.50 the proposals are the exact amount and then the rounder sums above it: 90, 100 and
    // 150.
    EXPECT_EQ(find<QPushButton>(dialog, QStringLiteral("quickTender_0"))->text(), QStringLiteral("Exact\n87,50 DH"));
    EXPECT_EQ(find<QPushButton>(dialog, QStringLiteral("quickTender_1"))->text(), QStringLiteral("90 DH"));
    EXPECT_EQ(find<QPushButton>(dialog, QStringLiteral("quickTender_2"))->text(), QStringLiteral("100 DH"));
    EXPECT_EQ(find<QPushButton>(dialog, QStringLiteral("quickTender_3"))->text(), QStringLiteral("150 DH"));
    click(dialog, QStringLiteral("quickTender_2"));
    EXPECT_EQ(find<QLabel>(dialog, QStringLiteral("changeBox"))->text(), QStringLiteral("12,50 DH"));
    picture(dialog, QStringLiteral("payment_cash_wide_change_12_50"));

    // The spy is attached before the key press, since the signal is emitted while the press is
    // still being handled.
    QSignalSpy written(dialog, &PaymentDialog::saleRecorded);
    QTest::keyClick(dialog, Qt::Key_Return);
    ASSERT_EQ(written.count(), 1);
    const QList<SaleOrder> stored = sales();
    ASSERT_EQ(stored.size(), 1);
    const SaleOrder& sale = stored.first();
    EXPECT_EQ(sale.paymentMethod, PaymentMethodType::cash);
    // Three amounts are kept apart: 100.00 was handed over, 87.50 stays in the drawer and 12.50
    // goes back. Amount paid is cash kept plus change.
    EXPECT_DOUBLE_EQ(sale.amountPaid, 100.0);
    EXPECT_DOUBLE_EQ(sale.cashAmount, 87.5);
    EXPECT_DOUBLE_EQ(sale.changeGiven, 12.5);
    // A plain cash sale stores no metadata at all, not an empty JSON object, and no card approval
    // number.
    EXPECT_FALSE(sale.paymentMetaJson.has_value());
    EXPECT_FALSE(sale.tpeAuthNumber.has_value());
    // The sale is there as soon as the key press returns, but the ticket travels to the fake
    // printer over a socket and has to be waited for.
    KAVRI_WAIT_TRUE(printer.jobs >= 1, 10000);
    EXPECT_TRUE(printer.bytes.contains(sale.localRef.toLatin1()));
    EXPECT_EQ(noticeText(window.get()), QStringLiteral("Vente ") + sale.localRef + QStringLiteral(" enregistrée et ticket imprimé !"));
    // The paid ticket is gone: a second Enter has nothing left to sell.
    EXPECT_TRUE(cart().items().isEmpty());
}

TEST_F(PaymentDialogTest, ADeliveryFeeIsChargedOnlyWhileTheTicketIsADelivery)
{
    // With a fee of 15 left on the ticket the exact amount must still read 100 and not 115. The
    // same 100 has to come out in the stored total and in the cash.
    ticketOf(100);
    cart().setDeliveryDetails(QStringLiteral("0600000000"), QStringLiteral("Rue 1"), QString(), QString(), 15);
    cart().setTabServiceType(QStringLiteral("dineIn")); // the fee stays on the ticket, owed no more
    PaymentDialog* dialog = open();
    EXPECT_EQ(find<QPushButton>(dialog, QStringLiteral("quickTender_0"))->text(), QStringLiteral("Exact\n100 DH"));
    click(dialog, QStringLiteral("quickTender_0"));
    QSignalSpy written(dialog, &PaymentDialog::saleRecorded);
    QTest::keyClick(dialog, Qt::Key_Return);
    ASSERT_EQ(written.count(), 1);
    const QList<SaleOrder> stored = sales();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_DOUBLE_EQ(stored.first().totalTtc, 100.0);
    EXPECT_DOUBLE_EQ(stored.first().cashAmount, 100.0);
    EXPECT_DOUBLE_EQ(stored.first().deliveryFee, 0.0);
    // The fee must not slip in as an extra line either: the one article is all the sale holds.
    EXPECT_EQ(stored.first().items.size(), 1);
}

TEST_F(PaymentDialogTest, CashBelowTheTotalIsRefusedAndNothingIsWritten)
{
    ticketOf(100);
    PaymentDialog* dialog = open();
    // One centime short is enough for a refusal: 99.99 against 100.00.
    typeOnVisibleNumpad(dialog, QStringLiteral("99.99"));
    QTest::keyClick(dialog, Qt::Key_Return);
    EXPECT_TRUE(sales().isEmpty());
    EXPECT_TRUE(dialog->isVisible());
    // The submitting flag has to drop after a refusal, otherwise the dialog would take the next
    // Enter for a second press during a running payment.
    EXPECT_FALSE(dialog->state().isSubmitting);
    EXPECT_EQ(noticeText(dialog), QStringLiteral("Le montant reçu en espèces est inférieur au total à encaisser."));
    // A refused payment stays open, so the test closes it itself.
    dialog->close();
}

// Twenty nines typed by mistake: the change box can show at most 999 999,00, and the sale,
// its receipt and the Z must not carry a change nobody was handed.
TEST_F(PaymentDialogTest, CashBeyondWhatTheChangeBoxShowsIsRefusedAndNothingIsWritten)
{
    ticketOf(100);
    PaymentDialog* dialog = open();
    typeOnVisibleNumpad(dialog, QStringLiteral("99999999999999999999"));
    // The box shows its ceiling rather than the true difference, which is why the sale must be
    // refused: the figure on screen is no longer the change that would be stored.
    EXPECT_EQ(find<QLabel>(dialog, QStringLiteral("changeBox"))->text(), AppTheme::formatCurrency(999999, QStringLiteral("DH")));
    QTest::keyClick(dialog, Qt::Key_Return);
    // The text after << is evaluated only when the check fails, so first() is not called on an
    // empty list in a passing run.
    ASSERT_TRUE(sales().isEmpty()) << "stored change " << sales().first().changeGiven;
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->state().isSubmitting);
    EXPECT_EQ(noticeText(dialog), QStringLiteral("Montant reçu en espèces invalide : la monnaie à rendre ne peut dépasser ")
                                      + AppTheme::formatCurrency(999999, QStringLiteral("DH")) + QStringLiteral(". Vérifiez le montant saisi."));
    picture(dialog, QStringLiteral("payment_cash_twenty_nines_refused"));

    // The amount corrected: what is stored is what the change box showed.
    click(dialog, QStringLiteral("cashReceivedField"));
    // The new amount replaces the twenty nines instead of being added behind them. 1 000 000 less
    // the 100 due leaves 999 900 of change, just under the ceiling of 999 999.
    typeOnVisibleNumpad(dialog, QStringLiteral("1000000"));
    // The text is taken before Enter, so the comparison below is with what the cashier had on
    // screen when confirming.
    const QString shown = find<QLabel>(dialog, QStringLiteral("changeBox"))->text();
    QTest::keyClick(dialog, Qt::Key_Return);
    ASSERT_EQ(sales().size(), 1);
    EXPECT_DOUBLE_EQ(sales().first().amountPaid, 1000000);
    EXPECT_DOUBLE_EQ(sales().first().changeGiven, 999900);
    EXPECT_EQ(shown, AppTheme::formatCurrency(999900, QStringLiteral("DH")));
}

TEST_F(PaymentDialogTest, SplitExcessIsGivenBackFromCashOnlyAndRefusedOnTheCard)
{
    ticketOf(100);
    PaymentDialog* dialog = open();
    click(dialog, QStringLiteral("methodButton_split"));
    // The whole total and more on the card: nothing in cash to give the excess back from.
    click(dialog, QStringLiteral("splitLegField_card"));
    typeOnVisibleNumpad(dialog, QStringLiteral("110"));
    // The cash leg follows the card leg by itself: 100 - 110 would be negative, so it stops at
    // 0.00 and the excess of 10 stays on the card.
    EXPECT_EQ(dialog->state().splitCash, QStringLiteral("0.00"));
    QTest::keyClick(dialog, Qt::Key_Return);
    EXPECT_TRUE(sales().isEmpty()) << "an excess left on the card leg would be kept by the bank";
    EXPECT_TRUE(noticeText(dialog).startsWith(QStringLiteral("La somme des règlements mixtes dépasse le total")));

    // Cash handed over beyond the total: the card leg balances to 0 and the excess is change.
    click(dialog, QStringLiteral("splitLegField_cash"));
    typeOnVisibleNumpad(dialog, QStringLiteral("130"));
    // The same balancing the other way round: 130 in cash leaves nothing for the card, and the 30
    // beyond the total may be given back because they came in as cash.
    EXPECT_EQ(dialog->state().splitCard, QStringLiteral("0.00"));
    picture(dialog, QStringLiteral("payment_split_cash_card_excess_30"));
    QTest::keyClick(dialog, Qt::Key_Return);
    ASSERT_EQ(sales().size(), 1);
    const SaleOrder sale = sales().first();
    // The sale keeps the split tender although the card leg ended at zero. Of the 130 handed over,
    // 100 is recorded as cash kept and 30 as change.
    EXPECT_EQ(sale.paymentMethod, PaymentMethodType::split);
    EXPECT_DOUBLE_EQ(sale.amountPaid, 130.0);
    EXPECT_DOUBLE_EQ(sale.changeGiven, 30.0);
    EXPECT_DOUBLE_EQ(sale.cashAmount, 100.0);
    EXPECT_DOUBLE_EQ(sale.cardAmount, 0.0);
}

// The cash field holds the total until the cashier types an amount: a total that moved while
// another tender was on show (points redeemed, a tip) is what the cash pane proposes on coming
// back, and its change, the stored sale and its receipt stay true to what the customer owes.
TEST_F(PaymentDialogTest, TheCashFieldFollowsATotalThatMovedUnderAnotherTender)
{
    save([] {
        SettingsUpdate u;
        u.enableTips = true;
        return u;
    }());
    customer(41, QStringLiteral("Nadia Fidèle"));
    db.writer()->execute(QStringLiteral("UPDATE customers SET loyalty_points = 20 WHERE id = 41"));
    // The points were written straight to the database, so the customer is read again before being
    // put on the ticket. The object built earlier would not carry the 20 points.
    cart().selectCustomer(*db.people().getCustomerById(41));
    ticketOf(100);
    PaymentDialog* dialog = open();
    ASSERT_FALSE(dialog->isCompactLayout());
    click(dialog, QStringLiteral("methodButton_card"));
    // Redeemed while the card pane is on show, so the cash field is out of sight when the total
    // changes.
    click(dialog, QStringLiteral("loyaltyTile"));
    click(dialog, QStringLiteral("methodButton_cash"));
    // The 20 points take 20.00 off the ticket of 100, so the untouched cash field must now propose
    // 80.00. A stale 100.00 would show 20.00 of change that nobody is owed.
    EXPECT_EQ(dialog->state().cashReceivedText, QStringLiteral("80.00"));
    EXPECT_EQ(find<QLabel>(dialog, QStringLiteral("changeBox"))->text(), QStringLiteral("0,00 DH"));
    // The exact-amount button stays marked, which tells the cashier that the field still holds a
    // proposal and not a typed amount.
    EXPECT_TRUE(find<QPushButton>(dialog, QStringLiteral("quickTender_0"))->property("selected").toBool());
    picture(dialog, QStringLiteral("payment_cash_follows_points_taken_on_card"));

    // A tip given on the check pane: back on cash, the exact amount is the one with the tip.
    click(dialog, QStringLiteral("methodButton_check"));
    // This chip adds a tip of 5.00, taking the amount due from 80 to 85.
    click(dialog, QStringLiteral("tipChip_1"));
    click(dialog, QStringLiteral("methodButton_cash"));
    EXPECT_EQ(dialog->state().cashReceivedText, QStringLiteral("85.00"));

    QSignalSpy written(dialog, &PaymentDialog::saleRecorded);
    QTest::keyClick(dialog, Qt::Key_Return);
    ASSERT_EQ(written.count(), 1);
    const SaleOrder sale = sales().first();
    EXPECT_DOUBLE_EQ(sale.amountPaid, 85.0);
    // The tip counts in the cash kept: 80 for the ticket and 5 for the tip, with the 5 also stored
    // on its own.
    EXPECT_DOUBLE_EQ(sale.cashAmount, 85.0);
    EXPECT_DOUBLE_EQ(sale.changeGiven, 0.0);
    EXPECT_DOUBLE_EQ(sale.tipAmount, 5.0);

    // Once the cashier typed what was handed over, that amount stays, whatever the tender did.
    ticketOf(100);
    PaymentDialog* second = open();
    // A typed amount turns the field from a proposal into a statement of what was handed over, and
    // from here on the total may move without touching it.
    typeOnVisibleNumpad(second, QStringLiteral("200"));
    click(second, QStringLiteral("methodButton_card"));
    click(second, QStringLiteral("tipChip_1"));
    click(second, QStringLiteral("methodButton_cash"));
    // The text is still "200" as typed, not reformatted to "200.00". With the tip the ticket owes
    // 105, so the change follows to 95.
    EXPECT_EQ(second->state().cashReceivedText, QStringLiteral("200"));
    EXPECT_EQ(find<QLabel>(second, QStringLiteral("changeBox"))->text(), QStringLiteral("95,00 DH"));
    second->reject();
}

// F12 held on the sales screen opens the dialog; the key's repeats, and a held Enter's, pay nothing.
TEST_F(PaymentDialogTest, AHeldConfirmKeyDoesNotPayBeforeATenderIsChosen)
{
    ticketOf(87.5);
    PaymentDialog* dialog = open();
    for (const Qt::Key key : {Qt::Key_F12, Qt::Key_Return, Qt::Key_Enter}) {
        // The last argument marks the press as an auto-repeat. That mark is what must hold it
        // back: the dialog opens with the exact cash amount ready, so a fresh Enter at this point
        // would pay at once.
        QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        // Sent to the widget with the focus, where a held key would arrive, or to the dialog
        // itself when nothing in it has the focus.
        QApplication::sendEvent(dialog->focusWidget() ? dialog->focusWidget() : dialog, &repeat);
    }
    EXPECT_TRUE(sales().isEmpty());
    EXPECT_TRUE(dialog->isVisible());
    click(dialog, QStringLiteral("methodButton_card"));
    // The same F12 as a fresh press does pay, so it is the repeat that is ignored and not the key.
    QTest::keyClick(dialog, Qt::Key_F12);
    ASSERT_EQ(sales().size(), 1);
    EXPECT_EQ(sales().first().paymentMethod, PaymentMethodType::card);
}

TEST_F(PaymentDialogTest, CheckDetailsAreStoredInTheirKeyOrderWithTheStampDuty)
{
    // A round 1000 keeps the duty easy to follow: 0.25 % of it is 2.5, the figure expected for the
    // cash sale at the end.
    ticketOf(1000);
    save([] {
        SettingsUpdate u;
        u.trackCashStampDuty025 = true;
        return u;
    }());
    PaymentDialog* dialog = open();
    click(dialog, QStringLiteral("methodButton_check"));
    // A first Enter with the number still empty must stop at the notice and leave the pane usable
    // for the entry below.
    QTest::keyClick(dialog, Qt::Key_Return);
    EXPECT_EQ(noticeText(dialog), QStringLiteral("Veuillez saisir le numéro de chèque."));
    QLineEdit* number = find<QLineEdit>(dialog, QStringLiteral("checkNumberField"));
    QTest::mouseClick(number, Qt::LeftButton);
    // The blanks on both sides are typed on purpose: the stored number has to come out without
    // them.
    QTest::keyClicks(number, QStringLiteral(" CHQ-0048921 "));
    click(dialog, QStringLiteral("bankChip_1"));
    picture(dialog, QStringLiteral("payment_check_pane_cih"));
    QTest::keyClick(dialog, Qt::Key_F12);
    ASSERT_EQ(sales().size(), 1);
    EXPECT_EQ(sales().first().paymentMethod, PaymentMethodType::check);
    // The JSON is compared as text, so the order of the keys and the spacing count too. No stamp
    // duty appears although its tracking is on, because the sale was not paid in cash.
    EXPECT_EQ(sales().first().paymentMetaJson.value_or(QString()), QStringLiteral(R"({"check_number":"CHQ-0048921","bank":"CIH Bank"})"));

    // A cash sale of the same total records the stamp duty.
    ticketOf(1000);
    PaymentDialog* second = open();
    // No tender is picked here: the dialog opens on cash with the exact amount, so Enter alone
    // pays.
    QTest::keyClick(second, Qt::Key_Return);
    ASSERT_EQ(sales().size(), 2);
    // The list comes newest first, so first() is the cash sale just made and no longer the check.
    EXPECT_EQ(sales().first().paymentMetaJson.value_or(QString()), QStringLiteral(R"({"stamp_duty_025":2.5})"));
}

// On a till without a keyboard the check number is typed on the screen: the docked keyboard is
// under the modal payment, where no tap reaches it, so the payment is given one of its own. Taps
// go through the window, where a blocked window would drop them.
TEST_F(PaymentDialogTest, TheCheckNumberIsTypedOnAKeyboardInsideThePayment)
{
    VirtualKeyboardProvider keyboard(PreferenceStore::instance());
    VirtualKeyboardProvider::provide(window.get(), &keyboard);
    // The docked keyboard takes the bottom 300 pixels of the window, as on a till, and stays there
    // under the modal payment.
    auto* docked = new VirtualKeyboard(keyboard, true, window.get());
    docked->setGeometry(0, window->height() - 300, window->width(), 300);
    ModalKeyboardHost host(keyboard, window.get());
    ticketOf(100);
    PaymentDialog* dialog = open();
    click(dialog, QStringLiteral("methodButton_check"));
    const auto tap = TestSupport::tapThroughWindow;
    QLineEdit* number = find<QLineEdit>(dialog, QStringLiteral("checkNumberField"));
    tap(number);
    // Searches the dialog's own children and only keys on show, so a key of the docked keyboard
    // cannot be returned by mistake. It gives null until the payment's keyboard is up, which the
    // wait below relies on.
    const auto keyOf = [dialog](const QString& text) -> VirtualKeyboardKey* {
        for (VirtualKeyboardKey* key : dialog->findChildren<VirtualKeyboardKey*>())
            if (key->isVisible() && key->insertText() == text)
                return key;
        return nullptr;
    };
    KAVRI_WAIT_TRUE(keyOf(QStringLiteral("4")) != nullptr, 3000);
    // The key is looked up again for each tap rather than kept, so the test does not depend on the
    // key objects staying the same between two taps.
    tap(keyOf(QStringLiteral("4")));
    tap(keyOf(QStringLiteral("8")));
    EXPECT_EQ(number->text(), QStringLiteral("48"));
    // The payment grew to hold it and stays within the window.
    EXPECT_LE(dialog->frameGeometry().bottom(), window->geometry().bottom());
    picture(dialog, QStringLiteral("payment_check_keyboard"));
    keyboard.hide();
    dialog->close();
    // The keyboard provider is a local of this test while the dialog and the docked keyboard would
    // live on past it. Both are deleted here, before the provider goes out of scope.
    delete dialog;
    delete docked;
}

TEST_F(PaymentDialogTest, CashOfTwentyThousandNeedsASupervisorAndTheJournalNamesHim)
{
    // Exactly 20000 already triggers the limit; the amount does not have to exceed it.
    ticketOf(20000);
    PaymentDialog* dialog = open();
    bool warned = false;
    // The answers are nested in the order the dialogs appear. The PIN answer is armed before the
    // confirm click, because that click is what opens the supervisor dialog.
    whenModal<CheckoutNoticeDialog>([&](CheckoutNoticeDialog* d) {
        warned = d->objectName() == u"cashLimitDialog";
        // No button is pressed after the digits: the complete PIN is enough to close the
        // supervisor dialog.
        whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog* pin) { QTest::keyClicks(pin, QStringLiteral("4815")); });
        click(d, QStringLiteral("noticeConfirm"));
    });
    QTest::keyClick(dialog, Qt::Key_Return);
    EXPECT_TRUE(warned);
    ASSERT_EQ(sales().size(), 1);
    // The override is recorded twice, as a mark on the sale's metadata and as a journal entry.
    EXPECT_EQ(sales().first().paymentMetaJson.value_or(QString()), QStringLiteral(R"({"cgi_art193_cash_override":true})"));
    const QList<AuditLogEntry> entries = db.audit().getAuditLogs(QStringLiteral("cash_limit_override"));
    ASSERT_EQ(entries.size(), 1);
    // The entry holds two people: the supervisor who allowed it and the cashier who was at the
    // till. They must not be swapped or merged.
    EXPECT_EQ(entries.first().authorized_by.value_or(QString()), QStringLiteral("Karim"));
    EXPECT_EQ(entries.first().user_name, QStringLiteral("Sara"));
}

TEST_F(PaymentDialogTest, CancellingTheCashLimitWarningWritesNothing)
{
    // The amount is the result of an addition in floating point instead of a literal 20000, so the
    // limit also has to hold for a total that was computed.
    ticketOf(19999.995 + 0.005);
    PaymentDialog* dialog = open();
    whenModal<CheckoutNoticeDialog>([](CheckoutNoticeDialog* d) { click(d, QStringLiteral("noticeCancel")); });
    QTest::keyClick(dialog, Qt::Key_Return);
    // Cancelling leaves no trace: no sale, no journal entry, and the dialog ready for another try.
    EXPECT_TRUE(sales().isEmpty());
    EXPECT_FALSE(dialog->state().isSubmitting);
    EXPECT_TRUE(db.audit().getAuditLogs(QStringLiteral("cash_limit_override")).isEmpty());
    dialog->close();
}

TEST_F(PaymentDialogTest, CreditBeyondTheLimitAsksAndAGrantedOverrideIsJournaled)
{
    // A limit of 1000 with 900 already owed leaves 100 of credit. The ticket of 100.01 passes it
    // by a single centime.
    cart().selectCustomer(customer(42, QStringLiteral("Atlas Distribution"), 1000, 900));
    ticketOf(100.01);
    PaymentDialog* dialog = open();
    click(dialog, QStringLiteral("methodButton_credit"));
    whenModal<CheckoutNoticeDialog>([](CheckoutNoticeDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("creditLimitDialog"));
        picture(d, QStringLiteral("payment_credit_limit_warning"));
        whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog* pin) { QTest::keyClicks(pin, QStringLiteral("4815")); });
        click(d, QStringLiteral("noticeConfirm"));
    });
    QTest::keyClick(dialog, Qt::Key_Return);
    ASSERT_EQ(sales().size(), 1);
    EXPECT_EQ(sales().first().paymentMethod, PaymentMethodType::credit);
    // The whole ticket goes on the account, not just the part beyond the limit.
    EXPECT_DOUBLE_EQ(sales().first().creditAmount, 100.01);
    const QList<AuditLogEntry> entries = db.audit().getAuditLogs(QStringLiteral("credit_limit_override"));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().authorized_by.value_or(QString()), QStringLiteral("Karim"));
}

// The supervisor's grant is journalled with the sale it allowed: a sale the stock then refuses
// leaves no "credit_limit_override", and the sale made at the next try leaves one.
TEST_F(PaymentDialogTest, ACreditOverrideIsJournalledOnlyWithItsSale)
{
    save([] {
        SettingsUpdate u;
        // Without this setting the shortage of stock would not refuse the sale, and the first try
        // would go through.
        u.preventNegativeInventory = true;
        return u;
    }());
    cart().selectCustomer(customer(42, QStringLiteral("Atlas Distribution"), 1000, 900));
    // Two at 60 make 120, more than the 100 of credit left, so the limit is met as well as the
    // stock.
    ASSERT_TRUE(cart().addProduct(product(602, 60, 5), 2));
    PaymentDialog* dialog = open();
    click(dialog, QStringLiteral("methodButton_credit"));
    // Lowered only once the dialog is open: the cart has already accepted two, and it is the write
    // of the sale that finds a single one left.
    db.writer()->execute(QStringLiteral("UPDATE products SET stock_reel = 1 WHERE id = 602"));
    // Arms the answers for one refused try and does nothing by itself. The limit warning, the PIN
    // and the stock refusal all follow from the one Enter, so the refusal's answer has to be in
    // place before the warning is confirmed.
    const auto grant = [] {
        whenModal<CheckoutNoticeDialog>([](CheckoutNoticeDialog* d) {
            ASSERT_EQ(d->objectName(), QStringLiteral("creditLimitDialog"));
            whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog* pin) { QTest::keyClicks(pin, QStringLiteral("4815")); });
            whenModal<CheckoutNoticeDialog>([](CheckoutNoticeDialog* refused) {
                EXPECT_EQ(refused->objectName(), QStringLiteral("insufficientStockDialog"));
                click(refused, QStringLiteral("noticeConfirm"));
            });
            click(d, QStringLiteral("noticeConfirm"));
        });
    };
    grant();
    QTest::keyClick(dialog, Qt::Key_Return);
    EXPECT_TRUE(sales().isEmpty());
    // The supervisor did agree, but with no sale written there is nothing for the journal to name.
    EXPECT_TRUE(db.audit().getAuditLogs(QStringLiteral("credit_limit_override")).isEmpty());

    db.writer()->execute(QStringLiteral("UPDATE products SET stock_reel = 10 WHERE id = 602"));
    // The second try is answered without a stock refusal, as 10 in stock covers the two on the
    // ticket.
    whenModal<CheckoutNoticeDialog>([](CheckoutNoticeDialog* d) {
        whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog* pin) { QTest::keyClicks(pin, QStringLiteral("4815")); });
        click(d, QStringLiteral("noticeConfirm"));
    });
    QTest::keyClick(dialog, Qt::Key_Return);
    ASSERT_EQ(sales().size(), 1);
    const QList<AuditLogEntry> entries = db.audit().getAuditLogs(QStringLiteral("credit_limit_override"));
    // One entry after two grants: the one given for the refused try was not kept back and added
    // later.
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().authorized_by.value_or(QString()), QStringLiteral("Karim"));
}

TEST_F(PaymentDialogTest, CreditForTheWalkInCustomerIsRefused)
{
    // No customer is selected, so the ticket belongs to the walk-in customer, who has no account
    // to charge.
    ticketOf(50);
    PaymentDialog* dialog = open();
    click(dialog, QStringLiteral("methodButton_credit"));
    // The pane already says that an account is needed before anything is submitted; Enter then
    // refuses as well.
    EXPECT_EQ(find<QLabel>(dialog, QStringLiteral("creditTitle"))->text(), QStringLiteral("Compte Client Obligatoire"));
    QTest::keyClick(dialog, Qt::Key_Return);
    EXPECT_TRUE(sales().isEmpty());
    EXPECT_EQ(noticeText(dialog),
              QStringLiteral("Impossible de vendre à crédit au \"Client Passager\". Veuillez sélectionner ou créer un client avec compte."));
    dialog->close();
}

TEST_F(PaymentDialogTest, TheTerminalApprovesOnceWhileASecondEnterIsRefusedAndItsCodeIsStored)
{
    FakeTerminal terminal;
    // The terminal holds its answer until release(), which keeps the payment in its waiting state
    // for as long as the checks below need.
    terminal.answerWhen = true;
    // The reply carries an approval code and a reference. Only the first may end up as the sale's
    // approval number.
    terminal.replies << "REP=00;AUTH=A1B2C3;REF=X9Y8Z7";
    useTerminal(terminal);
    ticketOf(250);
    PaymentDialog* dialog = open();
    click(dialog, QStringLiteral("methodButton_card"));
    bool cancelWasDisabled = false;
    QString description;
    whenModal<TpeWaitDialog>([&](TpeWaitDialog* wait) {
        // The checks start once the request has reached the terminal, since that is the moment
        // from which the charge must not be cancelled.
        KAVRI_WAIT_TRUE(terminal.requests.size() == 1, 10000);
        description = find<QLabel>(wait, QStringLiteral("tpeWaitDescription"))->text();
        cancelWasDisabled = !find<QPushButton>(wait, QStringLiteral("tpeWaitCancel"))->isEnabled();
        picture(wait, QStringLiteral("payment_tpe_waiting"));
        // The cashier presses Enter again, and Escape, while the customer types the PIN.
        QTest::keyClick(wait, Qt::Key_Escape);
        // Called directly because the waiting dialog is modal and would keep a key press from the
        // payment. It runs inside the first submission, which is the re-entry being tested.
        dialog->submitCheckout();
        EXPECT_TRUE(wait->isVisible());
        // Lets the held answer go. The first submission then finishes, and the Enter below returns
        // with the sale written.
        terminal.release();
    });
    QTest::keyClick(dialog, Qt::Key_Return);
    EXPECT_TRUE(cancelWasDisabled);
    EXPECT_EQ(description, QStringLiteral("TPE Réseau (127.0.0.1:%1)").arg(terminal.port()));
    // One request in total: the second submission sent nothing, so the customer is charged once.
    EXPECT_EQ(terminal.requests.size(), 1);
    EXPECT_EQ(terminal.requests.first(), TpeService::buildConcertFrame(QStringLiteral("504"), 250));
    ASSERT_EQ(sales().size(), 1);
    EXPECT_EQ(sales().first().paymentMethod, PaymentMethodType::card);
    EXPECT_DOUBLE_EQ(sales().first().cardAmount, 250.0);
    EXPECT_EQ(sales().first().tpeAuthNumber.value_or(QString()), QStringLiteral("A1B2C3"));
}

TEST_F(PaymentDialogTest, ARefusalOffersARetryAndABareApprovalStoresNoInventedNumber)
{
    FakeTerminal terminal;
    // One reply for each request, in order: a refusal with its code, then an approval that holds
    // no number.
    terminal.replies << "STATUS: 05" << "OK";
    useTerminal(terminal);
    ticketOf(80);
    PaymentDialog* dialog = open();
    click(dialog, QStringLiteral("methodButton_card"));
    whenModal<TpeWaitDialog>([&](TpeWaitDialog* wait) {
        QLabel* message = find<QLabel>(wait, QStringLiteral("tpeWaitMessage"));
        // The refusal appears inside the waiting dialog, and the cancel button comes back to life
        // now that no charge is running.
        KAVRI_WAIT_EQ(message->text(), QStringLiteral("Transaction refusée par le TPE (Code: 05)."), 10000);
        EXPECT_TRUE(find<QPushButton>(wait, QStringLiteral("tpeWaitCancel"))->isEnabled());
        picture(wait, QStringLiteral("payment_tpe_refused_retry"));
        // The retry sends a second request, which draws the second reply and lets the sale go
        // through.
        click(wait, QStringLiteral("tpeWaitRetry"));
    });
    QTest::keyClick(dialog, Qt::Key_Return);
    ASSERT_EQ(sales().size(), 1);
    EXPECT_EQ(terminal.requests.size(), 2);
    // The bare approval is enough to sell, but the number stays absent rather than being filled
    // with a placeholder.
    EXPECT_FALSE(sales().first().tpeAuthNumber.has_value());
}

// An approval number typed on the card pane, then the payment taken in cash: the sale carries none.
TEST_F(PaymentDialogTest, AnApprovalNumberTypedBeforeChoosingCashIsNotTheCashSales)
{
    // The cash pass is the case in question. The card pass is its control: it shows that the same
    // typing does store the number when the card is kept.
    for (const bool card : {false, true}) {
        SCOPED_TRACE(card);
        ticketOf(50);
        PaymentDialog* dialog = open();
        click(dialog, QStringLiteral("methodButton_card"));
        QLineEdit* code = find<QLineEdit>(dialog, QStringLiteral("cardAuthCodeField"));
        QTest::mouseClick(code, Qt::LeftButton);
        QTest::keyClicks(code, QStringLiteral("489201"));
        if (!card)
            click(dialog, QStringLiteral("methodButton_cash"));
        QTest::keyClick(dialog, Qt::Key_F12);
        // The sale of the first pass is still in the store during the second, so the checks rely
        // on the newest sale being first.
        ASSERT_FALSE(sales().isEmpty());
        EXPECT_EQ(sales().first().paymentMethod, card ? PaymentMethodType::card : PaymentMethodType::cash);
        // Both branches need the same type, hence the explicit optional around the number.
        EXPECT_EQ(sales().first().tpeAuthNumber, card ? std::optional<QString>(QStringLiteral("489201")) : std::nullopt);
    }
}

TEST_F(PaymentDialogTest, AnApprovalReusedAfterAStockRefusalLocksTheTender)
{
    FakeTerminal terminal;
    // A single reply is enough: the second Enter must get by on the first approval.
    terminal.replies << "REP=00;AUTH=777111";
    useTerminal(terminal);
    save([] {
        SettingsUpdate u;
        u.preventNegativeInventory = true;
        return u;
    }());
    ASSERT_TRUE(cart().addProduct(product(601, 30, 5), 2));
    PaymentDialog* dialog = open();
    click(dialog, QStringLiteral("methodButton_card"));
    // The stock went elsewhere meanwhile: the write refuses the sale after the approval.
    db.writer()->execute(QStringLiteral("UPDATE products SET stock_reel = 1 WHERE id = 601"));
    whenModal<CheckoutNoticeDialog>([](CheckoutNoticeDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("insufficientStockDialog"));
        EXPECT_TRUE(find<QLabel>(d, QStringLiteral("noticeText"))->text().startsWith(QStringLiteral("Stock insuffisant pour Article 601 : 1 disponible (demandé : 2).")));
        click(d, QStringLiteral("noticeConfirm"));
    });
    // The order inside this one press is what matters: the terminal approves first, then the write
    // fails on the stock, leaving an approved card without a sale.
    QTest::keyClick(dialog, Qt::Key_Return);
    EXPECT_TRUE(sales().isEmpty());
    EXPECT_FALSE(dialog->state().isSubmitting);
    // The other tenders are closed off, as the card has been charged and the sale can only be
    // finished with it.
    EXPECT_FALSE(find<QWidget>(dialog, QStringLiteral("paymentMethodSelector"))->isEnabled());
    picture(dialog, QStringLiteral("payment_card_locked_after_approval"));
    db.writer()->execute(QStringLiteral("UPDATE products SET stock_reel = 10 WHERE id = 601"));
    // With stock back, the same approval is used for the sale instead of going to the terminal
    // again.
    QTest::keyClick(dialog, Qt::Key_Return);
    ASSERT_EQ(sales().size(), 1);
    EXPECT_EQ(terminal.requests.size(), 1) << "the approved amount is not charged twice";
    EXPECT_EQ(sales().first().tpeAuthNumber.value_or(QString()), QStringLiteral("777111"));
}

// Two tickets of one customer: the points spent on the first are not offered again on the
// second, whose copy of the customer is older than that sale.
TEST_F(PaymentDialogTest, PointsSpentOnAnotherTicketAreNotOfferedAgain)
{
    Customer fidele = customer(41, QStringLiteral("Nadia Fidèle"));
    db.writer()->execute(QStringLiteral("UPDATE customers SET loyalty_points = 100 WHERE id = 41"));
    // Read again after the update, so that the copy on the ticket carries the 100 points and is
    // really older than the change that follows.
    fidele = *db.people().getCustomerById(41);
    cart().selectCustomer(fidele);
    ticketOf(150);
    // The first ticket's sale took them all meanwhile.
    db.writer()->execute(QStringLiteral("UPDATE customers SET loyalty_points = 0 WHERE id = 41"));
    // Guards the setup: if the ticket's copy had already been refreshed to 0, the checks below
    // would pass without proving anything.
    ASSERT_DOUBLE_EQ(cart().selectedCustomer().loyaltyPoints, 100);
    PaymentDialog* dialog = open();
    // The offer is worked out from the dialog's context, which has to hold the points as the
    // database has them at opening and not the 100 of the ticket's copy.
    EXPECT_FALSE(PaymentState::computeLoyaltyOffer(dialog->context()).eligible);
    EXPECT_FALSE(find<QWidget>(dialog, QStringLiteral("loyaltyTile"))->isVisible());
    dialog->reject();
}

// Once the terminal approved the card, or while it charges it, the tip, the loyalty redemption
// and the tender stay as they were: a change would charge the card again, or record the
// approved card as cash.
TEST_F(PaymentDialogTest, TheTenderTipAndLoyaltyStayFixedWhileTheTerminalChargesAndOnceItApproved)
{
    save([] {
        SettingsUpdate u;
        u.enableTips = true;
        return u;
    }());
    FakeTerminal terminal;
    terminal.answerWhen = true;
    terminal.replies << "REP=00;AUTH=555000";
    useTerminal(terminal);
    ticketOf(100);
    PaymentDialog* dialog = open();
    click(dialog, QStringLiteral("methodButton_card"));
    bool cashWasLocked = false;
    bool tipWasLocked = false;
    // The launch button's click does not return until the terminal has answered, so the checks
    // made during the charge run from a timer inside that wait.
    auto* poll = new QTimer(dialog);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
        // Nothing is done until the request has arrived; before that the buttons may still be
        // open.
        if (terminal.requests.size() != 1)
            return;
        // Stopped first, so that events handled during the clicks below cannot run this block a
        // second time.
        poll->stop();
        // The customer types the PIN; the cashier taps cash and a tip meanwhile.
        cashWasLocked = !find<QPushButton>(dialog, QStringLiteral("methodButton_cash"))->isEnabled();
        tipWasLocked = !find<QPushButton>(dialog, QStringLiteral("tipChip_2"))->isEnabled();
        // Pressed although disabled: neither click may change the tender or the tip, which the
        // checks after the launch confirm.
        click(dialog, QStringLiteral("methodButton_cash"));
        click(dialog, QStringLiteral("tipChip_2"));
        terminal.release();
    });
    poll->start();
    // This button charges the card without submitting the sale, so the approval rests in the
    // dialog's state until Enter is pressed.
    click(dialog, QStringLiteral("tpeLaunchButton"));
    ASSERT_TRUE(dialog->state().tpeResult.has_value());
    EXPECT_TRUE(cashWasLocked);
    EXPECT_TRUE(tipWasLocked);
    EXPECT_EQ(dialog->state().selectedMethod, PaymentMethodType::card);
    EXPECT_FALSE(find<QPushButton>(dialog, QStringLiteral("tipChip_2"))->isEnabled());
    picture(dialog, QStringLiteral("payment_card_approved_tip_locked"));
    click(dialog, QStringLiteral("tipChip_2"));
    EXPECT_DOUBLE_EQ(dialog->state().tipAmount, 0.0);

    // Whatever way the amount moved, the approved card is not charged a second time.
    dialog->state().update([](PaymentState& s) { s.tipAmount = 10; });
    // The tip was written to the state directly, past the disabled buttons, so 110 is now due
    // against 100 approved. Enter must neither sell nor charge the difference.
    QTest::keyClick(dialog, Qt::Key_Return);
    EXPECT_TRUE(sales().isEmpty());
    EXPECT_EQ(terminal.requests.size(), 1);
    EXPECT_TRUE(noticeText(dialog).startsWith(QStringLiteral("Carte déjà approuvée sur le TPE (100,00 DH)")));
    // With the tip back at 0 the amount matches the approval again, and the sale is made with it.
    dialog->state().update([](PaymentState& s) { s.tipAmount = 0; });
    QTest::keyClick(dialog, Qt::Key_Return);
    ASSERT_EQ(sales().size(), 1);
    EXPECT_EQ(sales().first().paymentMethod, PaymentMethodType::card);
    EXPECT_DOUBLE_EQ(sales().first().cardAmount, 100.0);
    EXPECT_EQ(terminal.requests.size(), 1);
}

// 18.50 at 15 % off is 15.725, a half centime the ticket's total rounds down to 15.72: with a
// 5.00 tip the customer is charged 20.72, and 50.00 given gets 29.28 back.
TEST_F(PaymentDialogTest, ATipIsAddedToTheTicketsRoundedTotal)
{
    save([] {
        SettingsUpdate u;
        u.enableTips = true;
        return u;
    }());
    ticketOf(18.50);
    cart().setItemDiscount(0, DiscountType::percentage, 15);
    PaymentDialog* dialog = open();
    dialog->state().update([](PaymentState& s) { s.tipAmount = 5; });
    // The order of the steps shows in the centime: the ticket is rounded to 15.72 before the tip
    // goes on. Adding first gives 20.725, which could round up to 20.73.
    EXPECT_DOUBLE_EQ(dialog->state().effectiveTotalToCollect(dialog->context()), 20.72);
    typeOnVisibleNumpad(dialog, QStringLiteral("50"));
    QSignalSpy written(dialog, &PaymentDialog::saleRecorded);
    QTest::keyClick(dialog, Qt::Key_Return);
    ASSERT_EQ(written.count(), 1);
    const SaleOrder sale = sales().first();
    EXPECT_DOUBLE_EQ(sale.totalTtc, 15.72);
    EXPECT_DOUBLE_EQ(sale.tipAmount, 5);
    // The tip stays out of the ticket's total but is part of the cash kept: 15.72 + 5 = 20.72, and
    // 50 - 20.72 = 29.28.
    EXPECT_DOUBLE_EQ(sale.cashAmount, 20.72);
    EXPECT_DOUBLE_EQ(sale.changeGiven, 29.28);
}

// The ticket being paid goes away under the dialog (paid or cleared on another station, the
// cart now on the next ticket): the dialog says so and closes, taking payment of nothing.
TEST_F(PaymentDialogTest, ATicketPaidElsewhereMeanwhileClosesThePaymentWithoutSellingTheNextOne)
{
    // The first ticket is the bait: once the second is closed the cart falls back on it, and its
    // 180 must not be taken by a payment opened for 250.
    ticketOf(180, 1, 502);
    cart().addNewTab();
    ticketOf(250);
    ASSERT_EQ(cart().activeTabIndex(), 1);
    PaymentDialog* dialog = open();
    // The dialog closes by itself in this test and may be deleted, so it is followed through a
    // pointer that turns null with it.
    QPointer<PaymentDialog> alive(dialog);
    // Closing the tab being paid stands in for the ticket leaving this till while the dialog is
    // open.
    cart().closeTab(1);
    ASSERT_DOUBLE_EQ(cart().amountDueTtc(), 180.0);
    EXPECT_EQ(noticeText(window.get()), QStringLiteral("Ce ticket a été réglé ou modifié sur un autre poste : l'encaissement est annulé."));
    // If the dialog is still up at this point, an Enter from the cashier must not sell the 180
    // ticket that is now active.
    if (alive)
        QTest::keyClick(alive, Qt::Key_Return);
    KAVRI_WAIT_TRUE(!alive || !alive->isVisible(), 5000);
    EXPECT_TRUE(sales().isEmpty());
    EXPECT_DOUBLE_EQ(cart().amountDueTtc(), 180.0);
}

// The ticket goes away while the payment explains a refusal (the stock taken meanwhile, an
// expired lot): the payment closes once the explanation is answered, not from under it.
TEST_F(PaymentDialogTest, ATicketPaidElsewhereDuringARefusalClosesThePaymentOnceItIsAnswered)
{
    save([] {
        SettingsUpdate u;
        u.preventNegativeInventory = true;
        return u;
    }());
    ticketOf(180, 1, 502);
    cart().addNewTab();
    ASSERT_TRUE(cart().addProduct(product(601, 30, 5), 2));
    PaymentDialog* dialog = open();
    QPointer<PaymentDialog> alive(dialog);
    // Makes the write refuse the sale, which is what brings up the explanation that the ticket
    // then disappears under.
    db.writer()->execute(QStringLiteral("UPDATE products SET stock_reel = 1 WHERE id = 601"));
    bool answered = false;
    whenModal<CheckoutNoticeDialog>([&](CheckoutNoticeDialog* d) {
        cart().closeTab(1);
        // Answered only after the explanation's own loop has run what the change set off.
        QTimer::singleShot(200, d, [&answered, d] {
            // Reached only if the explanation is still open after 200 ms. It is the timer's
            // context object, so had it been deleted with the payment the shot would be dropped
            // and the flag would stay false.
            answered = true;
            click(d, QStringLiteral("noticeConfirm"));
        });
    });
    QTest::keyClick(dialog, Qt::Key_Return);
    EXPECT_TRUE(answered);
    KAVRI_WAIT_TRUE(!alive || !alive->isVisible(), 5000);
    EXPECT_TRUE(sales().isEmpty());
    EXPECT_DOUBLE_EQ(cart().amountDueTtc(), 180.0);
}

TEST_F(PaymentDialogTest, AMealVoucherShortOfTheTotalIsToppedUpByCard)
{
    ticketOf(100);
    PaymentDialog* dialog = open();
    click(dialog, QStringLiteral("methodButton_mealVoucher"));
    // Empties the amount the pane proposes, so that 60 is typed into a blank field.
    click(dialog, QStringLiteral("mealChipClear"));
    typeOnVisibleNumpad(dialog, QStringLiteral("60"));
    click(dialog, QStringLiteral("mealTopUpCard"));
    // What the voucher leaves open is 100 - 60 = 40, and the card is chosen to take it.
    EXPECT_EQ(find<QLabel>(dialog, QStringLiteral("mealVoucherStatus"))->text(), QStringLiteral("Complément  40,00 DH"));
    picture(dialog, QStringLiteral("payment_meal_voucher_complement_card"));
    QTest::keyClick(dialog, Qt::Key_Return);
    ASSERT_EQ(sales().size(), 1);
    const SaleOrder sale = sales().first();
    // The cashier chose the meal voucher, but two means of payment were used, so the sale is
    // stored as a split.
    EXPECT_EQ(sale.paymentMethod, PaymentMethodType::split);
    EXPECT_DOUBLE_EQ(sale.mealVoucherAmount, 60.0);
    EXPECT_DOUBLE_EQ(sale.cardAmount, 40.0);
    EXPECT_DOUBLE_EQ(sale.cashAmount, 0.0);
}

TEST_F(PaymentDialogTest, AStoreVoucherPaysItsBalanceAndCashTheRest)
{
    const StoreVoucher voucher = db.sales().createStoreVoucher(30, QStringLiteral("Admin"), 0, std::nullopt, QString(), std::nullopt);
    ticketOf(100);
    PaymentDialog* dialog = open();
    // Typed in lower case behind two blanks: the lookup has to accept the code however it was
    // keyed in.
    checkVoucher(dialog, QStringLiteral("  ") + voucher.code.toLower());
    ASSERT_TRUE(dialog->state().validatedVoucher.has_value());
    EXPECT_TRUE(find<QLabel>(dialog, QStringLiteral("voucherValidTitle"))->text().startsWith(QStringLiteral("Bon valide : ") + voucher.code));
    picture(dialog, QStringLiteral("payment_store_voucher_complement"));
    QTest::keyClick(dialog, Qt::Key_Return);
    ASSERT_EQ(sales().size(), 1);
    const SaleOrder sale = sales().first();
    // The voucher gives all of its 30 and cash the other 70, so this too is stored as a split.
    EXPECT_EQ(sale.paymentMethod, PaymentMethodType::split);
    EXPECT_DOUBLE_EQ(sale.voucherAmount, 30.0);
    EXPECT_DOUBLE_EQ(sale.cashAmount, 70.0);
    // The metadata holds the voucher's own code, not the text that was typed.
    EXPECT_EQ(sale.paymentMetaJson.value_or(QString()), QStringLiteral(R"({"voucher_code":")") + voucher.code + QStringLiteral(R"("})"));
    EXPECT_EQ(db.audit().getAuditLogs(QStringLiteral("voucher_redeem")).size(), 1);
    // Balances are compared with a small tolerance, as they are the result of subtractions in
    // floating point.
    EXPECT_NEAR(db.sales().getStoreVoucherByCode(voucher.code)->remaining_amount, 0.0, 0.001);
}

// The check a submission starts leaves the parts the cashier set: 60 in cash and 40 on the
// voucher stay so, the voucher's larger balance does not turn the cash into change.
TEST_F(PaymentDialogTest, AVoucherCheckedOnSubmissionKeepsTheSplitAsSet)
{
    const StoreVoucher voucher = db.sales().createStoreVoucher(150, QStringLiteral("Admin"), 0, std::nullopt, QString(), std::nullopt);
    ticketOf(100);
    PaymentDialog* dialog = open();
    dialog->state().update([&](PaymentState& s) {
        // The tender and the split mode are set first and the parts after them, so the 60 and the
        // 40 are the last values written.
        s.selectMethod(PaymentMethodType::split, 100, true);
        s.switchSplitMode(SplitPaymentMode::multi, 100);
        s.multiSplitMethods = { PaymentMethodType::cash, PaymentMethodType::voucher };
        s.splitCash = QStringLiteral("60.00");
        s.splitCard = QStringLiteral("0.00");
        s.splitStoreVoucher = QStringLiteral("40.00");
        // The code is there but has not been checked, which is what makes the submission start the
        // check itself.
        s.voucherCode = voucher.code;
    });
    QTest::keyClick(dialog, Qt::Key_Return);
    ASSERT_EQ(sales().size(), 1);
    // Were the voucher's balance used in full, it would cover all 100 and the 60 in cash would
    // turn into change.
    EXPECT_DOUBLE_EQ(sales().first().voucherAmount, 40.0);
    EXPECT_DOUBLE_EQ(sales().first().cashAmount, 60.0);
    EXPECT_DOUBLE_EQ(sales().first().changeGiven, 0.0);
    // Only the part that was set is taken from the voucher: 150 - 40 = 110.
    EXPECT_NEAR(db.sales().getStoreVoucherByCode(voucher.code)->remaining_amount, 110.0, 0.001);
}

// A voucher checked, then spent by a secondary till through this master before the cashier
// confirms, does not pay this sale too.
TEST_F(PaymentDialogTest, AVoucherSpentElsewhereAfterItsCheckIsReadAgainAtTheSubmission)
{
    const StoreVoucher voucher = db.sales().createStoreVoucher(100, QStringLiteral("Admin"), 0, std::nullopt, QString(), std::nullopt);
    ticketOf(100);
    PaymentDialog* dialog = open();
    checkVoucher(dialog, voucher.code);
    ASSERT_TRUE(dialog->state().validatedVoucher.has_value());
    // Spent through the store behind the dialog's back, so the dialog still holds a checked
    // voucher with 100 on it.
    ASSERT_EQ(db.sales().redeemStoreVoucherForLaneSale(voucher.code, QStringLiteral("lane-sale-1"), 100).outcome,
        SalesStore::LaneVoucherSpend::Outcome::spent);
    QTest::keyClick(dialog, Qt::Key_Return);
    // The earlier check is not enough: the balance is read again on submission, found at zero, and
    // nothing is sold.
    EXPECT_TRUE(sales().isEmpty());
    EXPECT_EQ(dialog->state().voucherError.value_or(QString()), QStringLiteral("Ce bon d'avoir a déjà été entièrement utilisé."));
    dialog->reject();
}

// A voucher that leaves a complement the cashier was not shown (typed and paid at once without
// its check, or spent in part on another till since its check): the complement is shown before
// anything is recorded, not taken as cash the customer never handed over.
TEST_F(PaymentDialogTest, AComplementTheCashierWasNotShownIsShownBeforeTheSale)
{
    // Two ways to the same situation, with 40 left on the voucher and 60 to collect that the
    // cashier has not seen yet.
    for (const bool checkedFirst : { true, false }) {
        SCOPED_TRACE(checkedFirst ? "checked, then spent in part elsewhere" : "typed and paid without its check");
        // Clears the sales of the pass before, so that the counts below belong to this pass alone.
        db.writer()->execute(QStringLiteral("DELETE FROM sales"));
        // In the first case 60 of the 100 are spent after the check, in the second the voucher
        // holds 40 from the start.
        const StoreVoucher voucher = db.sales().createStoreVoucher(checkedFirst ? 100 : 40, QStringLiteral("Admin"), 0, std::nullopt, QString(),
            std::nullopt);
        ticketOf(100);
        PaymentDialog* dialog = open();
        if (checkedFirst) {
            checkVoucher(dialog, voucher.code);
            ASSERT_TRUE(dialog->state().validatedVoucher.has_value());
            // At the time of the check the voucher covers the full 100, so no complement is on
            // show.
            EXPECT_FALSE(find<QWidget>(dialog, QStringLiteral("voucherComplementBox"))->isVisible());
            ASSERT_EQ(db.sales().redeemStoreVoucherForLaneSale(voucher.code, QStringLiteral("lane-sale-1"), 60).outcome,
                SalesStore::LaneVoucherSpend::Outcome::spent);
        } else {
            click(dialog, QStringLiteral("methodButton_voucher"));
            QLineEdit* code = find<QLineEdit>(dialog, QStringLiteral("voucherCodeField"));
            QTest::mouseClick(code, Qt::LeftButton);
            QTest::keyClicks(code, voucher.code);
            // The code is left in the field with the focus gone and the check button untouched.
            code->clearFocus();
        }
        QTest::keyClick(dialog, Qt::Key_F12);
        EXPECT_TRUE(sales().isEmpty()) << "recorded " << sales().first().cashAmount << " in cash nobody was asked for";
        EXPECT_EQ(noticeText(dialog), QStringLiteral("Le bon d'avoir ") + voucher.code
                                          + QStringLiteral(" ne couvre que 40,00 DH : encaissez le complément de 60,00 DH puis validez à nouveau."));
        EXPECT_TRUE(find<QWidget>(dialog, QStringLiteral("voucherComplementBox"))->isVisible());
        if (checkedFirst)
            picture(dialog, QStringLiteral("payment_voucher_partly_spent_elsewhere"));

        // Shown the complement, the cashier collects it and confirms.
        QTest::keyClick(dialog, Qt::Key_F12);
        // The same key that only revealed the complement now records the sale, as the 60 are on
        // screen.
        ASSERT_EQ(sales().size(), 1);
        EXPECT_DOUBLE_EQ(sales().first().voucherAmount, 40.0);
        EXPECT_DOUBLE_EQ(sales().first().cashAmount, 60.0);
        EXPECT_NEAR(db.sales().getStoreVoucherByCode(voucher.code)->remaining_amount, 0.0, 0.001);
    }
}

// A code typed over the one checked is the voucher the customer handed over.
TEST_F(PaymentDialogTest, ACodeTypedOverTheCheckedOneIsTheVoucherSpent)
{
    const StoreVoucher first = db.sales().createStoreVoucher(20, QStringLiteral("Admin"), 0, std::nullopt, QString(), std::nullopt);
    const StoreVoucher second = db.sales().createStoreVoucher(100, QStringLiteral("Admin"), 0, std::nullopt, QString(), std::nullopt);
    ticketOf(100);
    PaymentDialog* dialog = open();
    checkVoucher(dialog, first.code);
    QLineEdit* code = find<QLineEdit>(dialog, QStringLiteral("voucherCodeField"));
    ASSERT_EQ(dialog->state().validatedVoucher->code, first.code);
    // Selects the old code so that typing replaces it. The dialog still remembers the first
    // voucher as checked while the field names another.
    code->selectAll();
    QTest::keyClicks(code, second.code);
    QTest::keyClick(dialog, Qt::Key_Return);
    ASSERT_EQ(sales().size(), 1);
    // The second voucher pays all 100. The first, although it was the one checked, keeps its 20.
    EXPECT_DOUBLE_EQ(sales().first().voucherAmount, 100.0);
    EXPECT_NEAR(db.sales().getStoreVoucherByCode(first.code)->remaining_amount, 20.0, 0.001);
    EXPECT_NEAR(db.sales().getStoreVoucherByCode(second.code)->remaining_amount, 0.0, 0.001);
}

// The voucher handed over is scanned, as both voucher fields invite: into the field or with
// the focus elsewhere in the dialog, the code fills the field and is looked up as Enter would.
TEST_F(PaymentDialogTest, AVoucherScannedAtTheCheckoutFillsItsFieldAndIsLookedUp)
{
    // One voucher serves all four passes, because a lookup takes nothing from its balance and no
    // pass records a sale.
    const StoreVoucher voucher = db.sales().createStoreVoucher(30, QStringLiteral("Admin"), 0, std::nullopt, QString(), std::nullopt);
    ticketOf(100);
    // The sales screen under the dialog listens first, as on the till.
    QStringList underneath;
    BarcodeScannerService::instance().addListenerCallback(window.get(), [&](const QString& code) { underneath << code; });
    // The callback writes to a local list and the service outlives the test, so it is removed on
    // every way out, a failed ASSERT included. Declared after the list, the guard also runs before
    // the list is destroyed.
    const auto stopListening = qScopeGuard([this] { BarcodeScannerService::instance().removeListenerCallback(window.get()); });
    const struct {
        bool split;
        bool intoField;
    } cases[] = { { false, true }, { false, false }, { true, true }, { true, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.split ? "split" : "voucher") + (c.intoField ? ", into the field" : ", focus elsewhere"));
        PaymentDialog* dialog = open();
        const QString fieldName = c.split ? QStringLiteral("splitVoucherCodeField") : QStringLiteral("voucherCodeField");
        if (c.split) {
            // In a split the voucher has to be chosen as one of the parts before its field is
            // there to be filled.
            click(dialog, QStringLiteral("methodButton_split"));
            click(dialog, QStringLiteral("splitMode_3"));
            click(dialog, QStringLiteral("splitChip_voucher"));
            ASSERT_TRUE(dialog->state().multiSplitMethods.contains(PaymentMethodType::voucher));
        } else {
            click(dialog, QStringLiteral("methodButton_voucher"));
        }
        QLineEdit* field = find<QLineEdit>(dialog, fieldName);
        ASSERT_TRUE(field && field->isVisible());
        if (c.intoField) {
            QTest::mouseClick(field, Qt::LeftButton);
            // The focus is waited for, because it decides whether the scanned characters would
            // also arrive in the field as ordinary typing.
            KAVRI_WAIT_TRUE(field->hasFocus(), 5000);
        }
        // The burst ends with Enter, which is also the key that pays. If it got through, the
        // dialog could be gone, and this pointer lets the next check say so without touching a
        // deleted object.
        const QPointer<PaymentDialog> alive(dialog);
        scan(voucher.code);
        ASSERT_TRUE(alive && dialog->isVisible()) << "the scan's Enter reached the dialog: " << sales().size() << " sale(s)";
        // The lookup answers at once from this station's file; a scan dropped leaves nothing to wait for.
        (void)QTest::qWaitFor([&] { return dialog->state().validatedVoucher || dialog->state().voucherError; }, 5000);
        ASSERT_TRUE(dialog->state().validatedVoucher.has_value()) << dialog->state().voucherError.value_or(QString()).toStdString()
                                                                  << " / field: " << field->text().toStdString();
        EXPECT_EQ(dialog->state().validatedVoucher->code, voucher.code);
        // The field must hold the code once: a scan into the focused field may not leave it typed
        // and filled in as well.
        EXPECT_EQ(field->text(), voucher.code);
        if (c.split) {
            // In a split the voucher's part takes its balance of 30 straight away.
            EXPECT_EQ(dialog->state().splitStoreVoucher, QStringLiteral("30.00"));
            picture(dialog, QStringLiteral("payment_split_voucher_scanned"));
        }
        dialog->reject();
        // The next pass opens its own dialog, so this one has to be really gone first.
        KAVRI_WAIT_TRUE(!alive, 5000);
    }
    EXPECT_TRUE(sales().isEmpty());
    // The sales screen registered first and must still hear nothing: a voucher code is not an
    // article to add to the ticket.
    EXPECT_TRUE(underneath.isEmpty()) << underneath.join(u' ').toStdString();
}

TEST_F(PaymentDialogTest, WithoutAnOpenShiftTheShiftDialogComesFirstAndNothingIsSoldWhenItIsClosed)
{
    // The fixture starts with an open shift, so it is closed here to reach the case.
    holders->shift().closeShift(0);
    ASSERT_FALSE(holders->shift().hasActiveShift());
    ticketOf(20);
    PaymentDialog* dialog = open();
    bool asked = false;
    whenModal<ShiftDialog>([&](ShiftDialog* shift) {
        // The shift dialog has to come up on its first tab and not in its start-of-day form.
        // Should it not appear at all, the flag stays false and the check after the key press
        // fails.
        asked = shift->initialTab() == 0 && !shift->startOfDay();
        shift->reject();
    });
    QTest::keyClick(dialog, Qt::Key_Return);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(sales().isEmpty());
    EXPECT_FALSE(dialog->state().isSubmitting);
    dialog->close();
}

TEST_F(PaymentDialogTest, AFailedReceiptGoesToTheRetryQueueWithTheAmberNotice)
{
    // A printer that does not answer, on a port below those the system hands out: the fake's
    // own port, once closed, may be given to a test running beside this one, which would take
    // the ticket.
    save([] {
        SettingsUpdate u;
        u.autoPrintReceiptAfterSale = true;
        u.printerPort = 1;
        return u;
    }());
    ticketOf(12);
    PaymentDialog* dialog = open();
    QTest::keyClick(dialog, Qt::Key_Return);
    ASSERT_EQ(sales().size(), 1);
    const QString ref = sales().first().localRef;
    EXPECT_EQ(noticeText(window.get()), QStringLiteral("Vente ") + ref + QStringLiteral(" enregistrée — Ticket placé en file de reprise."));
    // A job counts only if both the sale's reference and the type match, since the queue is shared
    // and may hold other jobs.
    const auto queuedFor = [ref] {
        for (const PrintJob& job : PrintQueueService::instance().jobs())
            if (job.order_ref.value_or(QString()) == ref && job.job_type == u"receipt")
                return true;
        return false;
    };
    KAVRI_WAIT_TRUE(queuedFor(), 5000);
}

// A printed ticket and a delivery slip the printer refused: the notice does not say the slip
// was printed, and the slip waits in the retry queue.
TEST_F(PaymentDialogTest, AFailedDeliverySlipIsToldAndQueuedBesideThePrintedTicket)
{
    save([] {
        SettingsUpdate u;
        u.autoPrintReceiptAfterSale = true;
        u.posOperatingMode = PosOperatingMode::restaurant; // deliveries are a restaurant's
        // With kitchen sending off, the ticket and the delivery slip are the two prints this sale
        // is expected to make.
        u.autoSendToKitchenOnPayment = false;
        return u;
    }());
    // The printer takes the ticket, then goes away before the slip.
    QObject::connect(&printer.server, &QTcpServer::newConnection, &printer, [this] { printer.server.close(); });
    ticketOf(80);
    cart().setDeliveryDetails(QStringLiteral("0600000000"), QStringLiteral("Rue 1"), QString(), QString(), 0);
    // The service type is what makes the ticket a delivery, and with it the slip is due; the
    // address alone would not do.
    cart().setTabServiceType(QStringLiteral("delivery"));
    PaymentDialog* dialog = open();
    QTest::keyClick(dialog, Qt::Key_Return);
    ASSERT_EQ(sales().size(), 1);
    const SaleOrder sale = sales().first();
    ASSERT_EQ(sale.orderType.value_or(QString()), QStringLiteral("delivery"));
    EXPECT_EQ(noticeText(window.get()).toStdString(),
              (QStringLiteral("Vente ") + sale.localRef + QStringLiteral(" enregistrée et ticket imprimé — Bon de livraison placé en file de reprise.")).toStdString());
    picture(window.get(), QStringLiteral("payment_delivery_slip_queued_notice"));
    const auto queued = [&](const QString& type) {
        for (const PrintJob& job : PrintQueueService::instance().jobs())
            if (job.order_ref.value_or(QString()) == sale.localRef && job.job_type == type)
                return true;
        return false;
    };
    KAVRI_WAIT_TRUE(queued(QStringLiteral("delivery")), 5000);
    // Closing a QTcpServer refuses new connections but leaves an accepted one open. The ticket
    // therefore went out in full, and only the slip ended up in the queue.
    EXPECT_FALSE(queued(QStringLiteral("receipt")));
}

// A failed ticket the queue could not keep either: the cashier is not told it will be reprinted.
TEST_F(PaymentDialogTest, AFailedTicketTheQueueRefusesIsNotSaidToBeQueued)
{
    save([] {
        SettingsUpdate u;
        u.autoPrintReceiptAfterSale = true;
        u.printerPort = 1; // nobody answers there
        return u;
    }());
    // The queue kept in the till's file, as at start-up, and that file refusing the job.
    PrintQueueService& queue = PrintQueueService::instance();
    queue.useDatabase(db);
    // The trigger makes each insert into the job table fail and leaves the other tables alone, so
    // the sale itself is still written.
    db.writer()->execute(QStringLiteral("CREATE TRIGGER refuse_jobs BEFORE INSERT ON print_jobs BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    // The queue is one instance for the process and now points at this test's database. The guard
    // gives it an in-memory store again even if an ASSERT ends the test early.
    const auto restore = qScopeGuard([this, &queue] {
        db.writer()->execute(QStringLiteral("DROP TRIGGER IF EXISTS refuse_jobs"));
        queue.setStore(new InMemoryPrintJobStore(&queue));
        queue.refresh();
    });
    ticketOf(12);
    PaymentDialog* dialog = open();
    QTest::keyClick(dialog, Qt::Key_Return);
    ASSERT_EQ(sales().size(), 1);
    const QString ref = sales().first().localRef;
    // Counted in the table itself, so the check does not depend on what the queue believes it
    // holds.
    EXPECT_EQ(db.writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM print_jobs WHERE order_ref = ?"), { ref }).toLongLong(), 0);
    EXPECT_EQ(noticeText(window.get()).toStdString(),
              (QStringLiteral("Vente ") + ref + QStringLiteral(" enregistrée — Ticket non imprimé, et il n'a pas pu être placé en file de reprise.")).toStdString());
    picture(window.get(), QStringLiteral("payment_receipt_lost_notice"));
}

// A paid order the kitchen never got: the sale stands, and the cashier is told which station
// went without it rather than reading that it was sent.
TEST_F(PaymentDialogTest, AKitchenOrderThatCouldNotBeStoredIsToldAfterThePaidSale)
{
    save([] {
        SettingsUpdate u;
        u.posOperatingMode = PosOperatingMode::restaurant;
        u.autoSendToKitchenOnPayment = true;
        // No kitchen ticket is printed, so the failure reported can only come from storing the
        // order.
        u.autoPrintKitchenTicketOnPayment = false;
        return u;
    }());
    ticketOf(45, 2);
    // Only kitchen orders are refused. The sale goes to other tables and must stand even though
    // this step fails.
    db.writer()->execute(QStringLiteral("CREATE TRIGGER refuse_kitchen BEFORE INSERT ON kitchen_orders BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    PaymentDialog* dialog = open();
    QTest::keyClick(dialog, Qt::Key_Return);
    db.writer()->execute(QStringLiteral("DROP TRIGGER refuse_kitchen"));
    ASSERT_EQ(sales().size(), 1);
    EXPECT_EQ(db.writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM kitchen_orders")).toLongLong(), 0);
    // The notice names the station and passes on the reason given by the database, here the text
    // raised by the trigger.
    EXPECT_EQ(noticeText(window.get()).toStdString(), (QStringLiteral("Vente ") + sales().first().localRef
                  + QStringLiteral(" enregistrée. Attention : commande non envoyée au poste Cuisine Chaude (disque plein)")).toStdString());
}

// Under Arabic the compact layout's points chip still reads "★ -1 234,00 DH", sign first and the
// thousands with their digits.
TEST_F(PaymentDialogTest, TheCompactPointsChipReadsLeftToRightUnderArabic)
{
    Customer fidele = customer(42, QStringLiteral("Nadia Fidèle"));
    db.writer()->execute(QStringLiteral("UPDATE customers SET loyalty_points = 20000 WHERE id = 42"));
    cart().selectCustomer(*db.people().getCustomerById(42));
    ticketOf(5000);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    // The layout direction belongs to the whole application. The destructor sets it back however
    // the test ends, so the tests after it are not mirrored.
    struct Restore {
        ~Restore() { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }
    } restore;
    window->setLayoutDirection(Qt::RightToLeft);
    // At 711 pixels the dialog is still compact, and the compact layout is the one that has the
    // points chip.
    window->resize(711, 700);
    PaymentDialog* compact = open();
    ASSERT_TRUE(compact->isCompactLayout());
    auto* chip = find<QPushButton>(compact, QStringLiteral("topLoyaltyChip"));
    ASSERT_TRUE(chip->isVisible());
    const QString shown = chip->text();
    // U+200E is the invisible left-to-right mark. Standing at both ends, it keeps the minus sign
    // and the groups of digits in order inside right-to-left text.
    EXPECT_TRUE(shown.startsWith(QChar(0x200E)) && shown.endsWith(QChar(0x200E))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("★ -"))) << shown.toStdString();
    // And the quick amounts: "5100 DH", not "DH 5100".
    for (QPushButton* button : compact->findChildren<QPushButton*>())
        if (button->isVisible() && button->text().contains(QStringLiteral(" DH")) && !button->text().contains(QStringLiteral("Exact"))) {
            EXPECT_TRUE(button->text().startsWith(QChar(0x200E))) << button->text().toStdString();
        }
    // The pad's "+10" keeps its sign in front.
    for (QPushButton* key : compact->findChildren<QPushButton*>(QStringLiteral("numpadKey_add10")))
        EXPECT_EQ(key->text(), QChar(0x200E) + QStringLiteral("+10") + QChar(0x200E));
    // And its digits read 7 8 9 from the left, as on the drawer's keypad.
    const auto left = [compact](const QString& key) {
        // More than one pad in the dialog can carry these key names, so the position is taken from
        // the one on show.
        for (QPushButton* b : compact->findChildren<QPushButton*>(QStringLiteral("numpadKey_") + key))
            if (b->isVisible())
                return b->mapTo(compact, QPoint()).x();
        // The ASSERT macros need a function that returns void, so inside this lambda the failure
        // is recorded with ADD_FAILURE and a dummy position is returned.
        ADD_FAILURE() << "no visible key " << key.toStdString();
        return 0;
    };
    EXPECT_LT(left(QStringLiteral("7")), left(QStringLiteral("8")));
    EXPECT_LT(left(QStringLiteral("8")), left(QStringLiteral("9")));
    // The erase key stays to the right of the 9, so the whole row is checked and not just its
    // digits.
    EXPECT_LT(left(QStringLiteral("9")), left(QStringLiteral("back")));
    picture(compact, QStringLiteral("payment_compact_arabic_points"));
    compact->close();
}

TEST_F(PaymentDialogTest, TheLayoutFollowsTheWindowWidth)
{
    ticketOf(84.5);
    window->resize(711, 700);
    PaymentDialog* compact = open();
    EXPECT_TRUE(compact->isCompactLayout());
    // The dialog is 32 pixels narrower than the window: 711 gives 679, which is compact, and one
    // pixel more gives 680, which is the wide layout.
    EXPECT_EQ(compact->width(), 679);
    EXPECT_EQ(find<QLabel>(compact, QStringLiteral("posDialogShellTitle"))->text(), QStringLiteral("Encaissement"));
    picture(compact, QStringLiteral("payment_compact_711"));
    compact->close();
    window->resize(712, 700);
    PaymentDialog* wide = open();
    EXPECT_FALSE(wide->isCompactLayout());
    EXPECT_EQ(wide->width(), 680);
    wide->close();
    window->resize(1200, 500);
    // The short layout goes by height: the window is wide enough here, but only 500 pixels high.
    PaymentDialog* low = open();
    EXPECT_TRUE(low->isShortLayout());
    picture(low, QStringLiteral("payment_short_1200x500"));
    low->close();
}

TEST_F(PaymentDialogTest, AnExpiredLotIsSoldOnlyWithASupervisorNamedInTheJournal)
{
    ticketOf(15, 1, 901);
    db.writer()->execute(QStringLiteral("UPDATE products SET track_lots = 1 WHERE id = 901"));
    // The lot on record has ten left and a date long past, so the sale cannot be refused for want
    // of stock, only for the date.
    db.writer()->execute(QStringLiteral("INSERT INTO product_lots (product_id, warehouse_id, lot_number, expiry_date, qty_remaining, created_at) "
                                         "VALUES (901, 1, 'L-2024-07', '2024-07-31', 10, '2024-01-01T00:00:00.000')"));
    PaymentDialog* dialog = open();
    // First time: the cashier cancels the override; nothing is sold.
    whenModal<CheckoutNoticeDialog>([](CheckoutNoticeDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("expiredLotDialog"));
        click(d, QStringLiteral("noticeCancel"));
    });
    QTest::keyClick(dialog, Qt::Key_Return);
    EXPECT_TRUE(sales().isEmpty());
    // A cancelled override is not an override, so the journal stays empty until a supervisor has
    // agreed.
    EXPECT_TRUE(db.audit().getAuditLogs(QStringLiteral("expired_lot_override")).isEmpty());

    whenModal<CheckoutNoticeDialog>([](CheckoutNoticeDialog* d) {
        picture(d, QStringLiteral("payment_expired_lot_dialog"));
        whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog* pin) { QTest::keyClicks(pin, QStringLiteral("4815")); });
        click(d, QStringLiteral("noticeConfirm"));
    });
    QTest::keyClick(dialog, Qt::Key_Return);
    ASSERT_EQ(sales().size(), 1);
    const QList<AuditLogEntry> entries = db.audit().getAuditLogs(QStringLiteral("expired_lot_override"));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().authorized_by.value_or(QString()), QStringLiteral("Karim"));
    // The entry is filed under the lot's number, while the article appears in the text, with the
    // date turned from 2024-07-31 into 31/07/2024.
    EXPECT_EQ(entries.first().entity_id.value_or(QString()), QStringLiteral("L-2024-07"));
    EXPECT_EQ(entries.first().details, QStringLiteral("Forçage vente lot périmé pour Article 901 (Lot L-2024-07), expiré le 31/07/2024"));
}

TEST_F(PaymentDialogTest, ClosingAfterAnUnrecordedApprovalIsConfirmedAndJournaled)
{
    FakeTerminal terminal;
    terminal.replies << "REP=00;AUTH=444222";
    useTerminal(terminal);
    save([] {
        SettingsUpdate u;
        u.preventNegativeInventory = true;
        return u;
    }());
    ASSERT_TRUE(cart().addProduct(product(602, 40, 5), 1));
    PaymentDialog* dialog = open();
    click(dialog, QStringLiteral("methodButton_card"));
    // Emptied after the dialog opened, so the card is approved and then the write refuses. That
    // leaves the approval without a sale, as this test needs.
    db.writer()->execute(QStringLiteral("UPDATE products SET stock_reel = 0 WHERE id = 602"));
    // Answers the stock refusal that follows the approval.
    whenModal<CheckoutNoticeDialog>([](CheckoutNoticeDialog* d) { click(d, QStringLiteral("noticeConfirm")); });
    QTest::keyClick(dialog, Qt::Key_Return);
    ASSERT_TRUE(sales().isEmpty());
    // Back to the checkout first, then closed for good.
    whenModal<CheckoutNoticeDialog>([](CheckoutNoticeDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("unrecordedCardDialog"));
        click(d, QStringLiteral("noticeCancel"));
    });
    // Escape asks before closing, because the customer's card has been charged. Cancelling the
    // question keeps the payment open.
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    whenModal<CheckoutNoticeDialog>([](CheckoutNoticeDialog* d) { click(d, QStringLiteral("noticeConfirm")); });
    QTest::keyClick(dialog, Qt::Key_Escape);
    KAVRI_WAIT_TRUE(!dialog->isVisible(), 5000);
    const QList<AuditLogEntry> entries = db.audit().getAuditLogs(QStringLiteral("tpe_unrecorded_approval"));
    // Escape was pressed twice but a single entry is written, by the close that was confirmed. It
    // is filed under the approval number.
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().entity_id.value_or(QString()), QStringLiteral("444222"));
}

// The receipt's print keeps the window live; with the lock due after the sale, a payment begun
// meanwhile would be left open under the lock, finished by whoever unlocks under their name.
TEST_F(PaymentDialogTest, NoPaymentStartsWhileTheSaleBeforeEndsWithTheLock)
{
    QTcpServer heldPrinter;
    // Port 0 lets the system choose a free port. The server listens but nothing reads from it or
    // answers, so the receipt's print stays pending for a while.
    ASSERT_TRUE(heldPrinter.listen(QHostAddress::LocalHost, 0));
    save([&] {
        SettingsUpdate u;
        u.autoPrintReceiptAfterSale = true;
        u.lockAfterSale = true;
        u.printerPort = heldPrinter.serverPort();
        return u;
    }());
    ticketOf(33);
    PaymentDialog* dialog = open();
    bool printing = false;
    // These would also stay null if the block below had not run, which is why the test asserts
    // that it did before it looks at them.
    PaymentDialog* opened = nullptr;
    CreditPaymentDialog* settlement = nullptr;
    QString refusal;
    // The receipt's printer is looked up on the window's thread while the sale's follow-ups wait
    // for the print: the next customer's ticket is rung and "Encaisser" pressed right then.
    PrinterSettings heldRoute;
    heldRoute.printerType = QStringLiteral("network");
    heldRoute.printerIp = QStringLiteral("127.0.0.1");
    heldRoute.printerPort = heldPrinter.serverPort();
    PrinterService::instance().setSettingsReader([&] {
        // The reader may be called several times, also by what this block sets off. It acts once,
        // and only when the sale is done and the lock is still to come.
        if (!printing && PaymentDialog::lockDueAfterSale()) {
            printing = true;
            ticketOf(20, 1, 502);
            // Returns null when the payment is refused. The notice is read right after it, before
            // the attempt to settle a credit can replace the text.
            opened = PaymentDialog::openFor(window.get());
            refusal = noticeText(window.get());
            settlement = CreditPaymentDialog::openFor(window.get());
            picture(window.get(), QStringLiteral("payment_refused_while_the_lock_is_due"));
        }
        // Each call gets the same route, so the print goes on as if nothing had happened during
        // the lookup.
        return heldRoute;
    });
    QTest::keyClick(dialog, Qt::Key_Return);
    ASSERT_EQ(sales().size(), 1);
    ASSERT_TRUE(printing);
    EXPECT_TRUE(auth->isLocked());
    EXPECT_EQ(opened, nullptr);
    EXPECT_EQ(settlement, nullptr);
    EXPECT_EQ(refusal, QStringLiteral("Ticket précédent en cours d'impression : la caisse va se verrouiller."));
    // Goes through the dialogs still attached to the window, in case one was created but not
    // returned.
    for (PaymentDialog* left : window->findChildren<PaymentDialog*>())
        EXPECT_FALSE(left->isVisible()) << "a payment left open under the lock";
    EXPECT_EQ(cart().items().size(), 1) << "the next ticket waits for whoever unlocks";
    // Once the lock is taken, the next payment opens as any other.
    ASSERT_FALSE(PaymentDialog::lockDueAfterSale());
}

TEST_F(PaymentDialogTest, WithPrintingOffThePreviewFollowsTheSaleThenTheLock)
{
    save([] {
        SettingsUpdate u;
        u.displayReceiptPrintDialog = true;
        u.lockAfterSale = true;
        return u;
    }());
    ticketOf(33);
    PaymentDialog* dialog = open();
    QString previewed;
    // The preview is modal and holds up the rest of the sale, so the state seen in here is the one
    // between the recording and the lock.
    whenModal<ReceiptPreviewDialog>([&](ReceiptPreviewDialog* preview) {
        previewed = preview->reference();
        EXPECT_FALSE(auth->isLocked()) << "the preview comes before the lock";
        click(preview, QStringLiteral("previewClose"));
    });
    QTest::keyClick(dialog, Qt::Key_Return);
    ASSERT_EQ(sales().size(), 1);
    EXPECT_EQ(previewed, sales().first().localRef);
    // The lock comes once the preview has been closed, within the same key press.
    EXPECT_TRUE(auth->isLocked());
}
