/*
 * Gives each table a spot in list order. A dragged table takes its drag point as it is; the others
 * are held inside the floor and go to a grid slot when their stored spot is unusable or taken.
 * Spots already given are remembered in `placed`, so of two tables stored at one spot the earlier
 * keeps it.
 */
#include "views/restaurant/floor_plan_positions.h"

#include <algorithm>
#include <cmath>

namespace FloorPlanPositions {

QHash<QString, QPointF> normalized(const QList<RestaurantTable>& tables, double width, double height,
    const QHash<QString, QPointF>& dragPositions)
{
    // A floor stored smaller than the margins still gets its tables inside the first step.
    width = std::max(width, 20.0);
    height = std::max(height, 20.0);
    QHash<QString, QPointF> positions;
    QList<QPointF> placed;
    const auto near = [&placed](const QPointF& point, double dx, double dy) {
        // Near means close on both axes at once: 30 apart in x is far enough for a limit of 24,
        // whatever y is.
        return std::any_of(placed.begin(), placed.end(), [&](const QPointF& other) {
            return std::abs(other.x() - point.x()) < dx && std::abs(other.y() - point.y()) < dy;
        });
    };
    int counter = 0;
    for (const RestaurantTable& table : tables) {
        QPointF chosen;
        if (const auto dragged = dragPositions.constFind(table.id); dragged != dragPositions.constEnd()) {
            chosen = *dragged;
        } else {
            // Never under 20, so the clamps below get ordered bounds even for a table wider than
            // its floor: a width of 60 and a table of 100 give 20.
            const double largestX = std::clamp(width - table.width - 20, 20.0, width);
            const double largestY = std::clamp(height - table.height - 20, 20.0, height);
            const bool usable = table.posX >= 16 && table.posY >= 16;
            const QPointF stored(std::clamp(table.posX, 20.0, largestX), std::clamp(table.posY, 20.0, largestY));
            if (usable && !near(stored, 24, 24)) {
                chosen = stored;
            } else {
                int slot = counter;
                for (int attempt = 0; attempt < 50; ++attempt) {
                    slot = counter + attempt;
                    // Slot 6 is column 1, row 1: (70 + 210, 70 + 190) = (280, 260) before the
                    // clamp. After 50 crowded slots the last one tried is kept.
                    chosen = QPointF(std::clamp(70.0 + (slot % 5) * 210, 20.0, largestX), std::clamp(70.0 + (slot / 5) * 190, 20.0, largestY));
                    if (!near(chosen, 130, 120))
                        break;
                }
                counter = slot + 1;
            }
        }
        positions.insert(table.id, chosen);
        placed << chosen;
    }
    return positions;
}

} // namespace FloorPlanPositions
