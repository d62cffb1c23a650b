#pragma once

#include <initializer_list>

// The built-in part catalogue's references, compiled into the program. Internal to the
// offline catalogue.
namespace OfflinePartCatalogueTables {

struct Ref {
    const char* brand;
    const char* ref;
    const char* tier;
};

// The references of the parts that differ by platform: front pads, air filter, oil filter.
struct PlatformRow {
    const char* key; // empty for the row of every other platform
    std::initializer_list<const char*> padOem;
    std::initializer_list<Ref> pads;
    std::initializer_list<const char*> airOem;
    std::initializer_list<Ref> air;
    std::initializer_list<const char*> oilFilterOem;
    std::initializer_list<Ref> oilFilter;
};

struct FixedRefs {
    std::initializer_list<const char*> oem;
    std::initializer_list<Ref> aftermarket;
};

struct BrakeMounting {
    const char* key;
    const char* text;
};

struct ReferenceVehicle {
    const char* make;
    const char* model;
    const char* engine;
};

// The row of a platform key, the catch-all row for an unknown one.
const PlatformRow& platformRow(const QString& key);
const char* brakeMounting(const QString& key);
// Groups 2, 5, 6, 8, 9, 10 and 11 of the catalogue, by their position (1-based).
const FixedRefs& fixedRefs(int groupNumber);
const std::initializer_list<ReferenceVehicle>& referenceVehicles();

} // namespace OfflinePartCatalogueTables
