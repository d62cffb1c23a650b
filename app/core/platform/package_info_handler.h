#pragma once

// The package-information channel. Header-only: App and the host each register it with the
// version they were built with.
//
// Method "getAll" -> {appName, packageName, version, buildNumber}; anything else is not implemented.

#include "platform_channel.h"

class PackageInfoHandler : public PlatformChannelHandler {
public:
    static constexpr char appName[] = "Kavri POS";
    static constexpr char packageName[] = "com.kavri.kavriPos";

    explicit PackageInfoHandler(const QString& version, const QString& buildNumber = QString())
        : _version(version), _buildNumber(buildNumber)
    {
    }

    PlatformReply handle(const QString& method, const QVariantMap&) override
    {
        if (method != QLatin1String("getAll"))
            return PlatformReply::notImplemented();
        return PlatformReply::ok(QVariantMap{
            {QStringLiteral("appName"), QString::fromUtf8(appName)},
            {QStringLiteral("packageName"), QString::fromUtf8(packageName)},
            {QStringLiteral("version"), _version},
            {QStringLiteral("buildNumber"), _buildNumber},
        });
    }

private:
    QString _version;
    QString _buildNumber;
};
