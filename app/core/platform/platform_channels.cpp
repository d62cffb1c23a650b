/*
 * Keeps two tables of handlers by channel name and routes a call to one of them, trying the host's
 * before the defaults. One mutex guards both tables, but it is released before a handler runs, so
 * a handler may itself use the registry. The shared instance fills in its defaults on first use.
 */
#include "platform_channels.h"

#include <QMutexLocker>

PlatformChannels& PlatformChannels::instance()
{
    // Registering inside the initialiser makes a thread that arrives during first use wait until
    // the defaults are in place.
    static PlatformChannels& channels = []() -> PlatformChannels& {
        static PlatformChannels registry;
        registry.registerAppDefaults();
        return registry;
    }();
    return channels;
}

PlatformChannels::PlatformChannels() = default;
PlatformChannels::~PlatformChannels() = default;

void PlatformChannels::registerDefault(const QString& channel, std::unique_ptr<PlatformChannelHandler> handler)
{
    QMutexLocker lock(&_mutex);
    if (handler)
        _defaults[channel] = std::shared_ptr<PlatformChannelHandler>(std::move(handler));
    else
        _defaults.erase(channel);
}

void PlatformChannels::registerHost(const QString& channel, PlatformChannelHandler* handler)
{
    QMutexLocker lock(&_mutex);
    if (handler)
        _host.insert(channel, handler);
    else
        _host.remove(channel);
}

void PlatformChannels::registerHost(const KavriHostContext& context)
{
    if (!context.channels)
        return;
    // An entry without a handler is skipped, so unlike the overload for one channel it removes
    // nothing. That overload locks the non-recursive mutex itself, hence no lock here.
    for (int i = 0; i < context.channelCount; ++i) {
        const KavriPlatformChannelEntry& entry = context.channels[i];
        if (entry.name && entry.handler)
            registerHost(QString::fromUtf8(entry.name), entry.handler);
    }
}

bool PlatformChannels::hasHandler(const QString& channel) const
{
    QMutexLocker lock(&_mutex);
    return _host.contains(channel) || _defaults.count(channel) > 0;
}

PlatformReply PlatformChannels::call(const QString& channel, const QString& method, const QVariantMap& arguments)
{
    PlatformChannelHandler* hostHandler = nullptr;
    // Shared ownership keeps a default alive through its call even if another thread replaces it
    // meanwhile.
    std::shared_ptr<PlatformChannelHandler> defaultHandler;
    {
        QMutexLocker lock(&_mutex);
        hostHandler = _host.value(channel, nullptr);
        if (!hostHandler) {
            const auto it = _defaults.find(channel);
            if (it != _defaults.end())
                defaultHandler = it->second;
        }
    }
    if (hostHandler)
        return hostHandler->handle(method, arguments);
    if (defaultHandler)
        return defaultHandler->handle(method, arguments);
    return PlatformReply::notImplemented();
}

void PlatformChannels::reset()
{
    // The old defaults are destroyed when this function returns, outside the lock.
    std::map<QString, std::shared_ptr<PlatformChannelHandler>> defaults;
    {
        QMutexLocker lock(&_mutex);
        defaults.swap(_defaults);
        _host.clear();
    }
    registerAppDefaults();
}
