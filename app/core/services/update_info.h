#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// One release as the update manifest describes it. Every key of the manifest is optional and
// takes the default below when it is missing.
//
// The program runs on Linux, so the package it installs is the "linux" entry of "platforms"
// ({"url", "sha256", "signature"}); the macOS and Windows entries are read and written back unchanged.
struct UpdateInfo {
    QString version = QStringLiteral("1.0.0");
    qint64 buildNumber = 1;
    QString releaseDate;
    QString title = QStringLiteral("Nouvelle mise à jour disponible");
    QStringList changelog;
    std::optional<QString> macosUrl;
    std::optional<QString> windowsUrl;
    std::optional<QString> linuxUrl;
    std::optional<QString> macosSha256;    // lower-case hexadecimal
    std::optional<QString> windowsSha256;
    std::optional<QString> linuxSha256;
    // Base64 of the Ed25519 signature of the Linux package (UpdateSignature::packageMessage).
    std::optional<QString> linuxSignature;
    bool mandatory = false;

    // The manifest as JsonText::parse reads it (integers kept apart from reals). A value of the
    // wrong kind (a changelog that is not an array, a platform entry that is not an object, an
    // address that is not text) gives none and the reason in *error.
    static std::optional<UpdateInfo> fromJson(const QVariantMap& json, QString* error = nullptr);
    QVariantMap toJson() const;

    bool operator==(const UpdateInfo&) const = default;
};
