#pragma once

#include <QColor>
#include <QRgb>
#include <QString>

// The kitchen display's own dark scheme: it stays dark whatever the application's skin, so it
// does not read the theme.
namespace KitchenColors {

inline constexpr QRgb page = 0xFF0B0F17;
inline constexpr QRgb card = 0xFF141C27;
inline constexpr QRgb voidCard = 0xFF1C1015;
inline constexpr QRgb dim = 0xFF0E141D;
inline constexpr QRgb dimBorder = 0xFF2B3A4F;
inline constexpr QRgb pill = 0xFF16202E;
inline constexpr QRgb pillBorder = 0xFF263345;
inline constexpr QRgb text = 0xFFF8FAFC;
inline constexpr QRgb muted = 0xFF94A3B8;
inline constexpr QRgb grey = 0xFF64748B;
inline constexpr QRgb green = 0xFF16A34A;
inline constexpr QRgb blue = 0xFF2563EB;
inline constexpr QRgb lightBlue = 0xFF60A5FA;
inline constexpr QRgb recallBlue = 0xFF7AA7FF;
inline constexpr QRgb amber = 0xFFF59E0B;
inline constexpr QRgb exitRed = 0xFFEF4444;
inline constexpr QRgb red = 0xFFDC2626;
inline constexpr QRgb rule = 0xFF1F2B3D;

// "rgba(r,g,b,a)" of `rgb` at `alpha` (0..1), for style sheets.
inline QString css(QRgb rgb, double alpha = 1.0)
{
    const QColor c = QColor::fromRgba(rgb);
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(int(alpha * 255));
}

} // namespace KitchenColors
