/*
 * Drives the garage panel through its modal dialogs, then compares the database, the notice, the
 * signals and the reloaded list with what was entered. An answer is armed before the click that
 * opens the dialog, and it ends once the dialog's write has closed it, so the database can be read
 * right after the click. The list and the figures lag behind until waitForReload, and the stale
 * card test relies on that gap.
 */
#include "test_support.h"

#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include "garage_panel_fixture.h"
#include "views/management/consigne_refund_dialog.h"
#include "views/management/garage_consigne_delegate.h"
#include "views/management/garage_consigne_model.h"
#include "views/management/garage_consignes_tab.h"
#include "views/management/garage_order_delegate.h"
#include "views/management/garage_order_model.h"
#include "views/management/garage_orders_tab.h"
#include "views/management/repair_order_editor_dialog.h"

namespace {

class GaragePanelMendTest : public GaragePanelTest {
protected:
    // Answers the dialog with `actions`, then waits (with a deadline) for the dialog's own
    // asynchronous write to close it.
    template <typename T>
    void answer(const std::function<void(T*)>& actions, bool* seen)
    {
        // Armed before the click that opens the dialog: a modal dialog runs its own event loop
        // inside that click, so code after the click comes too late to answer.
        whenModal<T>(
            [actions](T* dialog) {
                // Turns null if the dialog is deleted during the wait, so the check below never
                // touches a dead object.
                QPointer<T> guard(dialog);
                actions(dialog);
                // The wait keeps events running, which lets the write report back. A dialog that
                // refuses to save stays visible and fails here after ten seconds.
                EXPECT_TRUE(QTest::qWaitFor([&] { return !guard || !guard->isVisible(); }, 10000));
            },
            seen);
    }

