#include "views/restaurant/floor_card_occupied.h"

#include <exception>

#include <QDebug>
#include <QPointer>

#include "providers/cart_provider.h"
#include "providers/restaurant_provider.h"
#include "views/restaurant/floor_plan_workspace.h"
#include "views/restaurant/floor_table_check.h"
#include "views/restaurant/floor_table_inspector_card.h"
#include "views/restaurant/split_bill_dialog.h"

FloorCardOccupied::Figures FloorCardOccupied::figuresOf(const RestaurantTable& table, const std::optional<OrderTab>& tab,
                                                        const CartSettings& settings)
{
    const FloorTableCheck check = FloorTableCheck::of(table, tab, settings);
    Figures figures;
    figures.hasLines = check.hasLines;
    figures.total = check.amount;
    figures.covers = check.covers;
    figures.toSend = tab ? CartProvider::unsentKitchenCountOf(*tab) : 0;
    return figures;
}

QString FloorCardOccupied::subtitleOf(const RestaurantTable& table, const QString& floorName)
{
    QString text = floorName.isEmpty() ? QString() : floorName + QStringLiteral(" • ");
    const QString waiter = table.waiterName.value_or(QString()).trimmed();
    text += waiter.isEmpty() ? QStringLiteral("Serveur") : waiter;
    if (table.seatedAt.isValid())
        text += QStringLiteral(" • ") + FloorTableInspectorCard::formatElapsedLong(table.elapsedMinutes());
    return text;
}

void FloorCardOccupied::split()
{
    const double total = _figures.total;
    if (total <= 0)
        return;
    const QString tableId = _table.id;
    // The dialog outlives this card (the table may be freed under it): it holds the holders only.
    QPointer<CartProvider> cart(&_workspace.cart());
    QPointer<RestaurantProvider> restaurant(&_workspace.restaurant());
    auto partPaid = [cart, restaurant, tableId, total](double amount, const QString&) {
        if (total <= 0 || amount < total - 0.01)
            return;
        // The check grew while its split was open (a tablet's dish, the game's time): what it
        // still owes keeps it and its table.
        if (cart) {
            const std::optional<OrderTab> left = cart->findTabForTable(tableId);
            if (left && !left->items.isEmpty() && left->remainingBalanceTtc(cart->settings()) > 0.01)
                return;
        }
        // The part is already stored: a table that cannot be freed now is no failed payment.
        try {
            if (cart)
                cart->clearTableTab(tableId);
            if (restaurant)
                restaurant->clearTable(tableId);
        } catch (const std::exception& error) {
            qWarning() << "[FloorCard] table not freed after its split:" << tableId << error.what();
        }
    };
    const QList<CartItem> items = _tab ? _tab->items : QList<CartItem>();
    // Without its own check here the dialog would take its parts on whatever check is in front
    // (the counter's, another table's): the table's figures are shown, nothing is charged.
    CartProvider* payingCart = _tab ? &_workspace.cart() : nullptr;
    auto* dialog = new SplitBillDialog(_table, items, total, partPaid, payingCart, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void FloorCardOccupied::settle()
{
    if (_figures.total <= 0)
        return;
    CartProvider& cart = _workspace.cart();
    if (cart.activeTab().tableId.value_or(QString()) != _table.id)
        cart.openOrSwitchToTableTab(_table, _floorName.isEmpty() ? std::nullopt : std::optional<QString>(_floorName));
    const RestaurantTable table = _table;
    FloorPlanWorkspace& workspace = _workspace;
    workspace.setInspectorOpen(false);
    workspace.settleTable(table);
}
