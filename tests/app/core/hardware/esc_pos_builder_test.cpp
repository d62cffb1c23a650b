#include <gtest/gtest.h>

#include "core/hardware/esc_pos_builder.h"
#include "hardware_test_helpers.h"

using HardwareTest::bytes;

namespace {

const QByteArray kFullLine = bytes({0x1B, '$', 0, 0});
const QByteArray kFs = bytes({0x1C, '.'});

} // namespace

TEST(EscPosBuilder, ResetAndPlainTextLine)
{
    EscPosBuilder builder(PaperSizeWidth::mm80);
    EXPECT_EQ(builder.reset(), bytes({0x1B, '@'}));
    EXPECT_EQ(builder.text(QStringLiteral("Café")), kFullLine + kFs + QByteArray("Caf\xE9") + "\n");
}

TEST(EscPosBuilder, StyleCommandsAreSentOnlyWhenTheStyleChanges)
{
    EscPosBuilder builder(PaperSizeWidth::mm80);
    builder.reset();
    const PosStyles banner{PosAlign::center, true, true, 2, 2};
    EXPECT_EQ(builder.text(QStringLiteral("A"), banner),
              kFullLine + bytes({0x1B, 'a', '1', 0x1B, 'E', 1, 0x1D, 'B', 1, 0x1D, '!', 0x11}) + kFs + "A\n");
    EXPECT_EQ(builder.text(QStringLiteral("B"), banner), kFullLine + kFs + "B\n");
    PosStyles tall;
    tall.height = 2;
    EXPECT_EQ(builder.text(QStringLiteral("C"), tall),
              kFullLine + bytes({0x1B, 'a', '0', 0x1B, 'E', 0, 0x1D, 'B', 0, 0x1D, '!', 0x01}) + kFs + "C\n");
    builder.reset();
    EXPECT_EQ(builder.text(QStringLiteral("D")), kFullLine + kFs + "D\n");
}

TEST(EscPosBuilder, TextNeverCarriesControlBytes)
{
    // ESC p (drawer), GS V (cut) and a bare BEL hidden in a text are removed; the builder's two
    // replacements apply; characters outside Latin-1 print as '?'.
    EXPECT_EQ(EscPosBuilder::encodeText(QString::fromLatin1("a\x1B" "p\x01\x19\x1D" "V0\x07\x10\x14\x7F\x9Bz")),
              QByteArray("apV0z"));
    EXPECT_EQ(EscPosBuilder::encodeText(QStringLiteral("l´été »x« \u0101")), QByteArray("l'\xE9t\xE9 \"x\xAB ?"));
}

TEST(EscPosBuilder, RowOfColumnsOnTheTwelveUnitGrid)
{
    EscPosBuilder builder(PaperSizeWidth::mm80);
    builder.reset();
    bool ok = false;
    const QByteArray row = builder.row({{2, QStringLiteral("2x")}, {7, QStringLiteral("Cafe")},
                                        {3, QStringLiteral("24.00 DH"), PosStyles::righted()}},
                                       &ok);
    EXPECT_TRUE(ok);
    // 576 dots: column starts at 0 and 95; the right column ends at 575 - 5 = 570, 8 characters of 12 dots.
    EXPECT_EQ(row, kFullLine + kFs + "2x" + bytes({0x1B, '$', 95, 0}) + kFs + "Cafe" + bytes({0x1B, '$', 0xDA, 0x01})
                       + kFs + "24.00 DH\n");

    builder.row({{5, QStringLiteral("x")}, {5, QStringLiteral("y")}}, &ok);
    EXPECT_FALSE(ok);
}

TEST(EscPosBuilder, OverlongColumnTextContinuesOnTheNextRow)
{
    EscPosBuilder builder(PaperSizeWidth::mm80);
    builder.reset();
    const QString label = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"); // 30 characters, capacity 27
    const QByteArray row = builder.row({{2, QStringLiteral("1x")}, {7, label}, {3, QStringLiteral("9.00 DH"), PosStyles::righted()}});
    const QByteArray second = bytes({0x1B, '$', 95, 0}) + kFs + "123\n";
    EXPECT_TRUE(row.endsWith(second));
    EXPECT_TRUE(row.contains("ABCDEFGHIJKLMNOPQRSTUVWXYZ0" + bytes({0x1B, '$'})));
    EXPECT_EQ(row.count('\n'), 2);
}

