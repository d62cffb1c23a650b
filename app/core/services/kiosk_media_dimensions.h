#pragma once

#include <QString>

// Pixel size of a picture, with the orientation label the banner editor shows.
struct KioskMediaDimensions {
    int width = 0;
    int height = 0;

    // "1080 × 1920 px"
    QString formattedPixels() const;
    // "Portrait 9:16", "Paysage 16:9", "Bannière large", "Carré 1:1", "Paysage" or "Portrait".
    QString orientationLabel() const;
};
