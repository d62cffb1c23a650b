#pragma once

#include <QString>

#include <optional>

#include "core/services/auto_parts/vin_specification.h"

// The coarse description of a manufacturer's most common vehicles, by WMI.
struct WmiReference {
    QString make;
    QString model;
    QString engine;
    // Empty unless the manufacturer's vehicles are mostly petrol.
    QString fuel;
    QString platform;
    QString oilViscosity;
    QString oilNorm;
};

// How a chassis number typed, pasted or scanned at the counter becomes the codes that the parts
// lookup works with, and whether it is good enough to look up. Forgiving with registration
// documents: separators and lower case go, I/O/Q after the manufacturer code read as the digits
// they resemble, misread manufacturer codes map to their canonical code, and a shorter code
// passes when its manufacturer is known. Pure functions; none of them fails.
class VinRules {
public:
    VinRules() = delete;

    // Upper case, then only the ASCII letters A-Z and the digits are kept.
    static QString normalizeCode(const QString& code);
    // The normalised code with O and Q read as 0 and I as 1 from position 4 on.
    static QString sanitizeIsoVin(const QString& code);
    // Nothing when the code may be looked up, otherwise the French message to show.
    static std::optional<QString> validateVinInput(const QString& code);
    // A complete 17-character VIN of a known manufacturer.
    static bool isValid17CharVin(const QString& code);
    static bool isRecognizedVinWmi(const QString& code);
    // The canonical WMI of a WMI as typed; Dacia vehicles built under the Renault code give UU1.
    static QString resolveCanonicalWmi(const QString& wmi, const QString& vds);
    // The model year of position 10 as four digits, within 1997-2026.
    static std::optional<QString> tryDecodeExactIsoYear(const QString& code);

    // The pieces of a code: WMI positions 1-3 (the whole code when shorter); VDS positions 4-9
    // (4 to the end when shorter); VIS positions 10 to the end.
    static QString wmiOf(const QString& code);
    static QString vdsOf(const QString& code);
    static QString visOf(const QString& code);

    static std::optional<WmiReference> wmiReference(const QString& wmi);
    // The vehicle details of a VIN prefix (the WMI and one to five characters after it) that the
    // table knows exactly.
    static std::optional<VinSpecification> vdsPrefixSpecification(const QString& prefix);
    // Nothing for a character without a year (I, O, Q, U, Z, 0 and anything else).
    static std::optional<QString> modelYearOf(QChar character);
};
