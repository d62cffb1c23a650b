#include "views/restaurant/floor_ready_badge.h"

#include <QPainter>

FloorReadyBadge::FloorReadyBadge(bool compact, QWidget* parent)
    : QWidget(parent)
    , _compact(compact)
{
    setObjectName(QStringLiteral("floorReadyBadge"));
}

QSize FloorReadyBadge::sizeHint() const
{
    return paintedSize(_compact).toSize();
}

QSizeF FloorReadyBadge::paintedSize(bool compact)
{
    return compact ? QSizeF(48, 18) : QSizeF(104, 24);
}

void FloorReadyBadge::paint(QPainter&, const QPointF&, bool)
{
}

void FloorReadyBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QPointF(0, 0), _compact);
}
