#include "core/network/remote_cart_lines.h"

#include <QHash>

#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "models/record_reading.h"
#include "utils/checked_number.h"
#include "utils/json_text.h"

namespace RemoteCartLines {

QVariantList decodeJsonList(const QString& text)
{
    bool ok = false;
    const QVariant value = JsonText::parse(text.toUtf8(), &ok);
    if (!ok || value.typeId() != QMetaType::QVariantList)
        return {};
    return value.toList();
}

namespace {

// An absent or null value passes here; only a value that is there and is not a number throws.
void requireNumberWhenPresent(const QVariantMap& line, const QString& key)
{
    const QVariant value = line.value(key);
    if (value.isValid() && !value.isNull() && !CheckedNumber::isNumericType(value))
        throw RecordFormatError(QStringLiteral("Ligne de ticket illisible : « %1 » doit être un nombre.").arg(key));
}

} // namespace

Product placeholderProduct(const QVariantMap& line)
{
    Product product;
    product.id = line.value(QStringLiteral("product_id")).toLongLong();
    const QString ref = line.value(QStringLiteral("product_ref")).toString();
    // With product_id 42 and no product_ref the reference becomes ITEM-42.
    product.ref = ref.isEmpty() ? QStringLiteral("ITEM-%1").arg(product.id) : ref;
    const QString label = line.value(QStringLiteral("product_label")).toString();
    product.label = label.isEmpty() ? QStringLiteral("Article") : label;
    const double price = line.value(QStringLiteral("unit_price_ttc")).toDouble();
    product.priceTtc = price;
    product.priceHt = price;
    product.vatRate = line.value(QStringLiteral("vat_rate")).toDouble();
    const QVariant service = line.value(QStringLiteral("is_service"));
    // An explicit 0 is kept; only an absent or null flag falls back to 1.
    product.isService = service.isValid() && !service.isNull() ? service.toInt() : 1;
    const QString category = line.value(QStringLiteral("product_category")).toString();
    product.category = category.isEmpty() ? QStringLiteral("Général") : category;
    return product;
}

QList<CartItem> parseCartItemsList(PosDatabase& database, const QVariantList& list)
{
    QList<CartItem> lines;
    // Misses are remembered as nullopt too, so an article repeated on ten lines costs one lookup,
    // found or not. Ids of 0 or below never reach the database.
    QHash<qint64, std::optional<Product>> catalogue;
    for (const QVariant& element : list) {
        if (element.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap line = element.toMap();
        requireNumberWhenPresent(line, QStringLiteral("product_id"));
        const qint64 productId = line.value(QStringLiteral("product_id")).toLongLong();
        if (!catalogue.contains(productId))
            catalogue.insert(productId, productId > 0 ? database.catalog().getProductById(productId) : std::nullopt);
        const std::optional<Product>& known = catalogue.value(productId);
        if (known) {
            lines << CartItem::fromMap(line, *known);
            continue;
        }
        // These three feed placeholderProduct, so they are checked only on this path.
        requireNumberWhenPresent(line, QStringLiteral("unit_price_ttc"));
        requireNumberWhenPresent(line, QStringLiteral("vat_rate"));
        requireNumberWhenPresent(line, QStringLiteral("is_service"));
        lines << CartItem::fromMap(line, placeholderProduct(line));
    }
    return lines;
}

} // namespace RemoteCartLines
