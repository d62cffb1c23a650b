/*
 * Asks for confirmation before the kitchen display is left. The static helper builds the dialog,
 * runs it modally and turns its result into a bool; the two buttons do nothing but accept or
 * reject. Leaving the screen itself is up to the caller.
 */
#include "views/kds/kitchen_exit_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "views/kds/kitchen_display_colors.h"
#include "views/kds/kitchen_display_widgets.h"
#include "views/sales_screen/glyph_icon.h"

using namespace KitchenColors;

KitchenExitDialog::KitchenExitDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("kdsExitDialog"));
    setModal(true);
    setMinimumWidth(420);
    // The id selector keeps background and border on the dialog alone, while the QLabel rule gives
    // the title its colour. The message sets a colour of its own over it.
    setStyleSheet(QStringLiteral("#kdsExitDialog{background:%1;border:1px solid %2;}QLabel{color:%3;}").arg(css(card), css(dimBorder), css(text)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(12);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(KitchenWidgets::icon(QStringLiteral("logout"), exitRed, 24, this));
    auto* title = new QLabel(QStringLiteral("Quitter l'écran Cuisine (KDS) ?"), this);
    title->setObjectName(QStringLiteral("kdsExitTitle"));
    title->setStyleSheet(QStringLiteral("font-size:18px;font-weight:800;"));
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);
    auto* message = new QLabel(QStringLiteral("Les bons en cours restent enregistrés. Vous pourrez revenir sur l'écran cuisine à tout moment."), this);
    message->setWordWrap(true);
    message->setStyleSheet(QStringLiteral("color:%1;font-size:14px;").arg(css(muted)));
    column->addWidget(message);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto* stay = new QPushButton(QStringLiteral("Rester en Cuisine"), this);
    stay->setObjectName(QStringLiteral("kdsExitStay"));
    KitchenWidgets::styleTouchButton(stay, muted, true);
    // Enter keeps the user in the kitchen, unless the focus has been moved to the other button.
    stay->setDefault(true);
    auto* leave = new QPushButton(QStringLiteral("Quitter"), this);
    leave->setObjectName(QStringLiteral("kdsExitConfirm"));
    leave->setIcon(glyphIcon(QStringLiteral("logout"), Qt::white, 20));
    // Set by hand to match the 48 px that styleTouchButton gives the button beside it, since this
    // one has its own style sheet.
    leave->setMinimumHeight(48);
    leave->setStyleSheet(QStringLiteral("QPushButton{background:%1;border:none;border-radius:10px;color:white;font-weight:800;font-size:14px;}"
                                        "QPushButton:focus{border:2px solid white;}")
                             .arg(css(red)));
    buttons->addWidget(stay, 1);
    buttons->addWidget(leave, 1);
    column->addLayout(buttons);
    // Escape and closing the window also end in a rejection, so they count as staying.
    connect(stay, &QPushButton::clicked, this, &QDialog::reject);
    connect(leave, &QPushButton::clicked, this, &QDialog::accept);
}

bool KitchenExitDialog::ask(QWidget* context)
{
    // The top-level window is the parent, so the dialog is modal over the whole page even when
    // `context` is a small child widget. With a null context it has no parent. exec() blocks here
    // until the user has answered.
    KitchenExitDialog dialog(context ? context->window() : nullptr);
    return dialog.exec() == QDialog::Accepted;
}
