/*
 * Makes and restyles the small buttons the printing blocks share. The look of a chip depends
 * entirely on the arguments of the last styling call, so a chip can be switched in place without
 * being rebuilt.
 */
#include "views/settings/settings_printing_parts.h"

#include <QFontDatabase>
#include <QPushButton>

#include "config/app_theme.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace SettingsPrintingParts {

QPushButton* choiceChip(const QString& text, bool selected, const QColor& accent, QWidget* parent, bool monospaced)
{
    auto* chip = new QPushButton(text, parent);
    chip->setAutoDefault(false);
    chip->setMinimumHeight(44);
    chip->setCursor(Qt::PointingHandCursor);
    styleChip(chip, selected, accent, monospaced);
    return chip;
}

// Replaces the whole style sheet and the "selected" property, so it can be called again on an
// existing chip.
void styleChip(QPushButton* chip, bool selected, const QColor& accent, bool monospaced)
{
    const QWidget* parent = chip;
    chip->setProperty("selected", selected);
    const QString family = monospaced ? QStringLiteral("font-family: '%1';").arg(QFontDatabase::systemFont(QFontDatabase::FixedFont).family()) : QString();
    // All seven values go in through one arg call, which takes strings only, hence the widths and
    // weights as text. A selected chip gets a 2px accent border and weight 700, another 1px and
    // 500.
    chip->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: %3px solid %4; border-radius: 10px; padding: 0 14px; "
                                       "font-size: 13px; font-weight: %5; %6 }"
                                       "QPushButton:focus { border: 2px solid %7; }")
                            .arg(colourText(selected ? withAlpha(accent, 0.16) : AppTheme::surfaceOf(parent)),
                                 colourText(selected ? accent : AppTheme::textOf(parent)), selected ? QStringLiteral("2") : QStringLiteral("1"),
                                 colourText(selected ? accent : AppTheme::borderStrongOf(parent)), selected ? QStringLiteral("700") : QStringLiteral("500"),
                                 family, colourText(AppTheme::accentBlueOf(parent))));
}

// Calling it again with `busy` false brings the normal icon back. Enabling or disabling the button
// is left to the caller.
void setBusyIcon(QPushButton* button, const QString& icon, bool busy, const QColor& colour)
{
    button->setIcon(glyphIcon(busy ? QStringLiteral("sync") : icon, colour, 18));
    button->setProperty("busy", busy);
}

} // namespace SettingsPrintingParts
