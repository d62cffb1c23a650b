/*
 * Paints a dish tile from an accent, an icon and a monogram that are fixed at construction. Each
 * paint works out its sizes in a chain, from the widget's side to the icon's tile to the icon,
 * through static functions that need no widget.
 */
#include "views/kiosk/widgets/culinary_dish_placeholder.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "config/app_theme.h"
#include "utils/category_artwork.h"
#include "views/kiosk/widgets/culinary_dish_artwork.h"
#include "views/kiosk/widgets/kiosk_brand_paint.h"
#include "views/widgets/cart_panel_support.h"

CulinaryDishPlaceholder::CulinaryDishPlaceholder(const QString& title, const QString& categoryKey,
                                                 const std::optional<QColor>& accent, double borderRadius, bool compact,
                                                 QWidget* parent)
    : QWidget(parent)
    , _accent(accent.value_or(QColor::fromRgba(HospitalityCulinaryArt::accentForCategory(categoryKey))))
    , _icon(HospitalityCulinaryArt::iconForCategory(categoryKey))
    , _monogram(CulinaryDishArtwork::extractMonogram(title))
    , _radius(borderRadius)
    , _compact(compact)
{
    setObjectName(QStringLiteral("culinaryDishPlaceholder"));
    // Presses go through to the widget beneath, so the drawing does not block taps on the control
    // that holds it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

double CulinaryDishPlaceholder::sideFor(double width, double height, bool compact)
{
    if (width <= 0 || height <= 0)
        return compact ? 48 : 96;
    return std::min(width, height);
}

double CulinaryDishPlaceholder::tileSideFor(double side, bool compact)
{
    // 48% of the side within limits: 96 gives about 46, 200 stops at 54, and a compact 48 is
    // raised from about 23 to 26.
    return std::clamp(0.48 * side, 26.0, compact ? 38.0 : 54.0);
}

double CulinaryDishPlaceholder::iconSizeFor(double tileSide, bool compact)
{
    // A tile of 46 gives about 25.8, which painting cuts to 25 pixels; a tile of 26 is raised from
    // 14.56 to 15.
    return std::clamp(0.56 * tileSide, 15.0, compact ? 22.0 : 28.0);
}

bool CulinaryDishPlaceholder::showsMonogram() const
{
    // Compact tiles never show it; for the rest the smaller side decides, so 200 by 80 has none.
    return !_compact && sideFor(width(), height(), _compact) >= 84;
}

QSize CulinaryDishPlaceholder::sizeHint() const
{
    const int side = _compact ? 48 : 96;
    return { side, side };
}

void CulinaryDishPlaceholder::paintEvent(QPaintEvent*)
{
    const bool dark = AppTheme::isDarkContext(this);
    const QRectF area = rect();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(area, _radius, _radius);
    // Set before any filling, so the background and the ends of the top strip follow the rounded
    // corners.
    p.setClipPath(clip);

    p.fillRect(area, dark ? KioskBrandPaint::mixOpaque(QColor(0xFF141C27), _accent, 0.08) : KioskBrandPaint::mixOpaque(QColor(0xFFF8FAFC), _accent, 0.07));
    p.fillRect(QRectF(area.left(), area.top(), area.width(), 3), CartViews::withAlpha(_accent, dark ? 0.65 : 0.75));

    const double side = sideFor(area.width(), area.height(), _compact);
    const double tile = tileSideFor(side, _compact);
    // Centred on both axes; the icon is later aligned within this same square.
    const QRectF tileRect(area.center().x() - tile / 2, area.center().y() - tile / 2, tile, tile);
    p.setPen(Qt::NoPen);
    p.setBrush(CartViews::withAlpha(_accent, dark ? 0.16 : 0.11));
    p.drawRoundedRect(tileRect, 0.28 * tile, 0.28 * tile);

    QFont iconFont(MaterialIcons::fontFamily());
    iconFont.setPixelSize(int(iconSizeFor(tile, _compact)));
    p.setFont(iconFont);
    p.setPen(dark ? KioskBrandPaint::mixOpaque(_accent, Qt::white, 0.30) : KioskBrandPaint::mixOpaque(_accent, Qt::black, 0.10));
    p.drawText(tileRect, Qt::AlignCenter, _icon.text());

    if (showsMonogram()) {
        QFont font = this->font();
        font.setPixelSize(11); // 10.5 in logical units, rounded to whole pixels
        font.setWeight(QFont::Bold);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
        p.setFont(font);
        p.setPen(CartViews::withAlpha(dark ? QColor(Qt::white) : QColor(0xFF0F172A), 0.35));
        const QFontMetricsF metrics(font);
        // The point given is the text baseline, so the descent is subtracted to keep the lowest
        // strokes 6 above the bottom edge.
        p.drawText(QPointF(area.left() + 8, area.bottom() - 6 - metrics.descent()), _monogram);
    }
}
