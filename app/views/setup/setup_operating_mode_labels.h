/*
 * Holds the wizard's French display texts for trades and device roles, as inline functions that
 * keep no state and can be included anywhere.
 */
#pragma once

#include <QList>
#include <QString>

#include "core/services/station_settings_enums.h"

// How the wizard names the trades and the device roles, in the order it offers the trades.
namespace SetupOperatingModeLabels {

// The list order is the display order. A trade missing here is not offered through this list even
// if label() has a text for it.
inline QList<PosOperatingMode> order()
{
    return {PosOperatingMode::retail, PosOperatingMode::supermarket, PosOperatingMode::restaurant, PosOperatingMode::fastFood,
            PosOperatingMode::autoParts};
}

inline QString label(PosOperatingMode mode)
{
    // With no default case, a compiler that checks enum switches can point out a newly added
    // trade. A value outside the listed ones falls through to the empty string after the switch.
    switch (mode) {
    case PosOperatingMode::retail:
        return QStringLiteral("Commerce Général / Retail");
    case PosOperatingMode::supermarket:
        return QStringLiteral("Supermarché / Supérette");
    case PosOperatingMode::restaurant:
        return QStringLiteral("Restaurant / Service à Table");
    case PosOperatingMode::fastFood:
        return QStringLiteral("Fast-Food / Vente à Emporter");
    case PosOperatingMode::autoParts:
        return QStringLiteral("Pièces Automobiles (Comptoir)");
    }
    return QString();
}

inline QString roleLabel(DeviceRole role)
{
    // Covers the tablet, kitchen, kiosk and display roles as well as the two tills; an unlisted
    // value gives an empty string here too.
    switch (role) {
    case DeviceRole::masterPos:
        return QStringLiteral("Caisse Principale (Master POS)");
    case DeviceRole::secondaryPos:
        return QStringLiteral("Caisse Secondaire (Multi-Caisse Magasin)");
    case DeviceRole::waiterTablet:
        return QStringLiteral("Tablette Serveur (Salle Restaurant)");
    case DeviceRole::kdsCuisine:
        return QStringLiteral("Écran Cuisine (KDS Chef)");
    case DeviceRole::kioskClient:
        return QStringLiteral("Borne de Commande (Kiosk Client)");
    case DeviceRole::orderCallingScreen:
        return QStringLiteral("Écran d'Appel TV (Pick-up Display)");
    }
    return QString();
}

} // namespace SetupOperatingModeLabels
