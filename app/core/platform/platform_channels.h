#pragma once

#include "platform_channel.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QVariantMap>

#include <map>
#include <memory>

class QWidget;

// The registry of named platform channels inside App. Each channel has at most one in-process
// default (owned here) and at most one handler of the host (owned by the host); the host's
// handler answers when it is registered. A call to a channel nobody answers, or a method its
// handler does not know, gets the not-implemented reply.
//
// Handlers are called outside the registry's lock, on the caller's thread (in practice the UI
// thread, which is where the host's handlers expect to be called).
class PlatformChannels {
public:
    // The process's registry; it starts with the defaults of App registered.
    static PlatformChannels& instance();

    // An empty registry.
    PlatformChannels();
    ~PlatformChannels();
    PlatformChannels(const PlatformChannels&) = delete;
    PlatformChannels& operator=(const PlatformChannels&) = delete;

    void registerDefault(const QString& channel, std::unique_ptr<PlatformChannelHandler> handler);
    // The host keeps ownership; the handler must outlive every call. nullptr removes it.
    void registerHost(const QString& channel, PlatformChannelHandler* handler);
    void registerHost(const KavriHostContext& context);

    // The defaults of App: preferences, application directories, package information and window
    // control over windowTarget's top-level window (the first top-level widget when null).
    void registerAppDefaults(QWidget* windowTarget = nullptr);

    bool hasHandler(const QString& channel) const;
    PlatformReply call(const QString& channel, const QString& method, const QVariantMap& arguments = {});

    // Forgets every handler, then registers the defaults of App again: the state of the
    // process's registry at first use (tests start from it).
    void reset();

private:
    mutable QMutex _mutex;
    std::map<QString, std::shared_ptr<PlatformChannelHandler>> _defaults;
    QHash<QString, PlatformChannelHandler*> _host;
};
