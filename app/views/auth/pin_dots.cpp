/*
 * Paints a centred row of circles that shows how much of a PIN is typed without showing its
 * digits. The two counts kept by setState drive both the size hint and the painting.
 */
#include "views/auth/pin_dots.h"

#include <QPainter>

namespace {
constexpr int kDot = 16;
constexpr int kGap = 12;
} // namespace

PinDots::PinDots(QColor fill, QWidget* parent)
    : QWidget(parent)
    , _fill(fill)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void PinDots::setState(int count, int filled)
{
    if (count == _count && filled == _filled)
        return;
    _count = count;
    _filled = filled;
    updateGeometry();
    update();
}

QSize PinDots::sizeHint() const
{
    // Gaps lie only between dots, so four dots ask for 4 * 16 + 3 * 12 = 100 pixels.
    return QSize(_count * kDot + (_count - 1) * kGap, kDot + 8);
}

void PinDots::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int total = _count * kDot + (_count - 1) * kGap;
    int x = (width() - total) / 2;
    const int y = (height() - kDot) / 2;
    for (int i = 0; i < _count; ++i, x += kDot + kGap) {
        p.setPen(QPen(i < _filled ? _fill : QColor(0x94, 0xA3, 0xB8), 2));
        p.setBrush(i < _filled ? _fill : Qt::transparent);
        p.drawEllipse(QRect(x, y, kDot, kDot));
    }
}
