/*
 * Draws a checkable button whose look slides between a tinted, outlined off state and a filled on
 * state. One number, _amount, runs from 0 to 1 and drives the colours, border and shadow; setOn()
 * either jumps it to its target or lets the animation carry it there, repainting at each value.
 * The compact flag separately picks the height, font and icon sizes, which sizeHint() and
 * paintEvent() have to use alike.
 */
#include "views/widgets/product_grid_recent_chip.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "config/app_theme.h"
#include "utils/material_icons.h"
#include "views/widgets/cell_mirror.h"

namespace {

constexpr double kRadius = 12;
constexpr int kPadding = 12;
constexpr int kGap = 6;

QColor mix(const QColor& from, const QColor& to, double t)
{
    const auto lerp = [t](double a, double b) { return a + (b - a) * t; };
    return QColor::fromRgbF(float(lerp(from.redF(), to.redF())), float(lerp(from.greenF(), to.greenF())),
                            float(lerp(from.blueF(), to.blueF())), float(lerp(from.alphaF(), to.alphaF())));
}

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

QString label()
{
    return QStringLiteral("Récents / Top");
}

} // namespace

RecentTopChip::RecentTopChip(QWidget* parent)
    : QPushButton(parent)
{
    setObjectName(QStringLiteral("product_grid_recent_top_chip"));
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setText(label());
    setAccessibleName(label());
    setFocusPolicy(Qt::StrongFocus);
    _animation = new QVariantAnimation(this);
    _animation->setDuration(kAnimationMs);
    // An ease-out curve: quick at first, settling softly on the new look.
    QEasingCurve easeOut(QEasingCurve::BezierSpline);
    easeOut.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    _animation->setEasingCurve(easeOut);
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _amount = value.toDouble();
        update();
    });
    setFixedHeight(44);
}

void RecentTopChip::setOn(bool on, bool animate)
{
    // Done before the early return because a click toggles the checked state by itself, while _on
    // changes only here; this brings the two back together.
    setChecked(on);
    if (on == _on)
        return;
    _on = on;
    _animation->stop();
    const double target = on ? 1.0 : 0.0;
    if (!animate || !isVisible()) {
        _amount = target;
        update();
        return;
    }
    // Starting from the current amount avoids a jump when a change is reversed midway: switched
    // off at 0.6, the chip fades from 0.6 to 0.
    _animation->setStartValue(_amount);
    _animation->setEndValue(target);
    _animation->start();
}

void RecentTopChip::setCompact(bool compact)
{
    // The height is compared too, so one altered from elsewhere is put back even when the mode is
    // unchanged.
    if (compact == _compact && height() == (compact ? 38 : 44))
        return;
    _compact = compact;
    setFixedHeight(compact ? 38 : 44);
    updateGeometry();
    update();
}

// At amount 0.5 in a light context the background alpha is 0.54, the border alpha 0.725, its width
// 1.2 and the shadow 0.14. A dark context gets no shadow.
RecentTopChip::Look RecentTopChip::lookAt(double amount, const QWidget* context)
{
    const QColor orange = AppTheme::accentOrangeOf(context);
    const bool dark = AppTheme::isDarkContext(context);
    Look look;
    look.background = mix(withAlpha(orange, dark ? 0.14 : 0.08), orange, amount);
    look.border = mix(withAlpha(orange, 0.45), orange, amount);
    look.borderWidth = 1 + 0.4 * amount;
    look.ink = mix(orange, QColor(Qt::white), amount);
    look.shadow = dark ? 0 : 0.28 * amount;
    return look;
}

QFont RecentTopChip::labelFont() const
{
    QFont f = font();
    f.setPixelSize(_compact ? 12 : 13);
    f.setWeight(QFont::Black);
    return f;
}

QFont RecentTopChip::glyphFont() const
{
    QFont f(MaterialIcons::fontFamily());
    f.setPixelSize(_compact ? 15 : 17);
    return f;
}

QSize RecentTopChip::sizeHint() const
{
    const int icon = _compact ? 15 : 17;
    const int textWidth = QFontMetrics(labelFont()).horizontalAdvance(label());
    // Matches the row laid out in paintEvent(), with padding at both ends and 2 px to spare: 47
    // plus the text width when compact, otherwise 49 plus it.
    return QSize(kPadding + icon + kGap + textWidth + kPadding + 2, _compact ? 38 : 44);
}

void RecentTopChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Look look = lookAt(_amount, this);
    // The margin leaves room for the focus ring, whose 2 px pen reaches 2 px outside this frame.
    const QRectF frame = QRectF(rect()).adjusted(2, 2, -2, -3);
    if (look.shadow > 0) {
        // A soft shadow under the filled chip: a few widening, fading outlines.
        p.setPen(Qt::NoPen);
        for (int i = 3; i >= 1; --i) {
            p.setBrush(withAlpha(AppTheme::accentOrangeOf(this), look.shadow / (i + 1)));
            p.drawRoundedRect(frame.translated(0, 1.5).adjusted(-i * 0.6, -i * 0.2, i * 0.6, i * 0.8), kRadius + i, kRadius + i);
        }
    }
    p.setPen(QPen(look.border, look.borderWidth));
    p.setBrush(look.background);
    // A pen straddles its path, so insetting by half its width keeps the outer edge on the frame
    // as the border thickens.
    const double half = look.borderWidth / 2;
    p.drawRoundedRect(frame.adjusted(half, half, -half, -half), kRadius, kRadius);
    if (hasFocus()) {
        p.setPen(QPen(AppTheme::accentBlueOf(this), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(frame.adjusted(-1, -1, 1, 1), kRadius + 1, kRadius + 1);
    }
    const int icon = _compact ? 15 : 17;
    const QFont text = labelFont();
    const int textWidth = QFontMetrics(text).horizontalAdvance(label());
    const double contentWidth = icon + kGap + textWidth;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double start = frame.center().x() - contentWidth / 2;
    // The icon leads: on the left, or on the right in a right-to-left layout.
    const QRectF iconRect(rtl ? start + contentWidth - icon : start, frame.top(), icon, frame.height());
    // With start at 20, a 17 px icon and 80 px of text, left to right puts the text at 43; right
    // to left puts the text at 20 and the icon at 106.
    const QRectF textRect(rtl ? start : start + icon + kGap, frame.top(), textWidth + 1, frame.height());
    p.setPen(look.ink);
    p.setFont(glyphFont());
    CellMirror::drawTextAsPlaced(p, iconRect, Qt::AlignCenter, MaterialIcons::named(QStringLiteral("local_fire_department")).text());
    p.setFont(text);
    CellMirror::drawTextAsPlaced(p, textRect, Qt::AlignCenter, label());
}
