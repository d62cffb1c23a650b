#pragma once

#include <QString>

#include <optional>

#include "core/services/auto_parts/vin_specification.h"
#include "core/services/auto_parts/vin_table_lookup.h"

// The inputs of the decoder as every make group reads them. Positions count from 1.
struct VinSpecInput {
    QString vin;
    QString wmi;
    int year = 0;

    // Positions 4 to 9, or 4 to the end of a shorter VIN.
    QString vds() const { return vin.mid(3, 6); }
    // Positions first to last, or empty when the VIN does not reach position last.
    QString positions(int first, int last) const { return vin.size() >= last ? vin.mid(first - 1, last - first + 1) : QString(); }
    QString position4() const { return positions(4, 4); }
    QString positions45() const { return positions(4, 5); }
    QString code46() const { return positions(4, 6); }
    QString code78() const { return positions(7, 8); }
    QString yearText() const { return QString::number(year); }
};

// Each make group answers once the dispatch has chosen it; only the last may give nothing.
namespace VinSpecGroups {

bool isVolkswagenGroup(const VinSpecInput& input);
VinSpecification volkswagenGroup(const VinSpecInput& input);
VinSpecification mercedesBenz(const VinSpecInput& input);
VinSpecification peugeotCitroenDs(const VinSpecInput& input);
VinSpecification renaultDacia(const VinSpecInput& input);
VinSpecification fiatGroup(const VinSpecInput& input);
VinSpecification ford(const VinSpecInput& input);
VinSpecification hyundaiKia(const VinSpecInput& input);
VinSpecification toyota(const VinSpecInput& input);
VinSpecification nissan(const VinSpecInput& input);
VinSpecification bmwMini(const VinSpecInput& input);
VinSpecification opel(const VinSpecInput& input);
std::optional<VinSpecification> otherMakes(const VinSpecInput& input);

} // namespace VinSpecGroups
