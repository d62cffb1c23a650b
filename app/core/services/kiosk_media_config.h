#pragma once

#include <QString>
#include <QStringList>

// Where the kiosk media service looks for the video converter and puts its files. Tests point
// it at stub programs and a folder of their own.
struct KioskMediaConfig {
    // Tried in this order; a bare name is looked up on the search path.
    QStringList ffmpegCandidates = { QStringLiteral("/usr/local/bin/ffmpeg"), QStringLiteral("/usr/bin/ffmpeg"),
        QStringLiteral("ffmpeg") };
    int probeTimeoutMs = 5000;
    int conversionTimeoutMs = 180000;
    // The documents folder; empty means the platform's.
    QString documentsDirectory;
};
