#pragma once

// The window-control channel over one top-level widget. Header-only: App registers it as its
// in-process default and the host registers it over its main window.
//
// Methods:
//   "ensureInitialized"                    -> true
//   "isFullScreen"                         -> bool
//   "setFullScreen"  {isFullScreen: bool}  -> true
// Anything else is not implemented. Once the window is gone every method replies "NO_WINDOW".

#include "platform_channel.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class WindowControlHandler : public PlatformChannelHandler {
public:
    // The window is found when a call arrives, so that it may be created after registration.
    explicit WindowControlHandler(std::function<QWidget*()> findWindow) : _findWindow(std::move(findWindow)) {}

    PlatformReply handle(const QString& method, const QVariantMap& arguments) override
    {
        const bool known = method == QLatin1String("ensureInitialized") || method == QLatin1String("isFullScreen")
            || method == QLatin1String("setFullScreen");
        if (!known)
            return PlatformReply::notImplemented();
        QWidget* window = _findWindow ? _findWindow() : nullptr;
        if (window)
            window = window->window();
        if (!window)
            return PlatformReply::error(QStringLiteral("NO_WINDOW"), QStringLiteral("Window is deallocated"));
        if (method == QLatin1String("ensureInitialized"))
            return PlatformReply::ok(true);
        if (method == QLatin1String("isFullScreen"))
            return PlatformReply::ok(window->isFullScreen());
        const QVariant wanted = arguments.value(QStringLiteral("isFullScreen"));
        if (wanted.typeId() != QMetaType::Bool)
            return PlatformReply::error(QStringLiteral("INVALID_ARGS"), QStringLiteral("Expected bool isFullScreen"));
        if (wanted.toBool() != window->isFullScreen())
            window->setWindowState(window->windowState() ^ Qt::WindowFullScreen);
        return PlatformReply::ok(true);
    }

private:
    std::function<QWidget*()> _findWindow;
};
