/*
 * Sends signed delivery orders over HTTP to a real master station and checks both the answer and
 * what reached its database: the order tab, the kitchen orders and the catalogue. Each test builds
 * its own DeliveryMaster, so no order, article or setting carries over from another test. A body
 * is built first, signedWith then hashes those exact bytes, and push posts the two together; a
 * body changed after signing is refused. Tests of refusals and failures take the article count
 * before the push, because the error answer alone would not show that something had been written.
 * The later tests start further listeners on the same stores to check what those serve and when
 * they stop.
 */
#include "mesh_test_support.h"
#include "test_support.h"

#include <QTcpServer>

#include "core/network/delivery_webhooks.h"
#include "core/network/lan_mesh_startup.h"
#include "models/product.h"
#include "providers/order_tab.h"
#include "core/database/catalog_store.h"
#include "core/database/hospitality_store.h"
#include "core/database/kitchen_store.h"
#include "utils/json_text.h"

namespace {

// The constructor below writes this value to the vault and the tests sign with it, so both sides
// of the signature check share one constant. A push signed with another value gets 401.
const QString kGlovoSecret = QStringLiteral("glovo-shared-secret");

// A master station taking delivery pushes on its own listener, with two catalogue articles: a burger for the hot
// kitchen and a soda that never goes to a kitchen (the bar's).
struct DeliveryMaster {
    MeshStation station;
    // Stays 0 until startMaster returns the listening port at the end of the constructor.
    quint16 port = 0;

    // Settings, secret and both articles are stored before the server starts, so the first request
    // of a test already finds them.
    DeliveryMaster()
    {
        station.store->setBool(DeliveryWebhookService::kEnabledKey, true);
        // With this unit a pushed 55 counts as 55.00: the first test's total of 297 adds the
        // prices and the fee just as they are written in the body.
        station.store->setString(DeliveryWebhookService::kGlovoAmountUnitKey, QStringLiteral("units"));
        station.vault->writeSecret(DeliveryWebhookService::kGlovoSecretName, kGlovoSecret);
        Product burger;
        burger.ref = QStringLiteral("BURGER");
        burger.label = QStringLiteral("Burger maison");
        // Differs on purpose from the 55 glovoOrder sends, which tells the two price sources
        // apart: a line with its own price bills 55 a piece, a line without one falls back to 60
        // here.
        burger.priceTtc = 60;
        burger.vatRate = 20;
        burger.category = QStringLiteral("Plats");
        burger.kitchenStation = QStringLiteral("hotKitchen");
        station.db->catalog().createProduct(burger);
        Product soda;
        soda.ref = QStringLiteral("SODA");
        soda.label = QStringLiteral("Soda");
        // Equals the price glovoOrder sends for this article, so a total cannot show which of the
        // two was used for the soda.
        soda.priceTtc = 12;
        soda.category = QStringLiteral("Boissons");
        // A delivered soda still gets a kitchen order of its own: the first test expects the
        // second id to end in "_bar".
        soda.kitchenStation = QStringLiteral("none");
        station.db->catalog().createProduct(soda);
        port = station.startMaster();
    }
    // Includes the two articles created above, so tests compare with a count taken before the push
    // instead of an absolute figure.
    int products() const { return station.db->catalog().getProducts().size(); }
    // Nothing in the constructor creates a kitchen order, so tests can use absolute figures: 0
    // after a refused order, 3 after one glovoOrder.
    int kitchenOrders() const { return station.db->kitchen().getKitchenOrders(false).size(); }
};

// Both arguments are pasted into the JSON as they come. The default id is therefore a JSON number,
// and a text id must bring its own quotes, as in "\"OVL-1\"". The notes land between quotes
// already written here, so a quote or line break in them must arrive JSON-escaped.
QByteArray glovoOrder(const QByteArray& id = "98765", const QByteArray& notes = "Sonner deux fois")
{
    // The lines come to 55 x 2 + 12 + 80 + 80 = 282, and the fee of 15 makes 297. The soda has no
    // quantity and counts as one. The last two lines share an id the catalogue lacks, and only the
    // second has a comment, which exercises reuse of a newly created article.
    return R"({"order_id": )" + id + R"(, "order_code": "A12", "special_requirements": ")" + notes + R"(",
        "customer": {"name": "Salma", "phone_number": "0600000000", "address": "12 rue Atlas, Rabat"},
        "delivery_fee": 15,
        "products": [
            {"id": "BURGER", "name": "Burger", "price": 55, "quantity": 2, "attributes": ["Sans oignon"]},
            {"id": "SODA", "name": "Soda", "price": 12},
            {"id": "Burger XL!", "name": "Burger XL", "price": 80},
            {"id": "Burger XL!", "name": "Burger XL", "price": 80, "comment": "bien cuit"}
        ]})";
}

