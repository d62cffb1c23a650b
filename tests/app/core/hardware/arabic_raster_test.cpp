/*
 * Checks the ESC/POS raster pictures used for Arabic lines, from encoding single dots up to the
 * printer service's choice between plain text and a picture. The tests read the size of a picture
 * back from its 8-byte command prefix, so most expectations are stated in bytes per row and in
 * rows. Two renderers are exercised: a bitmap font, whose height is 13 rows per line times the
 * scale plus 8, and Qt's text engine. The environment variable KAVRI_TEST_RUN decides which of
 * them answers the general rendering call, so a test that changes it has to put it back.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QDir>
#include <QTemporaryDir>

#include "core/hardware/arabic_esc_pos_rasterizer.h"
#include "core/hardware/printer_service.h"
#include "hardware_test_helpers.h"
#include "test_support.h"

using HardwareTest::bytes;

namespace {

// Twelve characters, which fit on one line at 576 dots even at scale 3, so the row counts expected
// for this text are those of a single line.
const QString kTea = QStringLiteral("شاي بالنعناع");

// Both fields stay zero when the bytes are not a raster command, so a wrong or empty result fails
// the size checks instead of reading past the end.
struct Raster {
    int widthBytes = 0;
    int rows = 0;
};

// Reads only a command that starts at byte 0. Width and height are stored low byte first after a
// mode byte that is skipped: 48 00 02 00 in hex gives 72 bytes, which is 576 dots, and 2 rows.
Raster header(const QByteArray& raster)
{
    if (raster.size() < 8 || !raster.startsWith("\x1D\x76\x30"))
        return {};
    // The cast to quint8 matters where char is signed: a height byte of 0xA0 would otherwise turn
    // negative and spoil the combined value instead of giving 160.
    const auto at = [&](int i) { return int(quint8(raster[i])); };
    return {at(4) | at(5) << 8, at(6) | at(7) << 8};
}

// The printed picture of a raster command, for a person to look at.
void savePicture(const QByteArray& raster, const QString& name)
{
    const Raster size = header(raster);
    QImage image(size.widthBytes * 8, size.rows, QImage::Format_Mono);
    image.fill(0);
    // A set bit is a printed dot, so index 1 is black. Format_Mono keeps the leftmost pixel in the
    // highest bit, as the raster command does, which lets the bytes be copied unchanged.
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    // Copied row by row because QImage pads each scan line to a multiple of four bytes, while the
    // raster rows follow each other without gaps.
    for (int row = 0; row < size.rows; ++row)
        for (int k = 0; k < size.widthBytes; ++k)
            image.scanLine(row)[k] = uchar(raster[8 + row * size.widthBytes + k]);
    QDir().mkpath(TestSupport::outputDir());
    image.save(TestSupport::outputDir() + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

TEST(ArabicRaster, EncodingHeaderAndInkCount)
{
    // The encoder takes one byte per dot, row after row, so index 576 + 9 is column 9 of the
    // second row.
    QByteArray dots(576 * 2, '\0');
    dots[0] = 1;
    dots[575] = 1;
    dots[576 + 9] = 1;
    const QByteArray raster = ArabicEscPosRasterizer::encodeMonochromeRasterEscPos(dots, 576, 2);
    EXPECT_TRUE(raster.startsWith(bytes({0x1D, 0x76, 0x30, 0x00, 0x48, 0x00, 0x02, 0x00})));
    // 576 dots pack into 72 bytes per row, hence 8 + 144 = 152 bytes. An ASSERT is needed here
    // because the next checks index into the data.
    ASSERT_EQ(raster.size(), 8 + 72 * 2);
    EXPECT_EQ(quint8(raster[8]), 0x80);
    EXPECT_EQ(quint8(raster[8 + 71]), 0x01);
    // Column 9 falls in byte 1 of its row, second bit from the left: 0x80 shifted right once is
    // 0x40.
    EXPECT_EQ(quint8(raster[8 + 72 + 1]), 0x40);
    // The count skips plain text in front of a command and adds up all the commands that follow: 3
    // dots in each of two pictures make 6.
    EXPECT_EQ(ArabicEscPosRasterizer::countInkDotsInRasterBytes(QByteArray("text\n") + raster + raster), 6);
    // Without dots or without a width the result is empty, not a command header with nothing
    // behind it.
    EXPECT_TRUE(ArabicEscPosRasterizer::encodeMonochromeRasterEscPos({}, 576, 2).isEmpty());
    EXPECT_TRUE(ArabicEscPosRasterizer::encodeMonochromeRasterEscPos(dots, 0, 2).isEmpty());
    EXPECT_EQ(header(ArabicEscPosRasterizer::renderTextRasterBytes(kTea, false, false, 384, true, 2)).widthBytes, 48);
}

TEST(ArabicRaster, BitmapPathWrapsClampsAndWidens)
{
    // Blank texts give nothing on every path.
    EXPECT_TRUE(ArabicEscPosRasterizer::renderTextRasterBytes(QStringLiteral("  \n "), false, false, 576, true, 2).isEmpty());
    EXPECT_TRUE(ArabicEscPosRasterizer::renderArabicTextToEscPosRaster(QStringLiteral("   "), 576, true).isEmpty());
    // Either no bytes at all or a picture without ink is accepted here for an empty string.
    EXPECT_TRUE(ArabicEscPosRasterizer::_renderWithTextEngine(QString(), false, false, 576, true, 24).isEmpty()
                || ArabicEscPosRasterizer::countInkDotsInRasterBytes(
                       ArabicEscPosRasterizer::_renderWithTextEngine(QString(), false, false, 576, true, 24))
                       == 0);

    // Widths outside 128..640 are brought inside.
    EXPECT_EQ(header(ArabicEscPosRasterizer::renderTextRasterBytes(kTea, false, false, 100, true, 2)).widthBytes, 16);
    // 700 dots come down to 640, which is 80 bytes, just as 100 dots above go up to 128, which is
    // 16 bytes.
    EXPECT_EQ(header(ArabicEscPosRasterizer::renderTextRasterBytes(kTea, false, false, 700, true, 2)).widthBytes, 80);

    // 40 characters at 576 dots and scale 2: 31 per line, cut at word boundaries.
    const QString words = QStringLiteral("بيض مقلي مع خبز وزيت زيتون وشاي منعنع");
    ASSERT_EQ(words.size(), 37);
    const QString forty = words + QStringLiteral(" ab");
    const QByteArray wrapped = ArabicEscPosRasterizer::renderTextRasterBytes(forty, false, false, 576, true, 2);
    // Two lines of 13 rows at scale 2 plus 8 rows make 60.
    EXPECT_EQ(header(wrapped).rows, 13 * 2 * 2 + 8);
    const QByteArray oneWord = ArabicEscPosRasterizer::renderTextRasterBytes(QString(40, QChar(0x0628)), false, false, 576,
                                                                             false, 2);
    // Forty letters without a blank exceed the 31 that fit, yet the height stays at 34 rows: a
    // single long word is not split over lines.
    EXPECT_EQ(header(oneWord).rows, 13 * 2 + 8);
    const QByteArray doubled = ArabicEscPosRasterizer::renderTextRasterBytes(kTea, false, false, 576, true, 3);
    EXPECT_EQ(header(doubled).rows, 13 * 3 + 8);

    // Bold widens every dot block by one column.
    const qint64 plain = ArabicEscPosRasterizer::countInkDotsInRasterBytes(
        ArabicEscPosRasterizer::renderTextRasterBytes(QStringLiteral("!"), false, false, 576, false, 2));
    const qint64 bold = ArabicEscPosRasterizer::countInkDotsInRasterBytes(
        ArabicEscPosRasterizer::renderTextRasterBytes(QStringLiteral("!"), true, false, 576, false, 2));
    EXPECT_EQ(plain, 6 * 4); // six dots of "!", 2 x 2 each
    // The extra column turns each 2 x 2 block into 3 x 2, so six blocks that do not touch give 36
    // dots.
    EXPECT_EQ(bold, 6 * 6);

    // Glyphs: joined forms get their base line strokes; unknown characters the hollow box.
    const auto alef = ArabicEscPosRasterizer::_resolveGlyphBitmap(0x0627);
    EXPECT_EQ(alef, (ArabicEscPosRasterizer::Glyph{0, 24, 24, 24, 24, 24, 24, 0, 0, 0}));
    auto finalAlef = alef;
    // The final form keeps the rows of the isolated letter and only adds the three lowest bits to
    // row 6, so 24 becomes 31.
    finalAlef[6] |= 0x07;
    EXPECT_EQ(ArabicEscPosRasterizer::_resolveGlyphBitmap(0xFE8E), finalAlef);
    EXPECT_EQ(ArabicEscPosRasterizer::_resolveGlyphBitmap(0x0661), ArabicEscPosRasterizer::_resolveGlyphBitmap(U'1'));
    // An accented letter may borrow the glyph of its base letter, as É does with E; Ñ in the next
    // check has no such substitute and gets the box.
    EXPECT_EQ(ArabicEscPosRasterizer::_resolveGlyphBitmap(0x00C9), ArabicEscPosRasterizer::_resolveGlyphBitmap(U'E'));
    EXPECT_EQ(ArabicEscPosRasterizer::_resolveGlyphBitmap(0x00D1),
              (ArabicEscPosRasterizer::Glyph{0, 60, 36, 36, 36, 36, 60, 0, 0, 0}));
    EXPECT_EQ(ArabicEscPosRasterizer::_resolveGlyphBitmap(0x06F1),
              (ArabicEscPosRasterizer::Glyph{0, 0, 24, 36, 36, 36, 126, 0, 0, 0}));
    // The lengthening stroke fills all eight bits of row 6, the same row that carries the joining
    // stroke of the final alef, so the two meet.
    EXPECT_EQ(ArabicEscPosRasterizer::_resolveGlyphBitmap(0x0640),
              (ArabicEscPosRasterizer::Glyph{0, 0, 0, 0, 0, 0, 255, 0, 0, 0}));
}

TEST(ArabicRaster, TextEngineDrawsTheLineWithTheArabicFont)
{
    EXPECT_EQ(ArabicEscPosRasterizer::receiptFontFamily(), QStringLiteral("Noto Sans Arabic"));
    const QByteArray right = ArabicEscPosRasterizer::_renderWithTextEngine(kTea, false, false, 576, true, 24.0);
    const QByteArray tall = ArabicEscPosRasterizer::_renderWithTextEngine(kTea, true, false, 576, true, 32.4);
    // Stops the test when the line is nearly blank, since the pictures and the ink comparisons
    // below would then mean nothing.
    ASSERT_GT(ArabicEscPosRasterizer::countInkDotsInRasterBytes(right), 100);
    savePicture(right, QStringLiteral("arabic_raster_text_engine_right_aligned"));
    savePicture(ArabicEscPosRasterizer::_renderWithTextEngine(QStringLiteral("2x طاجين دجاج بالليمون — 90.00 DH"), true, true, 576,
                                                              false, 32.4),
                QStringLiteral("arabic_raster_text_engine_bold_centred_mixed"));
    savePicture(ArabicEscPosRasterizer::renderTextRasterBytes(QStringLiteral("2x طاجين دجاج بالليمون 90.00 DH"), false, false, 576, true, 2),
                QStringLiteral("arabic_raster_bitmap_font_fallback"));
    EXPECT_EQ(header(right).widthBytes, 72);
    EXPECT_EQ(header(right).rows, 38); // one line of 30 rows, 4 blank rows above and below
    EXPECT_GT(header(tall).rows, header(right).rows);
    EXPECT_GT(ArabicEscPosRasterizer::countInkDotsInRasterBytes(tall), ArabicEscPosRasterizer::countInkDotsInRasterBytes(right));

    // Right alignment puts the ink in the right half of the paper.
    const auto firstInkColumn = [](const QByteArray& raster) {
        const int widthBytes = header(raster).widthBytes;
        // Starts at the full width, the value returned when there is no ink. Columns are found in
        // steps of 8 dots, because whole bytes are tested and not single bits.
        int first = widthBytes * 8;
        for (int row = 0; row < header(raster).rows; ++row)
            for (int k = 0; k < widthBytes; ++k)
                if (quint8(raster[8 + row * widthBytes + k]) != 0)
                    first = std::min(first, k * 8);
        return first;
    };
    // 288 is half of the 576 dots.
    EXPECT_GT(firstInkColumn(right), 288);
    EXPECT_LT(firstInkColumn(ArabicEscPosRasterizer::_renderWithTextEngine(kTea, false, false, 576, false, 24.0)), 100);

    // Outside the test run the engine's line is the answer, and a second request is served
    // from the cache.
    ArabicEscPosRasterizer::clearRenderCache();
    // The environment belongs to the whole process, so the flag is missing for every later test
    // too until it is set again below.
    qunsetenv("KAVRI_TEST_RUN");
    const QByteArray first = ArabicEscPosRasterizer::renderArabicTextToEscPosRaster(kTea, 576, true);
    const QByteArray again = ArabicEscPosRasterizer::renderArabicTextToEscPosRaster(kTea, 576, true);
    // Restored before the last check, which asks for the same text, width and alignment the engine
    // has just drawn: the bitmap font has to win over the cached engine line.
    qputenv("KAVRI_TEST_RUN", "1");
    EXPECT_EQ(first, right);
    EXPECT_EQ(again, first);
    // Under the test-run flag every line comes from the bitmap font.
    EXPECT_EQ(ArabicEscPosRasterizer::renderArabicTextToEscPosRaster(kTea, 576, true),
              ArabicEscPosRasterizer::renderTextRasterBytes(kTea, false, false, 576, true, 2));
}

// The expected pictures come from the same general rendering call that the service is compared
// with, so these checks hold whichever renderer is active. What they pin down is how a style turns
// into the arguments of that call.
TEST(ArabicRaster, TextOrRasterFollowsTheLineStyle)
{
    EscPosBuilder builder(PaperSizeWidth::mm80);
    const auto render = [&](const QString& text, const PosStyles& styles, const QString& fallback = QString()) {
        return PrinterService::_emitTextOrArabicRaster(builder, text, PaperSizeWidth::mm80, styles, fallback);
    };
    EXPECT_TRUE(render(QStringLiteral("  "), {}).isEmpty());
    // A blank text is replaced by the fallback. The en dash becomes a plain hyphen while the é is
    // kept.
    EXPECT_EQ(render(QStringLiteral("  "), {}, QStringLiteral("Caf\u00E9 \u2013 Atlas")), builder.text(QStringLiteral("Caf\u00E9 - Atlas")));
    EXPECT_FALSE(render(QStringLiteral("Table 4"), PosStyles{PosAlign::center, true, false, 2, 2}).contains("\x1Dv0"));
    // A left-aligned style still yields a right-aligned picture for Arabic; the third argument is
    // the right alignment, and only centring switches it off here.
    const QByteArray left = render(kTea, {});
    EXPECT_EQ(left, ArabicEscPosRasterizer::renderArabicTextToEscPosRaster(kTea, 576, true));
    EXPECT_EQ(render(kTea, PosStyles::centered(true)),
              ArabicEscPosRasterizer::renderArabicTextToEscPosRaster(kTea, 576, false, true, true));
    // A 3 in the last style field sets the last argument, whereas a 2 in the field before it
    // changes nothing, as the next check shows.
    EXPECT_EQ(render(kTea, PosStyles{PosAlign::left, false, false, 1, 3}),
              ArabicEscPosRasterizer::renderArabicTextToEscPosRaster(kTea, 576, true, false, false, true));
    EXPECT_EQ(render(kTea, PosStyles{PosAlign::left, false, false, 2, 1}), left);
    // The width follows the paper size that is passed in, 384 dots for 58 mm, although the builder
    // was made for 80 mm.
    EXPECT_EQ(PrinterService::_emitTextOrArabicRaster(builder, kTea, PaperSizeWidth::mm58, {}),
              ArabicEscPosRasterizer::renderArabicTextToEscPosRaster(kTea, 384, true));
}

TEST(ArabicRaster, LogoKeepsItsTopLeftCorner)
{
    QTemporaryDir folder;
    QImage logo(300, 300, QImage::Format_ARGB32);
    logo.fill(Qt::white);
    // Black over the full height of 300 rows, so that the ink count reveals how many rows were
    // kept.
    for (int y = 0; y < 300; ++y)
        logo.setPixel(0, y, qRgb(0, 0, 0));
    logo.setPixel(191, 159, qRgb(100, 100, 100)); // luminance 100: black under 140
    logo.setPixel(192, 0, qRgb(0, 0, 0));         // outside the kept corner
    const QString path = folder.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(logo.save(path));
    EscPosBuilder builder(PaperSizeWidth::mm80);
    const std::optional<QByteArray> bytesOut = PrinterService::_tryBuildRasterLogoBytes(builder, path);
    ASSERT_TRUE(bytesOut);
    // After the centring command the header says 0x18 = 24 bytes, which is 192 dots, by 0xA0 = 160
    // rows.
    EXPECT_TRUE(bytesOut->startsWith(bytes({0x1B, 0x61, 0x01, 0x1D, 0x76, 0x30, 0x00, 0x18, 0x00, 0xA0, 0x00})));
    // 160 rows of the black column plus the grey dot at (191, 159), the last one inside the
    // corner. The dot at column 192 would make it 162.
    EXPECT_EQ(ArabicEscPosRasterizer::countInkDotsInRasterBytes(*bytesOut), 160 + 1);

    const QString empty = folder.filePath(QStringLiteral("empty.png"));
    // Opening for writing is enough to create a file of zero bytes; the temporary object closes it
    // at the end of the statement.
    QFile(empty).open(QIODevice::WriteOnly);
    const QString broken = folder.filePath(QStringLiteral("broken.png"));
    {
        // The block closes the file, so the buffered text is on disk before the service reads it.
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    // A path that is null, blank or unknown, an empty file and one that cannot be decoded all give
    // no value, so the caller can tell there is no logo to print.
    for (const QString& missing : {QString(), QStringLiteral("  "), folder.filePath(QStringLiteral("none.png")), empty, broken})
        EXPECT_FALSE(PrinterService::_tryBuildRasterLogoBytes(builder, missing)) << missing.toStdString();
}