TEST(EscPosBuilder, CenteredAndBoldColumns)
{
    EscPosBuilder builder(PaperSizeWidth::mm58);
    builder.reset();
    // 384 dots: P(6) = 191, P(12) = 383. A centred "AB" in 0..6 starts at round((186 - 24) / 2) = 81.
    const QByteArray row = builder.row({{6, QStringLiteral("AB"), PosStyles::centered(true)}, {6, QStringLiteral("C")}});
    EXPECT_EQ(row, bytes({0x1B, '$', 81, 0, 0x1B, 'E', 1}) + kFs + "AB" + bytes({0x1B, '$', 191, 0, 0x1B, 'E', 0}) + kFs
                       + "C\n");
}

TEST(EscPosBuilder, SeparatorFeedCutAndDrawer)
{
    EscPosBuilder builder(PaperSizeWidth::mm58);
    builder.reset();
    EXPECT_EQ(builder.hr(), kFullLine + kFs + QByteArray(32, '-') + "\n");
    EXPECT_EQ(EscPosBuilder(PaperSizeWidth::mm80).hr(QLatin1Char('=')), kFullLine + kFs + QByteArray(48, '=') + "\n");
    EXPECT_EQ(builder.feed(2), bytes({0x1B, 'd', 2}));
    EXPECT_EQ(builder.feed(300), bytes({0x1B, 'd', 255}));
    EXPECT_EQ(builder.emptyLines(3), QByteArray("\n\n\n"));
    EXPECT_EQ(builder.cut(), QByteArray("\n\n\n\n\n") + bytes({0x1D, 'V', 48}));
    EXPECT_EQ(builder.drawer(), bytes({0x1B, 'p', 48, 51, 48}));
}

