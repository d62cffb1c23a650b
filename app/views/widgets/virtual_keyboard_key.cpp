/*
 * Draws one key of the touch keyboard as a button that paints itself. The label shown and the text
 * inserted are held apart, so a key can show one thing and insert another, or nothing. The setters
 * store a value and ask for a repaint; paintEvent() then settles the colours in a fixed order
 * (role, active, pressed, faded) and lays out the icon and label from the current size.
 */
#include "views/widgets/virtual_keyboard_key.h"

#include <QPainter>
#include <QPainterPath>

#include "config/app_theme.h"
#include "core/services/kavri_locale_controller.h"

namespace {

// One Arabic character is enough to switch the whole label to the Arabic font; "123" keeps the
// widget's own.
bool hasArabic(const QString& text)
{
    for (const QChar c : text)
        if (c.script() == QChar::Script_Arabic)
            return true;
    return false;
}

// Pictograms as characters of the installed fonts (DejaVu Sans, Noto Sans Symbols 2); the
// globe has no such character and is drawn.
QString glyphOf(VirtualKeyboardKey::Icon icon)
{
    switch (icon) {
    case VirtualKeyboardKey::Icon::speaker: return QStringLiteral("\U0001F50A");
    case VirtualKeyboardKey::Icon::speakerMuted: return QStringLiteral("\U0001F507");
    case VirtualKeyboardKey::Icon::clear: return QStringLiteral("\u2715");
    case VirtualKeyboardKey::Icon::hideKeyboard: return QStringLiteral("\u2328");
    case VirtualKeyboardKey::Icon::caps: return QStringLiteral("\u21EA");
    case VirtualKeyboardKey::Icon::backspace: return QStringLiteral("\u232B");
    case VirtualKeyboardKey::Icon::check: return QStringLiteral("\u2713");
    // Both give an empty string, so paintEvent() tests the icon value, not the glyph, to know
    // whether there is something to draw.
    case VirtualKeyboardKey::Icon::none:
    case VirtualKeyboardKey::Icon::globe: break;
    }
    return {};
}

void drawGlobe(QPainter& painter, const QRectF& box, const QColor& colour)
{
    const qreal side = qMin(box.width(), box.height());
    const QRectF circle(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    painter.save();
    painter.setPen(QPen(colour, 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
    // The meridian: cut by 28% on both sides, it is 44% as wide as the circle, 8.8 for a side of
    // 20.
    painter.drawEllipse(circle.adjusted(side * 0.28, 0, -side * 0.28, 0));
    painter.drawLine(QPointF(circle.left(), circle.center().y()), QPointF(circle.right(), circle.center().y()));
    painter.restore();
}

} // namespace

VirtualKeyboardKey::VirtualKeyboardKey(const QString& label, Role role, QWidget* parent)
    : QAbstractButton(parent)
    , _insertText(label)
    , _role(role)
{
    setText(label);
    // A tap must not take the focus from the field being typed in.
    setFocusPolicy(Qt::NoFocus);
    // The width comes from the layout's stretch, not from the label, so keys with equal shares are
    // equally wide.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
}

void VirtualKeyboardKey::setActive(bool active)
{
    _active = active;
    update();
}

void VirtualKeyboardKey::setDimmed(bool dimmed)
{
    _dimmed = dimmed;
    update();
}

void VirtualKeyboardKey::setIcon(Icon icon)
{
    _icon = icon;
    update();
}

void VirtualKeyboardKey::setIconAbove(bool above)
{
    _iconAbove = above;
    update();
}

// Sizes the icon too: paintEvent() uses two pixels more than the label, but at least 14.
void VirtualKeyboardKey::setLabelPixelSize(int size)
{
    _labelPixelSize = size;
    update();
}

QSize VirtualKeyboardKey::sizeHint() const
{
    return {40, 46};
}

void VirtualKeyboardKey::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Labels such as "?@#" keep their order under a right-to-left interface; Arabic labels
    // still run right to left by their own letters.
    painter.setLayoutDirection(Qt::LeftToRight);
    // Inset by a pixel because the border is centred on the path: the 1.5-pixel one of an active
    // key reaches 0.75 outside it and would be clipped.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const bool dark = AppTheme::isDarkContext(this);

    QColor fill = AppTheme::cardOf(this);
    QColor border = AppTheme::borderOf(this);
    QColor ink = AppTheme::textOf(this);
    switch (_role) {
    case Role::number: ink = AppTheme::accentBlueOf(this); break;
    case Role::control: fill = AppTheme::chipBgOf(this); break;
    case Role::validate:
        // Fixed green with white ink, the same in light and dark themes.
        fill = QColor(0x15, 0x80, 0x3D);
        border = fill;
        ink = Qt::white;
        break;
    case Role::clear: {
        const QColor orange = AppTheme::accentOrangeOf(this);
        fill = orange;
        fill.setAlpha(dark ? 46 : 36);
        border = orange;
        ink = orange;
        break;
    }
    case Role::letter: break;
    }
    // Comes after the role, so the active blue replaces the role's colours.
    if (_active) {
        const QColor blue = AppTheme::accentBlueOf(this);
        fill = blue;
        fill.setAlpha(dark ? 64 : 40);
        border = blue;
        ink = blue;
    }
    // A factor below 100 makes darker() lighten: 70 multiplies the brightness by about 1.43 in a
    // dark theme, while 115 divides it by 1.15 in a light one.
    if (isDown())
        fill = fill.darker(dark ? 70 : 115);
    // A keyboard put out of use (its field busy) shows it: its labels fade like dimmed ones.
    if (_dimmed || !isEnabled())
        ink.setAlpha(110);

    QPainterPath path;
    path.addRoundedRect(box, 9, 9);
    painter.fillPath(path, fill);
    painter.setPen(QPen(border, _active ? 1.5 : 1));
    painter.drawPath(path);

    QFont font = this->font();
    font.setPixelSize(_labelPixelSize);
    font.setBold(_role != Role::letter || _active);
    if (hasArabic(text()))
        font.setFamilies({KavriLocaleController::arabicFontFamily()});
    QFont iconFont = this->font();
    iconFont.setPixelSize(qMax(14, _labelPixelSize + 2));

    const QString glyph = glyphOf(_icon);
    const bool hasIcon = _icon != Icon::none;
    const QFontMetricsF textMetrics(font);
    const QFontMetricsF iconMetrics(iconFont);
    const qreal iconWidth = !hasIcon ? 0 : (_icon == Icon::globe ? iconMetrics.height() * 0.8 : iconMetrics.horizontalAdvance(glyph));
    const QString label = text();
    painter.setPen(ink);

    // Stacks the icon over the label, centred as one block: heights of 20 and 18 start 19 above
    // the middle. The icon is drawn as text, so it must have a character in glyphOf().
    if (_iconAbove && hasIcon) {
        const qreal total = iconMetrics.height() + textMetrics.height();
        const QRectF iconBox(box.left(), box.center().y() - total / 2, box.width(), iconMetrics.height());
        const QRectF textBox(box.left(), iconBox.bottom(), box.width(), textMetrics.height());
        painter.setFont(iconFont);
        painter.drawText(iconBox, Qt::AlignCenter, glyph);
        painter.setFont(font);
        painter.drawText(textBox, Qt::AlignCenter, label);
        return;
    }
    const qreal gap = hasIcon && !label.isEmpty() ? 6 : 0;
    const qreal available = box.width() - 8;
    // The icon keeps its width and the label gives way. In a key 48 wide, box is 46 and available
    // 38; an icon of 17 and the gap of 6 leave 15 for the label. qMax() keeps that from going
    // negative.
    const QString shown = textMetrics.elidedText(label, Qt::ElideRight, qMax<qreal>(0, available - iconWidth - gap));
    const qreal total = iconWidth + gap + textMetrics.horizontalAdvance(shown);
    qreal x = box.center().x() - total / 2;
    if (hasIcon) {
        const QRectF iconBox(x, box.top(), iconWidth, box.height());
        if (_icon == Icon::globe) {
            // Trims the full-height box to a square: height 40 and width 16 take 12 off top and
            // bottom.
            drawGlobe(painter, iconBox.adjusted(0, box.height() / 2 - iconWidth / 2, 0, -(box.height() / 2 - iconWidth / 2)), ink);
        } else {
            painter.setFont(iconFont);
            painter.drawText(iconBox, Qt::AlignCenter, glyph);
        }
        x += iconWidth + gap;
    }
    if (!shown.isEmpty()) {
        painter.setFont(font);
        // x is counted from the left and the rectangle runs to the right edge, so AlignAbsolute
        // keeps the label beside its icon by ruling out mirroring.
        painter.drawText(QRectF(x, box.top(), box.right() - x, box.height()), Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
}
