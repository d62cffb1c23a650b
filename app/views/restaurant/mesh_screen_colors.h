#pragma once

#include <QColor>
#include <QRgb>

#include "models/satellite_mesh_models.h"

// The fixed colours of the store-network screens (hub and switcher): they carry a meaning
// (live, stopped, danger, a kind of device) and stay the same in both skins.
namespace MeshScreenColors {

inline constexpr QRgb kLive = 0xFF15803D;
inline constexpr QRgb kAmber = 0xFFD97706;
inline constexpr QRgb kDanger = 0xFFDC2626;
inline constexpr QRgb kInfo = 0xFF2563EB;
inline constexpr QRgb kTeal = 0xFF0D9488;
inline constexpr QRgb kRose = 0xFFE11D48;
inline constexpr QRgb kIndigo = 0xFF4F46E5;
inline constexpr QRgb kQrFrame = 0xFFE2E8F0;
inline constexpr QRgb kQrLight = 0xFFFFFFFF;
inline constexpr QRgb kQrDark = 0xFF000000;

inline QColor color(QRgb rgb) { return QColor::fromRgba(rgb); }
// `rgb` with the given opacity (0..1), for tinted backgrounds and borders.
inline QColor tint(QRgb rgb, double opacity)
{
    QColor c = QColor::fromRgba(rgb);
    c.setAlphaF(float(opacity));
    return c;
}
// "rgba(r,g,b,a)" for a style sheet.
inline QString css(const QColor& c)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

} // namespace MeshScreenColors

// How the screens present a kind of satellite device.
struct SatelliteKindLook {
    QRgb color = 0;
    QString iconName;
    QString shortLabel;
    QString longLabel;

    static SatelliteKindLook of(SatelliteAppType type);
};
