/*
 * Tests the Code 128 and QR encoders at two levels. The first tests compare symbol values, matrix
 * sizes, format bits and error-correction arithmetic with known numbers, so they need no outside
 * tool. The last one draws symbols into images, saves them as PNG and has zbarimg read them back,
 * which covers painting as well as encoding.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/utils/code128_encoder.h"
#include "core/utils/qr_code_encoder.h"

namespace {

// Decodes a picture with zbarimg (zbar-tools), a reader none of us wrote. Empty when it
// found nothing.
QString decodeWithZbar(const QImage& image, const QString& symbology)
{
    // The directory and the picture in it are deleted when this object goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("symbol.png"));
    // Failures come back as marker text, so the comparison in the test fails and shows the reason.
    if (!image.save(path))
        return QStringLiteral("<save failed>");
    QProcess zbar;
    // All symbologies are switched off before one is enabled, so a symbol cannot pass by being
    // read as another kind. The raw option leaves out the type prefix.
    zbar.start(QStringLiteral("zbarimg"), { QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sdisable"),
                                            QStringLiteral("-S%1.enable").arg(symbology), path });
    if (!zbar.waitForFinished(20000))
        return QStringLiteral("<zbarimg did not finish>");
    // Trimming removes the newline printed after the decoded text.
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

QImage drawCode128(const QString& text, int moduleWidth)
{
    const int modules = Code128Encoder::computeModuleCount(text);
    // The width is a whole multiple of the module count, so bars can fall on whole pixels.
    QImage image(modules * moduleWidth, 80, QImage::Format_RGB32);
    QPainter painter(&image);
    Code128Encoder::paint(painter, QSizeF(image.size()), text);
    return image;
}

// For 21 modules of 6 pixels the painted square is 150 pixels wide and the image 198, with four
// modules of margin on each side.
QImage drawQr(const QString& text, int moduleSize)
{
    const QrCodeEncoder::Matrix matrix = QrCodeEncoder::encode(text);
    // A wider white margin than the two quiet modules, as the paper around the preview gives.
    const int side = (int(matrix.size()) + 4) * moduleSize;
    QImage image(side + 8 * moduleSize, side + 8 * moduleSize, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the margin must be filled before drawing.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(4 * moduleSize, 4 * moduleSize);
    QrCodeEncoder::paint(painter, QSizeF(side, side), matrix);
    return image;
}

bool zbarAvailable()
{
    return !QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty();
}

} // namespace

TEST(Code128Encoder, SymbolValuesAndCheckValue)
{
    // Each value is the character code less 32, between start 104 and stop 106. The check value is
    // the weighted sum modulo 103: 104 + 65 + 2x66 + 3x67 = 502, which leaves 90.
    EXPECT_EQ(Code128Encoder::encodeSymbols(QStringLiteral("abc")), (QList<int> { 104, 65, 66, 67, 90, 106 }));
    // Nothing printable left: the symbol of "0".
    EXPECT_EQ(Code128Encoder::encodeSymbols(QString()), (QList<int> { 104, 16, 17, 106 }));
    EXPECT_EQ(Code128Encoder::encodeSymbols(QStringLiteral("é\t\n\x7f")), (QList<int> { 104, 16, 17, 106 }));
    EXPECT_EQ(Code128Encoder::computeModuleCount(QString()), 66);
    EXPECT_EQ(Code128Encoder::encodeSymbols(QStringLiteral("~")).at(1), 94);
    // Eighteen characters take 11 modules each. The fixed 55 are start 11, check 11, stop 13 and
    // 20 of quiet zone.
    EXPECT_EQ(Code128Encoder::computeModuleCount(QStringLiteral("TK-C01-2026-000042")), 11 * 18 + 55);
}

TEST(Code128Encoder, AZeroSizedCanvasStaysWhite)
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    Code128Encoder::paint(painter, QSizeF(0, 10), QStringLiteral("abc"));
    // Painting must be finished before the pixels are read.
    painter.end();
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red)); // nothing drawn over a zero-width canvas
}

TEST(QrCodeEncoder, VersionFollowsThePayloadLengthInBytes)
{
    // The rows sit on both sides of each capacity: 17, 32, 53 and 78 bytes. The side grows by 4
    // modules per version and stays at 33 for 120 bytes.
    const struct {
        int bytes;
        int side;
    } cases[] = { { 0, 21 }, { 17, 21 }, { 18, 25 }, { 32, 25 }, { 33, 29 }, { 53, 29 }, { 54, 33 }, { 78, 33 }, { 120, 33 } };
    for (const auto& c : cases) {
        const QrCodeEncoder::Matrix m = QrCodeEncoder::encode(QString(c.bytes, u'A'));
        EXPECT_EQ(m.size(), c.side) << c.bytes;
    }
    // Two-byte characters count twice.
    EXPECT_EQ(QrCodeEncoder::encode(QStringLiteral("a") + QString(40, QChar(0xE9))).size(), 33);
}

TEST(QrCodeEncoder, FormatWordAndDarkModule)
{
    // The four lengths give versions 1 to 4, so the bit positions are checked against every side
    // length.
    for (int bytes : { 5, 20, 40, 70 }) {
        const QrCodeEncoder::Matrix m = QrCodeEncoder::encode(QString(bytes, u'7'));
        const int n = int(m.size());
        EXPECT_TRUE(m[n - 8][8]);
        // The format word is stored twice, once around the top-left finder and once split between
        // the other two. Both are rebuilt bit by bit, lowest first.
        int first = 0;
        int second = 0;
        for (int i = 0; i <= 5; ++i)
            first |= int(m[i][8]) << i;
        // Row and column 6 carry the timing pattern, so the reading jumps over them.
        first |= int(m[7][8]) << 6 | int(m[8][8]) << 7 | int(m[8][7]) << 8;
        for (int i = 9; i <= 14; ++i)
            first |= int(m[8][14 - i]) << i;
        for (int i = 0; i <= 7; ++i)
            second |= int(m[8][n - 1 - i]) << i;
        for (int i = 8; i <= 14; ++i)
            second |= int(m[n - 15 + i][8]) << i;
        // The same word for every payload means level L with mask 0 each time.
        EXPECT_EQ(first, 0x77C4);
        EXPECT_EQ(second, 0x77C4);
    }
}

TEST(QrCodeEncoder, ReedSolomonOfAKnownBlock)
{
    // The degree-7 generator polynomial as ISO/IEC 18004 tabulates it (level L, version 1).
    EXPECT_EQ(QrCodeEncoder::rsComputeDivisor(7), (QList<int> { 127, 122, 154, 164, 11, 68, 117 }));
    // Doubling 0x80 overflows to 0x100, which is reduced by 0x11D to 0x1D.
    EXPECT_EQ(QrCodeEncoder::gfMul(0x80, 0x02), 0x1D);
}

TEST(SymbolsReadBack, AReaderNoOneHereWroteDecodesBothSymbols)
{
    // Without the external reader the test is skipped, not failed.
    if (!zbarAvailable())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    const QStringList references { QStringLiteral("TK-C01-2026-000042"), QStringLiteral("0"), QStringLiteral("abc~XYZ 12/34") };
    for (const QString& text : references)
        EXPECT_EQ(decodeWithZbar(drawCode128(text, 3), QStringLiteral("code128")), text);
    // The lengths include full version 2 and 3 symbols, at 32 and 53 bytes, and a longer address
    // that needs version 4.
    const QStringList qrTexts { QStringLiteral("TK-C01-2026-000042"), QStringLiteral("a"), QString(32, u'Z'), QString(53, u'5'),
                                QStringLiteral("https://kavri.example/ticket/TK-C01-2026-000042?station=C01&ref=00001234") };
    for (const QString& text : qrTexts)
        EXPECT_EQ(decodeWithZbar(drawQr(text, 6), QStringLiteral("qrcode")), text) << text.toStdString();
}
