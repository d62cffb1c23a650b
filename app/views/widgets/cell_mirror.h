#pragma once

#include <QRectF>
#include <QString>
#include <QTransform>

#include <functional>

class QPainter;

// Paints a cell that is laid out left to right into a right-to-left (Arabic) cell. While a
// mirror is in force, shapes go through a horizontal mirror about the cell's centre, so that
// every position and corner swaps sides; text, pictures and icons are drawn upright at their
// mirrored place, with their alignment swapped, so that they still read the right way.
//
// The painting code draws all its text through drawText and its pictures through drawUpright;
// without a mirror in force they draw as usual. UI thread only: delegates paint one cell at a
// time, and the mirror is the painting's own for its lifetime.
class CellMirror {
public:
    // Mirrors the painter about the centre of `cell` when `rightToLeft`; restores on leaving.
    CellMirror(QPainter& painter, const QRectF& cell, bool rightToLeft);
    ~CellMirror();
    CellMirror(const CellMirror&) = delete;
    CellMirror& operator=(const CellMirror&) = delete;

    static bool active();
    // Where `rect` of the left-to-right layout lands in the cell as shown.
    static QRectF shown(const QRectF& rect);

    // QPainter::drawText with a rectangle: left and right alignment are taken as the leading
    // and trailing edges, and swap under a mirror.
    static void drawText(QPainter& painter, const QRectF& rect, int flags, const QString& text);
    // QPainter::drawText as the painter would place the text (left and right taken by the
    // painter's own direction, the application's), the text reading in its own direction: in an
    // Arabic window a price keeps "1 234,50 DH" instead of coming out as "DH 234,50 1".
    static void drawTextAsPlaced(QPainter& painter, const QRectF& rect, int flags, const QString& text);
    // Runs `paint` with the mirror lifted, on the mirrored rectangle (pictures, fallbacks).
    static void drawUpright(QPainter& painter, const QRectF& rect, const std::function<void(QPainter&, const QRectF&)>& paint);
    // The icon name pointing the same way in the shown cell: forward and back arrows and
    // chevrons swap under a mirror.
    static QString directional(const QString& iconName);
    // The same for a view laid out in `direction`, mirror or not (a widget's own icon).
    static QString along(const QString& iconName, Qt::LayoutDirection direction);

private:
    QPainter& _painter;
    QTransform _base;
    double _axis = 0;
    bool _on = false;
    const CellMirror* _outer = nullptr;
};
