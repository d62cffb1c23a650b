/*
 * Translates kitchen statuses and stations between enum values and text. Two tables, one per enum,
 * hold the names that are written out, the value used for unknown text and further spellings
 * accepted on reading. Writing and reading go through the same table, so a written name reads back
 * as the same value. Screen labels are kept apart from these names and are not meant for storage.
 */
#include "kitchen_enums.h"

#include "utils/enum_names.h"

namespace {

const EnumNames<KitchenStatus>& statusNames()
{
    // Built on the first call and shared afterwards. The second group of spellings is for reading
    // only: "servi" gives `served`, which is written back as "served".
    static const EnumNames<KitchenStatus> names(
        {{KitchenStatus::held, "held"}, {KitchenStatus::pending, "pending"}, {KitchenStatus::preparing, "preparing"},
         {KitchenStatus::ready, "ready"}, {KitchenStatus::served, "served"}, {KitchenStatus::cancelled, "cancelled"}},
        KitchenStatus::pending,
        {{"on_hold", KitchenStatus::held}, {"suite", KitchenStatus::held},
         {"en_preparation", KitchenStatus::preparing}, {"preparation", KitchenStatus::preparing},
         {"pret", KitchenStatus::ready}, {"servi", KitchenStatus::served}, {"annule", KitchenStatus::cancelled}},
        EnumNames<KitchenStatus>::Matching::caseInsensitive);
    return names;
}

const EnumNames<KitchenStation>& stationNames()
{
    // Several spellings fold into one station, so reading and writing again normalises the text:
    // "froid" comes back as "coldKitchen". Most display labels are not among the spellings; "Four
    // / Pizza" read here would give `hotKitchen`, not `pizza`.
    static const EnumNames<KitchenStation> names(
        {{KitchenStation::all, "all"}, {KitchenStation::hotKitchen, "hotKitchen"},
         {KitchenStation::coldKitchen, "coldKitchen"}, {KitchenStation::bar, "bar"}, {KitchenStation::pizza, "pizza"},
         {KitchenStation::grill, "grill"}, {KitchenStation::dessert, "dessert"}},
        KitchenStation::hotKitchen,
        {{"toutes", KitchenStation::all}, {"toutes stations", KitchenStation::all},
         {"hot", KitchenStation::hotKitchen}, {"hot_kitchen", KitchenStation::hotKitchen},
         {"chaud", KitchenStation::hotKitchen}, {"kitchen", KitchenStation::hotKitchen},
         {"cuisine", KitchenStation::hotKitchen},
         {"cold", KitchenStation::coldKitchen}, {"cold_kitchen", KitchenStation::coldKitchen},
         {"froid", KitchenStation::coldKitchen}, {"garde-manger", KitchenStation::coldKitchen},
         {"boissons", KitchenStation::bar}, {"drinks", KitchenStation::bar}, {"four", KitchenStation::pizza},
         {"rotisserie", KitchenStation::grill}, {"desserts", KitchenStation::dessert},
         {"patisserie", KitchenStation::dessert}, {"pastry", KitchenStation::dessert}},
        EnumNames<KitchenStation>::Matching::caseInsensitive);
    return names;
}

} // namespace

QString enumName(KitchenStatus value)
{
    return statusNames().name(value);
}

QString enumName(KitchenStation value)
{
    return stationNames().name(value);
}

KitchenStatus kitchenStatusFromString(const QString& text)
{
    return statusNames().read(text);
}

KitchenStation kitchenStationFromString(const QString& text)
{
    return stationNames().read(text.trimmed());
}

KitchenStation kitchenStationFromDefaultSetting(const QString& text)
{
    // Blank text has to be caught first, because kitchenStationFromString would turn it into
    // `hotKitchen` and the screen would start on one station instead of all of them.
    if (text.trimmed().isEmpty())
        return KitchenStation::all;
    return kitchenStationFromString(text);
}

QString kitchenStationDisplayName(KitchenStation value)
{
    // With no default case, compilers that check enum switches can warn when a new station has no
    // label. The return after the switch gives a null string for a value outside the enum.
    switch (value) {
    case KitchenStation::all: return QStringLiteral("Toutes Stations");
    case KitchenStation::hotKitchen: return QStringLiteral("Cuisine Chaude");
    case KitchenStation::coldKitchen: return QStringLiteral("Garde-Manger / Froid");
    case KitchenStation::bar: return QStringLiteral("Bar / Boissons");
    case KitchenStation::pizza: return QStringLiteral("Four / Pizza");
    case KitchenStation::grill: return QStringLiteral("Grill / Rôtisserie");
    case KitchenStation::dessert: return QStringLiteral("Pâtisserie / Desserts");
    }
    return {};
}
