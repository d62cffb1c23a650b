/*
 * Drives the split-bill dialog through its three ways of charging part of a check: chosen lines,
 * equal shares and a typed amount. The first test checks the share arithmetic with no window. The
 * others start a sales screen, put dishes on a check, open the dialog from the panel and press its
 * buttons, then compare three things: the sales recorded, what the cart still holds and the
 * table's status. Sales are read back newest first, so the first one is the part just paid. A part
 * that leaves something owing keeps the dialog open and refreshes it, so the tests wait for the
 * new rows or button text before going on.
 */
#include "order_panel_fixture.h"

#include <algorithm>

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include "loopback_devices.h"
#include "core/database/hospitality_store.h"
#include "core/database/sales_store.h"
#include "core/platform/preference_store.h"
#include "views/restaurant/split_bill_dialog.h"
#include "views/widgets/payment/tpe_wait_dialog.h"

// Works on static functions alone, so neither a screen nor a cart is needed. The figures are
// computed once per case, then each guest row is derived from them.
TEST(SplitBillFigures, EqualSharesLeaveTheRoundingToTheLastShare)
{
    // `share` is the even split of the whole bill, while `shareAmount` is what the next share
    // costs given what has been paid; the two part ways as soon as a payment is uneven. `rows`
    // must hold exactly `guests` amounts, because the loop below reads one for each guest.
    struct Case {
        double total;
        int guests;
        double paid;
        double share;
        int sharesPaid;
        double shareAmount;
        QList<double> rows;
    };
    // Worked case, 100 for 4 with 40 paid: a share is 25, and 40 holds one whole share, so row 2
    // is next. The 60 left over 3 rows makes it 20; row 3 reads the plain 25 and row 4 takes 60 -
    // 20 - 25 = 15. With 6 guests and nothing paid, 100 / 6 rounds up to 16.67, so the last row
    // drops to 100 - 5 × 16.67 = 16.65.
    const QList<Case> cases = {
        {100, 3, 0, 33.33, 0, 33.33, {33.33, 33.33, 33.34}},
        // Once a share is paid, the rows still to pay add up to what remains: the last takes
        // what the current one and those between leave of it.
        {100, 3, 33.33, 33.33, 1, 33.34, {33.33, 33.34, 33.33}},
        {100, 3, 66.67, 33.33, 2, 33.33, {33.33, 33.33, 33.33}},
        // The last row paid first still counts as one share paid: the second row is next.
        {100, 3, 33.34, 33.33, 1, 33.33, {33.33, 33.33, 33.33}},
        {100, 6, 0, 16.67, 0, 16.67, {16.67, 16.67, 16.67, 16.67, 16.67, 16.65}},
        // A free amount between shares counts by whole shares; what follows shares the remainder.
        {100, 4, 40, 25, 1, 20, {25, 20, 25, 15}},
        {100, 3, 100, 33.33, 3, 0, {33.33, 33.33, 33.34}},
    };
    for (const Case& c : cases) {
        // Adds the case to any failure message below, since all cases share the same expectations.
        SCOPED_TRACE(testing::Message() << c.total << " in " << c.guests << " after " << c.paid);
        // The remainder is passed separately from the total and the amount paid, so it has to be
        // kept consistent with them here. The share figures are expected from these amounts and
        // the guest count alone.
        const auto f = SplitBillDialog::figuresFor({}, c.total, c.paid, c.total - c.paid, {}, c.guests);
        EXPECT_DOUBLE_EQ(f.share, c.share);
        EXPECT_EQ(f.sharesPaid, c.sharesPaid);
        // Amounts reached by subtraction, such as 100 - 33.33, can differ from the decimal literal
        // in their last binary digits, hence a small tolerance in place of an exact match.
        EXPECT_NEAR(f.shareAmount, c.shareAmount, 1e-9);
        // Guest rows are numbered from 1, the expected list from 0.
        for (int k = 1; k <= c.guests; ++k)
            EXPECT_NEAR(SplitBillDialog::guestRowAmount(k, f, c.guests), c.rows.at(k - 1), 1e-9) << "row " << k;
    }
    // Quantities are rounded to three decimals and then lose their trailing zeros: 1.23456 gives
    // 1.235, while 2.0004 becomes 2.000 and reads 2. A residue such as 0.0000004 must read 0, and
    // 2.9999996 must read 3.
    const QList<QPair<double, QString>> quantities = {{3, "3"}, {2.9999996, "3"}, {0.0000004, "0"}, {1.23456, "1.235"}, {2.0004, "2"},
                                                      {10.5, "10.5"}, {-0.75, "-0.75"}};
    for (const auto& [q, text] : quantities)
        EXPECT_EQ(SplitBillDialog::_formatQty(q), text) << q;
}

// Adds to the floor fixture the few steps each split test repeats: opening the dialog, reading its
// texts, pressing its buttons and listing the recorded sales.
class SplitBillTest : public OrderPanelFloorTest {
protected:
    // The preference store is a single shared instance, and one test switches the card terminal to
    // network mode. GoogleTest runs this even when a test stops on a fatal failure, so the next
    // test starts in manual mode whatever happened.
    void TearDown() override
    {
        PreferenceStore::instance().setString(QStringLiteral("tpe_mode"), QStringLiteral("manual"));
        OrderPanelFloorTest::TearDown();
    }

