/*
 * Turns the loosely typed report maps into plain numbers, texts, maps and rows, and formats
 * figures for display. The lookups leave it to MapValues to decide what counts as a number or as
 * null, and they end in a default instead of an error. Headline::of uses them to gather the main
 * figures in one struct, so the choice between alternative key names is made in one place.
 */
#include "views/management/analytics_figures.h"

#include <cmath>

#include "config/app_theme.h"
#include "utils/map_values.h"
#include "utils/rounding.h"

namespace AnalyticsFigures {

// The order of the keys is their priority, and a stored zero counts as found: 0 under the first
// key wins over 50 under the second.
double number(const QVariantMap& map, std::initializer_list<const char*> keys, double fallback)
{
    for (const char* key : keys) {
        if (const std::optional<double> value = MapValues::number(map.value(QLatin1String(key))))
            return *value;
    }
    return fallback;
}

qint64 whole(const QVariantMap& map, const char* key, qint64 fallback)
{
    const std::optional<double> value = MapValues::number(map.value(QLatin1String(key)));
    // The finite test must come before the cast, because converting NaN or infinity to an integer
    // is undefined. 2.7 gives 2 and -2.7 gives -2.
    return value && std::isfinite(*value) ? qint64(std::trunc(*value)) : fallback;
}

QString text(const QVariantMap& map, const char* key, const QString& fallback)
{
    const QVariant value = map.value(QLatin1String(key));
    if (MapValues::isNull(value))
        return fallback;
    const QString shown = value.toString();
    // Trimming only decides whether the text is blank; the text returned keeps its outer spaces.
    return shown.trimmed().isEmpty() ? fallback : shown;
}

QVariantMap subMap(const QVariantMap& map, const char* key)
{
    const QVariant value = map.value(QLatin1String(key));
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

QList<QVariantMap> rows(const QVariantMap& map, const char* key)
{
    const QVariant value = map.value(QLatin1String(key));
    QList<QVariantMap> out;
    const auto take = [&out](const QVariant& entry) {
        if (entry.typeId() == QMetaType::QVariantMap)
            out << entry.toMap();
        else if (entry.typeId() == QMetaType::QVariantHash) {
            QVariantMap copy;
            const QVariantHash hash = entry.toHash();
            for (auto it = hash.begin(); it != hash.end(); ++it)
                copy.insert(it.key(), it.value());
            out << copy;
        }
    };
    if (value.typeId() == QMetaType::QVariantList) {
        for (const QVariant& entry : value.toList())
            take(entry);
    } else if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap byKey = value.toMap();
        // The entries come in the order of their keys, compared as text, so "10" comes before "2";
        // the keys themselves are dropped.
        for (const QVariant& entry : byKey)
            take(entry);
    }
    return out;
}

QString percent(double value)
{
    // A rate that rounds to nothing reads "0.0", never "-0.0".
    if (!std::isfinite(value) || Rounding::roundTo(value, 1) == 0)
        value = 0;
    return Rounding::fixedText(value, 1);
}

QString money(double value)
{
    return AppTheme::formatCurrency(std::isfinite(value) ? value : 0.0);
}

QString deduction(double amount, double threshold)
{
    // The comparison is strict, so an amount of exactly the threshold, a negative one or NaN gives
    // the money of 0 without a sign.
    return amount > threshold ? QStringLiteral("-") + money(amount) : money(0);
}

Headline Headline::of(const QVariantMap& stats)
{
    Headline h;
    h.netTtc = number(stats, { "net_sales_ttc", "total_sales_ttc" });
    h.netHt = number(stats, { "net_sales_ht", "total_sales_ht" });
    h.costHt = number(stats, { "netCostHt", "total_cogs_ht" });
    h.profitHt = number(stats, { "net_profit_ht", "gross_profit_ht" });
    h.marginRate = number(stats, { "netMarginRatePercent", "margin_rate_pct" });
    h.salesCount = whole(stats, "sales_count");
    h.averageBasket = number(stats, { "average_basket_ttc" });
    h.hourly = subMap(stats, "hourly_distribution");
    h.categories = subMap(stats, "category_stats");
    return h;
}

} // namespace AnalyticsFigures
