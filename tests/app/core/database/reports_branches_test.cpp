/*
 * Checks the per-branch performance summaries against rows written straight into a temporary
 * database. The fixture empties products and warehouses before each test, then its helpers insert
 * products and sales in plain SQL, which leaves amounts, dates and flags free to choose. The first
 * test adds no stock rows per warehouse and expects one local branch fed by the product table. The
 * second adds such rows and expects one summary for each warehouse that has them, with the takings
 * going to the configured one.
 */
#include <gtest/gtest.h>

#include "reports_test_support.h"
#include "core/database/reports_store.h"

namespace {

// Tight enough to tell a rounded figure from a raw one: 100.01 and 100.006 differ by far more than
// this.
constexpr double kEps = 1e-9;

// Settings held in plain fields, so a test can edit one and expect the next report to follow it.
// With the warehouse left at 0, the local branch is expected under id 1.
struct BranchSettings : DatabaseSettings {
    qint64 warehouse = 0;
    QString selected;
    QString company;
    qint64 warehouseId() const override { return warehouse; }
    void saveDolibarrWarehouseId(qint64 id) override { warehouse = id; }
    QString selectedWarehouseName() const override { return selected; }
    QString companyName() const override { return company; }
};

struct Branches : ::testing::Test {
    TempDatabase t;
    BranchSettings config;
    SqliteConnection& c() { return t.conn(); }

    void SetUp() override
    {
        t.db->setSettings(&config);
        c().execute(QStringLiteral("DELETE FROM products"));
        c().execute(QStringLiteral("DELETE FROM warehouses"));
        // Stock equal to the threshold counts as low, which is why product 1 sits exactly on 5.
        product(1, 5, 0, 2, 0);   // low with the threshold 5, worth 10
        product(2, 3, 2, 1, 0);   // its own level 2: not low, worth 3
        product(3, 10, 0, 9, 1);  // a service: neither
        product(4, -2, 0, 4, 0);  // low, worth nothing
    }
    // The values are bound in the order of the SQL columns, not of the parameters: cost goes
    // before stock, and minAlert comes last.
    void product(qint64 id, double stock, double minAlert, double cost, int service)
    {
        c().execute(QStringLiteral("INSERT INTO products (id, ref, label, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, "
                                   "is_service, category, min_stock_alert) VALUES (?, ?, 'x', 12, 10, 20, ?, ?, ?, 'D', ?)"),
            { id, QStringLiteral("P%1").arg(id), cost, stock, service, minAlert });
    }
    // The id also serves as local_ref, so it must be unique within a test. The tender amounts stay
    // at 0, as these tests look at ticket counts and totals.
    void sale(const QString& id, double ttc, int comp, const QString& created)
    {
        c().execute(QStringLiteral("INSERT INTO sales (id, local_ref, created_at, customer_id, customer_name, items_json, total_ht, total_vat, "
                                   "total_ttc, discount_total, payment_method, amount_paid, change_given, cash_amount, card_amount, sync_status, "
                                   "cashier_name, is_comp) VALUES (?, ?, ?, 0, '', '[]', 0, 0, ?, 0, 'cash', 0, 0, 0, 0, 'pending', 'Sara', ?)"),
            { id, id, created, ttc, comp });
    }
};

} // namespace

