/*
 * Keeps the required flag, minimum and maximum of a group in step as each changes and gives the
 * bounds to store. Free functions beside it read typed prices, make ids from the clock and list
 * options as text.
 */
#include "views/management/quick_article_modifier_group_rules.h"

#include <algorithm>
#include <cmath>

#include <chrono>

#include "config/app_theme.h"

void QuickArticleGroupLimits::setRequired(bool on)
{
    required = on;
    minimum = on ? std::max(minimum, 1) : 0;
    maximum = std::max(maximum, minimum);
}

// A minimum of 5 over a maximum of 3 lifts the maximum to 5. Going back to 0 leaves the required
// flag as it is.
void QuickArticleGroupLimits::setMinimum(int n)
{
    minimum = n;
    if (n > 0)
        required = true;
    maximum = std::max(maximum, minimum);
}

void QuickArticleGroupLimits::setMaximum(int n)
{
    maximum = n;
    // The last value chosen wins: a maximum of 1 pulls a minimum of 2 down to 1.
    minimum = std::min(minimum, maximum);
}

int QuickArticleGroupLimits::savedMaximum() const
{
    return std::max(maximum, 1);
}

int QuickArticleGroupLimits::savedMinimum() const
{
    if (!required)
        return 0;
    return std::max(std::min(minimum, savedMaximum()), 1);
}

namespace QuickArticleModifierGroupRules {

double parsePrice(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok && std::isfinite(value) && value > 0 ? value : 0;
}

namespace {
QString microsecondsNow()
{
    using namespace std::chrono;
    return QString::number(qint64(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count()));
}
} // namespace

QString newGroupId()
{
    return QStringLiteral("grp_art_") + microsecondsNow();
}

QString newOptionId(int optionsBefore)
{
    return QStringLiteral("mod_") + microsecondsNow() + QLatin1Char('_') + QString::number(optionsBefore);
}

QString optionsSummary(const ModifierGroup& group)
{
    QStringList parts;
    for (const ProductModifier& m : group.modifiers)
        parts << (m.price_delta > 0 ? m.name + QStringLiteral(" (+") + AppTheme::formatCurrency(m.price_delta) + QLatin1Char(')') : m.name);
    return parts.join(QStringLiteral(", "));
}

} // namespace QuickArticleModifierGroupRules
