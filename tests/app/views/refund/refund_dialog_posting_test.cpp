/*
 * Runs whole refunds through the dialog and checks what they leave behind: credit note, stock,
 * shift totals, customer balance, voucher, audit log and printed bytes. The usual path is sell(),
 * open(), a few choices, then validate(); a stored refund fills refundTicket(), a refused one
 * leaves it empty. Failures are provoked with SQL triggers or a competing refund written once the
 * dialog is open. Callbacks for modal dialogs are registered before validate(), because the modal
 * appears while validate() is still waiting.
 */
#include "refund_dialog_fixture.h"

#include <QClipboard>
#include <QGuiApplication>

#include "core/database/people_store.h"
#include "log_capture.h"
#include "providers/shift_provider.h"
#include "views/refund/refund_footer.h"
#include "views/refund/refund_voucher_card.h"

// Follows one ticket through three dialogs. It holds 2 phones at 120 and 1 cover at 30; the first
// return takes one phone, the second the remaining phone and the cover, and the third finds
// nothing. The same sale object is passed each time, so what is left has to come from the refunds
// already stored.
TEST_F(RefundDialogTest, ACashReturnPutsTheArticlesBackPaysFromTheDrawerPrintsAndASecondReturnTakesOnlyWhatIsLeft)
{
    openShift();
    const SaleOrder sale = sell(QStringLiteral("TK-2026-000701"), { CartItem(phone, 2), CartItem(cover, 1) });
    const double phoneStock = stockOf(1);
    open(sale);
    // Returned goods are set aside by default, so the switch is needed for the stock to rise.
    QTest::mouseClick(named<QWidget>(dialog.get(), QStringLiteral("refundRestockSwitch")), Qt::LeftButton);
    ASSERT_TRUE(state().restockToStock());
    // Lines start fully selected: minus takes the phones from 2 to 1, and tapping the cover's row
    // drops it, leaving 1 x 120.
    tap(RefundLinesView::Area::minus, 0);
    tap(RefundLinesView::Area::row, 1);
    ASSERT_EQ(state().totalRefundAmount(), 120);
    validate();

    // The dialog is hidden after success but not destroyed, so its ticket can still be read.
    ASSERT_TRUE(dialog->refundTicket());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->refundTicket()->localRef, QStringLiteral("AV-TK-2026-000701"));
    EXPECT_EQ(notice(), QStringLiteral("Avoir AV-TK-2026-000701 validé avec succès (120,00 DH — stock mis à jour) !"));
    EXPECT_DOUBLE_EQ(stockOf(1), phoneStock + 1);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT cash_out FROM shifts WHERE id = 'shift-1'")).toDouble(), 120);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT total_ttc FROM sales WHERE local_ref = 'AV-TK-2026-000701'")).toDouble(), -120);
    // Exactly one audit row is expected; any other logged action would lengthen the joined text.
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(action, ',') FROM (SELECT action FROM audit_logs ORDER BY rowid)")).toString(), QStringLiteral("refund"));
    // The ticket reaches the fake printer over a socket, possibly after the posting has ended,
    // hence the wait.
    KAVRI_WAIT_TRUE(printer->bytes.contains("TICKET D'AVOIR"), 20000);
    EXPECT_TRUE(printer->bytes.contains("TK-2026-000701"));

    // The second dialog on the same ticket offers only the phone left and the cover; the
    // phone's plus stops at 1.
    open(sale);
    EXPECT_EQ(state().returnQty(0), 1);
    EXPECT_EQ(state().returnQty(1), 1);
    tap(RefundLinesView::Area::plus, 0);
    EXPECT_EQ(state().returnQty(0), 1);
    validate();
    // The first credit note has no suffix; the next one on the same ticket takes -R2, which keeps
    // the refs distinct.
    EXPECT_EQ(dialog->refundTicket()->localRef, QStringLiteral("AV-TK-2026-000701-R2"));
    // A third one has nothing left to give back.
    open(sale);
    EXPECT_EQ(state().totalRefundAmount(), 0);
    EXPECT_FALSE(validateButton()->isEnabled());
}

