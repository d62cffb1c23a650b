#pragma once

#include <QPoint>

#include <functional>

class QWidget;

// Where the screens' floating notices stand: centred near the bottom of the widget they float
// over, as a snack bar does, but above the buttons along its bottom edge (a dialog's footer, the
// till's pay bar, the on-screen keys) when there is room for it there: a notice that lasts a few
// seconds must not hide the button the cashier reaches for next.
namespace NoticePlacement {

// The top-left corner for `notice`, already sized, on `host` (its parent): `gap` above the
// bottom edge, or `gap` above the highest of the bottom buttons that lie under it.
QPoint bottomCentre(const QWidget* host, const QWidget* notice, int gap);

// Runs `place` now and each time the notice's parent changes size, for as long as the notice
// lives: a notice shown on a wide window stays within it when the window narrows.
void follow(QWidget* notice, std::function<void()> place);

}