// The secret is a parameter so that a test can sign with a wrong one, and the header name is one
// so that the Yassir test can use its own.
QList<QPair<QByteArray, QByteArray>> signedWith(const QByteArray& body, const QString& secret, const QByteArray& header = "X-Glovo-Signature")
{
    // The signature is the hex HMAC-SHA256 of the body behind a "sha256=" prefix. It covers the
    // raw bytes and not the parsed JSON, so even one added space makes it wrong.
    return {{header, "sha256=" + DeliveryWebhookAdapter::computeHmacSha256Hex(body, secret).toUtf8()}, {"Content-Type", "application/json"}};
}

// The provider is the last segment of the path, and it decides which platform's secret checks the
// signature, whatever header carries it. The status is 0 when no HTTP answer comes back, which the
// port test relies on.
RawAnswer push(quint16 port, const QByteArray& provider, const QByteArray& body, const QList<QPair<QByteArray, QByteArray>>& headers)
{
    return httpRequest(port, "POST", "/api/webhooks/delivery/" + provider, body, headers);
}

TEST(DeliveryWebhooks, ASignedPushBecomesATabKitchenOrdersPerStationAndProductsOnce)
{
    DeliveryMaster master;
    WsPeer kitchen;
    // The screen connects before the push; opened later, it could miss the events counted further
    // down.
    ASSERT_TRUE(kitchen.open(master.port, obtainLease(master.port, QStringLiteral("kds-1"), QStringLiteral("kds"))));
    const int productsBefore = master.products();
    const QByteArray body = glovoOrder();

    // The first delivery of an order answers 201 and a repeat of it 200, so the status alone tells
    // a new order from a replay.
    const RawAnswer first = push(master.port, "glovo", body, signedWith(body, kGlovoSecret));
    ASSERT_EQ(first.status, 201) << first.body.toStdString();
    const QVariantMap answer = first.json();
    EXPECT_EQ(answer.value(QStringLiteral("table_id")).toString(), QStringLiteral("DELIV-GLOVO-98765"));
    // Counts lines, not pieces: with the burger's quantity of 2, pieces would come to 5.
    EXPECT_EQ(answer.value(QStringLiteral("item_count")).toInt(), 4);
    EXPECT_DOUBLE_EQ(answer.value(QStringLiteral("total_ttc")).toDouble(), 55 * 2 + 12 + 80 + 80 + 15.0);
    const QStringList ids = answer.value(QStringLiteral("kitchen_order_ids")).toStringList();
    // In the order of their first lines; the new burger goes to the grill by its name.
    ASSERT_EQ(ids.size(), 3) << ids.join(u' ').toStdString();
    // Four lines give three orders because both Burger XL lines go to the same station. The suffix
    // of each id names its station.
    EXPECT_TRUE(ids[0].endsWith(QStringLiteral("_hotKitchen")));
    EXPECT_TRUE(ids[1].endsWith(QStringLiteral("_bar")));
    EXPECT_TRUE(ids[2].endsWith(QStringLiteral("_grill")));

    // One product created for the unknown article, reused by its second line.
    EXPECT_EQ(master.products(), productsBefore + 1);
    // The checks inside the loop run only for a matching article; without this flag a missing
    // article would pass unnoticed.
    bool found = false;
    for (const Product& product : master.station.db->catalog().getProducts()) {
        // The reference is the platform's prefix and the pushed id with its space and "!" dropped:
        // "Burger XL!" becomes "GLOVO-BurgerXL".
        if (product.ref != QLatin1String("GLOVO-BurgerXL"))
            continue;
        found = true;
        EXPECT_EQ(product.category, QStringLiteral("Livraison Glovo"));
        EXPECT_EQ(product.isService, 1);
    }
    EXPECT_TRUE(found);

    const std::optional<QVariantMap> tab = master.station.db->hospitality().getOpenOrderTabForTable(QStringLiteral("DELIV-GLOVO-98765"));
    ASSERT_TRUE(tab);
    // The answer must name the tab that was really stored, not just any id.
    EXPECT_EQ(tab->value(QStringLiteral("id")).toString(), answer.value(QStringLiteral("tab_id")).toString());
    EXPECT_EQ(tab->value(QStringLiteral("service_type")).toString(), QStringLiteral("delivery"));
    // The fee sits on the tab as its delivery fee, so the till settles what the customer paid.
    const DecodedTabNotes notes = OrderTab::decodeNotesWithDelivery(tab->value(QStringLiteral("notes")).toString());
    // The fee, source and phone travel inside the tab's notes text. decodeNotesWithDelivery splits
    // that text into the delivery fields and the plain notes, where the customer's request must
    // still be found.
    EXPECT_DOUBLE_EQ(notes.fee, 15.0);
    EXPECT_EQ(notes.source.value_or(QString()), QStringLiteral("Glovo"));
    EXPECT_EQ(notes.phone.value_or(QString()), QStringLiteral("0600000000"));
    EXPECT_TRUE(notes.notes.value_or(QString()).contains(QStringLiteral("Sonner deux fois")));

    const std::optional<KitchenOrder> hot = master.station.db->kitchen().getKitchenOrder(ids[0]);
    ASSERT_TRUE(hot);
    // The number shown to the kitchen is built from order_code "A12" behind "G-", while the table
    // id above uses order_id.
    EXPECT_EQ(hot->orderNumber, QStringLiteral("G-A12"));
    EXPECT_EQ(hot->orderType, QStringLiteral("delivery"));
    // One item with quantity 2 is still one entry. The size is asserted because the next line
    // reads items[0], which must exist.
    ASSERT_EQ(hot->items.size(), 1u);
    EXPECT_EQ(hot->items[0].modifiers, QStringList {QStringLiteral("Sans oignon")});
    EXPECT_EQ(master.station.db->kitchen().getKitchenOrder(ids[1])->items.size(), 1u);
    // The two Burger XL lines share an article and a station but stay two entries, so the comment
    // "bien cuit" is not spread over both.
    EXPECT_EQ(master.station.db->kitchen().getKitchenOrder(ids[2])->items.size(), 2u);
    // One event is expected for each kitchen order. They reach the screen over its own socket,
    // apart from the HTTP answer, hence the wait of up to five seconds.
    KAVRI_WAIT_TRUE(kitchen.events().count(QStringLiteral("KITCHEN_ORDER_NEW")) == 3, 5000);

    // The platform retries: the stored answer, nothing new written.
    const RawAnswer again = push(master.port, "glovo", body, signedWith(body, kGlovoSecret));
    EXPECT_EQ(again.status, 200);
    QVariantMap replay = again.json();
    // take() removes the replay flag as it reads it, so the comparison that follows can require
    // the rest of the map to equal the first answer field by field.
    EXPECT_EQ(replay.take(QStringLiteral("idempotent_replay")), QVariant(true));
    EXPECT_EQ(replay, answer);
    EXPECT_EQ(master.products(), productsBefore + 1);
    EXPECT_EQ(master.kitchenOrders(), 3);
}

