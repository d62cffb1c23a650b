/*
 * Checks figures against the limits of the header and pairs each check with a French message,
 * where nullopt means that the figure is accepted.
 */
#include "figure_limits.h"

#include <cmath>

namespace FigureLimits {

bool isQuantity(double value)
{
    // The limit itself passes and so do negative values: -1000000 is accepted, -1000000.5 is not.
    return std::isfinite(value) && std::fabs(value) <= kMaxQuantity;
}

bool isAmount(double value)
{
    return std::isfinite(value) && std::fabs(value) <= kMaxAmount;
}

bool isPercent(double value)
{
    // Unlike the two checks above, this one refuses negative values.
    return std::isfinite(value) && value >= 0 && value <= 100;
}

std::optional<QString> quantityRefusal(double value)
{
    if (isQuantity(value))
        return std::nullopt;
    return QStringLiteral("Quantité invalide : saisissez un nombre d'au plus 1 000 000.");
}

std::optional<QString> amountRefusal(double value)
{
    if (isAmount(value))
        return std::nullopt;
    return QStringLiteral("Montant invalide : saisissez un montant d'au plus 1 000 000 000.");
}

std::optional<QString> percentRefusal(double value)
{
    if (isPercent(value))
        return std::nullopt;
    return QStringLiteral("Taux invalide : saisissez un pourcentage entre 0 et 100.");
}

} // namespace FigureLimits
