#include "views/widgets/held_enter_guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

HeldEnterGuard::HeldEnterGuard(QWidget* window)
    : QObject(window)
    , _window(window)
{
    // Key events go to the focused widget first (a default button clicks itself on Enter), so
    // the window's own key handler would see them too late.
    qApp->installEventFilter(this);
}

void HeldEnterGuard::install(QWidget* window)
{
    if (window && qApp)
        new HeldEnterGuard(window);
}

bool HeldEnterGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!key->isAutoRepeat() || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter))
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && (widget == _window || _window->isAncestorOf(widget));
}