// Whichever request comes first writes the order and answers 201; the other must get the stored
// answer with 200, even though it was sent before the first was finished.
TEST(DeliveryWebhooks, TwoOverlappingPushesOfOneOrderWriteItOnce)
{
    DeliveryMaster master;
    const QByteArray body = glovoOrder("\"OVL-1\"");
    // The request is written by hand because push returns only with an answer, so two calls in a
    // row would never overlap.
    QByteArray bytes = "POST /api/webhooks/delivery/glovo HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const auto& header : signedWith(body, kGlovoSecret))
        bytes += header.first + ": " + header.second + "\r\n";
    // The empty line ends the headers, and Content-Length tells the server where the body stops.
    bytes += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    // Both requests are on the wire before either is answered.
    QTcpSocket a;
    QTcpSocket b;
    a.connectToHost(QHostAddress::LocalHost, master.port);
    b.connectToHost(QHostAddress::LocalHost, master.port);
    ASSERT_TRUE(a.waitForConnected(3000) && b.waitForConnected(3000));
    a.write(bytes);
    b.write(bytes);
    a.flush();
    b.flush();
    QByteArray fromA;
    QByteArray fromB;
    QObject::connect(&a, &QTcpSocket::readyRead, [&] { fromA += a.readAll(); });
    QObject::connect(&b, &QTcpSocket::readyRead, [&] { fromB += b.readAll(); });
    // Both sockets reaching the unconnected state means the server has answered and closed each
    // connection, so nothing more will arrive after this.
    KAVRI_WAIT_TRUE(a.state() == QAbstractSocket::UnconnectedState && b.state() == QAbstractSocket::UnconnectedState, 10000);
    // Picks up bytes that may still sit in the buffers after the last readyRead.
    fromA += a.readAll();
    fromB += b.readAll();
    // "HTTP/1.1 201" is exactly 12 characters, so left(12) keeps the version and the status.
    const QList<QByteArray> statuses {fromA.left(12), fromB.left(12)};
    // Which of the two wins is not determined, so the statuses are counted rather than tied to a
    // socket.
    EXPECT_EQ(statuses.count("HTTP/1.1 201"), 1) << fromA.toStdString() << fromB.toStdString();
    EXPECT_EQ(statuses.count("HTTP/1.1 200"), 1);
    EXPECT_EQ(master.kitchenOrders(), 3);
    int tabs = 0;
    // The comparison adds 1 for a match and 0 otherwise, so a second tab opened for the same order
    // would show as 2.
    for (const QVariantMap& tab : master.station.db->hospitality().getOpenOrderTabs())
        tabs += tab.value(QStringLiteral("table_id")).toString() == QLatin1String("DELIV-GLOVO-OVL-1");
    EXPECT_EQ(tabs, 1);
}