// The refund stored, figures that cannot be read again after it are no failed refund: the
// dialog closes on its ticket and its notice as always.
TEST_F(RefundDialogTest, AStoredRefundStandsWhenTheShiftReadAfterItFails)
{
    openShift();
    // The provider must hold the shift, so that there are shift figures to read again after the
    // refund.
    holders->shift().loadActiveShift();
    ASSERT_TRUE(holders->shift().hasActiveShift());
    const SaleOrder sale = sell(QStringLiteral("TK-2026-000751"), { CartItem(cover, 1) });
    open(sale);
    // Fires only for a negative total, that is for the credit note, and puts text in a numeric
    // field of the shift. The refund itself is stored normally; it is the later read of the shift
    // that fails. The original sale was inserted before the trigger existed.
    db().writer()->execute(QStringLiteral("CREATE TRIGGER spoil_after_refund AFTER INSERT ON sales WHEN NEW.total_ttc < 0 BEGIN "
                                          "UPDATE shifts SET total_tips = 'x' WHERE id = 'shift-1'; END"));
    LogCapture log;
    EXPECT_NO_THROW(validate());

    ASSERT_TRUE(dialog->refundTicket());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(notice(), QStringLiteral("Avoir AV-TK-2026-000751 validé ! Article(s) conservé(s) HORS STOCK pour suivi SAV Fournisseur."));
    // The pattern would also match a -R2 credit note, so a count of 1 shows that the refund was
    // not posted twice.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sales WHERE local_ref LIKE 'AV-TK-2026-000751%'")).toInt(), 1);
    // The read failure is not shown to the cashier, but it has to leave a trace in the log that
    // names the field.
    EXPECT_TRUE(log.joined().contains(QStringLiteral("total_tips"))) << log.joined().toStdString();
    KAVRI_WAIT_TRUE(printer->bytes.contains("TICKET D'AVOIR"), 20000);
}

// Leaves the destination switch untouched: the phone is refunded, the stock figure stays as it was
// after the sale, and the return row records that nothing was restocked. No shift is open here,
// and the refund still goes through.
TEST_F(RefundDialogTest, AReturnSetAsideKeepsTheStockAndSaysSo)
{
    const SaleOrder sale = sell(QStringLiteral("TK-2026-000801"), { CartItem(phone, 1) });
    const double before = stockOf(1);
    open(sale);
    validate();
    ASSERT_TRUE(dialog->refundTicket());
    EXPECT_EQ(notice(), QStringLiteral("Avoir AV-TK-2026-000801 validé ! Article(s) conservé(s) HORS STOCK pour suivi SAV Fournisseur."));
    EXPECT_DOUBLE_EQ(stockOf(1), before);
    EXPECT_EQ(scalar(QStringLiteral("SELECT is_restocked FROM product_returns WHERE original_ticket_ref = 'TK-2026-000801'")).toInt(), 0);
}

