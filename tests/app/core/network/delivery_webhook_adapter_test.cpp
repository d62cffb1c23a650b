/*
 * Checks how webhook payloads from two delivery platforms become an IncomingAggregatorOrder, and
 * which ones are refused. Payloads are written as JSON text and go through json(), then either
 * straight to a parser or through parseForProvider, which picks the parser from the provider's
 * name. errorOf() turns a refusal into its message so that it can be compared. The main concern is
 * money: an amount whose unit or value is not certain must stop the order with a message that
 * names the key. Signatures are checked separately, on the raw body and before any parsing.
 */
#include <gtest/gtest.h>

#include "core/network/delivery_webhook_adapter.h"
#include "utils/json_text.h"

namespace {

QVariantMap json(const char* text)
{
    // Parses with JsonText, so the tests depend on what that parser keeps of a number, such as
    // whether it was written 6500 or 6500.0. A text that is not an object gives an empty map.
    return JsonText::parse(QByteArray(text)).toMap();
}

QString errorOf(const QString& provider, const QVariantMap& payload, DeliveryAmountUnit unit = DeliveryAmountUnit::unspecified)
{
    // Only DeliveryPayloadError is turned into text. Any other exception leaves the function and
    // fails the test. The marker returned on success cannot be mistaken for one of the expected
    // messages.
    try {
        DeliveryWebhookAdapter::parseForProvider(provider, payload, unit);
    } catch (const DeliveryPayloadError& error) {
        return error.message();
    }
    return QStringLiteral("<accepted>");
}

TEST(DeliverySignature, HeaderFormsAndRefusals)
{
    const QByteArray body = "{\"order_id\":1}";
    const QString secret = QStringLiteral("s3cret");
    const QString digest = DeliveryWebhookAdapter::computeHmacSha256Hex(body, secret);
    // A SHA-256 digest is 32 bytes, so 64 hex digits. The checks below are built from this text,
    // hence the ASSERT.
    ASSERT_EQ(digest.size(), 64);
    EXPECT_TRUE(DeliveryWebhookAdapter::verifySignature(digest.toUtf8(), body, secret));
    // The prefix and the digits are accepted in capitals, with spaces around the header and after
    // the equals sign.
    EXPECT_TRUE(DeliveryWebhookAdapter::verifySignature(("  SHA256= " + digest.toUpper() + " ").toUtf8(), body, secret));
    EXPECT_FALSE(DeliveryWebhookAdapter::verifySignature(digest.left(63).toUtf8(), body, secret));
    // One extra space in the body changes the digest, so the signature has to be checked against
    // the exact bytes received, not against JSON that was parsed and written again.
    EXPECT_FALSE(DeliveryWebhookAdapter::verifySignature(digest.toUtf8(), body + " ", secret));
    // The digest is the right one for the real secret; a blank secret refuses it. A missing header
    // and a prefix without digits are refused in the same way, without an exception.
    EXPECT_FALSE(DeliveryWebhookAdapter::verifySignature(digest.toUtf8(), body, QStringLiteral("  ")));
    EXPECT_FALSE(DeliveryWebhookAdapter::verifySignature(std::nullopt, body, secret));
    EXPECT_FALSE(DeliveryWebhookAdapter::verifySignature(QByteArray("sha256="), body, secret));
}

TEST(DeliveryGlovo, AmountsFollowTheNamedUnitNeverTheLookOfTheNumber)
{
    struct Case {
        const char* name;
        const char* line;
        const char* extra;
        DeliveryAmountUnit unit;
        double expected;
    };
    // The unit is settled in steps. A key that names its unit comes first, and unit_price_ttc wins
    // over price_cents. For a plain price the flag in the payload beats the configured unit: 45
    // flagged as centimes gives 0.45 although units are configured. Next comes the configured
    // unit, and only without one does a whole total decide: 6500 beside a total of 6500 reads as
    // 65.0. Paid options are added to the line price with their quantity, 30 + 2 x 5 = 40.
    const QList<Case> cases {
        {"units configured", "{\"name\":\"A\",\"price\":1500}", "", DeliveryAmountUnit::units, 1500.0},
        {"cents configured", "{\"name\":\"A\",\"price\":1500}", "", DeliveryAmountUnit::cents, 15.0},
        {"payload says cents", "{\"name\":\"A\",\"price\":45}", ",\"prices_in_centimes\":true", DeliveryAmountUnit::units, 0.45},
        {"payload says dirhams", "{\"name\":\"A\",\"price\":999}", ",\"prices_in_centimes\":false", DeliveryAmountUnit::cents, 999.0},
        {"decimal in units", "{\"name\":\"A\",\"price\":1500.0}", "", DeliveryAmountUnit::units, 1500.0},
        {"a whole total says cents", "{\"name\":\"A\",\"price\":6500}", ",\"total_customer_to_pay\":6500", DeliveryAmountUnit::unspecified, 65.0},
        {"a whole estimate says cents", "{\"name\":\"A\",\"price\":45}", ",\"estimated_total_price\":45", DeliveryAmountUnit::unspecified, 0.45},
        {"the configured unit over a whole total", "{\"name\":\"A\",\"price\":65}", ",\"total_customer_to_pay\":65", DeliveryAmountUnit::units, 65.0},
        {"ttc key wins", "{\"name\":\"A\",\"unit_price_ttc\":45,\"price_cents\":100}", "", DeliveryAmountUnit::unspecified, 45.0},
        {"cents key", "{\"name\":\"A\",\"price_cents\":1250}", "", DeliveryAmountUnit::unspecified, 12.5},
        {"options", "{\"name\":\"A\",\"price\":30,\"attributes\":[{\"name\":\"Sauce\",\"price\":5,\"quantity\":2},\"Sans oignon\"]}", "",
            DeliveryAmountUnit::units, 40.0},
    };
    for (const Case& c : cases) {
        // extra is inserted after the products list, so each non-empty one begins with its own
        // comma. The joined bytes live until the end of the whole expression, long enough for
        // json() to copy them.
        const QVariantMap payload = json(QByteArray("{\"order_id\":\"G1\",\"products\":[") + c.line + "]" + c.extra + "}");
        const IncomingAggregatorOrder order = DeliveryWebhookAdapter::parseGlovoPayload(payload, c.unit);
        // ASSERT, because items[0] is read just after. The case name says which row failed.
        ASSERT_EQ(order.items.size(), 1u) << c.name;
        EXPECT_DOUBLE_EQ(order.items[0].unitPriceTtc, c.expected) << c.name;
    }
    const IncomingAggregatorOrder options = DeliveryWebhookAdapter::parseGlovoPayload(
        json("{\"order_id\":1,\"products\":[{\"name\":\"A\",\"price\":30,\"attributes\":[{\"name\":\"Sauce\",\"price\":5,\"quantity\":2},\" Sans oignon \"]}]}"),
        DeliveryAmountUnit::units);
    // The quantity goes in front of the option's name, and a plain text option is trimmed and adds
    // nothing to the price.
    EXPECT_EQ(options.items[0].modifiers, (QStringList {QStringLiteral("2x Sauce"), QStringLiteral("Sans oignon")}));
}

TEST(DeliveryGlovo, AnAmountWithoutAUnitIsRefusedClearly)
{
    // 1500 could be dirhams or centimes. With no configured unit and no hint in the payload, the
    // parser refuses and names the key it could not settle.
    const QString error = errorOf(QStringLiteral("glovo"), json("{\"order_id\":\"G1\",\"products\":[{\"name\":\"A\",\"price\":1500}]}"));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Montant Glovo ambigu (price)"))) << error.toStdString();
    // A total written with decimals or as text names no unit.
    for (const char* total : {"65.5", "\"6500\"", "6500.0"}) {
        // 6500.0 has the same value as 6500, so this refusal depends on how the number was
        // written. A parser that dropped the decimal point would let the total pass as centimes.
        const QString withTotal = errorOf(QStringLiteral("glovo"),
            json(QByteArray("{\"order_id\":\"G1\",\"total_customer_to_pay\":") + total + ",\"products\":[{\"name\":\"A\",\"price\":1500}]}"));
        EXPECT_TRUE(withTotal.startsWith(QStringLiteral("Montant Glovo ambigu (price)"))) << total;
    }
    // An ambiguous delivery fee is refused too, even with well-named line prices.
    EXPECT_TRUE(errorOf(QStringLiteral("glovo"), json("{\"order_id\":\"G1\",\"delivery_fee\":15,\"products\":[{\"name\":\"A\",\"price_cents\":100}]}"))
                    .startsWith(QStringLiteral("Montant Glovo ambigu (delivery_fee)")));
}

// A price, a fee or a quantity the platform wrote but that reads as no number is refused with
// its key and its text: taken as 0 (or 1), the order would be cooked and settled for another sum.
TEST(DeliveryPayloads, AnUnreadableAmountOrQuantityIsRefusedNotTakenAsZero)
{
    struct Case {
        const char* provider;
        const char* payload;
        const char* message;
    };
    // Each message gives the article or the delivery fee, the key, and the text exactly as
    // received, so the shop can find the faulty field. A unit after the figure is enough to refuse
    // it, as in "45 DH", and so are an inner space and a thousands separator. A JSON true is
    // refused too, not counted as 1.
    const QList<Case> cases {
        {"glovo", "{\"order_id\":\"1\",\"products\":[{\"name\":\"Pizza\",\"price_cents\":\"12 50\"}]}",
            "Article « Pizza » : montant illisible (price_cents : « 12 50 »)."},
        {"glovo", "{\"order_id\":\"1\",\"products\":[{\"name\":\"Pizza\",\"unit_price_ttc\":\"45 DH\"}]}",
            "Article « Pizza » : montant illisible (unit_price_ttc : « 45 DH »)."},
        {"glovo", "{\"order_id\":\"1\",\"products\":[{\"name\":\"Pizza\",\"price_ttc\":50,\"attributes\":[{\"name\":\"Sauce\",\"price_ttc\":\"cinq\"}]}]}",
            "Article « Pizza » : montant illisible (price_ttc : « cinq »)."},
        {"glovo", "{\"order_id\":\"1\",\"delivery_fee_ttc\":\"1.234,50\",\"products\":[{\"name\":\"Pizza\",\"price_ttc\":50}]}",
            "Frais de livraison : montant illisible (delivery_fee_ttc : « 1.234,50 »)."},
        {"glovo", "{\"order_id\":\"1\",\"products\":[{\"name\":\"Pizza\",\"price_ttc\":50,\"quantity\":\"deux\"}]}",
            "Article « Pizza » : quantité illisible (quantity : « deux »)."},
        {"yassir", "{\"id\":\"1\",\"items\":[{\"name\":\"Tajine\",\"unit_price\":\"95,5 MAD\"}]}",
            "Article « Tajine » : montant illisible (unit_price : « 95,5 MAD »)."},
        {"yassir", "{\"id\":\"1\",\"items\":[{\"name\":\"Tajine\",\"unit_price_cents\":true}]}",
            "Article « Tajine » : montant illisible (unit_price_cents : « true »)."},
        {"yassir", "{\"id\":\"1\",\"delivery_fee\":\"10 DH\",\"items\":[{\"name\":\"Tajine\",\"unit_price\":95}]}",
            "Frais de livraison : montant illisible (delivery_fee : « 10 DH »)."},
        {"yassir", "{\"id\":\"1\",\"items\":[{\"name\":\"Tajine\",\"unit_price\":95,\"qty\":\"2 pièces\"}]}",
            "Article « Tajine » : quantité illisible (qty : « 2 pièces »)."},
    };
    // The unit is given here so that an ambiguous plain price cannot be refused first and hide the
    // message under test.
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(QString::fromLatin1(c.provider), json(c.payload), DeliveryAmountUnit::units).toStdString(), c.message) << c.payload;

