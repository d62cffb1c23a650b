/*
 * Makes the styled frames, labels and buttons that the data sections and the reset dialog are put
 * together from. An invalid QColor, the default in the header, stands for the theme's own colour,
 * looked up on the parent, so a parent is needed.
 */
#include "views/settings/settings_data_look.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/literal_ampersands.h"

using namespace CartViews;

namespace SettingsDataLook {

QFrame* block(const QString& name, QWidget* parent, const QColor& tint)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    QColor ground = AppTheme::panelRecessedOf(parent);
    QColor border = AppTheme::borderOf(parent);
    if (tint.isValid()) {
        ground = tint;
        ground.setAlphaF(0.10);
        border = tint;
    }
    // The object name doubles as the style selector, which keeps the border off the widgets inside
    // the frame; it must therefore be a valid selector name. HexArgb is needed for the ground,
    // since the default name() format would drop the 10 % alpha and paint the tint solid.
    frame->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                             .arg(name, ground.name(QColor::HexArgb), colourText(border)));
    return frame;
}

QVBoxLayout* blockColumn(QFrame* frame)
{
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(14, 12, 14, 14);
    column->setSpacing(10);
    return column;
}

QLabel* title(const QString& text, QWidget* parent, const QColor& colour)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; font-size: 14px; background: transparent; border: none;")
                             .arg(colourText(colour.isValid() ? colour : AppTheme::textOf(parent))));
    return label;
}

QLabel* note(const QString& text, QWidget* parent, const QColor& colour)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; background: transparent; border: none;")
                             .arg(colourText(colour.isValid() ? colour : AppTheme::textMutedOf(parent))));
    return label;
}

// The text passes through literalAmpersands because a push button takes a single "&" as a shortcut
// marker.
QPushButton* button(const QString& text, const QString& name, const QColor& colour, bool filled, QWidget* parent)
{
    auto* b = new QPushButton(literalAmpersands(text), parent);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    if (filled)
        styleButton(b, colour, Qt::white, 48, std::nullopt, true);
    else
        styleButton(b, AppTheme::surfaceOf(parent), colour, 48, colour, true);
    return b;
}

// Disabling the button while the work runs keeps a second click from starting it again; the call
// with false must follow on failure too.
void setRunning(QPushButton* b, bool running, const QString& idleText, const QString& runningText)
{
    b->setEnabled(!running);
    b->setText(literalAmpersands(running ? runningText : idleText));
}

} // namespace SettingsDataLook
