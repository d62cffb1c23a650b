/*
 * Checks that a stored text of ticket lines gives the same cart lines whether they are read
 * straight from StoredLineList or through one QVariantMap per line. Each text of the case table
 * runs through two map readers, and the list is built with the same reader that supplies the
 * expected maps. Line by line the test compares the maps, then the resulting CartItem or the
 * refusal, then, for lines read directly, each slot against its QVariant. The helpers turn a
 * thrown refusal into a value, so that two failed reads can be compared like two good ones.
 */
#include <gtest/gtest.h>

#include <bit>
#include <optional>

#include "models/cart_item.h"
#include "models/record_reading.h"
#include "models/stored_line_list.h"

namespace {

// The two map readings the ticket readers use: the Qt one (the cart's open tabs) and ours
// (the store's checks).
QList<QVariantMap> qtMaps(const QByteArray& text)
{
    return StoredLineList::mapsReadByQt(text);
}

QList<QVariantMap> ownMaps(const QByteArray& text)
{
    return StoredLineList::mapsReadByJsonText(text);
}

// The product that the stored lines are read against. Its id 7 is the product_id written in the
// shared base text below.
Product article()
{
    Product p;
    p.id = 7;
    p.ref = "REF-7";
    p.label = "Tajine";
    p.category = "Plats";
    p.priceTtc = 60;
    p.vatRate = 10;
    // The price without tax is derived from the 10 % rate: 60 / 1.1 is about 54.545, left
    // unrounded.
    p.priceHt = 60 / 1.1;
    return p;
}

// A line read, or the refusal it met.
struct Reading {
    // Empty when the read was refused; the refusal text is filled in only then.
    std::optional<CartItem> line;
    QString refusal;
};

// Runs the read and turns a RecordFormatError into data, so that a refusal by one route can be
// compared with a refusal by the other. Other exception types are not caught here and fail the
// test.
template <typename Read>
Reading reading(const Read& read)
{
    try {
        return { read(), {} };
    } catch (const RecordFormatError& error) {
        return { std::nullopt, QString::fromUtf8(error.what()) };
    }
}

// Compares two readings of one line. The assertion inside returns from this helper only, so the
// caller's loop goes on with the next checks after a mismatch.
void expectSame(const Reading& expected, const Reading& actual, const char* name, qsizetype line)
{
    SCOPED_TRACE(testing::Message() << name << ", line " << line);
    // Both sides must have been read or both refused, otherwise the dereferences below would touch
    // an empty optional. On failure exactly one refusal is filled in, so printing the two in a row
    // shows just that one.
    ASSERT_EQ(expected.line.has_value(), actual.line.has_value()) << expected.refusal.toStdString() << actual.refusal.toStdString();
    EXPECT_EQ(expected.refusal, actual.refusal);
    // Two refusals with the same words are a full match; there is no line left to compare.
    if (!expected.line)
        return;
    EXPECT_TRUE(expected.line->sameStoredForm(*actual.line));
    EXPECT_EQ(expected.line->encodedLine(), actual.line->encodedLine());
    EXPECT_EQ(expected.line->hospitalitySignature(), actual.line->hospitalitySignature());
    EXPECT_EQ(expected.line->serialNumber(), actual.line->serialNumber());
}

// The readings of a line's values ask the same questions of a slot as of its QVariant, and
// must get the same answers.
void expectSlotsAnswerAsTheirValues(const StoredLineList& stored, qsizetype line)
{
    using namespace RecordReading;
    // Runs over the key values 0 to KeyCount - 1, so keys a stored line does not name are compared
    // as well, as absent on both sides.
    for (int k = 0; k < StoredLineList::KeyCount; ++k) {
        const auto key = StoredLineList::Key(k);
        SCOPED_TRACE(StoredLineList::keyName(key));
        const StoredLineList::Slot& slot = stored.slot(line, key);
        const QVariant value = stored.value(line, key);
        EXPECT_EQ(isAbsent(slot), isAbsent(value));
        EXPECT_EQ(isNumber(slot), isNumber(value));
        EXPECT_EQ(isIntegral(slot), isIntegral(value));
        EXPECT_EQ(isTruthValue(slot), isTruthValue(value));
        EXPECT_EQ(textForm(slot), textForm(value));
        // Conversions are compared only where the value is of that kind. For a text or an absent
        // value the kind tests and the text form above are the whole comparison.
        if (isNumber(value)) {
            // Compares the bit patterns, not the numbers: 0.0 and -0.0 are equal as doubles but
            // differ here, and a difference in the last binary digit fails too.
            EXPECT_EQ(std::bit_cast<quint64>(slot.toDouble()), std::bit_cast<quint64>(value.toDouble()));
        }
        if (isIntegral(value)) {
            EXPECT_EQ(slot.toLongLong(), value.toLongLong());
        }
        if (isTruthValue(value)) {
            EXPECT_EQ(slot.toBool(), value.toBool());
        }
    }
}

// Produces the text of the first case with the real encoder: one line with little more than an id,
// one with nearly every optional field set, so that sparse and crowded lines sit in the same list.
QByteArray writtenLines()
{
    CartItem plain(article(), 2);
    plain.lineId = QStringLiteral("l-1");
    // The designators must follow the order in which Init declares its fields, so a new one has to
    // go in its place. The note mixes characters that JSON must escape (quote, newline, tab) with
    // é and ☕, which take two and three bytes in UTF-8.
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
    // The article's 60 plus this 4.5 makes the custom unit price of 64.5 given above.
    sauce.price_delta = 4.5;
    full.selectedModifiers = { sauce };
    return CartItem::encodeLineList({ plain, full }).toUtf8();
}

} // namespace

