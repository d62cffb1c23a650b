/*
 * Cleans a typed chassis number, cuts it into its parts and decides whether it may be looked up.
 * Input is first normalised, then sanitised, and only then sliced by position, since separators
 * would shift the positions. Recognition asks the manufacturer table, then the offline decoder,
 * then the prefix table, and stops at the first hit.
 */
#include "core/services/auto_parts/vin_rules.h"

#include <algorithm>

#include "core/services/auto_parts/vin_spec_decoder.h"

namespace {

// The year the decoder works with when only recognition is asked.
constexpr int kRecognitionYear = 2018;

} // namespace

QString VinRules::normalizeCode(const QString& code)
{
    const QString upper = code.toUpper();
    QString result;
    result.reserve(upper.size());
    for (const QChar c : upper) {
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            result.append(c);
    }
    return result;
}

QString VinRules::sanitizeIsoVin(const QString& code)
{
    const QString normalized = normalizeCode(code);
    if (normalized.size() <= 3)
        return normalized;
    // The WMI keeps its letters: a misread WMI is the alias table's business.
    QString rest = normalized.mid(3);
    // Each replacement swaps one character for one, so positions do not move: "vf1-4sdoi" is
    // normalised to "VF14SDOI" and ends as "VF14SD01".
    rest.replace(u'O', u'0').replace(u'Q', u'0').replace(u'I', u'1');
    return normalized.left(3) + rest;
}

QString VinRules::wmiOf(const QString& code)
{
    return code.left(3);
}

QString VinRules::vdsOf(const QString& code)
{
    return code.mid(3, 6);
}

QString VinRules::visOf(const QString& code)
{
    return code.size() >= 10 ? code.mid(9) : QString();
}

std::optional<QString> VinRules::tryDecodeExactIsoYear(const QString& code)
{
    const QString vin = sanitizeIsoVin(code);
    if (vin.size() < 10)
        return std::nullopt;
    return modelYearOf(vin.at(9));
}

bool VinRules::isRecognizedVinWmi(const QString& code)
{
    const QString vin = sanitizeIsoVin(code);
    if (vin.size() < 3)
        return false;
    const QString wmi = wmiOf(vin);
    const QString canonical = resolveCanonicalWmi(wmi, vdsOf(vin));
    // Both forms are tried because the table may hold a row for the code as typed as well as for
    // its canonical code.
    if (wmiReference(wmi) || wmiReference(canonical))
        return true;
    if (VinSpecDecoder::decodeIntelligentVinSpecOffline(vin, canonical, kRecognitionYear))
        return true;
    // Tries shorter and shorter prefixes; the starting length is capped by the VIN itself, and a
    // three-character code skips the loop.
    for (qsizetype length = std::min<qsizetype>(vin.size(), 9); length >= 4; --length) {
        if (vdsPrefixSpecification(vin.left(length)))
            return true;
    }
    return false;
}

std::optional<QString> VinRules::validateVinInput(const QString& code)
{
    const QString normalized = normalizeCode(code);
    const qsizetype n = normalized.size();
    if (n == 0)
        return QStringLiteral("Veuillez saisir les 17 caractères du numéro de châssis (VIN).");
    if (n > 17)
        return QStringLiteral("Numéro de châssis invalide (%1 caractères). Un VIN comporte exactement 17 caractères.").arg(n);
    if (n < 6)
        return QStringLiteral("Numéro de châssis trop court (%1/17 caractères). Saisissez le VIN complet ou choisissez la marque et le modèle.")
            .arg(n);
    // From here the length is 6 to 16, or a full 17.
    if (!isRecognizedVinWmi(normalized))
        return QStringLiteral("Code châssis \"") + normalized
            + QStringLiteral("\" non reconnu. Vérifiez les 17 caractères de la carte grise ou choisissez la marque et le modèle.");
    return std::nullopt;
}

bool VinRules::isValid17CharVin(const QString& code)
{
    return normalizeCode(code).size() == 17 && isRecognizedVinWmi(sanitizeIsoVin(code));
}
