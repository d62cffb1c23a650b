/*
 * Assembles framed boxes, cards and notes from icons, wrapping labels and style sheets, and
 * adjusts a finished drop-down row so that its label stays above its box. The `key` given to a box
 * or card is both the frame's objectName and the id selector of its style sheet, so the border is
 * drawn on that frame and not on the labels inside. Colours are taken from `parent` while
 * building.
 */
#include "views/settings/settings_sales_boxes.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace SettingsBoxes {

QFrame* infoBox(const QString& icon, const QString& text, const QColor& tone, const QString& key, QWidget* parent, bool bold)
{
    auto* box = new QFrame(parent);
    box->setObjectName(key);
    // `key` has to be usable as a style sheet id, so without spaces or dots. QLabel is itself a
    // QFrame, and a selector by type would frame the inner labels too.
    box->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }")
                           .arg(key, colourText(withAlpha(tone, 0.10)), colourText(withAlpha(tone, 0.45))));
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(10);
    // Aligned to the top so that the icon stays beside the first line when the text wraps.
    line->addWidget(iconLabel(icon, 20, tone, box), 0, Qt::AlignTop);
    auto* label = new QLabel(text, box);
    label->setObjectName(key + QStringLiteral("Text"));
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; %2 background: transparent; border: none;")
                             .arg(colourText(AppTheme::textOf(parent)), bold ? QStringLiteral("font-weight: 700;") : QString()));
    line->addWidget(label, 1);
    return box;
}

Card card(const QString& icon, const QString& title, const QString& key, bool accent, QWidget* parent)
{
    Card parts;
    parts.frame = new QFrame(parent);
    parts.frame->setObjectName(key);
    const QColor frame = accent ? AppTheme::accentBlueOf(parent) : AppTheme::borderOf(parent);
    parts.frame->setStyleSheet(QStringLiteral("#%1 { background: %2; border: %3px solid %4; border-radius: 12px; }")
                                   .arg(key, colourText(AppTheme::panelRecessedOf(parent)), accent ? QStringLiteral("2") : QStringLiteral("1"),
                                        colourText(frame)));
    parts.column = new QVBoxLayout(parts.frame);
    parts.column->setContentsMargins(14, 12, 14, 12);
    parts.column->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(iconLabel(icon, 22, AppTheme::accentBlueOf(parent), parts.frame), 0, Qt::AlignTop);
    auto* heading = new QLabel(title, parts.frame);
    heading->setWordWrap(true);
    heading->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; font-weight: 800; background: transparent; border: none;")
                               .arg(colourText(AppTheme::textOf(parent))));
    head->addWidget(heading, 1);
    // The heading is the first item of the column; callers append their rows to `column` and these
    // follow below it.
    parts.column->addLayout(head);
    return parts;
}

void stackDropdown(QWidget* row, QComboBox* box)
{
    // The row's own width rule is the one object of the row that is neither a widget nor its layout.
    for (QObject* child : row->children())
        if (!child->isWidgetType() && child != row->layout())
            delete child;
    // The cast is unchecked: the row must have a QBoxLayout, as dropdownRow gives it.
    static_cast<QBoxLayout*>(row->layout())->setDirection(QBoxLayout::TopToBottom);
    // Lifts the limits of 160 and 340 that dropdownRow puts on the box of a wide row, which would
    // otherwise stay in force in the stacked form.
    box->setMinimumWidth(0);
    box->setMaximumWidth(QWIDGETSIZE_MAX);
}

QLabel* note(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(colourText(AppTheme::textMutedOf(parent))));
    return label;
}

} // namespace SettingsBoxes
