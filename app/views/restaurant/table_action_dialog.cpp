#include "views/restaurant/table_action_dialog.h"

#include <algorithm>

#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/models/pos_user.h"
#include "config/app_theme.h"
#include "config/root_holders.h"
#include "models/restaurant_table.h"
#include "providers/billiard_provider.h"
#include "providers/cart_provider.h"
#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/restaurant/billiard_time_on_check.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/pos_dialog_shell.h"
#include "views/widgets/ticket_void_journal.h"

using namespace CartViews;

namespace {

enum class FreeAnswer { none, clear, cleaning };

QPushButton* wideButton(QWidget* parent, const QString& text, const QString& icon, const QColor& ground, const QColor& ink,
                        const std::optional<QColor>& edge, const char* name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(glyphIcon(icon, ink, 20));
    styleButton(button, ground, ink, 52, edge, true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

FreeAnswer askHowToFree(QWidget* context, const RestaurantTable& table, double unpaidTotal)
{
    const QColor red = QColor::fromRgba(OrderPanelStyle::red);
    PosDialogShell dialog({QStringLiteral("Libérer la Table ") + table.name + QStringLiteral(" ?"), QString(), QStringLiteral("warning"),
                           QColor::fromRgba(OrderPanelStyle::amber), 440, std::nullopt, true},
                          context->window());
    dialog.setObjectName(QStringLiteral("tableFreeQuestion"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(10);
    auto* due = new QLabel(QStringLiteral("Note non encaissée : ") + AppTheme::formatCurrency(unpaidTotal), body);
    due->setObjectName(QStringLiteral("tableFreeUnpaid"));
    due->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: 10px; color: %3; padding: 10px; font-weight: 700; }")
                           .arg(colourText(withAlpha(red, 0.08)), colourText(withAlpha(red, 0.35)), colourText(red)));
    column->addWidget(due);
    auto* text = new QLabel(QStringLiteral("Libérer la table annulera les articles en cours non encaissés. Une autorisation superviseur peut être requise."),
                            body);
    text->setWordWrap(true);
    column->addWidget(text);
    FreeAnswer answer = FreeAnswer::none;
    QPushButton* clear = wideButton(body, QStringLiteral("Libérer && Vider la note"), QStringLiteral("delete"), red, Qt::white, std::nullopt,
                                    "tableFreeClear");
    QPushButton* cleaning = wideButton(body, QStringLiteral("Marquer À Débarrasser"), QStringLiteral("auto_awesome"), AppTheme::cardOf(context),
                                       AppTheme::textOf(context), AppTheme::borderOf(context), "tableFreeCleaning");
    QPushButton* cancel = wideButton(body, QStringLiteral("Annuler"), QStringLiteral("close"), AppTheme::cardOf(context), AppTheme::textOf(context),
                                     AppTheme::borderOf(context), "tableFreeCancel");
    for (QPushButton* button : {clear, cleaning, cancel})
        column->addWidget(button);
    QObject::connect(clear, &QPushButton::clicked, &dialog, [&] {
        playClick(context);
        answer = FreeAnswer::clear;
        dialog.accept();
    });
    QObject::connect(cleaning, &QPushButton::clicked, &dialog, [&] {
        playClick(context);
        answer = FreeAnswer::cleaning;
        dialog.accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, [&] {
        playClick(context);
        dialog.reject();
    });
    dialog.setBody(body);
    // Enter takes the harmless answer: emptying a note is never one key away.
    cancel->setDefault(true);
    cancel->setFocus();
    dialog.exec();
    return answer;
}

} // namespace

bool TableActionDialog::confirmAndClearTable(CartProvider& cart, QWidget* context, RestaurantProvider& restaurant, const RestaurantTable& table,
                                             double unpaidTotal)
{
    const QPointer<QWidget> guard(context);
    // A game still running on the table is owed too: freeing the table ends it, or its time
    // would go on the next party's check (or never be charged).
    RootHolders* holders = RootHolders::of(context);
    const std::optional<BilliardSession> game = holders ? runningBilliardGame(*holders, table.id) : std::nullopt;
    const std::optional<OrderTab> check = cart.findTabForTable(table.id);
    double owed = unpaidTotal;
    if (game) {
        bool timeOnCheck = false;
        for (const CartItem& line : check ? check->items : QList<CartItem>())
            timeOnCheck = timeOnCheck || BilliardProvider::_isSyntheticBilliardCartItem(line);
        // An empty check's amount is the table's stored total, which already follows the game.
        const double time = game->calculateCurrentAmount(QDateTime::currentDateTime());
        if (!timeOnCheck)
            owed = check && !check->items.isEmpty() ? owed + time : std::max(owed, time);
    }
    // A table marked to be cleaned is taken as paid, unless its check still holds lines to pay.
    const bool linesOwed = check && !check->items.isEmpty() && check->remainingBalanceTtc(cart.settings()) > 0.01;
    const bool unpaid = (owed > 0.01 && (table.status != TableStatus::paidCleaning || linesOwed)) || game;
    std::optional<PosUser> allowedBy;
    if (unpaid) {
        const FreeAnswer answer = askHowToFree(context, table, owed);
        if (answer == FreeAnswer::cleaning) {
            restaurant.updateTableStatus(table.id, TableStatus::paidCleaning);
            return false;
        }
        if (answer != FreeAnswer::clear || !guard || !guard->isVisible())
            return false;
        allowedBy = SupervisorAuthDialog::ensurePermission(
            context, QStringLiteral("LIBÉRER UNE TABLE"),
            QStringLiteral("Libérer une table avec commande en cours (") + AppTheme::formatCurrency(owed) + QStringLiteral(")."),
            QStringLiteral("voidOrder"));
        if (!allowedBy || !guard || !guard->isVisible())
            return false;
    }
    // What was given up unpaid is journaled as a void of the check, with who allowed it.
    if (allowedBy && linesOwed) {
        if (const std::optional<OrderTab> given = cart.findTabForTable(table.id); given && !given->items.isEmpty())
            journalVoidedTicket(context, *given, QStringLiteral(" · Table libérée avec "), *allowedBy);
    }
    if (game)
        holders->billiard().cancelSession(table.id, operatorName(context), QStringLiteral("Table libérée"),
                                          allowedBy ? std::optional<QString>(allowedBy->name) : std::nullopt, table);
    cart.clearTableTab(table.id);
    restaurant.clearTable(table.id);
    return true;
}
