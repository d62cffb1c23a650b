#include <gtest/gtest.h>

#include <QFile>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QTemporaryDir>

#include "host_platform_services.h"

// A till without speakers (or a server, a remote session): the first sound must not reach the
// media backend, which crashes without an output; the caller is told to use the system player.
TEST(AudioPlaybackService, WithoutAnOutputPlayRefusesWithoutTouchingTheMediaBackend)
{
    if (!QMediaDevices::audioOutputs().isEmpty())
        GTEST_SKIP() << "this machine has an audio output";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pos_click.wav"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16));
    file.close();

    AudioPlaybackService audio;
    EXPECT_FALSE(AudioPlaybackService::hasAudioOutput());
    for (int i = 0; i < 3; ++i) {
        const PlatformReply reply = audio.handle(QStringLiteral("play"), { { QStringLiteral("player"), QStringLiteral("click") },
                                                                             { QStringLiteral("path"), path } });
        EXPECT_TRUE(reply.isError());
        EXPECT_EQ(reply.errorCode, QStringLiteral("NO_AUDIO_OUTPUT"));
    }
    EXPECT_TRUE(audio.handle(QStringLiteral("stop"), {}).isSuccess());
    EXPECT_EQ(audio.handle(QStringLiteral("play"), { { QStringLiteral("path"), dir.filePath(QStringLiteral("absent.wav")) } }).errorCode,
        QStringLiteral("NOT_FOUND"));
}
