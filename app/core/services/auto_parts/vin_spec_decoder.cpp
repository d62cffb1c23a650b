/*
 * Chooses by manufacturer code which group of rules describes a VIN, and passes that group the
 * VIN, the code and the working year together. The tests run from top to bottom and the first
 * match returns, with a general group at the end for the remaining codes. The lists hold canonical
 * codes, so aliases have to be resolved beforehand.
 */
#include "vin_spec_decoder.h"

#include "core/services/auto_parts/vin_spec_decoder_groups.h"

std::optional<VinSpecification> VinSpecDecoder::decodeIntelligentVinSpecOffline(const QString& sanitizedVin, const QString& canonicalWmi,
                                                                                   int workingYear)
{
    // Six characters are the least that cover positions 4 to 6, which some groups use as a model
    // key.
    if (sanitizedVin.size() < 6)
        return std::nullopt;
    const VinSpecInput input { sanitizedVin, canonicalWmi, workingYear };
    const QString& wmi = canonicalWmi;
    using namespace VinSpecGroups;
    using VinTables::isOneOf;
    if (isVolkswagenGroup(input))
        return volkswagenGroup(input);
    if (isOneOf(wmi, "WDB WDD WDF W1N W1K W1V VSA"))
        return mercedesBenz(input);
    if (isOneOf(wmi, "VF3 VR3 VF7 VR7 VR1"))
        return peugeotCitroenDs(input);
    if (isOneOf(wmi, "VF1 VF2 UU1 UU6"))
        return renaultDacia(input);
    if (isOneOf(wmi, "ZFA ZFC ZAR 1C4"))
        return fiatGroup(input);
    if (isOneOf(wmi, "WF0 VS6 NM0 AFA"))
        return ford(input);
    if (isOneOf(wmi, "KMH TMA MAL NLH U5Y KNA KNE KND"))
        return hyundaiKia(input);
    if (isOneOf(wmi, "JTD SB1 VNK NMT AHT MR0"))
        return toyota(input);
    if (isOneOf(wmi, "SJN VSK JN1 MNT"))
        return nissan(input);
    if (isOneOf(wmi, "WBA WBS WBY WMW"))
        return bmwMini(input);
    if (isOneOf(wmi, "W0L W0V VXK"))
        return opel(input);
    return otherMakes(input);
}
