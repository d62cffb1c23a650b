/*
 * Weighs a colour's linear channels into one luminance and picks dark or white ink by it.
 */
#include "kavri_color_utils.h"

#include <cmath>

namespace {

double linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double KavriColorUtils::relativeLuminance(QRgb colour)
{
    // The weights sum to 1: white gives 1.0, black 0.
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
}

QRgb KavriColorUtils::contrastInkOn(QRgb background)
{
    return relativeLuminance(background) > 0.42 ? 0xFF0F172A : 0xFFFFFFFF;
}
