/*
 * Builds small styled widgets whose colours are fixed when they are made, from the arguments and
 * the theme as seen from the parent. Nothing here follows a later theme change, so callers rebuild
 * the blocks to recolour them. Each function creates its widget under the given parent, which owns
 * it, and leaves its placing in a layout to the caller. The framed blocks carry a property that
 * their style sheet selects on, which keeps background and border off the labels inside.
 */
#include "views/management/multi_site_look.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/auth/left_to_right_text.h"
#include "views/management/analytics_look.h"
#include "views/shifts/shift_fitted_label.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/layout_aligned_label.h"

namespace MultiSiteLook {

using AnalyticsLook::css;

// One colour serves three times: at 14 % for the background, at 45 % for the border and in full
// for the icon and text.
QWidget* pill(const QString& icon, const QString& text, const QColor& colour, QWidget* parent, int pixelSize)
{
    auto* box = new QFrame(parent);
    box->setProperty("multiSitePill", true);
    box->setStyleSheet(QStringLiteral("QFrame[multiSitePill=\"true\"] { background: %1; border: 1px solid %2; border-radius: 11px; }")
                           .arg(css(CartViews::withAlpha(colour, 0.14)), css(CartViews::withAlpha(colour, 0.45))));
    // Maximum makes the natural width a ceiling, so the pill stays as wide as its content when the
    // row has space to spare.
    box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(8, 3, 10, 3);
    row->setSpacing(5);
    // Without an icon no label is added at all, so no gap is left before the text.
    if (!icon.isEmpty())
        row->addWidget(CartViews::iconLabel(icon, pixelSize + 3, colour, box));
    auto* label = new QLabel(text, box);
    label->setObjectName(QStringLiteral("pillText"));
    label->setFont(CartViews::figuresFont(label->font(), pixelSize, true));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(css(colour)));
    row->addWidget(label);
    return box;
}

ShiftFittedLabel* line(const QString& text, const QColor& colour, int pixelSize, int weight, QWidget* parent, bool figures)
{
    auto* label = new ShiftFittedLabel(parent);
    label->setElides(true);
    label->setText(text);
    // An Ignored width keeps a long text from widening the panel: the label takes what the layout
    // gives and cuts the rest. A caller that wants the text to claim its own width must set
    // another policy afterwards.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The style sheet below sets size and weight but no family, so the digits' family comes from
    // this font. Weights from 600 up count as bold: 700 does, 500 does not.
    if (figures)
        label->setFont(CartViews::figuresFont(label->font(), pixelSize, weight >= 600));
    label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: %3; background: transparent; border: none;")
                             .arg(css(colour))
                             .arg(pixelSize)
                             .arg(weight));
    return label;
}

// The colours are picked from `current` when the chip is made, so showing another selection means
// building new chips.
QPushButton* chip(const QString& text, bool current, const QColor& accent, QWidget* parent)
{
    // Under Arabic the painter's paragraph runs right to left and would put the "30" of
    // "30 jours" after the word: the French text is held in its own order (the panels build
    // their chips anew at each redraw).
    auto* button = new QPushButton(parent && parent->isRightToLeft() ? leftToRightText(text) : text, parent);
    button->setCheckable(true);
    button->setChecked(current);
    button->setCursor(Qt::PointingHandCursor);
    if (current)
        CartViews::styleButton(button, accent, Qt::white, 44, std::nullopt, true);
    else
        CartViews::styleButton(button, AppTheme::cardOf(parent), AppTheme::textOf(parent), 44, AppTheme::borderOf(parent), true);
    return button;
}

// The vertical padding is 2 px less than the horizontal one: the default 14 gives 14 at the sides
// and 12 above and below.
QFrame* card(QWidget* parent, QVBoxLayout** column, const QColor& border, double borderWidth, int padding)
{
    auto* frame = new QFrame(parent);
    frame->setProperty("multiSiteCard", true);
    frame->setStyleSheet(QStringLiteral("QFrame[multiSiteCard=\"true\"] { background: %1; border: %2px solid %3; border-radius: 12px; }")
                             .arg(css(AppTheme::cardOf(parent)))
                             .arg(borderWidth)
                             .arg(css(border)));
    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(padding, padding - 2, padding, padding - 2);
    inner->setSpacing(8);
    // The layout already belongs to the frame, so a caller that has no use for it may pass null.
    if (column)
        *column = inner;
    return frame;
}

// `name` goes to the box and, with "Text" added, to its label: "biErrorBanner" gives
// "biErrorBannerText".
QFrame* messageBox(const QString& icon, const QString& text, const QColor& colour, const QString& name, QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(name);
    box->setProperty("multiSiteMessage", true);
    box->setStyleSheet(QStringLiteral("QFrame[multiSiteMessage=\"true\"] { background: %1; border: 1px solid %2; border-radius: 10px; }")
                           .arg(css(CartViews::withAlpha(colour, 0.10)), css(CartViews::withAlpha(colour, 0.45))));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    // Held at the top so that the icon stays beside the first line when the text wraps.
    row->addWidget(CartViews::iconLabel(icon, 20, colour, box), 0, Qt::AlignTop);
    auto* label = new QLabel(text, box);
    label->setObjectName(name + QStringLiteral("Text"));
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; font-weight: 600; background: transparent; border: none;").arg(css(colour)));
    // Beside its icon on either side: under Arabic a French message would keep to the left.
    alignAlongLayout(label, Qt::AlignLeading | Qt::AlignVCenter);
    row->addWidget(label, 1);
    return box;
}

} // namespace MultiSiteLook
