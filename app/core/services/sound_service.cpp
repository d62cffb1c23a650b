/*
 * Generates five short sounds as WAV files and plays them on request. init() runs at the latest on
 * the first play: it writes the files whose content differs from the generated bytes and makes one
 * player per sound. Playback goes through the host's audio channel when that has a handler,
 * otherwise through a QSoundEffect, and an external program takes over when neither can play. The
 * settings are tested before a request reaches this path, and a test run makes no sound.
 */
#include "sound_service.h"

#include <cmath>

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QProcess>
#include <QSaveFile>
#include <QSoundEffect>
#include <QUrl>

#include "core/platform/platform_channels.h"

namespace {

constexpr int sampleRate = 22050;
constexpr double pi = 3.14159265358979323846;

// One stretch of sound; the pitch moves in a straight line from startHz to endHz, and equal values
// hold it steady.
struct Tone {
    double startHz;
    double endHz;
    int milliseconds;
};

// 16-bit mono PCM, each tone faded in and out over a few milliseconds so it does not crack.
QByteArray pcmOf(std::initializer_list<Tone> tones, double volume)
{
    QByteArray samples;
    for (const Tone& tone : tones) {
        // Integer division drops the fraction: 18 ms gives 396 samples.
        const int count = sampleRate * tone.milliseconds / 1000;
        // The cap is 88 samples, about 4 ms, and a quarter of a very short tone. With fewer than 4
        // samples the fade is 0, and neither branch that divides by it is entered.
        const int fade = std::min(count / 4, sampleRate * 4 / 1000);
        double phase = 0;
        for (int i = 0; i < count; ++i) {
            const double hz = tone.startHz + (tone.endHz - tone.startHz) * i / count;
            // Summing the phase step by step keeps the wave continuous while the pitch slides;
            // computing it from the current pitch and time would distort a sweep.
            phase += 2 * pi * hz / sampleRate;
            double envelope = 1.0;
            if (i < fade)
                envelope = double(i) / fade;
            else if (i >= count - fade)
                envelope = double(count - 1 - i) / fade;
            // With a volume of at most 1 the result fits 16 bits; 0.5 peaks near 16384. The low
            // byte goes first, as WAV requires.
            const auto value = qint16(std::lround(std::sin(phase) * envelope * volume * 32767));
            samples.append(char(value & 0xff));
            samples.append(char((value >> 8) & 0xff));
        }
    }
    return samples;
}

// Writes the lowest byte first: the value 16 in 4 bytes becomes 16, 0, 0, 0.
void appendLe(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

QByteArray wavOf(const QByteArray& pcm)
{
    QByteArray wav("RIFF");
    // The RIFF size leaves out its own first 8 bytes, so a 44-byte header counts as 36. The 80 ms
    // beep has 1764 samples, 3528 bytes of PCM, and gives 3564 here.
    appendLe(wav, quint32(36 + pcm.size()), 4);
    wav += "WAVEfmt ";
    appendLe(wav, 16, 4);
    appendLe(wav, 1, 2);               // PCM
    appendLe(wav, 1, 2);               // mono
    appendLe(wav, sampleRate, 4);
    appendLe(wav, sampleRate * 2, 4);  // byte rate
    appendLe(wav, 2, 2);               // block align
    appendLe(wav, 16, 2);              // bits per sample
    wav += "data";
    appendLe(wav, quint32(pcm.size()), 4);
    wav += pcm;
    return wav;
}

// These names form the file names and identify the player to the host channel, so renaming one
// affects both.
const char* playerName(SoundService::Sound sound)
{
    switch (sound) {
    case SoundService::Sound::beep: return "beep";
    case SoundService::Sound::success: return "success";
    case SoundService::Sound::error: return "error";
    case SoundService::Sound::click: return "click";
    case SoundService::Sound::deleteSound: return "delete";
    }
    return "beep";
}

const QString& audioChannel()
{
    static const QString name = QString::fromLatin1(PlatformChannelNames::audio);
    return name;
}

// init() and writeAssets() walk this list. A new sound must be added here, in playerName() and in
// assetContent(), or it gets no file and no player.
constexpr std::array<SoundService::Sound, 5> allSounds = {SoundService::Sound::beep, SoundService::Sound::click,
                                                          SoundService::Sound::success, SoundService::Sound::error,
                                                          SoundService::Sound::deleteSound};

} // namespace

struct SoundService::Player {
    std::unique_ptr<QSoundEffect> effect;  // null when the host's audio channel plays
    bool pendingPlay = false;              // asked to play while the file was still loading
};

SoundService& SoundService::instance()
{
    static SoundService service(PlatformChannels::instance());
    return service;
}

SoundService::SoundService(PlatformChannels& channels, SoundServiceConfig config)
    : _channels(channels)
    , _config(std::move(config))
{
}

// Defined here because deleting the players needs the full Player type, which only this file has.
SoundService::~SoundService() = default;

void SoundService::setSettings(const SoundSettings& settings)
{
    _config.settings = settings;
    // Beep, success, error and delete test only enabled, so the master switch must be copied into
    // it.
    enabled = settings.soundsMaster;
}

PlatformChannels& SoundService::channels() const
{
    return _channels;
}

bool SoundService::_isTestEnvironment() const
{
    return _config.testRun;
}

QString SoundService::fileName(Sound sound)
{
    return QStringLiteral("pos_%1.wav").arg(QString::fromLatin1(playerName(sound)));
}

QByteArray SoundService::assetContent(Sound sound)
{
    switch (sound) {
    case Sound::beep: return wavOf(pcmOf({{1000, 1000, 80}}, 0.5));
    case Sound::success: return wavOf(pcmOf({{880, 880, 90}, {1320, 1320, 120}}, 0.45));
    case Sound::error: return wavOf(pcmOf({{330, 330, 130}, {220, 220, 200}}, 0.55));
    case Sound::click: return wavOf(pcmOf({{2200, 1800, 18}}, 0.35));
    case Sound::deleteSound: return wavOf(pcmOf({{700, 300, 160}}, 0.45));
    }
    return {};
}

QString SoundService::assetFolder() const
{
    QString root = _config.assetRoot;
    if (root.isEmpty()) {
        // Without a configured root the host is asked for its support folder. If that fails too,
        // the empty result makes writeAssets() fail.
        const PlatformReply reply = channels().call(QString::fromLatin1(PlatformChannelNames::pathProvider),
                                                    QStringLiteral("getApplicationSupportDirectory"));
        if (reply.isSuccess())
            root = reply.value.toString();
    }
    if (root.isEmpty())
        return {};
    return root + QStringLiteral("/assets/sounds");
}

QString SoundService::assetPath(Sound sound) const
{
    if (_assetFolder.isEmpty())
        return {};
    return _assetFolder + QLatin1Char('/') + fileName(sound);
}

bool SoundService::writeAssets()
{
    // Set before the loop because assetPath() builds on it. It stays set when writing fails, so
    // the warning and the fallback search can still use it.
    _assetFolder = assetFolder();
    if (_assetFolder.isEmpty() || !QDir().mkpath(_assetFolder))
        return false;
    for (Sound sound : allSounds) {
        const QByteArray content = assetContent(sound);
        QFile existing(assetPath(sound));
        // Identical files are left alone, while a changed tone definition reaches the disk at the
        // next init().
        if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content)
            continue;
        // QSaveFile puts the new content in place only at commit(), so a failed write leaves the
        // previous file whole.
        QSaveFile file(assetPath(sound));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
            return false;
    }
    return true;
}

