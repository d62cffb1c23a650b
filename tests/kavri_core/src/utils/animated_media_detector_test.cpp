/*
 * Checks how animated images are recognised, by name for web addresses and bundled assets, and by
 * content for local WebP files. The helpers build small WebP headers and put them in a temporary
 * folder, so the path test runs against real files while the header test passes the same kind of
 * bytes directly. An animation marker counts from byte 12 onwards and, for files, within the first
 * 512 bytes.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "utils/animated_media_detector.h"

namespace {

// Lays out the twelve bytes that open a WebP file: "RIFF", four size bytes, "WEBP". The argument
// therefore starts at byte 12. The size bytes are filler and do not match the real length.
QByteArray webpHeader(const QByteArray& afterWebp)
{
    return QByteArray("RIFF") + QByteArray(4, '\x10') + QByteArray("WEBP") + afterWebp;
}

// The file is closed when the QFile goes out of scope, so the bytes are on disk before the caller
// uses the path. EXPECT is used since ASSERT cannot return from a function that has a result.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

} // namespace

TEST(AnimatedMediaDetector, ByName)
{
    // For a WebP web address a hint anywhere in the text is enough, even in the query, as
    // "?v=video" shows. A PNG or JPEG stays false whatever its name says, and a missing local WebP
    // is false despite "anim".
    const struct { QString path; bool expected; } cases[] = {
        {"", false},
        {"   ", false},
        {"/banners/promo.GIF", true},
        {"https://cdn.example/promo.gif?w=300", true},
        {"  https://cdn.example/anim-promo.webp  ", true},
        {"https://cdn.example/promo.webp?v=video", true},
        {"assets/clip_burger.webp", true},
        {"https://cdn.example/promo.webp", false},
        {"HTTPS://cdn.example/anim.webp", false}, // not a web address in this spelling: a local file that is missing
        {"/banners/anim.png", false},
        {"/banners/anim.jpeg", false},
        {"/nowhere/anim.webp", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnimatedMediaDetector::isAnimatedMediaPath(c.path), c.expected) << c.path.toStdString();
}

TEST(AnimatedMediaDetector, LocalWebpByItsFirstBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The marker sits at byte 26, after the twelve header bytes, the chunk name and ten zeros.
    const QString animated = writeFile(dir, "a.webp", webpHeader("VP8X" + QByteArray(10, '\0') + "ANIM" + QByteArray(600, 'x')));
    const QString frame = writeFile(dir, "f.WEBP", webpHeader(QByteArray(20, '\0') + "ANMF"));
    const QString still = writeFile(dir, "s.webp", webpHeader("VP8 " + QByteArray(100, '\0')));
    // Here the marker starts at byte 612.
    const QString late = writeFile(dir, "late.webp", webpHeader(QByteArray(600, '\0') + "ANIM"));
    EXPECT_TRUE(AnimatedMediaDetector::isAnimatedMediaPath(animated));
    EXPECT_TRUE(AnimatedMediaDetector::isAnimatedMediaPath(" " + frame));
    EXPECT_FALSE(AnimatedMediaDetector::isAnimatedMediaPath(still));
    EXPECT_FALSE(AnimatedMediaDetector::isAnimatedMediaPath(late)); // beyond the first 512 bytes
    EXPECT_FALSE(AnimatedMediaDetector::isAnimatedMediaPath(dir.filePath("missing.webp")));
    EXPECT_FALSE(AnimatedMediaDetector::isAnimatedMediaPath(dir.path() + "/")); // a folder
}

TEST(AnimatedMediaDetector, WebpHeader)
{
    EXPECT_FALSE(AnimatedMediaDetector::hasAnimatedWebpHeader(QByteArray("RIFF") + QByteArray(11, 'A')));
    // Sixteen bytes, the twelve of the header plus one marker, are the shortest input that can
    // match; the next case is one byte short.
    EXPECT_TRUE(AnimatedMediaDetector::hasAnimatedWebpHeader(webpHeader("ANIM")));
    EXPECT_FALSE(AnimatedMediaDetector::hasAnimatedWebpHeader(webpHeader("ANI")));
    EXPECT_FALSE(AnimatedMediaDetector::hasAnimatedWebpHeader(QByteArray("RIFX") + QByteArray(4, 0) + "WEBPANIM"));
    EXPECT_FALSE(AnimatedMediaDetector::hasAnimatedWebpHeader(QByteArray("RIFF") + QByteArray(4, 0) + "WAVEANIM"));
    // The marker starts at byte 19, so the scan has to try each offset and not step by four.
    EXPECT_TRUE(AnimatedMediaDetector::hasAnimatedWebpHeader(webpHeader("xxxxxxxANMF")));
    // "ANIM" inside the size bytes does not count: the scan starts at byte 12
    EXPECT_FALSE(AnimatedMediaDetector::hasAnimatedWebpHeader(QByteArray("RIFFANIMWEBP") + QByteArray(8, 0)));
}
