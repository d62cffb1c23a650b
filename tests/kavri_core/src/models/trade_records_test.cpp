/*
 * Pins the lenient reading of trade records: numbers as text, a comma for the decimal point, and
 * keys in snake or camel spelling. The first test covers the shared reading functions; the others
 * cover the defaults, rounding and labels of three record types. Each type must also survive a
 * trip from its map to a record and back with an unchanged map.
 */
#include <gtest/gtest.h>

#include "models/batch_production.h"
#include "models/cake_order.h"
#include "models/consigne_deposit.h"
#include "models/trade_reading.h"

TEST(TradeReading, ForgivingNumbersAndAliases)
{
    // The second argument is the fallback. It is -1 here because none of the good inputs reads as
    // -1, so a fallback cannot pass for a result.
    EXPECT_DOUBLE_EQ(TradeReading::parseDouble("12,50", -1), 12.5);
    EXPECT_DOUBLE_EQ(TradeReading::parseDouble(" 7 ", -1), 7);
    EXPECT_DOUBLE_EQ(TradeReading::parseDouble("abc", -1), -1);
    EXPECT_DOUBLE_EQ(TradeReading::parseDouble(QVariant(), -1), -1);
    EXPECT_DOUBLE_EQ(TradeReading::parseDouble(3, -1), 3);
    // A text must be a whole number, so "8.0" gives nothing, while the real number 7.9 is cut to
    // 7, not rounded to 8.
    EXPECT_FALSE(TradeReading::parseNullableInt("8.0"));
    EXPECT_EQ(TradeReading::parseNullableInt(7.9), 7);
    EXPECT_EQ(TradeReading::parseNullableInt(" 12 "), 12);
    EXPECT_FALSE(TradeReading::parseNullableString("   "));
    EXPECT_FALSE(TradeReading::parseNullableDateTime(" ").isValid());
    // The snake spelling is looked up first. The camel one is used when the first is missing or
    // null, as the two checks after this show.
    EXPECT_EQ(TradeReading::aliased({{"orderRef", "A"}}, "order_ref"), QVariant("A"));
    EXPECT_EQ(TradeReading::aliased({{"order_ref", "B"}, {"orderRef", "A"}}, "order_ref"), QVariant("B"));
    EXPECT_EQ(TradeReading::aliased({{"order_ref", QVariant()}, {"orderRef", "A"}}, "order_ref"), QVariant("A"));
}

TEST(BatchProduction, UnitCostToFourDecimals)
{
    // 10 / 7 is 1.42857..., rounded to 1.4286. A quantity of zero or less gives a cost of 0, so
    // there is no division by zero and no negative cost.
    const struct { double qty, cost, unit; } cases[] = {{12, 45, 3.75}, {7, 10, 1.4286}, {0, 10, 0}, {-2, 10, 0}, {3, 1, 0.3333}};
    for (const auto& c : cases) {
        BatchProduction b;
        b.quantity_produced = c.qty;
        b.total_ingredient_cost_ht = c.cost;
        EXPECT_DOUBLE_EQ(b.unitCostHt(), c.unit) << c.qty << " " << c.cost;
    }
    // A blank unit becomes "pcs" and an unreadable warehouse becomes 1, instead of the whole
    // record being refused.
    const BatchProduction read = BatchProduction::fromMap({{"productId", "4"}, {"quantityProduced", "12,5"},
                                                           {"unit", " "}, {"warehouse_id", "x"}});
    EXPECT_EQ(read.product_id, 4);
    EXPECT_DOUBLE_EQ(read.quantity_produced, 12.5);
    EXPECT_EQ(read.unit, "pcs");
    EXPECT_EQ(read.warehouse_id, 1);
    EXPECT_EQ(read.toMap().size(), 10);
    EXPECT_EQ(BatchProduction::fromMap(read.toMap()).toMap(), read.toMap());
}

