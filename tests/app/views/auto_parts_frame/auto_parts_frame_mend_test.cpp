/*
 * Drives the parts lookup through its real dialogs and then checks what reached the database or
 * the ticket. The tests cover repair orders, special orders and the vehicle tied to a ticket,
 * mostly where something changes while a dialog is open or a task is running. Results arrive
 * through the event loop, so a test clicks, waits for a visible sign that the work has ended, and
 * only then reads the outcome. Orders and vehicles are read back from the store rather than from
 * the copies a dialog holds.
 */
#include "auto_parts_frame_fixture.h"

#include "core/database/auto_parts_store.h"
#include "core/database/production_store.h"
#include "core/services/auto_parts/vin_rules.h"
#include "views/pos/widgets/auto_parts_part_actions.h"
#include "views/pos/widgets/auto_parts_repair_order_dialog.h"
#include "views/pos/widgets/auto_parts_sale_order_dialog.h"
#include "views/pos/widgets/auto_parts_vehicle_strip.h"

using namespace AutoPartsPartActions;

namespace {

// Reads the orders afresh on each call, so the result shows what is stored now and not what a test
// created earlier. Gives nullopt for an unknown id.
std::optional<RepairOrder> orderById(PosDatabase& database, const QString& id)
{
    for (const RepairOrder& order : database.production().getRepairOrders())
        if (order.id == id)
            return order;
    return std::nullopt;
}

// The entries share one object name, so the order is told apart by the "orderRef" property set on
// its button. Gives null when the modal lists no such order.
QPushButton* entryFor(AutoPartsRepairOrderDialog* dialog, const QString& orderRef)
{
    for (QPushButton* entry : dialog->findChildren<QPushButton*>(QStringLiteral("repairOrderEntry")))
        if (entry->property("orderRef").toString() == orderRef)
            return entry;
    return nullptr;
}

} // namespace

// The open orders are read when the modal opens; what the workshop does to an order meanwhile
// must survive the append.
TEST_F(AutoPartsFrameTest, AppendingToAnOrderKeepsWhatTheWorkshopChangedWhileTheModalWasOpen)
{
    const Product pads = stored(20, QStringLiteral("Plaquettes AV"), 320, 4);
    // Returns the order as the store created it, since the id and order_ref it carries are needed
    // to find the order again.
    auto make = [&](const QString& plate) {
        RepairOrder o;
        o.customer_name = QStringLiteral("Samir");
        o.vehicle_plate = plate;
        o.vehicle_make_model = QStringLiteral("Peugeot 208");
        o.status = QStringLiteral("open");
        o.created_at = QDateTime::currentDateTime();
        o.updated_at = o.created_at;
        return db().production().createRepairOrder(o);
    };
    const RepairOrder edited = make(QStringLiteral("AA-111-AA"));
    const RepairOrder invoiced = make(QStringLiteral("BB-222-BB"));
    auto dialog = open();

    // A labour line added by the workshop after the modal opened.
    handleAddPartToRepairOrder(dialog->state(), pads, dialog.get());
    auto* first = modal<AutoPartsRepairOrderDialog>();
    ASSERT_NE(first, nullptr);
    RepairOrderLine labour;
    labour.line_type = QStringLiteral("labor");
    labour.repair_order_id = edited.id;
    labour.label = QStringLiteral("Main d'oeuvre freinage");
    labour.quantity = 1;
    labour.unit_price_ttc = 200;
    labour.vat_rate = 20;
    // Written straight to the store while the modal is already open. An append that started from
    // the order as it was at opening, without lines, would wipe this one out.
    db().production().updateRepairOrder(edited.copyWith({ labour }, QDateTime::currentDateTime(), {}));
    ASSERT_NE(entryFor(first, edited.order_ref), nullptr);
    QTest::mouseClick(entryFor(first, edited.order_ref), Qt::LeftButton);
    // The modal closes once the append has gone through, so its closing marks the moment from
    // which the store can be read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !qobject_cast<AutoPartsRepairOrderDialog*>(QApplication::activeModalWidget()); }, 10000));
    const std::optional<RepairOrder> after = orderById(db(), edited.id);
    ASSERT_TRUE(after.has_value());
    // Two lines in this order: the labour kept at index 0 and the part added behind it at index 1.
    // A lost labour line would leave a single one.
    ASSERT_EQ(after->lines.size(), 2);
    EXPECT_EQ(after->lines.at(0).label, QStringLiteral("Main d'oeuvre freinage"));
    EXPECT_EQ(after->lines.at(1).product_id, std::optional<qint64>(20));

    // An order invoiced meanwhile is not reopened nor changed: the modal says so and stays.
    handleAddPartToRepairOrder(dialog->state(), pads, dialog.get());
    auto* second = modal<AutoPartsRepairOrderDialog>();
    ASSERT_NE(second, nullptr);
    db().production().updateRepairOrderStatus(invoiced.id, QStringLiteral("invoiced"));
    ASSERT_NE(entryFor(second, invoiced.order_ref), nullptr);
    QTest::mouseClick(entryFor(second, invoiced.order_ref), Qt::LeftButton);
    // A refusal leaves the modal open, so the end of saving is awaited here instead of its
    // closing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !second->isSaving(); }, 10000));
    EXPECT_EQ(QApplication::activeModalWidget(), second);
    EXPECT_TRUE(labelText(second, QStringLiteral("repairOrderError")).contains(QStringLiteral("n'est plus ouvert")));
    const std::optional<RepairOrder> closed = orderById(db(), invoiced.id);
    ASSERT_TRUE(closed.has_value());
    EXPECT_EQ(closed->status, QStringLiteral("invoiced"));
    EXPECT_TRUE(closed->lines.isEmpty());
    second->reject();
}

