/*
 * Copies chosen pictures into the application's own image folders, hands videos over for
 * conversion, and inspects media files for size and animation. A source path is first resolved to
 * a real readable file, then stored under a name built from cleaned text, the current time in
 * milliseconds and the cleaned extension. Slide imports report failures as a result object, while
 * importPickedImage() throws and its picker wrapper turns the exception into an empty answer. The
 * one shared state is the configuration, which background imports receive as a copy.
 */
#include "core/services/kiosk_media_service.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtConcurrent>

#include "core/platform/file_selector_call.h"
#include "core/database/pos_database.h"
#include "core/platform/platform_channels.h"
#include "utils/animated_media_detector.h"
#include "utils/log.h"

namespace {

// Lower case and without the dot, the form extensionOf() returns. The list only filters what the
// picker offers.
const QStringList kImageExtensions = { QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("webp"),
    QStringLiteral("gif") };
// Besides filtering the picker, this list decides in _importSlide() which files are converted
// instead of copied.
const QStringList kVideoExtensions = { QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("webm"), QStringLiteral("m4v") };

// Letters, digits, "_" and "-" only: what we splice into our own file names.
QString plainNamePart(const QString& text)
{
    // Characters are dropped, not replaced, so the result may be empty: "Été 2024!" becomes
    // "t2024", and "é" becomes nothing. Callers must handle the empty case.
    QString cleaned;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u == '-')
            cleaned.append(c);
    }
    return cleaned;
}

// The lower-case extension of a source, reduced to letters and digits.
QString extensionOf(const QFileInfo& source)
{
    // suffix() is the part after the last dot, so "Menu.tar.GZ" gives "gz". A name without a dot
    // gives an empty string, for which the callers use "png".
    QString extension;
    for (const QChar c : source.suffix().toLower()) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            extension.append(c);
    }
    return extension;
}

// The real regular file an outside path names (links and ".." resolved), or none.
std::optional<QString> resolvedSourceFile(const QString& path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QString local = trimmed.startsWith(QLatin1String("file://")) ? QUrl(trimmed).toLocalFile() : trimmed;
    // canonicalFilePath() is empty when the file does not exist, and otherwise absolute with links
    // resolved. The extension is therefore later taken from the real file, not from a link that
    // points to it.
    const QString canonical = QFileInfo(local).canonicalFilePath();
    if (canonical.isEmpty())
        return std::nullopt;
    const QFileInfo info(canonical);
    // Folders, pipes and devices stop here; copying from a pipe could otherwise wait without end.
    if (!info.isFile() || !info.isReadable())
        return std::nullopt;
    return canonical;
}

} // namespace

// The reference is writable and has no lock, so changes belong on the UI thread. Work on another
// thread must be given a copy of the configuration instead of calling this.
KioskMediaConfig& KioskMediaService::config()
{
    static KioskMediaConfig current;
    return current;
}

// ---------------------------------------------------------------------------------------------
// Folders

QDir KioskMediaService::_mediaDir(const KioskMediaConfig& config, const QString& subfolder)
{
    const QString documents = config.documentsDirectory.isEmpty() ? PosDatabase::getPlatformDocumentsPath() : config.documentsDirectory;
    QString path = QDir(documents).filePath(QLatin1String(kImagesFolder));
    const QString sub = subfolder.trimmed();
    if (!sub.isEmpty()) {
        // Accepted only if cleaning changes nothing: "kiosk_media" passes, while "../x" would be
        // cleaned to "x", differs and is refused. This keeps the folder directly below the images
        // folder.
        if (plainNamePart(sub) == sub)
            path = QDir(path).filePath(sub);
        else
            kWarning("KioskMediaService") << "Media sub-folder refused:" << sub;
    }
    // Creates missing parents too and succeeds when the folder already exists. The outcome is not
    // checked here; a folder that could not be made shows up as a failed copy or conversion.
    QDir().mkpath(path);
    return QDir(path);
}

QDir KioskMediaService::_ensureMediaDir(const QString& subfolder)
{
    return _mediaDir(config(), subfolder);
}

// ---------------------------------------------------------------------------------------------
// Pickers

std::optional<QString> KioskMediaService::_pickFile(const QStringList& extensions, const QString& label)
{
    return pickFileThroughHost(extensions, label);
}

std::optional<QString> KioskMediaService::pickAndImportImage(const QString& prefix)
{
    // Failures are logged and then look the same to the caller as a cancelled pick.
    try {
        const std::optional<QString> picked = _pickFile(kImageExtensions, QStringLiteral("Images"));
        if (!picked)
            return std::nullopt;
        return importPickedImage(*picked, prefix, config());
    } catch (const std::exception& error) {
        kWarning("KioskMediaService") << "Image import error:" << error.what();
        return std::nullopt;
    }
}

QString KioskMediaService::importPickedImage(const QString& picked, const QString& prefix, const KioskMediaConfig& config)
{
    const std::optional<QString> source = resolvedSourceFile(picked);
    if (!source)
        throw std::runtime_error("fichier introuvable");
    QString extension = extensionOf(QFileInfo(*source));
    if (extension.isEmpty())
        extension = QStringLiteral("png");
    QString name = plainNamePart(prefix);
    if (name.isEmpty())
        name = QStringLiteral("image");
    // A prefix "logo" and a JPEG give a name like logo_1700000000000.jpg. The cleaned name cannot
    // contain "%", so the later arg() calls cannot mistake part of it for a place marker.
    const QString target =
        _mediaDir(config, QString()).filePath(QStringLiteral("%1_%2.%3").arg(name).arg(QDateTime::currentMSecsSinceEpoch()).arg(extension));
    // QFile::copy() does not overwrite: if the target name is already taken, it returns false and
    // the import fails with the existing file untouched.
    if (!QFile::copy(*source, target))
        throw std::runtime_error("copie impossible");
    return target;
}

