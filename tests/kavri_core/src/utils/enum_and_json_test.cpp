/*
 * Checks the text layer beneath the records: enum names, the JSON writer and readers, and lenient
 * access to map values. The writer and the full reader are tested as a pair, since integers and
 * reals must keep their kind in both directions. Two further readers fill flat lists of scalars
 * from an array without building a QVariant tree, and are held to refusing the same malformed text
 * as the full reader. Number and string cases are compared with strtod and with Qt's own reader
 * where those set the expected result.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <vector>

#include <QJsonArray>
#include <QJsonDocument>

#include "utils/enum_names.h"
#include "utils/json_text.h"
#include "utils/map_values.h"

namespace {
enum class Shape { round, square, rectangle };
// "rect" is an alias: it is read as rectangle, but writing gives "rectangle". Square is the
// fallback, deliberately not the first entry, so a fallback cannot be mistaken for the first row.
const EnumNames<Shape> kShapes({{Shape::round, "round"}, {Shape::square, "square"}, {Shape::rectangle, "rectangle"}},
                               Shape::square, {{"rect", Shape::rectangle}});
// Rectangle is left out of this table so that name() meets a value it does not list.
const EnumNames<Shape> kLooseShapes({{Shape::round, "round"}, {Shape::square, "square"}}, Shape::round, {},
                                    EnumNames<Shape>::Matching::caseInsensitive);
} // namespace

TEST(EnumNames, ReadsNamesAndAliasesAndNeverFails)
{
    EXPECT_EQ(kShapes.name(Shape::rectangle), "rectangle");
    // This table is case-sensitive, so "Round" is an unknown name and gives the fallback square,
    // not round.
    const struct { const char* text; Shape expected; } cases[] = {
        {"round", Shape::round}, {"rect", Shape::rectangle}, {"Round", Shape::square}, {"", Shape::square}, {"hexagon", Shape::square},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kShapes.read(QString::fromLatin1(c.text)), c.expected) << c.text;
    EXPECT_EQ(kLooseShapes.read("SQUARE"), Shape::square);
    EXPECT_EQ(kLooseShapes.name(Shape::rectangle), "round"); // outside the table: the fallback's name
    EXPECT_TRUE(kShapes.knows("rect"));
    EXPECT_FALSE(kShapes.knows("hexagon"));
}

TEST(JsonText, WritesCanonicalTextWithSortedKeysAndSpecNumbers)
{
    // The real 20.0 is written with its ".0" and the integer 2 without, so the reader can tell
    // them apart again. Accented letters stay as UTF-8 and are not escaped.
    QVariantMap inner{{"b", 2}, {"a", 20.0}};
    QVariantMap map{{"z", QVariant()}, {"name", QStringLiteral("Thé \"vert\"\n\\")}, {"inner", inner},
                    {"list", QVariantList{1, 0.5, true, QStringLiteral("é")}}};
    EXPECT_EQ(JsonText::write(map),
              QByteArray(R"({"inner":{"a":20.0,"b":2},"list":[1,0.5,true,"é"],"name":"Thé \"vert\"\n\\","z":null})"));
}

TEST(JsonText, KeepsTheOrderOfAnOrderedObjectAndEscapesControls)
{
    JsonText::OrderedObject ordered{{"z", 1}, {"a", QStringLiteral("\x01\t")}};
    EXPECT_EQ(JsonText::write(QVariant::fromValue(ordered)), QByteArray(R"({"z":1,"a":"\u0001\t"})"));
    // JSON has no spelling for NaN, so null is written.
    EXPECT_EQ(JsonText::write(QVariant(std::nan(""))), QByteArray("null"));
}

TEST(JsonText, ParsesIntegersApartFromReals)
{
    bool ok = false;
    const QVariant value = JsonText::parse(R"({"i":3,"d":3.0,"s":"x","l":[null]})", &ok);
    ASSERT_TRUE(ok);
    const QVariantMap map = value.toMap();
    // The point in the source text decides the type: 3 becomes a LongLong and 3.0 a Double, though
    // their values are equal.
    EXPECT_EQ(map.value("i").typeId(), QMetaType::LongLong);
    EXPECT_EQ(map.value("d").typeId(), QMetaType::Double);
    EXPECT_EQ(JsonText::write(value), QByteArray(R"({"d":3.0,"i":3,"l":[null],"s":"x"})"));
    // A bare number is a whole document, and the ok pointer may be left out.
    EXPECT_EQ(JsonText::parse("42").toLongLong(), 42);
    JsonText::parse("{broken", &ok);
    EXPECT_FALSE(ok);
}

// Numbers read as the nearest double (checked against the C library's reading) or, written
// without a point or an exponent and within range, as exact integers.
TEST(JsonText, ReadsEachNumberAsTheNearestDoubleOrAnExactInteger)
{
    // 9223372036854775808 has no point, yet it is one past the qint64 maximum and so becomes a
    // double.
    for (const char* real : {"0.1", "0.3", "2.675", "-12.75", "0.0", "-0.0", "123456.789012345", "4503.599627370497",
             "33.333333333333336", "1e-3", "2.5E1", "9223372036854775808", "12345678901234567890.5", "1e-400", "-1e-400"}) {
        bool ok = false;
        const QVariant value = JsonText::parse(real, &ok);
        ASSERT_TRUE(ok) << real;
        EXPECT_EQ(value.typeId(), QMetaType::Double) << real;
        // Bits are compared because == treats 0.0 and -0.0 as equal and would miss a lost sign.
        EXPECT_EQ(std::bit_cast<quint64>(value.toDouble()), std::bit_cast<quint64>(std::strtod(real, nullptr))) << real;
    }
    // Both ends of the qint64 range must stay exact; a double could not hold 9223372036854775807.
    for (const auto& [text, integer] : std::initializer_list<std::pair<const char*, qint64>>{ { "0", 0 }, { "-0", 0 },
             { "-7", -7 }, { "999999999999999999", 999999999999999999 }, { "-9223372036854775808", std::numeric_limits<qint64>::min() },
             { "9223372036854775807", std::numeric_limits<qint64>::max() } }) {
        const QVariant value = JsonText::parse(text);
        EXPECT_EQ(value.typeId(), QMetaType::LongLong) << text;
        EXPECT_EQ(value.toLongLong(), integer) << text;
    }
    // JSON forbids these spellings, although strtod would accept several of them, such as ".5",
    // "+1" and "0x10".
    for (const char* bad : {"1e400", "-", "1.", ".5", "1e", "01", "+1", "0x10"})
        EXPECT_FALSE(JsonText::parse(bad).isValid()) << bad;
}

// Strings are scanned several bytes at a time: a quote, an escape or a control character is
// found at every place within those bytes.
TEST(JsonText, FindsTheEndAndTheEscapesOfAStringWhereverTheyFall)
{
    // Twenty positions go past two 8-byte blocks and one 16-byte block. Head and tail together
    // hold 19 letters, so the special byte moves while the length stays the same.
    for (int at = 0; at < 20; ++at) {
        const QByteArray head(at, 'a');
        const QByteArray tail(19 - at, 'b');
        SCOPED_TRACE(at);
        EXPECT_EQ(JsonText::parse("\"" + head + "\"").toString(), QString::fromLatin1(head));
        EXPECT_EQ(JsonText::parse("\"" + head + "\\\"" + tail + "é\"").toString(), QString::fromUtf8(head + "\"" + tail + "é"));
        EXPECT_EQ(JsonText::parse("\"" + head + "\\\\" + tail + "\"").toString(), QString::fromLatin1(head + "\\" + tail));
        // A raw newline inside a string is refused, as is 0x1F, the last of the control
        // characters. The final case of the loop is a string that is never closed.
        EXPECT_FALSE(JsonText::parse("\"" + head + "\n" + tail + "\"").isValid());
        EXPECT_FALSE(JsonText::parse("\"" + head + QByteArray(1, '\x1f') + tail + "\"").isValid());
        EXPECT_FALSE(JsonText::parse("\"" + head).isValid());
    }
}

// A byte-order mark is a character of a string that holds escapes, wherever it falls; Qt's
// reader drops one only where it opens a string without escapes.
TEST(JsonText, KeepsAByteOrderMarkInsideAStringAsQtsReaderDoes)
{
    const QByteArray bom("\xEF\xBB\xBF");
    // The last body is the one without an escape, so it covers the case where Qt drops the opening
    // mark. The others hold an escape before or after the mark.
    for (const QByteArray& body : { "a\\n" + bom + "b", "a\\u0001" + bom + "b", "\\\"" + bom, bom + "a\\tb", "\\u00e9" + bom + bom, bom + "ab" }) {
        SCOPED_TRACE(body.toStdString());
        // The body is wrapped in an array because QJsonDocument takes only an array or an object
        // at the top level.
        const QByteArray text = "[\"" + body + "\"]";
        EXPECT_EQ(JsonText::parse(text).toList().value(0).toString(), QJsonDocument::fromJson(text).array().at(0).toString());
    }
}

TEST(JsonText, ReadsAnArrayInPlaceWithTheChecksOfTheFullReader)
{
    using Kind = JsonText::Scalar::Kind;
    // The reader wants exactly as many elements as there are slots, so this size must match the
    // text below.
    std::array<JsonText::Scalar, 7> v;
    const std::string_view text = R"([12, -0.5e1 ,"Caf\u00e9 \"noir\"","plain",true,null,{"a":[1,2]}])";
    ASSERT_TRUE(JsonText::readArray(text, v.data(), v.size()));
    EXPECT_EQ(v[0].kind, Kind::number);
    EXPECT_EQ(v[0].number, 12);
    EXPECT_EQ(v[1].number, -5);
    // raw keeps the spelling of the source, while number holds the value: -0.5e1 is -5.
    EXPECT_EQ(v[1].raw, "-0.5e1");
    EXPECT_EQ(v[2].kind, Kind::string);
    // The flag says that raw still holds escapes; text() decodes them.
    EXPECT_TRUE(v[2].escaped);
    EXPECT_EQ(v[2].text(), QString::fromUtf8("Café \"noir\""));
    EXPECT_FALSE(v[3].escaped);
    EXPECT_EQ(v[3].raw, "plain");
    EXPECT_TRUE(v[4].kind == Kind::boolean && v[4].boolean);
    EXPECT_EQ(v[5].kind, Kind::null);
    // A nested array or object is checked but not taken apart: raw holds its source, and text() is
    // empty.
    EXPECT_EQ(v[6].kind, Kind::composite);
    EXPECT_EQ(v[6].raw, R"({"a":[1,2]})");
    EXPECT_TRUE(v[6].text().isEmpty());
    // The same text reads alike through the full reader.
    EXPECT_EQ(JsonText::parse(QByteArray(text.data(), qsizetype(text.size()))).toList().at(2).toString(), v[2].text());

    // Another count, trailing text, a bad escape, a control character or a broken value: refused.
    for (const char* bad : {"[1,2,3,4,5,6]", "[1,2,3,4,5,6,7,8]", "[1,2,3,4,5,6,7] x", R"([1,2,"\q",4,5,6,7])",
             "[1,2,\"a\tb\",4,5,6,7]", "[1,2,3,4,5,6,{]", "[1,2,3,4,5,6,01]", "1"})
        EXPECT_FALSE(JsonText::readArray(bad, v.data(), v.size())) << bad;
}

// A list of lines read member by member: the first member of each name, names as written,
// other members (nested ones too) checked and skipped, elements that are no object flagged.
TEST(JsonText, ReadsTheNamedMembersOfEachElementOfAnArray)
{
    using Kind = JsonText::Scalar::Kind;
    // Results come in one flat list, one slot per key for each element. Key k of element e is at e
    // * 3 + k, so "ref" of the first element is at 1.
    const std::array<std::string_view, 3> keys{"qty", "ref", "is"};
    std::vector<JsonText::Scalar> values;
    std::vector<bool> objects;
    const std::string_view text = R"( [{"ref":"A\"1","x":{"qty":9,"l":[1,{"a":2}]},"qty":2,"qty":3,"q\u0074y":4},7,)"
                                  R"({},{"is":true,"ref":null,"qty":-0.5e1}] )";
    ASSERT_TRUE(JsonText::readArrayMembers(text, keys.data(), keys.size(), values, objects));
    ASSERT_EQ(objects, (std::vector<bool>{true, false, true, true}));
    // Four elements of three keys give twelve slots, the element 7 included, so the positions stay
    // regular.
    ASSERT_EQ(values.size(), 12u);
    EXPECT_EQ(values[0].number, 2); // the first "qty", not the nested one
    EXPECT_EQ(values[1].text(), QStringLiteral("A\"1"));
    EXPECT_EQ(values[2].kind, Kind::null);
    // Slots 3 to 8 belong to the element 7 and to {}. Both read as null throughout, and only the
    // objects list tells them apart.
    for (int i = 3; i < 9; ++i)
        EXPECT_EQ(values[i].kind, Kind::null) << i;
    EXPECT_EQ(values[9].number, -5);
    EXPECT_EQ(values[9].raw, "-0.5e1");
    // A member written as null looks the same as a missing one.
    EXPECT_EQ(values[10].kind, Kind::null);
    EXPECT_TRUE(values[11].kind == Kind::boolean && values[11].boolean);

    // The vectors are emptied for the next text.
    ASSERT_TRUE(JsonText::readArrayMembers("[]", keys.data(), keys.size(), values, objects));
    // An empty array is a success with no results, unlike the refused texts below.
    EXPECT_TRUE(values.empty() && objects.empty());

    // What the full reader refuses anywhere in the text, or a document that is no array.
    for (const char* bad : {"{\"qty\":1}", "7", "[{\"qty\":1}] x", "[{\"qty\":1},]", "[{\"x\":1e999}]", R"([{"x":"\q"}])",
             "[{\"x\":\"a\tb\"}]", "[{\"x\":01}]", "[{\"qty\" 1}]", "[{\"x\":[1,}]", "[{qty:1}]", ""})
        EXPECT_FALSE(JsonText::readArrayMembers(bad, keys.data(), keys.size(), values, objects)) << bad;
}

TEST(MapValues, ReadsNumbersTextAndFlagsAsLenientlyAsAsked)
{
    // number() takes numeric values and refuses text; numberOrText() also trims text and accepts a
    // decimal comma.
    EXPECT_FALSE(MapValues::number(QVariant()).has_value());
    EXPECT_FALSE(MapValues::number(QVariant(QStringLiteral("3.5"))).has_value());
    EXPECT_EQ(MapValues::numberOrText(QVariant(QStringLiteral(" 3,5 "))).value(), 3.5);
    // integer() refuses a fraction, while integerOrText() cuts it off: 4.9 gives 4.
    EXPECT_EQ(MapValues::integer(QVariant(4.0)).value(), 4);
    EXPECT_FALSE(MapValues::integer(QVariant(4.5)).has_value());
    EXPECT_EQ(MapValues::integerOrText(QVariant(QStringLiteral("12"))).value(), 12);
    EXPECT_EQ(MapValues::integerOrText(QVariant(4.9)).value(), 4);
    for (const QVariant& yes : {QVariant(1), QVariant(true), QVariant(1.0), QVariant(QStringLiteral("true"))})
        EXPECT_TRUE(MapValues::flag(yes));
    // Not every non-zero number is true: 2 reads as false, and so does text such as "oui".
    for (const QVariant& no : {QVariant(), QVariant(0), QVariant(2), QVariant(false), QVariant(QStringLiteral("oui"))})
        EXPECT_FALSE(MapValues::flag(no));
    for (const QVariant& same : {QVariant(12), QVariant(12.0), QVariant(QStringLiteral(" 12 "))})
        EXPECT_TRUE(MapValues::idMatches(same, 12));
    // 12.5 must not be cut to 12 and match, and "12a" must not match on its leading digits.
    for (const QVariant& other : {QVariant(), QVariant(12.5), QVariant(QStringLiteral("12a")), QVariant(true)})
        EXPECT_FALSE(MapValues::idMatches(other, 12));
}
