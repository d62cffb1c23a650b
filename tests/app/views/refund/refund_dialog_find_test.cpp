/*
 * Covers how the refund dialog gets its ticket: handed in, tapped in the recent list, searched by
 * reference, typed or scanned. Whichever way is used, the ticket ends up in the dialog state as
 * the selected order, with return quantities set to what can still be returned, and the labels and
 * buttons follow from there. A search that finds nothing clears that order and shows a banner
 * instead. Tickets are sold before the dialog opens, so the recent list has them to show. Some
 * tests also call the sales store directly, to create a credit note or to check that it refuses a
 * cancelled ticket.
 */
#include "refund_dialog_fixture.h"

#include <QListView>

#include "core/hardware/barcode_scanner_service.h"
#include "views/refund/refund_lines_model.h"

namespace {

// Gives an empty string when the banner is absent or hidden, so an empty result means that the
// user sees no message, even if the label still holds text.
QString bannerText(QWidget* dialog)
{
    auto* banner = named<QLabel>(dialog, QStringLiteral("refundErrorBanner"));
    return banner && banner->isVisible() ? TestSupport::shownText(banner->text()) : QString();
}

} // namespace

TEST_F(RefundDialogTest, OpenedOnATicketItShowsEveryLineSelectedAndTheFieldHoldsItsReference)
{
    CartItem::Init discounted;
    // 10 % off the 120 DH phone gives the 108 used in the total below.
    discounted.discountPercent = 10;
    const SaleOrder sale = sell(QStringLiteral("TK-2026-000101"), { CartItem(phone, 2, discounted), CartItem(cover, 1) });
    open(sale);
    ASSERT_TRUE(state().selectedOrder());
    EXPECT_EQ(state().returnQty(0), 2);
    EXPECT_EQ(state().returnQty(1), 1);
    EXPECT_EQ(searchField()->text(), QStringLiteral("TK-2026-000101"));
    // Focused with its text selected: the next scan or keystroke replaces it.
    KAVRI_WAIT_TRUE(searchField()->hasFocus() && searchField()->selectedText() == QStringLiteral("TK-2026-000101"), 5000);
    // The badge counts lines, 2 here, while the summary caption counts units: 2 phones and 1 cover
    // make 3.
    EXPECT_EQ(labelText(dialog.get(), QStringLiteral("refundSelectedBadge")), QStringLiteral("2 sélectionné(s)"));
    EXPECT_EQ(labelText(dialog.get(), QStringLiteral("refundTicketPayment")), QStringLiteral("Règlement : ESPÈCES"));
    // Line discounts applied: 2 x 108 + 30.
    EXPECT_EQ(labelText(dialog.get(), QStringLiteral("refundSummaryAmount")), QStringLiteral("-246,00 DH"));
    EXPECT_EQ(labelText(dialog.get(), QStringLiteral("refundSummaryCaption")), QStringLiteral("3 article(s) retourné(s) • TOTAL À REMBOURSER"));
    // The first ticket opens with the destination switch off: every line set aside.
    EXPECT_FALSE(state().restockOf(0));
    EXPECT_EQ(labelText(dialog.get(), QStringLiteral("refundDestinationTitle")),
              QStringLiteral("DESTINATION : ARTICLE HORS STOCK / RETOUR FOURNISSEUR (SAV)"));
    picture(dialog.get(), QStringLiteral("refund_dialog_ticket_loaded"));

    // Minus, the row itself and the check box act on their line only.
    tap(RefundLinesView::Area::minus, 0);
    EXPECT_EQ(state().returnQty(0), 1);
    // A tap on the row drops the whole line to 0, and the check box brings it back to its full
    // quantity of 1.
    tap(RefundLinesView::Area::row, 1);
    EXPECT_EQ(state().returnQty(1), 0);
    tap(RefundLinesView::Area::checkBox, 1);
    EXPECT_EQ(state().returnQty(1), 1);
    tap(RefundLinesView::Area::restockChip, 0);
    EXPECT_TRUE(state().restockOf(0));
    EXPECT_FALSE(state().restockOf(1));
    EXPECT_EQ(labelText(dialog.get(), QStringLiteral("refundDestinationTitle")), QStringLiteral("DESTINATION : REMISE EN STOCK MAGASIN (INTACT)"));
    QTest::mouseClick(named<QPushButton>(dialog.get(), QStringLiteral("refundSelectNone")), Qt::LeftButton);
    // With every quantity at 0 there is nothing to refund, so validation is blocked.
    EXPECT_FALSE(validateButton()->isEnabled());
    EXPECT_EQ(labelText(dialog.get(), QStringLiteral("refundSummaryAmount")), QStringLiteral("0,00 DH"));
}