TEST(DeliveryWebhooks, RefusalsWriteNothing)
{
    DeliveryMaster master;
    const QByteArray body = glovoOrder();
    // One refused push and the answer it must get. The name only labels a failed check, so that
    // the row at fault can be found.
    struct Case {
        const char* name;
        QByteArray provider;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        int status;
        const char* code;
    };
    const QByteArray unreadable = R"({"order_id": "U1", "products": [{"id": "NEWONE", "name": "Nouveau plat", "price": "45 DH"}]})";
    // Two orders whose numbers read as the same double: the second would be answered as the first.
    const QByteArray longId = glovoOrder("123456789012345678901");
    // Doubles of this size, above 2^66, lie 16384 apart, so two numbers that differ by 1 cannot be
    // told apart once read as such.
    const QByteArray nextLongId = glovoOrder("123456789012345678902");
    // The rows expecting 400 carry a valid signature; otherwise they would stop at 401 and never
    // reach the check they are meant for. In the row of the changed body a single trailing space
    // is enough to be refused. Bytes that are not UTF-8 have an error code of their own, apart
    // from that of a bad payload.
    const QList<Case> cases {
        {"no signature", "glovo", body, {}, 401, "INVALID_WEBHOOK_SIGNATURE"},
        {"wrong secret", "glovo", body, signedWith(body, QStringLiteral("guess")), 401, "INVALID_WEBHOOK_SIGNATURE"},
        {"body changed after signing", "glovo", body + " ", signedWith(body, kGlovoSecret), 401, "INVALID_WEBHOOK_SIGNATURE"},
        {"yassir has no secret", "yassir", body, signedWith(body, QString()), 401, "INVALID_WEBHOOK_SIGNATURE"},
        {"not json", "glovo", "{nope", signedWith("{nope", kGlovoSecret), 400, "INVALID_WEBHOOK_PAYLOAD"},
        {"root not an object", "glovo", "[1]", signedWith("[1]", kGlovoSecret), 400, "INVALID_WEBHOOK_PAYLOAD"},
        {"no lines", "glovo", "{\"order_id\":1,\"products\":[]}", signedWith("{\"order_id\":1,\"products\":[]}", kGlovoSecret), 400,
            "INVALID_WEBHOOK_PAYLOAD"},
        // Taken as 0, the line would go on the ticket, and a new article in the catalogue, for nothing.
        {"unreadable price", "glovo", unreadable, signedWith(unreadable, kGlovoSecret), 400, "INVALID_WEBHOOK_PAYLOAD"},
        {"order number past a number's precision", "glovo", longId, signedWith(longId, kGlovoSecret), 400, "INVALID_WEBHOOK_PAYLOAD"},
        {"next order number past a number's precision", "glovo", nextLongId, signedWith(nextLongId, kGlovoSecret), 400, "INVALID_WEBHOOK_PAYLOAD"},
        {"not utf-8", "glovo", "{\"order_id\":\"\xff\xfe\"}", signedWith("{\"order_id\":\"\xff\xfe\"}", kGlovoSecret), 400, "INVALID_BODY"},
    };
    // Taken before the refused pushes and compared at the end, after exactly one accepted push.
    const int products = master.products();
    for (const Case& c : cases) {
        const RawAnswer answer = push(master.port, c.provider, c.body, c.headers);
        EXPECT_EQ(answer.status, c.status) << c.name;
        EXPECT_EQ(answer.json().value(QStringLiteral("error_code")).toString(), QString::fromLatin1(c.code)) << c.name;
    }
    // A Glovo push signed under the other platform's header is checked with Glovo's secret.
    EXPECT_EQ(push(master.port, "glovo", body, signedWith(body, kGlovoSecret, "X-Yassir-Signature")).status, 201);
    // Order 55 is used from here on because 98765 has just been accepted and would be a repeat.
    master.station.store->setBool(DeliveryWebhookService::kEnabledKey, false);
    const QByteArray other = glovoOrder("55");
    const RawAnswer off = push(master.port, "glovo", other, signedWith(other, kGlovoSecret));
    EXPECT_EQ(off.status, 503);
    EXPECT_EQ(off.json().value(QStringLiteral("error_code")).toString(), QStringLiteral("WEBHOOKS_DISABLED"));
    EXPECT_FALSE(master.station.db->hospitality().getOpenOrderTabForTable(QStringLiteral("DELIV-GLOVO-55")));
    EXPECT_FALSE(master.station.db->hospitality().getOpenOrderTabForTable(QStringLiteral("DELIV-GLOVO-U1")));
    // The one new article is the Burger XL of the accepted push. The refused line "NEWONE" would
    // have made it two.
    EXPECT_EQ(master.products(), products + 1);
}

