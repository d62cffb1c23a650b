#pragma once

// The platform services the host offers App through named channels, besides the three it shares
// with App's own defaults (preferences, package information and window control, which live in
// app/core/platform as header-only handlers). Each answers unknown methods with not-implemented.

#include "platform_channel.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class QAudioOutput;
class QMediaPlayer;
class QWidget;

// "com.kavri.pos/audio"
//   "play" {player?: name, path: text, volume?: 0…1} -> true; a relative path is an asset below
//          <executable folder>/assets or ./assets; "NOT_FOUND" when no such file;
//          "NO_AUDIO_OUTPUT" when the machine has no audio output (nothing is created then)
//   "stop"                            -> true (every player)
//   "systemSound" {sound: "click" or "alert"} -> true; an alert rings the bell
class AudioPlaybackService : public PlatformChannelHandler {
public:
    AudioPlaybackService();
    ~AudioPlaybackService() override;
    PlatformReply handle(const QString& method, const QVariantMap& arguments) override;

    static QString resolveAsset(const QString& path);
    static bool hasAudioOutput();

private:
    struct Player {
        std::unique_ptr<QAudioOutput> output;
        std::unique_ptr<QMediaPlayer> player;
    };
    // One player per name, so a short click never cuts an alert that is still playing.
    std::map<QString, Player> _players;
};

// "com.kavri.pos/file_selector"; every method answers the chosen path, or null when cancelled.
//   "openFile"         {initialDirectory?, confirmButtonText?, acceptedTypeGroups?: [{label, extensions}]}
//   "getSavePath"      {initialDirectory?, suggestedName?, acceptedTypeGroups?}
//   "getDirectoryPath" {initialDirectory?, confirmButtonText?}
class FileDialogService : public PlatformChannelHandler {
public:
    explicit FileDialogService(QWidget* parentWindow);
    PlatformReply handle(const QString& method, const QVariantMap& arguments) override;

    // The dialog filter text of the accepted type groups ("Images (*.png *.jpg)"); extensions
    // keep their letters and digits only.
    static QString filterText(const QVariant& typeGroups);

private:
    QPointer<QWidget> _parentWindow;
};

// "com.kavri.pos/printing", through the system print queue (CUPS lp and lpstat).
//   "listPrinters"      -> [{name, isDefault}]
//   "getDefaultPrinter" -> name, or null when there is none
//   "printPdf" {path, printer?, jobName?, copies?} -> true; "NOT_FOUND", "PRINT_FAILED"
class SystemPrintingService : public PlatformChannelHandler {
public:
    explicit SystemPrintingService(const QString& lpProgram = QStringLiteral("lp"),
                                   const QString& lpstatProgram = QStringLiteral("lpstat"));
    PlatformReply handle(const QString& method, const QVariantMap& arguments) override;

    static constexpr int timeoutMs = 15000;

private:
    struct Output {
        bool ok = false;
        QString out;
        QString err;
    };
    Output run(const QString& program, const QStringList& arguments) const;
    QString defaultPrinter() const;

    QString _lp;
    QString _lpstat;
};

// "com.kavri.pos/screen_retriever"
//   "getPrimaryDisplay" -> {id, name, size: {width, height}, visiblePosition: {dx, dy},
//                           visibleSize: {width, height}, scaleFactor}
//   "getAllDisplays"    -> {displays: [display, ...]}
class ScreenInformationService : public PlatformChannelHandler {
public:
    PlatformReply handle(const QString& method, const QVariantMap& arguments) override;
};
