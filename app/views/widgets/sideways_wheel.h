#pragma once

#include <QObject>

// Lets a mouse wheel turn the rows that scroll only sideways (status pills, category chips,
// tool strips): Qt gives an ordinary wheel to the vertical bar alone, so on a till with a mouse
// the items cut at a row's end could not be reached. At the row's end the wheel goes on to the
// page around it.
class SidewaysWheel : public QObject {
public:
    using QObject::QObject;

    // Installed once on the application, for every window.
    static void installOnce();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
