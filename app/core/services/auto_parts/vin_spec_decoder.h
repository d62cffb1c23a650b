#pragma once

#include <QString>

#include <optional>

#include "core/services/auto_parts/vin_specification.h"

// The offline knowledge of the auto-parts lookup: from a sanitised VIN, its canonical WMI and a
// working year (the exact model year, or a default), the most precise description that the
// built-in rules and tables allow. Pure and thread-safe.
class VinSpecDecoder {
public:
    VinSpecDecoder() = delete;

    // Nothing for a VIN of fewer than 6 characters or a manufacturer that no rule knows.
    static std::optional<VinSpecification> decodeIntelligentVinSpecOffline(const QString& sanitizedVin, const QString& canonicalWmi,
                                                                             int workingYear);
};
