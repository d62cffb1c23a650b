/*
 * Drives a cart through voids, reductions, comps and removals, then checks what each leaves in the
 * cart, the kitchen orders, the void log, the audit log and the table's stored check. Each test
 * builds its own KitchenCart fixture, calls the cart, and reads the results back from the
 * fixture's database or from the void signals gathered in `voids`. The small helpers turn those
 * rows into short lists that can be compared. The last two tests first rewrite the stored check
 * behind the cart's back, so the cart's next save has to merge with a newer version.
 */
#include <gtest/gtest.h>

#include "cart_kitchen_test_support.h"
#include "core/database/hospitality_store.h"
#include "core/database/kitchen_store.h"

namespace {

// Rows created at the same timestamp are told apart by rowid, so they stay in insertion order and
// last() is the newest entry.
QList<QVariantMap> voidLogs(KitchenCart& k)
{
    return k.d.db->writer()->query(QStringLiteral("SELECT * FROM hospitality_void_logs ORDER BY created_at, rowid"));
}

QList<QVariantMap> audits(KitchenCart& k)
{
    return k.d.db->writer()->query(QStringLiteral("SELECT * FROM audit_logs ORDER BY rowid"));
}

// Void notices live among the ordinary kitchen orders and differ by a flag. Passing false returns
// cancelled orders too, which the table tests rely on when they look for a notice that has already
// been cancelled.
QList<KitchenOrder> notices(KitchenCart& k)
{
    QList<KitchenOrder> out;
    for (const KitchenOrder& order : k.d.db->kitchen().getKitchenOrders(false))
        if (order.isVoidNotice)
            out << order;
    return out;
}

// Another station's save of table T1's check, one version on: `line` as it now stands, and a
// coffee it added.
void anotherStationSaves(KitchenCart& k, const CartItem& line)
{
    // The product is built from a map with database-style keys, and its category and price differ
    // from the dishes the tests add.
    const Product coffee = Product::fromMap({ { "id", 990 }, { "ref", QStringLiteral("CAFE") }, { "label", QStringLiteral("Café") },
        { "category", QStringLiteral("Boissons") }, { "price_ttc", 12.0 }, { "vat_rate", 10.0 } });
    CartItem::Init init;
    // The coffee gets a line id of its own, so it stands as a separate line beside the one passed
    // in.
    init.lineId = QStringLiteral("l-cafe");
    // This replaces the whole line list and bumps the version in SQL, so the cart in memory knows
    // nothing of it. T1 must already have a stored tab, because an UPDATE without a matching row
    // changes nothing.
    k.d.db->writer()->execute(QStringLiteral("UPDATE open_order_tabs SET items_json = ?, tab_version = tab_version + 1 WHERE table_id = 'T1'"),
                              { CartItem::encodeLineList({ line, CartItem(coffee, 1, init) }) });
}

// List order is kept, so comparisons check the order of lines as well as their content. arg()
// prints a whole double without decimals, so a quantity of 1.0 gives "Tajine x1".
QStringList described(const QList<CartItem>& lines)
{
    QStringList out;
    for (const CartItem& line : lines)
        out << QStringLiteral("%1 x%2").arg(line.product.label).arg(line.quantity);
    return out;
}

// Reads the check from the database and not from the cart. The tab is dereferenced directly, so T1
// must have an open one when this is called.
QStringList storedCheck(KitchenCart& k)
{
    return described(HospitalityStore::parseCartItemsJsonWithFallback(
        k.d.db->hospitality().getOpenOrderTabForTable(QStringLiteral("T1"))->value(QStringLiteral("items_json")).toString(), {}));
}

} // namespace

