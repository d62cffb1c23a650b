/*
 * Checks how a customer is built from a loosely typed map and written back to one.
 * Customer::fromMap picks between alternative keys such as name and nom, converts texts and
 * numbers, and derives isParticulier from several clues at once. Each test builds its own maps and
 * shares no state with the others, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "models/customer.h"

TEST(Customer, PrivatePersonRule)
{
    struct Case { const char* name; QVariantMap map; qint64 particulier; };
    // The rows fix which clue wins. A walk-in name gives 1 even when the flag says 0, and
    // fk_typent 8 or TE_PRIVATE gives 1 even with an ice. The text "true" gives 0, unlike the text
    // "1" or a boolean true.
    const Case cases[] = {
        {"erp nom only", {{"nom", "Karim"}}, 1},
        {"erp with ice", {{"nom", "Atlas SARL"}, {"idprof5", "001525478000045"}}, 0},
        {"passager beats flag", {{"name", "CLIENT PASSAGER"}, {"is_particulier", 0}}, 1},
        {"comptoir", {{"name", "Vente comptoir"}, {"is_particulier", 0}}, 1},
        {"flag text 1", {{"name", "X"}, {"is_particulier", "1"}}, 1},
        {"flag text true", {{"name", "X"}, {"is_particulier", "true"}}, 0},
        {"flag true", {{"name", "X"}, {"is_particulier", true}}, 1},
        {"erp particulier", {{"name", "X"}, {"particulier", 1}, {"ice", "123"}}, 1},
        {"fk_typent 8", {{"name", "X"}, {"fk_typent", 8}, {"ice", "123"}}, 1},
        {"te_private", {{"name", "X"}, {"typent_code", "TE_PRIVATE"}, {"ice", "123"}}, 1},
        {"unknown, type 0, no ice", {{"name", "X"}, {"typent_code", "TE_UNKNOWN"}, {"fk_typent", "0"}}, 1},
        {"unknown, type 0, ice", {{"name", "X"}, {"typent_code", "TE_UNKNOWN"}, {"fk_typent", "0"}, {"ice", "1"}}, 0},
        {"other code", {{"name", "X"}, {"typent_code", "TE_SMALL"}}, 0},
        {"other type", {{"name", "X"}, {"fk_typent", 2}}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Customer::fromMap(c.map).isParticulier, c.particulier) << c.name;
}

TEST(Customer, ReaderKeysAndFallbacks)
{
    const Customer erp = Customer::fromMap({{"rowid", "17"}, {"nom", "Atlas"}, {"remaintopay", "150.5"},
                                            {"outstanding_limit", 500}, {"phone", "  0600 "}, {"town", " "}});
    EXPECT_EQ(erp.id, 17);
    EXPECT_EQ(erp.name, "Atlas");
    EXPECT_DOUBLE_EQ(erp.outstandingBalance, 150.5);
    EXPECT_DOUBLE_EQ(erp.creditLimit, 500);
    EXPECT_EQ(erp.phone, "0600");
    EXPECT_EQ(erp.town, "");
    EXPECT_FALSE(erp.email);
    // A balance of 0 counts as present, so the 40 under remaintopay is not taken instead.
    EXPECT_DOUBLE_EQ(Customer::fromMap({{"outstanding_balance", 0}, {"remaintopay", 40}}).outstandingBalance, 0);
    // The blank idprof5 still hides the ice key: it gives no value rather than passing on to
    // "123".
    EXPECT_FALSE(Customer::fromMap({{"idprof5", "  "}, {"ice", "123"}}).ice);
    EXPECT_EQ(Customer::fromMap({{"ice", " 123 "}}).ice, "123");
    EXPECT_EQ(Customer::fromMap({{"id", "abc"}}).id, 0);
    EXPECT_EQ(Customer::fromMap({}).name, "Client Passager");
    EXPECT_DOUBLE_EQ(Customer::fromMap({{"loyalty_points", "x"}}).loyaltyPoints, 0);
    // Unlike is_particulier, this flag does not accept the text "1".
    EXPECT_FALSE(Customer::fromMap({{"is_wholesale", "1"}}).isWholesale);
    EXPECT_TRUE(Customer::fromMap({{"is_wholesale", 1}}).isWholesale);
}

TEST(Customer, MapFormHasTwelveKeysAndRoundTrips)
{
    Customer c;
    c.id = 5;
    c.name = "Atlas SARL";
    c.ice = "001525478000045";
    c.isParticulier = 0;
    c.isWholesale = true;
    c.creditLimit = 2000;
    const QVariantMap m = c.toMap();
    EXPECT_EQ(m.size(), 12);
    EXPECT_EQ(m.value("is_wholesale"), QVariant(1));
    EXPECT_TRUE(m.value("phone").isNull());
    EXPECT_EQ(Customer::fromMap(m).toMap(), m);
}
