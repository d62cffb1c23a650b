/*
 * Follows a left-button drag on the handle and emits `swipedDown` when it ends fast enough
 * downwards. Press, moves and release each go through `record`, and the release takes the speed
 * between the oldest and newest samples kept.
 */
#include "views/restaurant/floor_inspector_sheet_handle.h"

#include <QMouseEvent>
#include <QPainter>

#include "config/app_theme.h"

namespace {

// The moves that tell the speed at the release: those of the last tenth of a second.
constexpr quint64 kWindowMs = 100;

} // namespace

FloorInspectorSheetHandle::FloorInspectorSheetHandle(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("floorInspectorSheetHandle"));
    setFixedHeight(22);
    setCursor(Qt::SizeVerCursor);
}

void FloorInspectorSheetHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::borderStrongOf(this));
    const QRectF bar((width() - 38) / 2.0, (height() - 4) / 2.0, 38, 4);
    painter.drawRoundedRect(bar, 2, 2);
}

// Drops samples older than the window but keeps two, so a speed can still be computed. With
// samples at 0, 50 and 180 ms, the first goes and the one at 50 stays, though 130 ms old.
void FloorInspectorSheetHandle::record(double y, quint64 at)
{
    _samples.append({y, at});
    while (_samples.size() > 2 && at - _samples.first().at > kWindowMs)
        _samples.removeFirst();
}

void FloorInspectorSheetHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    _dragging = true;
    _samples.clear();
    record(event->globalPosition().y(), event->timestamp());
    event->accept();
}

void FloorInspectorSheetHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (!_dragging)
        return QWidget::mouseMoveEvent(event);
    record(event->globalPosition().y(), event->timestamp());
    event->accept();
}

void FloorInspectorSheetHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (!_dragging || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    _dragging = false;
    record(event->globalPosition().y(), event->timestamp());
    _lastVelocity = 0;
    if (_samples.size() >= 2) {
        const Sample& first = _samples.first();
        const Sample& last = _samples.last();
        // Equal timestamps would divide by zero and leave the speed at 0. Moving 30 pixels down in
        // 100 ms gives 300, above the threshold; an upward drag is negative and does not close.
        if (last.at > first.at)
            _lastVelocity = (last.y - first.y) * 1000.0 / double(last.at - first.at);
    }
    _samples.clear();
    event->accept();
    if (_lastVelocity > closeVelocity)
        emit swipedDown();
}
