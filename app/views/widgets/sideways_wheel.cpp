#include "views/widgets/sideways_wheel.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>

void SidewaysWheel::installOnce()
{
    auto* app = QCoreApplication::instance();
    if (!app || app->property("kavriSidewaysWheel").toBool())
        return;
    app->setProperty("kavriSidewaysWheel", true);
    app->installEventFilter(new SidewaysWheel(app));
}

bool SidewaysWheel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    auto* area = watched->parent() ? qobject_cast<QAbstractScrollArea*>(watched->parent()) : nullptr;
    if (!area || area->viewport() != watched)
        return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    // A trackpad's sideways slide is Qt's own; so is a wheel over anything that can scroll down.
    const QPoint delta = wheel->angleDelta();
    if (delta.x() != 0 || delta.y() == 0)
        return false;
    const QScrollBar* down = area->verticalScrollBar();
    QScrollBar* across = area->horizontalScrollBar();
    const int downRange = down->maximum() - down->minimum();
    const int acrossRange = across->maximum() - across->minimum();
    // A row with its vertical bar off may still have a few pixels to scroll down (items a
    // little taller than the row): it is a sideways row all the same.
    const bool scrollsDown = downRange > 0 && (area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff || downRange >= acrossRange);
    if (scrollsDown || acrossRange <= 0)
        return false;
    // The horizontal bar turns a plain wheel itself, by its own steps (pixels or items); it
    // leaves the event unaccepted once at its end, and the page around the row scrolls. Either
    // way the row's own handling is skipped: it would nudge the hidden vertical slack instead.
    wheel->ignore();
    QCoreApplication::sendEvent(across, wheel);
    return true;
}
