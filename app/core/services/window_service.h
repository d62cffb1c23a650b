#pragma once

#include <QFuture>
#include <QObject>

class PlatformChannels;
class PreferenceStore;

struct WindowServiceConfig {
    // The window is left as the host made it under the test-run flag; a test that drives a
    // window clears it.
    bool testRun = qEnvironmentVariableIsSet("KAVRI_TEST_RUN");
    // Window managers apply a full-screen change a moment after it is asked for; the window is
    // asked for its real mode once this time has passed.
    int settleMilliseconds = 150;
};

// Switches the application window between full screen and a normal window through the
// "com.kavri.pos/window_manager" channel and remembers the last mode asked for under
// pos_kiosk_fullscreen. Changes run one at a time: a request made while one runs is dropped.
//
// UI thread only. changed() is emitted after each completed change and after init.
class WindowService : public QObject {
    Q_OBJECT

public:
    static constexpr char fullScreenKey[] = "pos_kiosk_fullscreen";

    static WindowService& instance();

    // The registry (window manager channel) and the preference store (the remembered mode) must
    // outlive the service.
    WindowService(PlatformChannels& channels, PreferenceStore& preferences, WindowServiceConfig config = WindowServiceConfig(),
        QObject* parent = nullptr);

    bool isFullScreen() const { return _isFullScreen; }
    bool isBusy() const { return _busy; }

    // Takes the remembered mode; outside test runs a remembered full screen is applied to the
    // window, and otherwise the window's real mode is taken, so the menus tell the truth.
    QFuture<void> init();
    QFuture<void> setFullScreen(bool value);
    QFuture<void> toggleFullScreen();

signals:
    void changed();

private:
    PlatformChannels& channels() const;
    PreferenceStore& preferences() const;
    bool askWindow(bool* fullScreen) const;

    PlatformChannels& _channels;
    PreferenceStore& _preferences;
    WindowServiceConfig _config;
    bool _isFullScreen = false;
    bool _busy = false;
};