TEST(EscPosBuilder, QrAndCode128Symbols)
{
    EscPosBuilder builder(PaperSizeWidth::mm80);
    builder.reset();
    EXPECT_EQ(builder.qrCode(QStringLiteral("TK-1"), 4),
              bytes({0x1B, 'a', '1', 0x1D, '(', 'k', 3, 0, 49, 67, 4, 0x1D, '(', 'k', 3, 0, 49, 69, 48, 0x1D, '(', 'k', 7, 0,
                     49, 80, 48})
                  + "TK-1" + bytes({0x1D, '(', 'k', 3, 0, 49, 81, 48}));
    bool ok = false;
    // Alignment is already centred: not sent again.
    EXPECT_EQ(builder.code128(QStringLiteral("{BTK-1"), &ok), bytes({0x1D, 'w', 3, 0x1D, 'H', 2, 0x1D, 'k', 73, 6}) + "{BTK-1");
    EXPECT_TRUE(ok);
    EXPECT_TRUE(builder.code128(QString(), &ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(builder.code128(QString(300, QLatin1Char('1')), &ok).isEmpty());
    EXPECT_FALSE(ok);
}

// A ticket's reference (15 letters and digits) in bars of 3 dots is 600 dots wide, more than
// either paper: the symbol is made to fit, its digits two to a bar where needed, or refused
// (the receipt then prints the QR code).
TEST(EscPosBuilder, ACode128FitsThePaperOrIsRefused)
{
    struct Case {
        PaperSizeWidth paper;
        const char* data;
        QByteArray expected; // GS w, then GS k's data; empty when refused
    };
    const Case cases[] = {
        {PaperSizeWidth::mm80, "{BTK-1", bytes({0x1D, 'w', 3}) + "{BTK-1"},
        {PaperSizeWidth::mm80, "{BTKC012026000123", bytes({0x1D, 'w', 3}) + "{BTKC{C" + bytes({1, 20, 26, 0, 1, 23})},
        {PaperSizeWidth::mm58, "{BTKC012026000123", bytes({0x1D, 'w', 2}) + "{BTKC{C" + bytes({1, 20, 26, 0, 1, 23})},
        {PaperSizeWidth::mm58, "{BTK202400012", bytes({0x1D, 'w', 3}) + "{BTK2{C" + bytes({2, 40, 0, 12})},
        {PaperSizeWidth::mm58, "{B0042", bytes({0x1D, 'w', 3}) + "{B0042"},
        {PaperSizeWidth::mm58, "{BCOMMANDECLIENTNUMEROABCDEFGH", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        EscPosBuilder builder(c.paper);
        builder.reset();
        bool ok = false;
        const QByteArray symbol = builder.code128(QString::fromLatin1(c.data), &ok);
        EXPECT_EQ(ok, !c.expected.isEmpty());
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(symbol.isEmpty());
            continue;
        }
        const QByteArray data = c.expected.mid(3);
        const QByteArray tail = c.expected.left(3) + bytes({0x1D, 'H', 2, 0x1D, 'k', 73, int(data.size())}) + data;
        EXPECT_TRUE(symbol.endsWith(tail)) << symbol.toHex(' ').toStdString() << " / " << tail.toHex(' ').toStdString();
        EXPECT_LE(EscPosBuilder::code128Modules(data) * c.expected.at(2), builder.dotsPerLine());
    }
}

TEST(EscPosBuilder, AnAmountOneCharacterTooLongForTheLastColumnTakesThePaperEdge)
{
    EscPosBuilder builder(PaperSizeWidth::mm58);
    builder.reset();
    const auto vatRow = [&](const QString& total) {
        return builder.row({{2, QStringLiteral("20%")}, {4, QStringLiteral("12695.42"), PosStyles::righted()},
                            {3, QStringLiteral("2539.08"), PosStyles::righted()}, {3, total, PosStyles::righted()}});
    };
    // 384 dots: the last column runs from P(9) = 287; 91 dots hold 7 characters, 96 to the edge hold 8.
    const QByteArray wide = vatRow(QStringLiteral("15234.57"));
    EXPECT_EQ(wide.count('\n'), 1);
    EXPECT_TRUE(wide.endsWith(bytes({0x1B, '$', 0x1F, 0x01}) + kFs + "15234.57\n")); // 383 - 96 = 287
    // What fits keeps its place.
    EXPECT_TRUE(vatRow(QStringLiteral("5234.57")).endsWith(bytes({0x1B, '$', 0x26, 0x01}) + kFs + "5234.57\n")); // 378 - 84 = 294
}

TEST(EscPosBuilder, RightHandAmountsTooLongForTheirColumnsGiveWayToTheLeftRatherThanBeCut)
{
    EscPosBuilder builder(PaperSizeWidth::mm58);
    builder.reset();
    const auto vatRow = [&](const QString& base, const QString& vat, const QString& total) {
        return builder.row({{2, QStringLiteral("20%")}, {4, base, PosStyles::righted()}, {3, vat, PosStyles::righted()},
                            {3, total, PosStyles::righted()}});
    };
    struct Case {
        const char* base;
        const char* vat;
        const char* total;
        QByteArray expected; // the one line, positions 5 dots apart from the right
    };
    const Case cases[] = {
        // The VAT cell (7 characters in its column) borrows from the base's unused room.
        { "58333.33", "11666.67", "70000.00",
            bytes({0x1B, '$', 0, 0}) + kFs + "20%" + bytes({0x1B, '$', 85, 0}) + kFs + "58333.33" + bytes({0x1B, '$', 186, 0}) + kFs
                + "11666.67" + bytes({0x1B, '$', 0x1F, 0x01}) + kFs + "70000.00\n" },
        // A day's Z report: the total is longer than the edge allows, all three give way.
        { "104166.67", "20833.33", "125000.00",
            bytes({0x1B, '$', 0, 0}) + kFs + "20%" + bytes({0x1B, '$', 56, 0}) + kFs + "104166.67" + bytes({0x1B, '$', 169, 0}) + kFs
                + "20833.33" + bytes({0x1B, '$', 0x0E, 0x01}) + kFs + "125000.00\n" },
        { "-5000.00", "-1000.00", "-6000.00",
            bytes({0x1B, '$', 0, 0}) + kFs + "20%" + bytes({0x1B, '$', 85, 0}) + kFs + "-5000.00" + bytes({0x1B, '$', 186, 0}) + kFs
                + "-1000.00" + bytes({0x1B, '$', 0x1F, 0x01}) + kFs + "-6000.00\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vat);
        EXPECT_EQ(vatRow(QString::fromLatin1(c.base), QString::fromLatin1(c.vat), QString::fromLatin1(c.total)), c.expected);
    }
    // Texts that cannot share one line still continue on the next, column by column.
    EXPECT_EQ(vatRow(QStringLiteral("1234567890"), QStringLiteral("12345678901"), QStringLiteral("12345678")).count('\n'), 2);
    // A left-hand label longer than its column is never pushed into its neighbour.
    EXPECT_EQ(builder.row({{2, QStringLiteral("20%")}, {7, QString(27, u'x') + QStringLiteral("yz")}, {3, QStringLiteral("123456789"), PosStyles::righted()}})
                  .count('\n'),
        2);
}
