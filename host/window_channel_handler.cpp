/*
 * Answers the full-screen calls: handle first resolves the weak window pointer, then picks the
 * method by name, and both methods that change the state go through toggle.
 */
#include "window_channel_handler.h"

WindowChannelHandler::WindowChannelHandler(QWidget* window)
    : _window(window)
{
}

void WindowChannelHandler::toggle(QWidget& window)
{
    // Flips only the full-screen bit, so a maximised window keeps that flag while it is full
    // screen.
    window.setWindowState(window.windowState() ^ Qt::WindowFullScreen);
}

PlatformReply WindowChannelHandler::handle(const QString& method, const QVariantMap& arguments)
{
    QWidget* window = _window.data();
    if (!window)
        return PlatformReply::error(QStringLiteral("NO_WINDOW"), QStringLiteral("Window is deallocated"));
    if (method == QLatin1String("toggleFullScreen")) {
        toggle(*window);
        return PlatformReply::ok(window->isFullScreen());
    }
    if (method == QLatin1String("isFullScreen"))
        return PlatformReply::ok(window->isFullScreen());
    if (method == QLatin1String("setFullScreen")) {
        const QVariant wanted = arguments.value(QStringLiteral("fullScreen"));
        // Tests the type itself, because toBool would also convert numbers and strings.
        if (wanted.typeId() != QMetaType::Bool)
            return PlatformReply::error(QStringLiteral("INVALID_ARGS"), QStringLiteral("Expected bool fullScreen"));
        if (wanted.toBool() != window->isFullScreen())
            toggle(*window);
        return PlatformReply::ok(true);
    }
    return PlatformReply::notImplemented();
}
