#pragma once

#include <QString>

// The three families of units of recipes and stock (mass, volume, count) and conversion
// within a family. Unit names are compared trimmed and lower-cased.
class UnitConverter {
public:
    UnitConverter() = delete;

    static QString normalizeUnit(const QString& unit);
    // "mass", "volume", "count" or "unknown".
    static QString unitFamily(const QString& unit);
    static bool areCompatible(const QString& a, const QString& b);
    // Throws std::invalid_argument ("Unités incompatibles : ...") across families.
    static double convert(const QString& from, const QString& to, double quantity);
    // "kg", "l" or "pcs" by family; an unknown unit stays itself.
    static QString defaultStockUnitFor(const QString& unit);
};
