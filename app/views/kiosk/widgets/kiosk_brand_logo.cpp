/*
 * Shows a venue's logo as a fixed-size widget and turns left-button presses on it into tap or
 * long-press signals. The constructor loads the picture once and derives the widget size from it,
 * so the later steps work from that one result. Painting first asks hasLogo() whether a path is
 * configured, then whether the picture is null, and falls back to the emblem in both cases. The
 * press handler arms a timer that the release handler inspects, which is how one press ends up as
 * either signal but not both.
 */
#include "views/kiosk/widgets/kiosk_brand_logo.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "views/kiosk/widgets/kiosk_brand_paint.h"
#include "views/kiosk/widgets/kiosk_media_surface.h"

namespace {

constexpr int kLongPressMs = 650;

// Replaces the colour's alpha instead of multiplying it, so a colour that was already translucent
// loses its former alpha.
QColor withAlpha(QColor c, double alpha)
{
    c.setAlphaF(float(alpha));
    return c;
}

} // namespace

KioskBrandLogo::KioskBrandLogo(const RestaurantVisualIdentity& identity, double size, bool applyLogoScale, bool onDarkBackground,
                               std::optional<double> maxWidthFactor, QWidget* parent)
    : QWidget(parent)
    , _identity(identity)
    , _side(applyLogoScale ? size * scaleFactor(identity.logoScale) : size)
    , _onDark(onDarkBackground)
    , _maxWidthFactor(maxWidthFactor.value_or(2.3))
{
    setObjectName(QStringLiteral("kioskBrandLogo"));
    // The path may be dereferenced here because hasLogo() has just checked it. After any result
    // but a picture the pixmap is reset, so a null pixmap is the single sign that the emblem has
    // to be drawn.
    if (hasLogo() && KioskMediaSurface::load(*identity.logoPath, &_picture) != KioskMediaSurface::Status::picture)
        _picture = QPixmap();
    // Single shot gives one longPressed per press, and makes the timer inactive once it has fired,
    // which the release handler relies on.
    _longPress.setSingleShot(true);
    _longPress.setInterval(kLongPressMs);
    connect(&_longPress, &QTimer::timeout, this, [this] {
        _longPressFired = true;
        emit longPressed();
    });
    // Has to come after loading, since sizeHint() takes the aspect ratio from the picture.
    setFixedSize(sizeHint());
}

KioskBrandLogo::~KioskBrandLogo() = default;

double KioskBrandLogo::scaleFactor(const QString& logoScale)
{
    if (logoScale == u"small")
        return 0.78;
    if (logoScale == u"medium")
        return 1.0;
    if (logoScale == u"xl")
        return 1.48;
    return 1.22;
}

bool KioskBrandLogo::hasLogo() const
{
    return _identity.logoPath && !_identity.logoPath->trimmed().isEmpty();
}

QSize KioskBrandLogo::sizeHint() const
{
    const int side = int(std::ceil(_side));
    // With side 100 and factor 2.3, a 400 by 100 picture has aspect 4 and gives a 230 by 100
    // widget, while a 50 by 100 one gives 50 by 100. Framed logos and emblems stay square.
    if (_identity.logoFrameStyle == u"none" && !_picture.isNull()) {
        const QSizeF source = _picture.deviceIndependentSize();
        const double aspect = source.width() / std::max(1.0, source.height());
        return {int(std::ceil(std::min(aspect, _maxWidthFactor) * _side)), side};
    }
    return {side, side};
}

void KioskBrandLogo::_paintEmblem(QPainter& p, const QRectF& box, double iconSize) const
{
    const QColor primary = QColor::fromRgba(RestaurantVisualIdentity::parseHexColor(_identity.primaryColorHex, 0xFFE11D48));
    KioskBrandPaint::icon(p, box, _identity.brandEmblemIcon(), _onDark ? QColor(Qt::white) : primary, iconSize);
}