TEST(CartVoids, LoweringASentLineCancelsOnlyWhatTheKitchenHas)
{
    KitchenCart k;
    k.cart->setTabCallNumber(QStringLiteral("#004"));
    // Four ordered, three of them already sent, at 50 each. The gap between ordered and sent is
    // what separates the kitchen's figure from the log's below.
    k.add(QStringLiteral("Tajine"), 4, CourseType::main, QStringLiteral("Plats"), std::nullopt, 3, false, 50);
    // The last argument is the quantity to keep, not the quantity to remove.
    k.cart->reduceSentItemQtyWithKitchenAlert(0, QStringLiteral("Karim"), QStringLiteral("Erreur de saisie"), 1);

    const QList<KitchenOrder> sent = notices(k);
    // ASSERT ends the test here on a wrong count, so the indexing below never runs past the list.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].status, KitchenStatus::pending);
    EXPECT_EQ(sent[0].serverName, QStringLiteral("Karim"));
    EXPECT_EQ(sent[0].voidReason, QStringLiteral("Erreur de saisie"));
    EXPECT_EQ(sent[0].tentNumber, QStringLiteral("#004"));
    EXPECT_FALSE(sent[0].showOnTv);
    ASSERT_EQ(sent[0].items.size(), 1u);
    // The kitchen had 3 and the line now needs 1, so the notice cancels 2. The fourth piece was
    // never sent and is left out.
    EXPECT_DOUBLE_EQ(sent[0].items[0].quantity, 2.0);
    EXPECT_EQ(sent[0].items[0].status, KitchenStatus::cancelled);
    ASSERT_EQ(k.voids.size(), 1u);
    EXPECT_EQ(k.voids[0].reason, QStringLiteral("Erreur de saisie"));

    const QList<QVariantMap> logs = voidLogs(k);
    ASSERT_EQ(logs.size(), 1);
    EXPECT_EQ(logs[0].value("void_type"), QStringLiteral("reduce_sent_qty"));
    // The log counts what the customer's check lost, sent or not: 4 - 1 = 3 pieces, worth 3 × 50 =
    // 150.
    EXPECT_DOUBLE_EQ(logs[0].value("quantity").toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(logs[0].value("amount_ttc").toDouble(), 150.0);
    EXPECT_EQ(logs[0].value("was_sent_to_kitchen").toInt(), 1);
    EXPECT_EQ(logs[0].value("order_ref"), QStringLiteral("#004"));
    const QList<QVariantMap> entries = audits(k);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].value("action"), QStringLiteral("void_item"));
    EXPECT_EQ(entries[0].value("details"), QStringLiteral("#004 · Réduction -3× Tajine · Motif : Erreur de saisie"));
    EXPECT_EQ(entries[0].value("entity_type"), QStringLiteral("cart_item"));

    const CartItem line = k.cart->items().at(0);
    EXPECT_DOUBLE_EQ(line.quantity, 1);
    // The sent quantity falls along with the line, so it never exceeds what is still ordered.
    EXPECT_DOUBLE_EQ(line.sentToKitchenQty, 1);
}

TEST(CartVoids, LoweringAnUnsentLineLogsWithoutNoticeAndZeroVoidsIt)
{
    KitchenCart k;
    k.add(QStringLiteral("Tajine"), 4, CourseType::main);
    k.cart->reduceSentItemQtyWithKitchenAlert(0, QStringLiteral("Karim"), QStringLiteral("Client"), 2);
    EXPECT_TRUE(notices(k).isEmpty());
    EXPECT_EQ(voidLogs(k).size(), 1);
    EXPECT_EQ(voidLogs(k)[0].value("was_sent_to_kitchen").toInt(), 0);
    EXPECT_EQ(audits(k).size(), 1);
    EXPECT_DOUBLE_EQ(k.cart->items().at(0).quantity, 2);

    // Lowering to zero takes the void path: the line disappears and the log type becomes
    // void_item, for the 2 pieces that were left.
    k.cart->reduceSentItemQtyWithKitchenAlert(0, QStringLiteral("Karim"), QStringLiteral("Client"), 0);
    EXPECT_TRUE(k.cart->items().isEmpty());
    EXPECT_EQ(voidLogs(k).last().value("void_type"), QStringLiteral("void_item"));
    EXPECT_TRUE(audits(k).last().value("details").toString().endsWith(QStringLiteral(" · 2× Tajine · Motif : Client")));
}

