/*
 * Checks how product pictures are loaded, refused and shown, using a small HTTP server in the
 * test's own process and a temporary images folder. Most checks go to the single
 * ProductImageSource: state() starts a load or reports its outcome, and imageChanged tells when a
 * download has ended. ProductImageWidget then turns that outcome into a picture, a fallback or a
 * placeholder. The source outlives a test, so the fixture saves its limits and folders and puts
 * them back. The server's request count shows whether an answer came from memory or from the
 * network.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include "test_support.h"
#include "views/widgets/product_image_widget.h"
#include "views/widgets/product_image_widget_source.h"

namespace {

// Encodes a square of one colour in memory. Such a picture compresses very well: 2,000 px a side
// is 4,000,000 pixels yet stays under the 1 MiB the pixel test allows, so the pixel limit can be
// tested apart from the byte limit.
QByteArray pictureBytes(QColor colour, int size, const char* format)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray pngBytes(QColor colour, int size = 16)
{
    return pictureBytes(colour, size, "PNG");
}

// A small HTTP peer on 127.0.0.1: a picture, a 404, a body that is no picture, a body above the
// size cap and a redirect to a local file.
class PictureServer : public QTcpServer {
public:
    PictureServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting sockets, so the queue is
            // emptied. A socket deletes itself once its peer has gone.
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // Port 0 lets the system choose a free port; url() reads the chosen one back.
        listen(QHostAddress::LocalHost, 0);
    }
    QString url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path); }
    // Counts the requests whose headers were seen to end. A count that stays the same between two
    // checks means the second was answered without the network.
    int requests = 0;

private:
    void answer(QTcpSocket* socket)
    {
        const QByteArray request = socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        ++requests;
        // The second word of the request line is the path: "GET /photo.png HTTP/1.1" gives
        // "/photo.png". Without a second word value(1) is empty, and the answer is the 404.
        const QByteArray path = request.split(' ').value(1);
        QByteArray status = "200 OK";
        QByteArray type = "image/png";
        QByteArray body;
        QByteArray extra;
        if (path == "/photo.png") {
            body = pngBytes(Qt::red);
        } else if (path.startsWith("/big-")) {
            body = pngBytes(QColor::fromHsv(path.mid(5).toInt() * 7 % 360, 200, 200), 1000);
        } else if (path == "/wide.png") {
            body = pngBytes(Qt::red, 2000);
        } else if (path == "/wide.jpg") {
            type = "image/jpeg";
            body = pictureBytes(Qt::red, 2000, "JPEG");
        } else if (path == "/not-a-picture.png") {
            body = "<html>this is no picture</html>";
        } else if (path == "/huge.png") {
            // 64 KiB, four times the 16 KiB the fixture sets as the limit.
            body = QByteArray(64 * 1024, 'x');
        } else if (path == "/to-file") {
            status = "302 Found";
            // It is pasted between the other headers as it stands, so it has to bring its own line
            // ending.
            extra = "Location: file:///etc/hostname\r\n";
        } else {
            status = "404 Not Found";
            type = "text/plain";
            body = "missing";
        }
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size())
                      + "\r\n" + extra + "Connection: close\r\n\r\n" + body);
        // Qt sends what is still waiting to be written before it closes the connection, so the
        // body is not cut short.
        socket->disconnectFromHost();
    }
};

// The members are initialised in the order written: the images path needs the temporary folder,
// and the saved values need the source. SetUp() replaces the limits and folders after that, so
// what was saved is the state before the test.
class ProductImageTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // A subfolder of the temporary folder, which leaves room beside it for files that lie outside
    // the permitted place.
    QString images = dir.filePath(QStringLiteral("kavri_pos_images"));
    ProductImageSource& source = ProductImageSource::instance();
    ProductImageSource::Limits saved = source.limits();
    QStringList savedFolders = source.imagesFolders();

    void SetUp() override
    {
        QDir().mkpath(images);
        source.setImagesFolders({images});
        ProductImageSource::Limits limits;
        // Small enough for the server's 64 KiB body to be refused, while a 16 px PNG passes
        // easily.
        limits.maxBytes = 16 * 1024;
        limits.transferTimeoutMs = 5000;
        source.setLimits(limits);
    }
    void TearDown() override
    {
        source.setLimits(saved);
        source.setImagesFolders(savedFolders);
    }

    // The file is closed when the function returns, so its bytes are on disk before the caller
    // hands the path to the source. The folder must exist already.
    QString writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Gives the final state of a picture. Outcomes known at once are returned without waiting; a
    // download gets up to five seconds, during which the event loop also runs the server that
    // answers it.
    ProductImageSource::State settled(const QString& url)
    {
        // The spy listens before state() may start the load, so the end of a quick download cannot
        // be missed.
        QSignalSpy changed(&source, &ProductImageSource::imageChanged);
        if (source.state(url) == ProductImageSource::State::loading) {
            EXPECT_TRUE(changed.wait(5000)) << url.toStdString();
        }
        return source.state(url);
    }
};

TEST_F(ProductImageTest, WebPicturesLoadOverHttpAndEveryBadAnswerEndsOnTheFallback)
{
    PictureServer server;
    ASSERT_TRUE(server.isListening());
    using S = ProductImageSource::State;
    EXPECT_EQ(settled(server.url(QStringLiteral("/photo.png"))), S::ready);
    EXPECT_EQ(source.pixmap(server.url(QStringLiteral("/photo.png"))).size(), QSize(16, 16));
    // Four different reasons to fail: a 404, a body that cannot be decoded, one above the byte
    // limit, and a redirect from HTTP to a local file.
    for (const char* path : {"/missing.png", "/not-a-picture.png", "/huge.png", "/to-file"})
        EXPECT_EQ(settled(server.url(QString::fromLatin1(path))), S::failed) << path;
    // A failure is remembered: the broken link is not asked for again at the next repaint.
    const int asked = server.requests;
    EXPECT_EQ(source.state(server.url(QStringLiteral("/missing.png"))), S::failed);
    EXPECT_EQ(server.requests, asked);

    ProductImageWidget::Options options;
    options.imagePath = server.url(QStringLiteral("/missing.png"));
    options.fallbackLabel = QStringLiteral("Coca");
    ProductImageWidget widget(options);
    // The look is right straight after construction, with no event loop run, because the source
    // already knows that this link failed.
    EXPECT_EQ(widget.look(), ProductImageWidget::Look::fallback);
}

// A full-HD grid shows some 35 cards with pictures: each is fetched once and all stay shown
// together; a repaint asks the network for none of them again.
TEST_F(ProductImageTest, AScreenfulOfWebPicturesIsFetchedOnceAndStaysReady)
{
    PictureServer server;
    ASSERT_TRUE(server.isListening());
    ProductImageSource::Limits limits = source.limits();
    // Raised so that the byte limit plays no part with these 1,000 px pictures.
    limits.maxBytes = 1024 * 1024;
    source.setLimits(limits);
    const auto url = [&](int n) { return server.url(QStringLiteral("/big-%1.png").arg(n)); };
    constexpr int kCards = 40;
    for (int n = 0; n < kCards; ++n)
        ASSERT_EQ(settled(url(n)), ProductImageSource::State::ready) << n;
    const int asked = server.requests;
    EXPECT_EQ(asked, kCards);
    // This second pass calls state() without waiting. A picture dropped to make room for later
    // ones would no longer be ready here.
    for (int n = 0; n < kCards; ++n)
        EXPECT_EQ(source.state(url(n)), ProductImageSource::State::ready) << n;
    EXPECT_EQ(server.requests, asked);
}

// A picture whose header claims more pixels than the till decodes in a moment is refused
// before it is decoded, downloaded or local; a JPEG, decoded at an eighth of each side, may
// claim more.
TEST_F(ProductImageTest, APictureClaimingTooManyPixelsIsRefusedBeforeItsDecoding)
{
    PictureServer server;
    ASSERT_TRUE(server.isListening());
    using S = ProductImageSource::State;
    ProductImageSource::Limits limits = source.limits();
    limits.maxBytes = 1024 * 1024;
    limits.maxPixels = 1000 * 1000; // a 2,000 px square claims four times as many
    source.setLimits(limits);
    EXPECT_EQ(settled(server.url(QStringLiteral("/wide.png"))), S::failed);
    // A local file is judged within the state() call itself, so no wait through settled() is
    // needed.
    EXPECT_EQ(source.state(writeFile(QDir(images).filePath(QStringLiteral("wide.png")), pngBytes(Qt::red, 2000))), S::failed);
    // The header claims 4,000,000 pixels, but at an eighth of each side 250 x 250 = 62,500 are
    // decoded, well under the limit.
    EXPECT_EQ(settled(server.url(QStringLiteral("/wide.jpg"))), S::ready);
    // 1,000 x 1,000 is exactly maxPixels: the limit itself is still accepted.
    EXPECT_EQ(source.state(writeFile(QDir(images).filePath(QStringLiteral("within.png")), pngBytes(Qt::red, 1000))), S::ready);
}

TEST_F(ProductImageTest, ALocalPictureIsReadOnlyInsideTheImagesFolder)
{
    using S = ProductImageSource::State;
    const QString inside = writeFile(QDir(images).filePath(QStringLiteral("coca.png")), pngBytes(Qt::blue));
    const QString outside = writeFile(dir.filePath(QStringLiteral("outside.png")), pngBytes(Qt::green));
    EXPECT_EQ(source.state(inside), S::ready);
    // Blanks around a stored path are ignored.
    EXPECT_EQ(source.state(QStringLiteral("  ") + inside + QStringLiteral(" ")), S::ready);
    EXPECT_EQ(source.state(outside), S::failed);
    // The path starts with the images folder but leaves it through "..", so comparing the
    // beginning of the text would not be enough.
    EXPECT_EQ(source.state(images + QStringLiteral("/../outside.png")), S::failed);
    // The link lies inside the folder and its target outside. It is the target that counts.
    ASSERT_TRUE(QFile::link(outside, QDir(images).filePath(QStringLiteral("link.png"))));
    EXPECT_EQ(source.state(QDir(images).filePath(QStringLiteral("link.png"))), S::failed);
    // A file that is no picture, and one deleted since, give the fallback at once.
    const QString text = writeFile(QDir(images).filePath(QStringLiteral("notes.png")), "not a picture");
    EXPECT_EQ(source.state(text), S::failed);
    ASSERT_TRUE(QFile::remove(inside));
    ProductImageWidget::Options options;
    options.imagePath = inside;
    ProductImageWidget widget(options);
    // The same path was ready earlier in this test; once the file is gone that success is not
    // shown again.
    EXPECT_EQ(widget.look(), ProductImageWidget::Look::fallback);
}

TEST_F(ProductImageTest, PathKindsAndTheFallbackTile)
{
    using K = ProductImageSource::Kind;
    EXPECT_EQ(ProductImageSource::kindOf(QStringLiteral("   ")), K::none);
    EXPECT_EQ(ProductImageSource::kindOf(QStringLiteral("assets/images/x.png")), K::asset);
    EXPECT_EQ(ProductImageSource::kindOf(QStringLiteral("https://example.invalid/x.png")), K::web);
    EXPECT_EQ(ProductImageSource::kindOf(QStringLiteral("/tmp/x.png")), K::local);
    // A missing asset is never looked for on disk beside the program, and fails.
    EXPECT_EQ(source.state(QStringLiteral("assets/nope/missing.png")), ProductImageSource::State::failed);

    EXPECT_EQ(ProductImageWidget::initialsOf(QStringLiteral("Coca")), QStringLiteral("CO"));
    EXPECT_EQ(ProductImageWidget::initialsOf(QStringLiteral("x")), QStringLiteral("X"));
    EXPECT_EQ(ProductImageWidget::fallbackIconSize(38), 18);
    // The icon grows between 38 and 40, and an unknown size is treated like the larger one.
    EXPECT_EQ(ProductImageWidget::fallbackIconSize(40), 26);
    EXPECT_EQ(ProductImageWidget::fallbackIconSize(std::nullopt), 26);

    ProductImageWidget::Options blank;
    // A path of blanks counts as no path at all, so the widget shows its placeholder and not the
    // fallback of a broken picture.
    blank.imagePath = QStringLiteral("   ");
    ProductImageWidget withPlaceholder(blank);
    withPlaceholder.setPlaceholder(new QLabel(QStringLiteral("—")));
    EXPECT_EQ(withPlaceholder.look(), ProductImageWidget::Look::placeholder);

    // A row of the three looks, for a person to check.
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    const QString picture = writeFile(QDir(images).filePath(QStringLiteral("red.png")), pngBytes(Qt::red, 64));
    // In order: a picture, a label without a picture, and neither. Naming std::pair once is enough
    // for the compiler to work out the type of the other two.
    for (const auto& [path, label] : {std::pair{picture, QString()}, {QString(), QStringLiteral("Coca")}, {QString(), QString()}}) {
        ProductImageWidget::Options o;
        if (!path.isEmpty())
            o.imagePath = path;
        o.fallbackLabel = label;
        o.width = 80;
        o.height = 80;
        // The layout belongs to the row, so the row becomes the parent of these widgets and
        // deletes them.
        layout->addWidget(new ProductImageWidget(o));
    }
    row.resize(300, 100);
    row.show();
    ASSERT_TRUE(row.grab().save(QDir(TestSupport::outputDir()).filePath(QStringLiteral("product_image_looks.png"))));
}

} // namespace
