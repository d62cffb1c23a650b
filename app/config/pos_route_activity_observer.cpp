/*
 * Keeps one list of routes and publishes its depth after each change. Pages enter through the
 * notifications; dialogs are noticed by eventFilter() and take the same way, _dialogShown()
 * calling didPush() and _dialogGone() calling didPop(). _dialogEnds holds the dialogs now counted,
 * so one that hides and is then destroyed is popped once.
 */
#include "config/pos_route_activity_observer.h"

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QWidget>

#include "core/services/inactivity_guard_service.h"

namespace {

constexpr int kMaxDepth = 1000;

} // namespace

PosRouteActivityObserver::PosRouteActivityObserver(QObject* parent)
    : QObject(parent)
{
}

PosRouteActivityObserver::~PosRouteActivityObserver()
{
    // The lambdas behind these connections use the members, so they are cut while the members
    // still exist.
    for (const QMetaObject::Connection& connection : std::as_const(_dialogEnds))
        disconnect(connection);
    if (_watching)
        qApp->removeEventFilter(this);
}

void PosRouteActivityObserver::didPush(const QObject* route, const QObject* previousRoute)
{
    // A page below that was never reported is counted too: pushing B over A on an empty list gives
    // A, B and a depth of 1.
    if (previousRoute)
        _add(previousRoute);
    _add(route);
    _syncDepth();
}

void PosRouteActivityObserver::didPop(const QObject* route, const QObject* previousRoute)
{
    _remove(route);
    if (previousRoute)
        _add(previousRoute);
    _syncDepth();
}

void PosRouteActivityObserver::didRemove(const QObject* route)
{
    _remove(route);
    _syncDepth();
}

void PosRouteActivityObserver::didReplace(const QObject* newRoute, const QObject* oldRoute)
{
    // The new route goes to the end, not into the old one's place. Replacing A by C in A, B gives
    // B, C: the depth stays 1, as it depends on the count alone.
    if (oldRoute)
        _remove(oldRoute);
    if (newRoute)
        _add(newRoute);
    _syncDepth();
}

int PosRouteActivityObserver::depth() const
{
    // An empty list would give -1 and is raised to 0, the same as the home page alone.
    return std::clamp(int(_routes.size()) - 1, 0, kMaxDepth);
}

void PosRouteActivityObserver::_add(const QObject* route)
{
    if (route && !_routes.contains(route))
        _routes.append(route);
}

void PosRouteActivityObserver::_remove(const QObject* route)
{
    _routes.removeOne(route);
}

void PosRouteActivityObserver::_syncDepth()
{
    InactivityGuardService::_setModalRouteDepth(depth());
}

void PosRouteActivityObserver::watchDialogsOver(QWidget* root)
{
    // The filter is installed once; a later call only changes the root. With a null root no
    // further dialog is counted.
    if (!_watching && root) {
        qApp->installEventFilter(this);
        _watching = true;
    }
    _root = root;
}

bool PosRouteActivityObserver::_isDialogOverRoot(const QWidget* widget) const
{
    if (!_root || !widget->isWindow() || widget == _root->window())
        return false;
    const Qt::WindowType type = widget->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen)
        return false;
    // An application-modal window covers every window, the root's among them.
    if (widget->windowModality() == Qt::ApplicationModal)
        return true;
    // A modeless window counts only if it is a QDialog, and then only when the parent walk below
    // reaches the root's window.
    if (!qobject_cast<const QDialog*>(widget) && widget->windowModality() == Qt::NonModal)
        return false;
    // Walking all the parents also finds a dialog opened from another dialog over the root.
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        if (w->window() == _root->window())
            return true;
    return false;
}

bool PosRouteActivityObserver::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Spontaneous show and hide come from the window system (minimise, restore), not from a
    // dialog opening or closing.
    if ((type != QEvent::Show && type != QEvent::Hide) || event->spontaneous() || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (type == QEvent::Show) {
        if (_isDialogOverRoot(widget))
            _dialogShown(widget);
    } else if (_dialogEnds.contains(widget)) {
        _dialogGone(widget);
    }
    return false;
}

void PosRouteActivityObserver::_dialogShown(QWidget* dialog)
{
    if (_dialogEnds.contains(dialog))
        return;
    const QObject* below = _routes.isEmpty() ? nullptr : _routes.constLast();
    // A dialog destroyed while shown sends no hide event to this filter.
    _dialogEnds.insert(dialog, connect(dialog, &QObject::destroyed, this, [this, dialog] { _dialogGone(dialog); }));
    didPush(dialog, below);
}

void PosRouteActivityObserver::_dialogGone(const QObject* dialog)
{
    const auto it = _dialogEnds.find(dialog);
    if (it == _dialogEnds.end())
        return;
    disconnect(it.value());
    // Erased before didPop(), so a second end signal for the same dialog finds no entry and
    // returns.
    _dialogEnds.erase(it);
    // The neighbour is read before the removal: in home, A, B, ending A at index 1 gives home.
    const qsizetype at = _routes.indexOf(dialog);
    const QObject* below = at > 0 ? _routes.at(at - 1) : nullptr;
    didPop(dialog, below);
}
