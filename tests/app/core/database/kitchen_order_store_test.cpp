/*
 * Tests the kitchen store's whole handling of orders: saving and reading them, changing their
 * status, cancelling them, and marking them paid by table or by counter number. Orders are built
 * in memory by the helpers, saved, changed by one store call, then read back. The bulk calls
 * return how many orders they took, and the tests compare that count with the state of the orders
 * that had to be left alone. Signals are queued, so counts are read after drainEvents().
 */
#include <gtest/gtest.h>

#include "hospitality_test_support.h"
#include "utils/iso_date_time.h"
#include "core/database/hospitality_store.h"
#include "core/database/kitchen_store.h"

namespace {

// Line ids must be unique across all orders, not just within one, so tests that save several
// orders choose them with care.
KitchenOrderItem line(const QString& id, const QString& orderId, CourseType course = CourseType::main)
{
    KitchenOrderItem item;
    item.id = id;
    item.kitchenOrderId = orderId;
    item.productId = 1;
    item.productRef = QStringLiteral("P1");
    item.productLabel = QStringLiteral("Tajine");
    item.course = course;
    return item;
}

// The minute sets the creation time, which decides the place of an order in the active read.
// Orders belong to table t1 unless a test changes that, and start without lines.
KitchenOrder order(const QString& id, int minute, KitchenStatus status = KitchenStatus::pending)
{
    KitchenOrder o;
    o.id = id;
    o.orderNumber = QStringLiteral("#") + id;
    o.tableId = QStringLiteral("t1");
    o.createdAt = QDateTime(QDate(2026, 3, 14), QTime(12, minute));
    o.status = status;
    return o;
}

QStringList ids(const QList<KitchenOrder>& orders)
{
    QStringList out;
    for (const KitchenOrder& o : orders)
        out << o.id;
    return out;
}

} // namespace

TEST(KitchenOrderStore, ActiveReadKeepsLiveOrdersAndUnacknowledgedVoidNotices)
{
    TempDatabase t;
    t.db->kitchen().saveKitchenOrder(order(QStringLiteral("live"), 5));
    t.db->kitchen().saveKitchenOrder(order(QStringLiteral("served"), 1, KitchenStatus::served));
    t.db->kitchen().saveKitchenOrder(order(QStringLiteral("cancelled"), 2, KitchenStatus::cancelled));
    // A void notice tells the kitchen to stop, so being cancelled does not hide it.
    KitchenOrder voidCancelled = order(QStringLiteral("void-open"), 3, KitchenStatus::cancelled);
    voidCancelled.isVoidNotice = true;
    t.db->kitchen().saveKitchenOrder(voidCancelled);
    // Served is the status that takes a void notice off the active read.
    KitchenOrder voidServed = order(QStringLiteral("void-done"), 4, KitchenStatus::served);
    voidServed.isVoidNotice = true;
    t.db->kitchen().saveKitchenOrder(voidServed);

    // Oldest first: void-open was created at 12:03 and live at 12:05, although live was saved
    // first.
    EXPECT_EQ(ids(t.db->kitchen().getKitchenOrders(true)), (QStringList { QStringLiteral("void-open"), QStringLiteral("live") }));
    EXPECT_EQ(t.db->kitchen().getKitchenOrders(false).size(), 5);
}

