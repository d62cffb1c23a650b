// The two small dialogs of the order panel's strips: the call number of a counter check and
// the covers of a table check.

#include "views/restaurant/widgets/restaurant_order_panel.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/cart_provider.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/pos_dialog_shell.h"

using namespace CartViews;

namespace {

// Runs two modal dialogs, each of which changes one value of the active check. Both read the
// present value, build a form around it, note the ticket's id and wait in exec(). The value is
// written back only if the panel still exists, the user gave an answer and the same ticket is in
// front. The dialogs live on the stack, so their fields and the local variables their buttons
// write to remain valid until the function ends.
void neutralButton(QPushButton* button, int height, const QWidget* panel)
{
    styleButton(button, AppTheme::cardOf(panel), AppTheme::textOf(panel), height, AppTheme::borderOf(panel));
}

} // namespace

void RestaurantOrderPanel::showCallNumberDialog()
{
    if (!_cart)
        return;
    const QString number = _cart->activeTab().callNumber.value_or(QString()).trimmed();
    // A missing or blank number is offered as "#001", the same text the header shows for it.
    // Saving without typing therefore stores "#001" on the check, while cancelling stores nothing.
    const QString shown = number.isEmpty() ? QStringLiteral("#001") : number;
    PosDialogShell dialog({QStringLiteral("Numéro d'appel / Chevalet"), QString(), QStringLiteral("confirmation_number"),
                           AppTheme::accentBlueOf(this), 420, std::nullopt, true},
                          window());
    dialog.setObjectName(QStringLiteral("orderPanelCallNumberDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    auto* field = new QLineEdit(shown, body);
    field->setObjectName(QStringLiteral("orderPanelCallNumberField"));
    field->setPlaceholderText(QStringLiteral("Ex : #012 ou Chevalet 14"));
    field->setMinimumHeight(48);
    // With the whole text selected and the focus set below, the first key typed replaces the old
    // number.
    field->selectAll();
    column->addWidget(field);
    dialog.setBody(body);
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    neutralButton(cancel, 44, this);
    auto* save = new QPushButton(QStringLiteral("Enregistrer"), footer);
    save->setObjectName(QStringLiteral("orderPanelCallNumberSave"));
    styleButton(save, AppTheme::accentBlueOf(this), Qt::white, 44, std::nullopt, true);
    row->addWidget(cancel);
    row->addWidget(save);
    dialog.setFooter(footer);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    connect(save, &QPushButton::clicked, &dialog, &QDialog::accept);
    // Enter in the field saves just like the button, so a number can be entered without leaving
    // the keyboard.
    connect(field, &QLineEdit::returnPressed, &dialog, &QDialog::accept);
    field->setFocus();
    QPointer<RestaurantOrderPanel> self(this);
    // Noted right before the dialog opens, since the active check may change while exec() is
    // waiting.
    const QString ticket = _cart->activeTab().id;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    const QString typed = field->text().trimmed();
    // The panel's survival is tested before the cart, which is one of its members, is used. A text
    // that is blank after trimming changes nothing, so this dialog can replace a call number but
    // not remove it.
    if (!self || !accepted || typed.isEmpty() || !sameTicketAfterDialog(this, *_cart, ticket))
        return;
    _cart->setTabCallNumber(typed);
}

void RestaurantOrderPanel::showCoverPicker()
{
    if (!_cart)
        return;
    // The limits are applied to the 64-bit value before it is narrowed to int. A check without
    // covers starts at 1, and a stored 150 would start at 99.
    int count = int(std::clamp<qint64>(_cart->activeTab().guestCount, 1, 99));
    PosDialogShell dialog({QStringLiteral("Nombre de couverts"), QString(), QStringLiteral("group"), AppTheme::accentBlueOf(this), 400,
                           540, true},
                          window());
    dialog.setObjectName(QStringLiteral("orderPanelCoverPicker"));
    if (auto* close = dialog.findChild<QWidget*>(QStringLiteral("posDialogShellClose")))
        close->setToolTip(QStringLiteral("Fermer"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    // Stays empty until a number or OK is tapped. Closing the dialog in another way can thus be
    // told apart from confirming the count already shown.
    std::optional<int> chosen;
    for (int n = 1; n <= 12; ++n) {
        auto* cell = new QPushButton(QString::number(n), body);
        cell->setObjectName(QStringLiteral("orderPanelCover_") + QString::number(n));
        // The present count is highlighted in the grid. Above 12 no cell matches, and the count
        // appears only in the group row below.
        if (n == count)
            styleButton(cell, AppTheme::accentBlueOf(this), Qt::white, 52, std::nullopt, true);
        else
            neutralButton(cell, 52, this);
        // The number is captured by value because the loop variable moves on; the choice is
        // captured by reference and must be set before accept() ends the dialog.
        connect(cell, &QPushButton::clicked, &dialog, [this, &dialog, &chosen, n] {
            playClick(this);
            chosen = n;
            dialog.accept();
        });
        // Four cells to a row: 4 falls in row 0, column 3, then 5 in row 1, column 0, and 12 in
        // row 2, column 3.
        grid->addWidget(cell, (n - 1) / 4, (n - 1) % 4);
    }
    column->addLayout(grid);
    auto* group = new QHBoxLayout;
    group->addWidget(new QLabel(QStringLiteral("Groupe > 12 :"), body));
    group->addStretch();
    auto* minus = new QPushButton(QStringLiteral("−"), body);
    auto* value = new QLabel(QString::number(count), body);
    value->setObjectName(QStringLiteral("orderPanelCoverCount"));
    value->setMinimumWidth(36);
    value->setAlignment(Qt::AlignCenter);
    auto* plus = new QPushButton(QStringLiteral("+"), body);
    plus->setObjectName(QStringLiteral("orderPanelCoverPlus"));
    auto* ok = new QPushButton(QStringLiteral("OK"), body);
    ok->setObjectName(QStringLiteral("orderPanelCoverOk"));
    for (QPushButton* b : {minus, plus}) {
        neutralButton(b, 44, this);
        b->setFixedWidth(48);
    }
    styleButton(ok, AppTheme::accentBlueOf(this), Qt::white, 44, std::nullopt, true);
    // The minus button is enabled from 2 upwards so that the count cannot go below one cover. Both
    // handlers below apply the same rule after each step.
    minus->setEnabled(count >= 2);
    // Both handlers share the one count by reference. From 2, a tap shows 1 and disables the
    // button; a tap on plus brings back 2 and enables it again.
    connect(minus, &QPushButton::clicked, body, [this, &count, value, minus] {
        playClick(this);
        count = std::max(1, count - 1);
        value->setText(QString::number(count));
        minus->setEnabled(count >= 2);
    });
    connect(plus, &QPushButton::clicked, body, [this, &count, value, minus] {
        playClick(this);
        ++count;
        value->setText(QString::number(count));
        minus->setEnabled(count >= 2);
    });
    connect(ok, &QPushButton::clicked, &dialog, [this, &dialog, &chosen, &count] {
        playClick(this);
        // OK takes the count as displayed, including one that was not changed, whereas a cell of
        // the grid ignores it and takes its own number.
        chosen = count;
        dialog.accept();
    });
    group->addWidget(minus);
    group->addWidget(value);
    group->addWidget(plus);
    group->addWidget(ok);
    column->addLayout(group);
    dialog.setBody(body);
    QPointer<RestaurantOrderPanel> self(this);
    const QString ticket = _cart->activeTab().id;
    dialog.exec();
    // The result of exec() is not needed, as an empty choice already means that the dialog was
    // dismissed.
    if (self && chosen && sameTicketAfterDialog(this, *_cart, ticket))
        _cart->setTabGuestCount(*chosen);
}
