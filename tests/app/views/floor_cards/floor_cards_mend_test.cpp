#include "floor_cards_fixture.h"

#include <QPointer>

#include "core/database/hospitality_store.h"
#include "core/database/sales_store.h"
#include "views/restaurant/split_bill_dialog.h"
#include "views/widgets/cart_panel_support.h"

namespace {

// Makes the store refuse to free any table for as long as it lives (the database is the
// process's own: the trigger must not outlive the test).
struct RefusedRelease {
    RefusedRelease()
    {
        PosDatabase::instance().writer()->execute(QStringLiteral(
            "CREATE TRIGGER fcards_refuse_free BEFORE UPDATE OF status ON restaurant_tables WHEN NEW.status = 'free' "
            "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    }
    ~RefusedRelease() { PosDatabase::instance().writer()->execute(QStringLiteral("DROP TRIGGER IF EXISTS fcards_refuse_free")); }
};

} // namespace

class FloorCardsMendTest : public FloorCardsTest {};

TEST_F(FloorCardsMendTest, ASplitOfATableWhoseCheckIsNotHereChargesNoOtherCheckAndFreesNothing)
{
    startCard();
    const RestaurantTable table = tableAt(0);
    changeTable(table.id, [](RestaurantTable& t) {
        t.status = TableStatus::occupied;
        t.totalAmount = 42;
    });
    // The counter's ticket is the one in front.
    cart().openOrSwitchToCounterTab(QStringLiteral("takeaway"), true);
    addDish(steak);
    const QString counterTab = cart().activeTab().id;
    ASSERT_FALSE(cart().findTabForTable(table.id).has_value());
    show(table.id);

    SplitBillDialog* dialog = openSplit();
    ASSERT_NE(dialog, nullptr);
    dialog->_executePartialPayment(PaymentMethodType::cash, QStringLiteral("Espèces"), 42);

    const int index = cart().indexOfTab(counterTab);
    ASSERT_GE(index, 0);
    EXPECT_EQ(cart().tabs().at(index).paidPartialAmount, 0.0);
    EXPECT_EQ(cart().tabs().at(index).items.size(), 1);
    EXPECT_EQ(statusOf(table.id), TableStatus::occupied);
    dialog->reject();
}

TEST_F(FloorCardsMendTest, ATableTheStoreRefusesToFreeIsSaidSoAndLeftAsItWas)
{
    startCard();
    const RestaurantTable table = showCleaningTable();
    {
        const RefusedRelease refused;
        tap(occupied(), QStringLiteral("floorCardFreeTable"));
    }
    EXPECT_EQ(statusOf(table.id), TableStatus::paidCleaning);
    EXPECT_EQ(CartViews::currentNoticeText(host.get()), QStringLiteral("La table ") + table.name + QStringLiteral(" n'a pas pu être libérée."));
}

// The payment is stored whatever becomes of the table afterwards: the dialog closes on it as
// paid, it shows no payment error.
TEST_F(FloorCardsMendTest, AWholeSplitPaymentIsTakenAsPaidEvenWhenTheTableCannotBeFreed)
{
    startCard();
    const RestaurantTable table = tableAt(0);
    const double total = showSteakCheck(table);

    QPointer<SplitBillDialog> dialog(openSplit());
    ASSERT_NE(dialog, nullptr);
    {
        const RefusedRelease refused;
        dialog->_executePartialPayment(PaymentMethodType::cash, QStringLiteral("Espèces"), total);
    }
    EXPECT_TRUE(!dialog || !dialog->isVisible());
    EXPECT_FALSE(cart().findTabForTable(table.id).has_value());
    if (dialog)
        dialog->reject();
}

// Paying the whole check in one part frees the table from the card itself, whatever the cart
// makes of a paid table (here: sent to cleaning).
TEST_F(FloorCardsMendTest, AWholeSplitPaymentAtTheCardFreesTheTableEvenWhenPaidTablesGoToCleaning)
{
    startCard();
    SettingsProvider& settings = holders().settings();
    const auto setCleaning = [&settings](bool on) {
        SettingsUpdate update;
        update.moveTableToCleaningAfterPay = on;
        ASSERT_TRUE(settings.saveSettings(update).success);
    };
    setCleaning(true);
    const struct Restore {
        std::function<void()> undo;
        ~Restore() { undo(); }
    } restore{[&] { setCleaning(false); }};

    const RestaurantTable table = tableAt(0);
    const double total = showSteakCheck(table);

    QPointer<SplitBillDialog> dialog(openSplit());
    ASSERT_NE(dialog, nullptr);
    dialog->_executePartialPayment(PaymentMethodType::cash, QStringLiteral("Espèces"), total - 0.005);
    EXPECT_EQ(statusOf(table.id), TableStatus::free);
    EXPECT_FALSE(cart().findTabForTable(table.id).has_value());
    if (dialog)
        dialog->reject();
}

// In Arabic the check's lines are mirrored and their texts read as written ("2×", "30,00 DH"),
// whether the whole application or the card alone reads right to left.
TEST_F(FloorCardsMendTest, TheChecksLinesReadAsWrittenInArabic)
{
    // The station turned before the card is built, as at start-up in Arabic.
    const TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    startCard();
    const RestaurantTable table = tableAt(0);
    openCheck(table, 3);
    addDish(steak);
    addDish(soda, 2);
    ASSERT_TRUE(cart().addHospitalityProduct(product(tiramisu), std::nullopt, {}, QStringLiteral("sans sucre."), 0.5));
    show(table.id);
    QWidget* list = in<FloorCardPreviewList>(occupied(), QStringLiteral("floorCardPreviewList"));
    TestSupport::settleLayouts();
    ASSERT_EQ(list->layoutDirection(), Qt::RightToLeft);
    savePicture(host.get(), QStringLiteral("floor_card_occupied_rtl.png"));
    const QImage wholeStation = list->grab().toImage();

    // The card alone turned draws the same lines.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    host->setLayoutDirection(Qt::RightToLeft);
    TestSupport::settleLayouts();
    EXPECT_EQ(list->grab().toImage(), wholeStation);

    // Mirrored: the first line's amount at the left, its dot at the right.
    host->unsetLayoutDirection();
    TestSupport::settleLayouts();
    EXPECT_NE(list->grab().toImage(), wholeStation);
}

// A dish put on the check while its split is open (from a tablet, or the game's time) is still
// owed after a part of the total the card saw: the card leaves that check and its table alone.
TEST_F(FloorCardsMendTest, APartOfTheTotalSeenAtTheCardFreesNothingWhileTheCheckStillOwes)
{
    startCard();
    const RestaurantTable table = tableAt(0);
    const double total = showSteakCheck(table);

    QPointer<SplitBillDialog> dialog(openSplit());
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(cart().activeTab().tableId.value_or(QString()), table.id);
    addDish(tiramisu);
    dialog->_executePartialPayment(PaymentMethodType::cash, QStringLiteral("Espèces"), total);
    ASSERT_EQ(people.db->sales().getRecentSales(5).size(), 1);
    const std::optional<OrderTab> left = cart().findTabForTable(table.id);
    ASSERT_TRUE(left.has_value());
    EXPECT_NEAR(left->remainingBalanceTtc(cart().settings()), 45, 0.005);
    EXPECT_TRUE(people.db->hospitality().getOpenOrderTabForTable(table.id).has_value());
    EXPECT_NE(statusOf(table.id), TableStatus::free);
    if (dialog)
        dialog->reject();
}
