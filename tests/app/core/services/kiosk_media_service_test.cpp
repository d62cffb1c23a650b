/*
 * Exercises KioskMediaService on real files in temporary folders: labelling and measuring images,
 * telling animated from still media, and copying a chosen file into the application's images
 * folder. The fixture points the service's shared configuration at a fresh documents directory
 * before each test, so stored copies land there. Where a file has to be picked, a fake host is
 * registered for the file-selector channel, and the service then asks it through the same channel
 * call as a real picker. Results are judged by the returned value and by what is on disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>

#include "core/platform/platform_channels.h"
#include "core/services/kiosk_media_service.h"

namespace {

// Builds a zero-filled buffer with RIFF at 0 and WEBP at 8, leaving the size field in bytes 4 to 7
// at zero. A negative animOffset means no animation chunk. The chunk overwrites bytes in place, so
// offset plus 4 must stay within length for the buffer to keep its size.
QByteArray webpHeader(qsizetype length, qsizetype animOffset = -1, const char* chunk = "ANMF")
{
    QByteArray bytes(length, '\0');
    if (length >= 12) {
        bytes.replace(0, 4, "RIFF");
        bytes.replace(8, 4, "WEBP");
    }
    if (animOffset >= 0)
        bytes.replace(animOffset, 4, chunk);
    return bytes;
}

// The file closes when the function returns, so the bytes are on disk before a caller uses the
// path. The folder must already exist.
QString writeFile(const QDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// The host's file picker, answering what the test chose.
class ChosenFile : public PlatformChannelHandler {
public:
    // Takes a function instead of a ready reply, so one picker can serve several picks in a test
    // and each call is answered afresh.
    explicit ChosenFile(std::function<PlatformReply()> answer)
        : _answer(std::move(answer))
    {
    }
    PlatformReply handle(const QString& method, const QVariantMap& arguments) override
    {
        // Only the latest call is kept; check it before triggering another pick.
        lastMethod = method;
        lastArguments = arguments;
        return _answer();
    }
    QString lastMethod;
    QVariantMap lastArguments;

private:
    std::function<PlatformReply()> _answer;
};

struct KioskMediaFiles : ::testing::Test {
    QTemporaryDir documents;
    QTemporaryDir sources;

    void SetUp() override
    {
        // config() hands out state that outlives the test, so both fields are set again each time.
        // Otherwise a later test would write into a temporary folder that has been deleted.
        KioskMediaService::config().documentsDirectory = documents.path();
        KioskMediaService::config().ffmpegCandidates = {};
    }
    void TearDown() override
    {
        // The pickers are local variables of the test bodies, so the channel must not keep
        // pointing at one when the next test starts.
        PlatformChannels::instance().registerHost(QString::fromLatin1(PlatformChannelNames::fileSelector), nullptr);
    }
    QDir images() const { return QDir(documents.filePath(QStringLiteral("kavri_pos_images"))); }
    // Slides sit in a subfolder of images(), so a listing of files in images() does not include
    // them.
    QDir slides() const { return QDir(documents.filePath(QStringLiteral("kavri_pos_images/kiosk_media"))); }
};

} // namespace

TEST(KioskMediaDimensions, OrientationLabelsByAspectRatio)
{
    // The labels follow width divided by height: 1080/1920 is 0.5625, 1200/400 is 3.0 and
    // 1400/1000 is 1.4. The square label has some tolerance, as 1000/1050 (about 0.95) still gets
    // it while 900/1000 (0.9) is a portrait. A height of zero has no ratio and takes the square
    // label.
    const struct {
        int width;
        int height;
        const char* label;
    } cases[] = {
        { 1080, 1920, "Portrait 9:16" },
        { 1920, 1080, "Paysage 16:9" },
        { 1200, 400, "Bannière large" },
        { 1000, 1050, "Carré 1:1" },
        { 1400, 1000, "Paysage" },
        { 900, 1000, "Portrait" },
        { 500, 0, "Carré 1:1" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(KioskMediaDimensions({ c.width, c.height }).orientationLabel(), QString::fromUtf8(c.label)) << c.width << "x" << c.height;
    EXPECT_EQ(KioskMediaDimensions({ 1080, 1920 }).formattedPixels(), QStringLiteral("1080 × 1920 px"));
}

TEST(KioskMediaAnimation, TheChunkTestReadsOnlyAWebpHeader)
{
    // Offset 12 is the first byte after the header. The next case uses 28, the last place where
    // four bytes fit in a buffer of 32, so a scan stopping one step early would fail.
    EXPECT_TRUE(KioskMediaService::_bytesContainAnimatedWebpChunk(webpHeader(32, 12, "ANIM")));
    EXPECT_TRUE(KioskMediaService::_bytesContainAnimatedWebpChunk(webpHeader(32, 28, "ANMF")));
    EXPECT_FALSE(KioskMediaService::_bytesContainAnimatedWebpChunk(webpHeader(32)));
    EXPECT_FALSE(KioskMediaService::_bytesContainAnimatedWebpChunk(webpHeader(15, 11, "ANIM").left(15)));
    // The animation chunk is present at 16, but the form type becomes WAVE: the chunk name alone
    // is not enough without a WebP header.
    QByteArray notWebp = webpHeader(32, 16);
    notWebp.replace(8, 4, "WAVE");
    EXPECT_FALSE(KioskMediaService::_bytesContainAnimatedWebpChunk(notWebp));
    // The chunk name inside the RIFF size field does not count.
    QByteArray inSize = webpHeader(32);
    inSize.replace(4, 4, "ANIM");
    EXPECT_FALSE(KioskMediaService::_bytesContainAnimatedWebpChunk(inSize));
}

TEST_F(KioskMediaFiles, AnimatedPathsByNameAndByContent)
{
    const QDir folder(sources.path());
    const QString early = writeFile(folder, QStringLiteral("early.webp"), webpHeader(400, 30));
    // The chunk fills bytes 124 to 127, the last position still found. In the next file it starts
    // at 125 and spills over to byte 128, so it goes unnoticed: only the first 128 bytes count.
    const QString at124 = writeFile(folder, QStringLiteral("at124.WEBP"), webpHeader(400, 124));
    const QString late = writeFile(folder, QStringLiteral("late.webp"), webpHeader(400, 125));
    const QString still = writeFile(folder, QStringLiteral("still.webp"), webpHeader(400));

    // A .gif is animated by its name alone, whatever the case of the letters, so neither a remote
    // address nor a missing file matters.
    EXPECT_TRUE(KioskMediaService::isAnimatedMediaPath(QStringLiteral("https://cdn.example/promo.GIF")));
    EXPECT_TRUE(KioskMediaService::isAnimatedMediaPath(QStringLiteral("/nowhere/x.gif")));
    // A .webp can be still or animated and needs its content read. Remote addresses, bundled
    // assets and missing files give no content here, and the answer is then false.
    EXPECT_FALSE(KioskMediaService::isAnimatedMediaPath(QStringLiteral("https://cdn.example/promo.webp")));
    EXPECT_FALSE(KioskMediaService::isAnimatedMediaPath(QStringLiteral("assets/promo.webp")));
    EXPECT_FALSE(KioskMediaService::isAnimatedMediaPath(QStringLiteral("   ")));
    EXPECT_FALSE(KioskMediaService::isAnimatedMediaPath(folder.filePath(QStringLiteral("missing.webp"))));
    EXPECT_FALSE(KioskMediaService::isAnimatedMediaPath(folder.filePath(QStringLiteral("clip.mp4"))));
    // Surrounding spaces are trimmed first; otherwise neither the suffix nor the path on disk
    // would match.
    EXPECT_TRUE(KioskMediaService::isAnimatedMediaPath(QStringLiteral("  ") + early + QStringLiteral(" ")));
    EXPECT_TRUE(KioskMediaService::isAnimatedMediaPath(at124));
    // This file does hold an animation chunk, only beyond the scanned range, so it is treated as a
    // still image.
    EXPECT_FALSE(KioskMediaService::isAnimatedMediaPath(late));
    EXPECT_FALSE(KioskMediaService::isAnimatedMediaPath(still));
}

TEST_F(KioskMediaFiles, PixelSizeFromTheDecoderHeader)
{
    const QDir folder(sources.path());
    const QString png = folder.filePath(QStringLiteral("banner.png"));
    ASSERT_TRUE(QImage(1200, 400, QImage::Format_RGB32).save(png));
    // No suffix on purpose: the format must be recognised from the content. For the same reason
    // save() is told JPG, since it would otherwise guess from the name.
    const QString jpeg = folder.filePath(QStringLiteral("poster"));
    ASSERT_TRUE(QImage(108, 192, QImage::Format_RGB32).save(jpeg, "JPG"));

    const auto banner = KioskMediaService::probeImageDimensions(png);
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->width, 1200);
    EXPECT_EQ(banner->height, 400);
    EXPECT_EQ(banner->orientationLabel(), QStringLiteral("Bannière large"));
    // Local files may also be given as file URLs. 108/192 is 0.5625, the same ratio as 1080/1920,
    // so the smaller picture earns the same label.
    const auto poster = KioskMediaService::probeImageDimensions(QUrl::fromLocalFile(jpeg).toString());
    ASSERT_TRUE(poster);
    EXPECT_EQ(poster->orientationLabel(), QStringLiteral("Portrait 9:16"));

    // An empty optional is the single answer for all that cannot be measured: remote and asset
    // paths, a missing file, an empty one, and text under an image name.
    EXPECT_FALSE(KioskMediaService::probeImageDimensions(QStringLiteral("https://cdn.example/a.png")));
    EXPECT_FALSE(KioskMediaService::probeImageDimensions(QStringLiteral("assets/logo.png")));
    EXPECT_FALSE(KioskMediaService::probeImageDimensions(folder.filePath(QStringLiteral("missing.png"))));
    EXPECT_FALSE(KioskMediaService::probeImageDimensions(writeFile(folder, QStringLiteral("empty.png"), QByteArray())));
    EXPECT_FALSE(KioskMediaService::probeImageDimensions(writeFile(folder, QStringLiteral("text.png"), "pas une image")));
}

TEST_F(KioskMediaFiles, SlideFilesAreCopiedUnderOurOwnNames)
{
    const QDir folder(sources.path());
    // The contents are mostly not real images, which shows that import copies bytes without
    // decoding them. The type follows the name for .GIF and the chunk at offset 40 for the .webp.
    // Extensions are stored in lower case, and a name without one is stored as .png.
    const struct {
        QString name;
        QByteArray bytes;
        const char* type;
        const char* message;
        const char* extension;
    } cases[] = {
        { QStringLiteral("boucle.webp"), webpHeader(200, 40), "animatedVideo", "Vidéo légère animée importée (lecture fluide sans latence).", ".webp" },
        { QStringLiteral("promo.GIF"), "GIF89a......", "animatedVideo", "Vidéo légère animée importée (lecture fluide sans latence).", ".gif" },
        { QStringLiteral("photo.JPG"), "jpeg bytes", "photo", "Photo HD importée pour le diaporama.", ".jpg" },
        { QStringLiteral("sans_extension"), "png bytes", "photo", "Photo HD importée pour le diaporama.", ".png" },
    };
    for (const auto& c : cases) {
        const QString source = writeFile(folder, c.name, c.bytes);
        const KioskMediaImportResult result = KioskMediaService::importExistingSlideFile(source);
        // Stops the test here on failure, because the path is dereferenced below.
        ASSERT_TRUE(result.hasFile()) << c.name.toStdString();
        EXPECT_FALSE(result.isError);
        EXPECT_EQ(result.mediaType, QLatin1String(c.type)) << c.name.toStdString();
        EXPECT_EQ(result.message, QString::fromUtf8(c.message)) << c.name.toStdString();
        const QFileInfo stored(*result.path);
        EXPECT_EQ(stored.absolutePath(), slides().absolutePath());
        EXPECT_TRUE(stored.fileName().startsWith(QLatin1String("kiosk_slide_")));
        EXPECT_TRUE(stored.fileName().endsWith(QLatin1String(c.extension))) << stored.fileName().toStdString();
        QFile copy(*result.path);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        // The copy must be byte for byte the source, with no re-encoding.
        EXPECT_EQ(copy.readAll(), c.bytes);
        QFile::remove(*result.path); // the next case may fall in the same millisecond
    }

    const KioskMediaImportResult missing = KioskMediaService::importExistingSlideFile(folder.filePath(QStringLiteral("absent.png")));
    EXPECT_TRUE(missing.isError);
    EXPECT_FALSE(missing.hasFile());
    // An error still carries a media type, and it is the plain photo one.
    EXPECT_EQ(missing.mediaType, QStringLiteral("photo"));
    EXPECT_EQ(missing.message, QStringLiteral("Fichier introuvable sur cet appareil."));
    // A folder is not a file to import.
    EXPECT_TRUE(KioskMediaService::importExistingSlideFile(sources.path()).isError);
}

TEST_F(KioskMediaFiles, PickedImagesAreStoredUnderThePrefixOnly)
{
    const QString source = writeFile(QDir(sources.path()), QStringLiteral("Logo Final.PNG"), "png bytes");
    ChosenFile picker([&] { return PlatformReply::ok(source); });
    PlatformChannels::instance().registerHost(QString::fromLatin1(PlatformChannelNames::fileSelector), &picker);

    const std::optional<QString> stored = KioskMediaService::pickAndImportImage(QStringLiteral("resto_logo"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(picker.lastMethod, QStringLiteral("openFile"));
    // Each step of this chain yields an empty value when something is absent, so a missing
    // argument fails the comparison below instead of crashing.
    const QVariantMap group = picker.lastArguments.value(QStringLiteral("acceptedTypeGroups")).toList().value(0).toMap();
    EXPECT_EQ(group.value(QStringLiteral("extensions")).toStringList(),
        (QStringList { QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("webp"), QStringLiteral("gif") }));
    const QFileInfo info(*stored);
    EXPECT_EQ(info.absolutePath(), images().absolutePath());
    // The original name is dropped: only the prefix, thirteen digits of a millisecond time and the
    // lower-cased extension remain.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^resto_logo_[0-9]{13}\\.png$")).match(info.fileName()).hasMatch())
        << info.fileName().toStdString();

    // A prefix cannot lead the copy out of the images folder.
    const std::optional<QString> escaped = KioskMediaService::pickAndImportImage(QStringLiteral("../../prod_12"));
    ASSERT_TRUE(escaped);
    EXPECT_EQ(QFileInfo(*escaped).absolutePath(), images().absolutePath());
    EXPECT_TRUE(QFileInfo(*escaped).fileName().startsWith(QLatin1String("prod_12_")));
}

TEST_F(KioskMediaFiles, ACancelledOrFailedPickStoresNothing)
{
    // A successful reply holding null is how the picker reports that the user backed out. It is
    // distinct from an error reply, which the second half of the test uses.
    ChosenFile cancelled([] { return PlatformReply::ok(QVariant::fromValue(nullptr)); });
    PlatformChannels::instance().registerHost(QString::fromLatin1(PlatformChannelNames::fileSelector), &cancelled);
    EXPECT_FALSE(KioskMediaService::pickAndImportImage(QStringLiteral("kiosk_bg")));
    QFuture<KioskMediaImportResult> none = KioskMediaService::pickAndImportSlideMedia();
    none.waitForFinished();
    EXPECT_FALSE(none.result().hasFile());
    // Backing out is no error: no file, no message, nothing to show the user.
    EXPECT_FALSE(none.result().isError);
    EXPECT_FALSE(none.result().message);
    EXPECT_EQ(none.result().mediaType, QStringLiteral("photo"));

    ChosenFile broken([] { return PlatformReply::error(QStringLiteral("DIALOG"), QStringLiteral("boîte de dialogue indisponible")); });
    PlatformChannels::instance().registerHost(QString::fromLatin1(PlatformChannelNames::fileSelector), &broken);
    // For a single image, cancelling and failing look the same to the caller, both an empty
    // optional. The slide import below tells them apart through isError.
    EXPECT_FALSE(KioskMediaService::pickAndImportImage(QStringLiteral("kiosk_bg")));
    QFuture<KioskMediaImportResult> failed = KioskMediaService::pickAndImportSlideMedia();
    failed.waitForFinished();
    EXPECT_TRUE(failed.result().isError);
    EXPECT_EQ(failed.result().message, QStringLiteral("Impossible d'importer ce média. Vérifiez le format du fichier."));

    // The folder may be absent or present but empty; both mean that nothing was stored.
    EXPECT_FALSE(images().exists() && !images().entryList(QDir::Files).isEmpty());
}

TEST_F(KioskMediaFiles, MediaSubFolderIsOnePlainName)
{
    // The call creates the folder as well as naming it, which the next check relies on.
    EXPECT_EQ(KioskMediaService::_ensureMediaDir(QStringLiteral("kiosk_media")).absolutePath(), slides().absolutePath());
    EXPECT_TRUE(slides().exists());
    // A name with path separators is not cleaned up into a subfolder; the images folder itself is
    // returned. Followed literally from there, ../../outside would lead to a sibling of the
    // documents directory, the place checked next.
    EXPECT_EQ(KioskMediaService::_ensureMediaDir(QStringLiteral("../../outside")).absolutePath(), images().absolutePath());
    EXPECT_FALSE(QFileInfo::exists(documents.filePath(QStringLiteral("../outside"))));
}