void SoundService::init()
{
    // A failed init() returns before the flag is set, so the next play tries again.
    if (_initialized || _isTestEnvironment())
        return;
    if (!writeAssets()) {
        qWarning().noquote() << "SoundService init error: cannot write the sound files in" << _assetFolder;
        return;
    }
    _useChannel = channels().hasHandler(audioChannel());
    for (Sound sound : allSounds) {
        auto player = std::make_unique<Player>();
        if (!_useChannel) {
            player->effect = std::make_unique<QSoundEffect>();
            // The file loads in the background: a sound asked for before it turns out unplayable
            // still sounds through the system player.
            QSoundEffect* effect = player->effect.get();
            Player* raw = player.get();
            // The effect is also the context object, so the connection ends with it, and raw stays
            // valid because that Player owns the effect.
            QObject::connect(effect, &QSoundEffect::statusChanged, effect, [this, effect, raw, sound]() {
                if (effect->status() == QSoundEffect::Error && raw->pendingPlay) {
                    raw->pendingPlay = false;
                    _nativeFallback(fileName(sound));
                } else if (effect->status() == QSoundEffect::Ready) {
                    // The effect can now sound by itself; clearing the flag keeps a later error
                    // from starting the fallback for an old request.
                    raw->pendingPlay = false;
                }
            });
            // Set after the connection so that no status change is missed.
            effect->setSource(QUrl::fromLocalFile(assetPath(sound)));
        }
        _players[size_t(sound)] = std::move(player);
    }
    _initialized = true;
}

