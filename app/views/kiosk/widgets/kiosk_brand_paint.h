#pragma once

#include <QFont>
#include <QPixmap>
#include <QRectF>

#include "utils/kavri_typography.h"
#include "utils/material_icons.h"

enum class KioskMediaFit;
class QColor;
class QPainter;

// Drawing pieces shared by the kiosk's branding views.
namespace KioskBrandPaint {

// The icon centred in `box`, `pixelSize` high.
void icon(QPainter& p, const QRectF& box, const IconGlyph& glyph, const QColor& color, double pixelSize);
QFont font(const KavriTextStyle& style);
// `picture` drawn into `box` as `fit` and `alignment` say (the caller clips).
void picture(QPainter& p, const QRectF& box, const QPixmap& picture, KioskMediaFit fit, Qt::Alignment alignment);
// The branding views hold still (no transition time, no zoom, static titles) when this is
// set. The platform offers no reduced-motion preference to read, so animations are on.
bool reducedMotion();
// `from` moved `t` of the way to `to`, alpha included.
QColor mix(const QColor& from, const QColor& to, double t);
// The same, opaque: for tints of solid colours.
QColor mixOpaque(const QColor& from, const QColor& to, double t);

} // namespace KioskBrandPaint
