#pragma once

#include <functional>

// The process-wide hub through which any part of the application reports user activity and
// changes of what covers the main screen (the side drawer, routes above the home screen).
// Listeners are keyed by their owner: adding a key already listed does nothing. Listeners are
// called on a copy of the list, so they may add or remove listeners while they run.
// UI thread only.
class InactivityGuardService {
public:
    InactivityGuardService() = delete;

    using Listener = std::function<void()>;

    static void addActivityListener(const void* key, Listener listener);
    static void removeActivityListener(const void* key);
    static void addOverlayListener(const void* key, Listener listener);
    static void removeOverlayListener(const void* key);

    static void recordActivity();
    static bool drawerOpen();
    static void setDrawerOpen(bool open);
    static int modalRouteDepth();
    // Called by the route tracking of the root view: routes above the home route, 0..1000.
    static void _setModalRouteDepth(int depth);
};
