/*
 * Checks what the master does with a waiter tablet's order lines and payment, calling its HTTP
 * routes through WaiterMaster and then reading the database. The first test resends variants of
 * one stored line after its dish was marked sold out, and compares the open tab before and after
 * each. The second pays a table with a colleague's PIN and reads the PIN failure counters.
 */
#include "waiter_test_support.h"
#include "test_support.h"

#include "core/database/shifts_store.h"

namespace {

// With no open tab this gives an empty map, so a version read from it is 0 and the caller sees no
// error.
QVariantMap tabOf(WaiterMaster& master, const QString& tableId)
{
    return master.db().hospitality().getOpenOrderTabForTable(tableId).value_or(QVariantMap {});
}

// The tab keeps its lines as JSON text in one field, so they are parsed again on each call and
// show what is stored at that moment.
QVariantList storedLines(WaiterMaster& master, const QString& tableId)
{
    return JsonText::parse(tabOf(master, tableId).value(QStringLiteral("items_json")).toString().toUtf8()).toList();
}

} // namespace

// The kitchen marked a dish sold out: a tablet that missed the mark (asleep, out of reach when it
// went out) cannot order it again, as the till cannot; what the table already had stays.
TEST(WaiterTableLines, ASoldOutDishIsRefusedAsANewOrderButStaysWhereItWasOrdered)
{
    WaiterMaster master;
    master.addUser(10, QStringLiteral("Amine"), QStringLiteral("1111"));
    master.addTable(QStringLiteral("t-1"), QStringLiteral("T1"));
    master.addProduct(501, QStringLiteral("Tajine"), 80, 10);
    master.addProduct(502, QStringLiteral("Harira"), 20, 10);
    const QByteArray tablet = master.lease();
    const QByteArray session = master.login(tablet, QStringLiteral("1111"));

    // The variants below are copies of this map, so they carry the same line_id, except the one
    // that has it removed.
    const QVariantMap tajine = WaiterMaster::line(501, 1, 80, QStringLiteral("l-tajine"));
    const RawAnswer first = master.call("/api/waiter/table/items",
        {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("items"), QVariantList {tajine}}}, tablet, session);
    ASSERT_EQ(first.status, 200) << first.body.toStdString();
    const qint64 version = first.json().value(QStringLiteral("tab_version")).toLongLong();
    // Both marks come after the first save: the Tajine is then already on the tab with quantity 1,
    // while the Harira was never ordered.
    master.db().hospitality().setProduct86(501, true);
    master.db().hospitality().setProduct86(502, true);

    QVariantMap twoTajines = tajine;
    twoTajines.insert(QStringLiteral("quantity"), 2);
    QVariantMap oneLess = tajine;
    oneLess.insert(QStringLiteral("quantity"), 0.5);
    QVariantMap withoutId = tajine;
    withoutId.remove(QStringLiteral("line_id"));
    // The order matters. The refused cases run first and expect the stored quantity to be still 1;
    // the lowered line comes last because, once accepted, it asks for 0.5 and would upset that
    // check.
    const struct {
        const char* what;
        QVariantList items;
        int status;
    } cases[] = {
        {"a new line of a sold-out dish", {tajine, WaiterMaster::line(502, 1)}, 409},
        {"a sold-out dish's line raised", {twoTajines}, 409},
        {"a second line of the sold-out dish", {tajine, WaiterMaster::line(501, 1)}, 409},
        {"the line ordered before the mark, as it is", {tajine}, 200},
        {"the line ordered before the mark, sent back without its id", {withoutId}, 200},
        {"the line ordered before the mark, lowered", {oneLess}, 200},
    };
    for (const auto& c : cases) {
        // Read again for every case, because an accepted save can move the version on and a
        // base_version kept from the start could then be out of date.
        const qint64 before = tabOf(master, QStringLiteral("t-1")).value(QStringLiteral("tab_version")).toLongLong();
        const RawAnswer answer = master.call("/api/waiter/table/items",
            {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("base_version"), before}, {QStringLiteral("items"), c.items}},
            tablet, session);
        EXPECT_EQ(answer.status, c.status) << c.what << " " << answer.body.toStdString();
        if (c.status != 409)
            continue;
        EXPECT_EQ(answer.json().value(QStringLiteral("error_code")).toString(), QStringLiteral("PRODUCT_86")) << c.what;
        EXPECT_TRUE(answer.json().value(QStringLiteral("message")).toString().startsWith(QStringLiteral("Article épuisé (86 Cuisine) : ")))
            << c.what << " " << answer.body.toStdString();
        // A refusal is all or nothing. In the first case the Tajine line alone would be accepted,
        // but the Harira beside it makes the whole request fail, so version and lines stay as they
        // were.
        EXPECT_EQ(tabOf(master, QStringLiteral("t-1")).value(QStringLiteral("tab_version")).toLongLong(), before) << c.what;
        // An assertion that stops the test, since first() on an empty list is not allowed.
        ASSERT_EQ(storedLines(master, QStringLiteral("t-1")).size(), 1) << c.what;
        EXPECT_DOUBLE_EQ(storedLines(master, QStringLiteral("t-1")).first().toMap().value(QStringLiteral("quantity")).toDouble(), 1.0) << c.what;
    }
    EXPECT_GT(tabOf(master, QStringLiteral("t-1")).value(QStringLiteral("tab_version")).toLongLong(), version);
}

