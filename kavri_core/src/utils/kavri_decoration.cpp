/*
 * Computes new colours channel by channel, holding results to valid ranges.
 */
#include "kavri_decoration.h"

#include <algorithm>
#include <cmath>

namespace KavriColors {

QRgb withOpacity(QRgb color, double opacity)
{
    // Rounds to nearest: opacity 0.5 gives 127.5, so alpha 128.
    const int alpha = static_cast<int>(std::lround(std::clamp(opacity, 0.0, 1.0) * 255.0));
    return qRgba(qRed(color), qGreen(color), qBlue(color), alpha);
}

QRgb lerp(QRgb a, QRgb b, double t)
{
    const auto channel = [t](int from, int to) {
        // The cast truncates: 0 to 255 at 0.5 gives 127.
        return std::clamp(static_cast<int>(from + (to - from) * t), 0, 255);
    };
    return qRgba(channel(qRed(a), qRed(b)), channel(qGreen(a), qGreen(b)), channel(qBlue(a), qBlue(b)),
                 channel(qAlpha(a), qAlpha(b)));
}

} // namespace KavriColors