    // Taps the panel's "Diviser" and returns the dialog it opened.
    SplitBillDialog* openSplit(SalesScreen* screen)
    {
        // The panel can carry two split buttons, one for the floor and one for the counter. The
        // floor button is used when it is on screen, and the counter one otherwise, so the same
        // helper serves table and counter checks.
        RestaurantOrderPanel* p = shownPanel(screen);
        QAbstractButton* floor = control(p, QStringLiteral("orderPanelUtilSplit"));
        QAbstractButton* counter = control(p, QStringLiteral("orderPanelUtilSplitCounter"));
        QAbstractButton* split = floor && floor->isVisible() ? floor : counter;
        // A click on a disabled button does nothing, so the button has to become enabled first.
        EXPECT_TRUE(waitFor([&] { return split->isEnabled(); }));
        QTest::mouseClick(split, Qt::LeftButton);
        // The dialog is looked up again at each poll because it may not exist yet right after the
        // click. The result is null if none is found, which is why callers assert on it before
        // use.
        SplitBillDialog* dialog = nullptr;
        waitFor([&] {
            dialog = view->findChild<SplitBillDialog*>();
            return dialog && dialog->isVisible();
        });
        return dialog;
    }

    QList<QWidget*> rows(SplitBillDialog* dialog, const QString& name)
    {
        // Filters on isHidden() and not on isVisible(): a row counts unless it was hidden itself,
        // even if the container around it is not on screen. Callers index the result, so the order
        // of the widgets in the tree matters.
        QList<QWidget*> shown;
        for (QWidget* row : dialog->findChildren<QWidget*>(name))
            if (!row->isHidden())
                shown << row;
        return shown;
    }

    QString text(QWidget* dialog, const QString& name)
    {
        // The same kind of text may sit on a label or on a button, so the label is tried first. A
        // missing widget gives a marker string, which makes the comparison fail with a readable
        // value and not crash on a null pointer.
        if (auto* label = control<QLabel>(dialog, name))
            return label->text();
        if (auto* button = control<QAbstractButton>(dialog, name))
            return button->text();
        return QStringLiteral("<none>");
    }

