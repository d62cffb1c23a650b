/*
 * Turns the theme's colours into the look of the edit-mode controls, and gives table shapes and
 * kinds their labels, colours and pictures. The three button functions set height and cursor, then
 * hand their colours to buttonSheet, which writes one sheet for the normal, disabled and focused
 * states. Colours are read from the button's window during the call and written into the sheet as
 * text, so a theme change shows only once the function is called again.
 */
#include "views/restaurant/floor_edit_style.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>

#include "config/app_theme.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using CartViews::colourText;
using CartViews::withAlpha;

namespace FloorEditStyle {

namespace {

// The keyboard's ring is broken: a solid one on a button not chosen would pass for the chosen
// one's outline.
QString buttonSheet(const QColor& background, const QColor& ink, const QColor& border, int borderWidth, const QColor& focus)
{
    // While the button has the focus, the last rule replaces the border of the first, width
    // included: a solid accent outline becomes 2px dashed. The disabled colours are derived from
    // ink and border, at 0.35 and 0.5, so callers pass none for that state.
    return QStringLiteral("QPushButton { background: %1; color: %2; border: %4px solid %3; border-radius: 10px; padding: 4px 12px; font-weight: 700; }"
                          "QPushButton:disabled { background: %1; color: %5; border-color: %6; }"
                          "QPushButton:focus { border: 2px dashed %7; }")
        .arg(colourText(background), colourText(ink), colourText(border), QString::number(borderWidth), colourText(withAlpha(ink, 0.35)),
             colourText(withAlpha(border, 0.5)), colourText(focus));
}

// A styled button's own palette follows its style sheet; its window's tells the theme.
const QWidget* themeOf(const QWidget* widget)
{
    return widget->window();
}

} // namespace

void filled(QPushButton* button, const QColor& fill, int height, const QColor& ink)
{
    button->setMinimumHeight(height);
    button->setCursor(Qt::PointingHandCursor);
    // On a coloured fill the focus ring is drawn in the text colour of the theme, not in blue.
    button->setStyleSheet(buttonSheet(fill, ink, fill, 1, AppTheme::textOf(themeOf(button))));
}

void outlined(QPushButton* button, int height)
{
    button->setMinimumHeight(height);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(buttonSheet(AppTheme::cardOf(themeOf(button)), AppTheme::textOf(themeOf(button)), AppTheme::borderOf(themeOf(button)), 1, AppTheme::accentBlueOf(themeOf(button))));
}

void choice(QPushButton* button, bool chosen, const QColor& accent, int height, int chosenBorder)
{
    button->setMinimumHeight(height);
    button->setCursor(Qt::PointingHandCursor);
    // setChecked has no effect on a button that is not checkable, so setCheckable comes first. It
    // emits toggled, not clicked, which lets a redraw set the state without running the click
    // handlers.
    button->setCheckable(true);
    button->setChecked(chosen);
    // The empty description wipes the word left by an earlier call when the button is no longer
    // the chosen one.
    button->setAccessibleDescription(chosen ? QStringLiteral("selected") : QString());
    if (chosen) {
        // A tint over the card keeps the chosen button readable in both themes.
        const QColor tint = withAlpha(accent, 0.14);
        // The deep accents (teal, green) would sink into a dark card: their text is lifted.
        const QColor ink = AppTheme::isDarkContext(themeOf(button)) ? accent.lighter(165) : accent;
        button->setStyleSheet(buttonSheet(tint, ink, accent, chosenBorder, AppTheme::textOf(themeOf(button))));
    } else {
        button->setStyleSheet(buttonSheet(AppTheme::tableHeaderOf(themeOf(button)), AppTheme::textMutedOf(themeOf(button)), AppTheme::borderOf(themeOf(button)), 1,
                                          AppTheme::accentBlueOf(themeOf(button))));
    }
}

void sectionTitle(QLabel* label, double pointSize)
{
    QFont font = label->font();
    font.setPointSizeF(pointSize);
    font.setWeight(QFont::Bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }").arg(colourText(AppTheme::textMutedOf(themeOf(label)))));
}

QIcon shapeIcon(TableShape shape, const QColor& colour, int size)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // The pixmap has size x ratio real pixels but is drawn in logical units: at size 22 and a
    // ratio of 2 it holds 44 x 44 pixels, while the coordinates below still run from 0 to 22.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2));
    painter.setBrush(Qt::NoBrush);
    // The 2-wide pen reaches 1 beyond each side of a path. At size 22 the box spans 2 to 20 and
    // its stroke 1 to 21, inside the picture.
    const QRectF box(2, 2, size - 4, size - 4);
    switch (shape) {
    case TableShape::round:
        painter.drawEllipse(box);
        break;
    case TableShape::square:
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
        break;
    case TableShape::rectangle:
        painter.drawRoundedRect(QRectF(1, size * 0.25, size - 2, size * 0.5), 2, 2);
        break;
    case TableShape::booth: {
        // Back, seat and the two arms of a sofa.
        painter.drawRoundedRect(QRectF(size * 0.2, size * 0.22, size * 0.6, size * 0.32), 2, 2);
        painter.drawRoundedRect(QRectF(1, size * 0.4, size * 0.2, size * 0.38), 2, 2);
        // The extra -1 mirrors the left arm: at size 22 the left one spans 1 to 5.4, this one 16.6
        // to 21.
        painter.drawRoundedRect(QRectF(size * 0.8 - 1, size * 0.4, size * 0.2, size * 0.38), 2, 2);
        painter.drawLine(QPointF(size * 0.2, size * 0.72), QPointF(size * 0.8, size * 0.72));
        break;
    }
    }
    painter.end();
    return QIcon(pixmap);
}

QString shapeLabel(TableShape shape)
{
    switch (shape) {
    case TableShape::round: return QStringLiteral("Ronde");
    case TableShape::square: return QStringLiteral("Carrée");
    case TableShape::rectangle: return QStringLiteral("Rectangulaire");
    case TableShape::booth: return QStringLiteral("Banquette");
    }
    // Reached only by a value outside the enumeration; with no default case the compiler can warn
    // when a shape is added without a label.
    return {};
}

QString kindLabel(TableKind kind)
{
    switch (kind) {
    case TableKind::dining: return QStringLiteral("Table");
    case TableKind::billiardPool: return QStringLiteral("Billard");
    case TableKind::snooker: return QStringLiteral("Snooker");
    case TableKind::consoleVip: return QStringLiteral("PS5 / VIP");
    }
    return {};
}

QColor kindAccent(TableKind kind)
{
    switch (kind) {
    case TableKind::dining: return kBlue;
    case TableKind::billiardPool: return kTeal;
    case TableKind::snooker: return QColor(0x04, 0x78, 0x57);
    case TableKind::consoleVip: return kIndigo;
    }
    // A kind not listed above gets the dining colour, so the result is a valid colour.
    return kBlue;
}

QIcon kindIcon(TableKind kind, const QColor& colour, int size)
{
    switch (kind) {
    case TableKind::dining: return glyphIcon(QStringLiteral("table_restaurant"), colour, size);
    case TableKind::billiardPool: return glyphIcon(QStringLiteral("fiber_manual_record"), colour, size);
    case TableKind::snooker: return glyphIcon(QStringLiteral("album"), colour, size);
    case TableKind::consoleVip: return glyphIcon(QStringLiteral("sports_esports"), colour, size);
    }
    return {};
}

} // namespace FloorEditStyle
