/*
 * Covers the conversion of imported videos to animated WebP, using small shell scripts in place of
 * ffmpeg so that no real converter is needed. A test fills the shared candidate list, imports a
 * dummy file whose name alone marks it as a video, then looks at the result and at the slides
 * folder. The scripts log their arguments next to themselves, which is how the exact command line
 * is compared. They need a POSIX shell to run.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/services/kiosk_media_service.h"

namespace {

// A stand-in for the converter: a shell script of the test. It answers "-version" with
// `versionExit`; a conversion records its arguments one per line, writes `outputBytes` bytes
// to its last argument and exits with `convertExit`.
QString writeStub(const QDir& folder, const QString& name, int versionExit, int convertExit = 0, int outputBytes = 3000)
{
    const QString path = folder.filePath(name);
    // recordedArguments() builds the same name from the script's path, so the two must change
    // together.
    const QString log = folder.filePath(name + QStringLiteral(".args"));
    QFile script(path);
    script.open(QIODevice::WriteOnly);
    // The log is emptied at the start of each conversion, so it holds the latest one only; a
    // version query exits earlier and leaves it untouched. The loop over last does nothing but
    // leave the final argument in that variable. Each arg() fills the lowest-numbered marker still
    // present, both uses of %2 at once, while the %s of printf is no marker and stays.
    script.write(QStringLiteral(
        "#!/bin/sh\n"
        "if [ \"$1\" = \"-version\" ]; then echo \"ffmpeg version stub\"; exit %1; fi\n"
        ": > '%2'\n"
        "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '%2'; done\n"
        "for last in \"$@\"; do :; done\n"
        "head -c %3 /dev/zero > \"$last\"\n"
        "echo 'conversion stub' >&2\n"
        "exit %4\n")
                     .arg(versionExit)
                     .arg(log)
                     .arg(outputBytes)
                     .arg(convertExit)
                     .toUtf8());
    // Flushes the script and releases it before it is run; Linux refuses to execute a file that is
    // still open for writing.
    script.close();
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

QStringList recordedArguments(const QString& stub)
{
    QFile file(stub + QStringLiteral(".args"));
    // No log means that no conversion was started, which reads as an empty list.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // Every argument ends with a newline, so splitting leaves one empty piece at the end. Only
    // that one is dropped; an empty argument elsewhere would stay visible.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

struct KioskMediaVideo : ::testing::Test {
    QTemporaryDir documents;
    QTemporaryDir tools;
    QTemporaryDir sources;

    void SetUp() override
    {
        KioskMediaService::config().documentsDirectory = documents.path();
        // The list is shared by the whole process, so scripts named by an earlier test must not
        // linger.
        KioskMediaService::config().ffmpegCandidates = {};
    }
    QString source(const QString& name)
    {
        const QString path = QDir(sources.path()).filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("video bytes");
        return path;
    }
    QDir slides() const { return QDir(documents.filePath(QStringLiteral("kavri_pos_images/kiosk_media"))); }
};

} // namespace

TEST_F(KioskMediaVideo, WithoutAConverterVideosAreRefusedAndAnimationsStillStored)
{
    // Covers both ways to name a converter: a full path that does not exist, and a bare command
    // name that should not be found on any machine.
    KioskMediaService::config().ffmpegCandidates = { QDir(tools.path()).filePath(QStringLiteral("absent")),
        QStringLiteral("kavri-no-such-converter") };
    EXPECT_FALSE(KioskMediaService::_findFfmpegExecutable());
    const KioskMediaImportResult mov = KioskMediaService::importExistingSlideFile(source(QStringLiteral("clip.MOV")));
    EXPECT_TRUE(mov.isError);
    EXPECT_FALSE(mov.hasFile());
    EXPECT_EQ(mov.mediaType, QStringLiteral("photo"));
    EXPECT_EQ(mov.message, QStringLiteral("Convertisseur vidéo (FFmpeg) non détecté sur cet appareil. Utilisez un fichier léger WebP "
                                          "animé (.webp) ou GIF (.gif), ou installez FFmpeg pour la conversion auto MP4/MOV."));
    // A GIF is stored as it is, so it needs no converter.
    EXPECT_TRUE(KioskMediaService::importExistingSlideFile(source(QStringLiteral("boucle.gif"))).hasFile());
}

TEST_F(KioskMediaVideo, TheFirstCandidateThatAnswersIsUsed)
{
    const QDir folder(tools.path());
    const QString broken = writeStub(folder, QStringLiteral("broken"), 1);
    const QString working = writeStub(folder, QStringLiteral("working"), 0);
    const QString later = writeStub(folder, QStringLiteral("later"), 0);
    // The first entry cannot be started and the second exits with 1 when asked for its version, so
    // both are skipped. The last two would both answer; position in the list decides.
    KioskMediaService::config().ffmpegCandidates = { folder.filePath(QStringLiteral("absent")), broken, working, later };
    EXPECT_EQ(KioskMediaService::_findFfmpegExecutable(), working);
}

TEST_F(KioskMediaVideo, AVideoBecomesAnAnimatedWebpWithTheFixedArguments)
{
    const QString stub = writeStub(QDir(tools.path()), QStringLiteral("ffmpeg"), 0, 0, 3000);
    KioskMediaService::config().ffmpegCandidates = { stub };
    // A name that would read as an option if it were passed as it was typed.
    const QString clip = source(QStringLiteral("-y promo 'été'.mp4"));

    QFuture<KioskMediaImportResult> future = KioskMediaService::importExistingSlideFileAsync(clip);
    future.waitForFinished();
    const KioskMediaImportResult result = future.result();
    ASSERT_FALSE(result.isError) << result.message.value_or(QString()).toStdString();
    ASSERT_TRUE(result.hasFile());
    EXPECT_EQ(result.mediaType, QStringLiteral("animatedVideo"));
    // The size shown is that of the output: the script writes 3000 bytes, reported as 3 Ko.
    EXPECT_EQ(result.message, QStringLiteral("Vidéo convertie automatiquement en WebP animé léger (3 Ko, boucle fluide)."));
    const QFileInfo stored(*result.path);
    EXPECT_EQ(stored.absolutePath(), slides().absolutePath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^kiosk_slide_[0-9]{13}\\.webp$")).match(stored.fileName()).hasMatch());

    // The source goes in as one absolute path, so its spaces and quotes survive and its leading
    // dash cannot be taken for an option. The last argument is the stored path itself: the
    // converter writes straight to its destination.
    const QStringList expected = { QStringLiteral("-y"), QStringLiteral("-i"), QFileInfo(clip).canonicalFilePath(), QStringLiteral("-t"),
        QStringLiteral("10"), QStringLiteral("-vf"), QStringLiteral("fps=15,scale='min(1080,iw)':-2:flags=lanczos"),
        QStringLiteral("-vcodec"), QStringLiteral("libwebp"), QStringLiteral("-lossless"), QStringLiteral("0"),
        QStringLiteral("-compression_level"), QStringLiteral("4"), QStringLiteral("-q:v"), QStringLiteral("72"),
        QStringLiteral("-loop"), QStringLiteral("0"), QStringLiteral("-preset"), QStringLiteral("default"), QStringLiteral("-an"),
        QStringLiteral("-vsync"), QStringLiteral("0"), *result.path };
    EXPECT_EQ(recordedArguments(stub), expected);
    // canonicalFilePath() is empty for a file that does not exist, so this also shows that the
    // comparison above was made with a real path.
    EXPECT_TRUE(expected.at(2).startsWith(QLatin1Char('/')));
}

TEST_F(KioskMediaVideo, AFailedConversionIsReportedAndLeavesNoFile)
{
    // The script writes 500 bytes and then exits with 1, so a partial output is there to be
    // removed. The exit code counts, not the presence of a file.
    const QString stub = writeStub(QDir(tools.path()), QStringLiteral("ffmpeg"), 0, 1, 500);
    KioskMediaService::config().ffmpegCandidates = { stub };
    const KioskMediaImportResult result = KioskMediaService::importExistingSlideFile(source(QStringLiteral("long.webm")));
    EXPECT_TRUE(result.isError);
    EXPECT_FALSE(result.hasFile());
    EXPECT_EQ(result.mediaType, QStringLiteral("photo"));
    EXPECT_EQ(result.message,
        QStringLiteral("Échec de conversion de la vidéo. Essayez un clip court (<10s) ou un fichier .webp / .gif animé."));
    EXPECT_TRUE(slides().entryList(QDir::Files).isEmpty());
}
