/*
 * Feeds PropertyListReader with XML and binary property lists and checks the QVariant it returns.
 * The good inputs pin down the exact type of each value as well as its content, since later users
 * of a value depend on it. The bad inputs must all end in an invalid QVariant, the reader's single
 * sign of failure. Binary input comes from BinaryPlistBuilder, whose indexes and build() arguments
 * are used to create loops, stray references and false sizes.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QVariantList>
#include <QVariantMap>

#include "plist_fixtures.h"
#include "property_list_reader.h"

namespace {

TEST(PropertyListReaderTest, ReadsTheXmlForm)
{
    const QVariant value = PropertyListReader::parse(xmlPlist(
        "<dict>\n"
        "  <key>flutter.pos_company_name</key><string>Caf&#233; &amp; Th&#233;</string>\n"
        "  <key>flutter.pos_setup_completed</key><false/>\n"
        "  <key>flutter.pos_port</key><integer>-9100</integer>\n"
        "  <key>flutter.pos_vat</key><real>20</real>\n"
        "  <key>when</key><date>2024-03-01T10:20:30Z</date>\n"
        "  <key>blob</key><data>\n  AAEC\n  /w==\n</data>\n"
        "  <key>list</key><array><string>a</string><true/><array/></array>\n"
        "  <key>empty</key><string/>\n"
        "</dict>"));
    ASSERT_EQ(value.typeId(), QMetaType::QVariantMap);
    const QVariantMap map = value.toMap();
    EXPECT_EQ(map.value(QStringLiteral("flutter.pos_company_name")).toString(), QStringLiteral("Café & Thé"));
    EXPECT_EQ(map.value(QStringLiteral("flutter.pos_setup_completed")).typeId(), QMetaType::Bool);
    EXPECT_FALSE(map.value(QStringLiteral("flutter.pos_setup_completed")).toBool());
    // The element decides the type: an integer becomes a 64-bit number, and the real below stays a
    // double although its text is just 20.
    EXPECT_EQ(map.value(QStringLiteral("flutter.pos_port")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(map.value(QStringLiteral("flutter.pos_port")).toLongLong(), -9100);
    EXPECT_EQ(map.value(QStringLiteral("flutter.pos_vat")).typeId(), QMetaType::Double);
    EXPECT_EQ(map.value(QStringLiteral("when")).toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30), Qt::UTC));
    // Line breaks and spaces inside the data are ignored: AAEC gives 00 01 02 and /w== gives FF.
    // The length is passed because the bytes begin with a zero, which would end a plain C string.
    EXPECT_EQ(map.value(QStringLiteral("blob")).toByteArray(), QByteArray("\x00\x01\x02\xff", 4));
    const QVariantList list = map.value(QStringLiteral("list")).toList();
    // Fatal, since at(1) and at(2) below need three elements.
    ASSERT_EQ(list.size(), 3);
    EXPECT_TRUE(list.at(1).toBool());
    EXPECT_EQ(list.at(2).typeId(), QMetaType::QVariantList);
    // value() returns an invalid QVariant for an absent key, so the string type proves that the
    // empty element was kept.
    EXPECT_EQ(map.value(QStringLiteral("empty")).typeId(), QMetaType::QString);
}

TEST(PropertyListReaderTest, MalformedXmlIsInvalid)
{
    // Most entries differ from a valid list by one flaw. A value of the wrong form, such as 12x,
    // refuses the whole file; it is neither cut down to 12 nor left out.
    const QByteArray cases[] = {
        xmlPlist("<dict><key>a</key><string>b</string>"),          // unclosed dict
        xmlPlist("<dict><key>a</key></dict>"),                       // key without value
        xmlPlist("<dict><string>a</string><string>b</string></dict>"), // value without key
        xmlPlist("<dict><key>a</key><integer>12x</integer></dict>"),
        xmlPlist("<dict><key>a</key><data>%%%</data></dict>"),
        xmlPlist("<dict><key>a</key><string><b>x</b></string></dict>"),
        xmlPlist("<dict><key>a</key><uid>1</uid></dict>"),
        xmlPlist("<dict/><dict/>"),
        QByteArray("<html><body>not a plist</body></html>"),
        QByteArray("\x01\x02 garbage"),
        QByteArray(),
    };
    for (const QByteArray& bytes : cases)
        EXPECT_FALSE(PropertyListReader::parse(bytes).isValid()) << bytes.constData();
}

TEST(PropertyListReaderTest, ReadsTheBinaryForm)
{
    BinaryPlistBuilder plist;
    const int kName = plist.addAscii("flutter.pos_company_name");
    const int name = plist.addUtf16(QStringLiteral("Épicerie الأطلس"));
    const int kFlag = plist.addAscii("flutter.pos_setup_completed");
    const int flag = plist.addBool(true);
    const int kPort = plist.addAscii("port");
    // 200 is above 127, so a reader that took the single byte as signed would return -56.
    const int port = plist.addSmallInt(200);
    const int kBig = plist.addAscii("big");
    // The eight-byte form, in contrast, has to be read as signed.
    const int big = plist.addInt(-5);
    const int kVat = plist.addAscii("vat");
    const int vat = plist.addReal(20.5);
    const int kDate = plist.addAscii("date");
    const int date = plist.addDate(0.0);
    const int kData = plist.addAscii("data");
    const int data = plist.addData(QByteArray("\x00\xff", 2));
    // 31 characters, too long for the marker byte, so this key uses the separate length: 5F 11 00
    // 1F.
    const int kList = plist.addAscii("a key longer than fifteen bytes");
    // Refers to the same name object twice, and that object is also a value of the root
    // dictionary.
    const int list = plist.addArray({name, flag, name});
    const int kNull = plist.addAscii("null");
    const int null = plist.addNull();
    // Keys and values pair up by position, so the two lists must be kept in the same order.
    const int root = plist.addDict({kName, kFlag, kPort, kBig, kVat, kDate, kData, kList, kNull},
                                   {name, flag, port, big, vat, date, data, list, null});

    const QVariant value = PropertyListReader::parse(plist.build(root));
    ASSERT_EQ(value.typeId(), QMetaType::QVariantMap);
    const QVariantMap map = value.toMap();
    EXPECT_EQ(map.value(QStringLiteral("flutter.pos_company_name")).toString(), QStringLiteral("Épicerie الأطلس"));
    EXPECT_EQ(map.value(QStringLiteral("flutter.pos_setup_completed")).typeId(), QMetaType::Bool);
    EXPECT_EQ(map.value(QStringLiteral("port")).toLongLong(), 200);
    EXPECT_EQ(map.value(QStringLiteral("big")).toLongLong(), -5);
    EXPECT_DOUBLE_EQ(map.value(QStringLiteral("vat")).toDouble(), 20.5);
    // Binary dates count seconds from the start of 2001 in UTC, so 0.0 is that very moment.
    EXPECT_EQ(map.value(QStringLiteral("date")).toDateTime(), QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(map.value(QStringLiteral("data")).toByteArray(), QByteArray("\x00\xff", 2));
    // A shared object may be referred to twice; that is not a cycle.
    EXPECT_EQ(map.value(QStringLiteral("a key longer than fifteen bytes")).toList().size(), 3);
    // A null entry stays in the map with its own type, and so can be told from a missing key,
    // whose type is unknown.
    EXPECT_EQ(map.value(QStringLiteral("null")).typeId(), QMetaType::Nullptr);
}

TEST(PropertyListReaderTest, MalformedBinaryIsInvalid)
{
    {
        BinaryPlistBuilder cycle;
        // The index is needed before the bytes that contain it exist, hence reserve() first and
        // fill() after.
        const int self = cycle.reserve();
        cycle.fill(self, cycle.arrayBytes({self}));
        EXPECT_FALSE(PropertyListReader::parse(cycle.build(self)).isValid()) << "self reference";
    }
    {
        // The first array holds the second, which holds the first. Comparing a child with its
        // direct parent alone would miss this; the whole path down from the top has to be known.
        BinaryPlistBuilder loop;
        const int first = loop.reserve();
        const int second = loop.addArray({first});
        loop.fill(first, loop.arrayBytes({second}));
        EXPECT_FALSE(PropertyListReader::parse(loop.build(first)).isValid()) << "two-object loop";
    }
    // This builder keeps growing to the end of the test. Each build() call writes all objects
    // added so far and picks another one as the top.
    BinaryPlistBuilder plist;
    const int key = plist.addSmallInt(1);
    const int value = plist.addAscii("x");
    const int numberKeyed = plist.addDict({key}, {value});
    EXPECT_FALSE(PropertyListReader::parse(plist.build(numberKeyed)).isValid()) << "number as key";

    // Four objects exist at this point, with indexes 0 to 3, so 40 points at nothing.
    const int outside = plist.addArray({value, 40});
    EXPECT_FALSE(PropertyListReader::parse(plist.build(outside)).isValid()) << "reference outside the table";
    EXPECT_FALSE(PropertyListReader::parse(plist.build(99)).isValid()) << "top object outside the table";
    // 5000 entries of two bytes would need a table of 10000 bytes, far more than the file has.
    EXPECT_FALSE(PropertyListReader::parse(plist.build(value, 5000)).isValid()) << "more objects than the file holds";
    EXPECT_FALSE(PropertyListReader::parse(plist.build(value, 0, 1000)).isValid()) << "table offset past the end";

    const int longString = plist.addAscii(QByteArray(40, 'a'));
    QByteArray truncated = plist.build(longString);
    // Claim a longer string than there is room for before the offset table.
    const int markerAt = truncated.indexOf(QByteArray(40, 'a')) - 4;
    // The four bytes before the text are 5F 11 00 28. The check makes sure that the right byte is
    // patched below, should the builder's encoding change.
    ASSERT_EQ(quint8(truncated.at(markerAt)), 0x5F);
    // Changes the high byte of the length: 00 28 becomes 7F 28, which claims 32552 characters in
    // place of 40.
    truncated[markerAt + 2] = char(0x7F);
    EXPECT_FALSE(PropertyListReader::parse(truncated).isValid()) << "length past the table";

    const QByteArray good = plist.build(value);
    // Shows that the refusals above come from the flaws and not from the builder. The file still
    // contains the number-keyed dictionary and the stray reference, but neither is reachable from
    // the top, and a bare string is accepted as the top object.
    EXPECT_EQ(PropertyListReader::parse(good).toString(), QStringLiteral("x"));
    // Every shortened copy must be read without touching memory outside it.
    const QByteArray dictFile = plist.build(numberKeyed);
    // Cuts the file at every length from empty to one byte short, so the end falls in the header,
    // the objects, the table and the trailer in turn. The results are not compared; the calls have
    // to return.
    for (int size = 0; size < dictFile.size(); ++size)
        PropertyListReader::parse(dictFile.left(size));
    // The header alone is recognised as the binary form but leaves no room for a trailer.
    EXPECT_FALSE(PropertyListReader::parse(QByteArray("bplist00")).isValid());
}

TEST(PropertyListReaderTest, ReadFileOfAMissingFileIsInvalid)
{
    // A missing file gives the same invalid value as a malformed one, so callers cannot tell the
    // two apart by the result.
    EXPECT_FALSE(PropertyListReader::readFile(QStringLiteral("/nonexistent/prefs.plist")).isValid());
}

} // namespace
