#pragma once

#include <functional>

#include <QObject>
#include <QPointF>
#include <QPointer>

class QWidget;

// Turns a horizontal drag over `area` (a press, a move of at least kDistance px mostly
// sideways, a release) into a step to the next (+1) or previous (-1) page; right to left, the
// steps are mirrored. A finger on a touch screen arrives as the same mouse drag. The release
// of a drag that made a step is not given to the widget under it, so a swipe that starts on a
// button never presses it. Drags that start in a text field or on a slider are theirs.
// UI thread only; it watches the application's events while it lives.
class ShiftSwipe : public QObject {
    Q_OBJECT

public:
    static constexpr int kDistance = 80;

    ShiftSwipe(QWidget* area, std::function<void(int step)> onStep, QObject* parent = nullptr);
    ~ShiftSwipe() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool _takesDrags(const QWidget* widget) const;

    QPointer<QWidget> _area;
    std::function<void(int)> _onStep;
    bool _tracking = false;
    quint64 _pressTime = 0;
    QPointF _start;
    bool _replaying = false;
};
