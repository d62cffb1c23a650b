/*
 * Checks how a sale order is read from a stored map or a JSON map, written back, and recognised as
 * a refund. The article and ticket helpers build one consistent sale whose totals are typed in by
 * hand, and tests alter single fields of it. fromMap is handed its lines by the caller, while
 * fromJson finds them itself in the items list or the items_json text.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "models/record_reading.h"
#include "models/sale_order.h"

namespace {

Product article(double priceTtc)
{
    Product p;
    p.id = 3;
    p.ref = "R3";
    p.label = "Thé";
    p.category = "Boissons";
    p.priceTtc = priceTtc;
    p.vatRate = 20;
    // Must match the 20 % rate above: 12 with tax is 10 without.
    p.priceHt = priceTtc / 1.2;
    return p;
}

SaleOrder ticket()
{
    SaleOrder s;
    s.id = "uuid-1";
    s.localRef = "TK-2024-00001";
    // The 250 ms show up as .250 in the written date, which whole seconds would leave untested.
    s.createdAt = QDateTime(QDate(2024, 5, 1), QTime(10, 30, 0, 250));
    s.customerName = "Client Passager";
    s.items = {CartItem(article(12), 2)};
    s.totalTtc = 24;
    s.totalHt = 20;
    s.totalVat = 4;
    s.amountPaid = 30;
    s.changeGiven = 6;
    s.cashAmount = 24;
    s.cashierName = "Admin";
    return s;
}

} // namespace

TEST(SaleOrder, MapFormHasFortyEightKeysPlusTheOptionalFour)
{
    SaleOrder s = ticket();
    QVariantMap m = s.toMap();
    EXPECT_EQ(m.size(), 48);
    EXPECT_EQ(m.value("created_at"), QVariant("2024-05-01T10:30:00.250"));
    EXPECT_EQ(m.value("is_comp"), QVariant(0));
    EXPECT_TRUE(m.value("last_sync_attempt").isNull());
    const QVariantList lines = QJsonDocument::fromJson(m.value("items_json").toString().toUtf8()).toVariant().toList();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first().toMap().value("product_ref"), QVariant("R3"));
    // These four keys are written only once set, taking the map from 48 to 52 entries.
    s.stationCode = "C1";
    s.stationName = "Caisse 1";
    s.shiftId = "shift-1";
    s.originCashAccountId = 4;
    m = s.toMap();
    EXPECT_EQ(m.size(), 52);

    const SaleOrder back = SaleOrder::fromMap(m, s.items);
    EXPECT_EQ(back.toMap(), m);
}

TEST(SaleOrder, ReaderDefaultsAndAliases)
{
    const SaleOrder empty = SaleOrder::fromMap({{"last_sync_attempt", ""}}, {});
    EXPECT_EQ(empty.customerId, 1);
    EXPECT_EQ(empty.customerName, "Client Passager");
    EXPECT_EQ(empty.cashierName, "Admin");
    EXPECT_EQ(empty.syncStatus, "pending");
    EXPECT_FALSE(empty.lastSyncAttempt.isValid());
    EXPECT_TRUE(empty.createdAt.isValid());
    // A missing date becomes the current time, so the check allows five seconds of drift.
    EXPECT_LE(qAbs(empty.createdAt.secsTo(QDateTime::currentDateTime())), 5);

    EXPECT_EQ(SaleOrder::fromMap({{"customer_id", "12"}}, {}).customerId, 12);
    EXPECT_EQ(SaleOrder::fromMap({{"customer_id", "x"}}, {}).customerId, 1);
    EXPECT_EQ(SaleOrder::fromMap({{"daily_call_number", "x"}}, {}).dailyCallNumber, std::nullopt);
    // The match is exact, case included; other text becomes cash without an error.
    const struct { const char* text; PaymentMethodType method; } methods[] = {
        {"mealVoucher", PaymentMethodType::mealVoucher}, {"MealVoucher", PaymentMethodType::cash},
        {"Ticket Resto", PaymentMethodType::cash}, {"voucher", PaymentMethodType::voucher},
    };
    for (const auto& c : methods)
        EXPECT_EQ(SaleOrder::fromMap({{"payment_method", c.text}}, {}).paymentMethod, c.method) << c.text;
    EXPECT_EQ(paymentMethodLabel(PaymentMethodType::voucher), "Bon d'Avoir");
    EXPECT_EQ(paymentMethodLabel(PaymentMethodType::card), "Carte / TPE");
    // The total and the retry count refuse numbers held as text, unlike customer_id, which takes
    // "12" and turns "x" into 1.
    EXPECT_THROW(SaleOrder::fromMap({{"total_ttc", "12"}}, {}), RecordFormatError);
    EXPECT_THROW(SaleOrder::fromMap({{"retry_count", "1"}}, {}), RecordFormatError);
}

TEST(SaleOrder, FallbackLinesComeFromItemsOrItemsJson)
{
    const QVariantMap line{{"quantity", 1}, {"unit_price_ttc", 10.0}, {"vat_rate", 0}};
    const QString json = CartItem::encodeLineList({CartItem(article(12), 2), CartItem(article(5), 1)});
    // The list wins when both are present: one line comes back, not the two in the text.
    // Unreadable text gives no lines and does not throw.
    EXPECT_EQ(SaleOrder::fromJson({{"items", QVariantList{line}}, {"items_json", json}}).items.size(), 1);
    EXPECT_EQ(SaleOrder::fromJson({{"items_json", json}}).items.size(), 2);
    EXPECT_TRUE(SaleOrder::fromJson({{"items_json", "   "}}).items.isEmpty());
    EXPECT_TRUE(SaleOrder::fromJson({{"items_json", "[{"}}).items.isEmpty());
    EXPECT_TRUE(SaleOrder::fromJson({{"items_json", "{}"}}).items.isEmpty());

    // An entry that is not a map is skipped, but a map with a wrongly typed field throws, as
    // badLine shows below.
    const QList<CartItem> lines = SaleOrder::_parseFallbackItems({{"items", QVariantList{line, 5}}});
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].product.ref, "REF");
    EXPECT_EQ(lines[0].product.label, "Article");
    EXPECT_EQ(lines[0].product.category, "Général");
    EXPECT_DOUBLE_EQ(lines[0].product.priceHt, 10);
    const QList<CartItem> fromText = SaleOrder::_parseFallbackItems({{"items_json", json}});
    EXPECT_EQ(fromText[0].product.ref, "R3");
    EXPECT_DOUBLE_EQ(fromText[0].product.priceHt, 10);

    QVariantMap badLine = line;
    badLine["product_id"] = "3";
    EXPECT_THROW(SaleOrder::fromJson({{"items", QVariantList{badLine}}}), RecordFormatError);
}

TEST(SaleOrder, RefundTest)
{
    // Each sign is enough alone: the AV reference, a negative quantity or a negative total. The
    // ticket is rebuilt between cases so that one sign cannot hide another.
    SaleOrder s = ticket();
    EXPECT_FALSE(s.isRefund());
    s.localRef = "AV-2024-00001";
    EXPECT_TRUE(s.isRefund());
    s = ticket();
    s.items = {CartItem(article(12), -1)};
    EXPECT_TRUE(s.isRefund());
    s = ticket();
    s.totalTtc = -1;
    EXPECT_TRUE(s.isRefund());
    EXPECT_EQ(ticket().copyWith("synced").syncStatus, "synced");
}
