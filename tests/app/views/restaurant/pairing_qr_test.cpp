/*
 * Checks the path from connection details to a scannable code: buildPairingPayload makes a JSON
 * text, PairingQrEncoder turns it into a square matrix of modules, and PairingQrView paints that
 * matrix. Some tests inspect the matrix directly, by its side length and its version blocks.
 * Others paint it and hand the picture to zbarimg, so encoder and painter are judged together by
 * what an outside program reads back. Those tests are skipped where zbarimg is not installed,
 * which leaves the structural ones as the only check there.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "views/restaurant/connected_screens_hub_dialog.h"
#include "views/restaurant/pairing_qr_encoder.h"
#include "views/restaurant/pairing_qr_view.h"

namespace {

// Decodes a picture with zbarimg (zbar-tools), a reader none of us wrote.
QByteArray decodeWithZbar(const QImage& image)
{
    // zbarimg reads from a path, so the picture goes through a file; the directory and the file
    // disappear when this object is destroyed.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pairing.png"));
    if (!image.save(path))
        return "<save failed>";
    QProcess zbar;
    // Other symbologies are switched off first, then QR alone is switched back on. The binary
    // setting keeps zbar from converting the character set, so the UTF-8 bytes can be compared as
    // they are.
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sdisable"),
                                           QStringLiteral("-Sqrcode.enable"), QStringLiteral("-Sbinary"), path});
    // This also fails when the program cannot start. The returned text matches no expected
    // payload, so the caller's comparison fails and shows the reason.
    if (!zbar.waitForFinished(20000))
        return "<zbarimg did not finish>";
    QByteArray out = zbar.readAllStandardOutput();
    // zbarimg ends its result with a newline that is not part of the code. Only one is removed.
    if (out.endsWith('\n'))
        out.chop(1);
    return out;
}

QImage draw(const PairingQrEncoder::Matrix& matrix, int moduleSize)
{
    // Four modules are added to the side for a light margin around the code: a version 7 matrix of
    // 45 modules at 6 pixels gives (45 + 4) * 6 = 294 pixels.
    const int side = (int(matrix.size()) + 4) * moduleSize;
    QImage image(side, side, QImage::Format_RGB32);
    QPainter painter(&image);
    PairingQrView::paintMatrix(painter, QSizeF(side, side), matrix);
    return image;
}

// The letters run from a to z and start over, each taking one byte in UTF-8, so the count is also
// the payload's size in bytes.
QString textOfBytes(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(u'a' + i % 26);
    return text;
}

// The two 6 x 3 version blocks hold bits; with none, the area next to the top-right finder is
// data and differs from a fixed word.
int versionBlockValue(const PairingQrEncoder::Matrix& m)
{
    const int n = int(m.size());
    int value = 0;
    // Bit i sits at row i / 3, column n - 11 + i % 3, lowest bit first: with n = 45, bit 4 is at
    // row 1, column 35.
    for (int i = 0; i < 18; ++i)
        if (m[i / 3][n - 11 + i % 3])
            value |= 1 << i;
    return value;
}

bool zbarAvailable()
{
    return !QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty();
}

} // namespace

TEST(PairingQr, TheVersionFollowsTheByteCount)
{
    // The pairs sit on both sides of a capacity limit: 17 bytes still fit version 1 and 18 need
    // version 2. Above 230 bytes the version stays at 9, because the text is cut.
    const struct {
        int bytes;
        int version;
    } cases[] = {{1, 1}, {17, 1}, {18, 2}, {32, 2}, {33, 3}, {53, 3}, {78, 4}, {79, 5}, {106, 5}, {107, 6}, {134, 6}, {135, 7}, {154, 7}, {155, 8},
                 {192, 8}, {193, 9}, {230, 9}, {231, 9}, {400, 9}};
    for (const auto& c : cases) {
        const PairingQrEncoder::Matrix m = PairingQrEncoder::encode(textOfBytes(c.bytes));
        EXPECT_EQ(m.size(), 17 + 4 * c.version) << c.bytes << " bytes";
        for (const QList<bool>& row : m)
            ASSERT_EQ(row.size(), m.size());
    }
    // An empty text gives the same code as "0".
    EXPECT_EQ(PairingQrEncoder::encode(QString()), PairingQrEncoder::encode(QStringLiteral("0")));
}

TEST(PairingQr, VersionsSevenToNineCarryTheirVersionBlocks)
{
    // 0x07C94, 0x085BC, 0x09A99: the version words of ISO/IEC 18004 for 7, 8 and 9.
    EXPECT_EQ(versionBlockValue(PairingQrEncoder::encode(textOfBytes(140))), 0x07C94);
    EXPECT_EQ(versionBlockValue(PairingQrEncoder::encode(textOfBytes(180))), 0x085BC);
    EXPECT_EQ(versionBlockValue(PairingQrEncoder::encode(textOfBytes(220))), 0x09A99);
    const PairingQrEncoder::Matrix m = PairingQrEncoder::encode(textOfBytes(220));
    const int n = int(m.size());
    // The second copy, beside the bottom-left finder, is the first with rows and columns swapped.
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(m[i / 3][n - 11 + i % 3], m[n - 11 + i % 3][i / 3]) << i;
}

TEST(PairingQr, AReaderDecodesEverySizeTheHubCanShow)
{
    if (!zbarAvailable())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    const QString typical = ConnectedScreensHubDialog::buildPairingPayload(QStringLiteral("192.168.1.20"), QStringLiteral("482913"), 8089,
                                                                           QStringLiteral("Café Atlas 1"));
    // One block (1 to 5), two blocks (6 to 9), version blocks (7 to 9), and a cut text.
    const QStringList texts {QString(),
                             QStringLiteral("0"),
                             typical,
                             textOfBytes(120),
                             textOfBytes(150),
                             textOfBytes(190),
                             textOfBytes(230),
                             QStringLiteral("{\"kavri_pair\":1,\"store\":\"Dâr Zitoun — مطعم\"}")};
    for (const QString& text : texts) {
        // The cut counts UTF-8 bytes, not characters, so the expected value is converted before it
        // is shortened.
        const QByteArray expected = (text.isEmpty() ? QStringLiteral("0") : text).toUtf8().left(230);
        EXPECT_EQ(decodeWithZbar(draw(PairingQrEncoder::encode(text), 6)), expected) << text.toStdString();
    }
    const QString tooLong = textOfBytes(260);
    EXPECT_EQ(decodeWithZbar(draw(PairingQrEncoder::encode(tooLong), 6)), tooLong.toUtf8().left(230));
}

TEST(PairingQr, TheHubsSquareIsReadAtItsOwnSize)
{
    if (!zbarAvailable())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    // At 108 pixels a version 7 code has modules of 2.2 pixels: drawn unevenly, no reader took it.
    const QString typical = ConnectedScreensHubDialog::buildPairingPayload(QStringLiteral("192.168.1.20"), QStringLiteral("482913"), 8089,
                                                                           QStringLiteral("Café Atlas 1"));
    // These sizes cover versions 5, 7, 8 and 9, where the fixed square leaves the smallest
    // modules.
    for (const QString& text : {typical, textOfBytes(100), textOfBytes(140), textOfBytes(150), textOfBytes(180), textOfBytes(220)}) {
        PairingQrView view;
        view.setMatrix(PairingQrEncoder::encode(text));
        // grab() renders the widget without showing it, at the size the view gives itself.
        const QImage image = view.grab().toImage();
        ASSERT_EQ(image.size(), QSize(108, 108));
        EXPECT_EQ(decodeWithZbar(image), text.toUtf8()) << text.toUtf8().size() << " bytes";
    }
}

TEST(PairingQr, ThePayloadKeepsItsKeyOrderAndFitsTheCode)
{
    // The spaces around the address, PIN and store name must not reach the payload.
    const QString typical = ConnectedScreensHubDialog::buildPairingPayload(QStringLiteral(" 192.168.1.20 "), QStringLiteral(" 482913 "), 8089,
                                                                           QStringLiteral("  Café Atlas 1 "));
    EXPECT_EQ(typical, QStringLiteral("{\"kavri_pair\":1,\"ip\":\"192.168.1.20\",\"port\":8089,\"pin\":\"482913\",\"store\":\"Café Atlas 1\"}"));
    const QString ascii = ConnectedScreensHubDialog::buildPairingPayload(QStringLiteral("192.168.1.20"), QStringLiteral("482913"), 8089,
                                                                         QStringLiteral("Resto Atlas1"));
    EXPECT_EQ(ascii.toUtf8().size(), 86);
    EXPECT_EQ(PairingQrEncoder::encode(ascii).size(), 17 + 4 * 5);
    const QString noStore = ConnectedScreensHubDialog::buildPairingPayload(QStringLiteral("192.168.1.20"), QStringLiteral("482913"), 8089, QString());
    // Leaving out the twelve-letter name takes the payload from 86 to 74 bytes, enough to drop
    // from version 5 to 4.
    EXPECT_EQ(noStore.toUtf8().size(), 74);
    EXPECT_EQ(PairingQrEncoder::encode(noStore).size(), 17 + 4 * 4);
    // Quotes and backslashes in a name are escaped.
    EXPECT_TRUE(ConnectedScreensHubDialog::buildPairingPayload(QStringLiteral("10.0.0.2"), QString(), 8089, QStringLiteral("Le \"Q\\\""))
                    .endsWith(QStringLiteral("\"pin\":\"\",\"store\":\"Le \\\"Q\\\\\\\"\"}")));

    // A long name of two-byte letters is measured in bytes and cut one letter at a time.
    const QString longName = QString(200, QChar(0x00E9));
    const QString cut = ConnectedScreensHubDialog::buildPairingPayload(QStringLiteral("192.168.1.20"), QStringLiteral("482913"), 8089, longName);
    // The payload without a name takes 74 bytes, so 77 letters of two bytes reach 228. That stays
    // under the encoder's own cut at 230, which would otherwise break the JSON's end.
    EXPECT_LE(cut.toUtf8().size(), 228);
    EXPECT_GE(cut.toUtf8().size(), 227);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("\"}")));
    // An address so long that even no name is too much: given back with an empty name.
    const QString hugeIp = QString(240, u'1');
    const QString huge = ConnectedScreensHubDialog::buildPairingPayload(hugeIp, QStringLiteral("482913"), 8089, QStringLiteral("Atlas"));
    EXPECT_TRUE(huge.endsWith(QStringLiteral("\"store\":\"\"}")));
    EXPECT_GT(huge.toUtf8().size(), 228);
}

TEST(PairingQr, AnEmptyMatrixPaintsWhite)
{
    QImage image(108, 108, QImage::Format_RGB32);
    // Starting from black makes any spot the painter leaves untouched show up.
    image.fill(Qt::black);
    QPainter painter(&image);
    PairingQrView::paintMatrix(painter, QSizeF(108, 108), {});
    painter.end();
    for (int y = 0; y < 108; y += 7)
        for (int x = 0; x < 108; x += 7)
            ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255));
}
