/*
 * Checks how repair orders, their lines and branch summaries are read from loosely typed maps,
 * totalled to the cent and written back. Records enter through fromMap, where aliases, text
 * numbers and fallbacks are settled, and the round-trip checks write them out, read them again and
 * compare the maps, so a value the reader cannot take back shows up. The helper sets only quantity
 * and price, the two values these totals need.
 */
#include <gtest/gtest.h>

#include "models/branch_performance_summary.h"
#include "models/repair_order.h"

namespace {
RepairOrderLine line(double qty, double price)
{
    RepairOrderLine l;
    l.quantity = qty;
    l.unit_price_ttc = price;
    return l;
}
} // namespace

TEST(RepairOrderLine, TotalsAndReader)
{
    // The half-cent cases go opposite ways: 3 x 33.335 is 100.005 on paper yet expected as 100.00,
    // while 0.005 goes up to 0.01. A different rounding formula may keep one and break the other.
    const struct { double qty, price, total; } cases[] = {
        {1.5, 150, 225}, {3, 33.335, 100.00}, {2, 10.125, 20.25}, {1, 0.005, 0.01}, {0, 99, 0}, {-1, 12.5, -12.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(line(c.qty, c.price).lineTotalTtc(), c.total) << c.qty << " x " << c.price;

    const RepairOrderLine read = RepairOrderLine::fromMap({{"unitPriceTtc", "45,5"}, {"line_type", " LABOR "}});
    EXPECT_DOUBLE_EQ(read.quantity, 1);
    EXPECT_DOUBLE_EQ(read.vat_rate, 20);
    EXPECT_DOUBLE_EQ(read.unit_price_ttc, 45.5);
    EXPECT_EQ(read.line_type, "labor");
    // An unknown type, even the near spelling "labour", falls back to "part" without an error.
    EXPECT_EQ(RepairOrderLine::fromMap({{"line_type", "labour"}}).line_type, "part");
    EXPECT_EQ(RepairOrderLine::fromMap({{"line_type", "service"}}).line_type, "part");
    const RepairOrderLine attached = read.copyWith("ORL-1", "OR-1");
    EXPECT_EQ(attached.repair_order_id, "OR-1");
    EXPECT_DOUBLE_EQ(attached.unit_price_ttc, 45.5);
    EXPECT_EQ(attached.toMap().size(), 10);
    EXPECT_EQ(RepairOrderLine::fromMap(attached.toMap()).toMap(), attached.toMap());
}

TEST(RepairOrder, ComputedTotalAndLabels)
{
    RepairOrder empty = RepairOrder::fromMap({{"estimated_total_ttc", 480}});
    EXPECT_DOUBLE_EQ(empty.computedTotalTtc(), 480);
    // An estimate written by another station to a thousandth is billed to the cent.
    EXPECT_DOUBLE_EQ(RepairOrder::fromMap({{"estimated_total_ttc", 10.004}}).computedTotalTtc(), 10.00);
    EXPECT_DOUBLE_EQ(RepairOrder::fromMap({{"estimated_total_ttc", 10.005}}).computedTotalTtc(), 10.01);
    const RepairOrder withLines = RepairOrder::fromMap({{"estimated_total_ttc", 999}}, {line(1, 120.5), line(1, 79.5)});
    EXPECT_DOUBLE_EQ(withLines.computedTotalTtc(), 200);
    // Rounding each line gives 100.00 + 0 + 0. Rounding only the sum would start from 100.013 and
    // give 100.01.
    const RepairOrder rounded = RepairOrder::fromMap({}, {line(3, 33.335), line(1, 0.004), line(1, 0.004)});
    EXPECT_DOUBLE_EQ(rounded.computedTotalTtc(), 100.00) << "each line is rounded before the sum";

    const struct { const char* status; const char* label; } labels[] = {
        {" READY ", "Prêt"}, {"waiting", "waiting"}, {"open", "Ouvert"}, {"in_progress", "En cours"},
        {"invoiced", "Facturé"}, {"cancelled", "Annulé"},
    };
    for (const auto& c : labels) {
        RepairOrder o;
        o.status = c.status;
        EXPECT_EQ(o.statusLabel(), QString::fromUtf8(c.label));
    }
    EXPECT_EQ(empty.status, "open");
}

TEST(RepairOrder, ReaderAliasesDatesAndCopy)
{
    const RepairOrder o = RepairOrder::fromMap({{"created_at", "2024-10-01T08:00:00.000"}, {"mileageKm", "85000"},
                                                {"vehiclePlate", "12345-A-6"}, {"mechanic_name", "Ali"}});
    EXPECT_EQ(o.updated_at, o.created_at);
    EXPECT_EQ(o.mileage_km, 85000);
    EXPECT_EQ(o.vehicle_plate, "12345-A-6");
    // A number with a grouping space is dropped whole, not read as 85.
    EXPECT_FALSE(RepairOrder::fromMap({{"mileage_km", "85 000"}}).mileage_km);

    const QDateTime later(QDate(2024, 10, 2), QTime(9, 0));
    // The clear flag wins over a name passed in the same call. It is needed because an option left
    // unset means "keep", as the mechanic kept in the renamed copy shows.
    const RepairOrder cleared = o.copyWith({line(1, 10)}, later, {.mechanicName = QString("Ali"), .clearMechanicName = true});
    EXPECT_FALSE(cleared.mechanic_name);
    EXPECT_EQ(cleared.lines.size(), 1);
    EXPECT_EQ(cleared.updated_at, later);
    EXPECT_EQ(cleared.created_at, o.created_at);
    const RepairOrder renamed = o.copyWith({}, later, {.customerName = QString("Karim"), .mileageKm = 90000});
    EXPECT_EQ(renamed.customer_name, "Karim");
    EXPECT_EQ(renamed.mileage_km, 90000);
    EXPECT_EQ(renamed.mechanic_name, "Ali");

    EXPECT_EQ(o.toDbMap().size(), 17);
    EXPECT_EQ(cleared.toMap().value("lines").toList().size(), 1);
    EXPECT_EQ(RepairOrder::fromMap(o.toDbMap()).toDbMap(), o.toDbMap());
}

TEST(BranchPerformanceSummary, MapAndAverageBasket)
{
    EXPECT_DOUBLE_EQ(BranchPerformanceSummary::averageBasket(100, 3), 33.33);
    // A count of zero gives 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(BranchPerformanceSummary::averageBasket(100, 0), 0);
    BranchPerformanceSummary b;
    b.warehouse_id = 2;
    b.warehouse_name = "Dépôt #2";
    const QVariantMap m = b.toMap();
    EXPECT_EQ(m.size(), 9);
    // Looks at the stored type, since toBool() would also accept an integer.
    EXPECT_EQ(m.value("is_local_branch").typeId(), QMetaType::Bool);
    EXPECT_DOUBLE_EQ(m.value("revenue_ttc").toDouble(), 0);
}
