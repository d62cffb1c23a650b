/*
 * Builds the table looks and images that the floor paint tests share. A test takes a look from
 * look(), changes the fields it is about, then hands it to the layout functions or has paint()
 * draw it and compares pixels with near().
 */
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

#include <cstdlib>

#include "views/restaurant/floor_table_furniture.h"

namespace FurnitureTest {

inline const QColor kStatus(0xD9, 0x77, 0x06);
inline const QColor kBackground(0xF8, 0xFA, 0xFC);

inline TableFurnitureLook look(TableShape shape, int seats, int occupied, bool dark = false)
{
    TableFurnitureLook l;
    l.shape = shape;
    l.seats = seats;
    l.occupiedSeats = occupied;
    l.dark = dark;
    l.tableFill = dark ? QColor(0x1E, 0x29, 0x3B) : QColor(Qt::white);
    l.borderColor = QColor(0xCC, 0x11, 0x22);
    l.statusColor = kStatus;
    l.chairFill = dark ? QColor(0x1F, 0x2B, 0x3B) : QColor(0xE2, 0xE8, 0xF0);
    l.chairStroke = dark ? QColor(0x39, 0x4B, 0x63) : QColor(0xCB, 0xD5, 0xE1);
    return l;
}

// No transform is set on the painter, so image pixels and the coordinates from tableChairs() and
// tableTopRect() line up one to one.
inline QImage paint(const QSize& size, const TableFurnitureLook& l, const QColor& background = kBackground)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(background);
    QPainter painter(&image);
    paintTableFurniture(painter, QSizeF(size), l);
    return image;
}

inline bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace FurnitureTest
