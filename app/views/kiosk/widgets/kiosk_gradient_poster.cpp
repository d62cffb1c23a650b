/*
 * Draws a banner's gradient backdrop in three layers: a diagonal gradient, an off-centre glow and
 * a faint emblem. The static paint does all the work and keeps no state, so the slideshow can call
 * it on its own painter, while the widget merely passes its stored banner, identity and size to
 * it.
 */
#include "views/kiosk/widgets/kiosk_gradient_poster.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include "views/kiosk/widgets/kiosk_brand_paint.h"

KioskGradientPoster::KioskGradientPoster(const KioskPromoBanner& banner, const RestaurantVisualIdentity& identity, bool compact,
                                         QWidget* parent)
    : QWidget(parent)
    , _banner(banner)
    , _identity(identity)
    , _compact(compact)
{
    setObjectName(QStringLiteral("kioskGradientPoster"));
    // Mouse events pass through to whatever lies beneath the poster.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

IconGlyph KioskGradientPoster::watermarkIcon(const KioskPromoBanner& banner, const RestaurantVisualIdentity& identity)
{
    // An absent category and an empty one are treated alike: both fall back to the brand emblem.
    if (banner.linkedCategory && !banner.linkedCategory->isEmpty())
        return identity.iconForCategory(*banner.linkedCategory);
    return identity.brandEmblemIcon();
}

void KioskGradientPoster::paint(QPainter& p, const QRectF& area, const KioskPromoBanner& banner,
                                const RestaurantVisualIdentity& identity, bool compact)
{
    if (area.isEmpty())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Intersecting keeps a clip already set by the caller, such as the slideshow's rounded
    // corners.
    p.setClipRect(area, Qt::IntersectClip);
    const QColor start = QColor::fromRgba(RestaurantVisualIdentity::parseHexColor(banner.gradientStartHex, 0xFFB91C1C));
    const QColor end = QColor::fromRgba(RestaurantVisualIdentity::parseHexColor(banner.gradientEndHex, 0xFF7F1D1D));
    QLinearGradient diagonal(area.topLeft(), area.bottomRight());
    diagonal.setColorAt(0, start);
    diagonal.setColorAt(0.5, KioskBrandPaint::mix(start, end, 0.55));
    diagonal.setColorAt(1, end);
    p.fillRect(area, diagonal);

    // The offsets are fractions of the half-width and half-height. For a 1000 × 400 area at the
    // origin the glow is centred at (840, 110) with a radius of 420.
    const QPointF centre(area.center().x() + 0.68 * area.width() / 2, area.center().y() - 0.45 * area.height() / 2);
    QRadialGradient glow(centre, 1.05 * std::min(area.width(), area.height()));
    glow.setColorAt(0, QColor(255, 255, 255, int(0.16 * 255)));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(area, glow);

    const double size = compact ? 110 : 280;
    const double above = compact ? 10 : 18;
    const double beyond = compact ? 14 : 26;
    // The emblem overhangs the top and right edges on purpose; the clip above cuts it off there.
    const QRectF mark(area.right() + beyond - size, area.top() - above, size, size);
    KioskBrandPaint::icon(p, mark, watermarkIcon(banner, identity), QColor(255, 255, 255, int(0.08 * 255)), size);
    p.restore();
}

void KioskGradientPoster::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, rect(), _banner, _identity, _compact);
}
