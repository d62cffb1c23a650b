/*
 * Translates the station's enumerations to and from their stored text, and reduces an operating
 * mode to its coarse trade. Each enumeration has one table, used both by its enumName overload for
 * writing and by its reader for parsing, so the two directions can't drift apart. Every table
 * names a fallback member. A new enumeration member needs a row in its table, and a new operating
 * mode also needs a case in businessModeOf.
 */
#include "core/services/station_settings_enums.h"

#include "utils/enum_names.h"

namespace {

const EnumNames<PosOperatingMode>& operatingModes()
{
    // The function-local static is built on the first call and shared by later ones, which avoids
    // depending on initialization order between source files. The second list holds extra
    // spellings for reading, so "garage" gives autoParts. Accented and plain forms are listed
    // separately because lower-casing keeps accents.
    static const EnumNames<PosOperatingMode> names({{PosOperatingMode::retail, "retail"},
                                                     {PosOperatingMode::supermarket, "supermarket"},
                                                     {PosOperatingMode::restaurant, "restaurant"},
                                                     {PosOperatingMode::fastFood, "fastFood"},
                                                     {PosOperatingMode::autoParts, "autoParts"}},
                                                    PosOperatingMode::retail,
                                                    {{"super_market", PosOperatingMode::supermarket},
                                                     {"supermarche", PosOperatingMode::supermarket},
                                                     {"supermarché", PosOperatingMode::supermarket},
                                                     {"superette", PosOperatingMode::supermarket},
                                                     {"supérette", PosOperatingMode::supermarket},
                                                     {"fast_food", PosOperatingMode::fastFood},
                                                     {"auto_parts", PosOperatingMode::autoParts},
                                                     {"garage", PosOperatingMode::autoParts}},
                                                    EnumNames<PosOperatingMode>::Matching::caseInsensitive);
    return names;
}

const EnumNames<BusinessMode>& businessModes()
{
    // There is no list of extra spellings here, so "fastFood" is unknown and reads as retail.
    static const EnumNames<BusinessMode> names({{BusinessMode::retail, "retail"},
                                                 {BusinessMode::restaurant, "restaurant"},
                                                 {BusinessMode::supermarket, "supermarket"},
                                                 {BusinessMode::autoParts, "autoParts"}},
                                                BusinessMode::retail);
    return names;
}

const EnumNames<DeviceRole>& deviceRoles()
{
    // Renaming a text in the first list would make roles already stored under the old one read as
    // masterPos, unless the old text is kept as an extra spelling below.
    static const EnumNames<DeviceRole> names({{DeviceRole::masterPos, "masterPos"},
                                               {DeviceRole::secondaryPos, "secondaryPos"},
                                               {DeviceRole::waiterTablet, "waiterTablet"},
                                               {DeviceRole::kdsCuisine, "kdsCuisine"},
                                               {DeviceRole::kioskClient, "kioskClient"},
                                               {DeviceRole::orderCallingScreen, "orderCallingScreen"}},
                                              DeviceRole::masterPos,
                                              {{"secondary_pos", DeviceRole::secondaryPos},
                                               {"caisse_secondaire", DeviceRole::secondaryPos},
                                               {"lane", DeviceRole::secondaryPos},
                                               {"waiter_tablet", DeviceRole::waiterTablet},
                                               {"waiter", DeviceRole::waiterTablet},
                                               {"serveur", DeviceRole::waiterTablet},
                                               {"kds", DeviceRole::kdsCuisine},
                                               {"cuisine", DeviceRole::kdsCuisine},
                                               {"kiosk", DeviceRole::kioskClient},
                                               {"borne", DeviceRole::kioskClient},
                                               {"order_calling", DeviceRole::orderCallingScreen},
                                               {"appel", DeviceRole::orderCallingScreen}},
                                              EnumNames<DeviceRole>::Matching::caseInsensitive);
    return names;
}

const EnumNames<PosLayoutMode>& layoutModes()
{
    // The fallback, visual, is also the default of the posLayoutMode setting.
    static const EnumNames<PosLayoutMode> names({{PosLayoutMode::visual, "visual"}, {PosLayoutMode::standard, "standard"}},
                                                 PosLayoutMode::visual);
    return names;
}

} // namespace

QString enumName(PosOperatingMode mode) { return operatingModes().name(mode); }
QString enumName(BusinessMode mode) { return businessModes().name(mode); }
QString enumName(DeviceRole role) { return deviceRoles().name(role); }
QString enumName(PosLayoutMode mode) { return layoutModes().name(mode); }

PosOperatingMode posOperatingModeFromString(const QString& text)
{
    // Lower-casing first keeps the comparison exact on the folded text, so "SUPERMARCHÉ"
    // matches through its lower-case form as well.
    return operatingModes().read(text.trimmed().toLower());
}

DeviceRole deviceRoleFromString(const QString& text)
{
    // The stored name "kdsCuisine" arrives at the table as "kdscuisine", so reading it back
    // depends on the table's case-insensitive matching.
    return deviceRoles().read(text.toLower());
}

BusinessMode businessModeFromString(const QString& text)
{
    // The text goes in unchanged: "autoParts" is found, while "autoparts" gives retail.
    return businessModes().read(text);
}

PosLayoutMode posLayoutModeFromString(const QString& text)
{
    return layoutModes().read(text);
}

// The mapping loses detail: fastFood becomes restaurant, and writing that out and reading it as an
// operating mode gives restaurant, not fastFood. Keep the operating mode wherever the difference
// matters.
BusinessMode businessModeOf(PosOperatingMode mode)
{
    // Without a default label, a compiler that checks enum switches can point out a newly added
    // mode; until it has a case, it counts as retail.
    switch (mode) {
    case PosOperatingMode::supermarket:
        return BusinessMode::supermarket;
    case PosOperatingMode::restaurant:
    case PosOperatingMode::fastFood:
        return BusinessMode::restaurant;
    case PosOperatingMode::autoParts:
        return BusinessMode::autoParts;
    case PosOperatingMode::retail:
        break;
    }
    return BusinessMode::retail;
}