void KioskBrandLogo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = _side;
    const QColor primary = QColor::fromRgba(RestaurantVisualIdentity::parseHexColor(_identity.primaryColorHex, 0xFFE11D48));
    const QString& frame = _identity.logoFrameStyle;
    const QRectF square((width() - s) / 2, (height() - s) / 2, s, s);

    if (!hasLogo()) {
        if (frame == u"none") {
            _paintEmblem(p, square, 0.72 * s);
            return;
        }
        QPainterPath badge;
        const QRectF inner = square.adjusted(0.6, 0.6, -0.6, -0.6);
        if (frame == u"circle")
            badge.addEllipse(inner);
        else {
            // The corner grows with the logo within limits: side 30 gives 8 instead of 6.6, side
            // 100 gives 22, side 200 gives 26 instead of 44.
            const double r = std::clamp(0.22 * s, 8.0, 26.0);
            badge.addRoundedRect(inner, r, r);
        }
        p.fillPath(badge, _onDark ? withAlpha(Qt::white, 0.14) : withAlpha(primary, 0.12));
        p.strokePath(badge, QPen(_onDark ? withAlpha(Qt::white, 0.32) : withAlpha(primary, 0.35), 1.2));
        _paintEmblem(p, square, 0.56 * s);
        return;
    }

    if (frame == u"none") {
        // A configured logo that failed to load gets the emblem at 0.56 of the side, smaller than
        // the 0.72 used when no logo is configured.
        if (_picture.isNull())
            _paintEmblem(p, square, 0.56 * s);
        else
            KioskBrandPaint::picture(p, rect(), _picture, KioskMediaFit::contain, Qt::AlignCenter);
        return;
    }

    const QColor surface = QColor::fromRgba(_identity.surfaceColor());
    const bool circle = frame == u"circle";
    const double margin = circle ? std::clamp(0.1 * s, 3.0, 12.0) : std::clamp(0.08 * s, 3.0, 10.0);
    const double r = std::clamp(0.22 * s, 8.0, 26.0);
    QPainterPath shape;
    const QRectF outer = square.adjusted(0.75, 0.75, -0.75, -0.75);
    if (circle)
        shape.addEllipse(outer);
    else
        shape.addRoundedRect(outer, r, r);
    const QColor fill = _onDark ? withAlpha(Qt::black, circle ? 0.35 : 0.32) : withAlpha(surface, 0.92);
    const QPen ring(_onDark ? withAlpha(Qt::white, circle ? 0.38 : 0.32) : withAlpha(primary, circle ? 0.45 : 0.38),
                    circle ? 1.5 : 1.3);
    p.fillPath(shape, fill);
    p.strokePath(shape, ring);
    const QRectF inside = square.adjusted(margin, margin, -margin, -margin);
    if (_picture.isNull()) {
        _paintEmblem(p, square, 0.56 * s);
        return;
    }
    QPainterPath clip;
    if (circle)
        clip.addEllipse(inside);
    else {
        // Slightly tighter than the outer corner, so the picture's edge follows the frame: an
        // outer radius of 22 gives 20 here.
        const double innerRadius = std::clamp(r - 2, 4.0, 24.0);
        clip.addRoundedRect(inside, innerRadius, innerRadius);
    }
    // The picture helper intersects its own rectangle with this clip, so the rounded outline stays
    // in force while it draws.
    p.setClipPath(clip);
    KioskBrandPaint::picture(p, inside, _picture, KioskMediaFit::contain, Qt::AlignCenter);
}

void KioskBrandLogo::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    _longPressFired = false;
    _longPress.start();
    event->accept();
}

void KioskBrandLogo::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // Read before stop(), which would make the timer inactive whatever had happened.
    const bool wasPending = _longPress.isActive();
    _longPress.stop();
    // Releasing outside the widget cancels the tap.
    if (wasPending && !_longPressFired && rect().contains(event->position().toPoint()))
        emit tapped();
    event->accept();
}
