#pragma once

#include "platform_channel.h"

#include <QPointer>
#include <QWidget>

// The host's own window channel, "com.kavri.pos/window". It holds the window weakly: once the
// window is deleted every call replies "NO_WINDOW".
//   "toggleFullScreen"                  -> bool, the window's full-screen state right after asking
//   "isFullScreen"                      -> bool
//   "setFullScreen" {fullScreen: bool}  -> true; changes the window only when the state differs;
//                                          "INVALID_ARGS" when fullScreen is missing or not a bool
// Anything else is not implemented.
class WindowChannelHandler : public PlatformChannelHandler {
public:
    explicit WindowChannelHandler(QWidget* window);
    PlatformReply handle(const QString& method, const QVariantMap& arguments) override;

private:
    static void toggle(QWidget& window);

    QPointer<QWidget> _window;
};
