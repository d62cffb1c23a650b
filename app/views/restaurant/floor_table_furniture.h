#pragma once

#include <array>
#include <vector>

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "models/table_enums.h"

class QPainter;

// The blueprint's floor colour and grid line colour for the light and dark themes.
namespace HospitalityTokens {
QColor blueprintFloorBg(bool dark);
QColor blueprintGridLine(bool dark);
} // namespace HospitalityTokens

// The architect's grid over the blueprint: a fine and a coarse grid whose spacing follows the
// plan's scale, stronger in edit mode.
struct BlueprintGridLook {
    QColor lineColor;
    double scale = 1;
    bool editMode = false;
    bool snapToGrid = true;

    // Whether a grid drawn with `other` differs from one drawn with this look.
    bool differsFrom(const BlueprintGridLook& other) const;
};
void paintBlueprintGrid(QPainter& painter, const QSizeF& size, const BlueprintGridLook& look);
// The fine and coarse spacings of the grid at `scale`.
std::array<double, 2> blueprintGridSpacings(double scale);

// One table seen from above, drawn in its box (table top plus the chair margin on every side):
// its chairs, benches or billiard table, those taken by guests tinted with the status colour.
struct TableFurnitureLook {
    TableShape shape = TableShape::square;
    TableKind kind = TableKind::dining;
    bool sessionActive = false;
    int seats = 4;         // 1..12
    int occupiedSeats = 0; // 0..12
    double chairMargin = 15;
    double scale = 1;
    QColor tableFill;
    QColor borderColor;
    double borderWidth = 1.6;
    bool selected = false;
    QColor statusColor;
    QColor chairFill;
    QColor chairStroke;
    bool dark = false;

    bool differsFrom(const TableFurnitureLook& other) const;
};
void paintTableFurniture(QPainter& painter, const QSizeF& size, const TableFurnitureLook& look);

// Chairs of a square or rectangular table of `seats`, side by side: top, bottom, left end, right end.
std::array<int, 4> tableChairsPerSide(int seats, bool square);
// Cushions of a booth's top and bottom benches.
std::array<int, 2> boothCushions(int seats);

// The table top inside a box of `size`: the chair margin on every side, never below 20 × 20.
QRectF tableTopRect(const QSizeF& size, double chairMargin);

// One chair of a round, square or rectangular table: its centre in the box, its turn in radians
// (0 when its back faces up), its size along and across the table's edge, and whether it is taken.
struct FurnitureChair {
    QPointF centre;
    double rotation = 0;
    double width = 0;
    double depth = 0;
    bool taken = false;
};
// The chairs drawn around the table, in seat order; none for booths and billiard tables.
std::vector<FurnitureChair> tableChairs(const QSizeF& size, const TableFurnitureLook& look);
