#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>

#include "models/product.h"
#include "models/product_variant.h"
#include "models/sale_order.h"
#include "models/vehicle_info.h"

class QWidget;

// The screens of other areas that the sales screen opens: each is a function, set from the
// start for the screens this program has (the receipt preview, the print queue, the kitchen
// send) and plugged in by the start-up for the others once they exist. A missing one is
// reported to the cashier by the sales screen ("Écran non disponible sur ce poste.") instead of doing nothing. Tests put
// their own in place to see what the screen asked for. UI thread only.
struct SalesScreenOpeners {
    // The refund dialog (opened on a sale, a reference it searches for, or neither) and its
    // process-wide "on screen" flag; while it is showing the sales screen ignores scans.
    std::function<void(QWidget* context, const std::optional<SaleOrder>& order, const std::optional<QString>& ticketRef)>
        refund;
    std::function<bool()> isRefundShowing;
    // The new-product dialog with the barcode prefilled; returns when it is closed.
    std::function<void(QWidget* context, const QString& barcode)> createProduct;
    // The size x colour picker: the chosen variant, or none.
    std::function<std::optional<ProductVariant>(QWidget* context, const Product& product,
                                                const QList<ProductVariant>& variants)>
        pickVariant;
    // The options sheet of a dish; it adds the line itself and answers true when it did.
    std::function<bool(QWidget* context, const Product& product)> modifierSheet;
    // The line details dialog of the line at `index` of the active ticket.
    std::function<void(QWidget* context, int index)> itemDetails;
    // The duplicate receipt of a stored sale.
    std::function<void(QWidget* context, const SaleOrder& order, bool isDuplicate)> receiptPreview;
    std::function<void(QWidget* context, int initialTab)> settings;
    std::function<void(QWidget* context)> purchaseOrders;
    std::function<void(QWidget* context)> autoPartsLookup;
    // The same lookup opened on a vehicle (the ticket's), or on none.
    std::function<void(QWidget* context, const std::optional<VehicleInfo>& initialVehicle)> autoPartsLookupFor;
    std::function<void(QWidget* context)> printQueue;
    // Sends the active ticket's unsent lines to the kitchen (or offers resend / fire when none).
    std::function<void(QWidget* context)> dispatchToKitchen;
    // The side drawer's back-office targets.
    std::function<void(QWidget* context, int initialTab)> management;
    std::function<void(QWidget* context)> creditPayments;
    std::function<void(QWidget* context)> stockTransfer;
    std::function<void(QWidget* context)> connectedScreens;
    std::function<void(QWidget* context)> visualStudio;

    static SalesScreenOpeners& current();
    // Puts back the program's own screens and leaves every other opener none (tests).
    static void reset();
};
