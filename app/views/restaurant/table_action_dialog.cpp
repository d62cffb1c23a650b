/*
 * Carries out quick actions on one table: freeing it, printing its pre-bill and sending its check
 * to the kitchen. Each action looks up the table's check in the cart and works on a copy, then
 * changes the real state through the cart, restaurant or billiard provider. Dialogs and printing
 * let other events run, so the calling widget is held in a QPointer and a check is looked up again
 * after a question. A running billiard game is charged at its current amount, apart from any older
 * time line on the check.
 */
#include "views/restaurant/table_action_dialog.h"

#include <algorithm>

#include <cmath>

#include <QDateTime>
#include <QFutureWatcher>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/models/pos_user.h"
#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/hardware/printer_service.h"
#include "utils/log.h"
#include "providers/cart_kitchen.h"
#include "models/restaurant_table.h"
#include "providers/billiard_provider.h"
#include "providers/cart_provider.h"
#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/restaurant/billiard_time_on_check.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/restaurant/widgets/restaurant_order_panel.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/pos_dialog_shell.h"
#include "views/widgets/ticket_void_journal.h"

using namespace CartViews;

namespace {

// What the operator chose; none also covers a dialog closed without pressing a button, and the
// caller then changes nothing.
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

// Blocks until the operator answers. The click handlers capture locals by reference, which holds
// because exec() returns before this function does. The context is used directly, so it must not
// be null.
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
    // Qt reads a single & in a button text as a shortcut mark, so it is doubled to show one.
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
    // The result code is not needed: each accepting handler sets the answer before closing, and
    // every other way out leaves it at none.
    dialog.exec();
    return answer;
}

} // namespace

// Works in a fixed order: add up what is owed, ask, get the supervisor's permission, journal, end
// the game, then empty the check and free the table. Nothing is changed before permission is
// given, except when the operator chooses cleaning. The table reference is read again after the
// dialogs, so the caller must keep it alive until this returns.
bool TableActionDialog::confirmAndClearTable(CartProvider& cart, QWidget* context, RestaurantProvider& restaurant, const RestaurantTable& table,
                                             double unpaidTotal)
{
    const QPointer<QWidget> guard(context);
    // A game still running on the table is owed too: freeing the table ends it, or its time
    // would go on the next party's check (or never be charged).
    RootHolders* holders = RootHolders::of(context);
    const std::optional<BilliardSession> game = holders ? runningBilliardGame(*holders, table.id) : std::nullopt;
    const std::optional<OrderTab> check = cart.findTabForTable(table.id);
    // The check without the game's own time line: a line a payment closed unpaid left there holds
    // the game as it stood then, and the game is owed, and journaled, on its own.
    std::optional<OrderTab> dishes = check;
    // Only the copy loses its time line; the check in the cart keeps it until clearTableTab().
    if (game && dishes)
        dishes->items = BilliardProvider::withoutTimeOf(*game, dishes->items);
    double owed = unpaidTotal;
    if (game) {
        // An empty check's amount is the table's stored total, which already follows the game.
        const double time = game->calculateCurrentAmount(QDateTime::currentDateTime());
        // With lines on the check, the old time is swapped for the current one. If 50.00 is
        // unpaid, 12.00 of it old game time, and the game now stands at 20.00, then 50 - 12 + 20 =
        // 58.00 is owed.
        if (check && !check->items.isEmpty()) {
            const double timeOnCheck = check->remainingBalanceTtc(cart.settings()) - dishes->remainingBalanceTtc(cart.settings());
            owed = std::max(0.0, owed - timeOnCheck) + time;
        } else {
            // The larger amount is taken rather than the sum, so the game is not counted twice: a
            // stored 20.00 and a game at 21.00 give 21.00, not 41.00.
            owed = std::max(owed, time);
        }
    }
    // A table marked to be cleaned is taken as paid, unless its check still holds lines to pay.
    const bool linesOwed = dishes && !dishes->items.isEmpty() && dishes->remainingBalanceTtc(cart.settings()) > 0.01;
    // A running game makes the question necessary whatever the amount, even at 0.00. Without one,
    // a table marked for cleaning with 30.00 stored but no lines to pay is freed without asking.
    const bool unpaid = (owed > 0.01 && (table.status != TableStatus::paidCleaning || linesOwed)) || game;
    std::optional<PosUser> allowedBy;
    if (unpaid) {
        const FreeAnswer answer = askHowToFree(context, table, owed);
        if (answer == FreeAnswer::cleaning) {
            // The check and a running game are left untouched here, and false tells the caller
            // that the table was not freed.
            restaurant.updateTableStatus(table.id, TableStatus::paidCleaning);
            return false;
        }
        // The question ran its own event loop, so the screen may be closed or hidden by now; the
        // clearing is then dropped.
        if (answer != FreeAnswer::clear || !guard || !guard->isVisible())
            return false;
        // Returns the user who allowed it, whose name goes into the journal and the game's
        // cancellation below. An empty result is a refusal, and nothing has been cleared yet.
        allowedBy = SupervisorAuthDialog::ensurePermission(
            context, QStringLiteral("LIBÉRER UNE TABLE"),
            QStringLiteral("Libérer une table avec commande en cours (") + AppTheme::formatCurrency(owed) + QStringLiteral(")."),
            QStringLiteral("voidOrder"));
        if (!allowedBy || !guard || !guard->isVisible())
            return false;
    }
    // What was given up unpaid is journaled as a void of the check, with who allowed it.
    if (allowedBy && linesOwed) {
        // Looked up again rather than taken from the copy above, as the check may have changed
        // while the dialogs were open.
        if (std::optional<OrderTab> given = cart.findTabForTable(table.id); given && !given->items.isEmpty()) {
            // The game's time is left out because cancelSession() below deals with the game
            // itself; keeping it here would record that time twice.
            if (game)
                given->items = BilliardProvider::withoutTimeOf(*game, given->items);
            if (!given->items.isEmpty())
                journalVoidedTicket(context, *given, QStringLiteral(" · Table libérée avec "), *allowedBy);
        }
    }
    // A game implies that holders is not null, since it was looked up through them. It also
    // implies a permission, because a game forces the question above.
    if (game)
        holders->billiard().cancelSession(table.id, operatorName(context), QStringLiteral("Table libérée"),
                                          allowedBy ? std::optional<QString>(allowedBy->name) : std::nullopt, table);
    cart.clearTableTab(table.id);
    restaurant.clearTable(table.id);
    return true;
}

