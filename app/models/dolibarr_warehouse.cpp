/*
 * Reads a warehouse from a map and writes it back under the same keys, with displayName building
 * the text that tells warehouses apart by town. The optional address fields stay unset when absent
 * instead of taking a default text.
 */
#include "dolibarr_warehouse.h"

#include "models/record_reading.h"

using namespace RecordReading;

DolibarrWarehouse DolibarrWarehouse::fromMap(const QVariantMap& map)
{
    DolibarrWarehouse w;
    w.id = lenientInteger(map.value("id")).value_or(1);
    // The ERP's reference stands in for a missing label; toMap then writes it under "label", so
    // the source key is not kept.
    const QVariant label = firstPresent(map, {"label", "ref"});
    w.label = isAbsent(label) ? QStringLiteral("Entrepôt") : textForm(label);
    w.description = optionalText(map.value("description"));
    w.address = optionalText(map.value("address"));
    w.zip = optionalText(map.value("zip"));
    w.town = optionalText(map.value("town"));
    w.phone = optionalText(map.value("phone"));
    w.statut = lenientInteger(map.value("statut")).value_or(1);
    return w;
}

QVariantMap DolibarrWarehouse::toMap() const
{
    return {
        {"id", id},
        {"label", label},
        {"description", orNull(description)},
        {"address", orNull(address)},
        {"zip", orNull(zip)},
        {"town", orNull(town)},
        {"phone", orNull(phone)},
        {"statut", statut},
    };
}

QString DolibarrWarehouse::displayName() const
{
    // A town of spaces only counts as none, which avoids an empty pair of brackets.
    if (town && !town->trimmed().isEmpty())
        return label + QStringLiteral(" (") + *town + u')';
    return label;
}