QFuture<KioskMediaImportResult> KioskMediaService::pickAndImportSlideMedia()
{
    std::optional<QString> picked;
    try {
        picked = _pickFile(kImageExtensions + kVideoExtensions, QStringLiteral("Images et vidéos"));
    } catch (const std::exception& error) {
        kWarning("KioskMediaService") << "Slide media pick error:" << error.what();
        return QtFuture::makeReadyFuture(
            KioskMediaImportResult::error(QStringLiteral("Impossible d'importer ce média. Vérifiez le format du fichier.")));
    }
    // A cancelled pick is an already finished future with the default result, so callers wait on
    // the same type in every case and no worker starts.
    if (!picked)
        return QtFuture::makeReadyFuture(KioskMediaImportResult());
    return importExistingSlideFileAsync(*picked);
}

// ---------------------------------------------------------------------------------------------
// Slide import

KioskMediaImportResult KioskMediaService::importExistingSlideFile(const QString& source)
{
    return _importSlide(source, config());
}

QFuture<KioskMediaImportResult> KioskMediaService::importExistingSlideFileAsync(const QString& source)
{
    // Copied on the calling thread before the worker starts, so a later change to config() neither
    // races with the import nor alters it halfway. The lambda also holds its own copy of the
    // source path, since the caller's string may be gone by then.
    const KioskMediaConfig current = config();
    return QtConcurrent::run([source, current] { return _importSlide(source, current); });
}

KioskMediaImportResult KioskMediaService::_importSlide(const QString& sourcePath, const KioskMediaConfig& config)
{
    const std::optional<QString> source = resolvedSourceFile(sourcePath);
    if (!source)
        return KioskMediaImportResult::error(QStringLiteral("Fichier introuvable sur cet appareil."));
    const QString extension = extensionOf(QFileInfo(*source));
    const QDir folder = _mediaDir(config, QLatin1String(kSlidesSubfolder));
    const qint64 t = QDateTime::currentMSecsSinceEpoch();

    // The target always ends in .webp here, whatever the video's extension, because the conversion
    // writes animated WebP.
    if (kVideoExtensions.contains(extension))
        return _convertVideo(*source, folder.filePath(QStringLiteral("kiosk_slide_%1.webp").arg(t)), config);

    const QString target = folder.filePath(QStringLiteral("kiosk_slide_%1.%2").arg(t).arg(extension.isEmpty() ? QStringLiteral("png") : extension));
    if (!QFile::copy(*source, target)) {
        kWarning("KioskMediaService") << "Slide copy failed:" << *source;
        return KioskMediaImportResult::error(QStringLiteral("Impossible de copier ce média dans le dossier de l'application."));
    }
    KioskMediaImportResult result;
    result.path = target;
    // Judged on the stored copy, whose name carries the cleaned lower-case extension.
    if (isAnimatedMediaPath(target)) {
        result.mediaType = QStringLiteral("animatedVideo");
        result.message = QStringLiteral("Vidéo légère animée importée (lecture fluide sans latence).");
    } else {
        result.message = QStringLiteral("Photo HD importée pour le diaporama.");
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Media inspection

bool KioskMediaService::isAnimatedMediaPath(const QString& path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return false;
    const QString lower = trimmed.toLower();
    // A GIF counts as animated by its name alone; a WebP may be still or animated, so its content
    // has to be read.
    if (lower.endsWith(QLatin1String(".gif")))
        return true;
    if (!lower.endsWith(QLatin1String(".webp")))
        return false;
    if (lower.startsWith(QLatin1String("http://")) || lower.startsWith(QLatin1String("https://")) || lower.startsWith(QLatin1String("assets/")))
        return false;
    QFile file(trimmed);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    // At most 128 bytes are read, so the check costs the same for a large file as for a small one.
    return _bytesContainAnimatedWebpChunk(file.read(128));
}

bool KioskMediaService::_bytesContainAnimatedWebpChunk(const QByteArray& bytes)
{
    return AnimatedMediaDetector::hasAnimatedWebpHeader(bytes);
}

std::optional<KioskMediaDimensions> KioskMediaService::probeImageDimensions(const QString& path)
{
    const QString trimmed = path.trimmed();
    const QString lower = trimmed.toLower();
    if (trimmed.isEmpty() || lower.startsWith(QLatin1String("http://")) || lower.startsWith(QLatin1String("https://"))
        || lower.startsWith(QLatin1String("assets/")))
        return std::nullopt;
    const QString local = lower.startsWith(QLatin1String("file://")) ? QUrl(trimmed).toLocalFile() : trimmed;
    const QFileInfo info(local);
    if (!info.isFile() || info.size() <= 0)
        return std::nullopt;
    // Only the header is read: the decoder reports the size without decoding any pixel.
    QImageReader reader(local);
    // Goes by the content, so a JPEG named .png is still measured.
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() <= 0 || size.height() <= 0)
        return std::nullopt;
    return KioskMediaDimensions { size.width(), size.height() };
}
