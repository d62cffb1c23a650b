/*
 * Sends table cover counts to a master station over HTTP and checks both the answer and the count
 * stored in its database. One table is saved first; a waiter's lease then sets its count twice,
 * and refused requests follow. The steps share that table and must run in this order, since the
 * later checks rely on the last accepted count.
 */
#include "mesh_test_support.h"

#include "models/restaurant_table.h"
#include "core/database/hospitality_store.h"

TEST(WaiterTableRoutes, CoversAreClampedStoredOnTheTableAndRefusedWhenMissing)
{
    MeshStation master;
    const quint16 port = master.startMaster();
    RestaurantTable table;
    table.id = QStringLiteral("t-4");
    table.floorId = QStringLiteral("f-1");
    table.name = QStringLiteral("T4");
    master.db->hospitality().saveTable(table);
    const QByteArray waiter = "Bearer " + obtainLease(port, QStringLiteral("tablet-1"), QStringLiteral("waiter")).toUtf8();
    const auto covers = [&](const QByteArray& body, const QByteArray& auth) {
        return httpRequest(port, "POST", "/api/tables/covers", body, {{"Authorization", auth}});
    };

    // The count comes as the string "99" and is still read as a number. It is above the ceiling,
    // so 50 is stored and answered with status 200 instead of an error.
    const RawAnswer many = covers(R"({"table_id": "t-4", "guest_count": "99"})", waiter);
    ASSERT_EQ(many.status, 200) << many.body.toStdString();
    EXPECT_EQ(many.json().value(QStringLiteral("guest_count")).toInt(), 50);
    EXPECT_EQ(master.db->hospitality().getTable(QStringLiteral("t-4"))->guestCount, 50);
    // This accepted 3 is the value the refusals below must leave in place.
    EXPECT_EQ(covers(R"({"table_id": "t-4", "guest_count": 3})", waiter).json().value(QStringLiteral("table")).toMap().value(QStringLiteral("guest_count")).toInt(), 3);

    struct Case {
        QByteArray body;
        int status;
        QString message;
    };
    for (const Case& c : QList<Case> {
             {R"({"table_id": "t-4", "guest_count": 0})", 400, QStringLiteral("table_id et guest_count (> 0) requis.")},
             {R"({"guest_count": 2})", 400, QStringLiteral("table_id et guest_count (> 0) requis.")},
             {"[1]", 400, QStringLiteral("table_id et guest_count (> 0) requis.")},
             {R"({"table_id": "t-9", "guest_count": 2})", 404, QStringLiteral("Table introuvable (t-9).")},
         }) {
        const RawAnswer answer = covers(c.body, waiter);
        EXPECT_EQ(answer.status, c.status) << c.body.toStdString();
        EXPECT_EQ(answer.json().value(QStringLiteral("message")).toString(), c.message) << c.body.toStdString();
    }
    // Neither the zero count nor the other refused bodies changed the stored 3.
    EXPECT_EQ(master.db->hospitality().getTable(QStringLiteral("t-4"))->guestCount, 3);
    // A kiosk has no business with the tables.
    const QByteArray kiosk = "Bearer " + obtainLease(port, QStringLiteral("kiosk-1"), QStringLiteral("kiosk")).toUtf8();
    EXPECT_EQ(covers(R"({"table_id": "t-4", "guest_count": 2})", kiosk).status, 403);
}
