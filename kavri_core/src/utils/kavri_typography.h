#pragma once

#include <optional>

#include <QList>
#include <QPair>
#include <QRgb>
#include <QString>

// A text style independent of the widgets that draw it; screens turn it into a QFont and a
// pen (font features through QFont::setFeature).
struct KavriTextStyle {
    QRgb color = 0xFF000000;
    double fontSize = 14;
    std::optional<int> fontWeight; // 100..900; absent inherits
    bool italic = false;
    double letterSpacing = 0;
    std::optional<double> lineHeight; // a multiple of the font size; absent is the font's own
    QList<QPair<QString, int>> fontFeatures; // OpenType tag and value

    bool operator==(const KavriTextStyle&) const = default;
};

class KavriTypography {
public:
    KavriTypography() = delete;

    // Digits of equal width ("tnum" on), so that columns of amounts line up.
    static KavriTextStyle tabularFigures(QRgb color, double fontSize, std::optional<int> fontWeight = std::nullopt);
};
