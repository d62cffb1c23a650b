/*
 * Builds a text style whose digits share one width, leaving unnamed fields at their defaults.
 */
#include "kavri_typography.h"

KavriTextStyle KavriTypography::tabularFigures(QRgb color, double fontSize, std::optional<int> fontWeight)
{
    KavriTextStyle style;
    style.color = color;
    style.fontSize = fontSize;
    style.fontWeight = fontWeight;
    style.fontFeatures = {{QStringLiteral("tnum"), 1}};
    return style;
}
