#include "core/utils/moroccan_fiscal_validators.h"

#include <QRegularExpression>

namespace {

const QRegularExpression& ice15Regex()
{
    static const QRegularExpression regex(QStringLiteral("^[0-9]{15}$"));
    return regex;
}

const QRegularExpression& digitsOnlyRegex()
{
    static const QRegularExpression regex(QStringLiteral("^[0-9]+$"));
    return regex;
}

constexpr quint64 kMod97 = 97;

} // namespace

bool MoroccanFiscalValidators::isValidIce(const QString& ice)
{
    const QString text = ice.trimmed();
    if (!ice15Regex().match(text).hasMatch())
        return false;
    // Fifteen digits stay below 10^15, well inside 64 bits.
    const quint64 value = text.toULongLong();
    if (value == 0)
        return false;
    return value % kMod97 == 0;
}

QString MoroccanFiscalValidators::validateIceMessage(const QString& ice)
{
    const QString text = ice.trimmed();
    if (text.isEmpty())
        return QString();
    if (!digitsOnlyRegex().match(text).hasMatch())
        return QStringLiteral("L'ICE doit contenir uniquement des chiffres (15 chiffres attendus).");
    if (text.size() != 15)
        return QStringLiteral("L'ICE doit comporter exactement 15 chiffres (%1/15).").arg(text.size());
    if (!isValidIce(text))
        return QStringLiteral("Clé de contrôle ICE invalide (vérification Modulo 97 DGI/OMPIC échouée).");
    return QString();
}
