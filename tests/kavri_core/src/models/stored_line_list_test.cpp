#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

#include "models/cart_item.h"
#include "models/record_reading.h"
#include "models/stored_line_list.h"
#include "utils/json_text.h"

namespace {

// The two map readings the ticket readers use: the Qt one (the cart's open tabs) and ours
// (the store's checks). They read some forms apart (3.0, -0.0), which the direct reading
// must leave to them.
QList<QVariantMap> qtMaps(const QByteArray& text)
{
    QList<QVariantMap> maps;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return maps;
    for (const QJsonValue& element : document.array()) {
        if (element.isObject())
            maps.append(element.toObject().toVariantMap());
    }
    return maps;
}

QList<QVariantMap> ownMaps(const QByteArray& text)
{
    QList<QVariantMap> maps;
    bool ok = false;
    const QVariant parsed = JsonText::parse(text, &ok);
    if (!ok || parsed.typeId() != QMetaType::QVariantList)
        return maps;
    for (const QVariant& element : parsed.toList()) {
        if (element.typeId() == QMetaType::QVariantMap)
            maps.append(element.toMap());
    }
    return maps;
}

Product article()
{
    Product p;
    p.id = 7;
    p.ref = "REF-7";
    p.label = "Tajine";
    p.category = "Plats";
    p.priceTtc = 60;
    p.vatRate = 10;
    p.priceHt = 60 / 1.1;
    return p;
}

// A line read, or the refusal it met.
struct Reading {
    std::optional<CartItem> line;
    QString refusal;
};

template <typename Read>
Reading reading(const Read& read)
{
    try {
        return { read(), {} };
    } catch (const RecordFormatError& error) {
        return { std::nullopt, QString::fromUtf8(error.what()) };
    }
}

void expectSame(const Reading& expected, const Reading& actual, const char* name, qsizetype line)
{
    SCOPED_TRACE(testing::Message() << name << ", line " << line);
    ASSERT_EQ(expected.line.has_value(), actual.line.has_value()) << expected.refusal.toStdString() << actual.refusal.toStdString();
    EXPECT_EQ(expected.refusal, actual.refusal);
    if (!expected.line)
        return;
    EXPECT_TRUE(expected.line->sameStoredForm(*actual.line));
    EXPECT_EQ(expected.line->encodedLine(), actual.line->encodedLine());
    EXPECT_EQ(expected.line->hospitalitySignature(), actual.line->hospitalitySignature());
    EXPECT_EQ(expected.line->serialNumber(), actual.line->serialNumber());
}

QByteArray writtenLines()
{
    CartItem plain(article(), 2);
    plain.lineId = QStringLiteral("l-1");
    CartItem full(article(), 1.5, CartItem::Init { .customUnitPriceTtc = 64.5, .discountAmount = 4.5,
                                      .discountType = DiscountType::amount, .serialNumber = QStringLiteral("SN-1"),
                                      .variantId = 12, .variantLabel = QStringLiteral("Grand"), .lotId = 3,
                                      .lotNumber = QStringLiteral("L-3"), .note = QStringLiteral("sans \"oignon\"\n\tbien cuit é ☕"),
                                      .selectedModifiers = {}, .course = CourseType::dessert, .sentToKitchenQty = 1, .isHeld = true,
                                      .seatNumber = 4, .vatRateOverride = 20, .isComp = true, .compReason = QStringLiteral("Fidèle") });
    ProductModifier sauce;
    sauce.id = QStringLiteral("m1");
    sauce.group_id = QStringLiteral("g");
    sauce.name = QStringLiteral("Sauce \"maison\"");
    sauce.price_delta = 4.5;
    full.selectedModifiers = { sauce };
    return CartItem::encodeLineList({ plain, full }).toUtf8();
}

} // namespace