TEST_F(Branches, LocalBranchWithCatalogueFiguresAndRoundedTakings)
{
    // Within the period a, b and r count: 60.003 + 60.003 - 20 = 100.006, expected as 100.01 over
    // 3 tickets. The complimentary, older and cancelled sales must each stay out.
    sale(QStringLiteral("a"), 60.003, 0, QStringLiteral("2026-03-07T10:00:00.000"));
    sale(QStringLiteral("b"), 60.003, 0, QStringLiteral("2026-03-07T11:00:00.000"));
    sale(QStringLiteral("r"), -20, 0, QStringLiteral("2026-03-07T12:00:00.000"));
    sale(QStringLiteral("comp"), 100, 1, QStringLiteral("2026-03-07T12:00:00.000"));
    sale(QStringLiteral("old"), 500, 0, QStringLiteral("2026-03-01T12:00:00.000"));
    sale(QStringLiteral("cancelled"), 80, 0, QStringLiteral("2026-03-07T12:00:00.000"));
    c().execute(QStringLiteral("UPDATE sales SET cancelled_at = '2026-03-07T12:30:00.000' WHERE id = 'cancelled'"));

    const QList<BranchPerformanceSummary> all = t.db->reports().getBranchPerformanceSummaries(at(7, 0), std::nullopt);
    ASSERT_EQ(all.size(), 1);
    const BranchPerformanceSummary& s = all.first();
    EXPECT_EQ(s.warehouse_id, 1);
    EXPECT_TRUE(s.is_local_branch);
    EXPECT_EQ(s.ticket_count, 3);
    EXPECT_NEAR(s.revenue_ttc, 100.01, kEps);
    EXPECT_NEAR(s.avg_basket_ttc, 33.34, kEps);
    EXPECT_EQ(s.sku_count, 4);
    // Product 1 gives 5 x 2 = 10 and product 2 gives 3 x 1 = 3. Counting the negative stock of
    // product 4 would take 8 off, and the service would add 90.
    EXPECT_NEAR(s.stock_valuation_ht, 13, kEps);
    EXPECT_EQ(s.low_stock_count, 2);
    EXPECT_EQ(s.warehouse_name, QStringLiteral("Dépôt #1"));
    // With no bounds the sale of 1 March comes in as the fourth ticket, while the complimentary
    // and cancelled ones are still left out.
    EXPECT_EQ(t.db->reports().getBranchPerformanceSummaries(std::nullopt, std::nullopt).first().ticket_count, 4);

    // The name falls back in steps: the selected warehouse name, then the company name with a
    // suffix, then a numbered default. The padded values check that both names are trimmed.
    config.company = QStringLiteral(" Kavri ");
    EXPECT_EQ(t.db->reports().getBranchPerformanceSummaries(std::nullopt, std::nullopt).first().warehouse_name, QStringLiteral("Kavri (Local)"));
    config.selected = QStringLiteral(" Magasin ");
    EXPECT_EQ(t.db->reports().getBranchPerformanceSummaries(std::nullopt, std::nullopt).first().warehouse_name, QStringLiteral("Magasin"));
}

TEST_F(Branches, OneSummaryPerWarehouseWithStockRows)
{
    config.warehouse = 3;
    c().execute(QStringLiteral("INSERT INTO warehouses (id, label) VALUES (2, 'Annexe'), (3, ' Centre ')"));
    // Warehouse 5 has stock but no row in warehouses, and product 99 is not in the catalogue;
    // neither gap may drop the branch or the stock row.
    c().execute(QStringLiteral("INSERT INTO product_warehouse_stock (product_id, warehouse_id, stock_reel, updated_at) VALUES "
                               "(1, 3, 4, 'x'), (2, 3, 10, 'x'), (1, 5, 7, 'x'), (99, 5, 6, 'x')"));
    sale(QStringLiteral("a"), 40, 0, QStringLiteral("2026-03-07T10:00:00.000"));
    const QList<BranchPerformanceSummary> all = t.db->reports().getBranchPerformanceSummaries(std::nullopt, std::nullopt);
    ASSERT_EQ(all.size(), 2); // warehouse 2 has no stock row
    EXPECT_EQ(all[0].warehouse_id, 3);
    EXPECT_EQ(all[0].warehouse_name, QStringLiteral("Centre"));
    EXPECT_NEAR(all[0].revenue_ttc, 40, kEps);
    EXPECT_NEAR(all[0].stock_valuation_ht, 4 * 2 + 10 * 1, kEps);
    // Product 1 is low here with 4 against 5, though the product table holds 5; product 2 has 10,
    // above its own level of 2.
    EXPECT_EQ(all[0].low_stock_count, 1);
    EXPECT_EQ(all[1].warehouse_id, 5);
    EXPECT_EQ(all[1].warehouse_name, QStringLiteral("Dépôt #5"));
    EXPECT_EQ(all[1].ticket_count, 0);
    EXPECT_EQ(all[1].sku_count, 2);
    EXPECT_NEAR(all[1].stock_valuation_ht, 14, kEps); // the missing product is costed at 0
    EXPECT_EQ(all[1].low_stock_count, 0);
}
