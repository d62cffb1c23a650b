/*
 * Turns a video into an animated WebP by running ffmpeg as a child process and waiting for it.
 * Each conversion first searches the configured candidates for one that runs, then starts it with
 * a fixed argument list and checks both its exit and the file it made. The calls block for as long
 * as the time-outs allow, so a conversion belongs on a worker thread.
 */
#include "core/services/kiosk_media_service.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <cmath>

#include "utils/log.h"

namespace {

QProcessEnvironment plainEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides the other locale variables, so the program's messages and number formats do
    // not follow the system language.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    return environment;
}

// Runs a program with an argument list (no shell) and waits; false when it could not start,
// timed out (it is then killed) or ended with another code than 0.
bool runToSuccess(const QString& program, const QStringList& arguments, int timeoutMs, QByteArray* errorOutput = nullptr)
{
    QProcess process;
    process.setProcessEnvironment(plainEnvironment());
    // With no input to read, the child cannot sit waiting for a key press or an answer.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments, QIODevice::ReadOnly);
    // Starting and finishing are each given the full time-out, so the total wait can exceed
    // timeoutMs.
    if (!process.waitForStarted(timeoutMs))
        return false;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(2000);
        if (errorOutput)
            *errorOutput = process.readAllStandardError() + "\n(délai dépassé)";
        return false;
    }
    if (errorOutput)
        *errorOutput = process.readAllStandardError();
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

std::optional<QString> KioskMediaService::_findFfmpegExecutable()
{
    return _findFfmpeg(config());
}

std::optional<QString> KioskMediaService::_findFfmpeg(const KioskMediaConfig& config)
{
    for (const QString& candidate : config.ffmpegCandidates) {
        const QString program = candidate.contains(QLatin1Char('/')) ? candidate : QStandardPaths::findExecutable(candidate);
        if (program.isEmpty() || !QFileInfo(program).isExecutable())
            continue;
        // An executable file may still fail to run, for instance when a library is missing, so
        // each candidate must answer -version. The first that does wins.
        if (runToSuccess(program, { QStringLiteral("-version") }, config.probeTimeoutMs))
            return program;
    }
    return std::nullopt;
}

// Keeps at most the first 10 seconds at 15 frames per second, about 150 frames. Width is capped at
// 1080 without enlarging, and -2 keeps the proportions with an even height: 1920 × 1080 becomes
// 1080 × 608.
KioskMediaImportResult KioskMediaService::_convertVideo(const QString& source, const QString& target, const KioskMediaConfig& config)
{
    const std::optional<QString> ffmpeg = _findFfmpeg(config);
    if (!ffmpeg)
        return KioskMediaImportResult::error(QStringLiteral(
            "Convertisseur vidéo (FFmpeg) non détecté sur cet appareil. Utilisez un fichier léger WebP animé (.webp) ou GIF (.gif), "
            "ou installez FFmpeg pour la conversion auto MP4/MOV."));

    // `source` is an absolute path to a regular file, so ffmpeg can read it neither as an
    // option nor as a protocol address.
    const QStringList arguments = { QStringLiteral("-y"), QStringLiteral("-i"), source, QStringLiteral("-t"), QStringLiteral("10"),
        QStringLiteral("-vf"), QStringLiteral("fps=15,scale='min(1080,iw)':-2:flags=lanczos"), QStringLiteral("-vcodec"),
        QStringLiteral("libwebp"), QStringLiteral("-lossless"), QStringLiteral("0"), QStringLiteral("-compression_level"),
        QStringLiteral("4"), QStringLiteral("-q:v"), QStringLiteral("72"), QStringLiteral("-loop"), QStringLiteral("0"),
        QStringLiteral("-preset"), QStringLiteral("default"), QStringLiteral("-an"), QStringLiteral("-vsync"), QStringLiteral("0"),
        target };
    QByteArray errorOutput;
    const bool converted = runToSuccess(*ffmpeg, arguments, config.conversionTimeoutMs, &errorOutput);
    const QFileInfo made(target);
    if (!converted || !made.exists()) {
        kWarning("KioskMediaService") << "FFmpeg conversion failed:" << QString::fromLocal8Bit(errorOutput);
        QFile::remove(target); // a half-written animation is never offered
        return KioskMediaImportResult::error(
            QStringLiteral("Échec de conversion de la vidéo. Essayez un clip court (<10s) ou un fichier .webp / .gif animé."));
    }
    KioskMediaImportResult result;
    result.path = target;
    result.mediaType = QStringLiteral("animatedVideo");
    // Rounded to the nearest whole number: 1536 bytes are 1.5 and show as 2 Ko.
    const qint64 kilobytes = std::llround(double(made.size()) / 1024.0);
    result.message = QStringLiteral("Vidéo convertie automatiquement en WebP animé léger (%1 Ko, boucle fluide).").arg(kilobytes);
    return result;
}