    // Opens the first card's editor by its "edit" action and answers it with `actions`.
    void editFirstCard(const std::function<void(RepairOrderEditorDialog*)>& actions)
    {
        GarageOrdersTab* orders = tab->ordersTab();
        const GarageOrderRow card = orders->model()->rowAt(0);
        bool seen = false;
        answer<RepairOrderEditorDialog>(actions, &seen);
        tapCard(orders->list(), 0, [&](const QStyleOptionViewItem& option) {
            for (const auto& [action, rect] : orders->delegate()->actionRects(option, card))
                if (action == GarageOrderRow::edit)
                    return rect;
            // No edit button on the card: nothing is there to open the editor, and `seen` stays
            // false.
            return QRect();
        });
        // A fatal assertion in a helper leaves the helper only; the calling test goes on to its
        // own checks.
        ASSERT_TRUE(seen);
    }
};

// Sub-cent remainders of unrounded amounts (an estimate read back from a row another register
// wrote, a deposit amount stored as given) must not add up to a cent that no card shows.
TEST_F(GaragePanelMendTest, FiguresAddTheAmountsAsTheCardsShowThem)
{
    putOrder(QStringLiteral("A"), QStringLiteral("OR-1"), QStringLiteral("open"), QStringLiteral("AA-1"), 14);
    putOrder(QStringLiteral("B"), QStringLiteral("OR-2"), QStringLiteral("in_progress"), QStringLiteral("BB-2"), 13);
    // Written by SQL over both rows at once. The orders have no lines, so this estimate is the
    // total their cards show.
    db().writer()->execute(QStringLiteral("UPDATE repair_orders SET estimated_total_ttc = 10.004"));
    putDeposit(QStringLiteral("D1"), QStringLiteral("Alternateur"), 10.004, QStringLiteral("held"), 20);
    putDeposit(QStringLiteral("D2"), QStringLiteral("Batterie"), 10.004, QStringLiteral("held"), 19);
    openPanel();
    GarageOrdersTab* orders = tab->ordersTab();
    ASSERT_EQ(orders->model()->rowCount(), 2);
    EXPECT_EQ(orders->model()->rowAt(0).totalText, QStringLiteral("10,00 DH"));
    EXPECT_EQ(orders->model()->rowAt(1).totalText, QStringLiteral("10,00 DH"));
    // Summed raw, 10.004 + 10.004 is 20.008 and would read 20,01; each amount rounded first gives
    // 10,00 + 10,00.
    EXPECT_EQ(labelText(tab, "garage_kpi_wip"), QStringLiteral("20,00 DH"));

    QTest::mouseClick(button("garage_tab_consignes"), Qt::LeftButton);
    GarageConsignesTab* consignes = tab->consignesTab();
    ASSERT_EQ(consignes->model()->rowCount(), 2);
    EXPECT_EQ(consignes->model()->rowAt(0).amountText, QStringLiteral("10,00 DH"));
    EXPECT_EQ(labelText(tab, "consigne_kpi_held_value"), QStringLiteral("20,00 DH"));
}

TEST_F(GaragePanelMendTest, EditorSavesAreListedAndAnnounced)
{
    openPanel();
    bool seen = false;
    answer<RepairOrderEditorDialog>(
        [](RepairOrderEditorDialog* d) {
            d->findChild<QLineEdit*>(QStringLiteral("or_plate_field"))->setText(QStringLiteral("12345-A-6"));
            d->findChild<QLineEdit*>(QStringLiteral("or_make_model_field"))->setText(QStringLiteral("Dacia Duster"));
            d->save();
        },
        &seen);
    QTest::mouseClick(button("garage_new_or_btn"), Qt::LeftButton);
    ASSERT_TRUE(seen);
    const QList<RepairOrder> stored = db().production().getRepairOrders();
    ASSERT_EQ(stored.size(), 1);
    // The test sets no reference, so the one expected in the notice is read back from the stored
    // order.
    EXPECT_EQ(notice(), QStringLiteral("Ordre de réparation ") + stored.first().order_ref + QStringLiteral(" créé."));
    waitForReload();
    ASSERT_EQ(tab->ordersTab()->model()->rowCount(), 1);
    EXPECT_EQ(tab->ordersTab()->model()->rowAt(0).order.vehicle_plate, QStringLiteral("12345-A-6"));
    EXPECT_EQ(labelText(tab, "garage_tab_or_count"), QStringLiteral("1"));

    // Reset, or the first editor's true would pass the second check with no dialog opened.
    seen = false;
    answer<RepairOrderEditorDialog>(
        [](RepairOrderEditorDialog* d) {
            d->findChild<QLineEdit*>(QStringLiteral("or_make_model_field"))->setText(QStringLiteral("Dacia Logan"));
            d->save();
        },
        &seen);
    tab->ordersTab()->openEditor(stored.first());
    ASSERT_TRUE(seen);
    EXPECT_EQ(notice(), QStringLiteral("Ordre de réparation ") + stored.first().order_ref + QStringLiteral(" mis à jour."));
    waitForReload();
    EXPECT_EQ(tab->ordersTab()->model()->rowAt(0).order.vehicle_make_model, QStringLiteral("Dacia Logan"));
}

TEST_F(GaragePanelMendTest, RefundByCardIsStoredListedAndAnnounced)
{
    putDeposit(QStringLiteral("D1"), QStringLiteral("Alternateur"), 45, QStringLiteral("held"), 20);
    // Opened on the deposits' sub-tab, so that the list is on screen for the tap.
    openPanel(1280, 820, 1);
    GarageConsignesTab* consignes = tab->consignesTab();
    ASSERT_EQ(consignes->model()->rowCount(), 1);
    const GarageConsigneRow row = consignes->model()->rowAt(0);
    bool seen = false;
    answer<ConsigneRefundDialog>(
        [](ConsigneRefundDialog* d) {
            // The dialog opens on cash, so the other method has to be picked before confirming.
            QTest::mouseClick(d->findChild<QWidget*>(QStringLiteral("consigne_refund_method_card")), Qt::LeftButton);
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("consigne_refund_confirm_btn")), Qt::LeftButton);
        },
        &seen);
    tapCard(consignes->list(), 0, [&](const QStyleOptionViewItem& o) { return consignes->delegate()->refundRect(o, row); });
    ASSERT_TRUE(seen);
    EXPECT_EQ(notice(), QStringLiteral("Consigne remboursée (Carte) : 45,00 DH."));
    const QList<ConsigneDeposit> stored = db().production().getConsigneDeposits();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().status, QStringLiteral("returned_refunded"));
    EXPECT_EQ(stored.first().refund_method, QStringLiteral("card"));
    waitForReload();
    EXPECT_TRUE(consignes->isEmptyShown()); // the default filter holds only held deposits
    EXPECT_EQ(labelText(tab, "consigne_kpi_refunded"), QStringLiteral("1"));
    // The refunded deposit has left the tab's count, while the refunded figure above has gained
    // it.
    EXPECT_EQ(labelText(tab, "garage_tab_consignes_count"), QStringLiteral("0"));
}

