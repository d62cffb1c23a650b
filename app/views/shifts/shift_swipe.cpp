/*
 * A filter on the whole application pairs a left press with its release and calls the step
 * callback when the way between them is long and mostly sideways. The press arms the tracking when
 * it lands in the area and records its time and place; the release disarms it and measures. Moves
 * are not looked at, so only the two end points count.
 */
#include "views/shifts/shift_swipe.h"

#include <cmath>

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

ShiftSwipe::ShiftSwipe(QWidget* area, std::function<void(int step)> onStep, QObject* parent)
    : QObject(parent)
    , _area(area)
    , _onStep(std::move(onStep))
{
    // Installed on the application, as a filter on the area alone would miss the presses its child
    // widgets accept.
    qApp->installEventFilter(this);
}

ShiftSwipe::~ShiftSwipe()
{
    qApp->removeEventFilter(this);
}

bool ShiftSwipe::_takesDrags(const QWidget* widget) const
{
    // Parents are checked too: a press in a text edit lands on its viewport, a child of the edit.
    for (const QWidget* w = widget; w && w != _area; w = w->parentWidget()) {
        if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSlider*>(w)
            || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w)
            || qobject_cast<const QPlainTextEdit*>(w))
            return true;
    }
    return false;
}

bool ShiftSwipe::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The release sent below passes through this same filter, and _replaying lets it reach the
    // widget.
    if (_replaying || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    if (type == QEvent::MouseButtonPress) {
        // A press that nobody takes travels up to the dialog: the same press, seen again.
        const bool samePress = mouse->timestamp() == _pressTime && mouse->globalPosition() == _start;
        // Judged again on its parent, a press that a slider ignored would start the tracking after
        // all.
        if (samePress)
            return false;
        const bool inside = _area && _area->isVisible() && (widget == _area || _area->isAncestorOf(widget));
        _tracking = inside && !_takesDrags(widget);
        _pressTime = mouse->timestamp();
        _start = mouse->globalPosition();
        return false;
    }
    if (!_tracking)
        return false;
    // The release's first receiver is the widget that got the press.
    _tracking = false;
    const QPointF delta = mouse->globalPosition() - _start;
    // 100 px across and 40 down is a swipe; 100 across and 60 down is not, since 100 is less than
    // 2 * 60.
    if (std::abs(delta.x()) < kDistance || std::abs(delta.x()) < 2 * std::abs(delta.y()))
        return false;
    int step = delta.x() < 0 ? 1 : -1;
    if (_area && _area->layoutDirection() == Qt::RightToLeft)
        step = -step;
    // The widget still gets a release, far outside itself, so that it lets go without acting.
    QMouseEvent away(QEvent::MouseButtonRelease, QPointF(-100000, -100000), QPointF(-100000, -100000),
                     mouse->button(), mouse->buttons(), mouse->modifiers(), mouse->pointingDevice());
    _replaying = true;
    QApplication::sendEvent(widget, &away);
    _replaying = false;
    if (_onStep)
        _onStep(step);
    return true;
}
