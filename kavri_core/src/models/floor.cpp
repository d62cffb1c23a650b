/*
 * Copies, stores and reads back the rooms of a floor plan, using the shared hospitality readings,
 * with the defaults of a new room for whatever a record leaves out.
 */
#include "floor.h"

#include "models/hospitality_reading.h"

Floor Floor::copyWith(const QString& newName) const
{
    // The copy keeps the id, so it stands for the same room under another name.
    Floor copy = *this;
    copy.name = newName;
    return copy;
}

QVariantMap Floor::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("order_index"), orderIndex},
        {QStringLiteral("grid_width"), gridWidth},
        {QStringLiteral("grid_height"), gridHeight},
        {QStringLiteral("color_hex"), HospitalityReading::orNull(colorHex)},
        {QStringLiteral("is_active"), isActive ? 1 : 0},
    };
}

Floor Floor::fromMap(const QVariantMap& map)
{
    using namespace HospitalityReading;
    Floor floor;
    floor.id = textOr(map, QStringLiteral("id"), QString());
    floor.name = textOr(map, QStringLiteral("name"), QStringLiteral("Salle"));
    floor.orderIndex = truncatedOr(map, QStringLiteral("order_index"), 0);
    floor.gridWidth = realOr(map, QStringLiteral("grid_width"), 1200);
    floor.gridHeight = realOr(map, QStringLiteral("grid_height"), 800);
    floor.colorHex = text(map, QStringLiteral("color_hex"));
    // Without the key the room keeps its default and is active. Any non-zero integer counts as
    // active, but a real such as 1.0 makes strictInteger throw.
    if (const auto active = strictInteger(map, QStringLiteral("is_active")))
        floor.isActive = *active != 0;
    return floor;
}
