/*
 * Converts one option between its struct and a flat key/value map; toMap writes the keys that
 * fromMap reads, so a key renamed in one must be renamed in the other.
 */
#include "product_modifier.h"

#include "models/record_reading.h"

using namespace RecordReading;

ProductModifier ProductModifier::fromMap(const QVariantMap& map)
{
    ProductModifier m;
    m.id = textForm(map.value("id"));
    m.group_id = textForm(map.value("group_id"));
    m.name = textForm(map.value("name"));
    // When the reader yields no value, the struct's own default is repeated here: 0 for the price,
    // 1 for max_qty below.
    m.price_delta = strictReal(map, "price_delta").value_or(0);
    m.is_default = integerFlag(map, "is_default", true);
    m.max_qty = strictTruncated(map, "max_qty").value_or(1);
    return m;
}

QVariantMap ProductModifier::toMap() const
{
    return {
        {"id", id},
        {"group_id", group_id},
        {"name", name},
        {"price_delta", price_delta},
        {"is_default", is_default ? 1 : 0},
        {"max_qty", max_qty},
    };
}
