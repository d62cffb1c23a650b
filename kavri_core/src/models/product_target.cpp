/*
 * Turns an id or a reference into one comparison key, then tests loaded products against it; an id
 * below 1 gives way to the reference.
 */
#include "models/product_target.h"

#include "models/product.h"

ProductTarget ProductTarget::of(std::optional<qint64> productId, const std::optional<QString>& ref)
{
    ProductTarget target;
    if (productId && *productId >= 1)
        target.id = *productId;
    else
        target.refKey = ref.value_or(QString()).trimmed().toLower();
    return target;
}

bool ProductTarget::matches(const Product& product) const
{
    if (byId())
        return product.id == id;
    return !refKey.isEmpty() && product.ref.trimmed().toLower() == refKey;
}
