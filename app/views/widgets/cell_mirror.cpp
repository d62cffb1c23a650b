/*
 * Flips the painter for the lifetime of a CellMirror and lets the static drawing functions undo
 * the flip for whatever must stay readable. They find the mirror through one shared pointer, so
 * painting code needs no reference to it. Mirrors nest: each remembers the one before it and puts
 * it back when destroyed, so they must end in reverse order of creation, as local variables do.
 */
#include "views/widgets/cell_mirror.h"

#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {

// Returns a reference to the pointer, so that the constructor and destructor can assign through
// it. Null means no mirror is in force.
const CellMirror*& current()
{
    static const CellMirror* mirror = nullptr;
    return mirror;
}

// Left becomes right and right becomes left; centred and justified text keep their flag, and
// vertical and text flags pass untouched. AlignLeft with AlignVCenter gives AlignRight with
// AlignVCenter.
int swappedAlignment(int flags)
{
    const int horizontal = flags & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
    int rest = flags & ~Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignLeft)
        rest |= Qt::AlignRight;
    else if (horizontal & Qt::AlignRight)
        rest |= Qt::AlignLeft;
    else
        rest |= horizontal;
    return rest;
}

} // namespace

// The transform and the outer mirror are noted before anything changes. When rightToLeft is false,
// painter and shared pointer stay as they are, so an outer mirror remains in force.
CellMirror::CellMirror(QPainter& painter, const QRectF& cell, bool rightToLeft)
    : _painter(painter)
    , _base(painter.transform())
    , _axis(cell.center().x())
    , _on(rightToLeft)
    , _outer(current())
{
    if (!_on)
        return;
    // For a cell from x 100 to 300 the axis is 200, and a point at 110 lands at 290.
    _painter.save();
    // x -> 2 axis - x, in the cell's own coordinates.
    _painter.setTransform(QTransform(-1, 0, 0, 1, 2 * _axis, 0) * _base);
    current() = this;
}

CellMirror::~CellMirror()
{
    if (!_on)
        return;
    _painter.restore();
    current() = _outer;
}

bool CellMirror::active()
{
    return current() != nullptr;
}

// The old right edge becomes the new left one: in a cell from 100 to 300, a rectangle from 110 to
// 150 is shown from 250 to 290.
QRectF CellMirror::shown(const QRectF& rect)
{
    const CellMirror* mirror = current();
    if (!mirror)
        return rect;
    return QRectF(2 * mirror->_axis - rect.right(), rect.top(), rect.width(), rect.height());
}

void CellMirror::drawText(QPainter& painter, const QRectF& rect, int flags, const QString& text)
{
    // Each text takes the direction of its first strong letter, so that a price ("22,00 DH")
    // or a reference reads left to right inside an Arabic cell and an Arabic label right to left.
    const Qt::LayoutDirection own = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const CellMirror* mirror = current();
    if (!mirror) {
        const Qt::LayoutDirection before = painter.layoutDirection();
        painter.setLayoutDirection(own);
        painter.drawText(rect, flags | Qt::AlignAbsolute, text);
        painter.setLayoutDirection(before);
        return;
    }
    painter.save();
    painter.setLayoutDirection(own);
    // Replaces the whole transform with the one from before the mirror, so a translation or scale
    // set since then does not apply to the text. AlignAbsolute stops Qt from swapping the sides
    // again.
    painter.setTransform(mirror->_base);
    painter.drawText(shown(rect), swappedAlignment(flags) | Qt::AlignAbsolute, text);
    painter.restore();
}

// Resolves left and right by the painter's direction before drawText replaces it with the text's
// own: in a right-to-left painter, AlignLeft becomes AlignRight.
void CellMirror::drawTextAsPlaced(QPainter& painter, const QRectF& rect, int flags, const QString& text)
{
    const int sides = QStyle::visualAlignment(painter.layoutDirection(), Qt::Alignment::fromInt(flags & Qt::AlignHorizontal_Mask));
    drawText(painter, rect, (flags & ~Qt::AlignHorizontal_Mask) | (sides & ~Qt::AlignAbsolute), text);
}

void CellMirror::drawUpright(QPainter& painter, const QRectF& rect, const std::function<void(QPainter&, const QRectF&)>& paint)
{
    const CellMirror* mirror = current();
    if (!mirror) {
        paint(painter, rect);
        return;
    }
    painter.save();
    // A clip set under the mirror stays where it is on the device.
    const bool clipped = painter.hasClipping();
    // The clip is taken to device coordinates through the mirrored transform, then brought back
    // through the inverse of the base, so it covers the same pixels.
    const QPainterPath clip = clipped ? painter.transform().map(painter.clipPath()) : QPainterPath();
    painter.setTransform(mirror->_base);
    if (clipped)
        painter.setClipPath(mirror->_base.inverted().map(clip));
    paint(painter, shown(rect));
    painter.restore();
}

QString CellMirror::directional(const QString& iconName)
{
    return current() ? along(iconName, Qt::RightToLeft) : iconName;
}

QString CellMirror::along(const QString& iconName, Qt::LayoutDirection direction)
{
    if (direction != Qt::RightToLeft)
        return iconName;
    // Each pair is read both ways; a name found in neither column is returned unchanged.
    static const QList<QPair<QString, QString>> pairs = {
        {QStringLiteral("arrow_forward"), QStringLiteral("arrow_back")},
        {QStringLiteral("chevron_right"), QStringLiteral("chevron_left")},
    };
    for (const auto& [a, b] : pairs) {
        if (iconName == a)
            return b;
        if (iconName == b)
            return a;
    }
    return iconName;
}