TEST(CartVoids, VoidingTheLastSentLineOfATableCancelsItsLiveOrdersAfterPrinting)
{
    KitchenCart k;
    k.openTable();
    k.add(QStringLiteral("Tajine"), 2, CourseType::main);
    k.add(QStringLiteral("Coca"), 1, CourseType::drinks, QStringLiteral("Boissons"), QStringLiteral("aucune"));
    k.cart->dispatchCurrentTabToKitchen(false, QString());
    // The Tajine is the only line the kitchen received, so voiding it leaves nothing live on the
    // table's orders.
    k.cart->voidItemWithKitchenAlert(0, QStringLiteral("Karim"), QStringLiteral("Trop long"));

    ASSERT_EQ(k.voids.size(), 1u);
    // The status captured with the void is still pending, while the orders read back below are
    // cancelled: the notice goes out first and the cancellation follows.
    EXPECT_EQ(k.voids[0].storedStatus, QStringLiteral("pending"));
    EXPECT_EQ(k.voids[0].notice.orderNumber, QStringLiteral("5"));
    EXPECT_EQ(k.voids[0].notice.floorName, QStringLiteral("Salle"));
    // This list holds the dispatched order and the void notice together, so both must end up
    // cancelled with the same reason.
    for (const KitchenOrder& order : k.d.db->kitchen().getKitchenOrders(false)) {
        EXPECT_EQ(order.status, KitchenStatus::cancelled) << order.id.toStdString();
        EXPECT_EQ(order.voidReason, QStringLiteral("Trop long"));
    }
    EXPECT_EQ(notices(k).size(), 1);
    const QVariantMap log = voidLogs(k).value(0);
    EXPECT_EQ(log.value("void_type"), QStringLiteral("void_item"));
    // The reference shown to staff uses the table's number, 5, while table_id keeps the internal
    // key T1.
    EXPECT_EQ(log.value("order_ref"), QStringLiteral("Table 5"));
    EXPECT_EQ(log.value("table_id"), QStringLiteral("T1"));
    EXPECT_EQ(audits(k).value(0).value("details"), QStringLiteral("Table 5 · 2× Tajine · Motif : Trop long"));

    // The drink skips the kitchen: log and audit, no notice.
    ASSERT_EQ(k.cart->items().size(), 1);
    // Index 0 is now the drink, since the Tajine above it has gone.
    k.cart->voidItemWithKitchenAlert(0, QStringLiteral("Karim"), QStringLiteral("Trop long"));
    EXPECT_EQ(notices(k).size(), 1);
    EXPECT_EQ(voidLogs(k).size(), 2);
    EXPECT_EQ(audits(k).size(), 2);
}