TEST(CakeOrder, DatesBalanceAndLabels)
{
    // Pickup and update times fall back to the creation time. Servings accept "8.0", which
    // parseNullableInt refuses.
    const CakeOrder o = CakeOrder::fromMap({{"created_at", "2024-09-01T10:00:00.000"}, {"servings", "8.0"}});
    EXPECT_EQ(o.pickup_date_time, o.created_at);
    EXPECT_EQ(o.updated_at, o.created_at);
    EXPECT_EQ(o.servings, 8);
    EXPECT_EQ(o.status, "booked");
    const CakeOrder now = CakeOrder::fromMap({});
    // A missing creation time is taken from the clock, so the check allows five seconds between
    // the two readings of it.
    EXPECT_LE(qAbs(now.created_at.secsTo(QDateTime::currentDateTime())), 5);
    EXPECT_EQ(now.pickup_date_time, now.created_at);

    // A deposit of 350 on 300 leaves 0, not -50. The balance is rounded to cents, and the exact
    // half in 10.125 goes up to 10.13.
    const struct { double total, deposit, balance; } balances[] = {{300, 100, 200}, {300, 350, 0}, {99.999, 0, 100},
                                                                   {10.125, 0, 10.13}};
    for (const auto& c : balances) {
        CakeOrder b;
        b.total_ttc = c.total;
        b.deposit_paid_ttc = c.deposit;
        EXPECT_DOUBLE_EQ(b.remainingBalanceTtc(), c.balance) << c.total << " " << c.deposit;
    }
    // The label ignores case and outer spaces; a status it does not know is returned as it stands.
    const struct { const char* status; const char* label; } labels[] = {
        {" READY ", "Prête"}, {"livree", "livree"}, {"booked", "Réservée"}, {"in_production", "En préparation"},
        {"picked_up", "Retirée"}, {"cancelled", "Annulée"},
    };
    for (const auto& c : labels) {
        CakeOrder s;
        s.status = c.status;
        EXPECT_EQ(s.statusLabel(), QString::fromUtf8(c.label));
    }

    const CakeOrder final = o.copyWith("GAT-1", "GAT-2024-00001", QDateTime(QDate(2024, 9, 2), QTime(8, 0)));
    EXPECT_EQ(final.id, "GAT-1");
    EXPECT_EQ(final.order_ref, "GAT-2024-00001");
    EXPECT_EQ(final.created_at, o.created_at);
    EXPECT_EQ(final.toMap().size(), 17);
    EXPECT_EQ(CakeOrder::fromMap(final.toMap()).toMap(), final.toMap());
}

TEST(ConsigneDeposit, StatusTestsAreExact)
{
    // The label accepts "HELD" in capitals, but isHeld compares exactly and says no. A missing
    // status counts as held.
    const ConsigneDeposit upper = ConsigneDeposit::fromMap({{"status", "HELD"}});
    EXPECT_EQ(upper.statusLabel(), "En cours");
    EXPECT_FALSE(upper.isHeld());
    EXPECT_TRUE(ConsigneDeposit::fromMap({}).isHeld());
    EXPECT_TRUE(ConsigneDeposit::fromMap({{"status", "returned_refunded"}}).isReturnedRefunded());
    EXPECT_EQ(ConsigneDeposit::fromMap({{"status", "forfeited"}}).statusLabel(), "Acquise");
    EXPECT_EQ(ConsigneDeposit::fromMap({{"status", "returned_refunded"}}).statusLabel(), QStringLiteral("Restituée"));

    const ConsigneDeposit d = ConsigneDeposit::fromMap({{"depositAmountTtc", "25,5"}, {"partProductId", 12}});
    EXPECT_DOUBLE_EQ(d.deposit_amount_ttc, 25.5);
    EXPECT_EQ(d.part_product_id, 12);
    EXPECT_FALSE(d.returned_at.isValid());
    const QVariantMap m = d.toMap();
    EXPECT_EQ(m.size(), 13);
    // A date that was never set is written as null, and must read back as unset for the round trip
    // below to hold.
    EXPECT_TRUE(m.value("returned_at").isNull());
    EXPECT_EQ(ConsigneDeposit::fromMap(m).toMap(), m);
}
