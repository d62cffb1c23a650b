/*
 * Builds push buttons and wrapped captions whose theme colours come from the parent widget. Both
 * public button functions write their own style sheet and pass it with an icon ink to one shared
 * builder. Colours are turned into style sheet text at creation, so a widget built earlier keeps
 * them until it is rebuilt or restyled.
 */
#include "views/pos/widgets/auto_parts_lookup_look.h"

#include <QLabel>
#include <QPushButton>

#include "config/app_theme.h"
#include "utils/kavri_color_utils.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

namespace AutoPartsLookupLook {

namespace {

// The ink colours the icon only; the label's colour has to come from the style sheet. An empty
// icon name gives a button with text alone.
QPushButton* button(const QString& label, const QString& icon, const QColor& ink, int height, QWidget* parent, const QString& style)
{
    auto* b = new QPushButton(label, parent);
    if (!icon.isEmpty())
        b->setIcon(glyphIcon(icon, ink, 20));
    b->setMinimumHeight(height);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(style);
    return b;
}

} // namespace

QPushButton* filledButton(const QString& label, const QString& icon, const QColor& colour, int height, QWidget* parent)
{
    const QString c = CartViews::colourText(colour);
    // White is unreadable on the dark theme's light green and amber: the ink follows the fill.
    const QColor ink = QColor::fromRgba(KavriColorUtils::contrastInkOn(colour.rgba()));
    // The fill is %1, the focus border %2, the disabled fill %3 and the ink %4, so the argument
    // order below must follow these numbers.
    return button(label, icon, ink, height, parent,
        QStringLiteral("QPushButton { background: %1; color: %4; border: none; border-radius: 10px; padding: 0 16px;"
                       " font-weight: 700; }"
                       "QPushButton:focus { border: 2px solid %2; }"
                       "QPushButton:disabled { background: %3; }")
            .arg(c, CartViews::colourText(AppTheme::textOf(parent)), CartViews::colourText(AppTheme::borderStrongOf(parent)),
                 CartViews::colourText(ink)));
}

QPushButton* outlinedButton(const QString& label, const QString& icon, const QColor& colour, int height, QWidget* parent)
{
    const QString c = CartViews::colourText(colour);
    // One colour serves text and border, and focus shows only as a border growing from 1.5 to 2.5
    // px.
    return button(label, icon, colour, height, parent,
        QStringLiteral("QPushButton { background: transparent; color: %1; border: 1.5px solid %1; border-radius: 10px;"
                       " padding: 0 16px; font-weight: 700; }"
                       "QPushButton:focus { border: 2.5px solid %1; }"
                       "QPushButton:disabled { color: %2; border-color: %2; }")
            .arg(c, CartViews::colourText(AppTheme::borderStrongOf(parent))));
}

QLabel* text(const QString& value, int pixelSize, bool bold, QWidget* parent)
{
    auto* label = new QLabel(value, parent);
    label->setWordWrap(true);
    QFont f = label->font();
    // Size and weight go through the font and the colour through the style sheet, which names no
    // font property and so leaves both as set here.
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(CartViews::colourText(AppTheme::textOf(parent))));
    return label;
}

} // namespace AutoPartsLookupLook