TEST(CartVoids, VoidingACounterOrderNotifiesTheKitchenAndEmptiesTheCart)
{
    KitchenCart k;
    k.cart->setTabCallNumber(QStringLiteral("#009"));
    k.add(QStringLiteral("Tajine"), 2, CourseType::main, QStringLiteral("Plats"), std::nullopt, 2, false, 50);
    k.add(QStringLiteral("Jus"), 1, CourseType::drinks, QStringLiteral("Boissons"), std::nullopt, 1, false, 20);
    k.add(QStringLiteral("Tarte"), 1, CourseType::dessert, QStringLiteral("Desserts"), std::nullopt, 0, false, 30);
    // Taken before the void, because the cart is empty afterwards and its total could no longer be
    // compared with the log.
    const double total = k.cart->totalTtc();
    k.cart->voidCurrentOrderWithKitchenAlert(true, QStringLiteral("Karim"), QStringLiteral("Client parti"));

    const QList<KitchenOrder> sent = notices(k);
    // The Tajine and the Jus had been sent and account for the two notices; the Tarte, with
    // nothing sent, adds none.
    ASSERT_EQ(sent.size(), 2);
    for (const KitchenOrder& notice : sent)
        EXPECT_EQ(notice.status, KitchenStatus::pending);
    EXPECT_TRUE(k.cart->items().isEmpty());
    const QVariantMap log = voidLogs(k).value(0);
    EXPECT_EQ(log.value("void_type"), QStringLiteral("void_order"));
    // A whole-order void writes one log row for all lines, unsent ones included: 2 + 1 + 1 = 4.
    EXPECT_DOUBLE_EQ(log.value("quantity").toDouble(), 4.0);
    EXPECT_DOUBLE_EQ(log.value("amount_ttc").toDouble(), total);
    // Passes whether the column is missing or null, since an order-level row belongs to no single
    // product.
    EXPECT_FALSE(log.value("product_id").isValid() && !log.value("product_id").isNull());
    const QVariantMap entry = audits(k).value(0);
    EXPECT_EQ(entry.value("details"), QStringLiteral("#009 · Annulation commande (4 art.) · Motif : Client parti"));
    EXPECT_EQ(entry.value("entity_type"), QStringLiteral("order_tab"));
}

TEST(CartVoids, VoidingATableOrderAndReleasingTheTable)
{
    KitchenCart k;
    k.openTable();
    k.add(QStringLiteral("Tajine"), 2, CourseType::main);
    k.cart->dispatchCurrentTabToKitchen(false, QString());
    // Read before the void, while the dispatched order is the only one in the list; the notice
    // joins it later.
    const QString liveOrder = k.d.db->kitchen().getKitchenOrders(false).value(0).id;
    // Selecting the table first gives meaning to the later check that the selection was cleared.
    k.restaurant->selectTable(k.restaurant->findTableById(QStringLiteral("T1")));

    k.cart->voidCurrentOrderWithKitchenAlert(true, QStringLiteral("Karim"), QStringLiteral("Client parti"));
    // Lets queued events run before the state is read.
    drainEvents();
    ASSERT_EQ(k.voids.size(), 1u);
    EXPECT_EQ(k.voids[0].storedStatus, QStringLiteral("pending"));
    EXPECT_EQ(k.d.db->kitchen().getKitchenOrder(liveOrder)->voidReason, QStringLiteral("Client parti"));
    const QList<KitchenOrder> sent = notices(k);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].status, KitchenStatus::cancelled);
    // Releasing the table cancels the notice under its own reason, whereas the dispatched order
    // keeps the reason given for the void.
    EXPECT_EQ(sent[0].voidReason, QStringLiteral("Table libérée"));
    EXPECT_EQ(k.d.db->hospitality().getTable(QStringLiteral("T1"))->status, TableStatus::free);
    EXPECT_FALSE(k.d.db->hospitality().getOpenOrderTabForTable(QStringLiteral("T1")).has_value());
    EXPECT_FALSE(k.restaurant->selectedTable().has_value());
    EXPECT_FALSE(k.cart->findTabForTable(QStringLiteral("T1")).has_value());
}