// Blank names count as missing at each step, so the result is never empty.
QString TableActionDialog::waiterName(const QWidget* context, const CartProvider& cart)
{
    if (const std::optional<QString> name = loggedInName(context); name && !name->trimmed().isEmpty())
        return name->trimmed();
    if (const QString cashier = cart.cashierName().trimmed(); !cashier.isEmpty())
        return cashier;
    return QStringLiteral("Serveur");
}

// Builds a sale record in memory from the check and stores nothing. The total is what is left to
// pay, while the lines are listed in full, so after a part payment the two need not add up.
SaleOrder TableActionDialog::preBillRecord(const OrderTab& tab, const RestaurantTable& table, const CartSettings& settings, const QString& waiter,
                                           const std::optional<QString>& floorName, qint64 guestCount)
{
    const bool exempt = settings.isVatDisabledForCustomer(tab.selectedCustomer.id, tab.selectedCustomer.name);
    SaleOrder sale;
    sale.id = QStringLiteral("PRE-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    sale.localRef = QStringLiteral("ADDITION Table ") + table.name;
    sale.createdAt = QDateTime::currentDateTime();
    sale.customerId = tab.selectedCustomer.id;
    sale.customerName = tab.selectedCustomer.name;
    sale.items = tab.items;
    double linesHt = 0;
    double discount = 0;
    // sale.items is the record's own list, so rewriting prices for an exempt customer does not
    // reach the check. Setting the price without tax to the price with tax, at a zero rate, makes
    // each line show no VAT.
    for (CartItem& line : sale.items) {
        if (exempt) {
            line.vatRateOverride = 0.0;
            line.product.vatRate = 0;
            line.product.priceHt = line.product.priceTtc;
        }
        linesHt += line.totalHt();
        // Adds what the discount took off each line: a unit price of 10.00 brought down to 8.00,
        // for 3 units, adds 6.00.
        discount += (line.unitPriceTtc - line.unitPriceDiscountedTtc()) * line.quantity;
    }
    sale.totalTtc = tab.remainingBalanceTtc(settings);
    sale.totalHt = exempt ? sale.totalTtc : linesHt;
    // VAT is the difference between the two totals, held between zero and the total: 55.00 to pay
    // with 50.00 before tax gives 5.00. If payments already made bring the rest below the lines'
    // total before tax, it shows 0 and not a negative tax.
    sale.totalVat = exempt ? 0.0 : std::clamp(sale.totalTtc - sale.totalHt, 0.0, sale.totalTtc);
    sale.discountTotal = discount;
    sale.paymentMethod = PaymentMethodType::cash;
    sale.syncStatus = QStringLiteral("pending");
    sale.cashierName = waiter;
    sale.waiterName = waiter;
    sale.vehicleNote = QStringLiteral("Table ") + table.name + QStringLiteral(" (") + QString::number(guestCount) + QStringLiteral(" couv.)");
    sale.tableId = table.id;
    sale.tableName = table.name;
    sale.floorName = floorName;
    sale.guestCount = guestCount;
    return sale;
}

void TableActionDialog::printTablePreBill(CartProvider& cart, QWidget* context, RestaurantProvider& restaurant, const RestaurantTable& table)
{
    std::optional<OrderTab> tab = cart.findTabForTable(table.id);
    const QString waiter = waiterName(context, cart);
    std::optional<QString> floorName = restaurant.floorNameForId(table.floorId);
    if (floorName->isEmpty())
        floorName = tab ? tab->floorName : std::nullopt;
    // The check's own guest count comes first, then the table's if it is at least 1, then its
    // seats: no check, 0 guests and 4 seats gives 4.
    const qint64 guests = tab ? tab->guestCount : (table.guestCount >= 1 ? table.guestCount : table.seats);
    // Marked before anything is printed, so the request stands even if the check is empty or the
    // print fails.
    restaurant.markTableBillRequested(table.id);
    RootHolders* holders = RootHolders::of(context);
    // The game's time is on the bill as the payment will put it there: a line of it left on the
    // check by a payment closed unpaid holds the game as it stood then. The check itself is left
    // as it is.
    if (tab && holders) {
        if (const std::optional<BilliardSession> game = runningBilliardGame(*holders, table.id)) {
            const Product time = holders->billiard().buildSyntheticProductForSession(*game, QDateTime::currentDateTime());
            // tab is a copy, so taking out the old time line and adding the current one affects
            // the printout alone. The old line goes even when the new amount is below half a cent
            // and no new line is added.
            tab->items = BilliardProvider::withoutTimeOf(*game, tab->items);
            if (time.priceTtc > 0.005)
                tab->items.prepend(CartItem(time, 1));
        }
    }
    const QPointer<QWidget> guard(context);
    // Captures the guard and the name by value, since it may run after this function has returned
    // and the table reference is no longer valid.
    const auto confirm = [guard, name = table.name] {
        if (guard && guard->isVisible())
            OrderPanelStyle::showTintedNotice(guard, QStringLiteral("Pré-addition imprimée pour la Table ") + name + u'.',
                                              QColor::fromRgba(OrderPanelStyle::violet), 2000);
    };
    if (!tab || tab->items.isEmpty() || !holders) {
        confirm();
        return;
    }
    printPreBillQuietly(preBillRecord(*tab, table, cart.settings(), waiter, floorName, guests), int(guests), table.name, floorName,
                        holders->settings().printerWidth(), "TableActionDialog", QStringLiteral("[TableActionDialog] Pre-bill print error: "), [confirm](bool) { confirm(); });
}

void TableActionDialog::printPreBillQuietly(const SaleOrder& sale, int guestCount, const QString& tableText, const std::optional<QString>& floorName,
                                            PaperSizeWidth width, const char* logComponent, const QString& logPrefix,
                                            const std::function<void(bool threw)>& afterwards)
{
    // Without a parent the watcher outlives any screen and frees itself once finished, through
    // deleteLater() because it is still inside its own signal. logComponent is captured as a bare
    // pointer, so it must stay valid until then, as a string literal does.
    auto* watcher = new QFutureWatcher<PrinterResult>();
    QObject::connect(watcher, &QFutureWatcher<PrinterResult>::finished, watcher, [watcher, logComponent, logPrefix, afterwards] {
        watcher->deleteLater();
        bool threw = false;
        try {
            if (!watcher->isCanceled())
                watcher->result();
        } catch (const std::exception& error) {
            kWarning(logComponent) << logPrefix + QString::fromUtf8(error.what());
            threw = true;
        }
        if (afterwards)
            afterwards(threw);
    });
    // Set after the connection, so that a print which finishes at once is not missed.
    watcher->setFuture(PrinterService::instance().printPreBill(sale, guestCount, tableText, floorName, width));
}

QString TableActionDialog::dispatchCounts(const QList<KitchenOrder>& orders)
{
    qint64 articles = 0;
    // Rounds each item up on its own: 1.5 portions count as 2, and with another single portion the
    // total is 3. Taking off 1e-9 first keeps a rounding error such as 2.0000000001 from counting
    // as 3.
    for (const KitchenOrder& order : orders)
        for (const KitchenOrderItem& item : order.items)
            articles += qint64(std::ceil(item.quantity - 1e-9));
    // One kitchen order counts as one station. Three articles in two orders read "(3 art. • 2
    // postes)"; the plural starts at two, as French has it.
    const qint64 stations = orders.size();
    return QStringLiteral("(") + QString::number(articles) + QStringLiteral(" art. • ") + QString::number(stations) + QStringLiteral(" poste")
           + (stations >= 2 ? QStringLiteral("s") : QString()) + u')';
}

// Sorts the lines into new and held work first, since that decides what is sent. New work goes
// ahead of held work; with neither, the operator is asked before the whole check goes out again.
// The outcome is reported through say(), which stays silent once the calling screen is gone or
// hidden.
void TableActionDialog::dispatchTableOrderToKitchen(CartProvider& cart, QWidget* context, RestaurantProvider& restaurant, const RestaurantTable& table)
{
    const QPointer<QWidget> guard(context);
    const auto say = [guard](const QString& text, NoticeTone tone, int ms, const std::optional<QColor>& tint = std::nullopt) {
        if (guard && guard->isVisible())
            showNotice(guard, text, tone, ms, tint);
    };
    std::optional<OrderTab> tab = cart.findTabForTable(table.id);
    if (!tab || tab->items.isEmpty()) {
        say(QStringLiteral("Aucun article à envoyer en cuisine sur cette table."), NoticeTone::warning, 4000);
        return;
    }
    const QString waiter = waiterName(context, cart);
    bool newWork = false;
    bool heldWork = false;
    for (const CartItem& line : tab->items) {
        // The quantity not yet sent: 3 ordered and 1 sent leaves 2, while 5 sent of 3 leaves 0.
        // The inner max keeps the upper bound from falling below zero on a negative quantity,
        // which std::clamp does not allow.
        const double unsent = std::clamp(line.quantity - line.sentToKitchenQty, 0.0, std::max(line.quantity, 0.0));
        // A held line never counts as new work, whatever is unsent on it. The small threshold
        // keeps rounding errors in fractional quantities from passing for a new dish.
        newWork = newWork || (!line.isHeld && unsent > 0.000001);
        heldWork = heldWork || line.isHeld;
    }
    if (!newWork && !heldWork) {
        // Everything is in the kitchen already: a second tap on the card (or a tap by a waiter
        // who did not see the first) would have the whole table cooked again unasked.
        if (!guard || !RestaurantOrderPanel::confirmWholeCheckResend(guard) || !guard)
            return;
        // The check may have been paid or closed while the question was open.
        tab = cart.findTabForTable(table.id);
        if (!tab || tab->items.isEmpty())
            return;
    }
    KitchenDispatchOptions options;
    options.targetTab = tab;
    // True only when neither kind of work was found, so a resend happens after the confirmation
    // above and not otherwise.
    options.forceResendAll = !newWork && !heldWork;
    try {
        // The first argument is true only when held lines are the sole work. With one new and one
        // held line it is false, and forceResendAll is false too.
        const QList<KitchenOrder> orders = cart.dispatchCurrentTabToKitchen(!newWork && heldWork, waiter, options);
        // No order was produced, so the table must not be marked as sent.
        if (orders.isEmpty()) {
            say(QStringLiteral("Aucun article à envoyer vers un poste cuisine."), NoticeTone::warning, 4000);
            return;
        }
        // The tickets are in the kitchen from here: a table left unmarked must not be told as a
        // failed send, or a second tap would send the whole check again.
        try {
            restaurant.markTableKitchenSent(table.id);
        } catch (const std::exception& error) {
            kWarning("TableActionDialog") << "table not marked kitchen sent:" << error.what();
        }
        // The sound needs only a living widget, while the notice that follows also needs it to be
        // visible.
        if (guard)
            CartViews::playSuccess(guard);
        say(QStringLiteral("Bon Table ") + table.name + QStringLiteral(" transmis en cuisine ") + dispatchCounts(orders) + u'.', NoticeTone::info, 3000,
            QColor::fromRgba(OrderPanelStyle::blue));
    } catch (const std::exception& error) {
        const QString why = QString::fromUtf8(error.what());
        kWarning("TableActionDialog") << QStringLiteral("[TableActionDialog] Kitchen dispatch error: ") + why;
        say(QStringLiteral("Erreur lors de l'envoi en cuisine : ") + why, NoticeTone::error, 4000, QColor::fromRgba(OrderPanelStyle::red));
    }
}
