#pragma once

#include <QString>
#include <QVariantMap>

#include "utils/json_text.h"

// The engine oil of a vehicle: grade, norm and sump capacity.
struct OilSpec {
    QString viscosity = QStringLiteral("5W30");
    QString norm = QStringLiteral("ACEA C3");
    // Always ends in "L" (any case): a bare number read from JSON gets " L".
    QString capacityLiters = QStringLiteral("4.5 L");

    // Absent or null values take the defaults; numbers are read through their text.
    static OilSpec fromJson(const QVariantMap& map);
    // "viscosity", "norm", "capacity_liters", in that order.
    JsonText::OrderedObject toJson() const;
};