TEST(KitchenOrderStore, LinesComeBackInCulinaryOrderAndASecondSaveReplacesThem)
{
    TempDatabase t;
    KitchenOrder o = order(QStringLiteral("k1"), 0);
    // Given in mixed order. They come back by course as drinks, starter, main, side, dessert, and
    // the two mains as m1, m2 although m2 was given first.
    o.items = { line(QStringLiteral("e"), o.id, CourseType::dessert), line(QStringLiteral("m2"), o.id), line(QStringLiteral("s"), o.id, CourseType::side),
        line(QStringLiteral("m1"), o.id), line(QStringLiteral("d"), o.id, CourseType::drinks), line(QStringLiteral("a"), o.id, CourseType::starter) };
    t.db->kitchen().saveKitchenOrder(o);
    QStringList lineIds;
    // The order is kept in a variable because a loop straight over the returned optional's items
    // could outlive the temporary that holds them.
    const KitchenOrder stored = *t.db->kitchen().getKitchenOrder(o.id);
    for (const KitchenOrderItem& item : stored.items)
        lineIds << item.id;
    EXPECT_EQ(lineIds, (QStringList { "d", "a", "m1", "m2", "s", "e" }));
    // Every order of the active read carries its own lines only.
    KitchenOrder other = order(QStringLiteral("k2"), 1);
    other.items = { line(QStringLiteral("x"), other.id) };
    t.db->kitchen().saveKitchenOrder(other);
    const auto active = t.db->kitchen().getKitchenOrders(true);
    ASSERT_EQ(active.size(), 2);
    // k1 was created at 12:00 and k2 at 12:01, so k1 with its six lines comes first.
    EXPECT_EQ(active[0].items.size(), 6u);
    EXPECT_EQ(active[1].items.size(), 1u);

    // Saving under the same id replaces the set of lines: six become one, and the empty list
    // further down removes that one as well.
    o.items = { line(QStringLiteral("n1"), o.id) };
    t.db->kitchen().saveKitchenOrder(o);
    ASSERT_EQ(t.db->kitchen().getKitchenOrder(o.id)->items.size(), 1u);
    EXPECT_EQ(t.db->kitchen().getKitchenOrder(o.id)->items[0].id, QStringLiteral("n1"));
    o.items.clear();
    t.db->kitchen().saveKitchenOrder(o);
    EXPECT_TRUE(t.db->kitchen().getKitchenOrder(o.id)->items.empty());
    EXPECT_FALSE(t.db->kitchen().getKitchenOrder(QStringLiteral("missing")).has_value());
}

TEST(KitchenOrderStore, SaveIsAtomicAndSignalsOnlyAfterCommitQueued)
{
    TempDatabase t;
    SignalCounter kds(t.db.get(), &PosDatabase::onKdsUpdated);
    KitchenOrder first = order(QStringLiteral("k1"), 0);
    first.items = { line(QStringLiteral("shared"), first.id) };
    t.db->kitchen().saveKitchenOrder(first);
    EXPECT_EQ(kds.count, 0); // delivered on the event loop, never inside the write
    drainEvents();
    EXPECT_EQ(kds.count, 1);

    // A line id already held by another order fails the whole save: no half-written order.
    KitchenOrder second = order(QStringLiteral("k2"), 1);
    // The valid line comes first, so it would be left behind if the failed save were not rolled
    // back.
    second.items = { line(QStringLiteral("own"), second.id), line(QStringLiteral("shared"), second.id) };
    EXPECT_THROW(t.db->kitchen().saveKitchenOrder(second), SqliteError);
    drainEvents();
    // Still the one signal of the first save: a write that failed announces nothing.
    EXPECT_EQ(kds.count, 1);
    EXPECT_FALSE(t.db->kitchen().getKitchenOrder(QStringLiteral("k2")).has_value());
    // The line that remains is "shared", still held by k1.
    EXPECT_EQ(t.count(QStringLiteral("kitchen_order_items")), 1);
}

TEST(KitchenOrderStore, ReadyStampsPreparedTimeAndOtherStatusesClearIt)
{
    TempDatabase t;
    ManualClock clock;
    // The clock is set on the hospitality store, but the kitchen store takes its prepared time
    // from it too.
    t.db->hospitality().setHospitalityClock(clock.function());
    KitchenOrder o = order(QStringLiteral("k1"), 0);
    o.items = { line(QStringLiteral("l1"), o.id) };
    t.db->kitchen().saveKitchenOrder(o);
    t.db->kitchen().updateKitchenOrderItemStatus(QStringLiteral("l1"), KitchenStatus::ready);
    EXPECT_EQ(t.db->kitchen().getKitchenOrder(o.id)->items[0].preparedAt, clock.now);
    t.db->kitchen().updateKitchenOrderItemStatus(QStringLiteral("l1"), KitchenStatus::served);
    // The time is kept only while the line is ready; an invalid QDateTime is how an unset one
    // reads back.
    EXPECT_FALSE(t.db->kitchen().getKitchenOrder(o.id)->items[0].preparedAt.isValid());
    EXPECT_EQ(t.db->kitchen().getKitchenOrder(o.id)->items[0].status, KitchenStatus::served);

    t.db->kitchen().updateKitchenOrderStatus(o.id, KitchenStatus::served);
    // A recall puts the served order back to preparing, not to pending.
    t.db->kitchen().recallKitchenOrder(o.id);
    EXPECT_EQ(t.db->kitchen().getKitchenOrder(o.id)->status, KitchenStatus::preparing);
    t.db->kitchen().deleteKitchenOrder(o.id);
    EXPECT_EQ(t.count(QStringLiteral("kitchen_orders")), 0);
    // The order's lines go with it.
    EXPECT_EQ(t.count(QStringLiteral("kitchen_order_items")), 0);
}

