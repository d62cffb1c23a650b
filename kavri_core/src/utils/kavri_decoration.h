#pragma once

#include <optional>

#include <QList>
#include <QPointF>
#include <QRgb>

// A box decoration independent of the widgets that draw it: a fill colour or a linear
// gradient, an optional border on all four sides, a corner radius and shadows.
struct KavriLinearGradient {
    // Alignments in the box, -1..1 on each axis: (-1, -1) is the top-left corner.
    QPointF begin{-1, -1};
    QPointF end{1, 1};
    QList<QRgb> colors;

    bool operator==(const KavriLinearGradient&) const = default;
};

struct KavriBorder {
    QRgb color = 0;
    double width = 1;

    bool operator==(const KavriBorder&) const = default;
};

struct KavriBoxShadow {
    QRgb color = 0;
    double blurRadius = 0;
    double spreadRadius = 0;
    QPointF offset;

    bool operator==(const KavriBoxShadow&) const = default;
};

struct KavriBoxDecoration {
    std::optional<QRgb> color;
    std::optional<KavriLinearGradient> gradient;
    std::optional<KavriBorder> border;
    double borderRadius = 0;
    QList<KavriBoxShadow> shadows;

    bool operator==(const KavriBoxDecoration&) const = default;
};

namespace KavriColors {

// The colour with its alpha replaced by `opacity` (0..1).
QRgb withOpacity(QRgb color, double opacity);
// Each of the four channels interpolated linearly, t from 0 (a) to 1 (b).
QRgb lerp(QRgb a, QRgb b, double t);

} // namespace KavriColors
