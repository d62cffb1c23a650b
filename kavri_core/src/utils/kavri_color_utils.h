#pragma once

#include <QRgb>

// Ink colours for text drawn on a brand colour.
class KavriColorUtils {
public:
    KavriColorUtils() = delete;

    // Dark slate 0xFF0F172A on a background whose relative luminance exceeds 0.42, else white.
    static QRgb contrastInkOn(QRgb background);
    // WCAG 2 relative luminance of the colour's red, green and blue (alpha ignored).
    static double relativeLuminance(QRgb colour);
};