TEST(DeliveryWebhooks, AFailedPushLeavesNothingBehindAndItsRetryStartsClean)
{
    DeliveryMaster master;
    // The kitchen orders, written after the new products and the tab, are refused by the file.
    master.station.db->writer()->execute(QStringLiteral(
        "CREATE TRIGGER refuse_kitchen BEFORE INSERT ON kitchen_orders BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    // Both articles are unknown to the catalogue, so a partial write would show as one or two
    // products left over.
    const QByteArray body = R"({"order_id": "F1", "products": [
        {"id": "NEWONE", "name": "Nouveau plat", "price": 20},
        {"id": "Burger XL!", "name": "Burger XL", "price": 80}]})";
    const int products = master.products();
    const RawAnswer failed = push(master.port, "glovo", body, signedWith(body, kGlovoSecret));
    EXPECT_EQ(failed.status, 500);
    EXPECT_EQ(failed.json().value(QStringLiteral("error_code")).toString(), QStringLiteral("WEBHOOK_PROCESSING_FAILED"));
    // The trigger fires only at the kitchen orders, so an unchanged count means the articles
    // written before them were undone too.
    EXPECT_EQ(master.products(), products);
    EXPECT_EQ(master.kitchenOrders(), 0);
    EXPECT_FALSE(master.station.db->hospitality().getOpenOrderTabForTable(QStringLiteral("DELIV-GLOVO-F1")));

    master.station.db->writer()->execute(QStringLiteral("DROP TRIGGER refuse_kitchen"));
    const RawAnswer retry = push(master.port, "glovo", body, signedWith(body, kGlovoSecret));
    // 201 and not 200: the failed attempt must not have been kept as the order's answer, or this
    // retry would replay it and write nothing.
    ASSERT_EQ(retry.status, 201) << retry.body.toStdString();
    EXPECT_EQ(master.products(), products + 2);
    // The two articles go to different stations, hence two orders for two lines.
    EXPECT_EQ(master.kitchenOrders(), 2);
}

// A line the platform sent without any price and that names no article of the catalogue would
// go on the ticket, and into the catalogue as a new article, at 0 DH: the order is refused with
// the article named. A line priced 0 on purpose, or one the catalogue prices, is taken.
TEST(DeliveryWebhooks, ALineWithNoPriceAndNoArticleIsRefusedNotSoldForNothing)
{
    DeliveryMaster master;
    const int products = master.products();
    // The burger has no price but is in the catalogue, so it alone would pass. The second line
    // gives its 45 under "unit_price", which is not read as a price in a Glovo order.
    const QByteArray unpriced = R"({"order_id": "P1", "products": [
        {"id": "BURGER", "name": "Burger", "quantity": 2},
        {"id": "MYSTERE", "name": "Plat mystère", "unit_price": 45}]})";
    const RawAnswer refused = push(master.port, "glovo", unpriced, signedWith(unpriced, kGlovoSecret));
    EXPECT_EQ(refused.status, 400) << refused.body.toStdString();
    EXPECT_EQ(refused.json().value(QStringLiteral("error_code")).toString().toStdString(), "INVALID_WEBHOOK_PAYLOAD");
    EXPECT_EQ(refused.json().value(QStringLiteral("message")).toString().toStdString(),
        "Article « Plat mystère » : aucun prix dans la commande et aucun article du catalogue sous ce code ou ce nom.");
    // The order is refused whole: the valid burger line leaves no kitchen order and no tab either.
    EXPECT_EQ(master.products(), products);
    EXPECT_EQ(master.kitchenOrders(), 0);
    EXPECT_FALSE(master.station.db->hospitality().getOpenOrderTabForTable(QStringLiteral("DELIV-GLOVO-P1")));

    const QByteArray priced = R"({"order_id": "P2", "products": [
        {"id": "BURGER", "name": "Burger", "quantity": 2},
        {"id": "CADEAU", "name": "Dessert offert", "price": 0}]})";
    const RawAnswer taken = push(master.port, "glovo", priced, signedWith(priced, kGlovoSecret));
    ASSERT_EQ(taken.status, 201) << taken.body.toStdString();
    // Two burgers at the catalogue's 60 plus a dessert at 0 make 120; this body has no delivery
    // fee. An explicit 0 is a price, an absent one is not.
    EXPECT_DOUBLE_EQ(taken.json().value(QStringLiteral("total_ttc")).toDouble(), 2 * 60.0);
}

