/*
 * Answers three kinds of platform request: sound playback, file dialogs and display information.
 * Each handle() compares the method name, works out its answer and returns a PlatformReply holding
 * a value, an error code or not-implemented. The audio and dialog services read their arguments
 * from an untyped map, mostly through the helpers below. The audio service keeps its named players
 * between calls, so a later play or stop acts on the same ones.
 */
#include "host_platform_services.h"

#include <QApplication>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QRegularExpression>
#include <QScreen>
#include <QUrl>
#include <QVariantList>

namespace {

// A missing argument or one that is not text, such as the number 5, reads as empty rather than
// being converted.
QString textArgument(const QVariantMap& arguments, const char* name)
{
    const QVariant value = arguments.value(QString::fromLatin1(name));
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QVariant pathOrNull(const QString& path)
{
    return path.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(path);
}

QVariantMap sizeMap(const QSize& size)
{
    return {{QStringLiteral("width"), double(size.width())}, {QStringLiteral("height"), double(size.height())}};
}

// The screen must not be null. On a 1920 by 1080 screen with a 40 pixel bar at the top, size stays
// 1920 by 1080 while visiblePosition has dy 40 and visibleSize is 1920 by 1040.
QVariantMap displayMap(const QScreen* screen)
{
    const QRect available = screen->availableGeometry();
    return {
        {QStringLiteral("id"), screen->name()},
        {QStringLiteral("name"), screen->name()},
        {QStringLiteral("size"), sizeMap(screen->geometry().size())},
        {QStringLiteral("visiblePosition"),
         QVariantMap{{QStringLiteral("dx"), double(available.x())}, {QStringLiteral("dy"), double(available.y())}}},
        {QStringLiteral("visibleSize"), sizeMap(available.size())},
        {QStringLiteral("scaleFactor"), screen->devicePixelRatio()},
    };
}

} // namespace

// ---- Audio playback

AudioPlaybackService::AudioPlaybackService() = default;
// Defined here because the header only forward-declares the Qt media classes, and unique_ptr needs
// their full types to delete them.
AudioPlaybackService::~AudioPlaybackService() = default;

// An absolute path is returned unchanged if it names a file. With the root /opt/pos/assets,
// "../a.wav" cleans to /opt/pos/a.wav, which lacks the root prefix and is passed over. Empty text
// means nothing was found.
QString AudioPlaybackService::resolveAsset(const QString& path)
{
    if (path.isEmpty())
        return {};
    if (QFileInfo(path).isAbsolute())
        return QFileInfo(path).isFile() ? path : QString();
    const QStringList roots{QCoreApplication::applicationDirPath() + QStringLiteral("/assets"),
                            QDir::currentPath() + QStringLiteral("/assets")};
    for (const QString& root : roots) {
        const QString candidate = QDir::cleanPath(root + QLatin1Char('/') + path);
        // Assets stay below their folder, whatever the relative path says.
        if (candidate.startsWith(root + QLatin1Char('/')) && QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

bool AudioPlaybackService::hasAudioOutput()
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

PlatformReply AudioPlaybackService::handle(const QString& method, const QVariantMap& arguments)
{
    if (method == QLatin1String("stop")) {
        for (auto& entry : _players)
            entry.second.player->stop();
        return PlatformReply::ok(true);
    }
    if (method == QLatin1String("systemSound")) {
        // The desktop has a bell for alerts and no standard click.
        if (textArgument(arguments, "sound") == QLatin1String("alert"))
            QApplication::beep();
        return PlatformReply::ok(true);
    }
    if (method != QLatin1String("play"))
        return PlatformReply::notImplemented();
    // The file is checked first, so a missing file answers NOT_FOUND even on a machine with no
    // audio output.
    const QString file = resolveAsset(textArgument(arguments, "path"));
    if (file.isEmpty())
        return PlatformReply::error(QStringLiteral("NOT_FOUND"), QStringLiteral("Fichier son introuvable"));
    // Without an output (a till without speakers, a server, a remote session) a media player has
    // nothing to play on and crashes inside the media backend: the backend is never touched
    // then, and the caller falls back to the system player.
    if (!hasAudioOutput())
        return PlatformReply::error(QStringLiteral("NO_AUDIO_OUTPUT"), QStringLiteral("Aucune sortie audio disponible"));
    // Indexing creates an empty entry for a new name; plays without a name all share the entry
    // with the empty name.
    Player& entry = _players[textArgument(arguments, "player")];
    if (!entry.player) {
        entry.output = std::make_unique<QAudioOutput>();
        entry.player = std::make_unique<QMediaPlayer>();
        entry.player->setAudioOutput(entry.output.get());
    }
    const QVariant volume = arguments.value(QStringLiteral("volume"));
    // A missing volume plays at full level; 1.5 is cut to 1.0 and -0.2 is raised to 0.0.
    entry.output->setVolume(volume.canConvert<double>() && volume.isValid() ? qBound(0.0, volume.toDouble(), 1.0) : 1.0);
    // Stopping rewinds the player, so the same sound asked for twice starts again from the
    // beginning.
    entry.player->stop();
    entry.player->setSource(QUrl::fromLocalFile(file));
    entry.player->play();
    return PlatformReply::ok(true);
}

// ---- File dialogs

FileDialogService::FileDialogService(QWidget* parentWindow)
    : _parentWindow(parentWindow)
{
}

// The label "Images (web)" with the extensions ".png" and "jpg" gives "Images web (*.png *.jpg)".
// A group left with no usable extension is dropped, and several groups are joined by ";;", the
// separator Qt expects.
QString FileDialogService::filterText(const QVariant& typeGroups)
{
    static const QRegularExpression notWord(QStringLiteral("[^A-Za-z0-9]"));
    QStringList filters;
    const QVariantList groups = typeGroups.toList();
    for (const QVariant& groupValue : groups) {
        const QVariantMap group = groupValue.toMap();
        QStringList patterns;
        const QStringList extensions = group.value(QStringLiteral("extensions")).toStringList();
        for (QString extension : extensions) {
            extension.remove(notWord);
            if (!extension.isEmpty())
                patterns.append(QStringLiteral("*.") + extension);
        }
        if (patterns.isEmpty())
            continue;
        QString label = group.value(QStringLiteral("label")).toString();
        // Qt reads the patterns from the parentheses and splits filters at ";;", so these
        // characters in a label could break the filter.
        label.remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char(';'));
        if (label.trimmed().isEmpty())
            label = QStringLiteral("Fichiers");
        filters.append(QStringLiteral("%1 (%2)").arg(label.trimmed(), patterns.join(QLatin1Char(' '))));
    }
    return filters.join(QStringLiteral(";;"));
}

// The static dialogs block until the user closes them, so the reply already holds the final choice
// or the cancel.
PlatformReply FileDialogService::handle(const QString& method, const QVariantMap& arguments)
{
    const QString initialDirectory = textArgument(arguments, "initialDirectory");
    const QString filter = filterText(arguments.value(QStringLiteral("acceptedTypeGroups")));
    if (method == QLatin1String("openFile")) {
        const QString title = textArgument(arguments, "confirmButtonText");
        return PlatformReply::ok(pathOrNull(QFileDialog::getOpenFileName(
            _parentWindow, title.isEmpty() ? QStringLiteral("Ouvrir un fichier") : title, initialDirectory, filter)));
    }
    if (method == QLatin1String("getSavePath")) {
        QString start = initialDirectory;
        // Only the last part of the name is kept: "/tmp/report.pdf" suggests "report.pdf", and the
        // folder still comes from initialDirectory.
        const QString suggested = QFileInfo(textArgument(arguments, "suggestedName")).fileName();
        if (!suggested.isEmpty())
            start = start.isEmpty() ? suggested : QDir(start).filePath(suggested);
        return PlatformReply::ok(pathOrNull(
            QFileDialog::getSaveFileName(_parentWindow, QStringLiteral("Enregistrer sous"), start, filter)));
    }
    if (method == QLatin1String("getDirectoryPath")) {
        const QString title = textArgument(arguments, "confirmButtonText");
        return PlatformReply::ok(pathOrNull(QFileDialog::getExistingDirectory(
            _parentWindow, title.isEmpty() ? QStringLiteral("Choisir un dossier") : title, initialDirectory)));
    }
    return PlatformReply::notImplemented();
}

// ---- Screen information

PlatformReply ScreenInformationService::handle(const QString& method, const QVariantMap&)
{
    if (method == QLatin1String("getPrimaryDisplay")) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return PlatformReply::error(QStringLiteral("NO_SCREEN"), QStringLiteral("Aucun écran"));
        return PlatformReply::ok(displayMap(screen));
    }
    if (method == QLatin1String("getAllDisplays")) {
        QVariantList displays;
        const QList<QScreen*> screens = QGuiApplication::screens();
        for (const QScreen* screen : screens)
            displays.append(displayMap(screen));
        // With no screen this is an empty list, not an error as for the primary display.
        return PlatformReply::ok(QVariantMap{{QStringLiteral("displays"), displays}});
    }
    return PlatformReply::notImplemented();
}
