#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPainterPath>
#include <QRectF>

#include "models/product.h"
#include "models/product_visual_badge.h"

class QPainter;
class QWidget;

// Drawing pieces shared by the kiosk's dish cards, cart lines and suggestions, which are painted
// by delegates rather than built from widgets.
namespace KioskProductCardPaint {

// A rectangle with each corner rounded by its own radius (top-left, top-right, bottom-right,
// bottom-left).
QPainterPath roundedPath(const QRectF& rect, double tl, double tr, double br, double bl);

// The product's dish picture inside `clip`: the picture cover-fitted when it is ready, else the
// drawn placeholder (its category's icon and the label's monogram) in the accent colour.
// `dark`: the kiosk's dark styles.
void artwork(QPainter& p, const QPainterPath& clip, const Product& product, const QColor& accent, bool compact,
             bool dark, qreal ratio);

QSizeF badgeChipSize(const ProductVisualBadge& badge, bool withIcon, double pixelSize);
// A badge chip at `topLeft`; returns its rectangle.
QRectF badgeChip(QPainter& p, const QPointF& topLeft, const ProductVisualBadge& badge, bool withIcon, double pixelSize);

// A font of the application's family at a pixel size; digits of equal width when `tabular`.
QFont font(double pixelSize, bool bold = false, bool tabular = false);

// A rounded button: filled (`fill` valid) or outlined in `outline`, with an optional icon and text.
void button(QPainter& p, const QRectF& rect, double radius, const QColor& fill, const QColor& outline,
            const QString& iconName, const QString& text, const QColor& ink, double pixelSize);

// An icon of the icon font as a button icon.
QIcon glyphIcon(const QString& name, const QColor& color, int pixelSize);

} // namespace KioskProductCardPaint
