#pragma once

#include <QString>
#include <QVariantMap>

// A media file of the master that satellites may download.
struct MediaAssetRef {
    QString filename;
    QString sha256;
    qint64 sizeBytes = 0;
    QString relativeUrl; // "/api/media/" and the percent-encoded file name
    QString originalPath;

    QVariantMap toJson() const;
};
