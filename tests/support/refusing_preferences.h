#pragma once

#include <optional>

#include <QString>

#include "core/platform/platform_channels.h"
#include "core/platform/preference_channel_handler.h"

// The preference file that reads as usual but refuses writes, as a full or locked disk does:
// every write, or only the writes of one key (a locked file refusing the write that comes after
// the others). In place while it lives.
class RefusingPreferences : public PlatformChannelHandler {
public:
    explicit RefusingPreferences(std::optional<QString> onlyKey = std::nullopt)
        : _onlyKey(std::move(onlyKey))
    {
        PlatformChannels::instance().registerHost(QString::fromLatin1(PlatformChannelNames::preferences), this);
    }
    ~RefusingPreferences() override { PlatformChannels::instance().registerHost(QString::fromLatin1(PlatformChannelNames::preferences), nullptr); }

    PlatformReply handle(const QString& method, const QVariantMap& arguments) override
    {
        const bool write = method.startsWith(QLatin1String("set")) || method == QLatin1String("remove") || method == QLatin1String("clear");
        const bool refused = _onlyKey ? method.startsWith(QLatin1String("set")) && arguments.value(QStringLiteral("key")).toString() == *_onlyKey
                                      : write;
        if (refused)
            return PlatformReply::error(QStringLiteral("WRITE_FAILED"), QStringLiteral("disque plein"));
        return _file.handle(method, arguments);
    }

private:
    std::optional<QString> _onlyKey;
    PreferenceChannelHandler _file;
};
