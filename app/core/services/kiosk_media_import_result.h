#pragma once

#include <QString>

#include <optional>

// Outcome of a slide-media import. A cancelled pick is no path, "photo", no error, no message.
struct KioskMediaImportResult {
    std::optional<QString> path;
    // "photo" or "animatedVideo", the media types of a promotional slide.
    QString mediaType = QStringLiteral("photo");
    bool isError = false;
    std::optional<QString> message;

    bool hasFile() const { return path && !path->trimmed().isEmpty(); }

    static KioskMediaImportResult error(const QString& message)
    {
        KioskMediaImportResult result;
        result.isError = true;
        result.message = message;
        return result;
    }
};
