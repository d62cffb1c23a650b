/*
 * Holds process-wide lists of activity and overlay listeners, with the drawer flag and modal depth
 * they watch. A change to either value is stored first, then reported as activity, then to the
 * overlay listeners. Keys are compared as addresses and never dereferenced.
 */
#include "core/services/inactivity_guard_service.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using Entry = std::pair<const void*, InactivityGuardService::Listener>;

std::vector<Entry> g_activity;
std::vector<Entry> g_overlay;
bool g_drawerOpen = false;
int g_modalRouteDepth = 0;

void add(std::vector<Entry>& list, const void* key, InactivityGuardService::Listener listener)
{
    // The first listener for a key stays; a second add is ignored until the key is removed.
    if (std::none_of(list.cbegin(), list.cend(), [key](const Entry& e) { return e.first == key; }))
        list.emplace_back(key, std::move(listener));
}

void remove(std::vector<Entry>& list, const void* key)
{
    const auto it = std::find_if(list.begin(), list.end(), [key](const Entry& e) { return e.first == key; });
    if (it != list.end())
        list.erase(it);
}

void notify(const std::vector<Entry>& list)
{
    // Iterating over a copy lets a listener add or remove entries without invalidating the loop.
    // One removed during the round is still called in it.
    const std::vector<Entry> copy = list;
    for (const Entry& e : copy)
        if (e.second)
            e.second();
}

} // namespace

void InactivityGuardService::addActivityListener(const void* key, Listener listener)
{
    add(g_activity, key, std::move(listener));
}

void InactivityGuardService::removeActivityListener(const void* key)
{
    remove(g_activity, key);
}

void InactivityGuardService::addOverlayListener(const void* key, Listener listener)
{
    add(g_overlay, key, std::move(listener));
}

void InactivityGuardService::removeOverlayListener(const void* key)
{
    remove(g_overlay, key);
}

void InactivityGuardService::recordActivity()
{
    notify(g_activity);
}

bool InactivityGuardService::drawerOpen()
{
    return g_drawerOpen;
}

void InactivityGuardService::setDrawerOpen(bool open)
{
    if (open == g_drawerOpen)
        return;
    // Stored before notifying, so listeners read the new value.
    g_drawerOpen = open;
    recordActivity();
    notify(g_overlay);
}

int InactivityGuardService::modalRouteDepth()
{
    return g_modalRouteDepth;
}

void InactivityGuardService::_setModalRouteDepth(int depth)
{
    // At depth 0, a request for -1 clamps to 0 and notifies nobody.
    const int clamped = std::clamp(depth, 0, 1000);
    if (clamped == g_modalRouteDepth)
        return;
    g_modalRouteDepth = clamped;
    recordActivity();
    notify(g_overlay);
}
