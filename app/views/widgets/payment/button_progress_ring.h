#pragma once

#include <QColor>
#include <QIcon>
#include <QObject>
#include <QPointer>

class QPushButton;
class QTimer;

// A small turning ring in place of a button's icon while the button's work runs; the icon
// comes back when it stops. The ring turns on the UI event loop, so it moves whenever the
// window is responsive. UI thread only; owned by the button.
class ButtonProgressRing : public QObject {
    Q_OBJECT

public:
    ButtonProgressRing(QPushButton* button, const QColor& color);

    void setRunning(bool running);
    bool isRunning() const { return _running; }
    // The frame drawn at `angle` degrees, `size` pixels square.
    static QPixmap frame(int size, int angle, const QColor& color, qreal devicePixelRatio = 1.0);

private:
    void _tick();

    QPointer<QPushButton> _button;
    QColor _color;
    QIcon _icon;
    QTimer* _timer = nullptr;
    int _angle = 0;
    bool _running = false;
};