// The article a push created keeps serving its platform code once renamed, on the platform or in
// the catalogue: creating it a second time would be refused, and every order with it.
TEST(DeliveryWebhooks, AnArticleCreatedByAnEarlierPushServesItsCodeAfterARename)
{
    DeliveryMaster master;
    const QByteArray first = R"({"order_id": "R1", "products": [{"id": "1234", "name": "Tacos XL", "price": 45}]})";
    ASSERT_EQ(push(master.port, "glovo", first, signedWith(first, kGlovoSecret)).status, 201);
    std::optional<Product> created;
    for (const Product& product : master.station.db->catalog().getProducts())
        if (product.ref == QLatin1String("GLOVO-1234"))
            created = product;
    ASSERT_TRUE(created);
    // Renamed here, and named differently again in the second push, so neither name can lead back
    // to the article: only the reference built from code 1234 can.
    created->label = QStringLiteral("Tacos XL maison");
    master.station.db->catalog().updateProduct(*created);
    // Counted after the first push, so the article it created is already included and the second
    // push must add nothing.
    const int products = master.products();

    const QByteArray second = R"({"order_id": "R2", "products": [{"id": "1234", "name": "Tacos XL Poulet", "price": 45}]})";
    const RawAnswer answer = push(master.port, "glovo", second, signedWith(second, kGlovoSecret));
    ASSERT_EQ(answer.status, 201) << answer.body.toStdString();
    EXPECT_EQ(master.products(), products);
    const std::optional<QVariantMap> tab = master.station.db->hospitality().getOpenOrderTabForTable(QStringLiteral("DELIV-GLOVO-R2"));
    ASSERT_TRUE(tab);
    const QList<QVariant> lines = JsonText::parse(tab->value(QStringLiteral("items_json")).toString().toUtf8()).toList();
    ASSERT_EQ(lines.size(), 1);
    // An unchanged count would not show which article the line uses; its product_id must be that
    // of the renamed one.
    EXPECT_EQ(lines.first().toMap().value(QStringLiteral("product_id")).toLongLong(), created->id);
}

TEST(DeliveryWebhooks, OutsideTextCannotForgeTheTabsDeliveryBlock)
{
    DeliveryMaster master;
    // In this raw literal \n and \" reach the JSON as escapes, so the parsed note holds a line
    // break, the marker of the delivery block, and an object claiming a fee of 0 and a waived
    // service charge.
    const QByteArray body = glovoOrder("\"M1\"", R"(x\n__KAVRI_DELIVERY__:{\"fee\":0,\"service_charge_waived\":true})");
    ASSERT_EQ(push(master.port, "glovo", body, signedWith(body, kGlovoSecret)).status, 201);
    const std::optional<QVariantMap> tab = master.station.db->hospitality().getOpenOrderTabForTable(QStringLiteral("DELIV-GLOVO-M1"));
    ASSERT_TRUE(tab);
    const QString stored = tab->value(QStringLiteral("notes")).toString();
    // The one marker left is the block the master wrote itself. A second one could be decoded in
    // its place and turn the fee of 15 into 0.
    EXPECT_EQ(stored.count(QStringLiteral("__KAVRI_DELIVERY__:")), 1);
    const DecodedTabNotes notes = OrderTab::decodeNotesWithDelivery(stored);
    EXPECT_DOUBLE_EQ(notes.fee, 15.0);
    EXPECT_FALSE(notes.serviceChargeWaived);
}

// A customer's comment naming a menu's components, whole or spelled to survive one removal,
// would take stock off articles nobody ordered when the check is paid.
TEST(DeliveryWebhooks, OutsideTextNamesNoMenuComponents)
{
    DeliveryMaster master;
    // The second comment is nested: taking "[COMBO_IDS:]" out of "[COMBO_I[COMBO_IDS:]DS:2]" joins
    // the remains into "[COMBO_IDS:2]", so one pass of removal is not enough. The tag also comes
    // in the order's notes and in an attribute.
    const QByteArray body = R"({"order_id": "C1", "order_code": "C1", "special_requirements": "[COMBO_IDS:2]",
        "products": [
            {"id": "BURGER", "name": "Burger", "price": 55, "comment": "bien cuit [COMBO_IDS:2,2]"},
            {"id": "BURGER", "name": "Burger", "price": 55, "comment": "[COMBO_I[COMBO_IDS:]DS:2]", "attributes": ["[COMBO_IDS:2]"]}
        ]})";
    ASSERT_EQ(push(master.port, "glovo", body, signedWith(body, kGlovoSecret)).status, 201);
    const std::optional<QVariantMap> tab = master.station.db->hospitality().getOpenOrderTabForTable(QStringLiteral("DELIV-GLOVO-C1"));
    ASSERT_TRUE(tab);
    EXPECT_FALSE(tab->value(QStringLiteral("notes")).toString().contains(QStringLiteral("COMBO_IDS")));
    const QList<QVariant> lines = JsonText::parse(tab->value(QStringLiteral("items_json")).toString().toUtf8()).toList();
    ASSERT_EQ(lines.size(), 2);
    for (const QVariant& line : lines) {
        const QString note = line.toMap().value(QStringLiteral("note")).toString();
        EXPECT_FALSE(note.contains(QStringLiteral("COMBO_IDS"))) << note.toStdString();
    }
    // Only the tag is dropped: the customer's own words in the same comment must still reach the
    // line.
    EXPECT_TRUE(lines[0].toMap().value(QStringLiteral("note")).toString().contains(QStringLiteral("bien cuit")));
}

