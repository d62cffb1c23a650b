#pragma once

// The interface between the host program and the application library. The host includes this
// header without linking App, so everything here is header-only.
//
// A call crosses as a method name and a QVariantMap and gets exactly one reply. Arguments and
// replies are passed by value: each side owns and frees its own copies.

#include <QString>
#include <QVariant>
#include <QVariantMap>

class QWidget;

struct PlatformReply {
    enum class Kind { success, error, notImplemented };

    Kind kind = Kind::notImplemented;
    QVariant value;
    QString errorCode;
    QString errorMessage;
    QVariant errorDetails;

    bool isSuccess() const { return kind == Kind::success; }
    bool isError() const { return kind == Kind::error; }
    bool isNotImplemented() const { return kind == Kind::notImplemented; }

    static PlatformReply ok(const QVariant& value = QVariant())
    {
        PlatformReply reply;
        reply.kind = Kind::success;
        reply.value = value;
        return reply;
    }

    static PlatformReply error(const QString& code, const QString& message, const QVariant& details = QVariant())
    {
        PlatformReply reply;
        reply.kind = Kind::error;
        reply.errorCode = code;
        reply.errorMessage = message;
        reply.errorDetails = details;
        return reply;
    }

    static PlatformReply notImplemented() { return PlatformReply(); }
};

// Answers the calls of one named channel. Handlers are called on the UI thread.
class PlatformChannelHandler {
public:
    virtual ~PlatformChannelHandler() = default;
    virtual PlatformReply handle(const QString& method, const QVariantMap& arguments) = 0;
};

namespace PlatformChannelNames {
inline constexpr char preferences[] = "com.kavri.pos/preferences";
inline constexpr char pathProvider[] = "com.kavri.pos/path_provider";
inline constexpr char packageInfo[] = "com.kavri.pos/package_info";
inline constexpr char windowManager[] = "com.kavri.pos/window_manager";
inline constexpr char audio[] = "com.kavri.pos/audio";
inline constexpr char fileSelector[] = "com.kavri.pos/file_selector";
inline constexpr char printing[] = "com.kavri.pos/printing";
inline constexpr char screenRetriever[] = "com.kavri.pos/screen_retriever";
// The host's own channel; App never calls it (it drives the window through windowManager).
inline constexpr char hostWindow[] = "com.kavri.pos/window";
} // namespace PlatformChannelNames

// What the host hands to the library's entry point. Plain data with C layout: the host keeps
// ownership of the handlers and of the container, and keeps them alive while the library runs.
extern "C" {

struct KavriPlatformChannelEntry {
    const char* name;                  // UTF-8 channel name, one of PlatformChannelNames
    PlatformChannelHandler* handler;   // owned by the host
};

struct KavriHostContext {
    int version;                                // kKavriHostContextVersion
    const KavriPlatformChannelEntry* channels;  // channelCount entries
    int channelCount;
    QWidget* container;                         // where the library puts its root view
};

// Returns 0 when the library started, anything else when it could not.
typedef int (*KavriAppMainFunction)(const KavriHostContext* context);
}

inline constexpr int kKavriHostContextVersion = 1;
inline constexpr char kKavriAppEntryPoint[] = "kavri_app_main";
