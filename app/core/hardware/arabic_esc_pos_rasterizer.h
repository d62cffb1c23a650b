#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Printers have no Arabic characters: Arabic text is shaped by the font engine, drawn into an
// image of the paper's width and sent as an ESC/POS raster image (GS v 0).
class ArabicEscPosRasterizer {
public:
    // Any code point in the Arabic blocks and presentation forms.
    static bool containsArabic(const QString& text);

    // Empty bytes for a blank text. The width is kept within 128..640 dots.
    static QByteArray renderArabicTextToEscPosRaster(const QString& text, int widthDots, bool rightAlign,
                                                     bool bold = false, bool centerAlign = false,
                                                     bool doubleHeight = false);

    // GS v 0 of an image, one bit per dot: a dot is black when its luminance, composited over
    // white by its alpha, is below 140.
    static QByteArray rasterBytes(const QImage& image);
};