TEST_F(RefundDialogTest, TheRecentListOffersSalesOnlyAndATapLoadsTheTicket)
{
    // The last argument is the ticket's age in minutes: 30 here and 10 for the next one, which
    // therefore comes first in the list.
    sell(QStringLiteral("TK-2026-000201"), { CartItem(phone, 1) }, PaymentMethodType::cash, 0, QStringLiteral("Yasmine Alaoui"), 30);
    const SaleOrder newest = sell(QStringLiteral("TK-2026-000202"), { CartItem(cover, 3), CartItem(phone, 1) }, PaymentMethodType::card, 0,
                                  QStringLiteral("Karim Benali"), 10);
    // The credit note is stored next to the sales, yet the list below still counts 2. It also uses
    // up one of the three covers.
    db().sales().createRefundSale(newest, { CartItem(cover, 1) }, 30, QStringLiteral("x"), QStringLiteral("cash"), QStringLiteral("Sara"), true);
    open();
    auto* list = named<QListView>(dialog.get(), QStringLiteral("refundRecentList"));
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("TK-2026-000202"));
    EXPECT_EQ(labelText(dialog.get(), QStringLiteral("refundRecentCount")),
              QStringLiteral("Tickets récents — Cliquez sur un ticket ou scannez le code-barres du reçu client (2)"));
    EXPECT_TRUE(searchField()->hasFocus());
    picture(dialog.get(), QStringLiteral("refund_dialog_empty_state_recent_tickets"));

    // Typing filters the list.
    QTest::keyClicks(searchField(), QStringLiteral("yasm"));
    // The filter looks at the customer's name too and ignores case: "yasm" finds Yasmine Alaoui,
    // whose reference does not contain it.
    EXPECT_EQ(list->model()->rowCount(), 1);
    searchField()->clear();
    QTest::keyClicks(searchField(), QStringLiteral("k"));
    QTest::keyClick(searchField(), Qt::Key_Backspace);
    // Deleting the last character brings the full list back, without a new search.
    ASSERT_EQ(list->model()->rowCount(), 2);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    ASSERT_TRUE(state().selectedOrder());
    EXPECT_EQ(state().selectedOrder()->localRef, QStringLiteral("TK-2026-000202"));
    // One of the three covers was refunded already: two are left, and no more can be chosen.
    EXPECT_EQ(state().returnQty(0), 2);
    EXPECT_FALSE(lines()->model()->index(0, 0).data(RefundLinesModel::CanPlusRole).toBool());
    // One tap deselects the line and the next selects it again; it returns to the 2 still
    // refundable, not to the 3 sold.
    tap(RefundLinesView::Area::row, 0);
    tap(RefundLinesView::Area::row, 0);
    EXPECT_EQ(state().returnQty(0), 2);
}

// A cancelled ticket already gave its goods and money back: the recent list does not offer it,
// a scan of it does not find it there, and the write refuses it if it was loaded before.
TEST_F(RefundDialogTest, ACancelledTicketIsNeitherOfferedNorRefunded)
{
    const SaleOrder kept = sell(QStringLiteral("TK-2026-000211"), { CartItem(phone, 1) });
    const SaleOrder cancelled = sell(QStringLiteral("TK-2026-000212"), { CartItem(cover, 1) });
    ASSERT_TRUE(db().sales().deleteSale(cancelled.id, true));
    open();
    auto* list = named<QListView>(dialog.get(), QStringLiteral("refundRecentList"));
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), kept.localRef);
    dialog->handleScan(cancelled.localRef);
    EXPECT_FALSE(state().selectedOrder());

    RefundChoices choices;
    choices.refuseBeyondSold = true;
    try {
        // The store is called directly because the dialog would not load this ticket. The order
        // passed in was copied before the cancellation, so the refusal has to come from what the
        // database holds now.
        db().sales().createRefundSale(cancelled, { CartItem(cover, 1) }, 30, QStringLiteral("x"), QStringLiteral("cash"), QStringLiteral("Sara"), true, choices);
        // Reached if nothing was thrown. Without it a refund that went through would skip the
        // message check unnoticed.
        FAIL() << "a cancelled ticket was refunded";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Retour refusé : le ticket TK-2026-000212 a été annulé."));
    }
    // The refusal must also leave no credit note behind.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sales WHERE local_ref LIKE 'AV-%'")).toInt(), 0);
}