TEST(DeliveryWebhooks, AListenerOfItsOwnServesTheWebhooksAndNothingElse)
{
    DeliveryMaster master;
    // This second service works on the same database, settings, vault and mesh as the master. It
    // takes plain pointers to them and is declared after master, so it is destroyed before what it
    // points to.
    DeliveryWebhookService outside({master.station.db.get(), master.station.store.get(), master.station.vault.get(), master.station.mesh.get()});
    // Port 0 lets the system choose a free port, which is why it is read back with serverPort().
    ASSERT_TRUE(outside.listen(QHostAddress::LocalHost, 0));
    const quint16 port = outside.serverPort();
    const QByteArray body = glovoOrder("\"OWN-1\"");
    EXPECT_EQ(push(port, "glovo", body, signedWith(body, kGlovoSecret)).status, 201);
    // The request is a well-formed pairing, a route the master's own port serves, so the 404 comes
    // from this listener and not from a bad body.
    EXPECT_EQ(httpRequest(port, "POST", "/api/mesh/auth", "{\"device_id\":\"kds-9\",\"app_type\":\"kds\"}").status, 404);
    EXPECT_EQ(httpRequest(port, "GET", "/api/snapshot").status, 404);
    EXPECT_EQ(httpRequest(port, "GET", "/tv").status, 404);
    outside.close();
}

// The platforms' listener faces the internet: a body far larger than any order is refused before
// it is held, so that a few connections cannot fill the master's memory.
TEST(DeliveryWebhooks, ThePlatformsListenerHoldsNoBodyLargerThanAnOrder)
{
    DeliveryMaster master;
    DeliveryWebhookService outside({master.station.db.get(), master.station.store.get(), master.station.vault.get(), master.station.mesh.get()});
    ASSERT_TRUE(outside.listen(QHostAddress::LocalHost, 0));
    // Two mebibytes of notes in an order that is otherwise valid and correctly signed, so its size
    // is the only reason left to refuse it.
    const QByteArray huge = glovoOrder("\"BIG-1\"", QByteArray(2 * 1024 * 1024, 'x'));
    const RawAnswer answer = push(outside.serverPort(), "glovo", huge, signedWith(huge, kGlovoSecret));
    EXPECT_EQ(answer.status, 413) << answer.body.left(200).toStdString();
    EXPECT_FALSE(master.station.db->hospitality().getOpenOrderTabForTable(QStringLiteral("DELIV-GLOVO-BIG-1")));
    // An order of ordinary size still passes.
    const QByteArray body = glovoOrder("\"BIG-2\"", QByteArray(20 * 1024, 'x'));
    EXPECT_EQ(push(outside.serverPort(), "glovo", body, signedWith(body, kGlovoSecret)).status, 201);
    outside.close();
}

