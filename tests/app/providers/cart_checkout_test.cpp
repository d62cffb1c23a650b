#include <gtest/gtest.h>

#include "cart_test_support.h"

namespace {

CheckoutRequest cash(double amount, double change = 0)
{
    CheckoutRequest request;
    request.amountPaid = amount;
    request.cashAmount = amount;
    request.changeGiven = change;
    return request;
}

Product service(qint64 id, double price, double vat = 20)
{
    Product product = dish(id, price).product;
    product.vatRate = vat;
    product.priceHt = price / (1 + vat / 100);
    product.isService = 1;
    return product;
}

} // namespace

TEST(CartCheckout, StoresOneSaleWithFeeLinesAndClosesThePaidTab)
{
    ProviderDatabase d;
    CartProvider cart(*d.db, cartSettings(true));
    drainEvents();
    cart.openOrSwitchToCounterTab(QStringLiteral("delivery"));
    cart.setDeliveryDetails(QStringLiteral("0611"), QStringLiteral("Rue 1"), QString(), QString(), 15);
    cart.addProduct(service(1, 24));
    const QString paidId = cart.activeTab().id;
    const SaleOrder sale = cart.completeCheckout(cash(50, 11));
    EXPECT_EQ(sale.totalTtc, 39);
    ASSERT_EQ(sale.items.size(), 2);
    EXPECT_EQ(sale.items.last().product.ref, QStringLiteral("FRAIS-LIVRAISON"));
    EXPECT_EQ(sale.items.last().product.id, -9850);
    // 24 / 1.2 + 15 / 1.2 = 32.50 without tax.
    EXPECT_EQ(sale.totalHt, 32.5);
    EXPECT_EQ(sale.totalVat, 6.5);
    EXPECT_EQ(sale.vehicleNote, QStringLiteral("Livraison #001"));
    EXPECT_EQ(d.db->getRecentSales(10).size(), 1);
    EXPECT_EQ(cart.tabs().size(), 1);
    EXPECT_EQ(cart.activeTab().title, QStringLiteral("Ticket 1"));
    EXPECT_TRUE(cart.activeTab().items.isEmpty());
    drainEvents();
    EXPECT_TRUE(d.db->getOpenOrderTabs().isEmpty());
    Q_UNUSED(paidId);

    // A second click finds the emptied ticket: no second sale.
    EXPECT_THROW(cart.completeCheckout(cash(0)), std::runtime_error);
    EXPECT_EQ(d.db->getRecentSales(10).size(), 1);
}

TEST(CartCheckout, PaysTheActiveTabAndKeepsTheOthers)
{
    ProviderDatabase d;
    CartProvider cart(*d.db, cartSettings(false));
    cart.addProduct(service(1, 30));
    cart.addNewTab();
    cart.addProduct(service(2, 10));
    const SaleOrder sale = cart.completeCheckout(cash(10));
    EXPECT_EQ(sale.totalTtc, 10);
    ASSERT_EQ(cart.tabs().size(), 1);
    EXPECT_EQ(cart.activeTab().items.first().product.label, QStringLiteral("Plat 1"));
    EXPECT_EQ(d.db->getRecentSales(10).size(), 1);
}

TEST(CartCheckout, VatExemptSaleAndServiceLabel)
{
    ProviderDatabase d;
    CartProvider cart(*d.db, [] {
        CartSettings s;
        s.isHospitalityMode = true;
        s.isVatDisabled = true;
        s.serviceChargePercent = 12.5;
        return s;
    });
    drainEvents();
    cart.openOrSwitchToTableTab(makeTable(QStringLiteral("T4"), QStringLiteral("F"), QStringLiteral("4")), std::nullopt, 3);
    cart.addProduct(service(1, 40, 10));
    const SaleOrder sale = cart.completeCheckout(cash(45));
    ASSERT_EQ(sale.items.size(), 2);
    EXPECT_EQ(sale.items.last().product.label, QStringLiteral("Frais de service (12.5%)"));
    EXPECT_EQ(sale.totalTtc, 45);
    EXPECT_EQ(sale.totalHt, 45);
    EXPECT_EQ(sale.totalVat, 0);
    EXPECT_EQ(sale.vehicleNote, QStringLiteral("Table 4 (3 couv.)"));
    EXPECT_EQ(sale.orderType, QStringLiteral("dineIn"));
}