// A walk-in ticket's order carries the typed name, not a customer file id 0.
TEST_F(AutoPartsFrameTest, AQuickOrderOfAWalkInTicketIsLinkedToNoCustomer)
{
    // Id 0 stands for the walk-in customer, and the test means nothing with any other customer on
    // the ticket.
    ASSERT_EQ(cart().selectedCustomer().id, 0);
    const Product pads = stored(20, QStringLiteral("Plaquettes AV"), 320, 4);
    auto dialog = open();
    handleAddPartToRepairOrder(dialog->state(), pads, dialog.get());
    auto* modalDialog = modal<AutoPartsRepairOrderDialog>();
    ASSERT_NE(modalDialog, nullptr);
    modalDialog->plateField()->setText(QStringLiteral("CC-333-CC"));
    QTest::mouseClick(modalDialog->findChild<QPushButton*>(QStringLiteral("repairOrderCreate")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !qobject_cast<AutoPartsRepairOrderDialog*>(QApplication::activeModalWidget()); }, 10000));
    const QList<RepairOrder> orders = db().production().getRepairOrders();
    ASSERT_EQ(orders.size(), 1);
    EXPECT_EQ(orders.first().vehicle_plate, QStringLiteral("CC-333-CC"));
    // The field has to be empty: a stored 0 would also count as a value, and so as a link to a
    // customer file.
    EXPECT_FALSE(orders.first().customer_id.has_value());
}

// "Changer" pressed while a confirmation is still running leaves the ticket without a vehicle.
TEST_F(AutoPartsFrameTest, ChangerDuringAConfirmationKeepsTheVehicleOffTheTicket)
{
    auto dialog = open();
    ASSERT_TRUE(settled(*dialog));
    AutoPartsLookupState& state = dialog->state();
    bool activated = false;
    state.setActiveVehicle(clio(QString(), QStringLiteral("AB-123-CD")), false, false, [&](std::optional<QString>) { activated = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return activated; }, 10000));
    // The vehicle has to be on the ticket first, or finding none at the end would prove nothing.
    ASSERT_TRUE(cart().selectedVehicle().has_value());

    bool confirmed = false;
    state.confirmAndLockActiveVehicle(*state.activeVehicle(), [&](std::optional<QString>) { confirmed = true; });
    // No event loop runs between the two calls, so a confirmation that ends through the loop finds
    // the vehicle already cleared.
    state.clearActiveVehicle();
    // The callback is due even though the vehicle was cleared. Checking before it came would miss
    // a late result that puts the vehicle back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirmed; }, 10000));
    EXPECT_FALSE(state.activeVehicle().has_value());
    EXPECT_FALSE(cart().selectedVehicle().has_value());
    EXPECT_TRUE(state.partGroups().isEmpty());
}

