#include <gtest/gtest.h>

#include "database_test_support.h"
#include "utils/iso_date_time.h"
#include "core/database/auto_parts_store.h"

TEST(CatalogAutoParts, CacheAndPartLinks)
{
    TempDatabase t;
    EXPECT_FALSE(t.db->autoParts().getAutoPartsCache(QStringLiteral("vehicle_tree_v1")));
    t.db->autoParts().saveAutoPartsCache(QStringLiteral("vehicle_tree_v1"), QStringLiteral("[1]"));
    t.db->autoParts().saveAutoPartsCache(QStringLiteral("vehicle_tree_v1"), QStringLiteral("[2]"));
    EXPECT_EQ(t.db->autoParts().getAutoPartsCache(QStringLiteral("vehicle_tree_v1")).value_or(QString()).toStdString(), "[2]");

    const qint64 first = t.db->autoParts().saveVehiclePartLink(QStringLiteral(" Freinage "), QStringLiteral(" 0986 "), QStringLiteral("Plaquettes"), 4,
        QStringLiteral(" PLQ-1 "), QStringLiteral(" dacia-logan-1.5dci "));
    const qint64 second = t.db->autoParts().saveVehiclePartLink(QStringLiteral("Filtre"), QString(), QStringLiteral("Filtre à huile"), 5,
        QStringLiteral("FH-1"), QStringLiteral("DACIA-LOGAN-1.5DCI"));
    t.db->autoParts().saveVehiclePartLink(QStringLiteral("Filtre"), QString(), QStringLiteral("Autre"), 6, QStringLiteral("X"), QStringLiteral("renault-clio"));
    const QList<QVariantMap> links = t.db->autoParts().getVehiclePartLinks(QStringLiteral("Dacia-Logan-1.5dCi"));
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links[0].value(QStringLiteral("id")).toLongLong(), second);
    EXPECT_EQ(links[1].value(QStringLiteral("id")).toLongLong(), first);
    EXPECT_EQ(links[1].value(QStringLiteral("vehicle_key")).toString().toStdString(), "DACIA-LOGAN-1.5DCI");
    EXPECT_EQ(links[1].value(QStringLiteral("product_ref")).toString().toStdString(), "PLQ-1");
    EXPECT_EQ(t.db->autoParts().getVehiclePartLinks(QStringLiteral("  ")).size(), 3);
}

TEST(CatalogAutoParts, VehiclesAreMatchedByVinAndPurgedWhenUnfindable)
{
    TempDatabase t;
    const qint64 id = t.db->autoParts().saveCustomerVehicle({ { QStringLiteral("vin"), QStringLiteral(" vf1abc12345678901 ") },
        { QStringLiteral("license_plate"), QStringLiteral(" 12345-a-6 ") }, { QStringLiteral("make"), QStringLiteral("Dacia") },
        { QStringLiteral("model"), QStringLiteral("Logan") } });
    QVariantMap row = t.db->autoParts().getCustomerVehicles().first();
    EXPECT_EQ(row.value(QStringLiteral("vin")).toString().toStdString(), "VF1ABC12345678901");
    EXPECT_EQ(row.value(QStringLiteral("plate_number")).toString().toStdString(), "12345-A-6");
    EXPECT_EQ(row.value(QStringLiteral("fuel")).toString().toStdString(), "Diesel");
    EXPECT_EQ(row.value(QStringLiteral("oil_viscosity")).toString().toStdString(), "5W30");
    EXPECT_EQ(t.db->autoParts().saveCustomerVehicle({ { QStringLiteral("vin"), QStringLiteral("VF1ABC12345678901") }, { QStringLiteral("fuel"), QString() },
                  { QStringLiteral("make"), QStringLiteral("Dacia") }, { QStringLiteral("model"), QStringLiteral("Sandero") } }),
        id);
    row = t.db->autoParts().getCustomerVehicles().first();
    EXPECT_EQ(row.value(QStringLiteral("model")).toString().toStdString(), "Sandero");
    EXPECT_TRUE(row.value(QStringLiteral("fuel")).toString().isEmpty());

    t.db->autoParts().saveCustomerVehicle({ { QStringLiteral("vin"), QStringLiteral("SHORT1234") }, { QStringLiteral("make"), QStringLiteral("Fiat") },
        { QStringLiteral("model"), QStringLiteral("Uno") } });
    t.db->autoParts().saveCustomerVehicle({ { QStringLiteral("vin"), QStringLiteral("SHORT5678") }, { QStringLiteral("plate"), QStringLiteral("9-b-1") },
        { QStringLiteral("make"), QStringLiteral("Fiat") }, { QStringLiteral("model"), QStringLiteral("Punto") } });
    EXPECT_EQ(t.db->autoParts().getCustomerVehicles().size(), 2);
    EXPECT_EQ(t.db->autoParts().getCustomerVehicles(QStringLiteral("9-b")).size(), 1); // part of a plate
    EXPECT_EQ(t.db->autoParts().getCustomerVehicles(QStringLiteral("%")).size(), 0); // literal text
    EXPECT_EQ(t.db->autoParts().getCustomerVehicles(QStringLiteral("punto")).size(), 1);

    const QDateTime base(QDate(2024, 1, 1), QTime(8, 0));
    for (int i = 0; i < 60; ++i)
        t.db->autoParts().saveCustomerVehicle({ { QStringLiteral("make"), QStringLiteral("Renault") }, { QStringLiteral("model"), QStringLiteral("Clio") },
            { QStringLiteral("created_at"), IsoDateTime::toText(base.addSecs(i)) } });
    const QList<QVariantMap> listed = t.db->autoParts().getCustomerVehicles(QStringLiteral(" "));
    EXPECT_EQ(listed.size(), 50);
    t.db->autoParts().deleteCustomerVehicle(id);
    EXPECT_EQ(t.db->autoParts().getCustomerVehicles(QStringLiteral("Sandero")).size(), 0);
}
