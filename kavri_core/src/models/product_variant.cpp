/*
 * Converts a size or colour version of a product between its map form and its fields, and builds
 * its label. Reading follows the shared RecordReading rules: an unparsable id becomes no value,
 * while text under a price or stock key throws.
 */
#include "product_variant.h"

#include "models/record_reading.h"

using namespace RecordReading;

namespace {

// Applies on writing the rule that reading applies, because the fields are public and can be set
// directly: a blank sku is stored as null, not as blank text.
QVariant trimmedOrNull(const std::optional<QString>& text)
{
    const QString t = text.value_or(QString()).trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

} // namespace

ProductVariant ProductVariant::fromMap(const QVariantMap& map)
{
    ProductVariant v;
    v.id = lenientInteger(map.value("id"));
    v.parent_product_id = lenientInteger(map.value("parent_product_id")).value_or(0);
    v.sku = trimmedText(map.value("sku"));
    v.barcode = trimmedText(map.value("barcode"));
    v.size_label = textForm(map.value("size_label"));
    v.color_label = textForm(map.value("color_label"));
    v.color_hex = optionalText(map.value("color_hex"));
    v.price_ttc_override = strictReal(map, "price_ttc_override");
    v.cost_ht_override = strictReal(map, "cost_ht_override");
    v.stock_reel = strictReal(map, "stock_reel").value_or(0);
    v.min_stock_alert = strictReal(map, "min_stock_alert").value_or(0);
    const QVariant active = map.value("is_active");
    // A missing flag means active, but a present one must be true or exactly 1: the number 2 and
    // the text "1" both read as inactive.
    v.is_active = isAbsent(active) ? true : exactFlag(active);
    return v;
}

QVariantMap ProductVariant::toMap() const
{
    QVariantMap m{
        {"parent_product_id", parent_product_id},
        {"sku", trimmedOrNull(sku)},
        {"barcode", trimmedOrNull(barcode)},
        {"size_label", size_label.trimmed()},
        {"color_label", color_label.trimmed()},
        {"color_hex", orNull(color_hex)},
        {"price_ttc_override", orNull(price_ttc_override)},
        {"cost_ht_override", orNull(cost_ht_override)},
        {"stock_reel", stock_reel},
        {"min_stock_alert", min_stock_alert},
        {"is_active", is_active ? 1 : 0},
    };
    if (id)
        m.insert("id", *id);
    return m;
}

QString ProductVariant::displayLabel() const
{
    const QString size = size_label.trimmed();
    const QString colour = color_label.trimmed();
    if (!size.isEmpty() && !colour.isEmpty())
        return size + QStringLiteral(" / ") + colour;
    // The separator is dropped when one label is blank; with both blank the result is empty.
    return size.isEmpty() ? colour : size;
}