// Invoiced at the till after the list was read: editing the stale card must not write the
// order back as open, which would drop its sale link and offer it to the till again.
TEST_F(GaragePanelMendTest, EditingAStaleCardKeepsTheStatusTheTillWrote)
{
    putOrder(QStringLiteral("A"), QStringLiteral("OR-1"), QStringLiteral("open"), QStringLiteral("AA-1"), 14);
    openPanel();
    db().production().updateRepairOrderStatus(QStringLiteral("A"), QStringLiteral("invoiced"), QStringLiteral("S-9"));
    GarageOrdersTab* orders = tab->ordersTab();
    // Checks the premise: the write above went past the panel, so the card still says open.
    ASSERT_EQ(orders->model()->rowAt(0).order.status, QStringLiteral("open"));
    editFirstCard([](RepairOrderEditorDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("or_make_model_field"))->setText(QStringLiteral("Dacia Logan"));
        d->save();
    });
    const QList<RepairOrder> stored = db().production().getRepairOrders();
    ASSERT_EQ(stored.size(), 1);
    // The save carries the typed vehicle, while the status and the sale link come from the stored
    // row.
    EXPECT_EQ(stored.first().vehicle_make_model, QStringLiteral("Dacia Logan"));
    EXPECT_EQ(stored.first().status, QStringLiteral("invoiced"));
    EXPECT_EQ(stored.first().linked_sale_id, QStringLiteral("S-9"));
    waitForReload();
    // Once reloaded, the invoiced order can still be edited but not started or handed to the till.
    EXPECT_EQ(orders->model()->rowAt(0).actions, QList<GarageOrderRow::Action>{GarageOrderRow::edit});
}

} // namespace

// The till holds its own copy of an order handed to it: the panel tells of every saved edit.
TEST_F(GaragePanelMendTest, AnEditedOrderIsAnnouncedForTheTicketThatCarriesIt)
{
    putOrder(QStringLiteral("A"), QStringLiteral("OR-1"), QStringLiteral("open"), QStringLiteral("AA-1"), 14,
             {line(QStringLiteral("part"), QStringLiteral("Filtre"), 1, 80)});
    openPanel();
    QSignalSpy saved(tab, &GarageWorkshopPanel::orderSaved);
    editFirstCard([](RepairOrderEditorDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("or_line_qty_0"))->setText(QStringLiteral("2"));
        d->save();
    });
    // One save, one signal; checked as fatal because first() below needs an entry.
    ASSERT_EQ(saved.size(), 1);
    const RepairOrder order = saved.first().at(0).value<RepairOrder>();
    EXPECT_EQ(order.id, QStringLiteral("A"));
    // 2 x 80 after the edit; the second argument below still holds 1 x 80.
    EXPECT_DOUBLE_EQ(order.computedTotalTtc(), 160);
    // And the order as the ticket was given it, which tells the lines added there by hand.
    EXPECT_DOUBLE_EQ(saved.first().at(1).value<RepairOrder>().computedTotalTtc(), 80);
    // Lets the reload that follows the save end before the panel is taken down.
    waitForReload();
}
