/*
 * Checks the auto parts store: cached texts by key, links between vehicles and parts, and the
 * vehicles of customers. Saves are given untidy input, with spaces and mixed case, and the reads
 * show the form in which it was stored. Vehicles are recognised by VIN, so a second save with a
 * known VIN updates the row and returns its id. The last test runs this update against several
 * kinds of ticket to show which stored values survive it.
 */
#include <gtest/gtest.h>

#include "database_test_support.h"
#include "utils/iso_date_time.h"
#include "core/database/auto_parts_store.h"

TEST(CatalogAutoParts, CacheAndPartLinks)
{
    TempDatabase t;
    EXPECT_FALSE(t.db->autoParts().getAutoPartsCache(QStringLiteral("vehicle_tree_v1")));
    t.db->autoParts().saveAutoPartsCache(QStringLiteral("vehicle_tree_v1"), QStringLiteral("[1]"));
    // A second save under the same key replaces the text, so the read gives [2].
    t.db->autoParts().saveAutoPartsCache(QStringLiteral("vehicle_tree_v1"), QStringLiteral("[2]"));
    EXPECT_EQ(t.db->autoParts().getAutoPartsCache(QStringLiteral("vehicle_tree_v1")).value_or(QString()).toStdString(), "[2]");

    // The spaces around the reference and the vehicle key are there to be trimmed; the key is also
    // stored in capitals, so links saved in different letter cases belong to one vehicle.
    const qint64 first = t.db->autoParts().saveVehiclePartLink(QStringLiteral(" Freinage "), QStringLiteral(" 0986 "), QStringLiteral("Plaquettes"), 4,
        QStringLiteral(" PLQ-1 "), QStringLiteral(" dacia-logan-1.5dci "));
    const qint64 second = t.db->autoParts().saveVehiclePartLink(QStringLiteral("Filtre"), QString(), QStringLiteral("Filtre à huile"), 5,
        QStringLiteral("FH-1"), QStringLiteral("DACIA-LOGAN-1.5DCI"));
    t.db->autoParts().saveVehiclePartLink(QStringLiteral("Filtre"), QString(), QStringLiteral("Autre"), 6, QStringLiteral("X"), QStringLiteral("renault-clio"));
    // A third spelling of the key still finds both Logan links and leaves the Clio one out.
    const QList<QVariantMap> links = t.db->autoParts().getVehiclePartLinks(QStringLiteral("Dacia-Logan-1.5dCi"));
    ASSERT_EQ(links.size(), 2);
    // The newest link comes first.
    EXPECT_EQ(links[0].value(QStringLiteral("id")).toLongLong(), second);
    EXPECT_EQ(links[1].value(QStringLiteral("id")).toLongLong(), first);
    EXPECT_EQ(links[1].value(QStringLiteral("vehicle_key")).toString().toStdString(), "DACIA-LOGAN-1.5DCI");
    EXPECT_EQ(links[1].value(QStringLiteral("product_ref")).toString().toStdString(), "PLQ-1");
    // A blank key lifts the filter, so the Clio link is listed as well.
    EXPECT_EQ(t.db->autoParts().getVehiclePartLinks(QStringLiteral("  ")).size(), 3);
}

TEST(CatalogAutoParts, VehiclesAreMatchedByVinAndPurgedWhenUnfindable)
{
    TempDatabase t;
    // The plate goes in as license_plate and is read back as plate_number; like the VIN it is
    // trimmed and put in capitals.
    const qint64 id = t.db->autoParts().saveCustomerVehicle({ { QStringLiteral("vin"), QStringLiteral(" vf1abc12345678901 ") },
        { QStringLiteral("license_plate"), QStringLiteral(" 12345-a-6 ") }, { QStringLiteral("make"), QStringLiteral("Dacia") },
        { QStringLiteral("model"), QStringLiteral("Logan") } });
    QVariantMap row = t.db->autoParts().getCustomerVehicles().first();
    EXPECT_EQ(row.value(QStringLiteral("vin")).toString().toStdString(), "VF1ABC12345678901");
    EXPECT_EQ(row.value(QStringLiteral("plate_number")).toString().toStdString(), "12345-A-6");
    // Neither fuel nor oil was given, so these are the defaults a new vehicle receives.
    EXPECT_EQ(row.value(QStringLiteral("fuel")).toString().toStdString(), "Diesel");
    EXPECT_EQ(row.value(QStringLiteral("oil_viscosity")).toString().toStdString(), "5W30");
    // The VIN matches the row saved above, so its id comes back. Fuel is present but null here,
    // and that empties the stored Diesel; a key that is passed is not treated like a key left out.
    EXPECT_EQ(t.db->autoParts().saveCustomerVehicle({ { QStringLiteral("vin"), QStringLiteral("VF1ABC12345678901") }, { QStringLiteral("fuel"), QString() },
                  { QStringLiteral("make"), QStringLiteral("Dacia") }, { QStringLiteral("model"), QStringLiteral("Sandero") } }),
        id);
    row = t.db->autoParts().getCustomerVehicles().first();
    EXPECT_EQ(row.value(QStringLiteral("model")).toString().toStdString(), "Sandero");
    EXPECT_TRUE(row.value(QStringLiteral("fuel")).toString().isEmpty());

    // This vehicle has a nine-character VIN and no plate, and is gone from the next listing. The
    // Punto has an equally short VIN but is kept, because its plate can still be searched.
    t.db->autoParts().saveCustomerVehicle({ { QStringLiteral("vin"), QStringLiteral("SHORT1234") }, { QStringLiteral("make"), QStringLiteral("Fiat") },
        { QStringLiteral("model"), QStringLiteral("Uno") } });
    t.db->autoParts().saveCustomerVehicle({ { QStringLiteral("vin"), QStringLiteral("SHORT5678") }, { QStringLiteral("plate"), QStringLiteral("9-b-1") },
        { QStringLiteral("make"), QStringLiteral("Fiat") }, { QStringLiteral("model"), QStringLiteral("Punto") } });
    EXPECT_EQ(t.db->autoParts().getCustomerVehicles().size(), 2);
    EXPECT_EQ(t.db->autoParts().getCustomerVehicles(QStringLiteral("9-b")).size(), 1); // part of a plate
    EXPECT_EQ(t.db->autoParts().getCustomerVehicles(QStringLiteral("%")).size(), 0); // literal text
    EXPECT_EQ(t.db->autoParts().getCustomerVehicles(QStringLiteral("punto")).size(), 1);

    const QDateTime base(QDate(2024, 1, 1), QTime(8, 0));
    // Sixty vehicles join the two already stored, and the blank search below returns 50 of these
    // 62. Start times one second apart give each row its own created_at.
    for (int i = 0; i < 60; ++i)
        t.db->autoParts().saveCustomerVehicle({ { QStringLiteral("make"), QStringLiteral("Renault") }, { QStringLiteral("model"), QStringLiteral("Clio") },
            { QStringLiteral("created_at"), IsoDateTime::toText(base.addSecs(i)) } });
    const QList<QVariantMap> listed = t.db->autoParts().getCustomerVehicles(QStringLiteral(" "));
    EXPECT_EQ(listed.size(), 50);
    t.db->autoParts().deleteCustomerVehicle(id);
    EXPECT_EQ(t.db->autoParts().getCustomerVehicles(QStringLiteral("Sandero")).size(), 0);
}