TEST(KitchenOrderStore, TableCancelsDifferOnVoidNoticesAndPaidOrders)
{
    TempDatabase t;
    KitchenOrder voidNotice = order(QStringLiteral("void"), 0);
    voidNotice.isVoidNotice = true;
    KitchenOrder paid = order(QStringLiteral("paid"), 1);
    paid.isPaid = true;
    paid.items = { line(QStringLiteral("pl"), paid.id) };
    for (const KitchenOrder& o : { voidNotice, paid })
        t.db->kitchen().saveKitchenOrder(o);

    // This call cancels void notices and leaves paid orders alone, as the dishes of a paid order
    // are still owed to the guests. The reason is stored trimmed.
    t.db->kitchen().cancelKitchenOrdersForTable(QStringLiteral("t1"), QStringLiteral("  Table libérée "));
    EXPECT_EQ(t.db->kitchen().getKitchenOrder(QStringLiteral("void"))->status, KitchenStatus::cancelled);
    EXPECT_EQ(t.db->kitchen().getKitchenOrder(QStringLiteral("void"))->voidReason.value_or(QString()), QStringLiteral("Table libérée"));
    EXPECT_EQ(t.db->kitchen().getKitchenOrder(QStringLiteral("paid"))->status, KitchenStatus::pending);

    // The local copy still says pending, so saving it again overwrites the cancelled status.
    t.db->kitchen().saveKitchenOrder(voidNotice); // live again
    // The other call does the reverse: it leaves the void notice and takes the paid order, with
    // its lines. The table id is trimmed before it is matched.
    EXPECT_EQ(t.db->kitchen().cancelActiveKitchenOrdersForTable(QStringLiteral(" t1 ")), 1);
    EXPECT_EQ(t.db->kitchen().getKitchenOrder(QStringLiteral("void"))->status, KitchenStatus::pending);
    const auto cancelledPaid = t.db->kitchen().getKitchenOrder(QStringLiteral("paid"));
    EXPECT_EQ(cancelledPaid->status, KitchenStatus::cancelled);
    EXPECT_EQ(cancelledPaid->items[0].status, KitchenStatus::cancelled);
}

TEST(KitchenOrderStore, CounterOrdersAreFoundByNumberOrTentButNeverWithATable)
{
    TempDatabase t;
    KitchenOrder counter = order(QStringLiteral("c"), 0);
    // A table id of spaces counts as no table, which makes this a counter order.
    counter.tableId = QStringLiteral("  ");
    counter.orderNumber = QStringLiteral("K0012");
    counter.tentNumber = QStringLiteral("7");
    counter.dailyCallNumber = 12;
    KitchenOrder atTable = order(QStringLiteral("t"), 1);
    // The same tent number as the counter order, but with a table, so a search by number must pass
    // it over.
    atTable.tentNumber = QStringLiteral("7");
    t.db->kitchen().saveKitchenOrder(counter);
    t.db->kitchen().saveKitchenOrder(atTable);

    // "7" is not the order number, K0012, but it matches the tent number once trimmed. The result
    // of 1 shows that the order at t1 was not taken.
    EXPECT_EQ(t.db->kitchen().markKitchenOrdersPaidForOrderNumber(QStringLiteral(" 7 "), 0, QStringLiteral("S1")), 1);
    const auto paid = t.db->kitchen().getKitchenOrder(QStringLiteral("c"));
    EXPECT_TRUE(paid->isPaid);
    EXPECT_EQ(paid->saleId.value_or(QString()), QStringLiteral("S1"));
    EXPECT_EQ(paid->dailyCallNumber.value_or(-1), 12); // 0 leaves the stored number
    EXPECT_FALSE(t.db->kitchen().getKitchenOrder(QStringLiteral("t"))->isPaid);
    // A call number above 0 is stored, here 33. The counter order has no real table and is not
    // matched.
    EXPECT_EQ(t.db->kitchen().markKitchenOrdersPaidForTable(QStringLiteral("t1"), 33, QStringLiteral("S2")), 1);
    EXPECT_EQ(t.db->kitchen().getKitchenOrder(QStringLiteral("t"))->dailyCallNumber.value_or(-1), 33);

    // The order is already paid, but by S1, the sale named in this call, so it can still be
    // cancelled.
    EXPECT_EQ(t.db->kitchen().cancelActiveKitchenOrdersForOrderNumber(QStringLiteral("K0012"), QStringLiteral("S1")), 1);
    EXPECT_EQ(t.db->kitchen().getKitchenOrder(QStringLiteral("t"))->status, KitchenStatus::pending);
}

