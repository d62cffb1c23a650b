/*
 * Checks that a refund moves the serial numbers of exactly the units given back. It sells phones
 * with one IMEI per unit, refunds them through the dialog, and reads each serial's status from the
 * database before and after.
 */
#include "refund_dialog_fixture.h"

class RefundSerialsTest : public RefundDialogTest {
protected:
    // The quantity is taken from the number of IMEIs, so each unit has exactly one.
    CartItem phones(const QStringList& imeis)
    {
        CartItem::Init init;
        init.serialNumbers = imeis;
        return CartItem(phone, imeis.size(), init);
    }
    // Gives an empty string when the serial has no row, which matches none of the expected
    // statuses.
    QString status(const QString& serial)
    {
        return scalar(QStringLiteral("SELECT status FROM product_serials WHERE serial_number = ?"), { serial }).toString();
    }
};

// Each unit given back frees its own IMEI: one left "sold" could never be sold again.
TEST_F(RefundSerialsTest, EveryReturnedUnitFreesItsOwnImeiWhetherReturnedAtOnceOrOneByOne)
{
    const QString a = QStringLiteral("356938035643809");
    const QString b = QStringLiteral("490154203237518");
    const SaleOrder whole = sell(QStringLiteral("TK-2026-001101"), { phones({ a, b }) });
    ASSERT_EQ(status(a), QStringLiteral("sold"));
    ASSERT_EQ(status(b), QStringLiteral("sold"));
    open(whole);
    ASSERT_EQ(state().returnQty(0), 2);
    validate();
    ASSERT_TRUE(dialog->refundTicket());
    EXPECT_EQ(status(a), QStringLiteral("rma"));
    EXPECT_EQ(status(b), QStringLiteral("rma"));

    const QString c = QStringLiteral("353918050361127");
    const QString d = QStringLiteral("352099001761481");
    const SaleOrder split = sell(QStringLiteral("TK-2026-001102"), { phones({ c, d }) });
    open(split);
    // Going from 2 to 1 does not say which unit comes back; the first IMEI listed is the one
    // released.
    tap(RefundLinesView::Area::minus, 0);
    ASSERT_EQ(state().returnQty(0), 1);
    validate();
    ASSERT_TRUE(dialog->refundTicket());
    EXPECT_EQ(status(c), QStringLiteral("rma"));
    EXPECT_EQ(status(d), QStringLiteral("sold")); // still with the customer
    // The second return must pick the IMEI still marked sold and not release the first one again.
    open(split);
    ASSERT_EQ(state().returnQty(0), 1);
    validate();
    ASSERT_TRUE(dialog->refundTicket());
    EXPECT_EQ(status(d), QStringLiteral("rma"));
}
