/*
 * Decides from the name first and opens a file only for a local WebP, whose first bytes are then
 * searched for animation tags. Any doubt, such as an unknown extension or a file that cannot be
 * opened, ends in "not animated".
 */
#include "animated_media_detector.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr qint64 kHeaderBytes = 512;

} // namespace

bool AnimatedMediaDetector::isAnimatedMediaPath(const QString& path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return false;
    const QString lower = trimmed.toLower();
    // The ".gif?" form covers addresses with a query after the file name, as in "banner.gif?v=2".
    if (lower.endsWith(QLatin1String(".gif")) || lower.contains(QLatin1String(".gif?")))
        return true;
    if (!lower.endsWith(QLatin1String(".webp")) && !lower.contains(QLatin1String(".webp?")))
        return false;
    // The words are sought in the whole path, folders included: "assets/clips/a.webp" counts as
    // animated.
    if (trimmed.startsWith(QLatin1String("http://")) || trimmed.startsWith(QLatin1String("https://"))
        || trimmed.startsWith(QLatin1String("assets/")))
        return lower.contains(QLatin1String("anim")) || lower.contains(QLatin1String("video"))
               || lower.contains(QLatin1String("clip"));
    if (!QFileInfo::exists(trimmed))
        return false;
    QFile file(trimmed);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(kHeaderBytes);
    file.close();
    return hasAnimatedWebpHeader(head);
}

bool AnimatedMediaDetector::hasAnimatedWebpHeader(const QByteArray& bytes)
{
    // Twelve bytes of file header plus one four-byte tag; anything shorter cannot hold a match.
    if (bytes.size() < 16)
        return false;
    if (!bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WEBP")
        return false;
    // Tries each byte position instead of following chunk sizes. With 16 bytes, offset 12 is the
    // only one tried.
    for (qsizetype offset = 12; offset <= bytes.size() - 4; ++offset) {
        const QByteArray four = bytes.mid(offset, 4);
        if (four == "ANIM" || four == "ANMF")
            return true;
    }
    return false;
}
