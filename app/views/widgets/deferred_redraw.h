#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// One redraw for a burst of state changes, run once the event that caused them is over: the
// control that was tapped may be among those the redraw replaces, so it is never replaced from
// under its own handler. A member of the widget it redraws (the owner); UI thread only.
class DeferredRedraw {
public:
    DeferredRedraw(QObject* owner, std::function<void()> redraw)
        : _owner(owner)
        , _redraw(std::move(redraw))
    {
    }
    DeferredRedraw(const DeferredRedraw&) = delete;
    DeferredRedraw& operator=(const DeferredRedraw&) = delete;

    void schedule()
    {
        if (_pending)
            return;
        _pending = true;
        QTimer::singleShot(0, _owner, [this] {
            _pending = false;
            _redraw();
        });
    }

    // Scheduled and not run yet.
    bool isPending() const { return _pending; }

private:
    QObject* _owner;
    std::function<void()> _redraw;
    bool _pending = false;
};
