/*
 * Saves kitchen orders in a fresh station and checks how buildPublicTvBoardPayload sorts them into
 * the preparing and ready lists. The first test runs a table of order sets and compares each list
 * with the expected entries, reduced by idsOf to short texts. It settles when several orders form
 * one entry and when a shared number must still give two. The second test checks that tickets with
 * the same order number keep their own call numbers.
 */
#include "mesh_test_support.h"

#include "core/database/kitchen_store.h"

// Which entries the calling board shows for the day's open kitchen orders.

namespace {

// The table below fills this struct by position, so the order of the fields matters. The two
// optional ones come last so that most cases can leave them out.
struct BoardOrder {
    const char* id;
    const char* number;
    KitchenStatus status;
    const char* tabId; // empty: an order of an older station, which names no ticket
    int minutesAgo;
    std::optional<qint64> callNumber = std::nullopt;
    const char* saleId = ""; // the sale a paid order belongs to, when it names one
};

QStringList idsOf(const QVariantList& entries)
{
    QStringList ids;
    for (const QVariant& entry : entries)
        ids << entry.toMap().value(QStringLiteral("id")).toString() + u'=' + entry.toMap().value(QStringLiteral("status")).toString();
    return ids;
}

} // namespace

TEST(CallingBoard, OneEntryPerTicketEvenWhenTillsShareACallNumber)
{
    struct Case {
        const char* name;
        std::vector<BoardOrder> orders;
        QStringList preparing;
        QStringList ready;
    };
    const QDateTime now = QDateTime::currentDateTime();
    // Orders merge on the ticket, or on the sale for a kiosk, and on the number only when neither
    // is given, where "#005" and "005" count as equal. A merged entry keeps the least advanced
    // status: ready with preparing gives preparing, ready with pending gives pending. In the
    // merges of a-bar, created 5 minutes ago, and b-hot, created 4 minutes ago, the entry takes
    // the id of the older order. The ready list runs from newest to oldest, so b-hot comes before
    // a-bar.
    const std::vector<Case> cases {
        {"two tills' #005: one cooked, the other still cooking",
            {{"a-bar", "#005", KitchenStatus::ready, "tab-till1", 5}, {"b-hot", "#005", KitchenStatus::preparing, "tab-till2", 4}},
            {QStringLiteral("b-hot=preparing")}, {QStringLiteral("a-bar=ready")}},
        {"two tills' #005 both ready are called each",
            {{"a-bar", "#005", KitchenStatus::ready, "tab-till1", 5, 12}, {"b-hot", "005", KitchenStatus::ready, "tab-till2", 4, 31}},
            {}, {QStringLiteral("b-hot=ready"), QStringLiteral("a-bar=ready")}},
        {"one ticket split over two stations stays one entry until all is ready",
            {{"a-bar", "#005", KitchenStatus::ready, "tab-1", 5}, {"b-hot", "#005", KitchenStatus::preparing, "tab-1", 4}},
            {QStringLiteral("a-bar=preparing")}, {}},
        {"orders naming no ticket are grouped on the number as before",
            {{"a-bar", "#005", KitchenStatus::ready, "", 5}, {"b-hot", "005", KitchenStatus::preparing, "", 4}},
            {QStringLiteral("a-bar=preparing")}, {}},
        // A kiosk counts its call numbers again from the start after a restart: its earlier
        // customer's order, ready, must not go back to the preparing column with the new one.
        {"two kiosk sales under one number after a restart are called each",
            {{"s1", "02", KitchenStatus::ready, "", 30, std::nullopt, "sale-1"}, {"s2", "02", KitchenStatus::pending, "", 2, std::nullopt, "sale-2"}},
            {QStringLiteral("s2=pending")}, {QStringLiteral("s1=ready")}},
        {"one kiosk sale split over two stations stays one entry until all is ready",
            {{"s1", "02", KitchenStatus::ready, "", 3, std::nullopt, "sale-1"}, {"s1_bar", "02", KitchenStatus::pending, "", 3, std::nullopt, "sale-1"}},
            {QStringLiteral("s1=pending")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new station for each case keeps the orders of one case off the board of the next,
        // where ids such as a-bar come back.
        MeshStation master;
        for (const BoardOrder& o : c.orders) {
            KitchenOrder order;
            order.id = QString::fromLatin1(o.id);
            order.orderNumber = QString::fromLatin1(o.number);
            order.orderType = QStringLiteral("takeaway");
            order.status = o.status;
            order.createdAt = now.addSecs(-60 * o.minutesAgo);
            order.dailyCallNumber = o.callNumber;
            order.showOnTv = true;
            // Tests the first character, so an empty text leaves the field at its default instead
            // of assigning an empty string.
            if (*o.tabId)
                order.tabId = QString::fromLatin1(o.tabId);
            if (*o.saleId)
                order.saleId = QString::fromLatin1(o.saleId);
            order.orderType = *o.saleId ? QStringLiteral("kiosk") : order.orderType;
            master.db->kitchen().saveKitchenOrder(order);
        }
        const QVariantMap board = master.mesh->buildPublicTvBoardPayload();
        EXPECT_EQ(idsOf(board.value(QStringLiteral("preparing")).toList()), c.preparing);
        EXPECT_EQ(idsOf(board.value(QStringLiteral("ready")).toList()), c.ready);
    }
}

TEST(CallingBoard, EachTicketKeepsItsOwnCallNumber)
{
    MeshStation master;
    const QDateTime now = QDateTime::currentDateTime();
    int minutes = 6;
    for (const auto& [id, tab, call] : {std::tuple {"a", "tab-till1", 12}, std::tuple {"b", "tab-till2", 31}}) {
        KitchenOrder order;
        order.id = QString::fromLatin1(id);
        order.orderNumber = QStringLiteral("#005");
        order.orderType = QStringLiteral("takeaway");
        order.status = KitchenStatus::preparing;
        // Order a is dated 6 minutes ago and b 5 minutes ago. The checks below rely on this gap:
        // the preparing list shows the oldest first.
        order.createdAt = now.addSecs(-60 * minutes--);
        order.tabId = QString::fromLatin1(tab);
        order.dailyCallNumber = call;
        master.db->kitchen().saveKitchenOrder(order);
    }
    const QVariantList preparing = master.mesh->buildPublicTvBoardPayload().value(QStringLiteral("preparing")).toList();
    // Stops the test here if the two tickets were merged, since at(1) needs a second entry.
    ASSERT_EQ(preparing.size(), 2);
    EXPECT_EQ(preparing.at(0).toMap().value(QStringLiteral("daily_call_number")).toLongLong(), 12);
    EXPECT_EQ(preparing.at(0).toMap().value(QStringLiteral("order_number")).toString(), QStringLiteral("#005"));
    EXPECT_EQ(preparing.at(1).toMap().value(QStringLiteral("daily_call_number")).toLongLong(), 31);
}
