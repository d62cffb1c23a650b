/*
 * Builds and paints the small controls with which a choice is shown and picked. A pill is a plain
 * QPushButton whose icon name and selected state live in dynamic properties, so setPillSelected
 * can restyle it later without a subclass. The swatch is a class of its own because it paints its
 * circle, check and focus ring by hand. Neither control changes its selection on a click; the
 * owner listens for the click and calls the matching setter.
 */
#include "views/restaurant/studio/studio_brand_choices.h"

#include <QPainter>
#include <QPainterPath>

#include "config/app_theme.h"
#include "utils/kavri_color_utils.h"
#include "views/restaurant/studio/studio_look.h"
#include "views/sales_screen/glyph_icon.h"

namespace StudioBrandChoices {

QPushButton* optionPill(const QString& icon, const QString& label, QWidget* parent)
{
    auto* pill = new QPushButton(label, parent);
    pill->setProperty("pillIcon", icon);
    pill->setMinimumHeight(46);
    pill->setCursor(Qt::PointingHandCursor);
    pill->setAccessibleName(label);
    // The icon property must be set before this call, which reads it. No "selected" property
    // exists yet, so the early return is passed over and the pill gets its first style.
    setPillSelected(pill, false);
    return pill;
}

void setPillSelected(QPushButton* pill, bool selected)
{
    // An invalid property means the pill was never styled. Without isValid, a new pill would read
    // as false, match selected == false and stay bare.
    if (pill->property("selected").isValid() && pill->property("selected").toBool() == selected)
        return;
    pill->setProperty("selected", selected);
    const QColor accent = StudioLook::accent(pill);
    const QColor text = AppTheme::textOf(pill);
    const QColor ink = selected ? QColor(Qt::white) : text;
    // The ink goes into the icon itself, which the style sheet cannot recolour, so the icon is
    // made anew whenever the state flips.
    pill->setIcon(glyphIcon(pill->property("pillIcon").toString(), ink, 18));
    pill->setStyleSheet(selected
        ? QStringLiteral("QPushButton { background: %1; border: 1.5px solid %1; border-radius: 12px; color: white; font-weight: 800;"
                         " padding: 0 12px; font-size: 13px; } QPushButton:focus { border: 2px solid #60A5FA; }")
              .arg(accent.name())
        : QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 12px; color: %3; font-weight: 600;"
                         " padding: 0 12px; font-size: 13px; } QPushButton:focus { border: 2px solid #60A5FA; }")
              .arg(AppTheme::tableHeaderOf(pill).name(), AppTheme::borderOf(pill).name(), text.name()));
}

QWidget* swatchDot(const QColor& colour, QWidget* parent)
{
    auto* dot = new QWidget(parent);
    dot->setFixedSize(13, 13);
    dot->setStyleSheet(QStringLiteral("background: %1; border: 1px solid %2; border-radius: 6px;")
                           .arg(colour.name(), AppTheme::borderOf(parent).name()));
    return dot;
}

} // namespace StudioBrandChoices

StudioSwatchButton::StudioSwatchButton(const QString& hex, QWidget* parent)
    : QAbstractButton(parent)
    , _hex(hex)
    , _colour(QColor::fromString(hex))
    , _border(AppTheme::borderOf(parent))
{
    setFixedSize(42, 42);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(hex);
    setToolTip(hex);
}

void StudioSwatchButton::setSelected(bool selected)
{
    if (_selected == selected)
        return;
    _selected = selected;
    update();
}

void StudioSwatchButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the pen, which is centred on the outline: 42 becomes 39 across,
    // and the 2.5 wide selected ring reaches 1.25 beyond that, still inside the widget.
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    p.setBrush(_colour);
    const QColor ink = QColor::fromRgba(KavriColorUtils::contrastInkOn(_colour.rgba()));
    if (_selected)
        p.setPen(QPen(ink, 2.5));
    else
        p.setPen(QPen(_border, 1));
    p.drawEllipse(box);
    if (_selected) {
        QPainterPath tick;
        const QPointF c = box.center();
        // Offsets run from the centre: at (21, 21) the check goes from (14, 21) down to (19, 26)
        // and up to (29, 15).
        tick.moveTo(c + QPointF(-7, 0));
        tick.lineTo(c + QPointF(-2, 5));
        tick.lineTo(c + QPointF(8, -6));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
    }
    // Drawn last and on a wider circle, 41 across against 39, so keyboard focus shows around a
    // selected swatch as well.
    if (hasFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0xFF60A5FA), 2));
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}
