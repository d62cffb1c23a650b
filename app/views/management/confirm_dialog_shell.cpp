/*
 * Builds the body and footer of a yes/no question for the dialogs derived from it. A derived class
 * calls setMessage, may add widgets to the column it gets back, then calls setButtons, which ties
 * the two answers to QDialog's reject and accept. The look chosen in the constructor steers
 * margins, font size and button widths in both calls, so it is fixed before either runs.
 */
#include "views/management/confirm_dialog_shell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

ConfirmDialogShell::ConfirmDialogShell(Look look, const Options& options, QWidget* parent)
    : PosDialogShell(options, parent)
    , _look(look)
{
    setModal(true);
}

QVBoxLayout* ConfirmDialogShell::setMessage(const QString& text, const QString& name, bool strong)
{
    const bool even = _look == Look::Even;
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    const int side = even ? 20 : 18;
    column->setContentsMargins(side, 14, side, 14);
    if (!even)
        column->setSpacing(10);
    auto* label = new QLabel(text, body);
    label->setObjectName(name);
    label->setWordWrap(true);
    // Plain text here, so that angle brackets in a product name are shown as typed and not read as
    // markup.
    if (even)
        label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;%3")
                             .arg(colourText(AppTheme::textOf(this)), even ? QStringLiteral("14") : QStringLiteral("15"),
                                  strong ? QStringLiteral(" font-weight: 600;") : QString()));
    column->addWidget(label);
    setBody(body);
    return column;
}

void ConfirmDialogShell::setButtons(const Buttons& buttons)
{
    const bool even = _look == Look::Even;
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    if (even) {
        row->setContentsMargins(20, 10, 20, 14);
        row->setSpacing(12);
    } else {
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        row->addStretch();
    }
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    cancel->setObjectName(buttons.cancelName);
    if (!even)
        cancel->setAutoDefault(false);
    cancel->setDefault(true);
    styleButton(cancel, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderStrongOf(this));
    auto* yes = new QPushButton(buttons.confirmText, footer);
    yes->setObjectName(buttons.confirmName);
    // Without auto-default, Enter pressed while this button has the focus still goes to the
    // default button, "Annuler". Saying yes from the keyboard takes the space bar.
    yes->setAutoDefault(false);
    if (!buttons.confirmIcon.isEmpty()) {
        yes->setIcon(glyphIcon(buttons.confirmIcon, Qt::white, 20));
        yes->setIconSize(QSize(20, 20));
    }
    styleButton(yes, buttons.confirmColour, Qt::white, 48, std::nullopt, true);
    // Equal stretches split the width in two; with zero the buttons keep their own size, after the
    // leading stretch that pushes them to the right.
    const int stretch = even ? 1 : 0;
    row->addWidget(cancel, stretch);
    row->addWidget(yes, stretch);
    setFooter(footer);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    cancel->setFocus();
}
