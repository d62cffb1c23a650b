/*
 * Drives the sound service through a PlatformChannels object whose audio host is a recorder, so a
 * test reads back which system sounds and players were asked for and in what order. When the
 * recorder refuses to play, the service is expected to run an external program instead, and a
 * small shell script in the temporary folder writes down the file that program received. Assets
 * are written below the same folder, which lets tests inspect them or block their creation. The
 * fixture registers the channels before a test builds its service.
 */
#include <gtest/gtest.h>

#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QTest>

#include "core/platform/platform_channels.h"
#include "core/services/sound_service.h"

namespace {

// The host's audio service as the sound service sees it: it records every call and can refuse
// to play, as a host without a working sound device does.
class RecordingAudio : public PlatformChannelHandler {
public:
    // Both kinds of call land in one list, so the order between a system sound and the player
    // after it can be compared. For instance, an error sound gives "system:alert" and then
    // "play:error". An unknown method gets notImplemented and leaves no trace in the lists.
    PlatformReply handle(const QString& method, const QVariantMap& arguments) override
    {
        if (method == QLatin1String("systemSound")) {
            calls << QStringLiteral("system:") + arguments.value(QStringLiteral("sound")).toString();
            return PlatformReply::ok(true);
        }
        if (method == QLatin1String("play")) {
            calls << QStringLiteral("play:") + arguments.value(QStringLiteral("player")).toString();
            // The call and its path are stored before the refusal is decided, so a refused play
            // still shows in both lists.
            paths << arguments.value(QStringLiteral("path")).toString();
            if (refusePlay)
                return PlatformReply::error(QStringLiteral("NO_DEVICE"), QStringLiteral("no device"));
            return PlatformReply::ok(true);
        }
        return PlatformReply::notImplemented();
    }
    QStringList calls;
    QStringList paths;
    // Read at the moment of a play call, so a test may set it after the recorder has been
    // registered.
    bool refusePlay = false;
};

class SoundServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        channels.registerAppDefaults();
        channels.registerHost(QString::fromLatin1(PlatformChannelNames::audio), &audio);
        // A stand-in for the system player: it records the file it was asked to play.
        playerScript = folder.path() + QStringLiteral("/player.sh");
        playedFile = folder.path() + QStringLiteral("/played.txt");
        QFile script(playerScript);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The loop leaves the last argument in $last, because a player gets the sound file after
        // its options: called with "-q a.wav" the script writes "a.wav". The >> adds a line per
        // run, so a second start would be visible in the file.
        script.write("#!/bin/sh\nfor last; do :; done\necho \"$last\" >> \"$PLAYED\"\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The script learns its output file from the environment, which a child process inherits
        // from this one.
        qputenv("PLAYED", playedFile.toUtf8());
    }

    // The asset root is named here but not created: the service has to make it, and two tests
    // depend on its absence at the start.
    SoundServiceConfig config(bool testRun = false)
    {
        SoundServiceConfig result;
        result.testRun = testRun;
        result.assetRoot = folder.path() + QStringLiteral("/support");
        result.fallbackProgram = playerScript;
        result.fallbackArguments = {};
        return result;
    }

    QTemporaryDir folder;
    PlatformChannels channels;
    RecordingAudio audio;
    QString playerScript;
    QString playedFile;
};

TEST_F(SoundServiceTest, EachSoundPlaysItsOwnAssetAfterItsSystemSound)
{
    SoundService service(channels, config());
    service.playBeep();
    service.playSuccess();
    service.playError();
    service.playDelete();
    service.playClick(true);
    // Beep and error are preceded by a system sound, click and alert respectively, while success
    // and delete go straight to their player.
    EXPECT_EQ(audio.calls, QStringList({"system:click", "play:beep", "play:success", "system:alert", "play:error",
                                        "play:delete", "system:click", "play:click"}));
    const QString sounds = folder.path() + QStringLiteral("/support/assets/sounds/");
    EXPECT_EQ(audio.paths, QStringList({sounds + "pos_beep.wav", sounds + "pos_success.wav", sounds + "pos_error.wav",
                                        sounds + "pos_delete.wav", sounds + "pos_click.wav"}));
    for (const QString& path : std::as_const(audio.paths)) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray wav = file.readAll();
        // A WAV file starts with "RIFF", then four bytes of size, then "WAVEfmt ", hence the eight
        // bytes compared from offset 8. The size is skipped.
        EXPECT_TRUE(wav.startsWith("RIFF") && wav.mid(8, 8) == "WAVEfmt ") << path.toStdString();
        EXPECT_GT(wav.size(), 500);
        EXPECT_LT(wav.size(), 20000);
    }
}