// Every stored shape, from this build's writer and from older writers and peers, reads to the
// same line through the direct reading as through the map of each reader, refusals included.
TEST(StoredLineList, EveryStoredShapeReadsAsItsMap)
{
    // One flag stands for all lines of a text, so a text whose lines take different routes cannot
    // be a single case. A text that yields no line never gets to the flag.
    struct Case {
        const char* name;
        QByteArray text;
        bool direct; // its lines are read directly (the shapes the writer produces)
    };
    // Members without the braces, so that a case can put others before or after them. As quantity
    // is already here, the repeated key case only has to add a second quantity.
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
        // Figures of up to fifteen digits are read by a quotient of exact doubles, longer ones
        // and exponents by the full parse: both must give the double the map readers give.
        { "figures of many digits",
            R"([{"product_id":7,"quantity":0.3,"unit_price_ttc":4503.599627370497,"discount_percent":33.333333333333336,)"
            R"("discount_amount":0.30000000000000004,"sent_to_kitchen_qty":1e-3,"vat_rate":7.000000000000001,)"
            R"("vat_rate_override":19.6}, {"product_id":7,"quantity":123456.789012345,"unit_price_ttc":0.000000000000001,)"
            R"("discount_percent":2.5E1,"vat_rate":0.0}, {"product_id":7,"quantity":1.15,"unit_price_ttc":2.675,"discount_amount":0.7}])",
            true },
        { "negative figures", R"([{"product_id":-7,"quantity":-2.5,"unit_price_ttc":-12.75,"discount_amount":-0.01}])", true },
        // Names that differ from a read one by a byte, a letter's case or their length are no key.
        { "names near the read ones",
            R"([{)" + base + R"(,"quantity_":"a","Quantity":"b","not":1,"notes":2,"is_servicee":3,"total_tt":4,"product_i":5,)"
            R"("is_hel":1,"vat_rate_overrides":"x","":6}])",
            true },
        // Lines that name their keys in other orders than the line before them, or another key
        // of the same length in the same place.
        { "lines in changing key orders",
            R"([{)" + base + R"(,"note":"a","course":"starter"},{"course":"dessert",)" + base
                + R"(,"note":"b"},{)" + base + R"(,"nota":"x","course":"drinks","is_held":1},{)" + base
                + R"(,"note":"c","course":"starter","line_id":"z"},{)" + base + R"(,"note":"d","course":"starter"}])",
            true },
        { "texts with escapes and quotes past eight bytes",
            R"([{)" + base + R"(,"note":"0123456789"abcdefgh\ijklmnop\/qrstuvwxéyz","comp_reason":"abcdefgh
"}])", true },
        { "a control character in a long text", "[{" + base + ",\"note\":\"0123456789\tab\"}]", false },
        // A byte-order mark is a character of a string that holds escapes, even at its start.
        { "byte-order marks after escapes",
            "[{" + base + ",\"note\":\"a\\n\xEF\xBB\xBF" "b\",\"comp_reason\":\"\\\"\xEF\xBB\xBF\",\"line_id\":\"\xEF\xBB\xBF" "c\\td\"}]", true },
    };
    // Handing the list the same reader that gives the expected maps keeps the two readers from
    // being mixed in one comparison.
    const std::pair<const char*, StoredLineList::MapReader> readers[] = { { "qt", qtMaps }, { "own", ownMaps } };
    int directLines = 0;
    for (const Case& c : cases) {
        for (const auto& [readerName, reader] : readers) {
            SCOPED_TRACE(testing::Message() << c.name << " / " << readerName);
            const QList<QVariantMap> maps = reader(c.text);
            const StoredLineList stored(c.text, reader);
            // Ends the whole test on a mismatch, since the loop below uses the positions of one
            // list to index the other.
            ASSERT_EQ(stored.size(), maps.size());
            for (qsizetype i = 0; i < maps.size(); ++i) {
                // The map must be available for a line that is read directly too, not just for the
                // others.
                EXPECT_EQ(stored.map(i), maps.at(i));
                const Reading expected = reading([&] { return CartItem::fromMap(maps.at(i), article()); });
                // The expected line comes from the map in every case. Here the route depends on
                // the line, so for a line that is not direct the comparison shows only that the
                // list hands out a map giving the same result.
                const Reading actual = reading([&] {
                    return stored.isDirect(i) ? CartItem::fromStoredLine(stored, i, article()) : CartItem::fromMap(stored.map(i), article());
                });
                expectSame(expected, actual, c.name, i);
                // Pins the route as well as the result, since a list that sent every line through
                // its map would still pass the comparison above. A quantity of 2.0 stays direct,
                // for example, while the line with a variant_id of 12.0 does not.
                EXPECT_EQ(stored.isDirect(i), c.direct) << "line " << i;
                directLines += stored.isDirect(i) ? 1 : 0;
                if (stored.isDirect(i))
                    expectSlotsAnswerAsTheirValues(stored, i);
            }
        }
    }
    // If both readers gave no lines for every text, the sizes would agree at 0 and nothing would
    // be compared. The count would then stay at 0 and fail here.
    EXPECT_GT(directLines, 0);
}
