#pragma once

#include <QByteArray>
#include <QDir>
#include <QFuture>
#include <QString>

#include <optional>

#include "core/services/kiosk_media_config.h"
#include "core/services/kiosk_media_dimensions.h"
#include "core/services/kiosk_media_import_result.h"

// Brings pictures and short videos into <documents>/kavri_pos_images (logos, backgrounds,
// product visuals) and <documents>/kavri_pos_images/kiosk_media (slides), under names of our
// own making; videos become short silent looping animated WebP files through ffmpeg when it is
// installed.
//
// Static operations without state. The pickers run on the UI thread; a slide import (which may
// convert a video for many seconds) runs on a worker through the Async forms and the QFuture
// of pickAndImportSlideMedia. Outside paths are only ever read: they are resolved to the real
// file they name and passed to ffmpeg as one argument, never through a shell.
class KioskMediaService {
public:
    static constexpr const char* kImagesFolder = "kavri_pos_images";
    static constexpr const char* kSlidesSubfolder = "kiosk_media";

    // The process-wide configuration (converter candidates, time-outs, documents folder).
    static KioskMediaConfig& config();

    // Picks a picture and stores it as <prefix>_<ms>.<ext>; the stored path, or none when
    // cancelled or failed.
    static std::optional<QString> pickAndImportImage(const QString& prefix);
    // Stores a picked picture (a path or a file:// answer) under the images folder of `config`
    // as <prefix>_<ms>.<ext>; throws with the reason when it names no readable regular file
    // (a pipe or a device is refused) or the copy fails. Any thread.
    static QString importPickedImage(const QString& picked, const QString& prefix, const KioskMediaConfig& config);
    // Picks a picture or video and imports it on a worker.
    static QFuture<KioskMediaImportResult> pickAndImportSlideMedia();
    static KioskMediaImportResult importExistingSlideFile(const QString& source);
    static QFuture<KioskMediaImportResult> importExistingSlideFileAsync(const QString& source);

    static std::optional<KioskMediaDimensions> probeImageDimensions(const QString& path);
    static bool isAnimatedMediaPath(const QString& path);
    static bool _bytesContainAnimatedWebpChunk(const QByteArray& bytes);
    static std::optional<QString> _findFfmpegExecutable();
    // <documents>/kavri_pos_images or a sub-folder of it, created when missing; a sub-folder
    // that is not one plain name is refused (the images folder itself is returned).
    static QDir _ensureMediaDir(const QString& subfolder = QString());

private:
    static KioskMediaImportResult _importSlide(const QString& source, const KioskMediaConfig& config);
    static KioskMediaImportResult _convertVideo(const QString& source, const QString& target, const KioskMediaConfig& config);
    static std::optional<QString> _findFfmpeg(const KioskMediaConfig& config);
    static QDir _mediaDir(const KioskMediaConfig& config, const QString& subfolder);
    static std::optional<QString> _pickFile(const QStringList& extensions, const QString& label);
};