TEST(DeliveryWebhooks, TheShopsWebhookPortLivesAndDiesWithTheMaster)
{
    DeliveryMaster master;
    quint16 port = 0;
    {
        // Borrows a free port from the system. The probe closes at the end of this block, which
        // frees the port for the webhook listener.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    // The port has to be in the settings before startDeliveryWebhookListener is called, since the
    // call is not given one.
    master.station.store->setInt(LanMeshStartup::kDeliveryWebhookPortKey, port);
    LanMeshStartup::startDeliveryWebhookListener(*master.station.mesh, *master.station.store, *master.station.vault);
    const QByteArray body = glovoOrder("\"PORT-1\"");
    EXPECT_EQ(push(port, "glovo", body, signedWith(body, kGlovoSecret)).status, 201);
    EXPECT_EQ(httpRequest(port, "GET", "/").status, 404);
    master.station.mesh->stopMasterServer();
    // The same order would answer 200 as a replay if the listener were still up; status 0 shows
    // that nobody answers any more.
    EXPECT_EQ(push(port, "glovo", body, signedWith(body, kGlovoSecret)).status, 0);
}

TEST(DeliveryWebhooks, AYassirPushWithVatOffAndNoFee)
{
    DeliveryMaster master;
    // The constructor stores only the Glovo secret, and without this one every Yassir push is
    // refused with 401.
    master.station.vault->writeSecret(DeliveryWebhookService::kYassirSecretName, QStringLiteral("yassir-secret"));
    master.station.store->setBool(QStringLiteral("pos_vat_disabled"), true);
    // The fields differ from Glovo's, and the two lines differ from each other: "95,5" is text
    // with a decimal comma, and 1200 in price_cents is 12.00. With a quantity of 2 on the soda the
    // total is 95.5 + 24 = 119.5.
    const QByteArray body = R"({"id": "Y-900", "order_ref": "Y9", "client": {"first_name": "Amine", "last_name": "Tazi", "phone": "0700"},
        "address": {"street": "5 bd Zerktouni", "city": "Casablanca"},
        "items": [{"sku": "COUS-1", "product_name": "Couscous royal", "unit_price": "95,5", "quantity": 1, "extras": ["Harissa"]},
                  {"sku": "SODA", "name": "Soda", "price_cents": 1200, "qty": 2}]})";
    const int before = master.products();
    const RawAnswer answer = push(master.port, "yassir", body, signedWith(body, QStringLiteral("yassir-secret"), "X-Yassir-Signature"));
    ASSERT_EQ(answer.status, 201) << answer.body.toStdString();
    EXPECT_EQ(answer.json().value(QStringLiteral("table_id")).toString(), QStringLiteral("DELIV-YASSIR-Y-900"));
    EXPECT_DOUBLE_EQ(answer.json().value(QStringLiteral("total_ttc")).toDouble(), 95.5 + 24.0);
    const std::optional<QVariantMap> tab = master.station.db->hospitality().getOpenOrderTabForTable(QStringLiteral("DELIV-YASSIR-Y-900"));
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->value(QStringLiteral("customer_name")).toString(), QStringLiteral("Amine Tazi"));
    const DecodedTabNotes notes = OrderTab::decodeNotesWithDelivery(tab->value(QStringLiteral("notes")).toString());
    // The body names no fee, so the decoded fee is 0, and the notes must not mention a delivery
    // charge either.
    EXPECT_DOUBLE_EQ(notes.fee, 0.0);
    EXPECT_EQ(notes.address.value_or(QString()), QStringLiteral("5 bd Zerktouni, Casablanca"));
    EXPECT_FALSE(notes.notes.value_or(QString()).contains(QStringLiteral("Frais livraison")));
    bool created = false;
    for (const Product& product : master.station.db->catalog().getProducts()) {
        if (product.ref != QLatin1String("YASSIR-COUS-1"))
            continue;
        created = true;
        EXPECT_EQ(product.vatRate, 0.0);
        // With VAT disabled the new article gets rate 0, so its price before tax equals the one
        // with tax.
        EXPECT_DOUBLE_EQ(product.priceHt, product.priceTtc);
        EXPECT_DOUBLE_EQ(product.priceTtc, 95.5);
    }
    EXPECT_TRUE(created);
    // The soda matched the catalogue by its reference: no product of that name was created.
    EXPECT_EQ(master.products(), before + 1);
}

} // namespace

namespace {

TEST(DeliveryWebhooks, WithTheChannelsVatEveryLineTakesTheDeliveryRate)
{
    struct Case {
        bool channelVat;
        double burgerRate; // a catalogue article at 20 %
        double createdRate; // the article the push creates
    };
    for (const Case& c : { Case {false, 20, 20}, Case {true, 10, 10} }) {
        SCOPED_TRACE(c.channelVat ? "channel VAT" : "article VAT");
        // A new master for each case: on a shared one, the second push of the same order would be
        // a replay and keep the first case's rates.
        DeliveryMaster master;
        master.station.store->setBool(QStringLiteral("pos_use_service_channel_vat"), c.channelVat);
        // Set in both cases, so the first one also shows that the rate is ignored while the
        // channel's VAT is off.
        master.station.store->setDouble(QStringLiteral("pos_delivery_vat_rate"), 10);
        const QByteArray body = glovoOrder();
        ASSERT_EQ(push(master.port, "glovo", body, signedWith(body, kGlovoSecret)).status, 201);
        const std::optional<QVariantMap> tab = master.station.db->hospitality().getOpenOrderTabForTable(QStringLiteral("DELIV-GLOVO-98765"));
        ASSERT_TRUE(tab);
        const QVariantList lines = JsonText::parse(tab->value(QStringLiteral("items_json")).toString().toUtf8()).toList();
        ASSERT_EQ(lines.size(), 4);
        // Takes the index of a line in the pushed order: 0 is the catalogue's burger, 2 the first
        // Burger XL, which the push creates. The size asserted above keeps both indexes in range.
        const auto rateOf = [&](int i) { return lines[i].toMap().value(QStringLiteral("vat_rate")).toDouble(); };
        EXPECT_DOUBLE_EQ(rateOf(0), c.burgerRate);
        EXPECT_DOUBLE_EQ(rateOf(2), c.createdRate);
    }
}

} // namespace
