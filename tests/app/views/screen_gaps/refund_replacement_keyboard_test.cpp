/*
 * Checks that the replacement search of the refund dialog's exchange mode can be used from the
 * on-screen keyboard. The test sells a phone, opens its refund, switches to exchange, then types
 * and submits through the keyboard and reads the panel's results. It ends on the ticket search,
 * whose hint must differ.
 */
#include "../refund/refund_dialog_fixture.h"

#include "keyboard_tap.h"
#include "views/refund/refund_exchange_panel.h"

namespace {

class RefundReplacementKeyboardTest : public RefundDialogTest {
protected:
    // Held by pointer so that TearDown can release it between the dialog and the window it was
    // provided to.
    std::unique_ptr<ProvidedKeyboard> provided;

    void TearDown() override
    {
        dialog.reset(); // before the keyboard its panel shows
        provided.reset();
        RefundDialogTest::TearDown();
    }
};

TEST_F(RefundReplacementKeyboardTest, TheReplacementSearchTakesTheKeyboardAndItsEnterSearches)
{
    provided = std::make_unique<ProvidedKeyboard>(window.get());
    ProvidedKeyboard& kb = *provided;
    // The replacement is stored before the search; the lower-case "sacoche" typed later must find
    // "Sacoche cuir".
    stored(3, QStringLiteral("Sacoche cuir"), 150, 4);
    const SaleOrder sale = sell(QStringLiteral("TK-2026-003001"), {CartItem(phone, 1)});
    open(sale);
    QTest::mouseClick(named<QPushButton>(dialog.get(), QStringLiteral("refundModeExchange")), Qt::LeftButton);
    ASSERT_TRUE(state().isExchangeMode());
    TestSupport::settleLayouts();
    auto* panel = named<RefundExchangePanel>(dialog.get(), QStringLiteral("refundExchangePanel"));
    QLineEdit* search = panel->searchField();
    ASSERT_TRUE(search->isVisible());
    ASSERT_TRUE(kb.tap(search, QStringLiteral("Scanner ou rechercher un article de remplacement..."))) << kb.hint().toStdString();
    EXPECT_TRUE(kb.keyboard.isVisible());
    // What the keys type is searched on Enter, as with the physical keyboard.
    kb.keyboard.insert(QStringLiteral("sacoche"));
    EXPECT_EQ(search->text(), QStringLiteral("sacoche"));
    kb.keyboard.submit();
    ASSERT_EQ(panel->results().size(), 1);
    EXPECT_EQ(panel->results().first().label, QStringLiteral("Sacoche cuir"));
    // The ticket search keeps its own hint.
    EXPECT_TRUE(kb.tap(searchField(), QStringLiteral("Référence ticket ou nom d'article..."))) << kb.hint().toStdString();
}

} // namespace
