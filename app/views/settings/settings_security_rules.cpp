/*
 * Turns the discount threshold into text and back, and snaps it to the slider's half-point steps.
 */
#include "views/settings/settings_security_rules.h"

#include <algorithm>
#include <cmath>

namespace SettingsSecurityRules {

QString formatThresholdPercent(double percent)
{
    if (std::isfinite(percent) && percent == std::floor(percent))
        return QString::number(qint64(percent));
    // One decimal through the rounded tenths, so that no tie goes to even.
    const double tenths = std::round(percent * 10.0);
    // 12.25 gives 123 tenths, then 12 and 3: "12.3". For -0.5 the whole part is 0 and loses the
    // sign, which is why "-" is added by hand.
    const qint64 whole = qint64(tenths) / 10;
    const qint64 decimal = std::abs(qint64(tenths) % 10);
    return (tenths < 0 && whole == 0 ? QStringLiteral("-") : QString()) + QString::number(whole) + QLatin1Char('.') + QString::number(decimal);
}

std::optional<double> readThreshold(const QString& text)
{
    QString cleaned = text.trimmed();
    cleaned.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = cleaned.toDouble(&ok);
    // Blank or unreadable text gives none, distinct from a typed 0; "7,5" gives 7.5 and "250" is
    // cut to 100.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return std::clamp(value, 0.0, 100.0);
}

double snapThreshold(double percent)
{
    // Doubling makes half points whole: 12.3 becomes 24.6, rounds to 25 and returns as 12.5.
    return std::clamp(std::round(percent * 2.0) / 2.0, 0.0, 100.0);
}

} // namespace SettingsSecurityRules
