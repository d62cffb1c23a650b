/*
 * Rebuilds a product from what a stored sale line still holds. Numbers go through
 * MapValues::numberOrText and then a range check, texts through trimmedOr, so a value that is
 * missing or fails its check is replaced by a fallback for that key.
 */
#include "models/line_placeholder.h"

#include "utils/checked_number.h"
#include "utils/figure_limits.h"
#include "utils/map_values.h"

namespace {

QString trimmedOr(const QVariant& value, const char* fallback)
{
    // Null is tested apart from blank text, but both end in the fallback.
    const QString text = MapValues::isNull(value) ? QString() : value.toString().trimmed();
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

} // namespace

Product placeholderProductForLine(const QVariantMap& line)
{
    Product p;
    // An id beyond the integer range names no article; it is never wrapped into another's.
    const std::optional<double> id = MapValues::numberOrText(line.value(QStringLiteral("product_id")));
    // Id 0 stands for an id that is absent or that cannot be truncated to an integer.
    p.id = id ? CheckedNumber::truncated(*id).value_or(0) : 0;
    p.ref = trimmedOr(line.value(QStringLiteral("product_ref")), "REF");
    p.label = trimmedOr(line.value(QStringLiteral("product_label")), "Article");
    const std::optional<double> price = MapValues::numberOrText(line.value(QStringLiteral("unit_price_ttc")));
    p.priceTtc = price && FigureLimits::isAmount(*price) ? *price : 0.0;
    const std::optional<double> rate = MapValues::numberOrText(line.value(QStringLiteral("vat_rate")));
    p.vatRate = rate && FigureLimits::isPercent(*rate) ? *rate : 20.0;
    // Derived from the two values checked above, so it must come after them: 12.00 at 20 % gives
    // 12 / 1.2 = 10.00.
    p.priceHt = p.vatRate > 0 ? p.priceTtc / (1.0 + p.vatRate / 100.0) : p.priceTtc;
    const std::optional<double> service = MapValues::numberOrText(line.value(QStringLiteral("is_service")));
    p.isService = service ? CheckedNumber::truncated(*service).value_or(0) : 0;
    p.category = trimmedOr(line.value(QStringLiteral("product_category")), "Général");
    p.stockReel = 0;
    return p;
}