bool SoundService::shouldPlayClick(bool ignoreNavigationFlag) const
{
    // The navigation setting can be bypassed by the argument, but the master switch cannot.
    return enabled && _config.settings.soundsMaster && (ignoreNavigationFlag || _config.settings.soundNavigation);
}

void SoundService::playBeep()
{
    if (enabled)
        play(Sound::beep, "click");
}

void SoundService::playSuccess()
{
    if (enabled)
        play(Sound::success, nullptr);
}

void SoundService::playError()
{
    if (enabled)
        play(Sound::error, "alert");
}

void SoundService::playClick(bool ignoreNavigationFlag)
{
    if (shouldPlayClick(ignoreNavigationFlag))
        play(Sound::click, "click");
}

void SoundService::playDelete()
{
    if (enabled)
        play(Sound::deleteSound, nullptr);
}

// The optional system sound is requested in addition to the service's own sound, not instead of
// it. The file goes to the fallback program only when playOnPlayer() returns false.
void SoundService::play(Sound sound, const char* systemSound)
{
    if (_isTestEnvironment())
        return;
    if (systemSound)
        playSystemSound(systemSound);
    init();
    if (!playOnPlayer(sound))
        _nativeFallback(fileName(sound));
}

bool SoundService::playOnPlayer(Sound sound)
{
    // Null when init() failed, which sends the request to the fallback.
    Player* player = _players[size_t(sound)].get();
    if (!player)
        return false;
    if (_useChannel) {
        const PlatformReply reply = channels().call(
            audioChannel(), QStringLiteral("play"),
            {{QStringLiteral("player"), QString::fromLatin1(playerName(sound))}, {QStringLiteral("path"), assetPath(sound)}});
        return reply.isSuccess();
    }
    // Without an output device the effect stays silent; the system player may still reach one.
    if (!player->effect || player->effect->status() == QSoundEffect::Error || QMediaDevices::audioOutputs().isEmpty())
        return false;
    // Marks a request made during loading, so the status handler can hand it to the fallback if
    // the file turns out unplayable.
    player->pendingPlay = player->effect->status() != QSoundEffect::Ready;
    // Stopping first makes quick repeats start from the beginning.
    player->effect->stop();
    player->effect->play();
    return true;
}

void SoundService::playSystemSound(const char* sound)
{
    const PlatformReply reply =
        channels().call(audioChannel(), QStringLiteral("systemSound"), {{QStringLiteral("sound"), QString::fromLatin1(sound)}});
    // Without the host, the alert is the toolkit's bell; the desktop has no standard click.
    if (reply.isNotImplemented() && qstrcmp(sound, "alert") == 0)
        QApplication::beep();
}

void SoundService::_nativeFallback(const QString& name)
{
    if (_isTestEnvironment())
        return;
    const QString relative = QStringLiteral("assets/sounds/") + name;
    const QString executableDir = QCoreApplication::applicationDirPath();
    // Order matters, as the first existing file wins: working directory, shell directory,
    // installed share folder, program folder, and last the generated files. If none exists,
    // nothing plays.
    QStringList candidates{
        QDir::current().absoluteFilePath(relative),
        qEnvironmentVariable("PWD") + QLatin1Char('/') + relative,
        executableDir + QStringLiteral("/../share/kavri_pos/") + relative,
        executableDir + QLatin1Char('/') + relative,
    };
    if (!_assetFolder.isEmpty())
        candidates << _assetFolder + QLatin1Char('/') + name;
    for (const QString& candidate : std::as_const(candidates)) {
        if (!QFileInfo(candidate).isFile())
            continue;
        // The program runs detached, so the caller does not wait for the sound to end. The
        // argument list is copied, which keeps the file name out of the stored configuration.
        QProcess::startDetached(_config.fallbackProgram, QStringList(_config.fallbackArguments) << candidate);
        return;
    }
}