TEST(CartVoids, AnOfferedLineCountsZeroButItsTraceKeepsItsValue)
{
    KitchenCart k;
    k.add(QStringLiteral("Tajine"), 2, CourseType::main, QStringLiteral("Plats"), std::nullopt, 2, false, 50);
    k.add(QStringLiteral("Thé"), 1, CourseType::drinks, QStringLiteral("Boissons"), std::nullopt, 0, false, 15);
    k.cart->markItemAsComp(0, QStringLiteral("Karim"), QStringLiteral("Anniversaire"));

    // Only the Thé still counts towards the total. The offered Tajine stays in the cart with its
    // quantity, and its value of 2 × 50 = 100 survives in the log and the audit entry.
    EXPECT_DOUBLE_EQ(k.cart->totalTtc(), 15);
    const CartItem line = k.cart->items().at(0);
    EXPECT_TRUE(line.isComp);
    EXPECT_EQ(line.compReason, QStringLiteral("Anniversaire"));
    EXPECT_DOUBLE_EQ(line.quantity, 2);
    const QVariantMap log = voidLogs(k).value(0);
    EXPECT_EQ(log.value("void_type"), QStringLiteral("comp_item"));
    EXPECT_DOUBLE_EQ(log.value("amount_ttc").toDouble(), 100.0);
    EXPECT_EQ(log.value("was_sent_to_kitchen").toInt(), 1);
    const QVariantMap entry = audits(k).value(0);
    EXPECT_EQ(entry.value("action"), QStringLiteral("comp"));
    EXPECT_TRUE(entry.value("details").toString().endsWith(QStringLiteral(" · Offert : 2× Tajine · Motif : Anniversaire")));
    EXPECT_DOUBLE_EQ(entry.value("amount").toDouble(), 100.0);
    // Offering a dish that was sent cancels nothing in the kitchen, so no notice appears.
    EXPECT_TRUE(notices(k).isEmpty());
}

// Another station saved the check (a coffee) just before this till's void or lowering: the
// save meets a newer row, and the merge keeps the coffee without bringing the voided dish back
// or raising the lowered one to what the kitchen had.
TEST(CartVoids, AVoidOrALoweringMadeOverAnotherStationsNewerSaveStands)
{
    for (const bool voidWhole : {true, false}) {
        SCOPED_TRACE(voidWhole);
        KitchenCart k;
        k.openTable();
        k.add(QStringLiteral("Tajine"), 3, CourseType::main, QStringLiteral("Plats"), std::nullopt, 3, false, 120);
        // The stored check now holds the Tajine at 3, all sent, plus the coffee, while the cart
        // still works from the earlier version.
        anotherStationSaves(k, k.cart->items().at(0));
        if (voidWhole)
            k.cart->voidItemWithKitchenAlert(0, QStringLiteral("Karim"), QStringLiteral("Client parti"));
        else
            k.cart->reduceSentItemQtyWithKitchenAlert(0, QStringLiteral("Karim"), QStringLiteral("Erreur de saisie"), 1);

        const QStringList expected = voidWhole ? QStringList { QStringLiteral("Café x1") }
                                               : QStringList { QStringLiteral("Tajine x1"), QStringLiteral("Café x1") };
        EXPECT_EQ(storedCheck(k), expected);
        // The cart in memory must match the stored row, so the till also picks up the coffee it
        // had not seen.
        EXPECT_EQ(described(k.cart->items()), expected);
    }
}

// An unsent line this till takes off while another station's newer save holds it: gone when
// the other station left it as it was, kept as the other station made it when it added to it
// (a tablet's two more teas are its own order).
TEST(CartVoids, ALineTakenOffOverANewerSaveGoesUnlessTheOtherStationAddedToIt)
{
    for (const double thereNow : {1.0, 3.0}) {
        SCOPED_TRACE(thereNow);
        KitchenCart k;
        k.openTable();
        k.add(QStringLiteral("Thé"), 1, CourseType::main, QStringLiteral("Boissons"), std::nullopt, 0, false, 15);
        // A copy, so changing its quantity alters only what the other station stores; the cart's
        // own tea stays at 1.
        CartItem tea = k.cart->items().at(0);
        tea.quantity = thereNow;
        anotherStationSaves(k, tea);
        k.cart->removeItem(0);
        // With 1 stored, the tea is as this till knew it and the removal wins. With 3 stored, the
        // line is kept whole at 3, not cut to the 2 that were added.
        EXPECT_EQ(storedCheck(k), thereNow > 1 ? QStringList({ QStringLiteral("Thé x3"), QStringLiteral("Café x1") }) : QStringList({ QStringLiteral("Café x1") }));
    }
}
