#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include "models/restaurant_visual_identity.h"

class QPainter;
class QWidget;

// Drawing pieces of the studio's mock-ups, in the mock-up's own logical pixels (the caller
// scales the painter, so texts cut the same at every size).
namespace StudioPreviewPaint {

QFont font(double pixelSize, int weight);
// `text` in `box`, on at most `maxLines` lines, the last one cut with an ellipsis.
void text(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& color,
          Qt::Alignment alignment, int maxLines = 1);
// Natural width of a one-line text.
double textWidth(const QString& text, const QFont& font);
void icon(QPainter& p, const QRectF& box, const QString& name, const QColor& color, double size);
void box(QPainter& p, const QRectF& rect, double radius, const QColor& fill, const QColor& edge = Qt::transparent,
         double edgeWidth = 1);
QColor alpha(const QColor& color, double opacity);

// Lays out `widget` at the size of `rect` and draws it there (the widget is not shown).
void render(QPainter& p, QWidget& widget, const QRectF& rect);
// The venue's logo, its left edge at `left`, centred on `centreY`; gives the width drawn.
double logo(QPainter& p, const RestaurantVisualIdentity& identity, double left, double centreY, double size,
            bool applyLogoScale, bool onDark, std::optional<double> maxWidthFactor = std::nullopt);
QSizeF logoSize(const RestaurantVisualIdentity& identity, double size, bool applyLogoScale, bool onDark,
                std::optional<double> maxWidthFactor = std::nullopt);

// The kiosk's device frame (with its shadow) in `outer`; gives the clip of its screen.
QPainterPath kioskFrame(QPainter& p, const QRectF& outer, bool landscape);
// The call-to-action of the welcome screen, styled as the identity says.
void cta(QPainter& p, const RestaurantVisualIdentity& identity, const QRectF& rect, bool onDarkMedia, const QString& label);
// A dine-in or takeaway pill.
void channelPill(QPainter& p, const RestaurantVisualIdentity& identity, const QRectF& rect, const QString& iconName,
                 const QString& label, bool onDarkMedia);

} // namespace StudioPreviewPaint
