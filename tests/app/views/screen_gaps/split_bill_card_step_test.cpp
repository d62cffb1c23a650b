/*
 * Checks the card step of a split bill, in its wording and in what a refusal leaves behind. The
 * first test compares two terminal wait dialogs that are never shown, one with the partial payment
 * texts. The second points the preferences at a fake terminal on the loopback address, pays one
 * share by card, and checks from inside the modal wait that the refusal is displayed. Afterwards
 * no sale may exist and the cart must keep its lines.
 */
#include "test_support.h"

#include <QLabel>
#include <QPushButton>

#include "../widgets/cart_panel_fixture.h"
#include "core/database/sales_store.h"
#include "core/platform/preference_store.h"
#include "loopback_devices.h"
#include "views/restaurant/split_bill_dialog.h"
#include "views/widgets/payment/tpe_wait_dialog.h"

namespace {

class SplitBillCardStepTest : public CartViewTest {
protected:
    // The preference store is a shared instance that outlives the test, so the mode goes back to
    // manual; left on network, it would carry over into later tests.
    void TearDown() override
    {
        PreferenceStore::instance().setString(QStringLiteral("tpe_mode"), QStringLiteral("manual"));
        CartViewTest::TearDown();
    }
};

TEST_F(SplitBillCardStepTest, ThePartialWaitSaysItsOwnWordsAndTheCheckoutKeepsItsOwn)
{
    window->show();
    TpeWaitDialog checkout(TpeMode::network, 57.5, window.get());
    TpeWaitDialog partial(TpeMode::network, 57.5, window.get());
    partial.usePartialPaymentTexts();
    // Not shown: no attempt has started, both are in their waiting words.
    EXPECT_EQ(labelText(&checkout, QStringLiteral("tpeWaitMessage")),
              QStringLiteral("Veuillez présenter la carte et saisir le code PIN sur le terminal bancaire..."));
    EXPECT_EQ(labelText(&partial, QStringLiteral("tpeWaitMessage")), QStringLiteral("Veuillez présenter la carte sur le terminal bancaire..."));
    EXPECT_EQ(labelText(&partial, QStringLiteral("tpeWaitTitle")), QStringLiteral("En attente du terminal TPE..."));
    EXPECT_EQ(labelText(&partial, QStringLiteral("tpeWaitPartialCaption")), QStringLiteral("Montant partiel TPE"));
    EXPECT_EQ(labelText(&partial, QStringLiteral("tpeWaitPartialAmount")), QStringLiteral("57,50 DH"));
    EXPECT_EQ(checkout.findChild<QLabel*>(QStringLiteral("tpeWaitPartialCaption")), nullptr);
}

TEST_F(SplitBillCardStepTest, ACardPartRefusedByTheTerminalShowsThePartialBoxAndRecordsNothing)
{
    FakeTerminal terminal; // refuses every payment
    PreferenceStore& p = PreferenceStore::instance();
    p.setString(QStringLiteral("tpe_mode"), QStringLiteral("network"));
    p.setString(QStringLiteral("tpe_ip"), QStringLiteral("127.0.0.1"));
    // The port is taken from the running fake terminal, which is why that one is created before
    // the preferences are written.
    p.setInt(QStringLiteral("tpe_network_port"), terminal.port());
    p.setInt(QStringLiteral("tpe_timeout"), 20);
    window->show();
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Tajine poulet"), 80, 50), 1));
    // The check comes to 80 + 2 x 15 = 110, so each of the two equal shares is 55.
    ASSERT_TRUE(cart().addProduct(product(2, QStringLiteral("Thé à la menthe"), 15, 50), 2));
    // A QPointer turns null if the dialog is deleted elsewhere, so it never dangles.
    QPointer<SplitBillDialog> split = SplitBillDialog::openForActiveCheck(cart(), nullptr, window.get());
    ASSERT_TRUE(split);
    split->_onTabChanged(1); // equal shares: two halves of 110,00
    split->selectMethod(PaymentMethodType::card);
    bool seen = false;
    // The texts are copied out while the wait dialog is open and compared after the click has
    // returned.
    QString failedTitle, failedMessage, caption, amount;
    whenModal<TpeWaitDialog>([&](TpeWaitDialog* wait) {
        // The refusal arrives over the network, so the callback lets events run until the dialog
        // leaves its waiting state.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !wait->isWaiting(); }, 20000));
        failedTitle = labelText(wait, QStringLiteral("tpeWaitTitle"));
        failedMessage = labelText(wait, QStringLiteral("tpeWaitMessage"));
        caption = labelText(wait, QStringLiteral("tpeWaitPartialCaption"));
        amount = labelText(wait, QStringLiteral("tpeWaitPartialAmount"));
        EXPECT_TRUE(wait->findChild<QPushButton*>(QStringLiteral("tpeWaitRetry"))->isVisible());
        TestSupport::settleLayouts();
        picture(wait, QStringLiteral("split_bill_card_step_refused"));
        // Cancelling instead of retrying ends the step, which is why exactly one request is
        // expected at the terminal.
        QTest::mouseClick(wait->findChild<QPushButton*>(QStringLiteral("tpeWaitCancel")), Qt::LeftButton);
    }, &seen);
    QTest::mouseClick(split->findChild<QPushButton*>(QStringLiteral("splitPrimary")), Qt::LeftButton);
    ASSERT_TRUE(seen);
    EXPECT_EQ(failedTitle, QStringLiteral("Échec de transaction TPE"));
    EXPECT_FALSE(failedMessage.isEmpty());
    EXPECT_EQ(caption, QStringLiteral("Montant partiel TPE"));
    EXPECT_EQ(amount, QStringLiteral("55,00 DH"));
    EXPECT_EQ(terminal.requests.size(), 1);
    // A refused share must leave no trace: no sale is stored and both cart lines remain to be
    // paid.
    EXPECT_TRUE(db().sales().getRecentSales(10).isEmpty());
    EXPECT_EQ(cart().activeTab().items.size(), 2);
    split->close();
}

} // namespace
