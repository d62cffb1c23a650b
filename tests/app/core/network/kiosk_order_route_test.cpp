#include "desk_test_support.h"

#include "core/network/kiosk_order_route.h"
#include "models/hospitality_promotions.h"

namespace {

struct KioskOrders : DeskMaster {
    void presetPreferences() override
    {
        master.store->setBool(QStringLiteral("pos_kiosk_tpe_enabled"), true);
        master.store->setBool(QStringLiteral("pos_prevent_negative_inv"), true);
    }
    void SetUp() override
    {
        DeskMaster::SetUp();
        addProduct(9301, QStringLiteral("BURGER"), 50, 10, QStringLiteral("Burgers"), false, QStringLiteral("grill"));
        addProduct(9302, QStringLiteral("COCA"), 15, 2, QStringLiteral("Boissons"), false, QStringLiteral("bar"));
        addProduct(9303, QStringLiteral("FRITES"), 20, 10, QStringLiteral("Burgers"), true);
        ModifierGroup cheese;
        cheese.id = QStringLiteral("g-cheese");
        cheese.name = QStringLiteral("Suppléments");
        cheese.category_filter = QStringLiteral("Burgers");
        ProductModifier cheddar;
        cheddar.id = QStringLiteral("m-cheddar");
        cheddar.group_id = cheese.id;
        cheddar.name = QStringLiteral("Cheddar");
        cheddar.price_delta = 5;
        cheese.modifiers << cheddar;
        master.db->hospitality().saveModifierGroup(cheese);
        ComboMenu menu;
        menu.id = QStringLiteral("menu1");
        menu.name = QStringLiteral("Menu Burger");
        menu.priceTtc = 70;
        master.db->hospitality().saveComboMenu(menu);
    }
    RawAnswer order(const QVariantMap& body, const QByteArray& key = {})
    {
        QList<QPair<QByteArray, QByteArray>> extra;
        if (!key.isEmpty())
            extra << qMakePair(QByteArray("X-Idempotency-Key"), key);
        return post("/api/kiosk/order", body, kiosk, extra);
    }
};

QVariantMap line(const QVariant& productId, double quantity, const QVariantMap& more = {})
{
    QVariantMap map {{QStringLiteral("product_id"), productId}, {QStringLiteral("quantity"), quantity}};
    map.insert(more);
    return map;
}

QVariantMap cardOrder(const QVariantList& items, const QString& auth = QStringLiteral("A4242"))
{
    return {{QStringLiteral("items"), items}, {QStringLiteral("order_type"), QStringLiteral("dineIn")}, {QStringLiteral("payment_method"), QStringLiteral("card")},
        {QStringLiteral("tpe_auth_number"), auth}, {QStringLiteral("tent_number"), QStringLiteral("12")}};
}

} // namespace

