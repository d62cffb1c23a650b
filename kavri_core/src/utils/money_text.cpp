/*
 * Turns an amount into display text by way of fixed-decimal text, so the digits are never computed
 * by hand. Both formatters share withDecimals and differ only in the number of decimals, which
 * unitPrice takes from unitPriceDecimals.
 */
#include "utils/money_text.h"

#include <cmath>

#include "utils/rounding.h"

namespace {

// "1234567" -> "1 234 567"
QString groupedByThree(const QString& digits)
{
    QString grouped;
    const int length = static_cast<int>(digits.size());
    for (int i = 0; i < length; ++i) {
        // A space goes in where the digits left to write are a multiple of three: "1234567" has
        // length 7, so before i = 1 (6 left) and i = 4 (3 left).
        if (i > 0 && (length - i) % 3 == 0)
            grouped += QLatin1Char(' ');
        grouped += digits.at(i);
    }
    return grouped;
}

QString withDecimals(double amount, const QString& symbol, int places)
{
    if (!std::isfinite(amount))
        return QStringLiteral("— ") + symbol;
    // Rounded without its sign, so that groupedByThree counts digits only; the minus is put in
    // front last.
    const QString fixed = Rounding::fixedText(std::fabs(amount), places);
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    const QString integerDigits = point < 0 ? fixed : fixed.left(point);
    const QString decimals = point < 0 ? QString(places, QLatin1Char('0')) : fixed.mid(point + 1);
    QString text = groupedByThree(integerDigits) + QLatin1Char(',') + decimals + QLatin1Char(' ') + symbol;
    if (amount < 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

} // namespace

namespace MoneyText {

QString format(double amount, const QString& symbol)
{
    return withDecimals(amount, symbol, 2);
}

int unitPriceDecimals(double amount)
{
    if (!std::isfinite(amount))
        return 2;
    for (int places = 2; places < 4; ++places) {
        const double scaled = std::fabs(amount) * std::pow(10.0, places);
        // For 0.125, two places give 12.5, half a unit off, and three give 125, so 3 is returned.
        // The margin absorbs the binary error of the product.
        if (std::fabs(scaled - std::round(scaled)) < 1e-6)
            return places;
    }
    return 4;
}

QString unitPrice(double amount, const QString& symbol)
{
    return withDecimals(amount, symbol, unitPriceDecimals(amount));
}

QString symbolForSetting(const QString& setting)
{
    const QString trimmed = setting.trimmed();
    const QString upper = trimmed.toUpper();
    if (upper == QLatin1String("EUR") || upper == QStringLiteral("€"))
        return QStringLiteral("€");
    if (upper == QLatin1String("USD") || upper == QLatin1String("$"))
        return QStringLiteral("$");
    // Only the comparison is upper-cased; an unlisted setting keeps its own case.
    return trimmed.isEmpty() ? QStringLiteral("DH") : trimmed;
}

} // namespace MoneyText
