/*
 * Builds the small widgets that the report views are made of. Each builder hands its widget to the
 * given parent, which then owns it, and returns it for the caller to name or place in a layout.
 * Colours are read from the theme at the moment of building and written into the widget's own
 * style sheet through css.
 */
#include "views/management/analytics_look.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/shifts/shift_fitted_label.h"
#include "views/widgets/cart_panel_support.h"

namespace AnalyticsLook {

// The alpha is written first, as in "#80ff0000" for a half transparent red, a form that Qt style
// sheets read. Plain name() would drop the transparency.
QString css(const QColor& colour)
{
    return colour.name(QColor::HexArgb);
}

// The caller fills the inner column and may pass null for `column` when it does not need it.
QFrame* card(QWidget* parent, QVBoxLayout** column)
{
    auto* frame = new QFrame(parent);
    // Styled by class, so that the callers can name their cards for tests and tools.
    frame->setStyleSheet(QStringLiteral("QFrame[analyticsCard=\"true\"] { background: %1; border: 1px solid %2; border-radius: 12px; }")
                             .arg(css(AppTheme::cardOf(parent)), css(AppTheme::borderOf(parent))));
    // The selector above matches on this property. It has to be set before the frame is first
    // polished, since Qt does not restyle a widget when a dynamic property changes later.
    frame->setProperty("analyticsCard", true);
    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(14, 12, 14, 12);
    inner->setSpacing(8);
    if (column)
        *column = inner;
    return frame;
}

QLabel* viewTitle(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    title->setObjectName(QStringLiteral("analyticsViewTitle"));
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; font-weight: 800;").arg(css(AppTheme::textMutedOf(parent))));
    return title;
}

QWidget* heading(const QString& icon, const QColor& colour, const QString& title, const QString& trailing, QWidget* parent)
{
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(CartViews::iconLabel(icon, 18, colour, line));
    auto* text = new ShiftFittedLabel(line);
    text->setObjectName(QStringLiteral("analyticsHeading"));
    text->setElides(true);
    text->setText(title);
    // With the Ignored policy the text's length does not count toward the minimum width, so a long
    // title is cut instead of widening the card. The stretch of 1 below gives it the room that the
    // icon and the trailing text leave.
    text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    text->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; font-weight: 800;").arg(css(AppTheme::textOf(parent))));
    row->addWidget(text, 1);
    if (!trailing.isEmpty()) {
        auto* side = new QLabel(trailing, line);
        side->setObjectName(QStringLiteral("analyticsHeadingTrailing"));
        side->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; font-weight: 600;").arg(css(AppTheme::textMutedOf(parent))));
        row->addWidget(side);
    }
    return line;
}

QLabel* emptySentence(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("analyticsEmpty"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setContentsMargins(0, 28, 0, 28);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(css(AppTheme::textMutedOf(parent))));
    return label;
}

QLabel* columnHeader(const QString& text, Qt::Alignment align, QWidget* parent)
{
    auto* label = new ShiftFittedLabel(parent);
    label->setElides(true);
    label->setText(text);
    label->setAlignment(align | Qt::AlignVCenter);
    // The header asks for no width of its own, so the grid's column settings decide the widths and
    // not the header's wording.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 11px; font-weight: 800;").arg(css(AppTheme::textMutedOf(parent))));
    return label;
}

ShiftFittedLabel* figure(const QString& text, const QColor& colour, bool bold, Qt::Alignment align, QWidget* parent, int pixelSize)
{
    auto* label = new ShiftFittedLabel(parent);
    label->setText(text);
    label->setAlignment(align | Qt::AlignVCenter);
    // The font is set here and the style sheet below carries only the colour, because a font size
    // in the style sheet would override this font. Without a parent the application's default font
    // is the base.
    label->setFont(CartViews::figuresFont(parent ? parent->font() : QFont(), pixelSize, bold));
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(css(colour)));
    return label;
}

QFrame* rule(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(css(AppTheme::borderSubtleOf(parent))));
    return line;
}

void addRule(QGridLayout* grid, int row, int columns, QWidget* parent)
{
    // The rule takes a grid row of its own, so the caller has to count it in its row numbers. With
    // 5 columns it covers columns 0 to 4.
    grid->addWidget(rule(parent), row, 0, 1, columns);
}

} // namespace AnalyticsLook