TEST_F(KioskOrders, APaidKioskOrderIsPricedByTheMasterAndWrittenOnceWithItsTerminalAuthorisation)
{
    // The kiosk's own prices are ignored; the cheese is found by its name, whatever the case.
    const QVariantList items {
        line(9301, 2, {{QStringLiteral("unit_price_ttc"), 1}, {QStringLiteral("modifiers"), QVariantList {QVariantMap {{QStringLiteral("name"), QStringLiteral(" cheddar ")}}}}}),
        line(QStringLiteral("9302"), 1),
        line(-1, 1, {{QStringLiteral("product_ref"), QStringLiteral("formule-menu1")}, {QStringLiteral("note"), QStringLiteral("[COMBO_IDS:9301,9302]")}}),
    };
    const RawAnswer first = order(cardOrder(items), "kiosk-key-1");
    ASSERT_EQ(first.status, 200) << first.body.toStdString();
    const QVariantMap answer = first.json();
    EXPECT_DOUBLE_EQ(answer.value(QStringLiteral("total_ttc")).toDouble(), 2 * 55 + 15 + 70);
    EXPECT_EQ(answer.value(QStringLiteral("payment_method")).toString(), QStringLiteral("card"));
    EXPECT_TRUE(answer.value(QStringLiteral("order_ref")).toString().startsWith(QLatin1String("K-")));
    const QString number = answer.value(QStringLiteral("order_number")).toString();
    EXPECT_EQ(number, QStringLiteral("01"));
    EXPECT_EQ(answer.value(QStringLiteral("barcode")).toString(), QStringLiteral("K") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + number);
    // The grill and the bar each get their order, named after the order and the station.
    const QStringList kitchen = answer.value(QStringLiteral("kitchen_order_ids")).toStringList();
    ASSERT_EQ(kitchen.size(), 2);
    EXPECT_TRUE(kitchen[1].endsWith(QLatin1String("_bar"))) << kitchen[1].toStdString();

    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sales")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT tpe_auth_number FROM sales")).toString(), QStringLiteral("A4242"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT cashier_name FROM sales")).toString(), QStringLiteral("Borne Client"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM kitchen_orders")), 2);
    EXPECT_DOUBLE_EQ(stockOf(9301), 7);
    EXPECT_DOUBLE_EQ(stockOf(9302), 0);

    // The kiosk sends it again (its answer was lost): the same answer, nothing written twice.
    const RawAnswer again = order(cardOrder(items), "kiosk-key-1");
    EXPECT_EQ(again.status, 200);
    EXPECT_TRUE(again.json().value(QStringLiteral("idempotent_replay")).toBool());
    EXPECT_EQ(again.json().value(QStringLiteral("order_id")), answer.value(QStringLiteral("order_id")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sales")), 1);
    EXPECT_DOUBLE_EQ(stockOf(9301), 7);
}

// The customer types an article's note: naming a menu's components there takes nothing off them.
TEST_F(KioskOrders, AnArticlesNoteNamesNoMenuComponents)
{
    const RawAnswer answer = order(cardOrder({line(9301, 1, {{QStringLiteral("note"), QStringLiteral("sans sel [COMBO_IDS:9302,9302]")}})}));
    ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
    EXPECT_DOUBLE_EQ(stockOf(9301), 9);
    EXPECT_DOUBLE_EQ(stockOf(9302), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM stock_movements WHERE product_id = 9302")), 0);
    const QString stored = scalar(QStringLiteral("SELECT items_json FROM sales")).toString();
    EXPECT_TRUE(stored.contains(QStringLiteral("sans sel"))) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QStringLiteral("COMBO_IDS"))) << stored.toStdString();
}

TEST_F(KioskOrders, RefusedOrdersSayWhyInFrenchAndWriteNothing)
{
    struct Case {
        const char* name;
        QVariantMap body;
        int status;
        QString code;
        QVariantList unavailable;
    };
    QVariantMap eatInWithoutTent = cardOrder({line(9301, 1)});
    eatInWithoutTent.remove(QStringLiteral("tent_number"));
    QVariantList fifteenMillionMenus; // 1,050,000,000.00 DH
    for (int i = 0; i < 15; ++i)
        fifteenMillionMenus << line(0, 1000000, {{QStringLiteral("combo_id"), QStringLiteral("menu1")}});
    const QList<Case> cases {
        {"empty cart", cardOrder({}), 400, QString(), {}},
        {"card without authorisation", cardOrder({line(9301, 1)}, QStringLiteral("12")), 402, QStringLiteral("TPE_AUTH_REQUIRED"), {}},
        {"eat in without tent", eatInWithoutTent, 400, QStringLiteral("TENT_NUMBER_REQUIRED"), {}},
        {"a zero quantity", cardOrder({line(9301, 1), line(9302, 0)}), 400, QString(), {}},
        // A menu holds no stock to stop them: figures no ticket holds would run the shift's totals
        // off and leave lines nobody reads back.
        {"a quantity no ticket holds", cardOrder({line(0, 1000001, {{QStringLiteral("combo_id"), QStringLiteral("menu1")}})}), 400, QString(), {}},
        {"an endless quantity", cardOrder({line(0, 1e300, {{QStringLiteral("combo_id"), QStringLiteral("menu1")}})}), 400, QString(), {}},
        {"a total no ticket holds", cardOrder(fifteenMillionMenus), 400, QString(), {}},
        {"missing and sold out, each once", cardOrder({line(77777, 1), line(9303, 1), line(9303, 1)}), 409, QStringLiteral("ITEMS_UNAVAILABLE"),
            {77777, 9303}},
        {"two lines beyond the stock", cardOrder({line(9302, 2), line(9302, 1)}), 409, QStringLiteral("ITEMS_UNAVAILABLE"), {9302}},
        {"a combo with a sold-out part", cardOrder({line(0, 1, {{QStringLiteral("combo_id"), QStringLiteral("menu1")},
                                              {QStringLiteral("note"), QStringLiteral("[COMBO_IDS:9303]")}})}),
            409, QStringLiteral("ITEMS_UNAVAILABLE"), {9303}},
        {"an unknown combo", cardOrder({line(-5, 1, {{QStringLiteral("combo_id"), QStringLiteral("nope")}})}), 409, QStringLiteral("ITEMS_UNAVAILABLE"), {-5}},
    };
    for (const Case& c : cases) {
        const RawAnswer answer = order(c.body);
        EXPECT_EQ(answer.status, c.status) << c.name;
        EXPECT_FALSE(answer.json().value(QStringLiteral("success")).toBool()) << c.name;
        EXPECT_FALSE(answer.json().value(QStringLiteral("message")).toString().isEmpty()) << c.name;
        EXPECT_EQ(answer.json().value(QStringLiteral("error_code")).toString(), c.code) << c.name;
        if (!c.unavailable.isEmpty()) {
            QVariantList ids;
            for (const QVariant& id : answer.json().value(QStringLiteral("unavailable_ids")).toList())
                ids << id.toLongLong();
            QVariantList expected;
            for (const QVariant& id : c.unavailable)
                expected << id.toLongLong();
            EXPECT_EQ(ids, expected) << c.name;
        }
    }
    EXPECT_EQ(order(cardOrder({line(9301, 1)}, QStringLiteral("12"))).json().value(QStringLiteral("message")).toString(),
        QStringLiteral("Paiement par carte borne indisponible sans autorisation TPE validée. Veuillez régler au comptoir."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sales")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM kitchen_orders")), 0);
    EXPECT_DOUBLE_EQ(stockOf(9302), 2);
    // Only kiosks order here.
    EXPECT_EQ(post("/api/kiosk/order", cardOrder({line(9301, 1)}), till).status, 403);
}