// Every stored shape, from this build's writer and from older writers and peers, reads to the
// same line through the direct reading as through the map of each reader, refusals included.
TEST(StoredLineList, EveryStoredShapeReadsAsItsMap)
{
    struct Case {
        const char* name;
        QByteArray text;
        bool direct; // its lines are read directly (the shapes the writer produces)
    };
    const QByteArray base = R"("product_id":7,"quantity":2,"unit_price_ttc":60.0)";
    const Case cases[] = {
        { "this build's writer", writtenLines(), true },
        { "escapes and unicode", R"([{)" + base + R"(,"note":"a\"b\\c\/d\b\f\n\r\t\u00e9\u2615","comp_reason":"\u0041"}])", true },
        { "integral real quantity", R"([{"product_id":7,"quantity":2.0,"unit_price_ttc":60,"vat_rate":20.0}])", true },
        { "flags as truth values", R"([{)" + base + R"(,"is_held":true,"is_comp":false}])", true },
        { "flags as reals", R"([{)" + base + R"(,"is_held":1.0,"is_comp":0.5}])", true },
        { "unknown keys and spaces", " [ {\"x\" : [1] } ] ", false },
        { "unknown scalar keys", R"([ { "legacy" : "z" , )" + base + R"( , "total_ttc" : 120.0 } ])", true },
        { "older spellings", R"([{)" + base + R"(,"serialNumber":"S-9","variantId":"12","lineId":" l-2 ","lotId":4}])", false },
        { "snake spelling wins over the older", R"([{)" + base + R"(,"line_id":"a","lineId":"b"}])", false },
        { "serials as a list", R"([{)" + base + R"(,"serial_numbers":["A"," B ","A", "\u0043"]}])", true },
        { "serials as an empty list", R"([{)" + base + R"(,"serial_numbers":[ ]}])", true },
        { "serials with a number", R"([{)" + base + R"(,"serial_numbers":["A",5]}])", false },
        { "serials as text", R"([{)" + base + R"(,"serial_numbers":"[\"A\",\"B\"]"}])", true },
        { "variant id as a real", R"([{)" + base + R"(,"variant_id":12.0,"seat_number":2.0}])", false },
        { "seat as a real", R"([{)" + base + R"(,"seat_number":2.7}])", false },
        { "negative zero", R"([{"product_id":7,"quantity":1,"unit_price_ttc":-0.0}])", false },
        { "negative zero integer", R"([{"product_id":7,"quantity":-0,"unit_price_ttc":1}])", false },
        { "big integer", R"([{"product_id":7,"quantity":1,"unit_price_ttc":1,"seat_number":1234567890123456789}])", false },
        { "price as text", R"([{"product_id":7,"quantity":1,"unit_price_ttc":"60"}])", false },
        { "vat as text", R"([{)" + base + R"(,"vat_rate":"20"}])", false },
        { "quantity missing", R"([{"product_id":7,"unit_price_ttc":60}])", true },
        { "quantity null", R"([{"product_id":7,"quantity":null,"unit_price_ttc":60}])", true },
        { "quantity beyond a ticket", R"([{"product_id":7,"quantity":1e12,"unit_price_ttc":60}])", true },
        { "course as a number", R"([{)" + base + R"(,"course":2,"discount_type":1}])", false },
        { "repeated key", R"([{)" + base + R"(,"quantity":3}])", false },
        { "elements that are no lines", R"([1,"x",null,true,{)" + base + R"(}])", true },
        { "a nested list element", R"([[1],{)" + base + R"(}])", false },
        { "surrogate escape", R"([{)" + base + R"(,"note":"\ud83d\ude00"}])", false },
        { "modifiers as text", R"([{)" + base + R"(,"modifiers_json":"[{\"id\":\"m\",\"group_id\":\"g\",\"name\":\"Frites\",\"price_delta\":2.5,\"is_default\":0,\"max_qty\":1}]"}])", true },
        { "modifiers unreadable", R"([{)" + base + R"(,"modifiers_json":"[oops"}])", true },
        { "empty list", "[]", true },
        { "malformed text", R"([{"product_id":7,)", true },
        { "not a list", R"({"product_id":7})", true },
        { "trailing text", "[] x", true },
        { "too small a real", R"([{)" + base + R"(,"discount_percent":1e-400}])", false },
    };
    const std::pair<const char*, StoredLineList::MapReader> readers[] = { { "qt", qtMaps }, { "own", ownMaps } };
    int directLines = 0;
    for (const Case& c : cases) {
        for (const auto& [readerName, reader] : readers) {
            SCOPED_TRACE(testing::Message() << c.name << " / " << readerName);
            const QList<QVariantMap> maps = reader(c.text);
            const StoredLineList stored(c.text, reader);
            ASSERT_EQ(stored.size(), maps.size());
            for (qsizetype i = 0; i < maps.size(); ++i) {
                EXPECT_EQ(stored.map(i), maps.at(i));
                const Reading expected = reading([&] { return CartItem::fromMap(maps.at(i), article()); });
                const Reading actual = reading([&] {
                    return stored.isDirect(i) ? CartItem::fromStoredLine(stored, i, article()) : CartItem::fromMap(stored.map(i), article());
                });
                expectSame(expected, actual, c.name, i);
                EXPECT_EQ(stored.isDirect(i), c.direct) << "line " << i;
                directLines += stored.isDirect(i) ? 1 : 0;
            }
        }
    }
    EXPECT_GT(directLines, 0);
}
