/*
 * Pins down how open checks are stored, versioned and merged. The request helper aims at tab-t1 on
 * table t1, so successive saves meet the same row. A plain save overwrites; a save with an
 * expected version merges when that version is stale and returns the merged lines;
 * saveOpenOrderTabIfUnchanged throws instead of merging. Several tests then read the row back and
 * decode its items_json, since the stored text is what the next reader of the check works from.
 */
#include <gtest/gtest.h>

#include <QThread>

#include <atomic>

#include "hospitality_test_support.h"
#include "models/record_reading.h"
#include "utils/json_text.h"
#include "core/database/hospitality_store.h"

namespace {

// Ids above the seeded catalogue.
constexpr qint64 kDishBase = 9000;

// The id given is an offset: dish(1) is article 9001 with reference P9001, the same reference the
// tests give to insertProduct.
Product dish(qint64 id)
{
    return productRow(kDishBase + id, QStringLiteral("P%1").arg(kDishBase + id));
}

// sent is the part of qty already sent to the kitchen; the merge tests rely on it, because a stale
// request does not lower a sent quantity.
CartItem cartLine(qint64 productId, double qty, const QString& lineId, double sent = 0)
{
    CartItem::Init init;
    init.lineId = lineId;
    init.sentToKitchenQty = sent;
    return CartItem(dish(productId), qty, init);
}

// An expected version of nullopt asks for no comparison, and the lines replace those stored; a
// number is compared with the stored version. Tab and table stay fixed so that only lines and
// version vary between calls.
OpenTabCasRequest request(const QList<CartItem>& items, std::optional<qint64> expected)
{
    OpenTabCasRequest r;
    r.expectedVersion = expected;
    r.items = items;
    r.tabId = QStringLiteral("tab-t1");
    r.tableId = QStringLiteral("t1");
    r.tableName = QStringLiteral("T1");
    r.title = QStringLiteral("Table T1");
    r.waiterName = QStringLiteral("Nadia");
    return r;
}

// A line without an id becomes an empty string, so positions still match those of the lines.
QStringList lineIds(const QList<CartItem>& lines)
{
    QStringList out;
    for (const CartItem& l : lines)
        out << l.lineId.value_or(QString());
    return out;
}

// An invalid version leaves the numbering to the store, and an invalid table id makes a check
// without a table.
QVariantMap tabRow(const QString& id, const QVariant& tableId, const QVariant& version = QVariant())
{
    return { { QStringLiteral("id"), id }, { QStringLiteral("table_id"), tableId }, { QStringLiteral("tab_version"), version } };
}

} // namespace

