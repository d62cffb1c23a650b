#pragma once

class CartProvider;
class QWidget;
class RestaurantProvider;
struct RestaurantTable;

// The quick actions taken on one table without opening its order. Static operations only: it
// keeps no state, works on the table's check through the cart and on the table's row through the
// restaurant state, and reports on the screen that called it. UI thread only.
class TableActionDialog {
public:
    TableActionDialog() = delete;

    // Frees the table, or marks it to be cleaned instead. A table with more than 0.01 unpaid (a
    // table marked to be cleaned only while its check still holds lines to pay), or a game still
    // running on it, asks first ("Libérer & Vider la note", "Marquer À Débarrasser", "Annuler"),
    // and clearing it needs the supervisor's `voidOrder`; the check given up is journaled and the
    // game ended. True when the table was freed; false when it was marked for cleaning, or the
    // operator gave up or was refused. The holders' failures reach the caller.
    static bool confirmAndClearTable(CartProvider& cart, QWidget* context, RestaurantProvider& restaurant, const RestaurantTable& table,
                                     double unpaidTotal);
};
