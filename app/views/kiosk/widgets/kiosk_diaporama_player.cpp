/*
 * Runs a slideshow in which one index selects the banner for the painting, the title and the
 * timing. Starting a slide re-arms a one-shot timer and rewinds the zoom; when the timer fires,
 * advanceNow goes through goToSlide, which starts the next slide and so closes the loop. While
 * _switch runs, a copy of the slide being left stays in _outgoing so that both can be blended. The
 * animations hold only progress values and request repaints; paintEvent derives the picture from
 * those values. The first show event sets the loop going.
 */
#include "views/kiosk/widgets/kiosk_diaporama_player.h"

#include <QEasingCurve>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "views/kiosk/widgets/kiosk_brand_paint.h"
#include "views/kiosk/widgets/kiosk_gradient_poster.h"
#include "views/kiosk/widgets/kiosk_media_surface.h"
#include "views/kiosk/widgets/kiosk_motion_title.h"
#include "views/widgets/product_image_widget_source.h"

namespace {

constexpr int kSwitchMs = 520;

// Builds a curve from its two control points; the start (0, 0) is implicit in Qt and the end is
// fixed at (1, 1), which an easing curve must reach.
QEasingCurve bezier(double x1, double y1, double x2, double y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

// The position is part of the key, so two slides sharing a banner id still get different keys,
// such as "a_0" and "a_1".
QString motionKeyOf(const KioskPromoBanner& banner, int index)
{
    return banner.id + QLatin1Char('_') + QString::number(index);
}

} // namespace

KioskDiaporamaPlayer::KioskDiaporamaPlayer(std::vector<KioskPromoBanner> banners, const RestaurantVisualIdentity& identity,
                                           const KioskDiaporamaOptions& options, QWidget* parent)
    : QWidget(parent)
    , _banners(std::move(banners))
    , _identity(identity)
    , _options(options)
{
    setObjectName(QStringLiteral("kioskDiaporamaPlayer"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setCursor(Qt::PointingHandCursor);
    // A control like the kiosk's other tiles: reachable and tapped by keyboard too. Layers
    // that let touches through their empty areas count a focusable view as a whole.
    setFocusPolicy(Qt::StrongFocus);
    // One-shot because durations differ between banners: each slide start sets the interval
    // afresh.
    _slideTimer.setSingleShot(true);
    connect(&_slideTimer, &QTimer::timeout, this, &KioskDiaporamaPlayer::advanceNow);
    _kenBurns.setStartValue(0.0);
    _kenBurns.setEndValue(1.0);
    connect(&_kenBurns, &QVariantAnimation::valueChanged, this, [this] { update(); });
    _switch.setDuration(kSwitchMs);
    _switch.setStartValue(0.0);
    _switch.setEndValue(1.0);
    connect(&_switch, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // Qt emits finished only when the animation reaches its end, not on stop(), so code that stops
    // the switch early has to deal with _outgoing itself.
    connect(&_switch, &QVariantAnimation::finished, this, [this] {
        _outgoing.reset();
        update();
    });
    // _paintSlide asks for the picture on every paint, so a repaint is enough to replace the
    // poster once an image has loaded.
    connect(&ProductImageSource::instance(), &ProductImageSource::imageChanged, this, [this] { update(); });
    // Created last because activeBanner() reads _banners and _index. The title is a child widget,
    // so Qt deletes it with the player.
    _title = new KioskMotionTitle(motionKeyOf(activeBanner(), _index), activeBanner(), _identity, _options.compact,
                                  _options.textAlign, this);
}

KioskDiaporamaPlayer::~KioskDiaporamaPlayer()
{
    _slideTimer.stop();
    _kenBurns.stop();
    _switch.stop();
}

const std::vector<KioskPromoBanner>& KioskDiaporamaPlayer::slides() const
{
    // _banners itself stays empty when the built-in slides are used, so counts and indexes must
    // come from slides(), not from _banners. The reference must not be kept across setContent,
    // which replaces the list.
    return _banners.empty() ? KioskPromoBanner::builtIns() : _banners;
}

const KioskPromoBanner& KioskDiaporamaPlayer::activeBanner() const
{
    const auto& all = slides();
    // The modulo needs at least one slide.
    return all[size_t(_index) % all.size()];
}

void KioskDiaporamaPlayer::setContent(std::vector<KioskPromoBanner> banners, const RestaurantVisualIdentity& identity,
                                      const KioskDiaporamaOptions& options)
{
    // Has to be worked out before the members are overwritten below, since it compares the old
    // inputs with the new ones.
    const bool sameFirst = (_banners.empty() && banners.empty())
        || (!_banners.empty() && !banners.empty() && _banners.front().id == banners.front().id
            && _banners.front().mediaFit == banners.front().mediaFit
            && _banners.front().transitionStyle == banners.front().transitionStyle);
    const bool keep = options.autoPlay == _options.autoPlay && banners.size() == _banners.size() && sameFirst;
    _banners = std::move(banners);
    _identity = identity;
    _options = options;
    // The position survives an update unless the new list is too short for it; going from five
    // slides to two while on index 3 returns to the first.
    if (_index >= int(slides().size()))
        _index = 0;
    _title->setContent(motionKeyOf(activeBanner(), _index), activeBanner(), _identity);
    _placeTitle();
    // Before the first show there is nothing to restart; showEvent starts the slide then.
    if (!keep && _started)
        _startCurrentSlideMotionAndTimer();
    update();
}

// A contained picture never zooms, nor does an animated medium. The same test decides whether the
// animation runs and whether _paintSlide applies its value, so both stay in step.
bool KioskDiaporamaPlayer::_zooms(const KioskPromoBanner& banner) const
{
    return banner.transitionStyle == u"kenBurns" && banner.effectiveMediaType() != u"animatedVideo"
        && banner.mediaFit != u"contain";
}

void KioskDiaporamaPlayer::_startCurrentSlideMotionAndTimer()
{
    ++_slideStarts;
    _slideTimer.stop();
    const KioskPromoBanner& banner = activeBanner();
    // The zoom and the timer share this duration, so the zoom ends as the slide is due to change:
    // 6 seconds gives 6000 for both.
    const int durationMs = int(banner.clampedDurationSeconds() * 1000);
    _kenBurns.stop();
    _kenBurns.setDuration(durationMs);
    // Both branches rewind, because a stopped animation keeps its last value and paintEvent would
    // go on reading it.
    if (!_zooms(banner))
        _kenBurns.setCurrentTime(0);
    else {
        _kenBurns.setCurrentTime(0);
        _kenBurns.start();
    }
    // A single slide arms no timer and stays up; the stop() above has already cancelled any
    // earlier advance.
    if (_options.autoPlay && slides().size() >= 2) {
        _slideTimer.setInterval(durationMs);
        _slideTimer.start();
    }
}

void KioskDiaporamaPlayer::advanceNow()
{
    goToSlide(_index + 1);
}

void KioskDiaporamaPlayer::goToSlide(int index)
{
    const int count = int(slides().size());
    // The remainder in C++ keeps the sign of the dividend, hence the second step. With three
    // slides, -1 gives -1, then 2, the last slide; 3 gives 0.
    const int next = ((index % count) + count) % count;
    // The banner and its zoom are captured before _index moves and before the zoom is rewound
    // below, so the old slide fades out from where it stood. Going to the current slide skips the
    // blend but still restarts its timing.
    if (next != _index) {
        _outgoing = activeBanner();
        _outgoingZoom = _kenBurns.currentValue().toDouble();
        // start() does nothing on a running animation, so a change in mid-blend has to stop it
        // first to begin again from 0.
        _switch.stop();
        if (KioskBrandPaint::reducedMotion())
            _outgoing.reset();
        else
            _switch.start();
    }
    _index = next;
    _title->setContent(motionKeyOf(activeBanner(), _index), activeBanner(), _identity);
    _placeTitle();
    update();
    _startCurrentSlideMotionAndTimer();
}

std::optional<int> KioskDiaporamaPlayer::pendingAdvanceMs() const
{
    if (!_slideTimer.isActive())
        return std::nullopt;
    // This is the full interval that was armed, not the time left.
    return _slideTimer.interval();
}

void KioskDiaporamaPlayer::finishTransitions()
{
    // stop() does not emit finished, so the outgoing slide has to be dropped here.
    _switch.stop();
    _outgoing.reset();
    _title->finishAnimation();
    update();
}

void KioskDiaporamaPlayer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    _placeTitle();
    // Only the first show starts the slide; hiding and showing the player again does not restart
    // it.
    if (!_started) {
        _started = true;
        _startCurrentSlideMotionAndTimer();
    }
}

void KioskDiaporamaPlayer::resizeEvent(QResizeEvent*)
{
    _placeTitle();
}

void KioskDiaporamaPlayer::_placeTitle()
{
    const bool c = _options.compact;
    const bool dots = _options.showIndicators && slides().size() >= 2;
    // The larger compact bottom margin of 22 clears the dots, whose tops lie 11 pixels above the
    // lower edge.
    const QMargins pad = _options.contentPadding.value_or(c ? QMargins(12, 10, 12, dots ? 22 : 12) : QMargins(34, 28, 34, 34));
    const QRect area = rect().marginsRemoved(pad);
    // In a regular player 1000 pixels wide, the default margins leave 932, which is capped at 720.
    // The floor of 40 wins over a narrower area, so the title may then extend past the margins.
    const int width = std::max(40, std::min(area.width(), c ? 290 : 720));
    const int height = std::min(area.height(), _title->blockHeight(width));
    const Qt::Alignment a = _options.contentAlignment;
    int x = area.left();
    // QRect::right() is left + width - 1, hence the + 1 for right alignment, and likewise for
    // bottom(). With left 34, width 932 and a 720 title, x is 965 + 1 - 720 = 246, and the title
    // ends where the area does.
    if (a & Qt::AlignHCenter)
        x = area.left() + (area.width() - width) / 2;
    else if (a & Qt::AlignRight)
        x = area.right() + 1 - width;
    int y = area.top();
    if (a & Qt::AlignVCenter)
        y = area.top() + (area.height() - height) / 2;
    else if (a & Qt::AlignBottom)
        y = area.bottom() + 1 - height;
    _title->setGeometry(x, y, width, height);
}

void KioskDiaporamaPlayer::_paintSlide(QPainter& p, const QRectF& box, const KioskPromoBanner& banner, double zoom) const
{
    const bool compact = _options.compact;
    QPixmap picture;
    // hasMedia() is tested first because imagePath is dereferenced next. A picture still loading
    // is treated like a failed one: the poster stands in until imageChanged triggers a repaint.
    if (!banner.hasMedia() || KioskMediaSurface::load(*banner.imagePath, &picture) != KioskMediaSurface::Status::picture) {
        KioskGradientPoster::paint(p, box, banner, _identity, compact);
        return;
    }
    // The other fits can leave part of the box bare, so the darkened poster goes underneath.
    if (banner.mediaFit != u"cover" && banner.mediaFit != u"fill") {
        KioskGradientPoster::paint(p, box, banner, _identity, compact);
        p.fillRect(box, QColor(0, 0, 0, int(0.34 * 255)));
    }
    p.save();
    // Scaling happens around the box centre, from 1 to 1.08. The sideways drift is applied before
    // the scale, so it stays in unscaled pixels: from -9 to +9 in the regular layout, -3 to +3 in
    // compact.
    if (!KioskBrandPaint::reducedMotion() && _zooms(banner)) {
        static const QEasingCurve easeInOutSine = bezier(0.445, 0.05, 0.55, 0.95);
        const double t = easeInOutSine.valueForProgress(zoom);
        const double scale = 1 + 0.08 * t;
        p.translate(box.center());
        p.translate((t - 0.5) * (compact ? 6 : 18), 0);
        p.scale(scale, scale);
        p.translate(-box.center());
    }
    KioskBrandPaint::picture(p, box, picture, KioskMediaSurface::fitOf(banner.mediaFit),
                             KioskMediaSurface::alignmentOf(banner.mediaAlignment));
    p.restore();
}

// Painting and hit testing both use this geometry, so they cannot drift apart. Only the current
// dot is wide: three regular slides take 30 + 2 × 9 + 2 × 7 = 62 pixels, so in a width of 1000 the
// row starts at 469.
QRectF KioskDiaporamaPlayer::dotRect(int index) const
{
    const bool c = _options.compact;
    const int count = int(slides().size());
    const double current = c ? 18 : 30, other = c ? 6 : 9, gap = c ? 5 : 7, high = c ? 4 : 6;
    const double total = current + other * (count - 1) + gap * (count - 1);
    double x = (width() - total) / 2;
    const double y = height() - (c ? 7 : 14) - high;
    for (int i = 0; i < index; ++i)
        x += (i == _index ? current : other) + gap;
    return QRectF(x, y, index == _index ? current : other, high);
}

void KioskDiaporamaPlayer::_paintOverlay(QPainter& p) const
{
    const KioskPromoBanner& banner = activeBanner();
    const double o = banner.clampedOverlayDarkness();
    // The veil is lighter in the middle and darkest at the bottom, and the lower bounds keep some
    // of it even at darkness 0. A darkness of 0.5 gives 0.325, 0.225 and 0.74.
    const double a1 = std::clamp(0.65 * o, 0.12, 0.55);
    const double a2 = std::clamp(0.45 * o, 0.08, 0.45);
    const double a3 = std::clamp(o + 0.24, 0.32, 0.88);
    QLinearGradient veil(0, 0, 0, height());
    veil.setColorAt(0, QColor(0, 0, 0, int(a1 * 255)));
    veil.setColorAt(0.42, QColor(0, 0, 0, int(a2 * 255)));
    veil.setColorAt(1, QColor(0, 0, 0, int(a3 * 255)));
    p.fillRect(rect(), veil);

    const bool c = _options.compact;
    if (_options.showMediaBadge && banner.effectiveMediaType() == u"animatedVideo") {
        QFont font;
        font.setPixelSize(c ? 9 : 11);
        font.setWeight(QFont::Black);
        const QString text = QStringLiteral("VIDÉO LÉGÈRE");
        const double icon = c ? 11 : 14;
        // The width follows the measured text, and the pill is placed from the right edge, so a
        // longer label grows to the left.
        const double w = (c ? 8 : 12) * 2 + icon + 5 + QFontMetricsF(font).horizontalAdvance(text);
        const double h = c ? 20 : 28;
        const double edge = c ? 8 : 16;
        const QRectF pill(width() - edge - w, edge, w, h);
        p.setPen(QPen(QColor(255, 255, 255, int(0.28 * 255)), 1));
        p.setBrush(QColor(0, 0, 0, int(0.62 * 255)));
        p.drawRoundedRect(pill, h / 2, h / 2);
        const QColor secondary = QColor::fromRgba(RestaurantVisualIdentity::parseHexColor(_identity.secondaryColorHex, 0xFFF59E0B));
        const QRectF iconBox(pill.left() + (c ? 8 : 12), pill.top(), icon, h);
        KioskBrandPaint::icon(p, iconBox, MaterialIcons::named(QStringLiteral("motion_photos_on")), secondary, icon);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(iconBox.right() + 5, pill.top(), w, h), Qt::AlignVCenter | Qt::AlignLeft, text);
    }

    if (_options.showIndicators && slides().size() >= 2) {
        const QColor primary = QColor::fromRgba(RestaurantVisualIdentity::parseHexColor(_identity.primaryColorHex, 0xFFE11D48));
        p.setPen(Qt::NoPen);
        for (int i = 0; i < int(slides().size()); ++i) {
            const QRectF dot = dotRect(i);
            p.setBrush(i == _index ? primary : QColor(255, 255, 255, int(0.48 * 255)));
            p.drawRoundedRect(dot, dot.height() / 2, dot.height() / 2);
        }
    }
}

void KioskDiaporamaPlayer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The rounded clip stays on for the slides, the veil, the badge and the dots; it is lifted
    // only for the focus ring.
    if (_options.borderRadius && *_options.borderRadius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(rect(), *_options.borderRadius, *_options.borderRadius);
        p.setClipPath(clip);
    }
    const QRectF box = rect();
    // A stopped switch counts as complete, so only the active slide is painted.
    const double v = _switch.state() == QAbstractAnimation::Running ? _switch.currentValue().toDouble() : 1.0;
    const QString& style = activeBanner().transitionStyle;
    // These cases blend by opacity alone. "slide" also shifts by up to a tenth of the width, and
    // any other style shrinks from 1.06 to 1; at half opacity that is 5% of the width or a scale
    // of 1.03.
    const bool plain = KioskBrandPaint::reducedMotion() || style == u"fade" || style == u"kenBurns";
    const auto layer = [&](const KioskPromoBanner& banner, double shown, double zoom) {
        if (shown <= 0)
            return;
        p.save();
        p.setOpacity(shown);
        if (!plain && style == u"slide")
            p.translate((1 - shown) * 0.1 * width(), 0);
        else if (!plain) {
            const double scale = 1.06 - 0.06 * shown;
            p.translate(box.center());
            p.scale(scale, scale);
            p.translate(-box.center());
        }
        _paintSlide(p, box, banner, zoom);
        p.restore();
    };
    // The outgoing slide is painted first, so the incoming one appears over it. Its zoom is the
    // value frozen by goToSlide, since _kenBurns already belongs to the new slide.
    if (_outgoing && v < 1) {
        static const QEasingCurve easeIn = bezier(0.55, 0.055, 0.675, 0.19);
        static const QEasingCurve easeOut = bezier(0.215, 0.61, 0.355, 1);
        layer(*_outgoing, 1 - easeIn.valueForProgress(v), _outgoingZoom);
        layer(activeBanner(), easeOut.valueForProgress(v), _kenBurns.currentValue().toDouble());
    } else {
        _paintSlide(p, box, activeBanner(), _kenBurns.currentValue().toDouble());
    }
    _paintOverlay(p);
    if (hasFocus()) {
        // The ring is inset by half its 3-pixel pen so that the whole stroke fits inside the
        // widget, and the clip is dropped so that the rounded corners do not cut it.
        const double radius = _options.borderRadius ? std::max(0, *_options.borderRadius - 1) : 0;
        p.setClipping(false);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0xFF60A5FA), 3));
        p.drawRoundedRect(box.adjusted(1.5, 1.5, -1.5, -1.5), radius, radius);
    }
}

void KioskDiaporamaPlayer::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
        emit bannerTapped(activeBanner());
    else
        QWidget::keyPressEvent(event);
}

void KioskDiaporamaPlayer::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The focus ring is part of paintEvent, so gaining or losing focus needs a repaint.
    update();
}

void KioskDiaporamaPlayer::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void KioskDiaporamaPlayer::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const QPointF at = event->position();
    if (_options.showIndicators && slides().size() >= 2) {
        // Dots are tested before the banner, so a tap on one changes slide without reporting a
        // banner. The margin turns a 9 × 6 dot into a 21 × 26 target; as dots are only 7 apart,
        // neighbouring targets overlap by 5 pixels and the lower index wins there.
        for (int i = 0; i < int(slides().size()); ++i)
            if (dotRect(i).adjusted(-6, -10, 6, 10).contains(at)) {
                goToSlide(i);
                return;
            }
    }
    emit bannerTapped(activeBanner());
}
