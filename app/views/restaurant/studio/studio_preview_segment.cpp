/*
 * Paints a selector segment by hand and eases its fill over 140 ms. setCurrent() records the new
 * state and runs `_fill` forwards or backwards; each new value asks for a repaint, and
 * paintEvent() turns it into the opacity of the fill. A click does not change the segment by
 * itself: the owner listens to clicked() and calls setCurrent().
 */
#include "views/restaurant/studio/studio_preview_segment.h"

#include <QKeyEvent>
#include <QPainter>

#include "views/restaurant/studio/studio_preview_paint.h"

StudioPreviewSegment::StudioPreviewSegment(const QString& label, const QString& iconName, bool turnIcon, QWidget* parent)
    : QAbstractButton(parent)
    , _iconName(iconName)
    , _turnIcon(turnIcon)
{
    setText(label);
    setAccessibleName(label);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    _fill.setDuration(140);
    _fill.setStartValue(0.0);
    _fill.setEndValue(1.0);
    connect(&_fill, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void StudioPreviewSegment::setLook(const Look& look)
{
    _look = look;
    update();
}

void StudioPreviewSegment::setCurrent(bool current)
{
    // Lets the owner call this on each refresh without restarting the ease.
    if (_current == current)
        return;
    _current = current;
    _fill.stop();
    _fill.setDirection(current ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    // After stop(), start() begins at 0 going forwards and at the full duration going backwards. A
    // hidden segment jumps straight to its end value.
    if (isVisible())
        _fill.start();
    else
        _fill.setCurrentTime(current ? _fill.duration() : 0);
    update();
}

QSize StudioPreviewSegment::sizeHint() const
{
    return {90, 32};
}

void StudioPreviewSegment::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void StudioPreviewSegment::paintEvent(QPaintEvent*)
{
    namespace Paint = StudioPreviewPaint;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = _fill.state() == QAbstractAnimation::Running ? _fill.currentValue().toDouble() : (_current ? 1.0 : 0.0);
    const QRectF box = QRectF(rect()).adjusted(3, 3, -3, -3);
    // Paint::alpha() replaces the alpha, so the look's own is multiplied in: a tint of 0.16
    // halfway through the ease gives 0.08.
    if (t > 0)
        Paint::box(p, box, 7, Paint::alpha(_look.selectedFill, _look.selectedFill.alphaF() * t));
    if (hasFocus())
        Paint::box(p, box.adjusted(1, 1, -1, -1), 6, Qt::transparent, Paint::alpha(_look.ink, 0.9), 1);
    const QColor ink = _current ? _look.selectedInk : _look.ink;
    const QFont f = Paint::font(12, _current ? 800 : 600);
    // An icon of 14 and a gap of 4.
    const double iconSide = _iconName.isEmpty() ? 0 : 18;
    const double available = box.width() - 8 - iconSide;
    const double width = std::min(available, Paint::textWidth(text(), f) + 1);
    const double left = box.center().x() - (iconSide + width) / 2;
    if (iconSide > 0) {
        const QRectF iconBox(left, box.center().y() - 7, 14, 14);
        p.save();
        if (_turnIcon) {
            // Turns about the icon's centre; the restore below keeps the label upright.
            p.translate(iconBox.center());
            p.rotate(90);
            p.translate(-iconBox.center());
        }
        Paint::icon(p, iconBox, _iconName, ink, 14);
        p.restore();
    }
    Paint::text(p, QRectF(left + iconSide, box.top(), width, box.height()), text(), f, ink, Qt::AlignLeft | Qt::AlignVCenter);
}
