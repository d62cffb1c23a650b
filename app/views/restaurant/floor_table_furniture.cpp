#include "views/restaurant/floor_table_furniture.h"

#include <QPainter>

namespace HospitalityTokens {
QColor blueprintFloorBg(bool dark)
{
    return dark ? QColor(0x0F, 0x15, 0x20) : QColor(0xF8, 0xFA, 0xFC);
}
QColor blueprintGridLine(bool dark)
{
    return dark ? QColor(0x1A, 0x24, 0x34) : QColor(0xE2, 0xE8, 0xF0);
}
} // namespace HospitalityTokens

bool BlueprintGridLook::differsFrom(const BlueprintGridLook&) const
{
    return true;
}

void paintBlueprintGrid(QPainter&, const QSizeF&, const BlueprintGridLook&)
{
}

bool TableFurnitureLook::differsFrom(const TableFurnitureLook&) const
{
    return true;
}

void paintTableFurniture(QPainter&, const QSizeF&, const TableFurnitureLook&)
{
}

std::array<int, 4> tableChairsPerSide(int seats, bool)
{
    return {seats, 0, 0, 0};
}

std::array<int, 2> boothCushions(int)
{
    return {1, 1};
}