// Each till numbers its counter tickets from 1: the payment of another till's "#003" (or of this
// till's after a restart) leaves the order a first customer already paid as it was.
TEST(KitchenOrderStore, ACallNumberComingAgainLeavesTheOrderAnotherSalePaid)
{
    TempDatabase t;
    KitchenOrder first = order(QStringLiteral("x"), 0);
    first.tableId.reset();
    first.orderNumber = QStringLiteral("#003");
    first.isPaid = true;
    first.saleId = QStringLiteral("SA");
    first.dailyCallNumber = 41;
    // A copy shares the number and has no table either; only the id and the payment fields have to
    // be set apart.
    KitchenOrder second = first;
    second.id = QStringLiteral("y");
    second.isPaid = false;
    second.saleId.reset();
    second.dailyCallNumber.reset();
    t.db->kitchen().saveKitchenOrder(first);
    t.db->kitchen().saveKitchenOrder(second);

    // Only y is taken. Order x carries the same number but was paid by SA, so SB must not
    // overwrite its sale or its call number 41.
    EXPECT_EQ(t.db->kitchen().markKitchenOrdersPaidForOrderNumber(QStringLiteral("#003"), 42, QStringLiteral("SB")), 1);
    const auto untouched = t.db->kitchen().getKitchenOrder(QStringLiteral("x"));
    EXPECT_EQ(untouched->saleId.value_or(QString()), QStringLiteral("SA"));
    EXPECT_EQ(untouched->dailyCallNumber.value_or(-1), 41);
    EXPECT_EQ(t.db->kitchen().getKitchenOrder(QStringLiteral("y"))->saleId.value_or(QString()), QStringLiteral("SB"));

    // A cancellation keeps to its sale in the same way: y was paid by SB and is cancelled, x was
    // paid by SA and stays.
    EXPECT_EQ(t.db->kitchen().cancelActiveKitchenOrdersForOrderNumber(QStringLiteral("#003"), QStringLiteral("SB")), 1);
    EXPECT_EQ(t.db->kitchen().getKitchenOrder(QStringLiteral("x"))->status, KitchenStatus::pending);
    EXPECT_EQ(t.db->kitchen().getKitchenOrder(QStringLiteral("y"))->status, KitchenStatus::cancelled);
}

// Two tills each have an open "#005": the payment (or the cancellation) of one ticket takes the
// orders sent for it, and those of a station that did not say whose ticket they were, never the
// other till's.
TEST(KitchenOrderStore, ACounterTicketsPaymentTakesOnlyItsOwnOrdersUnderASharedNumber)
{
    // Payment and cancellation must choose the same orders, so both go through the same steps,
    // each on its own database.
    for (const bool keep : { true, false }) {
        SCOPED_TRACE(keep ? "marked paid" : "cancelled");
        TempDatabase t;
        // Order number and tent number are the same for every order, leaving the tab id as the
        // only thing that can tell them apart.
        const auto counter = [&](const QString& id, const std::optional<QString>& tabId) {
            KitchenOrder o = order(id, 0);
            o.tableId.reset();
            o.orderNumber = QStringLiteral("#005");
            o.tentNumber = QStringLiteral("#005");
            o.tabId = tabId;
            o.items = { line(id + QStringLiteral("-l"), id) };
            t.db->kitchen().saveKitchenOrder(o);
        };
        counter(QStringLiteral("own"), QStringLiteral("tab-A"));
        counter(QStringLiteral("older"), std::nullopt);
        // A tab id of spaces is treated like a missing one.
        counter(QStringLiteral("blank"), QStringLiteral(" "));
        counter(QStringLiteral("other-till"), QStringLiteral("tab-B"));

        const int taken = keep ? t.db->kitchen().markKitchenOrdersPaidForOrderNumber(QStringLiteral("#005"), 7, QStringLiteral("SA"), QStringLiteral("tab-A"))
                               : t.db->kitchen().cancelActiveKitchenOrdersForOrderNumber(QStringLiteral("#005"), QStringLiteral("SA"), QStringLiteral("tab-A"));
        // Taken are own, which matches tab-A, and older and blank, which name no ticket. The order
        // of tab-B is left out.
        EXPECT_EQ(taken, 3);
        for (const QString& id : { QStringLiteral("own"), QStringLiteral("older"), QStringLiteral("blank") }) {
            const auto o = t.db->kitchen().getKitchenOrder(id);
            // In the cancelling pass keep is false, so this also checks that a cancelled order is
            // not marked paid.
            EXPECT_EQ(o->isPaid, keep) << id.toStdString();
            EXPECT_EQ(o->status, keep ? KitchenStatus::pending : KitchenStatus::cancelled) << id.toStdString();
        }
        const auto other = t.db->kitchen().getKitchenOrder(QStringLiteral("other-till"));
        EXPECT_FALSE(other->isPaid);
        EXPECT_FALSE(other->saleId.has_value());
        EXPECT_EQ(other->status, KitchenStatus::pending);
        EXPECT_EQ(other->items[0].status, KitchenStatus::pending);
        EXPECT_EQ(other->tabId.value_or(QString()), QStringLiteral("tab-B"));

        // Without a tab id (a caller that does not know the ticket), the number alone decides.
        const int rest = keep ? t.db->kitchen().markKitchenOrdersPaidForOrderNumber(QStringLiteral("#005"), 8, QStringLiteral("SB"))
                              : t.db->kitchen().cancelActiveKitchenOrdersForOrderNumber(QStringLiteral("#005"), QStringLiteral("SB"));
        // Now other-till is taken. The three others are not: they were paid by SA in one pass and
        // are already cancelled in the other.
        EXPECT_EQ(rest, 1);
    }
}