    void click(QWidget* scope, const QString& name)
    {
        // The fatal checks are allowed here because the method returns void, but they leave only
        // this method: the calling test carries on after a failed click. Checking for an enabled
        // button matters, as a click on a disabled one would pass unnoticed.
        auto* button = control<QAbstractButton>(scope, name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        ASSERT_TRUE(button->isEnabled()) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Asks the database again at each call, so a list taken before a payment does not show it. The
    // newest sale comes first, and at most 50 are returned.
    QList<SaleOrder> sales() { return people.db->sales().getRecentSales(50); }

    // Reads the message shown in the given window. The tests use it while the dialog is open, and
    // the fixture's own notice() once the dialog has closed.
    static QString currentNotice(QWidget* window) { return CartViews::currentNoticeText(window); }
};

// Follows one check of a steak at 145 and three sodas at 15 down to nothing: the steak, then two
// sodas, then the last one. Each step checks both the recorded sale and what the check still
// holds.
TEST_F(SplitBillTest, ByItemPaysChosenLinesAndUnitsThenSettlesTheTable)
{
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    const RestaurantTable table = openTable(screen, 0);
    addDish(steak);
    addDish(soda, 3);
    SplitBillDialog* dialog = openSplit(screen);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->options().title, QStringLiteral("Diviser l'addition — Table ") + table.name);
    EXPECT_EQ(text(dialog, QStringLiteral("splitItemsHeader")), QStringLiteral("Touchez une ligne pour sélectionner :"));
    // Nothing is chosen when the dialog opens, so there is nothing to charge yet.
    EXPECT_FALSE(control(dialog, QStringLiteral("splitPrimary"))->isEnabled());
    QList<QWidget*> lines = rows(dialog, QStringLiteral("splitItemRow"));
    ASSERT_EQ(lines.size(), 2);

    // One line of two, paid in cash: the check keeps the other.
    QTest::mouseClick(lines.at(0), Qt::LeftButton);
    EXPECT_EQ(text(dialog, QStringLiteral("splitItemsHeader")), QStringLiteral("1 article sélectionné"));
    EXPECT_EQ(text(dialog, QStringLiteral("splitPrimary")), QStringLiteral("Encaisser · 145,00 DH"));
    savePicture(dialog, QStringLiteral("split_bill_by_item.png"));
    click(dialog, QStringLiteral("splitPrimary"));
    // The sale is read straight after the click, without waiting: it is recorded before the click
    // returns. Only the redrawing of the rows is waited for further down.
    ASSERT_EQ(sales().size(), 1);
    EXPECT_DOUBLE_EQ(sales().first().totalTtc, 145);
    // No payment method was pressed, so this also fixes cash as the one selected at the start.
    EXPECT_EQ(sales().first().paymentMethod, PaymentMethodType::cash);
    EXPECT_DOUBLE_EQ(sales().first().cashAmount, 145);
    EXPECT_EQ(sales().first().vehicleNote.value_or(QString()), QStringLiteral("Part Articles — Table ") + table.name);
    EXPECT_TRUE(currentNotice(dialog).startsWith(QStringLiteral("Part encaissée · ") + sales().first().localRef)) << currentNotice(dialog).toStdString();
    ASSERT_EQ(cart().activeTab().items.size(), 1);
    EXPECT_EQ(cart().activeTab().items.first().product.id, soda);
    EXPECT_NE(statusOf(table.id), TableStatus::free);

    // The line of 3: taps choose 1, 2, 3 and a fourth clears it; the stepper stops at 3 and at 0.
    ASSERT_TRUE(waitFor([&] { return rows(dialog, QStringLiteral("splitItemRow")).size() == 1; }));
    // Fetched only after the list has shrunk to one row, since the rows change after a payment and
    // an earlier pointer could belong to a row that is gone.
    QWidget* sodaRow = rows(dialog, QStringLiteral("splitItemRow")).first();
    auto* plus = control<QPushButton>(sodaRow, QStringLiteral("splitItemPlus"));
    auto* minus = control<QPushButton>(sodaRow, QStringLiteral("splitItemMinus"));
    // A tap on a line of several adds one unit and wraps round to 0 after the last, so four taps
    // on a quantity of 3 end with nothing chosen.
    const QStringList afterTaps = {QStringLiteral("1 / 3"), QStringLiteral("2 / 3"), QStringLiteral("3 / 3"), QStringLiteral("0 / 3")};
    for (const QString& expected : afterTaps) {
        QTest::mouseClick(sodaRow, Qt::LeftButton);
        EXPECT_EQ(text(sodaRow, QStringLiteral("splitItemQty")), expected);
    }
    EXPECT_FALSE(minus->isEnabled());
    click(sodaRow, QStringLiteral("splitItemPlus"));
    click(sodaRow, QStringLiteral("splitItemPlus"));
    EXPECT_EQ(text(dialog, QStringLiteral("splitItemsHeader")), QStringLiteral("2 articles sélectionnés"));
    EXPECT_EQ(text(dialog, QStringLiteral("splitPrimary")), QStringLiteral("Encaisser · 30,00 DH"));
    // The third unit reaches the line's quantity and must switch the plus button off. The minus
    // that follows goes back to two units, 2 × 15 = 30, for the payment below.
    click(sodaRow, QStringLiteral("splitItemPlus"));
    EXPECT_FALSE(plus->isEnabled());
    click(sodaRow, QStringLiteral("splitItemMinus"));

    // Two of the three on meal vouchers: the line keeps one unit.
    click(dialog, QStringLiteral("splitMethodVoucher"));
    click(dialog, QStringLiteral("splitPrimary"));
    ASSERT_EQ(sales().size(), 2);
    const SaleOrder part = sales().first();
    EXPECT_DOUBLE_EQ(part.totalTtc, 30);
    EXPECT_EQ(part.paymentMethod, PaymentMethodType::mealVoucher);
    EXPECT_DOUBLE_EQ(part.mealVoucherAmount, 30);
    ASSERT_EQ(cart().activeTab().items.size(), 1);
    EXPECT_DOUBLE_EQ(cart().activeTab().items.first().quantity, 1);
    // The chosen method outlives the part, so the last soda is paid by meal voucher as well
    // without pressing it again.
    EXPECT_EQ(dialog->selectedMethod(), PaymentMethodType::mealVoucher);

    // The last unit settles the bill: the dialog closes and the table is free.
    QPointer<SplitBillDialog> guard(dialog);
    // A line with a single unit left has no stepper. Waiting for the plus button to disappear
    // shows that the row was redrawn for a quantity of 1 and is not still the old row of 3.
    ASSERT_TRUE(waitFor([&] {
        const QList<QWidget*> left = rows(dialog, QStringLiteral("splitItemRow"));
        return left.size() == 1 && !control(left.first(), QStringLiteral("splitItemPlus"));
    }));
    click(dialog, QStringLiteral("splitSelectAll"));
    click(dialog, QStringLiteral("splitPrimary"));
    ASSERT_TRUE(waitFor([&] { return !guard || !guard->isVisible(); }));
    EXPECT_EQ(sales().size(), 3);
    EXPECT_TRUE(notice().startsWith(QStringLiteral("Addition soldée · "))) << notice().toStdString();
    EXPECT_FALSE(cart().findTabForTable(table.id).has_value());
    EXPECT_EQ(statusOf(table.id), TableStatus::free);
}

// Takes the rounding rule through the real dialog. 100 in three gives 33.33 first; the 66.67 left
// over two guests rounds to 33.34; the last pays the remaining 33.33, so the three sales add up to
// exactly 100.
TEST_F(SplitBillTest, AHundredInThreeSharesIsPaidShareByShareAndFreesTheTable)
{
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    const qint64 couscous = dish(QStringLiteral("Couscous royal"), 100, QStringLiteral("grill"));
    const RestaurantTable table = openTable(screen, 1);
    addDish(couscous);
    SplitBillDialog* dialog = openSplit(screen);
    ASSERT_NE(dialog, nullptr);
    click(dialog, QStringLiteral("splitTabEqual"));
    click(dialog, QStringLiteral("splitGuestTile3"));
    // Before any payment the odd cent sits on the last row, at 33,34. After the first part it
    // moves to the second row, as the loop below checks.
    QStringList amounts;
    for (QWidget* row : rows(dialog, QStringLiteral("splitGuestRow")))
        amounts << control<QLabel>(row, QStringLiteral("splitGuestAmount"))->text();
    EXPECT_EQ(amounts, QStringList({QStringLiteral("33,33 DH"), QStringLiteral("33,33 DH"), QStringLiteral("33,34 DH")}));

    const QList<QPair<QString, double>> parts = {
        {QStringLiteral("Encaisser Part 1/3 · 33,33 DH"), 33.33},
        {QStringLiteral("Encaisser Part 2/3 · 33,34 DH"), 33.34},
        {QStringLiteral("Encaisser Part 3/3 · 33,33 DH"), 33.33},
    };
    QPointer<SplitBillDialog> guard(dialog);
    for (int i = 0; i < parts.size(); ++i) {
        // The button text names the share to be paid next, so waiting for it also confirms that
        // the dialog has taken the previous part into account. Pressing earlier could act on the
        // old figures.
        ASSERT_TRUE(waitFor([&] { return text(dialog, QStringLiteral("splitPrimary")) == parts.at(i).first; })) << text(dialog, QStringLiteral("splitPrimary")).toStdString();
        if (i == 1) {
            // What the rows read adds up to the bill: the last share takes what the current
            // one leaves of the 66,67 still owed.
            QStringList shown;
            for (QWidget* row : rows(dialog, QStringLiteral("splitGuestRow")))
                shown << control<QLabel>(row, QStringLiteral("splitGuestAmount"))->text();
            EXPECT_EQ(shown, QStringList({QStringLiteral("33,33 DH"), QStringLiteral("33,34 DH"), QStringLiteral("33,33 DH")}));
            savePicture(dialog, QStringLiteral("split_bill_equal_shares.png"));
        }
        click(dialog, QStringLiteral("splitPrimary"));
        ASSERT_EQ(sales().size(), i + 1);
        EXPECT_DOUBLE_EQ(sales().first().totalTtc, parts.at(i).second);
        EXPECT_EQ(sales().first().vehicleNote.value_or(QString()),
                  QStringLiteral("Part ") + QString::number(i + 1) + QStringLiteral("/3 — Table ") + table.name);
    }
    ASSERT_TRUE(waitFor([&] { return !guard || !guard->isVisible(); }));
    EXPECT_TRUE(notice().startsWith(QStringLiteral("Addition soldée · "))) << notice().toStdString();
    EXPECT_FALSE(cart().findTabForTable(table.id).has_value());
    EXPECT_EQ(statusOf(table.id), TableStatus::free);
}

// The check is 145 + 2 × 15 = 175, so half is 87.50. The test covers the pad's typing rules first,
// then a refused amount, an accepted one, and a switch to paying by article on what is left.
TEST_F(SplitBillTest, TheFreeAmountIsTypedOnThePadAndNeverAboveTheRemainder)
{
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    openTable(screen, 2);
    addDish(steak);
    addDish(soda, 2);
    SplitBillDialog* dialog = openSplit(screen);
    ASSERT_NE(dialog, nullptr);
    click(dialog, QStringLiteral("splitTabCustom"));

    // The pad's rules, each from an empty field.
    struct Keys {
        QStringList keys;
        QString shown;
    };
    // The rules seen here: a leading zero is replaced, a leading dot gets a zero, decimals stop at
    // two and whole digits at ten, with the dot still accepted after them. An amount set by a chip
    // is replaced by the next digit and cleared whole by Back, whereas a typed amount loses one
    // character.
    const QList<Keys> typing = {
        {{"0", "5"}, "5"},
        {{".", "5"}, "0.5"},
        {{"1", "2", ".", "3", "4", "5"}, "12.34"},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "1", "2", "."}, "1234567891."},
        {{"4", "2", "Back"}, "4"},
        {{"Rest", "7"}, "7"},
        {{"Rest", "Back"}, ""},
        {{"50"}, "50"},
        {{"Half"}, "87.50"},
    };
    for (const Keys& k : typing) {
        // Without clearing first, each sequence would continue from the amount left by the one
        // before it.
        click(dialog, QStringLiteral("splitKeyC"));
        for (const QString& key : k.keys) {
            // Maps the short key to a button name: chips have their own prefix, the dot has its
            // own name, and digits and Back are appended as they are. The entry "50" is therefore
            // the chip, while "5" followed by "0" would be two digit keys.
            const QString name = key == u"." ? QStringLiteral("splitKeyDot")
                                 : key == u"Rest" || key == u"Half" || key == u"50" ? QStringLiteral("splitQuick") + key
                                                                                     : QStringLiteral("splitKey") + key;
            click(dialog, name);
        }
        EXPECT_EQ(dialog->customAmountText(), k.shown) << k.keys.join(u' ').toStdString();
    }

    // Nothing, or more than what is left, is refused and writes nothing.
    click(dialog, QStringLiteral("splitKeyC"));
    EXPECT_FALSE(control(dialog, QStringLiteral("splitPrimary"))->isEnabled());
    for (const QString& key : {QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0")})
        click(dialog, QStringLiteral("splitKey") + key);
    // An amount above the remainder does not disable the button; the refusal comes at the press,
    // with a notice giving the 175 still owed.
    EXPECT_EQ(text(dialog, QStringLiteral("splitPrimary")), QStringLiteral("Encaisser · 200,00 DH"));
    click(dialog, QStringLiteral("splitPrimary"));
    EXPECT_EQ(currentNotice(dialog), QStringLiteral("Le montant saisi dépasse le reste à payer (175,00 DH)."));
    EXPECT_TRUE(sales().isEmpty());

    // Half of it is recorded as an amount on the check.
    click(dialog, QStringLiteral("splitQuickHalf"));
    savePicture(dialog, QStringLiteral("split_bill_free_amount.png"));
    click(dialog, QStringLiteral("splitMethodCard"));
    click(dialog, QStringLiteral("splitPrimary"));
    ASSERT_EQ(sales().size(), 1);
    EXPECT_DOUBLE_EQ(sales().first().totalTtc, 87.5);
    EXPECT_DOUBLE_EQ(sales().first().cardAmount, 87.5);
    // A card part in the manual terminal mode asks no terminal and carries no approval code.
    EXPECT_FALSE(sales().first().tpeAuthNumber.has_value());
    // A free amount belongs to no line: the check keeps its items and carries the sum as already
    // paid. That is what the dialog takes off for the next part.
    EXPECT_DOUBLE_EQ(cart().activeTab().paidPartialAmount, 87.5);
    // The field is emptied after a successful part, so a second press cannot charge the same
    // amount again.
    EXPECT_EQ(dialog->customAmountText(), QString());
    ASSERT_TRUE(waitFor([&] { return text(dialog, QStringLiteral("splitRemaining")) == QStringLiteral("87,50 DH"); }));
    EXPECT_EQ(text(dialog, QStringLiteral("splitHeaderPaid")), QStringLiteral("Encaissé : 87,50 DH"));
    // The quick chips cap at what is left: 100 becomes 87.50.
    click(dialog, QStringLiteral("splitQuick100"));
    EXPECT_EQ(dialog->customAmountText(), QStringLiteral("87.50"));

    // Every line chosen by article after that amount: the part charges what is left, not the
    // lines' full price, and its ticket's lines add up to its total.
    click(dialog, QStringLiteral("splitTabItems"));
    click(dialog, QStringLiteral("splitSelectAll"));
    EXPECT_EQ(text(dialog, QStringLiteral("splitPrimary")), QStringLiteral("Encaisser · 87,50 DH"));
    // Card is still selected from the previous part, so cash has to be chosen explicitly.
    click(dialog, QStringLiteral("splitMethodCash"));
    click(dialog, QStringLiteral("splitPrimary"));
    ASSERT_EQ(sales().size(), 2);
    const SaleOrder last = sales().first();
    EXPECT_DOUBLE_EQ(last.totalTtc, 87.5);
    // The lines cost 175 at full price, so the ticket's lines must be brought down to the 87.50
    // charged. A cent of tolerance leaves room for rounding across the lines.
    double lines = 0;
    for (const CartItem& line : last.items)
        lines += line.totalTtc();
    EXPECT_NEAR(lines, 87.5, 0.01);
    EXPECT_NEAR(sales().at(0).totalTtc + sales().at(1).totalTtc, 175, 0.001);
}

// A delivery's fee is on the part that takes the check's last lines.
// Under Arabic the dialog mirrors but its pad still reads 7 8 9 from the left.
TEST_F(SplitBillTest, ThePadReadsFromTheLeftUnderArabic)
{
    // Set before the screen is started, so that the dialog is built with the right-to-left
    // direction already in force.
    TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    openTable(screen, 2);
    addDish(steak);
    SplitBillDialog* dialog = openSplit(screen);
    ASSERT_NE(dialog, nullptr);
    click(dialog, QStringLiteral("splitTabCustom"));
    // Lets pending layout work finish before positions are measured.
    QApplication::processEvents();
    ASSERT_EQ(dialog->layoutDirection(), Qt::RightToLeft);
    // Positions are taken from the dialog's left edge, whatever containers the keys sit in. A
    // smaller value is further left even when the layout runs from right to left.
    const auto left = [this, dialog](const char* key) {
        return control<QAbstractButton>(dialog, QString::fromLatin1(key))->mapTo(dialog, QPoint()).x();
    };
    EXPECT_LT(left("splitKey7"), left("splitKey8"));
    EXPECT_LT(left("splitKey8"), left("splitKey9"));
    EXPECT_LT(left("splitKeyC"), left("splitKeyBack"));
    // The chips that open on their digits keep them in front: "50 DH", not "DH 50".
    for (const char* chip : { "splitQuickHalf", "splitQuick50", "splitQuick100", "splitQuick200" }) {
        // U+200E is the invisible left-to-right mark. One at each end gives the text a
        // left-to-right context, so the digits are not moved behind the unit in an Arabic layout.
        const QString shown = text(dialog, QString::fromLatin1(chip));
        EXPECT_TRUE(shown.startsWith(QChar(0x200E)) && shown.endsWith(QChar(0x200E))) << chip;
    }
    savePicture(dialog, QStringLiteral("split_bill_arabic_pad.png"));
    click(dialog, QStringLiteral("splitTabEqual"));
    savePicture(dialog, QStringLiteral("split_bill_arabic_equal_shares.png"));
    click(dialog, QStringLiteral("splitTabItems"));
    savePicture(dialog, QStringLiteral("split_bill_arabic_by_item.png"));
}

// The steak at 145 plus a delivery fee of 15 makes 160 due. Choosing every line must charge the
// full 160, not just the dishes.
TEST_F(SplitBillTest, TheLastLinesTakenByArticleCarryTheDeliveryFee)
{
    SalesScreen* screen = startRestaurant(QSize(1280, 800), QStringLiteral("fastFood"));
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(shownPanel(screen), nullptr);
    cart().setTabServiceType(QStringLiteral("delivery"));
    addDish(steak);
    cart().setDeliveryDetails(QStringLiteral("0612345678"), QStringLiteral("12 rue Atlas"), QString(), QString(), 15);
    // Confirms that the fee has reached the cart before the dialog opens. Otherwise a wrong total
    // below could come from the setup as well as from the split.
    ASSERT_NEAR(cart().amountDueTtc(), 160, 0.001);
    SplitBillDialog* dialog = openSplit(screen);
    ASSERT_NE(dialog, nullptr);
    click(dialog, QStringLiteral("splitSelectAll"));
    EXPECT_EQ(text(dialog, QStringLiteral("splitPrimary")), QStringLiteral("Encaisser · 160,00 DH"));
    click(dialog, QStringLiteral("splitPrimary"));
    ASSERT_EQ(sales().size(), 1);
    const SaleOrder sale = sales().first();
    EXPECT_DOUBLE_EQ(sale.totalTtc, 160);
    // The sale's own lines have to reach 160 as well, so the fee must be included in them and not
    // only in the total.
    double lines = 0;
    for (const CartItem& line : sale.items)
        lines += line.totalTtc();
    EXPECT_NEAR(lines, 160, 0.01);
}

// Covers two ways a part can fail at the moment of payment: the terminal says no, or another check
// has taken the front. In both cases no sale may be recorded and the table's check keeps its two
// lines.
TEST_F(SplitBillTest, NothingIsWrittenForACheckThatLeftTheFrontOrACardTheTerminalRefused)
{
    FakeTerminal terminal; // refuses every payment it is asked for
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    const RestaurantTable table = openTable(screen, 3);
    addDish(steak);
    addDish(soda);
    SplitBillDialog* dialog = openSplit(screen);
    ASSERT_NE(dialog, nullptr);
    // The id is kept because the active check changes later, and the table's check must still be
    // found then.
    const QString check = cart().activeTab().id;

    // The terminal refuses: its dialog says so, "Annuler" ends it, and the check stays whole.
    PreferenceStore& p = PreferenceStore::instance();
    // These settings change while the dialog is already open, so the payment has to read them when
    // the button is pressed and not when the dialog was built.
    p.setString(QStringLiteral("tpe_mode"), QStringLiteral("network"));
    p.setString(QStringLiteral("tpe_ip"), QStringLiteral("127.0.0.1"));
    p.setInt(QStringLiteral("tpe_network_port"), terminal.port());
    p.setInt(QStringLiteral("tpe_timeout"), 20);
    QTest::mouseClick(rows(dialog, QStringLiteral("splitItemRow")).at(0), Qt::LeftButton);
    click(dialog, QStringLiteral("splitMethodCard"));
    int seen = 0;
    // Registered before the press because the click does not return while the terminal's modal
    // dialog is up. The handler runs during the click, waits for the terminal's answer and then
    // cancels; `seen` confirms that it ran.
    onModal<TpeWaitDialog>([&](TpeWaitDialog* wait) {
        EXPECT_TRUE(waitFor([&] { return !wait->isWaiting(); }, 20000));
        QTest::mouseClick(wait->findChild<QPushButton*>(QStringLiteral("tpeWaitCancel")), Qt::LeftButton);
    }, &seen);
    click(dialog, QStringLiteral("splitPrimary"));
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(terminal.requests.size(), 1);
    EXPECT_TRUE(sales().isEmpty());
    EXPECT_EQ(cart().activeTab().items.size(), 2);
    EXPECT_TRUE(dialog->isVisible());
    // If the dialog stayed in its processing state after a refusal, the cashier could not try
    // again.
    EXPECT_FALSE(dialog->isProcessing());

    // Another check comes in front while the dialog is open: the part is not charged to it.
    p.setString(QStringLiteral("tpe_mode"), QStringLiteral("manual"));
    cart().openOrSwitchToCounterTab(QStringLiteral("takeaway"), true);
    addDish(tiramisu);
    // The line chosen earlier is still selected, so the button is enabled and the press gets as
    // far as comparing the checks.
    click(dialog, QStringLiteral("splitPrimary"));
    EXPECT_TRUE(sales().isEmpty());
    EXPECT_EQ(currentNotice(dialog), CartViews::lineChangedMeanwhileText());
    // The check now in front keeps its single tiramisu, and the table's check, looked up by its
    // id, still has both lines.
    EXPECT_EQ(cart().activeTab().items.size(), 1);
    EXPECT_EQ(cart().tabs().at(cart().indexOfTab(check)).items.size(), 2);
    EXPECT_NE(statusOf(table.id), TableStatus::free);
    dialog->reject();
}

// The check is 145 + 4 × 15 + 10 + 45 = 260, paid as 50 in cash and 210 in meal vouchers. The
// dialog is opened twice on it: once wide from the panel, then narrow and built by hand to observe
// its callback.
TEST_F(SplitBillTest, ACounterCheckIsSplitUnderItsCallNumberAndStaysOpenUntilItsLastPart)
{
    SalesScreen* screen = startRestaurant(QSize(1280, 800), QStringLiteral("fastFood"));
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(shownPanel(screen), nullptr);
    for (qint64 id : {steak, soda, water, tiramisu})
        addDish(id, id == soda ? 4 : 1);
    cart().setTabGuestCount(25);
    // A copy, taken before any payment: its id, items and call number stay available after the
    // cart has moved on to another check.
    const OrderTab tab = cart().activeTab();
    ASSERT_FALSE(tab.isTableOrder());
    const QString name = tab.callNumber.value_or(QStringLiteral("Comptoir"));
    SplitBillDialog* wide = openSplit(screen);
    ASSERT_NE(wide, nullptr);
    // A counter check is named by its call number alone, and its 25 covers give 20 shares.
    EXPECT_EQ(wide->options().title, QStringLiteral("Diviser l'addition — ") + name);
    // The number of shares is capped at 20, however many covers the check has.
    EXPECT_EQ(wide->splitGuestCount(), 20);
    EXPECT_FALSE(wide->isNarrow());
    wide->reject();

    // The same check on a phone-wide window, opened by a caller that wants to hear of each part.
    view->resize(459, 860);
    TestSupport::settleLayouts();
    RestaurantTable counter;
    counter.id = QStringLiteral("temp_counter");
    counter.name = name;
    // Filled through a callback that holds it by reference, so it must outlive the dialog. It
    // records the amount and the payment code of each part.
    QList<QPair<double, QString>> heard;
    auto* dialog = new SplitBillDialog(counter, tab.items, cart().amountDueTtc(),
                                       [&](double amount, const QString& code) { heard.append({amount, code}); }, &cart(), view.get());
    // The dialog is created here and not by the panel, so it is told to delete itself on closing,
    // which also clears the guarded pointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<SplitBillDialog> guard(dialog);
    dialog->open();
    ASSERT_TRUE(waitFor([&] { return dialog->isVisible(); }));
    EXPECT_TRUE(dialog->isNarrow());
    EXPECT_LE(dialog->width(), 459);
    // Chooses a soda only to show a selection in the picture. The part paid below is a free
    // amount, and the line chosen here plays no role in it.
    QTest::mouseClick(rows(dialog, QStringLiteral("splitItemRow")).at(1), Qt::LeftButton);
    savePicture(dialog, QStringLiteral("split_bill_narrow_by_item.png"));
    click(dialog, QStringLiteral("splitTabEqual"));
    click(dialog, QStringLiteral("splitGuestTile4"));
    savePicture(dialog, QStringLiteral("split_bill_narrow_equal_shares.png"));
    click(dialog, QStringLiteral("splitTabCustom"));
    click(dialog, QStringLiteral("splitQuick50"));
    savePicture(dialog, QStringLiteral("split_bill_narrow_free_amount.png"));

    // A part that leaves something to pay keeps the dialog open on the same check.
    click(dialog, QStringLiteral("splitPrimary"));
    ASSERT_EQ(sales().size(), 1);
    EXPECT_EQ(sales().first().vehicleNote.value_or(QString()), QStringLiteral("Règlement Partiel — ") + name);
    EXPECT_TRUE(dialog->isVisible());
    // The same check must stay in front after a part, or the next one would be refused as
    // belonging to another check.
    EXPECT_EQ(cart().activeTab().id, tab.id);
    click(dialog, QStringLiteral("splitMethodVoucher"));
    click(dialog, QStringLiteral("splitQuickRest"));
    click(dialog, QStringLiteral("splitPrimary"));
    ASSERT_TRUE(waitFor([&] { return !guard || !guard->isVisible(); }));
    EXPECT_EQ(sales().size(), 2);
    // The settled counter check leaves an empty check in front.
    EXPECT_TRUE(cart().activeTab().items.isEmpty());
    EXPECT_DOUBLE_EQ(cart().activeTab().paidPartialAmount, 0);
    // `tab` still holds the four lines, so this is 260 - 50 = 210. Both amounts are whole numbers,
    // which a double holds exactly, so the list can be compared without a tolerance.
    const double rest = tab.items.size() ? 145 + 4 * 15 + 10 + 45 - 50 : 0;
    EXPECT_EQ(heard, (QList<QPair<double, QString>>{{50, QStringLiteral("ESPECES")}, {rest, QStringLiteral("TICKET_RESTO")}}));
}

// The thirty dishes cost 11 to 40, each price different, so a button reading 40,00 shows that the
// last line was chosen and not a neighbour.
TEST_F(SplitBillTest, ALongCheckScrollsAndItsLastLineCanBeChosen)
{
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    openTable(screen, 4);
    for (int i = 1; i <= 30; ++i)
        addDish(dish(QStringLiteral("Tapas n° ") + QString::number(i), 10 + i, QStringLiteral("none")));
    SplitBillDialog* dialog = openSplit(screen);
    ASSERT_NE(dialog, nullptr);
    auto* scroll = dialog->findChild<QScrollArea*>(QStringLiteral("splitItemsScroll"));
    ASSERT_NE(scroll, nullptr);
    TestSupport::settleLayouts();
    const QList<QWidget*> lines = rows(dialog, QStringLiteral("splitItemRow"));
    ASSERT_EQ(lines.size(), 30);
    // A maximum above zero means the rows are taller than the visible area. Without that the test
    // would pass without any scrolling.
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    scroll->ensureWidgetVisible(lines.last());
    TestSupport::settleLayouts();
    QTest::mouseClick(lines.last(), Qt::LeftButton);
    EXPECT_EQ(text(dialog, QStringLiteral("splitPrimary")), QStringLiteral("Encaisser · 40,00 DH"));
    savePicture(dialog, QStringLiteral("split_bill_by_item_thirty_lines.png"));
    dialog->reject();
}

// A game running on the table is part of its bill: the split puts its time on the check as the
// other payment buttons do, and the part that pays that time ends the game, so that it is neither
// left unpaid on a freed table nor charged again at the table's next payment.
class SplitBillGameTest : public SplitBillTest {
protected:
    // Runs one bill of a soda at 15 and a game, settled in two parts. By item, the first part
    // takes the game alone and must end it; in equal shares, the first part leaves the game open
    // and the second one ends it.
    void splitATableWithAGame(bool byItem)
    {
        // Set before the screen starts, so that the game feature is on when the screen is built.
        setting(QStringLiteral("pos_billiard_addon_enabled"), true);
        SalesScreen* screen = startRestaurant();
        ASSERT_NE(screen, nullptr);
        const RestaurantTable table = openTable(screen, 5);
        addDish(soda);
        holders().billiard().startSession(table, BilliardBillingMode::perGame, std::nullopt, 2, QStringLiteral("Samira"), 0);
        // Read once and compared with amounts charged later, so it must not grow during the test;
        // a game billed per game is used, not one billed by time.
        const double game = holders().billiard().sessionForTable(table.id)->calculateCurrentAmount(QDateTime::currentDateTime());
        ASSERT_GT(game, 0);
        SplitBillDialog* dialog = openSplit(screen);
        ASSERT_NE(dialog, nullptr);
        QPointer<SplitBillDialog> guard(dialog);
        EXPECT_NEAR(dialog->currentFigures().total, 15 + game, 0.005);
        if (byItem) {
            // The guest who played pays the game alone: it ends, the drink stays on the check.
            const QList<CartItem> lines = dialog->currentFigures().lines;
            // The game's line is recognised by its negative product id, unlike a dish from the
            // catalogue. Its position in the figures is the row number that onRowTap expects.
            const auto time = std::find_if(lines.cbegin(), lines.cend(), [](const CartItem& line) { return line.product.id < 0; });
            ASSERT_NE(time, lines.cend());
            dialog->onRowTap(int(time - lines.cbegin()));
            click(dialog, QStringLiteral("splitPrimary"));
            ASSERT_EQ(sales().size(), 1);
            EXPECT_NEAR(sales().first().totalTtc, game, 0.005);
            EXPECT_FALSE(holders().billiard().sessionForTable(table.id).has_value());
            // Waits for the paid game line to leave the list, so that "select all" covers just the
            // soda.
            ASSERT_TRUE(waitFor([&] { return rows(dialog, QStringLiteral("splitItemRow")).size() == 1; }));
            click(dialog, QStringLiteral("splitSelectAll"));
            click(dialog, QStringLiteral("splitPrimary"));
        } else {
            click(dialog, QStringLiteral("splitTabEqual"));
            click(dialog, QStringLiteral("splitGuestTile2"));
            click(dialog, QStringLiteral("splitPrimary"));
            ASSERT_EQ(sales().size(), 1);
            // Half paid: the game runs on until its time is paid.
            EXPECT_TRUE(holders().billiard().sessionForTable(table.id).has_value());
            ASSERT_TRUE(waitFor([&] { return control(dialog, QStringLiteral("splitPrimary"))->isEnabled(); }));
            click(dialog, QStringLiteral("splitPrimary"));
        }
        ASSERT_TRUE(waitFor([&] { return !guard || !guard->isVisible(); }));
        const QList<SaleOrder> paid = sales();
        ASSERT_EQ(paid.size(), 2);
        EXPECT_NEAR(paid.at(0).totalTtc + paid.at(1).totalTtc, 15 + game, 0.01);
        // The session must be gone both from the running state and from the database. One left
        // open in the database could come back and be charged again.
        EXPECT_FALSE(holders().billiard().sessionForTable(table.id).has_value());
        EXPECT_FALSE(people.db->hospitality().getOpenBilliardSessionForTable(table.id).has_value());
        EXPECT_EQ(statusOf(table.id), TableStatus::free);
    }
};

TEST_F(SplitBillGameTest, EqualShares)
{
    splitATableWithAGame(false);
}

TEST_F(SplitBillGameTest, ByItem)
{
    splitATableWithAGame(true);
}

// The table's service charge is on the bill of every guest paying his own dishes: each part by
// article takes the charge on what it takes, and the parts add up to the bill.
TEST_F(SplitBillTest, EachArticlePartTakesTheServiceChargeOnItsDishes)
{
    // Set before the check is made: 145 + 15 = 160, and 10 % on top gives 176.
    ASSERT_TRUE(store.setDouble(QStringLiteral("pos_service_charge_percent"), 10.0));
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    openTable(screen, 3);
    addDish(steak);
    addDish(soda);
    SplitBillDialog* dialog = openSplit(screen);
    ASSERT_NE(dialog, nullptr);
    QPointer<SplitBillDialog> guard(dialog);
    EXPECT_NEAR(dialog->currentFigures().total, 176, 0.005);
    // Row 0 is the steak: 145 plus its 14.50 of charge is 159.50. The soda is left with 15 + 1.50
    // = 16.50, and the two parts make 176.
    dialog->onRowTap(0);
    EXPECT_EQ(text(dialog, QStringLiteral("splitPrimary")), QStringLiteral("Encaisser · 159,50 DH"));
    click(dialog, QStringLiteral("splitPrimary"));
    ASSERT_EQ(sales().size(), 1);
    const SaleOrder first = sales().first();
    EXPECT_NEAR(first.totalTtc, 159.5, 0.005);
    double lines = 0;
    for (const CartItem& line : first.items)
        lines += line.totalTtc();
    // The charge has to be in the ticket's lines too, since the dishes alone would come to 145
    // against a total of 159.50.
    EXPECT_NEAR(lines, first.totalTtc, 0.005);
    ASSERT_TRUE(waitFor([&] { return rows(dialog, QStringLiteral("splitItemRow")).size() == 1; }));
    EXPECT_NEAR(dialog->currentFigures().remaining, 16.5, 0.005);
    click(dialog, QStringLiteral("splitSelectAll"));
    click(dialog, QStringLiteral("splitPrimary"));
    ASSERT_TRUE(waitFor([&] { return !guard || !guard->isVisible(); }));
    ASSERT_EQ(sales().size(), 2);
    EXPECT_NEAR(sales().at(0).totalTtc + sales().at(1).totalTtc, 176, 0.005);
}
