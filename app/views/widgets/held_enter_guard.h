#pragma once

#include <QObject>

class QWidget;

// Drops the repeats of a held Enter inside one window: a cashier who keeps Enter down after the
// PIN, or after a count, confirms once. The repeats would otherwise reach the next window's
// default button (the float's "OUVRIR LA CAISSE" with a float nobody typed, a second X report).
class HeldEnterGuard : public QObject {
public:
    // Guards `window` for as long as it lives.
    static void install(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit HeldEnterGuard(QWidget* window);
    QWidget* _window;
};