TEST_F(RefundDialogTest, ASearchFindsByReferenceOrBarcodeAndAMissDropsTheTicketShown)
{
    // Three days old, so the 41 newer tickets below push it out of the recent list.
    const SaleOrder sale = sell(QStringLiteral("TK-2026-000301"), { CartItem(phone, 1) }, PaymentMethodType::cash, 0, QStringLiteral("Client comptoir"), 60 * 24 * 3);
    // Far beyond the recent tickets: the database is asked.
    for (int i = 0; i < 41; ++i)
        sell(QStringLiteral("TK-2026-0004%1").arg(i, 2, 10, QLatin1Char('0')), { CartItem(cover, 1) });
    open();
    searchField()->setText(QStringLiteral("TK-2026-000301"));
    QTest::keyClick(searchField(), Qt::Key_Return);
    ASSERT_TRUE(state().selectedOrder()) << bannerText(dialog.get()).toStdString();
    EXPECT_EQ(state().selectedOrder()->id, sale.id);
    EXPECT_TRUE(bannerText(dialog.get()).isEmpty());

    // A scan typed through an AZERTY layout: the message gives the decoded text, then the typed one.
    searchField()->setText(QStringLiteral("à&é\"'(-è_çà"));
    QTest::mouseClick(named<QPushButton>(dialog.get(), QStringLiteral("refundSearchButton")), Qt::LeftButton);
    // The ticket found just before is dropped, so a refund cannot be validated on it while the
    // banner reports a miss.
    EXPECT_FALSE(state().selectedOrder());
    // Here à is 0, & is 1, é is 2 and so on, which decodes to 01234567890. Only the end of the
    // banner is compared, leaving room for what comes before the message.
    EXPECT_TRUE(bannerText(dialog.get()).endsWith(
        QStringLiteral("Aucun ticket trouvé avec le code-barres / référence \"01234567890 (à&é\"'(-è_çà)\".")))
        << bannerText(dialog.get()).toStdString();
    picture(dialog.get(), QStringLiteral("refund_dialog_ticket_not_found"));
    // Typing again clears the banner.
    QTest::keyClick(searchField(), Qt::Key_Backspace);
    EXPECT_TRUE(bannerText(dialog.get()).isEmpty());

    // A credit note's reference leads back to the ticket it refunded.
    const SaleOrder credit = db().sales().createRefundSale(sale, { CartItem(phone, 1) }, 120, QStringLiteral("x"), QStringLiteral("cash"),
                                                            QStringLiteral("Sara"), true);
    dialog->searchTicket(credit.localRef);
    ASSERT_TRUE(state().selectedOrder());
    EXPECT_EQ(state().selectedOrder()->id, sale.id);
    // The single phone sold is already on the credit note: 1 - 1 = 0 left to return.
    EXPECT_EQ(state().returnQty(0), 0);
}

TEST_F(RefundDialogTest, OpenedWithAReferenceItSearchesItOnceShownAndTypingATicketStartsTheAutoSearch)
{
    sell(QStringLiteral("TK-2026-000501"), { CartItem(phone, 1) });
    sell(QStringLiteral("TK-2026-000502"), { CartItem(cover, 2) });
    window->show();
    // Built by hand instead of through open(), so that the state can be checked between
    // construction and show().
    dialog = std::make_unique<RefundDialog>(std::nullopt, QStringLiteral("TK-2026-000501"), window.get());
    // The constructor only keeps the reference; the search runs once the dialog is shown, hence
    // the wait below.
    EXPECT_FALSE(dialog->state().selectedOrder());
    dialog->show();
    KAVRI_WAIT_TRUE(dialog->state().selectedOrder().has_value(), 5000);
    EXPECT_EQ(state().selectedOrder()->localRef, QStringLiteral("TK-2026-000501"));

    // A ticket-like text loads without a tap.
    searchField()->clear();
    QTest::keyClicks(searchField(), QStringLiteral("TK-2026-000502"));
    // The first ticket may still be selected while the keys come in, so the wait compares the
    // reference and not just the presence of an order.
    KAVRI_WAIT_TRUE(state().selectedOrder() && state().selectedOrder()->localRef == QStringLiteral("TK-2026-000502"), 5000);
    // Half-typed references must not leave a "not found" message behind.
    EXPECT_TRUE(bannerText(dialog.get()).isEmpty());
}

TEST_F(RefundDialogTest, ScansGoToTheDialogWhileItIsOpenAndTheFlagFollowsIt)
{
    sell(QStringLiteral("TK-2026-000601"), { CartItem(phone, 1) });
    // The flag is shared by the whole process, so this also needs earlier tests to have destroyed
    // their dialogs.
    EXPECT_FALSE(RefundDialog::isOpen());
    open();
    EXPECT_TRUE(RefundDialog::isOpen());
    // Calls the handler registered with the scanner service, as a real scan would, without going
    // through the search field or its focus.
    BarcodeScannerService::instance().onBarcodeScanned()(QStringLiteral("TK-2026-000601"));
    ASSERT_TRUE(state().selectedOrder());
    // Destroying the dialog is what lowers the flag here; it is not closed beforehand.
    dialog.reset();
    EXPECT_FALSE(RefundDialog::isOpen());
}