// A typed minus sign must not turn a special order into a credit on the ticket.
TEST_F(AutoPartsFrameTest, ASpecialOrderWithANegativeAmountIsRefusedAndAddsNothing)
{
    auto dialog = open();
    CompatiblePartGroup group;
    group.id = QStringLiteral("alternator");
    group.partName = QStringLiteral("Alternateur");
    struct Case {
        QString total;
        QString deposit;
    };
    // One amount is negative in each case, -350 as the total and then -100 as the deposit, so a
    // check on just one of the fields fails the test.
    for (const Case& c : { Case { QStringLiteral("-350"), QStringLiteral("0") }, Case { QStringLiteral("350"), QStringLiteral("-100") } }) {
        showSpecialOrderDepositDialog(dialog->state(), group, dialog.get());
        auto* order = modal<AutoPartsSaleOrderDialog>();
        ASSERT_NE(order, nullptr);
        order->totalField()->setText(c.total);
        order->depositField()->setText(c.deposit);
        QTest::mouseClick(order->findChild<QPushButton*>(QStringLiteral("specialOrderAdd")), Qt::LeftButton);
        EXPECT_EQ(QApplication::activeModalWidget(), order) << c.total.toStdString();
        EXPECT_TRUE(QString(labelText(order, QStringLiteral("specialOrderError"))).startsWith(QStringLiteral("Montants invalides")));
        EXPECT_TRUE(cart().items().isEmpty());
        order->reject();
        // The next round looks for the active modal of the same type, so this one has to be gone
        // or it would be picked up again.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() != order; }, 5000));
    }
}

// A part put on an order already waiting on a ticket is billed with it.
TEST_F(AutoPartsFrameTest, APartPutOnAnOrderWaitingOnATicketJoinsThatTicket)
{
    const Product pads = stored(20, QStringLiteral("Plaquettes AV"), 320, 4);
    RepairOrder o;
    o.customer_name = QStringLiteral("Samir");
    o.vehicle_plate = QStringLiteral("AA-111-AA");
    o.vehicle_make_model = QStringLiteral("Peugeot 208");
    o.created_at = QDateTime::currentDateTime();
    o.updated_at = o.created_at;
    RepairOrderLine labour;
    labour.line_type = QStringLiteral("labor");
    labour.label = QStringLiteral("Main d'oeuvre freinage");
    labour.unit_price_ttc = 200;
    o.lines = { labour };
    const RepairOrder order = db().production().createRepairOrder(o);
    // Links the active ticket to the order and brings its labour line in as the first item.
    cart().loadRepairOrderIntoCart(order);
    ASSERT_EQ(cart().items().size(), 1);

    auto dialog = open();
    handleAddPartToRepairOrder(dialog->state(), pads, dialog.get());
    auto* modalDialog = modal<AutoPartsRepairOrderDialog>();
    ASSERT_NE(modalDialog, nullptr);
    ASSERT_NE(entryFor(modalDialog, order.order_ref), nullptr);
    QTest::mouseClick(entryFor(modalDialog, order.order_ref), Qt::LeftButton);
    KAVRI_WAIT_TRUE(!qobject_cast<AutoPartsRepairOrderDialog*>(QApplication::activeModalWidget()), 10000);
    // The ticket is waited for separately, as the modal's closing does not by itself show that the
    // part has joined it.
    KAVRI_WAIT_TRUE(cart().items().size() == 2, 10000);
    EXPECT_EQ(cart().activeTab().linkedRepairOrderId, order.id);
    EXPECT_EQ(cart().items().at(1).product.id, 20);
    // 200 for the labour and 320 for the part make 520.
    EXPECT_DOUBLE_EQ(cart().activeTab().itemsTotalTtc(), 520);
}