TEST_F(SoundServiceTest, MasterSwitchOffSilencesEverythingIncludingSystemSounds)
{
    SoundService service(channels, config());
    // The second switch stays on, so the silence can come from the first one alone.
    service.setSettings(SoundSettings{false, true});
    EXPECT_FALSE(service.enabled);
    service.playBeep();
    service.playSuccess();
    service.playError();
    service.playDelete();
    // Passing true skips the navigation switch, yet the master switch still wins.
    service.playClick(true);
    EXPECT_TRUE(audio.calls.isEmpty());
}

TEST_F(SoundServiceTest, ClickFollowsTheNavigationSwitchUnlessIgnored)
{
    SoundService service(channels, config());
    // With no settings given, the navigation switch is off, so a plain click is silent and only
    // the ignoring form may sound.
    EXPECT_FALSE(service.shouldPlayClick(false));
    EXPECT_TRUE(service.shouldPlayClick(true));
    service.playClick();
    EXPECT_TRUE(audio.calls.isEmpty());
    service.setSettings(SoundSettings{true, true});
    EXPECT_TRUE(service.shouldPlayClick(false));
    service.enabled = false;
    EXPECT_FALSE(service.shouldPlayClick(true));
}

TEST_F(SoundServiceTest, RepeatedBeepsRestartTheSamePlayer)
{
    SoundService service(channels, config());
    service.playBeep();
    service.playBeep();
    EXPECT_EQ(audio.calls.count(QStringLiteral("play:beep")), 2);
    EXPECT_TRUE(service.isInitialized());
}

TEST_F(SoundServiceTest, RefusedPlayerFallsBackToTheSystemPlayerAfterTheAlert)
{
    audio.refusePlay = true;
    SoundService service(channels, config());
    service.playError();
    EXPECT_EQ(audio.calls, QStringList({"system:alert", "play:error"}));
    // The script runs in its own process, so its file appears some time after playError has
    // returned.
    KAVRI_WAIT_TRUE(QFile::exists(playedFile), 5000);
    QFile played(playedFile);
    ASSERT_TRUE(played.open(QIODevice::ReadOnly));
    EXPECT_EQ(played.readAll().trimmed(), (folder.path() + QStringLiteral("/support/assets/sounds/pos_error.wav")).toUtf8());
}

TEST_F(SoundServiceTest, WithoutTheHostTheSoundPlaysInProcess)
{
    PlatformChannels withoutAudio;
    withoutAudio.registerAppDefaults();
    SoundServiceConfig configuration = config();
    SoundService service(withoutAudio, configuration);
    service.playDelete();
    EXPECT_TRUE(service.isInitialized());
    EXPECT_TRUE(audio.calls.isEmpty());
    // The result depends on the machine: without an audio output the sound can't play in process
    // and the script must receive it, otherwise the effect itself plays and leaves nothing to
    // compare.
    if (QMediaDevices::audioOutputs().isEmpty()) {
        KAVRI_WAIT_TRUE(QFile::exists(playedFile), 5000);
        QFile played(playedFile);
        ASSERT_TRUE(played.open(QIODevice::ReadOnly));
        EXPECT_TRUE(played.readAll().trimmed().endsWith("/pos_delete.wav"));
    } else {
        QTest::qWait(200);  // the effect plays on its own; nothing waits for it
    }
}

TEST_F(SoundServiceTest, TestRunCreatesNoPlayerAndStartsNoProcess)
{
    // Were a play attempted despite the test run, this refusal would lead on to the script, so the
    // last check below covers that path too.
    audio.refusePlay = true;
    SoundService service(channels, config(true));
    service.init();
    service.playBeep();
    service.playError();
    service.playClick(true);
    EXPECT_FALSE(service.isInitialized());
    EXPECT_TRUE(audio.calls.isEmpty());
    EXPECT_FALSE(QDir(folder.path() + QStringLiteral("/support")).exists());
    QTest::qWait(200);
    EXPECT_FALSE(QFile::exists(playedFile));
}

TEST_F(SoundServiceTest, UnwritableAssetFolderLeavesInitToRetry)
{
    // A plain file under the name of the asset folder makes creating that folder fail, whatever
    // rights the user running the test has.
    QFile blocker(folder.path() + QStringLiteral("/support"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SoundService service(channels, config());
    service.init();
    EXPECT_FALSE(service.isInitialized());
    service.playBeep();  // the system click still sounds; there is no asset to fall back on
    EXPECT_EQ(audio.calls, QStringList({"system:click"}));
    ASSERT_TRUE(QFile::remove(blocker.fileName()));
    // No second init call is made: the beep itself repeats the set-up that failed before, now that
    // the name is free.
    service.playBeep();
    EXPECT_TRUE(service.isInitialized());
    EXPECT_EQ(audio.calls.last(), QStringLiteral("play:beep"));
}

} // namespace