    // Texts that are numbers, blanks and nulls still read as before.
    const IncomingAggregatorOrder order = DeliveryWebhookAdapter::parseForProvider(QStringLiteral("yassir"),
        json(R"({"id":"1","delivery_fee":" ","items":[{"name":"A","price_cents":null,"unit_price":" 12,5 ","qty":"2"},{"name":"B","price":""}]})"));
    // The null price_cents is passed over and the next key is read: " 12,5 " is trimmed and its
    // comma taken as the decimal mark, giving 12.5.
    EXPECT_DOUBLE_EQ(order.items[0].unitPriceTtc, 12.5);
    EXPECT_DOUBLE_EQ(order.items[0].quantity, 2.0);
    // An empty price counts as not given and yields 0, unlike a text that holds something
    // unreadable. The blank delivery fee follows the same rule.
    EXPECT_DOUBLE_EQ(order.items[1].unitPriceTtc, 0.0);
    EXPECT_DOUBLE_EQ(order.deliveryFee, 0.0);
}

// An order number too long for a JSON number to hold exactly would read as the same text as
// its neighbours' (1.2345678901234568e+20), and a second order would be answered as the first.
TEST(DeliveryPayloads, AnOrderNumberNoJsonNumberHoldsExactlyIsRefused)
{
    // The number has 21 digits, more than a 64-bit integer can hold. As a double it would be
    // rounded, and different orders could end up with the same identifier. The message asks for
    // the number as text.
    EXPECT_EQ(errorOf(QStringLiteral("glovo"), json("{\"order_id\":123456789012345678901,\"products\":[{\"name\":\"A\",\"price_ttc\":5}]}"))
                  .toStdString(),
        "Identifiant de commande Glovo illisible (order_id : nombre trop long pour être lu exactement, envoyez-le en texte).");
    EXPECT_EQ(errorOf(QStringLiteral("yassir"), json("{\"id\":9.9e30,\"items\":[{\"name\":\"A\",\"price\":5}]}")).toStdString(),
        "Identifiant de commande Yassir illisible (id : nombre trop long pour être lu exactement, envoyez-le en texte).");
    // The largest numbers that stay exact, and the same digits as text, are kept as written.
    EXPECT_EQ(DeliveryWebhookAdapter::parseGlovoPayload(json("{\"order_id\":9223372036854775807,\"products\":[{\"name\":\"A\"}]}")).externalOrderId,
        QStringLiteral("9223372036854775807"));
    // The digits refused above as a number are accepted between quotes, since a text loses
    // nothing. The line has no price either, which does not stop the order.
    EXPECT_EQ(DeliveryWebhookAdapter::parseGlovoPayload(json("{\"order_id\":\"123456789012345678901\",\"products\":[{\"name\":\"A\"}]}")).externalOrderId,
        QStringLiteral("123456789012345678901"));
}

