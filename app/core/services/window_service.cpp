/*
 * Switches the application window between full screen and normal over a platform channel and keeps
 * the requested mode in the preferences. A request saves the preference, calls the window, then
 * lets a timer run before asking the window for its real mode; _busy is held from the first step
 * to the last. At start, init either applies the saved mode through that same path or adopts the
 * mode the window already has. Dropped and failed requests also return a finished future, so the
 * outcome is read from isFullScreen, not from the future.
 */
#include "window_service.h"

#include <memory>

#include <QPromise>
#include <QTimer>

#include "core/platform/platform_channels.h"
#include "core/platform/preference_store.h"
#include "utils/log.h"

namespace {

const QString& windowChannel()
{
    static const QString name = QString::fromLatin1(PlatformChannelNames::windowManager);
    return name;
}

QString describe(const PlatformReply& reply)
{
    if (reply.isNotImplemented())
        return QStringLiteral("not implemented");
    return reply.errorCode + QStringLiteral(": ") + reply.errorMessage;
}

} // namespace

WindowService& WindowService::instance()
{
    static WindowService* service = new WindowService(PlatformChannels::instance(), PreferenceStore::instance());  // lives as long as the process
    return *service;
}

WindowService::WindowService(PlatformChannels& channels, PreferenceStore& preferences, WindowServiceConfig config, QObject* parent)
    : QObject(parent), _channels(channels), _preferences(preferences), _config(config)
{
}

PlatformChannels& WindowService::channels() const
{
    return _channels;
}

PreferenceStore& WindowService::preferences() const
{
    return _preferences;
}

// The output is written only when the reply holds a real bool; on false the caller's preset value
// stands.
bool WindowService::askWindow(bool* fullScreen) const
{
    const PlatformReply reply = channels().call(windowChannel(), QStringLiteral("isFullScreen"));
    if (!reply.isSuccess() || reply.value.typeId() != QMetaType::Bool)
        return false;
    *fullScreen = reply.value.toBool();
    return true;
}

QFuture<void> WindowService::init()
{
    const std::optional<bool> remembered = preferences().getBool(QString::fromLatin1(fullScreenKey));
    _isFullScreen = remembered.value_or(false);
    emit changed();
    if (_config.testRun)
        return QtFuture::makeReadyFuture();
    if (_isFullScreen) {
        bool actual = false;
        if (!askWindow(&actual) || !actual) {
            // The window is not in full screen yet, so the flag says so until the switch has
            // settled, and stays that way if the switch fails.
            _isFullScreen = false;
            return setFullScreen(true);
        }
        return QtFuture::makeReadyFuture();
    }
    bool actual = false;
    if (askWindow(&actual) && actual != _isFullScreen) {
        _isFullScreen = actual;
        emit changed();
    }
    return QtFuture::makeReadyFuture();
}

QFuture<void> WindowService::toggleFullScreen()
{
    return setFullScreen(!_isFullScreen);
}

QFuture<void> WindowService::setFullScreen(bool value)
{
    if (_busy)
        return QtFuture::makeReadyFuture();
    _busy = true;

    // Saving comes first, so a failed save leaves the window untouched.
    if (!preferences().setBool(QString::fromLatin1(fullScreenKey), value)) {
        kWarning("WindowService") << "Error setting full screen: the preference could not be saved";
        _busy = false;
        return QtFuture::makeReadyFuture();
    }
    PlatformReply reply = channels().call(windowChannel(), QStringLiteral("ensureInitialized"));
    if (reply.isSuccess())
        reply = channels().call(windowChannel(), QStringLiteral("setFullScreen"), {{QStringLiteral("isFullScreen"), value}});
    if (!reply.isSuccess()) {
        kWarning("WindowService") << "Error switching full screen:" << describe(reply);
        _busy = false;
        return QtFuture::makeReadyFuture();
    }

    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    // With this as the timer's context, the callback does not run once the service is destroyed;
    // the unfinished promise then cancels its future.
    QTimer::singleShot(_config.settleMilliseconds, this, [this, value, promise]() {
        _isFullScreen = value;
        bool actual = value;
        // If the window gives no answer, the requested mode is taken as reached.
        if (askWindow(&actual))
            _isFullScreen = actual;
        emit changed();
        // Cleared before the promise finishes, so a continuation on the future can start the next
        // change.
        _busy = false;
        promise->finish();
    });
    return future;
}
