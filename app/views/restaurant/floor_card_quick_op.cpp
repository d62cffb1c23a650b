/*
 * Paints a push button as a tinted tile with its glyph above its label, drawing everything itself
 * instead of leaving it to the style. Clicks, focus and the enabled state still come from
 * QPushButton, and the paint reads them afresh each time.
 */
#include "views/restaurant/floor_card_quick_op.h"

#include <QFont>
#include <QPainter>
#include <QStyleOptionButton>

#include "config/app_theme.h"
#include "utils/material_icons.h"

namespace {

constexpr int kHeight = 52;

} // namespace

FloorCardQuickOp::FloorCardQuickOp(const QString& name, const QColor& colour, const QString& icon, const QString& label, QWidget* parent)
    : QPushButton(label, parent)
    , _colour(colour)
    , _icon(icon)
{
    setObjectName(name);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(label);
}

QSize FloorCardQuickOp::sizeHint() const
{
    return QSize(120, kHeight);
}

QSize FloorCardQuickOp::minimumSizeHint() const
{
    return QSize(72, kHeight);
}

void FloorCardQuickOp::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A button's own palette may be see-through under the style sheet: the theme is its window's.
    const QWidget* theme = window();
    const bool enabled = isEnabled();
    // A disabled tile loses its colour and is also faded as a whole: the opacity multiplies the
    // alphas set below.
    const QColor ink = enabled ? _colour : AppTheme::textMutedOf(theme);
    if (!enabled)
        painter.setOpacity(0.45);

    QColor fill = enabled ? _colour : AppTheme::textMutedOf(theme);
    // Pressed wins over hovered, and hover counts only while enabled.
    fill.setAlpha(isDown() ? 48 : underMouse() && enabled ? 34 : 22);
    QColor edge = ink;
    edge.setAlpha(70);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(hasFocus() ? QPen(QColor(0x25, 0x63, 0xEB), 2.5) : QPen(edge, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 12, 12);

    QFont iconFont(MaterialIcons::fontFamily());
    iconFont.setPixelSize(20);
    painter.setFont(iconFont);
    painter.setPen(ink);
    // The glyph takes 5 to 27 and the label 28 to 46 of the fixed height of 52; changing that
    // height means moving both.
    painter.drawText(QRectF(0, 5, width(), 22), Qt::AlignCenter, MaterialIcons::named(_icon).text());

    QFont labelFont = font();
    labelFont.setPixelSize(12);
    labelFont.setWeight(QFont::DemiBold);
    painter.setFont(labelFont);
    painter.setPen(enabled ? AppTheme::textOf(theme) : ink);
    const QString label = painter.fontMetrics().elidedText(text(), Qt::ElideRight, width() - 8);
    painter.drawText(QRectF(4, 28, width() - 8, 18), Qt::AlignCenter, label);
}
