/*
 * Formats a pixel size as text and sorts its width-to-height ratio into a named shape, testing the
 * specific shapes before the general fallbacks.
 */
#include "core/services/kiosk_media_dimensions.h"

#include <cmath>

QString KioskMediaDimensions::formattedPixels() const
{
    return QStringLiteral("%1 × %2 px").arg(width).arg(height);
}

QString KioskMediaDimensions::orientationLabel() const
{
    // A height of 0 counts as ratio 1.0, which avoids a division by zero and yields "Carré 1:1".
    const double ratio = height == 0 ? 1.0 : double(width) / double(height);
    if (std::abs(ratio - 0.5625) < 0.08)
        return QStringLiteral("Portrait 9:16");
    if (std::abs(ratio - 16.0 / 9.0) < 0.12)
        return QStringLiteral("Paysage 16:9");
    if (ratio >= 2.2)
        return QStringLiteral("Bannière large");
    if (std::abs(ratio - 1.0) < 0.08)
        return QStringLiteral("Carré 1:1");
    if (ratio >= 1.0)
        return QStringLiteral("Paysage");
    return QStringLiteral("Portrait");
}
