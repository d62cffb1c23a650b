#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>

#include "core/hardware/paper_size_width.h"
#include "models/kitchen_order.h"
#include "models/sale_order.h"

class CartProvider;
struct CartSettings;
class QWidget;
class RestaurantProvider;
struct OrderTab;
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

    // Marks the table as asking for its bill and prints its check as a pre-bill, never stored; says
    // so on the calling screen whether anything was printed or not (no check, an empty one, a
    // printer down). A game still running on the table is on it at its current amount.
    static void printTablePreBill(CartProvider& cart, QWidget* context, RestaurantProvider& restaurant, const RestaurantTable& table);

    // Sends the table's check to the kitchen without a question: its new dishes when there are
    // any, else its held dishes, else the whole check again. Marks the table and tells how many
    // articles went to how many stations.
    static void dispatchTableOrderToKitchen(CartProvider& cart, QWidget* context, RestaurantProvider& restaurant, const RestaurantTable& table);

    // The pre-bill of a table's check: what is left to pay as its total with tax, the lines'
    // totals without tax (the whole total when the customer is exempt from VAT).
    static SaleOrder preBillRecord(const OrderTab& tab, const RestaurantTable& table, const CartSettings& settings, const QString& waiterName,
                                   const std::optional<QString>& floorName, qint64 guestCount);

    // Prints a pre-bill without waiting for the printer, whose answer is not shown (a pre-bill is
    // no receipt to retry): a thrown error is logged with `logPrefix`; `afterwards` runs once the
    // printer answered, told whether the print threw. Owned by no screen, so one gone meanwhile
    // just hears nothing.
    static void printPreBillQuietly(const SaleOrder& sale, int guestCount, const QString& tableText, const std::optional<QString>& floorName,
                                    PaperSizeWidth width, const char* logComponent, const QString& logPrefix,
                                    const std::function<void(bool threw)>& afterwards);

    // "(3 art. • 2 postes)": the articles sent, each portion counted whole, and the stations.
    static QString dispatchCounts(const QList<KitchenOrder>& orders);

    // The operator who acts on the table: the one logged in, else the cart's cashier, else "Serveur".
    static QString waiterName(const QWidget* context, const CartProvider& cart);
};