// A supervisor's PIN a tablet sends for its payment is no override attempt on a table the waiter
// may open anyway: a PIN that approved the payment is not also counted as a wrong one.
TEST(WaiterGuard, APinThatApprovedAPaymentOfTheWaitersOwnTableCountsNoFailure)
{
    // Payment on the tablet is on, but not for all waiters, so Amine's own rights do not cover it
    // and a PIN must approve it.
    WaiterMaster master({{QStringLiteral("pos_waiter_table_access_mode"), QStringLiteral("visibleLocked")},
        {QStringLiteral("pos_waiter_pay_enabled"), true}, {QStringLiteral("pos_waiter_pay_allow_all_waiters"), false}});
    master.addUser(10, QStringLiteral("Amine"), QStringLiteral("1111"));
    PosPermissions collects = PosPermissions::cashier();
    // This right is what makes Salma's PIN able to approve; her role stays cashier.
    collects.collectPaymentOnWaiter = true;
    master.addUser(11, QStringLiteral("Salma"), QStringLiteral("3333"), QStringLiteral("cashier"), collects);
    master.addTable(QStringLiteral("t-1"), QStringLiteral("T1"));
    master.addProduct(501, QStringLiteral("Tajine"), 80, 10);
    Shift shift;
    shift.id = QStringLiteral("shift-1");
    shift.start_time = QDateTime::currentDateTime();
    shift.status = QStringLiteral("open");
    master.db().shifts().insertShift(shift);
    const QByteArray tablet = master.lease();
    const QByteArray amine = master.login(tablet, QStringLiteral("1111"));
    ASSERT_EQ(master.call("/api/waiter/table/open", {{QStringLiteral("table_id"), QStringLiteral("t-1")}}, tablet, amine).status, 200);
    // The line claims the helper's default price of 0.01, yet the payment below is 80, the stored
    // price of one Tajine.
    ASSERT_EQ(master.call("/api/waiter/table/items",
                  {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("items"), QVariantList {WaiterMaster::line(501, 1)}}}, tablet, amine)
                  .status,
        200);

    // 3333 is Salma's own PIN, not the station's supervisor PIN, which the fixture sets to 8642.
    const RawAnswer paid = master.call("/api/waiter/table/pay",
        {{QStringLiteral("table_id"), QStringLiteral("t-1")}, {QStringLiteral("amount_paid"), 80}, {QStringLiteral("supervisor_pin"), QStringLiteral("3333")}},
        tablet, amine);
    ASSERT_EQ(paid.status, 200) << paid.body.toStdString();
    // Failures are counted under a key made of a prefix and the client's address. Both prefixes
    // are read, because a failure noted under either one would count against the tablet.
    EXPECT_EQ(master.db().people().getPinLockoutStatus(QStringLiteral("lan:127.0.0.1")).failedAttempts, 0);
    EXPECT_EQ(master.db().people().getPinLockoutStatus(QStringLiteral("lan_supervisor:127.0.0.1")).failedAttempts, 0);
}