// Refunds a 30 cover three times, each time with the method it was sold with, and checks that the
// credit note carries -30 in that method's own column. A fourth ticket, paid in cash, is then
// refused a refund onto the customer's account.
TEST_F(RefundDialogTest, EachRefundMethodIsStoredWithItsEffect)
{
    openShift();
    db().writer()->execute(QStringLiteral("INSERT INTO customers (id, name, is_particulier, outstanding_balance) VALUES (7, 'Karim', 1, 200)"));
    struct Case {
        const char* method;
        PaymentMethodType sold;
        PaymentMethodType stored;
        const char* column;
    };
    // Credit has to stay last: the balance checked after the loop is the one read in the final
    // turn.
    const QList<Case> cases = { { "cash", PaymentMethodType::cash, PaymentMethodType::cash, "cash_amount" },
                                { "card", PaymentMethodType::card, PaymentMethodType::card, "card_amount" },
                                { "credit", PaymentMethodType::credit, PaymentMethodType::credit, "credit_amount" } };
    int n = 0;
    double owedBeforeCreditRefund = 0;
    for (const Case& c : cases) {
        const QString ref = QStringLiteral("TK-2026-00090%1").arg(++n);
        const SaleOrder sale = sell(ref, { CartItem(cover, 1) }, c.sold, 7, QStringLiteral("Karim"));
        // Read after the sale and before the refund, so the balance already includes the 30 just
        // sold on credit in the last case.
        owedBeforeCreditRefund = scalar(QStringLiteral("SELECT outstanding_balance FROM customers WHERE id = 7")).toDouble();
        open(sale);
        setMethod(QString::fromLatin1(c.method));
        validate();
        ASSERT_TRUE(dialog->refundTicket()) << c.method;
        EXPECT_EQ(dialog->refundTicket()->paymentMethod, c.stored) << c.method;
        // A column name cannot be bound as a parameter, so it is inserted into the SQL text; the
        // ref is bound.
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT %1 FROM sales WHERE local_ref = ?").arg(QString::fromLatin1(c.column)), { QStringLiteral("AV-") + ref })
                             .toDouble(),
                         -30)
            << c.method;
    }
    // Three refunds of 30 were made, yet each shift total holds only 30: the cash refund alone
    // leaves the drawer, and the card refund alone counts as a card refund.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT cash_out FROM shifts WHERE id = 'shift-1'")).toDouble(), 30);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT total_card_refunds FROM shifts WHERE id = 'shift-1'")).toDouble(), 30);
    // The credit sale was refunded onto the account it was left on.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT outstanding_balance FROM customers WHERE id = 7")).toDouble(), owedBeforeCreditRefund - 30);

    // A ticket paid in cash owes the account nothing: refunded there, the customer would get nothing.
    const SaleOrder paidInCash = sell(QStringLiteral("TK-2026-000909"), { CartItem(cover, 1) }, PaymentMethodType::cash, 7, QStringLiteral("Karim"));
    open(paidInCash);
    setMethod(QStringLiteral("credit"));
    validate();
    EXPECT_FALSE(dialog->refundTicket());
    // The refusal is read from the dialog, which is where the cashier can pick another method.
    EXPECT_EQ(CartViews::currentNoticeText(dialog.get()),
              QStringLiteral("Ce ticket n'a pas été payé à crédit : choisissez Espèces, Bon d'Avoir ou Re-crédit CB / TPE."));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sales WHERE local_ref LIKE 'AV-TK-2026-000909%'")).toInt(), 0);
}

// Follows a voucher from issue to cancellation: 2 covers at 30 give a voucher of 60, shown on a
// modal card and copied to the clipboard, printed only on request, and made worthless once its
// credit note is deleted.
TEST_F(RefundDialogTest, AVoucherReturnIssuesTheVoucherShowsItsCardAndPrintsOnlyWhenAsked)
{
    const SaleOrder sale = sell(QStringLiteral("TK-2026-001001"), { CartItem(cover, 2) }, PaymentMethodType::cash, 0, QStringLiteral("Nadia"));
    open(sale);
    setMethod(QStringLiteral("voucher"));
    EXPECT_TRUE(validateButton()->text().endsWith(QStringLiteral("ÉMETTRE BON D'AVOIR")));
    bool seen = false;
    // Starts at -1 so that a callback that never ran cannot pass for a count of 0 jobs.
    int jobsAtCard = -1;
    QString code;
    whenModal<RefundVoucherCard>([&](RefundVoucherCard* card) {
        code = labelText(card, QStringLiteral("refundVoucherCode"));
        // A connection waiting to be accepted counts as a job too; otherwise a print already on
        // its way would be missed.
        jobsAtCard = printer->jobs + int(printer->server.hasPendingConnections());
        EXPECT_EQ(labelText(card, QStringLiteral("refundVoucherAmount")), QStringLiteral("60,00 DH"));
        EXPECT_EQ(labelText(card, QStringLiteral("refundVoucherValidity")),
                  QStringLiteral("Valable jusqu'au ") + QDate::currentDate().addDays(180).toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" • Nadia"));
        picture(card, QStringLiteral("refund_dialog_voucher_card"));
        QTest::mouseClick(named<QPushButton>(card, QStringLiteral("refundVoucherPrint")), Qt::LeftButton);
    }, &seen);
    validate();
    ASSERT_TRUE(seen);
    EXPECT_EQ(jobsAtCard, 0);
    ASSERT_TRUE(code.startsWith(QStringLiteral("AVO-")));
    // The prefix AVO- takes 4 characters, which leaves 8 for the rest of the code.
    EXPECT_EQ(code.size(), 12);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), code);
    const std::optional<StoreVoucher> voucher = db().sales().getStoreVoucherByCode(code);
    ASSERT_TRUE(voucher);
    EXPECT_DOUBLE_EQ(voucher->original_amount, 60);
    EXPECT_EQ(voucher->source_sale_ref, QStringLiteral("TK-2026-001001"));
    EXPECT_EQ(notice(), QStringLiteral("Bon d'avoir ") + code + QStringLiteral(" émis (60,00 DH) !"));
    // The order matters here: the voucher's audit row comes before the refund's.
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(action, ',') FROM (SELECT action FROM audit_logs ORDER BY rowid)")).toString(),
              QStringLiteral("voucher_issue,refund"));
    KAVRI_WAIT_TRUE(printer->bytes.contains(QStringLiteral("BON D'AVOIR %1").arg(code).toLatin1()), 20000);

    // The credit note names its voucher: cancelling the credit note takes the unspent voucher
    // back with it, or the customer would keep a voucher for goods the ticket offers again.
    ASSERT_TRUE(dialog->refundTicket());
    EXPECT_EQ(scalar(QStringLiteral("SELECT voucher_code FROM sales WHERE id = ?"), {dialog->refundTicket()->id}).toString(), code);
    ASSERT_TRUE(db().sales().deleteSale(dialog->refundTicket()->id, false));
    // The voucher's row survives the cancellation and can still be looked up, but with 0
    // remaining, so even a redemption of 10 is refused.
    const std::optional<StoreVoucher> voided = db().sales().getStoreVoucherByCode(code);
    ASSERT_TRUE(voided);
    EXPECT_FALSE(voided->isRedeemable());
    EXPECT_DOUBLE_EQ(voided->remaining_amount, 0);
    EXPECT_FALSE(db().sales().redeemStoreVoucher(code, QStringLiteral("later"), 10));
}

