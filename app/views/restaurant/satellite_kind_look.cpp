/*
 * Maps a satellite app type to its fixed look: accent colour, glyph name, short label and longer
 * label, the two browser and app variants of the TV sharing one colour.
 */
#include "views/restaurant/mesh_screen_colors.h"

SatelliteKindLook SatelliteKindLook::of(SatelliteAppType type)
{
    using namespace MeshScreenColors;
    switch (type) {
    case SatelliteAppType::kds:
        return {kAmber, QStringLiteral("soup_kitchen"), QStringLiteral("KDS"), QStringLiteral("Kavri KDS (Cuisine)")};
    case SatelliteAppType::kiosk:
        return {kRose, QStringLiteral("desktop_windows"), QStringLiteral("Borne"), QStringLiteral("Kavri Kiosk (Borne)")};
    case SatelliteAppType::tv:
        return {kInfo, QStringLiteral("tv"), QStringLiteral("TV App"), QStringLiteral("Kavri TV (Appel)")};
    case SatelliteAppType::tvBrowser:
        return {kInfo, QStringLiteral("devices"), QStringLiteral("Smart TV"), QStringLiteral("Smart TV (Navigateur)")};
    case SatelliteAppType::waiter:
        return {kTeal, QStringLiteral("smartphone"), QStringLiteral("Serveur"), QStringLiteral("Kavri Waiter (Serveur)")};
    }
    // Reached only by a value outside the cases above, which then gets the same look as kds rather
    // than an empty one.
    return {kAmber, QStringLiteral("soup_kitchen"), QStringLiteral("KDS"), QStringLiteral("Kavri KDS (Cuisine)")};
}