TEST(KitchenOrderStore, BlankKeysTouchNothingAndSignalNothing)
{
    TempDatabase t;
    t.db->kitchen().saveKitchenOrder(order(QStringLiteral("k"), 0));
    // Clears the signal of the save above before the counter is attached.
    drainEvents();
    SignalCounter kds(t.db.get(), &PosDatabase::onKdsUpdated);
    // A key that is blank after trimming ends the call with 0, before any order is touched or
    // signal sent.
    EXPECT_EQ(t.db->kitchen().cancelActiveKitchenOrdersForTable(QStringLiteral("  ")), 0);
    EXPECT_EQ(t.db->kitchen().cancelActiveKitchenOrdersForOrderNumber(QString(), QStringLiteral("S")), 0);
    EXPECT_EQ(t.db->kitchen().markKitchenOrdersPaidForTable(QStringLiteral(" "), 1, QStringLiteral("S")), 0);
    EXPECT_EQ(t.db->kitchen().markKitchenOrdersPaidForOrderNumber(QString(), 1, QStringLiteral("S")), 0);
    // This key is not blank but matches no order, so the signal depends on rows having changed and
    // not on the call being made.
    t.db->kitchen().cancelKitchenOrdersForTable(QStringLiteral("none"), QStringLiteral("x"));
    drainEvents();
    EXPECT_EQ(kds.count, 0);
}

TEST(KitchenOrderStore, PaidMarksStandWhenAnOrderCannotBeReadBackForItsAnnouncement)
{
    TempDatabase t;
    t.db->kitchen().saveKitchenOrder(order(QStringLiteral("a"), 1));
    // Created after "a", so this order also shows whether the failure on "a" stops the
    // announcements that follow.
    t.db->kitchen().saveKitchenOrder(order(QStringLiteral("b"), 2));
    // The read after the paid mark fails for "a" (strict readers throw on a text count).
    t.conn().execute(QStringLiteral("CREATE TRIGGER garble AFTER UPDATE OF is_paid ON kitchen_orders WHEN NEW.id = 'a' "
                                    "BEGIN UPDATE kitchen_orders SET guest_count = 'deux' WHERE id = NEW.id; END"));
    // Declared after the database and so destroyed before it, which is why the broadcaster is set
    // back to null before the test ends.
    KitchenOrdersAnnounced sent;
    t.db->setBroadcaster(&sent);

    // Starts at a value the call would not return, so a throw before the assignment cannot pass
    // for a count.
    int marked = -1;
    EXPECT_NO_THROW(marked = t.db->kitchen().markKitchenOrdersPaidForTable(QStringLiteral("t1"), 7, QStringLiteral("S1")));
    t.db->setBroadcaster(nullptr);
    // Both orders count as marked: the failed read costs the announcement of "a", not its payment.
    EXPECT_EQ(marked, 2);
    EXPECT_EQ(t.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM kitchen_orders WHERE is_paid = 1 AND sale_id = 'S1'")).toLongLong(), 2);
    // The order that can be read is still announced, so one bad row does not silence the rest.
    EXPECT_EQ(sent.orderIds, QStringList { QStringLiteral("b") });
}