TEST(OpenTabStore, VersionsOfPlainSaves)
{
    TempDatabase t;
    // For a check without a table, the second save of a does not raise the version, as the loop
    // below shows.
    t.db->hospitality().saveOpenOrderTab(tabRow(QStringLiteral("a"), QVariant()));
    t.db->hospitality().saveOpenOrderTab(tabRow(QStringLiteral("a"), QVariant()));
    t.db->hospitality().saveOpenOrderTab(tabRow(QStringLiteral("b"), QVariant()));
    EXPECT_EQ(t.db->hospitality().getOpenOrderTabs().size(), 2); // tickets without a table never remove each other
    for (const QVariantMap& row : t.db->hospitality().getOpenOrderTabs()) {
        EXPECT_EQ(row.value("tab_version").toLongLong(), 1);
        EXPECT_EQ(row.value("title").toString(), QStringLiteral("Commande"));
        EXPECT_EQ(row.value("items_json").toString(), QStringLiteral("[]"));
    }

    // Versions go on counting per table, even under a new id: t-old takes 1, t-new replaces it at
    // 2, and the save carrying -3 takes 3.
    t.db->hospitality().saveOpenOrderTab(tabRow(QStringLiteral("t-old"), QStringLiteral("t1")));
    t.db->hospitality().saveOpenOrderTab(tabRow(QStringLiteral("t-new"), QStringLiteral("t1"), 0)); // 0 counts as none
    t.db->hospitality().saveOpenOrderTab(tabRow(QStringLiteral("t-new"), QStringLiteral("t1"), -3));
    const auto row = t.db->hospitality().getOpenOrderTabForTable(QStringLiteral("t1"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value("id").toString(), QStringLiteral("t-new"));
    EXPECT_EQ(row->value("tab_version").toLongLong(), 3);
    EXPECT_EQ(t.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM open_order_tabs WHERE table_id = 't1'")).toLongLong(), 1);
    // A positive version is stored as given, here 9 straight after 3.
    t.db->hospitality().saveOpenOrderTab(tabRow(QStringLiteral("t-new"), QStringLiteral("t1"), 9));
    EXPECT_EQ(t.db->hospitality().getOpenOrderTabForTable(QStringLiteral("t1"))->value("tab_version").toLongLong(), 9);

    // A numeric key holding text fails before anything is written.
    QVariantMap bad = tabRow(QStringLiteral("t-new"), QStringLiteral("t1"));
    bad.insert(QStringLiteral("guest_count"), QStringLiteral("beaucoup"));
    EXPECT_THROW(t.db->hospitality().saveOpenOrderTab(bad), RecordFormatError);
    EXPECT_EQ(t.db->hospitality().getOpenOrderTabForTable(QStringLiteral("t1"))->value("tab_version").toLongLong(), 9);
}

TEST(OpenTabStore, CasWithoutStoredCheckOrExpectedVersionHasNoConflict)
{
    TempDatabase t;
    // With nothing stored there is nothing to conflict with, so the expected 7 has no effect and
    // numbering starts at 1.
    auto first = t.db->hospitality().saveOpenOrderTabWithCas(request({ cartLine(1, 1, QStringLiteral("L1"), 1) }, 7));
    EXPECT_FALSE(first.conflict);
    EXPECT_EQ(first.newVersion, 1);
    // Without an expected version the save replaces outright: L1 is dropped although it was sent
    // to the kitchen.
    auto replaced = t.db->hospitality().saveOpenOrderTabWithCas(request({ cartLine(2, 1, QStringLiteral("L2")) }, std::nullopt));
    EXPECT_FALSE(replaced.conflict);
    EXPECT_EQ(replaced.newVersion, 2);
    EXPECT_EQ(lineIds(replaced.mergedItems), QStringList { QStringLiteral("L2") });
}

TEST(OpenTabStore, ConflictCarriesKitchenWorkAndLinesTheRequestDidNotKnow)
{
    TempDatabase t;
    for (qint64 id : { 1, 2, 3, 4 })
        insertProduct(t.conn(), kDishBase + id, QStringLiteral("P%1").arg(kDishBase + id));
    // Stored check, version 3: L1 sent twice, L2 sent, L3 added by another writer and unsent.
    t.db->hospitality().saveOpenOrderTabWithCas(request({ cartLine(1, 2, QStringLiteral("L1"), 2), cartLine(2, 2, QStringLiteral("L2"), 2),
                                              cartLine(3, 1, QStringLiteral("L3")) },
        std::nullopt));
    // This second save takes the check from version 1 to 2, so a request expecting 1 is stale and
    // the merge below becomes 3.
    t.db->hospitality().saveOpenOrderTabWithCas(request({ cartLine(1, 2, QStringLiteral("L1"), 2), cartLine(2, 2, QStringLiteral("L2"), 2),
                                              cartLine(3, 1, QStringLiteral("L3")) },
        std::nullopt));
    // A stale request (version 1): knows L1 at quantity 1, not L2 nor L3, adds L4.
    auto merged = t.db->hospitality().saveOpenOrderTabWithCas(request({ cartLine(1, 1, QStringLiteral("L1")), cartLine(4, 1, QStringLiteral("L4")) }, 1));
    EXPECT_TRUE(merged.conflict);
    EXPECT_EQ(merged.newVersion, 3);
    // The request's own lines come first in their order, then the stored lines it lacks: L1, L4,
    // then L2, L3.
    EXPECT_EQ(lineIds(merged.mergedItems), (QStringList { "L1", "L4", "L2", "L3" }));
    // The request asked for 1, but 2 are already with the kitchen, so the stored 2 stands.
    EXPECT_DOUBLE_EQ(merged.mergedItems[0].quantity, 2);
    EXPECT_DOUBLE_EQ(merged.mergedItems[0].sentToKitchenQty, 2);
    EXPECT_DOUBLE_EQ(merged.mergedItems[2].sentToKitchenQty, 2);
    EXPECT_DOUBLE_EQ(merged.mergedItems[3].quantity, 1);
    // What was stored is what was answered.
    const auto stored = t.db->hospitality().getOpenOrderTabForTable(QStringLiteral("t1"));
    EXPECT_EQ(lineIds(HospitalityStore::parseCartItemsJsonWithFallback(stored->value("items_json").toString(), {})), lineIds(merged.mergedItems));

    // A request holding an unsent line keeps its own quantity for it.
    auto own = t.db->hospitality().saveOpenOrderTabWithCas(request({ cartLine(3, 5, QStringLiteral("L3")) }, 1));
    EXPECT_TRUE(own.conflict);
    // Stored L3 has quantity 1 and nothing sent, so there is no kitchen work to protect and 5
    // wins.
    EXPECT_DOUBLE_EQ(own.mergedItems[0].quantity, 5);
}

// request() sets no floor, call number, customer, course or guest count, so these must be taken
// over from the stored row. The discount, partial payment and service type end at their defaults,
// and the waiter comes from the request.
TEST(OpenTabStore, CasKeepsStoredContextAndResetsDiscount)
{
    TempDatabase t;
    t.db->hospitality().saveOpenOrderTab({ { "id", "tab-t1" }, { "table_id", "t1" }, { "floor_name", "Terrasse" }, { "call_number", "#12" },
        { "customer_id", 4 }, { "customer_name", "Karim" }, { "active_course_override", "dessert" }, { "guest_count", 3 },
        { "global_discount_percent", 10.0 }, { "global_discount_type", "amount" }, { "paid_partial_amount", -5.0 }, { "service_type", "takeaway" } });
    t.db->hospitality().saveOpenOrderTabWithCas(request({}, std::nullopt));
    const QVariantMap row = *t.db->hospitality().getOpenOrderTabForTable(QStringLiteral("t1"));
    EXPECT_EQ(row.value("floor_name").toString(), QStringLiteral("Terrasse"));
    EXPECT_EQ(row.value("call_number").toString(), QStringLiteral("#12"));
    EXPECT_EQ(row.value("customer_id").toLongLong(), 4);
    EXPECT_EQ(row.value("customer_name").toString(), QStringLiteral("Karim"));
    EXPECT_EQ(row.value("active_course_override").toString(), QStringLiteral("dessert"));
    EXPECT_EQ(row.value("guest_count").toLongLong(), 3);
    EXPECT_EQ(row.value("global_discount_percent").toDouble(), 0.0);
    EXPECT_EQ(row.value("global_discount_type").toString(), QStringLiteral("percentage"));
    EXPECT_EQ(row.value("paid_partial_amount").toDouble(), 0.0);
    EXPECT_EQ(row.value("service_type").toString(), QStringLiteral("dineIn"));
    EXPECT_EQ(row.value("waiter_name").toString(), QStringLiteral("Nadia"));
    // The count covers the whole row: a key added or lost fails here even if no check above names
    // it.
    EXPECT_EQ(row.size(), 20);
}

// Two stations' writers, each a PosDatabase of its own on the same file, each adding its own
// lines from whatever version it last read: no line of either is lost.
TEST(OpenTabStore, TwoWritersOnOneFileNeverLoseEachOthersLines)
{
    TempDatabase t;
    insertProduct(t.conn(), kDishBase + 1, QStringLiteral("P9001"));
    t.db->hospitality().saveOpenOrderTabWithCas(request({}, std::nullopt));
    constexpr int kRounds = 15;
    std::atomic<int> conflicts { 0 };
    const auto writer = [&](const QString& name) {
        PosDatabase own(t.path);
        for (int i = 0; i < kRounds; ++i) {
            const QVariantMap row = *own.hospitality().getOpenOrderTabForTable(QStringLiteral("t1"));
            QList<CartItem> lines = HospitalityStore::parseCartItemsJsonWithFallback(row.value("items_json").toString(), {});
            // i % 2 alternates unsent and sent lines, so the merges meet both: round 0 adds an
            // unsent line, round 1 one with a sent quantity of 1.
            lines.append(cartLine(1, 1, QStringLiteral("%1-%2").arg(name).arg(i), i % 2));
            QThread::usleep(200); // leave room for the other writer between read and write
            // The version goes with the lines read above; if the other thread saved in between, it
            // is stale and the store merges instead of overwriting.
            if (own.hospitality().saveOpenOrderTabWithCas(request(lines, row.value("tab_version").toLongLong())).conflict)
                ++conflicts;
        }
    };
    std::unique_ptr<QThread> a(QThread::create(writer, QStringLiteral("A")));
    std::unique_ptr<QThread> b(QThread::create(writer, QStringLiteral("B")));
    a->start();
    b->start();
    ASSERT_TRUE(a->wait(60000));
    ASSERT_TRUE(b->wait(60000));

    const QVariantMap row = *t.db->hospitality().getOpenOrderTabForTable(QStringLiteral("t1"));
    const QStringList stored = lineIds(HospitalityStore::parseCartItemsJsonWithFallback(row.value("items_json").toString(), {}));
    for (const QString& name : { QStringLiteral("A"), QStringLiteral("B") })
        for (int i = 0; i < kRounds; ++i)
            EXPECT_TRUE(stored.contains(QStringLiteral("%1-%2").arg(name).arg(i))) << name.toStdString() << i;
    // Exactly 2 * 15 = 30 lines, so no merge has added a line twice.
    EXPECT_EQ(stored.size(), 2 * kRounds);
    // One version for the empty check and one for each of the 30 saves, merged or not: 31.
    EXPECT_EQ(row.value("tab_version").toLongLong(), 1 + 2 * kRounds);
}

TEST(OpenTabStore, StoredLinesDecodeWithPlaceholdersAndKeepABadLineFlagged)
{
    EXPECT_TRUE(HospitalityStore::parseCartItemsJsonWithFallback(QStringLiteral("{\"a\":1}"), {}).isEmpty());
    EXPECT_TRUE(HospitalityStore::parseCartItemsJsonWithFallback(QStringLiteral("pas du json"), {}).isEmpty());
    const auto lines = HospitalityStore::parseCartItemsJsonWithFallback(
        QStringLiteral("[3, {\"product_id\": 99, \"quantity\": 1, \"unit_price_ttc\": 12, \"vat_rate\": 20},"
                       " {\"product_id\": 98, \"quantity\": \"deux\", \"unit_price_ttc\": 5}, {\"product_id\": 97, \"quantity\": 1, \"unit_price_ttc\": 5}]"),
        {});
    // Four entries go in and three come out: the bare 3 is no line and is dropped, while the line
    // with quantity "deux" is kept so that its article and price are not lost.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1].product.id, 98);
    EXPECT_EQ(lines[1].note, CartItem::unreadableNote());
    EXPECT_DOUBLE_EQ(lines[1].quantity, 1);
    EXPECT_DOUBLE_EQ(lines[1].unitPriceTtc, 5);
    EXPECT_EQ(lines[2].product.id, 97);
    EXPECT_EQ(lines[2].note, std::nullopt);
    EXPECT_EQ(lines[0].product.ref, QStringLiteral("REF"));
    EXPECT_EQ(lines[0].product.label, QStringLiteral("Article"));
    EXPECT_DOUBLE_EQ(lines[0].product.priceTtc, 12);
    // 12 with 20 % tax is 12 / 1.2 = 10 without it.
    EXPECT_DOUBLE_EQ(lines[0].product.priceHt, 10);
    EXPECT_EQ(lines[0].product.category, QStringLiteral("Général"));
}

TEST(OpenTabStore, CallNumberLookupAndDeletes)
{
    TempDatabase t;
    t.db->hospitality().saveOpenOrderTab({ { "id", "tab-abc" }, { "call_number", "#42" } });
    t.db->hospitality().saveOpenOrderTab({ { "id", "tab-t1" }, { "table_id", "t1" } });
    // Surrounding blanks and a leading # do not matter in what is typed, and the check's own id
    // works as well.
    for (const QString& typed : { QStringLiteral(" 42 "), QStringLiteral("#42"), QStringLiteral("tab-abc") })
        EXPECT_EQ(t.db->hospitality().getOpenOrderTabByCallNumber(typed).value_or(QVariantMap()).value("id").toString(), QStringLiteral("tab-abc")) << typed.toStdString();
    // Nothing is left once the # signs are gone; this must not match tab-t1, which was saved
    // without a call number.
    EXPECT_FALSE(t.db->hospitality().getOpenOrderTabByCallNumber(QStringLiteral("##")));
    EXPECT_FALSE(t.db->hospitality().getOpenOrderTabByCallNumber(QStringLiteral("43")));

    // Signals queued by the two saves are delivered before the counter exists, leaving just those
    // of the two deletes.
    drainEvents();
    SignalCounter tabs(t.db.get(), &PosDatabase::onOpenTabsUpdated);
    t.db->hospitality().deleteOpenOrderTab(QStringLiteral("tab-abc"), true);
    t.db->hospitality().deleteOpenOrderTabByTableId(QStringLiteral("t1"));
    drainEvents();
    EXPECT_EQ(tabs.count, 2);
    EXPECT_TRUE(t.db->hospitality().getOpenOrderTabs().isEmpty());
}

// A check that a procedure of the master read, changed and writes back (a void, a comp, the
// time of a billiard table, a table opened from a tablet) is written only over the check it
// read: a till's lines stored in between are never lost, a paid check never comes back.
TEST(OpenTabStore, ACheckChangedAfterItWasReadIsWrittenOnlyOverWhatWasRead)
{
    TempDatabase t;
    HospitalityStore& store = t.db->hospitality();
    // Gives an empty list when no check stands on the table; storedVersion below needs one to
    // stand there.
    const auto storedLineIds = [&] {
        const auto row = store.getOpenOrderTabForTable(QStringLiteral("t1"));
        return row ? lineIds(HospitalityStore::parseCartItemsJsonWithFallback(row->value("items_json").toString(), {})) : QStringList();
    };
    const auto storedVersion = [&] { return store.getOpenOrderTabForTable(QStringLiteral("t1"))->value("tab_version").toLongLong(); };
    store.saveOpenOrderTabWithCas(request({ cartLine(1, 1, QStringLiteral("L1"), 1) }, std::nullopt));
    QVariantMap read = *store.getOpenOrderTabForTable(QStringLiteral("t1"));
    read.insert(QStringLiteral("items_json"), QStringLiteral("[]")); // L1 voided

    // A till adds L2 meanwhile: the void is refused, nothing written.
    store.saveOpenOrderTabWithCas(request({ cartLine(1, 1, QStringLiteral("L1"), 1), cartLine(2, 1, QStringLiteral("L2")) }, 1));
    // Expected 1 against stored 2. A merge would bring the sent L1 back and undo the void, so the
    // store throws and leaves the decision to the caller.
    EXPECT_THROW(store.saveOpenOrderTabIfUnchanged(read, 1), OpenTabChangedError);
    EXPECT_EQ(storedLineIds(), (QStringList { QStringLiteral("L1"), QStringLiteral("L2") }));
    EXPECT_EQ(storedVersion(), 2);

    // Read again, it goes through and takes the next version.
    read = *store.getOpenOrderTabForTable(QStringLiteral("t1"));
    read.insert(QStringLiteral("items_json"), CartItem::encodeLineList({ cartLine(2, 1, QStringLiteral("L2")) }));
    EXPECT_EQ(store.saveOpenOrderTabIfUnchanged(read, 2), 3);
    EXPECT_EQ(storedLineIds(), QStringList { QStringLiteral("L2") });
    EXPECT_EQ(storedVersion(), 3);

    // The guest count alone leaves the lines and the version as they stand.
    store.saveOpenOrderTabGuestCount(QStringLiteral("tab-t1"), 6);
    EXPECT_EQ(store.getOpenOrderTabForTable(QStringLiteral("t1"))->value("guest_count").toLongLong(), 6);
    EXPECT_EQ(storedLineIds(), QStringList { QStringLiteral("L2") });
    EXPECT_EQ(storedVersion(), 3);

    // A check no row expected for (0) is not written over one that stands on its table, under
    // another id; nor is a check that was paid since it was read written back.
    const QVariantMap opened { { QStringLiteral("id"), QStringLiteral("tab_table_t1") }, { QStringLiteral("table_id"), QStringLiteral("t1") },
        { QStringLiteral("items_json"), QStringLiteral("[]") } };
    EXPECT_THROW(store.saveOpenOrderTabIfUnchanged(opened, 0), OpenTabChangedError);
    EXPECT_EQ(store.getOpenOrderTabForTable(QStringLiteral("t1"))->value("id").toString(), QStringLiteral("tab-t1"));
    store.deleteOpenOrderTab(QStringLiteral("tab-t1"));
    // Version 3 was right until the delete; with the row gone there is nothing to match, and the
    // save must not create it anew.
    EXPECT_THROW(store.saveOpenOrderTabIfUnchanged(read, 3), OpenTabChangedError);
    EXPECT_FALSE(store.getOpenOrderTabForTable(QStringLiteral("t1")));
    // A guest count for a check that is gone has no effect: no exception and no new row.
    store.saveOpenOrderTabGuestCount(QStringLiteral("tab-t1"), 2);
    EXPECT_FALSE(store.getOpenOrderTabForTable(QStringLiteral("t1")));

    // Where none stands, it is created at version 1.
    EXPECT_EQ(store.saveOpenOrderTabIfUnchanged(opened, 0), 1);
    EXPECT_EQ(store.getOpenOrderTabForTable(QStringLiteral("t1"))->value("id").toString(), QStringLiteral("tab_table_t1"));
}
