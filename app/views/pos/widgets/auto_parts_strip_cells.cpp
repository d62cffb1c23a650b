#include "views/pos/widgets/auto_parts_strip_cells.h"

#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "config/app_theme.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using CartViews::colourText;

namespace AutoPartsStripCells {

QWidget* badge(const QString& icon, const QString& text, const QColor& tone, QWidget* parent)
{
    auto* block = new QFrame(parent);
    block->setObjectName(QStringLiteral("stripBadge"));
    block->setProperty("badgeIcon", icon);
    auto* row = new QHBoxLayout(block);
    row->setContentsMargins(8, 4, 10, 4);
    row->setSpacing(5);
    auto* glyph = new QLabel(block);
    glyph->setPixmap(glyphIcon(icon, Qt::white, 16).pixmap(16, 16));
    row->addWidget(glyph);
    auto* label = new QLabel(text, block);
    label->setObjectName(QStringLiteral("stripBadgeText"));
    label->setStyleSheet(QStringLiteral("color: white; font-weight: 700; background: transparent;"));
    row->addWidget(label);
    block->setStyleSheet(QStringLiteral("#stripBadge { background: %1; border-radius: 8px; }").arg(colourText(tone)));
    return block;
}

QWidget* specCell(const QString& label, const QString& value, bool monospace, QWidget* parent)
{
    auto* cell = new QLabel(parent);
    cell->setObjectName(QStringLiteral("stripSpec"));
    cell->setProperty("specLabel", label);
    cell->setProperty("specValue", value);
    QString valueStyle = QStringLiteral("font-weight: 700; color: %1;").arg(colourText(AppTheme::textOf(parent)));
    if (monospace)
        valueStyle += QStringLiteral(" font-family: '%1';").arg(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    cell->setTextFormat(Qt::RichText);
    cell->setText(QStringLiteral("<span style=\"color: %1;\">%2 : </span><span style=\"%3\">%4</span>")
                      .arg(colourText(AppTheme::textSubtleOf(parent)), label.toHtmlEscaped(), valueStyle, value.toHtmlEscaped()));
    cell->setStyleSheet(QStringLiteral("#stripSpec { background: %1; border: 1px solid %2; border-radius: 6px; padding: 3px 7px; }")
                            .arg(colourText(AppTheme::cardOf(parent)), colourText(AppTheme::borderOf(parent))));
    return cell;
}

QPushButton* engineChip(const QString& text, bool current, const QColor& border, QWidget* parent)
{
    auto* chip = new QPushButton(text, parent);
    chip->setObjectName(QStringLiteral("stripEngineChip"));
    chip->setProperty("current", current);
    chip->setMinimumHeight(34);
    chip->setCursor(Qt::PointingHandCursor);
    const QColor green = AppTheme::primaryGreenOf(parent);
    if (current) {
        chip->setIcon(glyphIcon(QStringLiteral("check"), Qt::white, 16));
        chip->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; font-weight: 700; border: none;"
                                           " border-radius: 8px; padding: 0 12px; }")
                                .arg(colourText(green)));
    } else {
        chip->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1.5px solid %3; border-radius: 8px;"
                                           " padding: 0 12px; } QPushButton:focus { border: 2px solid %4; }")
                                .arg(colourText(AppTheme::cardOf(parent)), colourText(AppTheme::textOf(parent)), colourText(border),
                                    colourText(AppTheme::accentBlueOf(parent))));
    }
    return chip;
}

} // namespace AutoPartsStripCells
