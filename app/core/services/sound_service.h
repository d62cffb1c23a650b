#pragma once

#include <array>
#include <memory>

#include <QString>
#include <QStringList>

class PlatformChannels;
class QSoundEffect;

// The sound switches of the settings store, with their defaults.
struct SoundSettings {
    static constexpr char soundsMasterKey[] = "pos_sound_effects";
    static constexpr char soundNavigationKey[] = "pos_sound_navigation";

    bool soundsMaster = true;      // pos_sound_effects
    bool soundNavigation = false;  // pos_sound_navigation
};

// Where the service finds its players, assets and fallback program. The defaults are the
// running program's; tests point them at a registry and folders of their own.
struct SoundServiceConfig {
    SoundSettings settings;
    // Sounds stay silent under the test-run flag; a test that exercises them clears it.
    bool testRun = qEnvironmentVariableIsSet("KAVRI_TEST_RUN");
    // Folder receiving assets/sounds/*.wav; empty means the application-support folder.
    QString assetRoot;
    // The system's command-line player, given the sound file as its last argument.
    QString fallbackProgram = QStringLiteral("aplay");
    QStringList fallbackArguments = {QStringLiteral("-q")};
};

// Short audible feedback of the till. Every sound is played on its own player: the host's audio
// channel when it answers one, else an in-process QSoundEffect; when that cannot play, the system's
// command-line player. The five sounds are small WAV files written by the program itself into
// <asset root>/assets/sounds at first use.
//
// Audio channel (host side), as this service calls it:
//   "play"        {player: "beep"|"success"|"error"|"click"|"delete", path}  restarts that player
//   "systemSound" {sound: "click"|"alert"}
//
// UI thread only. Nothing waits for a sound.
class SoundService {
public:
    enum class Sound { beep, success, error, click, deleteSound };

    static SoundService& instance();

    // `channels`: the registry whose "com.kavri.pos/audio" channel plays the sounds; it must
    // outlive the service.
    explicit SoundService(PlatformChannels& channels, SoundServiceConfig config = SoundServiceConfig());
    ~SoundService();
    SoundService(const SoundService&) = delete;
    SoundService& operator=(const SoundService&) = delete;

    // Master switch, set by the settings store from pos_sound_effects.
    bool enabled = true;
    void setSettings(const SoundSettings& settings);

    void init();
    bool isInitialized() const { return _initialized; }

    void playBeep();
    void playSuccess();
    void playError();
    void playClick(bool ignoreNavigationFlag = false);
    void playDelete();

    bool shouldPlayClick(bool ignoreNavigationFlag) const;

    // The asset's file name ("pos_error.wav"), its path once written, and its WAV content.
    static QString fileName(Sound sound);
    QString assetPath(Sound sound) const;
    static QByteArray assetContent(Sound sound);

private:
    struct Player;

    void play(Sound sound, const char* systemSound);
    bool playOnPlayer(Sound sound);
    void playSystemSound(const char* sound);
    void _nativeFallback(const QString& fileName);
    bool _isTestEnvironment() const;
    PlatformChannels& channels() const;
    QString assetFolder() const;
    bool writeAssets();

    PlatformChannels& _channels;
    SoundServiceConfig _config;
    bool _initialized = false;
    bool _useChannel = false;
    QString _assetFolder;
    std::array<std::unique_ptr<Player>, 5> _players;
};