// A stored car picked from the recent vehicles and confirmed keeps one owner: the id and the name
// of the same customer, whoever's ticket is open.
TEST_F(AutoPartsFrameTest, ConfirmingARecentVehicleKeepsItsOwnersIdAndNameTogether)
{
    const QString vin = QStringLiteral("VF1RJA00062345678");
    // Checked up front so that a later failure cannot come from a number the rules refuse.
    ASSERT_TRUE(VinRules::isValid17CharVin(vin));
    const auto storedFor = [&](qint64 id, const QString& name) {
        db().autoParts().saveCustomerVehicle({ { QStringLiteral("customer_id"), id }, { QStringLiteral("customer_name"), name },
            { QStringLiteral("vin"), vin }, { QStringLiteral("make"), QStringLiteral("Renault") }, { QStringLiteral("model"), QStringLiteral("Clio IV") },
            { QStringLiteral("engine"), QStringLiteral("1.5 dCi 90 ch") }, { QStringLiteral("precision_level"), QStringLiteral("exact") } });
    };
    struct Case {
        Customer ticket;
        qint64 ownerId;
        QString ownerName;
    };
    Customer other;
    other.id = 31;
    other.name = QStringLiteral("Nadia Bennani");
    // A copy taken before the loop, which changes the selected customer on each round.
    const Customer walkIn = cart().selectedCustomer();
    ASSERT_EQ(walkIn.id, 0);
    // A walk-in ticket leaves the car with its owner; a real customer's ticket takes it over whole.
    for (const Case& c : { Case { walkIn, 12, QStringLiteral("Karim Alaoui") }, Case { other, 31, QStringLiteral("Nadia Bennani") } }) {
        // Puts the car back to owner 12 with precision "exact", because the round before has
        // confirmed it and may have changed its owner.
        storedFor(12, QStringLiteral("Karim Alaoui"));
        cart().selectCustomer(c.ticket);
        auto dialog = open();
        ASSERT_TRUE(settled(*dialog));
        QPushButton* card = nullptr;
        // Searched again on each poll, since the card may not exist until the recent vehicles are
        // displayed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return (card = dialog->findChild<QPushButton*>(QStringLiteral("autoPartsGarageCard"))) != nullptr; }, 5000));
        QTest::mouseClick(card, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->state().isLoading() && dialog->state().activeVehicle().has_value(); }, 10000));
        QPushButton* confirm = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (confirm = dialog->strip()->findChild<QPushButton*>(QStringLiteral("stripConfirm"))) != nullptr; }, 5000));
        QTest::mouseClick(confirm, Qt::LeftButton);
        QVariantMap row;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QList<QVariantMap> rows = db().autoParts().getCustomerVehicles();
                // value(0) gives an empty map when there is no row yet, so polling early does no
                // harm. The wait ends on exactly one row marked "exact_verified", which the setup
                // never writes, so it comes from the confirmation.
                row = rows.value(0);
                return rows.size() == 1 && row.value(QStringLiteral("precision_level")).toString() == QLatin1String("exact_verified");
            },
            10000));
        // Id and name are compared as a pair: 31 next to "Karim Alaoui" would be the mix of two
        // owners this test is after.
        EXPECT_EQ(row.value(QStringLiteral("customer_id")).toLongLong(), c.ownerId);
        EXPECT_EQ(row.value(QStringLiteral("customer_name")).toString(), c.ownerName);
        dialog->reject();
        // Pool work of this round ends before the dialog is destroyed and the next round writes
        // the same car again.
        QThreadPool::globalInstance()->waitForDone();
    }
}
