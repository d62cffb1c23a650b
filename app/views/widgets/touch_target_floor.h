#pragma once

#include <QObject>

// Keeps every push and tool button at least 44 x 44 so that the till can be used with a finger,
// without taking away a larger size a screen gives its own buttons. A style-sheet minimum
// would do the first but not the second: the style sheet sets a button's minimum size again
// each time it polishes it, over whatever the screen had asked for.
class TouchTargetFloor : public QObject {
public:
    static constexpr int kSide = 44;
    using QObject::QObject;

    // Installed once on the application; buttons polished from then on get the floor.
    static void installOnce();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
