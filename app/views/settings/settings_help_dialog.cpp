/*
 * Shows the explanation of one setting in a small modal dialog and makes the "?" buttons that open
 * it. A click on such a button runs showFor, which resolves the label to an entry, builds the
 * dialog on the stack, fits its height to the wrapped text and blocks until it is closed. The
 * constructor copies the entry's texts into labels and keeps no reference to the entry. While the
 * dialog exists it also filters events of the whole application, in order to notice presses
 * outside its frame.
 */
#include "views/settings/settings_help_dialog.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

constexpr int kMaxWidth = 460;
constexpr int kMargin = 20;

} // namespace

// The entry is read here and not kept, which matters because showFor passes the temporary returned
// by resolve. Code that needs the entry later would have to store a copy.
SettingsHelpDialog::SettingsHelpDialog(const SettingsHelpEntry& entry, QWidget* parent)
    : QDialog(parent)
{
    // The style sheet below selects the dialog by this name; if the two differ, the themed
    // background is lost.
    setObjectName(QStringLiteral("settingsHelpDialog"));
    setModal(true);
    setWindowTitle(QStringLiteral("Aide & Explication"));
    const QColor accent = AppTheme::accentBlueOf(this);
    const QColor green = AppTheme::primaryGreenOf(this);
    // The background is tied to the dialog's name so that it does not spread to child widgets,
    // while the text colour is meant for all the labels inside. Labels that need another colour
    // override it with their own sheet.
    setStyleSheet(QStringLiteral("#settingsHelpDialog { background: %1; } QLabel { color: %2; }")
                      .arg(colourText(AppTheme::surfaceOf(this)), colourText(AppTheme::textOf(this))));
    setMaximumWidth(kMaxWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(20);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* icon = iconLabel(QStringLiteral("help_outline"), 22, accent, this);
    icon->setFixedSize(40, 40);
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;").arg(colourText(withAlpha(accent, 0.14))));
    header->addWidget(icon, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* caption = new QLabel(QStringLiteral("Aide & Explication"), this);
    caption->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; font-weight: 700;").arg(colourText(accent)));
    auto* title = new QLabel(entry.title, this);
    title->setObjectName(QStringLiteral("settingsHelpTitle"));
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 800;"));
    titles->addWidget(caption);
    titles->addWidget(title);
    header->addLayout(titles, 1);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("settingsHelpClose"));
    close->setIcon(glyphIcon(QStringLiteral("close"), AppTheme::textMutedOf(this), 22));
    close->setToolTip(QStringLiteral("Fermer"));
    // The button shows just an icon, so screen readers need this text.
    close->setAccessibleName(close->toolTip());
    close->setFixedSize(44, 44);
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);

    auto* divider = new QFrame(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(colourText(AppTheme::borderOf(this))));
    column->addWidget(divider);

    auto* body = new QLabel(entry.body, this);
    body->setObjectName(QStringLiteral("settingsHelpBody"));
    body->setWordWrap(true);
    body->setStyleSheet(QStringLiteral("font-size: 14px;"));
    column->addWidget(body);

    // A tip made up of blanks counts as no tip, so an empty green box cannot appear. The text
    // shown is the untrimmed one.
    if (entry.tip && !entry.tip->trimmed().isEmpty()) {
        auto* box = new QFrame(this);
        box->setObjectName(QStringLiteral("settingsHelpTip"));
        // Selecting by name keeps the border and background off the labels inside the box, which a
        // bare rule would also reach.
        box->setStyleSheet(QStringLiteral("#settingsHelpTip { background: %1; border: 1px solid %2; border-radius: 10px; }")
                               .arg(colourText(withAlpha(green, 0.10)), colourText(withAlpha(green, 0.45))));
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(10);
        row->addWidget(iconLabel(QStringLiteral("lightbulb"), 20, green, box), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* tipCaption = new QLabel(QStringLiteral("Conseil pratique"), box);
        tipCaption->setStyleSheet(QStringLiteral("color: %1; font-weight: 700;").arg(colourText(green)));
        auto* tip = new QLabel(*entry.tip, box);
        tip->setObjectName(QStringLiteral("settingsHelpTipText"));
        tip->setWordWrap(true);
        texts->addWidget(tipCaption);
        texts->addWidget(tip);
        row->addLayout(texts, 1);
        column->addWidget(box);
    }

    auto* understood = new QPushButton(QStringLiteral("Compris"), this);
    understood->setObjectName(QStringLiteral("settingsHelpUnderstood"));
    // Enter presses this button, so the keyboard can close the help at once.
    understood->setDefault(true);
    // The dark theme's accent is a light blue: white on it would barely read.
    styleButton(understood, accent, AppTheme::isDarkContext(this) ? AppTheme::surfaceOf(this) : QColor(Qt::white), 48, std::nullopt, true);
    connect(understood, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(understood);

    // The filter sits on the application because presses on other widgets would not pass through a
    // filter on the dialog itself. Qt drops it when the dialog is destroyed, so there is no
    // matching removal.
    qApp->installEventFilter(this);
}

bool SettingsHelpDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed before the dialog is shown, so the visibility test keeps it idle
    // until then and again once the dialog has been closed.
    if (event->type() == QEvent::MouseButtonPress && isVisible()) {
        const auto* press = static_cast<QMouseEvent*>(event);
        // The watched object can be any widget with its own coordinates, so the comparison is made
        // in global ones. frameGeometry includes the window's title bar, which therefore counts as
        // inside.
        if (!frameGeometry().contains(press->globalPosition().toPoint())) {
            reject();
            // Returning true swallows the press, so the one that closes the help does not also act
            // on what lies under it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Accept and reject have the same effect here, since the result of exec is dropped. A null context
// gives a dialog without a parent.
void SettingsHelpDialog::showFor(QWidget* context, const QString& label, const std::optional<QString>& fallbackSubtitle)
{
    playClick(context);
    SettingsHelpDialog dialog(SettingsHelpCatalog::resolve(label, fallbackSubtitle), context ? context->window() : nullptr);
    // This has to come first: it settles the width, at most 460, from which the next step derives
    // the height.
    dialog.adjustSize();
    // Wrapped texts measured at the width the dialog keeps, not at their own preferred one.
    dialog.resize(dialog.width(), dialog.heightForWidth(dialog.width()));
    dialog.exec();
}

// The caller gets a button owned by parent and has only to place it in a layout. A section gives a
// 23-pixel circle in a 33-pixel button, a row a 21-pixel circle in a 31-pixel one.
QToolButton* SettingsHelpDialog::bulb(const QString& label, const std::optional<QString>& fallbackSubtitle, bool isSection, QWidget* parent)
{
    const int circle = isSection ? 23 : 21;
    const int glyph = isSection ? 15 : 14;
    const QColor accent = AppTheme::accentBlueOf(parent);
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("settingsHelpBulb"));
    // Keeps the raw label on the widget, since the tooltip carries the display title, which can
    // differ.
    button->setProperty("helpLabel", label);
    button->setText(QStringLiteral("?"));
    button->setToolTip(QStringLiteral("Expliquer : ") + SettingsHelpCatalog::displayTitle(label));
    // With -1, Qt works out how long the tooltip stays from the length of its text.
    button->setToolTipDuration(-1);
    button->setAccessibleName(button->toolTip());
    button->setCursor(Qt::PointingHandCursor);
    // Tab reaches the button but a click does not move the focus to it, so a field being edited
    // keeps the focus.
    button->setFocusPolicy(Qt::TabFocus);
    // The tap area keeps 5 around the circle.
    button->setFixedSize(circle + 10, circle + 10);
    // The 5-pixel margin must match the 10 added to the fixed size above. The radius is a
    // whole-number half of the circle: 23 gives 11 and 21 gives 10.
    button->setStyleSheet(QStringLiteral("QToolButton { margin: 5px; border-radius: %1px; background: %2; color: %3; font-size: %4px; font-weight: 800; border: none; }"
                                         "QToolButton:focus { border: 2px solid %3; }")
                              .arg(QString::number(circle / 2), colourText(withAlpha(accent, 0.16)), colourText(accent), QString::number(glyph)));
    // The label and subtitle are captured by value because the references end with this call. With
    // the button as context object, the connection goes when the button does, so the captured
    // pointer stays valid.
    QObject::connect(button, &QToolButton::clicked, button, [button, label, fallbackSubtitle] {
        SettingsHelpDialog::showFor(button, label, fallbackSubtitle);
    });
    return button;
}
