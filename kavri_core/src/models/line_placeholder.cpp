#include "models/line_placeholder.h"

#include "utils/map_values.h"

namespace {

QString trimmedOr(const QVariant& value, const char* fallback)
{
    const QString text = MapValues::isNull(value) ? QString() : value.toString().trimmed();
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

} // namespace

Product placeholderProductForLine(const QVariantMap& line)
{
    Product p;
    const std::optional<double> id = MapValues::numberOrText(line.value(QStringLiteral("product_id")));
    p.id = id ? qint64(*id) : 0;
    p.ref = trimmedOr(line.value(QStringLiteral("product_ref")), "REF");
    p.label = trimmedOr(line.value(QStringLiteral("product_label")), "Article");
    p.priceTtc = MapValues::numberOrText(line.value(QStringLiteral("unit_price_ttc"))).value_or(0.0);
    p.vatRate = MapValues::numberOrText(line.value(QStringLiteral("vat_rate"))).value_or(20.0);
    p.priceHt = p.vatRate > 0 ? p.priceTtc / (1.0 + p.vatRate / 100.0) : p.priceTtc;
    p.isService = qint64(MapValues::numberOrText(line.value(QStringLiteral("is_service"))).value_or(0.0));
    p.category = trimmedOr(line.value(QStringLiteral("product_category")), "Général");
    p.stockReel = 0;
    return p;
}