// The counter saves every vehicle it identifies with the ticket's customer (the walk-in has id
// 0) and whatever plate the lookup found: a look-up must not take a known vehicle away from its
// owner nor forget its plate.
TEST(CatalogAutoParts, SavingAKnownVinKeepsItsOwnerAndPlateWhenTheLookupLacksThem)
{
    // One second save of a known vehicle: the customer and plate it brings, and the owner and
    // plate the row must hold afterwards.
    struct Case {
        const char* name;
        QVariant customerId;
        QString customerName;
        QString plate;
        qint64 expectedId;
        const char* expectedName;
        const char* expectedPlate;
    };
    // Customer id 0 and a null id both count as no owner, so Dupont stays even though the walk-in
    // ticket carries a name. A real id, 31, takes the vehicle over, and its plate ef-456-gh
    // replaces the old one in capitals.
    const Case cases[] = {
        { "walk-in ticket, VIN typed alone", 0, QStringLiteral("Client Passager (Comptoir)"), QString(), 12, "Dupont", "AB-123-CD" },
        { "no customer at all", QVariant(), QString(), QString(), 12, "Dupont", "AB-123-CD" },
        { "another customer's ticket", 31, QStringLiteral("Martin"), QStringLiteral("ef-456-gh"), 31, "Martin", "EF-456-GH" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new database, so an owner set by one case cannot show up in the
        // next.
        TempDatabase t;
        const qint64 id = t.db->autoParts().saveCustomerVehicle({ { QStringLiteral("customer_id"), 12 },
            { QStringLiteral("customer_name"), QStringLiteral("Dupont") }, { QStringLiteral("vin"), QStringLiteral("VF1RFB00X12345678") },
            { QStringLiteral("license_plate"), QStringLiteral("AB-123-CD") }, { QStringLiteral("make"), QStringLiteral("Renault") },
            { QStringLiteral("model"), QStringLiteral("Clio IV") }, { QStringLiteral("engine_code"), QStringLiteral("K9K") } });
        // The VIN is typed in small letters this time and must still lead to the same row and id.
        EXPECT_EQ(t.db->autoParts().saveCustomerVehicle({ { QStringLiteral("customer_id"), c.customerId },
                      { QStringLiteral("customer_name"), c.customerName }, { QStringLiteral("vin"), QStringLiteral("vf1rfb00x12345678") },
                      { QStringLiteral("license_plate"), c.plate }, { QStringLiteral("make"), QStringLiteral("Renault") },
                      { QStringLiteral("model"), QStringLiteral("Clio IV") }, { QStringLiteral("engine_code"), QStringLiteral("K9K 608") } }),
            id);
        const QList<QVariantMap> rows = t.db->autoParts().getCustomerVehicles();
        // A fatal check, since first() below needs a row to read.
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.first().value(QStringLiteral("customer_id")).toLongLong(), c.expectedId);
        EXPECT_EQ(rows.first().value(QStringLiteral("customer_name")).toString().toStdString(), c.expectedName);
        EXPECT_EQ(rows.first().value(QStringLiteral("plate_number")).toString().toStdString(), c.expectedPlate);
        // What the new look-up did find still replaces the stored details.
        EXPECT_EQ(rows.first().value(QStringLiteral("engine_code")).toString().toStdString(), "K9K 608");
    }
}
