/*
 * Builds ready-styled widgets for the management tabs and hooks text fields to the docked
 * keyboard. These are free functions that keep no state: the strip's colours are read from
 * AppTheme through the parent while it is built, the capsule's derive from the colour passed in,
 * and both are written into style sheets as plain text. Widgets belong to the parent they are
 * given, and child widgets to the card or cell around them. The keyboard hook depends on the
 * field's screen and window at the moment of the call, so it has to run once the field sits in its
 * visible window.
 */
#include "views/management/management_blocks.h"

#include <algorithm>

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/keyboard_provider.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/shifts/shift_fitted_label.h"

namespace ManagementBlocks {

namespace {

// Gives "#AARRGGBB", the alpha-first form that Qt style sheets read, so translucent theme colours
// keep their alpha; opaque red becomes "#ffff0000".
QString css(const QColor& colour)
{
    return colour.name(QColor::HexArgb);
}

// The opacity replaces the colour's own alpha and is written with two decimals: red at 0.12 gives
// "rgba(255, 0, 0, 0.12)".
QString rgba(const QColor& colour, double opacity)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(colour.red()).arg(colour.green()).arg(colour.blue()).arg(opacity, 0, 'f', 2);
}

// The size of what the window is shown on: its own screen once placed, else the main one.
QSize screenSizeOf(const QWidget* widget)
{
    QScreen* screen = widget && widget->window() ? widget->window()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all the size is invalid, which isEmpty() also catches in attachKeyboard().
    return screen ? screen->size() : QSize();
}

} // namespace

QWidget* buildMetricStrip(const QList<MetricCell>& cells, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("managementMetricStrip"));
    // The id selector confines the border and rounding to the card; a bare rule would cascade to
    // the labels inside it.
    card->setStyleSheet(QStringLiteral("#managementMetricStrip { background: %1; border: 1px solid %2; border-radius: 12px; }")
                            .arg(css(AppTheme::cardOf(parent)), css(AppTheme::borderOf(parent))));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(4, 8, 4, 8);
    row->setSpacing(0);
    const QColor muted = AppTheme::textMutedOf(parent);
    const QColor ink = AppTheme::textOf(parent);
    for (int i = 0; i < cells.size(); ++i) {
        const MetricCell& cell = cells.at(i);
        // Dividers go before each cell but the first, so three cells get two and a single cell
        // none.
        if (i > 0) {
            auto* divider = new QFrame(card);
            divider->setObjectName(QStringLiteral("metricDivider"));
            divider->setFixedWidth(1);
            divider->setStyleSheet(QStringLiteral("background: %1;").arg(css(AppTheme::borderOf(parent))));
            row->addWidget(divider);
        }
        auto* box = new QWidget(card);
        box->setObjectName(QStringLiteral("metricCell%1").arg(i));
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(12, 2, 12, 2);
        column->setSpacing(2);
        auto* title = new ShiftFittedLabel(box);
        title->setObjectName(QStringLiteral("metricTitle"));
        title->setElides(true);
        title->setText(cell.title);
        title->setStyleSheet(QStringLiteral("font-size: 11px; font-weight: 800; color: %1;").arg(css(muted)));
        column->addWidget(title);
        auto* value = new ShiftFittedLabel(box);
        value->setObjectName(QStringLiteral("metricValue"));
        value->setText(cell.value);
        // The size is set on the font because a font-size in the style sheet below would take
        // precedence over it; that sheet carries the colour only.
        QFont figures = value->font();
        figures.setPixelSize(22);
        figures.setBold(true);
        value->setFont(figures);
        value->setStyleSheet(QStringLiteral("color: %1;").arg(css(cell.valueColor.value_or(ink))));
        column->addWidget(value);
        if (!cell.subtitle.isEmpty()) {
            auto* subtitle = new ShiftFittedLabel(box);
            subtitle->setObjectName(QStringLiteral("metricSubtitle"));
            subtitle->setElides(true);
            subtitle->setText(cell.subtitle);
            subtitle->setStyleSheet(QStringLiteral("font-size: 11px; color: %1;").arg(css(muted)));
            column->addWidget(subtitle);
        }
        // Takes up the spare height at the bottom, so titles and values line up across cells with
        // and without a subtitle.
        column->addStretch(1);
        // Equal widths whatever the texts: the strip reads as one row of figures.
        box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(box, 1);
    }
    return card;
}

QPushButton* buildTouchCapsule(const QColor& color, const QString& icon, std::function<void()> action, const QString& tooltip,
                               QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setFixedSize(44, 44);
    button->setIcon(glyphIcon(icon, color, 20));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(tooltip);
    // The button has no text, so the tooltip is also what a screen reader announces.
    button->setAccessibleName(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 12px; }"
                                         "QPushButton:pressed { background: %3; }"
                                         "QPushButton:focus { border: 2px solid %4; }"
                                         "QPushButton:disabled { background: transparent; }")
                              .arg(rgba(color, 0.12), rgba(color, 0.35), rgba(color, 0.24), css(color)));
    // An empty action leaves the button inert, since calling an empty std::function throws. The
    // button is the connection's context, so the action is released with it; whatever the action
    // captures must stay valid as long as the button can be clicked.
    if (action)
        QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] { action(); });
    return button;
}

void attachKeyboard(QLineEdit* field, const QString& hint, bool isNumeric)
{
    if (!field)
        return;
    // A small screen has the system keyboard; the docked one would hide the field it types in.
    const QSize screen = screenSizeOf(field);
    // The shorter side makes the test independent of orientation: 1280 x 720 passes with 720,
    // while 960 x 540 stops here with 540.
    if (screen.isEmpty() || std::min(screen.width(), screen.height()) < 600)
        return;
    QWidget* window = field->window();
    // A field in a window not yet shown is left alone, and nothing here tries again later. A field
    // without a parent is its own window, so it stops here too until it is visible.
    if (window && window->isWindow() && !window->isVisible())
        return;
    VirtualKeyboardProvider* keyboard = VirtualKeyboardProvider::of(field);
    if (!keyboard)
        return;
    VirtualKeyboardProvider::AttachOptions options;
    options.autoShow = true;
    options.hint = hint;
    options.isNumeric = isNumeric;
    // The tabs listen to their field's own edits; the keyboard reports them as typed.
    options.onChanged = [field = QPointer<QLineEdit>(field)](const QString& text) {
        // QLineEdit emits textEdited for user edits but not for setText(), so the signal is
        // relayed by hand. The QPointer turns null if the field is destroyed before the keyboard
        // reports.
        if (field)
            emit field->textEdited(text);
    };
    keyboard->attach(field, options);
}

} // namespace ManagementBlocks