TEST(DeliveryGlovo, OrderFieldsAndFormatErrors)
{
    // One payload covers most fields at once: a numeric order_id, names with spaces around them,
    // an empty address detail, a quantity sent as text, and a products entry that is not an
    // object.
    const IncomingAggregatorOrder order = DeliveryWebhookAdapter::parseGlovoPayload(json(R"({
        "order_id": 98765, "order_code": "A12", "allergy_info": "arachides", "special_requirements": "Sonner deux fois",
        "customer": {"name": " Salma ", "phone_number": "0600", "address": {"street": "12 rue Atlas", "details": "", "city": "Rabat"}},
        "courier": {"name": "Youssef", "phone": "0611"},
        "delivery_fee_cents": 1500,
        "products": [{"id": "BURGER", "name": "Burger", "price_cents": 5000, "quantity": "2", "comment": " bien cuit "}, "skip me"]
    })"));
    EXPECT_EQ(order.externalOrderId, QStringLiteral("98765"));
    EXPECT_EQ(order.displayCode, QStringLiteral("A12"));
    EXPECT_EQ(order.customerName, QStringLiteral("Salma"));
    EXPECT_EQ(order.customerPhone, QStringLiteral("0600"));
    // The empty details field is left out completely, so no doubled comma appears between the
    // street and the city.
    EXPECT_EQ(order.deliveryAddress, QStringLiteral("12 rue Atlas, Rabat"));
    // Three separate sources are joined in a fixed order: the allergies, the special requirements,
    // then the courier with the phone number in brackets.
    EXPECT_EQ(order.notes, QStringLiteral("Allergies : arachides | Sonner deux fois | Coursier Glovo : Youssef (0611)"));
    EXPECT_DOUBLE_EQ(order.deliveryFee, 15.0);
    // The text entry in products is dropped and does not fail the order, because one valid article
    // remains. With no valid article at all the order is refused, as the table below shows.
    ASSERT_EQ(order.items.size(), 1u);
    EXPECT_DOUBLE_EQ(order.items[0].quantity, 2.0);
    EXPECT_EQ(order.items[0].note.value_or(QString()), QStringLiteral("bien cuit"));

    struct Case {
        const char* payload;
        const char* message;
    };
    // A blank order_id counts as missing. An empty list and a list holding no usable article have
    // different messages. The quantity 1000001 and the price 1000000001 each lie one above their
    // limit, and the delivery fee obeys the same limit as a price.
    const QList<Case> cases {
        {"{\"order_id\":\"  \",\"products\":[{\"name\":\"A\"}]}", "Identifiant de commande Glovo manquant (order_id)."},
        {"{\"order_id\":\"1\",\"products\":[]}", "Liste d'articles Glovo vide (products)."},
        {"{\"order_id\":\"1\",\"products\":[\"a\",\"b\"]}", "Aucun article valide dans la commande Glovo."},
        // Figures no ticket holds, which the till would read back as something else.
        {"{\"order_id\":\"1\",\"products\":[{\"name\":\"Pizza\",\"price_ttc\":50,\"quantity\":1000001}]}",
            "Article « Pizza » : Quantité invalide : saisissez un nombre d'au plus 1 000 000."},
        {"{\"order_id\":\"1\",\"products\":[{\"name\":\"Pizza\",\"price_ttc\":1000000001}]}",
            "Article « Pizza » : Montant invalide : saisissez un montant d'au plus 1 000 000 000."},
        {"{\"order_id\":\"1\",\"delivery_fee_ttc\":2e9,\"products\":[{\"name\":\"Pizza\",\"price_ttc\":50}]}",
            "Frais de livraison : Montant invalide : saisissez un montant d'au plus 1 000 000 000."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(QStringLiteral("glovo"), json(c.payload)), QString::fromUtf8(c.message)) << c.payload;
    // The payload is empty too, yet the message is about the provider: the name is checked before
    // the content is read.
    EXPECT_EQ(errorOf(QStringLiteral("uber"), {}), QStringLiteral("Fournisseur webhook non supporté : uber"));
}

TEST(DeliveryYassir, CustomerPricesAndAddress)
{
    // The provider name is accepted with spaces and in any case. This payload has no id, so
    // order_ref is used in its place, and the customer's name is put together from two fields.
    const IncomingAggregatorOrder order = DeliveryWebhookAdapter::parseForProvider(QStringLiteral(" Yassir "), json(R"({
        "order_ref": "Y-77", "customer": {"first_name": "Amine", "last_name": "Tazi", "mobile": "0700"},
        "address": {"formatted": "Av. Hassan II", "complement": "3e étage"}, "instructions": "Code 12",
        "delivery_fee": "10,5",
        "items": [{"product_name": "Tajine", "price_cents": null, "unit_price": "12,5", "options": ["Olives", {"label": "Pain"}]},
                  {"sku": "X1", "unit_price_cents": 250, "qty": 3}]
    })"));
    EXPECT_EQ(order.externalOrderId, QStringLiteral("Y-77"));
    EXPECT_EQ(order.customerName, QStringLiteral("Amine Tazi"));
    EXPECT_EQ(order.customerPhone, QStringLiteral("0700"));
    EXPECT_EQ(order.deliveryAddress, QStringLiteral("Av. Hassan II (3e étage)"));
    EXPECT_EQ(order.notes, QStringLiteral("Code 12"));
    EXPECT_DOUBLE_EQ(order.deliveryFee, 10.5);
    ASSERT_EQ(order.items.size(), 2u);
    // price_cents is present but null, so unit_price is read instead. A plain amount from this
    // provider is taken in dirhams when no unit is configured, where the other provider's would be
    // refused as ambiguous.
    EXPECT_DOUBLE_EQ(order.items[0].unitPriceTtc, 12.5);
    // An option may be a plain text or an object with a label, and both end up as simple texts.
    EXPECT_EQ(order.items[0].modifiers, (QStringList {QStringLiteral("Olives"), QStringLiteral("Pain")}));
    // The second article has no name, so its label is built from the sku. Its 250 cents become
    // 2.5.
    EXPECT_EQ(order.items[1].label, QStringLiteral("Article X1"));
    EXPECT_DOUBLE_EQ(order.items[1].unitPriceTtc, 2.5);
    EXPECT_DOUBLE_EQ(order.items[1].quantity, 3.0);
    EXPECT_EQ(errorOf(QStringLiteral("yassir"), json("{\"items\":[{\"name\":\"A\"}]}")), QStringLiteral("Identifiant de commande Yassir manquant (id / order_ref)."));
    // An object where a list is expected is treated like an empty list and gives the same message.
    EXPECT_EQ(errorOf(QStringLiteral("yassir"), json("{\"id\":1,\"items\":{}}")), QStringLiteral("Liste d'articles Yassir vide (items)."));
    EXPECT_EQ(errorOf(QStringLiteral("yassir"), json("{\"id\":1,\"items\":[{\"name\":\"A\",\"price\":5,\"qty\":2000000}]}")),
        QStringLiteral("Article « A » : Quantité invalide : saisissez un nombre d'au plus 1 000 000."));
    // A shop that set Yassir's plain amounts to cents gets them divided.
    const IncomingAggregatorOrder cents = DeliveryWebhookAdapter::parseForProvider(QStringLiteral("yassir"),
        json("{\"id\":1,\"delivery_fee\":1000,\"items\":[{\"name\":\"A\",\"price\":1200}]}"), DeliveryAmountUnit::cents);
    // The configured unit applies to article prices and to the delivery fee alike: 1200 becomes
    // 12.0 and 1000 becomes 10.0.
    EXPECT_DOUBLE_EQ(cents.items[0].unitPriceTtc, 12.0);
    EXPECT_DOUBLE_EQ(cents.deliveryFee, 10.0);
}

} // namespace
