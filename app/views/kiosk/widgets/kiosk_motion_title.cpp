/*
 * Draws a slide's chips, title and subtitle into an off-screen image, then puts that image on the
 * widget with an opacity, offset and scale taken from the entrance's progress. One layout routine
 * serves both measuring and painting, so the height given to parent layouts follows the same steps
 * as the drawing. The animation holds no visual state: each value change only schedules a repaint,
 * and the paint reads the progress and picks its curves from the banner's animation name. New
 * content restarts the entrance only when the motion key or that name differs.
 */
#include "views/kiosk/widgets/kiosk_motion_title.h"

#include <QEasingCurve>
#include <QLinearGradient>
#include <QPainter>
#include <QTextLayout>

#include "config/app_theme.h"
#include "utils/kavri_color_utils.h"
#include "views/kiosk/widgets/kiosk_brand_paint.h"

namespace {

// Both the duration and the time to jump to for a finished entrance; progress() compares against
// it too.
constexpr int kEntranceMs = 520;

// A timing curve from (0, 0) to (1, 1) with two control points. A control point with y above 1
// makes the curve overshoot before it settles.
QEasingCurve bezier(double x1, double y1, double x2, double y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

// Breaks the text into at most `maxLines` lines, the last one elided if the rest does not fit.
// Empty text or a width of zero or less gives no lines, and so no height in the layout.
QStringList wrapped(const QString& text, const QFont& font, int width, int maxLines)
{
    QStringList out;
    if (text.isEmpty() || width <= 0)
        return out;
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // The last allowed line takes all the text from its start, not just what fits, so that
        // elision can show that something was cut. With maxLines 2 this happens when one line is
        // already stored.
        if (int(out.size()) == maxLines - 1) {
            out << QFontMetrics(font).elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
            break;
        }
        out << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return out;
}

// One rounded label with an optional icon. The layout asks for its width and height first and
// passes the resulting box to paint(), so all three must agree on padding, icon size and gap.
struct Chip {
    std::optional<IconGlyph> icon;
    QColor iconColor;
    double iconSize = 14;
    double gap = 6;
    QString text;
    QFont font;
    QColor ink;
    QColor fill;
    QColor border;
    double radius = 8;
    double padX = 10;
    double padY = 6;

    // Padding, the icon with its gap if there is one, and the text, capped at `limit`. With padX
    // 10, a 14 px icon, gap 6 and 60 px of text: 20 + 20 + 62 = 102. The 2 extra pixels keep
    // rounding from eliding text that fits.
    double width(int limit, QPaintDevice* device) const
    {
        const double textWidth = QFontMetricsF(font, device).horizontalAdvance(text) + 2;
        return std::min(double(limit), padX * 2 + (icon ? iconSize + gap : 0) + textWidth);
    }
    double height(QPaintDevice* device) const { return std::max(QFontMetricsF(font, device).height(), iconSize) + 2 * padY; }

    void paint(QPainter& p, const QRectF& box) const
    {
        // A fully transparent border means no outline. The half-pixel inset below keeps the 1 px
        // stroke, which is centred on its path, inside the box.
        p.setPen(border.alpha() ? QPen(border, 1) : Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        double x = box.left() + padX;
        if (icon) {
            KioskBrandPaint::icon(p, QRectF(x, box.top(), iconSize, box.height()), *icon, iconColor, iconSize);
            x += iconSize + gap;
        }
        p.setFont(font);
        p.setPen(ink);
        const QRectF textBox(x, box.top(), box.right() - padX - x, box.height());
        // Elision takes effect when width() was capped at the limit; otherwise the text fits as it
        // is.
        p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(font, p.device()).elidedText(text, Qt::ElideRight, int(textBox.width() + 1)));
    }
};

} // namespace

KioskMotionTitle::KioskMotionTitle(const QString& motionKey, const KioskPromoBanner& banner,
                                   const RestaurantVisualIdentity& identity, bool compact, Qt::Alignment textAlign,
                                   QWidget* parent)
    : QWidget(parent)
    , _motionKey(motionKey)
    , _banner(banner)
    , _identity(identity)
    , _compact(compact)
    , _textAlign(textAlign)
{
    setObjectName(QStringLiteral("kioskMotionTitle"));
    // Clicks and touches go to whatever lies under the title.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _controller.setDuration(kEntranceMs);
    _controller.setStartValue(0.0);
    _controller.setEndValue(1.0);
    connect(&_controller, &QVariantAnimation::valueChanged, this, [this] { update(); });
    _restart();
}

KioskMotionTitle::~KioskMotionTitle()
{
    _controller.stop();
}

void KioskMotionTitle::setContent(const QString& motionKey, const KioskPromoBanner& banner, const RestaurantVisualIdentity& identity)
{
    // Compared before the members are overwritten, or no change would ever be seen. Other edits,
    // such as a new price, repaint without replaying.
    const bool replay = motionKey != _motionKey || banner.titleAnimation != _banner.titleAnimation;
    _motionKey = motionKey;
    _banner = banner;
    _identity = identity;
    updateGeometry();
    if (replay)
        _restart();
    update();
}

// Starting an animation that is already running does nothing, so it is stopped first to begin
// again from zero. With reduced motion it is put at its end and never started.
void KioskMotionTitle::_restart()
{
    _controller.stop();
    if (KioskBrandPaint::reducedMotion()) {
        _controller.setCurrentTime(kEntranceMs);
        return;
    }
    _controller.start();
}

// Linear from 0 to 1 over the entrance: 260 ms gives 0.5. The easing is applied in paintEvent().
double KioskMotionTitle::progress() const
{
    if (_controller.state() != QAbstractAnimation::Running && _controller.currentTime() >= kEntranceMs)
        return 1.0;
    return _controller.currentValue().toDouble();
}

void KioskMotionTitle::finishAnimation()
{
    // Stopping keeps the current time, so the jump to the end is what makes progress() read 1. A
    // plain stop at 200 ms would freeze it near 0.38.
    _controller.setCurrentTime(kEntranceMs);
    _controller.stop();
    update();
}

int KioskMotionTitle::blockHeight(int width) const
{
    return _layout(nullptr, width);
}

// The wider of the unwrapped title and subtitle plus 8 px, within the limits. The chips are not
// counted, since they wrap or elide in the width they get.
int KioskMotionTitle::naturalWidth(int maxWidth) const
{
    QFont title = KioskBrandPaint::font(_identity.displayTextStyle(0xFFFFFFFF, _compact ? 14.5 : 32, 1.08));
    QFont sub;
    sub.setPixelSize(_compact ? 10 : 16);
    sub.setWeight(QFont::Medium);
    const int widest = std::max(QFontMetrics(title).horizontalAdvance(_banner.title),
                                QFontMetrics(sub).horizontalAdvance(_banner.subtitle.trimmed()));
    // The inner minimum keeps the lower bound from passing the upper one, which std::clamp
    // requires: for maxWidth 200 on the large layout, both are 200 rather than 320 and 200.
    return std::clamp(widest + 8, std::min(maxWidth, _compact ? 160 : 320), maxWidth);
}

QSize KioskMotionTitle::sizeHint() const
{
    const int width = _compact ? 290 : 720;
    return {width, blockHeight(width)};
}

// Moves `y` down past chips, title and subtitle and returns the bottom edge. A null painter only
// measures, so every advance of `y` must stay outside the `if (p)` checks, or the measured height
// would no longer match the drawing.
int KioskMotionTitle::_layout(QPainter* p, int width) const
{
    const bool c = _compact;
    const bool centred = _textAlign & Qt::AlignHCenter;
    const QColor accent = QColor::fromRgba(RestaurantVisualIdentity::parseHexColor(_identity.secondaryColorHex, 0xFFF59E0B));
    const QColor ink = QColor::fromRgba(KavriColorUtils::contrastInkOn(accent.rgba()));
    const QString badge = RestaurantVisualIdentity::stripLeadingEmoji(_banner.badgeText);
    double y = 0;
    QPaintDevice* device = p ? p->device() : const_cast<KioskMotionTitle*>(this);

    std::vector<Chip> chips;
    if (!badge.isEmpty()) {
        Chip chip;
        chip.icon = _banner.resolvedBadgeIcon();
        chip.iconColor = accent;
        chip.iconSize = c ? 10 : 14;
        chip.gap = c ? 3 : 6;
        chip.text = badge.toUpper();
        chip.font.setPixelSize(c ? 8 : 12);
        chip.font.setWeight(QFont::Black);
        chip.font.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
        chip.ink = Qt::white;
        chip.fill = QColor(0, 0, 0, int(0.45 * 255));
        chip.border = QColor(255, 255, 255, int(0.20 * 255));
        chip.radius = c ? 5 : 8;
        chip.padX = c ? 6 : 10;
        chip.padY = c ? 3 : 6;
        chips.push_back(chip);
    }
    if (!_banner.priceText.isEmpty()) {
        Chip chip;
        chip.icon = KioskPromoBanner::resolveIconByKey(_banner.priceIcon);
        chip.iconColor = ink;
        chip.iconSize = c ? 10 : 14;
        chip.gap = c ? 3 : 5;
        chip.text = _banner.priceText;
        chip.font = KioskBrandPaint::font(AppTheme::tabularFigures(ink.rgba(), c ? 8.2 : 12.5, 900));
        chip.ink = ink;
        chip.fill = accent;
        chip.border = QColor(0, 0, 0, 0);
        chip.radius = c ? 5 : 8;
        chip.padX = c ? 6 : 10;
        chip.padY = c ? 3 : 6;
        chips.push_back(chip);
    }
    if (!chips.empty()) {
        const double spacing = c ? 5 : 8;
        const double runSpacing = c ? 4 : 6;
        // Runs of chips that fit the width, each centred when the text is.
        std::vector<std::vector<std::pair<const Chip*, double>>> runs(1);
        double runWidth = 0;
        // A chip that would pass the width opens a new run: at width 290 with spacing 5, chips of
        // 180 and 120 need 305, so the second moves down. The runs point into `chips`, which must
        // not grow from here on.
        for (const Chip& chip : chips) {
            const double w = chip.width(width, device);
            if (!runs.back().empty() && runWidth + spacing + w > width) {
                runs.emplace_back();
                runWidth = 0;
            }
            runWidth += (runs.back().empty() ? 0 : spacing) + w;
            runs.back().push_back({&chip, w});
        }
        for (size_t r = 0; r < runs.size(); ++r) {
            double total = 0, tallest = 0;
            for (const auto& [chip, w] : runs[r]) {
                total += w;
                tallest = std::max(tallest, chip->height(device));
            }
            total += spacing * double(runs[r].size() - 1);
            double x = centred ? (width - total) / 2 : 0;
            for (const auto& [chip, w] : runs[r]) {
                if (p)
                    chip->paint(*p, QRectF(x, y, w, chip->height(device)));
                x += w + spacing;
            }
            y += tallest + (r + 1 < runs.size() ? runSpacing : 0);
        }
        y += c ? 5 : 12;
    }

    const Qt::Alignment horizontal = centred ? Qt::AlignHCenter : (_textAlign & Qt::AlignRight ? Qt::AlignRight : Qt::AlignLeft);
    // Advances the shared `y` for each line even when nothing is drawn. The shadow goes first so
    // that the text lies over it.
    const auto drawLines = [&](const QStringList& lines, const QFont& font, double lineHeight, const QColor& color,
                               const QColor& shadow, double shadowDy) {
        for (const QString& line : lines) {
            if (p) {
                p->setFont(font);
                const QRectF box(0, y, width, lineHeight);
                p->setPen(shadow);
                p->drawText(box.translated(0, shadowDy), horizontal | Qt::AlignVCenter, line);
                p->setPen(color);
                p->drawText(box, horizontal | Qt::AlignVCenter, line);
            }
            y += lineHeight;
        }
    };
    const KavriTextStyle titleStyle = _identity.displayTextStyle(0xFFFFFFFF, c ? 14.5 : 32, 1.08);
    const QFont titleFont = KioskBrandPaint::font(titleStyle);
    // The larger of the two keeps tall fonts from overlapping: at size 32 with a font height of
    // 40, 34.56 loses to 39.2.
    const double titleLine = std::max(titleStyle.fontSize * 1.08, QFontMetricsF(titleFont).height() * 0.98);
    drawLines(wrapped(_banner.title, titleFont, width, 2), titleFont, titleLine, Qt::white, QColor(0, 0, 0, 122), 2);

    const QString subtitle = _banner.subtitle.trimmed();
    if (!subtitle.isEmpty()) {
        y += c ? 3 : 8;
        QFont subFont;
        subFont.setPixelSize(c ? 10 : 16);
        subFont.setWeight(QFont::Medium);
        drawLines(wrapped(subtitle, subFont, width, 2), subFont, (c ? 9.5 : 16) * 1.28, QColor(255, 255, 255, 230),
                  QColor(0, 0, 0, 107), 1);
    }
    return int(std::ceil(y));
}

// Composing the block first lets the opacity act on it as a whole; fading each piece separately
// would show the shadows through the letters.
void KioskMotionTitle::paintEvent(QPaintEvent*)
{
    const qreal dpr = devicePixelRatioF();
    // Sized in device pixels, while the ratio set below keeps drawing in widget coordinates: 720
    // wide at ratio 2 is 1440 pixels.
    QImage block(size() * dpr, QImage::Format_ARGB32_Premultiplied);
    block.setDevicePixelRatio(dpr);
    block.fill(Qt::transparent);
    {
        // The scope ends this painter before the shimmer opens another on the same image, as only
        // one may be active at a time.
        QPainter bp(&block);
        bp.setRenderHint(QPainter::Antialiasing);
        bp.setRenderHint(QPainter::TextAntialiasing);
        _layout(&bp, width());
    }
    const double v = KioskBrandPaint::reducedMotion() ? 1.0 : progress();
    const QString& kind = _banner.titleAnimation;
    const bool c = _compact;
    double opacity = 1, dy = 0, scale = 1;
    static const QEasingCurve easeOut = bezier(0, 0, 0.58, 1);
    static const QEasingCurve easeOutCubic = bezier(0.215, 0.61, 0.355, 1);
    static const QEasingCurve easeOutBack = bezier(0.175, 0.885, 0.32, 1.275);
    if (kind == u"fade") {
        opacity = easeOut.valueForProgress(v);
    } else if (kind == u"popImpact") {
        // Fully opaque at about 71% of the time, while the scale grows from 0.88, overshoots 1 and
        // settles.
        opacity = easeOut.valueForProgress(std::min(1.0, 1.4 * v));
        scale = 0.88 + 0.12 * easeOutBack.valueForProgress(v);
    } else {
        // Any other name, shimmer included, fades in while rising. Halfway along the curve the
        // large layout is still 11 px low, or 9 for shimmer.
        const double t = easeOutCubic.valueForProgress(v);
        opacity = t;
        dy = (1 - t) * (kind == u"shimmer" ? (c ? 8 : 18) : (c ? 10 : 22));
    }
    if (kind == u"shimmer" && v < 1) {
        QPainter sp(&block);
        // Tints only pixels already drawn, so the band shows on text and chips and not on the
        // empty background.
        sp.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        // The band's centre runs from -0.6 to 1.6, where -1 and 1 are the block's edges. At v =
        // 0.5 and width 720 the gradient spans x 414 to 666. Its strength peaks there at 0.28 and
        // falls to 0.056 at both ends.
        const double x = 2.2 * v - 0.6;
        const auto at = [&](double ax, double ay) {
            return QPointF((ax + 1) / 2 * width(), (ay + 1) / 2 * height());
        };
        QLinearGradient band(at(x - 0.35, -0.3), at(x + 0.35, 0.3));
        const double strength = std::clamp(0.28 * (1 - 1.6 * std::abs(v - 0.5)), 0.0, 1.0);
        band.setColorAt(0, QColor(255, 255, 255, 0));
        band.setColorAt(0.5, QColor(255, 255, 255, int(strength * 255)));
        band.setColorAt(1, QColor(255, 255, 255, 0));
        sp.fillRect(rect(), band);
    }
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(std::clamp(opacity, 0.0, 1.0));
    // The point that stays still while scaling: the centre for centred text, otherwise the middle
    // of the left edge.
    const QPointF pivot = (_textAlign & Qt::AlignHCenter) ? QPointF(width() / 2.0, height() / 2.0) : QPointF(0, height() / 2.0);
    p.translate(0, dy);
    p.translate(pivot);
    p.scale(scale, scale);
    p.translate(-pivot);
    p.drawImage(QPointF(0, 0), block);
}