TEST_F(KioskOrders, AnOrderToPayAtTheCounterIsParkedAsATabForTheCashier)
{
    const QVariantMap body {{QStringLiteral("items"), QVariantList {line(9301, 1)}}, {QStringLiteral("order_type"), QStringLiteral("takeaway")}};
    const RawAnswer answer = order(body, "counter-1");
    ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
    EXPECT_EQ(answer.json().value(QStringLiteral("payment_method")).toString(), QStringLiteral("counter"));
    EXPECT_TRUE(answer.json().value(QStringLiteral("kitchen_order_ids")).toList().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sales")), 0);
    EXPECT_DOUBLE_EQ(stockOf(9301), 10);
    const QString barcode = answer.json().value(QStringLiteral("barcode")).toString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT call_number FROM open_order_tabs WHERE id = '%1'").arg(answer.json().value(QStringLiteral("order_id")).toString())).toString(),
        barcode);
    EXPECT_TRUE(order(body, "counter-1").json().value(QStringLiteral("idempotent_replay")).toBool());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM open_order_tabs")), 1);
    // The next order takes the next call number.
    EXPECT_EQ(order(body).json().value(QStringLiteral("order_number")).toString(), QStringLiteral("02"));
}

TEST_F(KioskOrders, ACounterOrderWhoseRetryKeyCannotBeKeptLeavesNoTicketForTheRetryToDouble)
{
    const QVariantMap body {{QStringLiteral("items"), QVariantList {line(9301, 1)}}, {QStringLiteral("order_type"), QStringLiteral("takeaway")}};
    master.db->writer()->execute(
        QStringLiteral("CREATE TRIGGER refuse_key BEFORE INSERT ON idempotency_keys BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    EXPECT_EQ(order(body, "counter-2").status, 500);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM open_order_tabs")), 0);

    master.db->writer()->execute(QStringLiteral("DROP TRIGGER refuse_key"));
    const RawAnswer retry = order(body, "counter-2");
    ASSERT_EQ(retry.status, 200) << retry.body.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM open_order_tabs")), 1);
}

// A kiosk line under a price rule costs what the till would charge for it: a price ending in a
// half centime goes up.
TEST(KioskOrderPrices, ARulesPriceIsRoundedAsTheTillRoundsIt)
{
    PricingRule rule;
    rule.id = QStringLiteral("r5");
    rule.discountValue = 5;
    rule.targetScope = QStringLiteral("all");
    rule.startTime = QStringLiteral("00:00");
    rule.endTime = QStringLiteral("23:59");
    Product product;
    product.id = 1;
    product.priceTtc = 12.90;
    EXPECT_NEAR(KioskOrderRoute::resolveAuthoritativeUnitPrice(product, { rule }), 12.26, 1e-9);
    product.priceTtc = 12.345; // a rule that lowers nothing leaves the price as it is
    rule.discountValue = 0;
    EXPECT_EQ(KioskOrderRoute::resolveAuthoritativeUnitPrice(product, { rule }), 12.345);
}