// A voucher that cannot be issued once the refund is stored is told: the refund stands, once,
// and the cashier knows the customer has no voucher yet.
TEST_F(RefundDialogTest, AVoucherThatCannotBeIssuedIsToldAndTheRefundStandsOnce)
{
    const SaleOrder sale = sell(QStringLiteral("TK-2026-001002"), { CartItem(cover, 1) }, PaymentMethodType::cash, 0, QStringLiteral("Nadia"));
    open(sale);
    setMethod(QStringLiteral("voucher"));
    // Makes every insert into the voucher table fail with a recognisable message, which the notice
    // must then repeat. The credit note goes into another table and is not affected.
    db().writer()->execute(QStringLiteral("CREATE TRIGGER refuse_voucher BEFORE INSERT ON store_vouchers BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    EXPECT_NO_THROW(validate());

    ASSERT_TRUE(dialog->refundTicket());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(notice().startsWith(QStringLiteral("Retour AV-TK-2026-001002 enregistré. Attention : bon d'avoir non émis ("))) << notice().toStdString();
    EXPECT_TRUE(notice().contains(QStringLiteral("disque plein"))) << notice().toStdString();
    // One credit note and no voucher: the failure neither undoes the refund nor makes it run a
    // second time.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sales WHERE local_ref LIKE 'AV-TK-2026-001002%'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM store_vouchers")).toInt(), 0);
}

// The dialog reads the remaining quantity when it opens, so a refund stored afterwards leaves it
// offering a phone that is already returned. Posting has to check again against the database.
TEST_F(RefundDialogTest, ARefundPostedElsewhereMeanwhileIsCheckedAtPostingAndNothingMoreIsWritten)
{
    const SaleOrder sale = sell(QStringLiteral("TK-2026-001101"), { CartItem(phone, 1) });
    open(sale);
    ASSERT_EQ(state().returnQty(0), 1);
    // Another station refunds the phone while this dialog is open.
    db().sales().createRefundSale(sale, { CartItem(phone, 1) }, 120, QStringLiteral("x"), QStringLiteral("cash"), QStringLiteral("Sara"), true);
    validate();
    EXPECT_FALSE(dialog->refundTicket());
    EXPECT_TRUE(dialog->isVisible());
    const QString shown = CartViews::currentNoticeText(dialog.get());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Erreur retour: Retour refusé : « Smartphone Atlas X »"))) << shown.toStdString();
    // The one credit note found is the competing refund; the dialog has added none.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sales WHERE local_ref LIKE 'AV-TK-2026-001101%'")).toInt(), 1);
    picture(dialog.get(), QStringLiteral("refund_dialog_refused_already_refunded"));
}

// The discounted phone refunded first, the dialog offers the other phone at its full price, and
// the discounted one is not given back a second time in the other's name.
TEST_F(RefundDialogTest, AnEarlierRefundOfTheDiscountedUnitLeavesTheFullPricedOneOnOffer)
{
    CartItem::Init half;
    half.discountPercent = 50;
    const SaleOrder sale = sell(QStringLiteral("TK-2026-001151"), { CartItem(phone, 1), CartItem(phone, 1, half) });
    CartItem::Init back;
    // The earlier refund carries a set price of 60, not a discount. As 120 less 50% is also 60, it
    // is matched to the second line, and the first stays on offer at 120.
    back.customUnitPriceTtc = 60;
    db().sales().createRefundSale(sale, { CartItem(phone, 1, back) }, 60, QStringLiteral("x"), QStringLiteral("cash"), QStringLiteral("Sara"), true);
    open(sale);
    EXPECT_EQ(state().returnQty(0), 1);
    EXPECT_EQ(state().returnQty(1), 0);
    EXPECT_DOUBLE_EQ(state().totalRefundAmount(), 120);
    validate();
    ASSERT_TRUE(dialog->refundTicket());
    EXPECT_DOUBLE_EQ(dialog->refundTicket()->totalTtc, -120);
}

// A cashier's validation brings up the supervisor dialog, and Escape there counts as a refusal: no
// credit note is written, and the refund dialog stays open with its button enabled for another
// try.
TEST_F(RefundDialogTest, WithoutTheRightTheSupervisorIsAskedAndARefusalWritesNothing)
{
    // SetUp logged in the admin, for whom the other tests validate without handling any supervisor
    // dialog.
    people.auth->logout();
    login(QStringLiteral("cashier"), QStringLiteral("2580"));
    const SaleOrder sale = sell(QStringLiteral("TK-2026-001201"), { CartItem(cover, 1) });
    open(sale);
    bool seen = false;
    QString title;
    whenModal<SupervisorAuthDialog>([&](SupervisorAuthDialog* d) {
        title = labelText(d, QStringLiteral("titleLabel"));
        QTest::keyClick(d, Qt::Key_Escape);
    }, &seen);
    validate();
    EXPECT_TRUE(seen);
    EXPECT_EQ(title, QStringLiteral("VALIDATION RETOUR & AVOIR"));
    EXPECT_FALSE(dialog->refundTicket());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sales WHERE local_ref LIKE 'AV-%'")).toInt(), 0);
    EXPECT_TRUE(validateButton()->isEnabled());
}

TEST_F(RefundDialogTest, TheFooterStandsOnOneRowFrom980PixelsAndAScreenOfAPhoneScrolls)
{
    const SaleOrder sale = sell(QStringLiteral("TK-2026-001301"), { CartItem(phone, 1), CartItem(cover, 2) });
    open(sale, std::nullopt, QSize(1280, 800));
    auto* footer = named<RefundFooter>(dialog.get(), QStringLiteral("refundFooter"));
    // The footer is resized directly, without the window, to test both sides of the limit: 980 is
    // still wide, 979 is not.
    footer->resize(980, footer->height());
    EXPECT_TRUE(footer->isWide());
    footer->resize(979, footer->height());
    EXPECT_FALSE(footer->isWide());
    open(sale, std::nullopt, QSize(800, 600));
    picture(dialog.get(), QStringLiteral("refund_dialog_narrow_window"));
    // Looked up again because the earlier footer pointer belonged to the dialog that the second
    // open() destroyed.
    EXPECT_FALSE(named<RefundFooter>(dialog.get(), QStringLiteral("refundFooter"))->isWide());
}
