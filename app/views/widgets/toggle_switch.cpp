/*
 * Paints a check box as a fixed 48 by 28 switch centred in its widget, reading the checked,
 * enabled, focus and direction state at each repaint and keeping none of its own.
 */
#include "views/widgets/toggle_switch.h"

#include <QPainter>
#include <QPainterPath>

#include "config/app_theme.h"

namespace {

constexpr int kTrackWidth = 48;
constexpr int kTrackHeight = 28;
constexpr int kThumbInset = 3;

} // namespace

ToggleSwitch::ToggleSwitch(QWidget* parent)
    : QCheckBox(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToggleSwitch::sizeHint() const
{
    // Room for the focus ring around the track.
    return {kTrackWidth + 4, kTrackHeight + 4};
}

// A check box normally takes presses only where its style places the indicator and label; nothing
// is drawn there, so the whole widget counts.
bool ToggleSwitch::hitButton(const QPoint& position) const
{
    return rect().contains(position);
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track(QPointF((width() - kTrackWidth) / 2.0, (height() - kTrackHeight) / 2.0), QSizeF(kTrackWidth, kTrackHeight));
    const qreal radius = track.height() / 2;
    const bool on = isChecked();

    QColor fill = on ? AppTheme::primaryGreenOf(this) : AppTheme::chipBgOf(this);
    QColor edge = on ? fill : AppTheme::borderStrongOf(this);
    QColor thumb = on ? QColor(Qt::white) : AppTheme::textMutedOf(this);
    if (!isEnabled()) {
        fill.setAlphaF(0.45);
        edge.setAlphaF(0.45);
        thumb.setAlphaF(0.6);
    }
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    p.drawRoundedRect(track.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

    // 28 - 2 * 3 gives a 22 px thumb. In a widget of the hinted 52 px width the track runs from 2
    // to 50, so x is 25 at the right end and 5 at the left.
    const qreal diameter = track.height() - 2 * kThumbInset;
    // The thumb goes to the end the reading direction calls "on".
    const bool thumbRight = on != (layoutDirection() == Qt::RightToLeft);
    const qreal x = thumbRight ? track.right() - kThumbInset - diameter : track.left() + kThumbInset;
    p.setPen(Qt::NoPen);
    p.setBrush(thumb);
    p.drawEllipse(QRectF(x, track.top() + kThumbInset, diameter, diameter));

    if (hasFocus()) {
        p.setPen(QPen(AppTheme::accentBlueOf(this), 2));
        p.setBrush(Qt::NoBrush);
        // A 2 px pen centred 1 px outside the track fills exactly the margin the size hint leaves.
        p.drawRoundedRect(track.adjusted(-1, -1, 1, 1), radius + 1, radius + 1);
    }
}
