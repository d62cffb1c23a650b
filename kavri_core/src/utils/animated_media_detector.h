#pragma once

#include <QByteArray>
#include <QString>

// Tells an animated banner (GIF, animated WebP) from a still picture.
class AnimatedMediaDetector {
public:
    AnimatedMediaDetector() = delete;

    // Every GIF counts as animated. A web or bundled WebP is judged by its name ("anim",
    // "video", "clip"), never downloaded; a local WebP by its first 512 bytes, read
    // synchronously. A missing or unreadable file is not animated.
    static bool isAnimatedMediaPath(const QString& path);

    // "RIFF", four size bytes, "WEBP", then "ANIM" or "ANMF" anywhere from byte 12 on.
    static bool hasAnimatedWebpHeader(const QByteArray& bytes);
};
