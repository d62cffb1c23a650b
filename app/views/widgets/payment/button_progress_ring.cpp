/*
 * Draws a ring with a brighter arc and sets it as the button's icon on each timer tick.
 * setRunning(true) saves the current icon and starts the timer; setRunning(false) stops it and
 * puts the saved icon back, so an icon set in between is lost.
 */
#include "views/widgets/payment/button_progress_ring.h"

#include <QPainter>
#include <QPushButton>
#include <QTimer>

ButtonProgressRing::ButtonProgressRing(QPushButton* button, const QColor& color)
    : QObject(button)
    , _button(button)
    , _color(color)
{
    setObjectName(QStringLiteral("progressRing"));
    _timer = new QTimer(this);
    // With 30 degrees a tick, a turn takes 12 ticks, or 720 ms.
    _timer->setInterval(60);
    connect(_timer, &QTimer::timeout, this, &ButtonProgressRing::_tick);
}

QPixmap ButtonProgressRing::frame(int size, int angle, const QColor& color, qreal devicePixelRatio)
{
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const qreal pen = std::max<qreal>(2.0, size / 8.0);
    // Inset by half the pen and one pixel so the stroke is not clipped: size 16 gives a pen of 2
    // and a 12 pixel box at (2, 2).
    const QRectF box(pen / 2 + 1, pen / 2 + 1, size - pen - 2, size - pen - 2);
    QColor track = color;
    track.setAlphaF(0.25f);
    painter.setPen(QPen(track, pen));
    painter.drawEllipse(box);
    painter.setPen(QPen(color, pen, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arcs in 1/16 degree, counter-clockwise: a negative span turns clockwise.
    painter.drawArc(box, (90 - angle) * 16, -100 * 16);
    return pixmap;
}

void ButtonProgressRing::setRunning(bool running)
{
    // A repeated start would otherwise save the ring itself as the icon to restore.
    if (running == _running || !_button)
        return;
    _running = running;
    if (running) {
        _icon = _button->icon();
        _angle = 0;
        // Shows the first frame without waiting for the timer.
        _tick();
        _timer->start();
    } else {
        _timer->stop();
        _button->setIcon(_icon);
    }
}

void ButtonProgressRing::_tick()
{
    if (!_button)
        return;
    const int size = std::max(16, _button->iconSize().height());
    // The button is disabled while its work runs: the ring keeps its colour in that state too.
    const QPixmap pixmap = frame(size, _angle, _color, _button->devicePixelRatioF());
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Disabled);
    _button->setIcon(icon);
    _angle = (_angle + 30) % 360;
}
