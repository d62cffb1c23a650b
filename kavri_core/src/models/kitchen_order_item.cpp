/*
 * Converts one line of a kitchen order to and from a map, and builds one from a cart line. The
 * modifiers travel as a JSON array inside a single text value, which modifiersFromJson unpacks
 * again. Reading fills missing keys with defaults but refuses a quantity outside the limits, so a
 * caller of fromMap must expect an exception.
 */
#include "kitchen_order_item.h"


#include "models/cart_item.h"
#include "models/hospitality_reading.h"
#include "utils/figure_limits.h"
#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "utils/number_text.h"

namespace {

// Absent text, malformed JSON and JSON that is not an array all give an empty list, so a damaged
// modifier text does not stop the line from loading.
QStringList modifiersFromJson(const std::optional<QString>& text)
{
    QStringList result;
    if (!text)
        return result;
    bool ok = false;
    const QVariant decoded = JsonText::parse(text->toUtf8(), &ok);
    if (!ok || decoded.typeId() != QMetaType::QVariantList)
        return result;
    // A null element is kept as the word "null" instead of being dropped, so the list keeps its
    // length and order: [null] gives one entry.
    for (const QVariant& element : decoded.toList())
        result.append(element.isNull() ? QStringLiteral("null") : NumberText::of(element));
    return result;
}

} // namespace

QVariantMap KitchenOrderItem::toMap() const
{
    using HospitalityReading::orNull;
    // The names are copied into a variant list so that they are written as a JSON array, the only
    // shape modifiersFromJson accepts.
    QVariantList modifierList;
    for (const QString& modifier : modifiers)
        modifierList.append(modifier);
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("kitchen_order_id"), kitchenOrderId},
        {QStringLiteral("product_id"), productId},
        {QStringLiteral("product_ref"), productRef},
        {QStringLiteral("product_label"), productLabel},
        {QStringLiteral("quantity"), quantity},
        {QStringLiteral("course"), enumName(course)},
        {QStringLiteral("status"), enumName(status)},
        {QStringLiteral("modifiers_json"), JsonText::writeString(modifierList)},
        {QStringLiteral("notes"), orNull(notes)},
        {QStringLiteral("station"), enumName(station)},
        {QStringLiteral("prepared_at"), IsoDateTime::toVariant(preparedAt)},
    };
}

KitchenOrderItem KitchenOrderItem::fromMap(const QVariantMap& map)
{
    using namespace HospitalityReading;
    KitchenOrderItem item;
    item.id = textOr(map, QStringLiteral("id"), QString());
    item.kitchenOrderId = textOr(map, QStringLiteral("kitchen_order_id"), QString());
    item.productId = truncatedOr(map, QStringLiteral("product_id"), 0);
    item.productRef = textOr(map, QStringLiteral("product_ref"), QString());
    item.productLabel = textOr(map, QStringLiteral("product_label"), QString());
    // A missing quantity counts as one portion, not zero.
    item.quantity = realOr(map, QStringLiteral("quantity"), 1.0);
    // A quantity no ticket line can hold (not finite, or beyond any shop's figure) would reach
    // the kitchen screens' sums and whole-number display; such a line is unreadable.
    if (!FigureLimits::isQuantity(item.quantity))
        throw RecordFormatError(QStringLiteral("Valeur hors limites pour « quantity »"));
    item.course = courseTypeFromString(textOr(map, QStringLiteral("course"), QString()));
    item.status = kitchenStatusFromString(textOr(map, QStringLiteral("status"), QString()));
    item.modifiers = modifiersFromJson(text(map, QStringLiteral("modifiers_json")));
    item.notes = text(map, QStringLiteral("notes"));
    // Unlike the order's station, a line's station cannot be unset: a missing or blank one becomes
    // `hotKitchen` and counts as such when resolvedStation compares the lines.
    item.station = kitchenStationFromString(textOr(map, QStringLiteral("station"), QString()));
    item.preparedAt = dateTime(map, QStringLiteral("prepared_at"));
    return item;
}

// The quantity comes from the caller and line's own is not consulted, so a caller can send a
// different amount from the one in the cart. The caller also supplies both ids, and kitchenOrderId
// should be the id of the order that will hold the line. preparedAt keeps its default.
KitchenOrderItem KitchenOrderItem::fromCartLine(const CartItem& line, double quantity, const QString& id, const QString& kitchenOrderId,
    KitchenStation station, KitchenStatus status)
{
    KitchenOrderItem item;
    item.id = id;
    item.kitchenOrderId = kitchenOrderId;
    item.productId = line.product.id;
    item.productRef = line.product.ref;
    item.productLabel = line.product.label;
    item.quantity = quantity;
    item.course = line.course;
    item.status = status;
    // Only the name of each chosen modifier is carried over, in the order of selection held by the
    // cart line.
    for (const ProductModifier& modifier : line.selectedModifiers)
        item.modifiers << modifier.name;
    item.notes = line.note;
    item.station = station;
    return item;
}
