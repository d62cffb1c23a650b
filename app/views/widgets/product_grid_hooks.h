#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "models/cart_item.h"
#include "models/hospitality_promotions.h"
#include "models/product.h"
#include "models/product_variant.h"
#include "models/sale_order.h"

class QWidget;

// The dialogs of other screens that the product grid and the standard order view open. Each is
// one function, so that the sales screen hands in the real dialogs and the views run (and are
// tested) without them. Every function is called on the UI thread and may block in a modal
// loop; the views check afterwards that they are still shown. An empty function takes the
// default written beside it.
struct OrderViewHooks {
    // The stock check before a product is added or a quantity raised: (context, product,
    // requested quantity, line left out of the quantity already on the ticket). True lets the
    // caller go on. Default: true (the cart's own stock guard still applies).
    std::function<bool(QWidget*, const Product&, double, std::optional<int>)> checkStock;
    // The size-and-colour picker: (context, product, its active variants) -> the chosen
    // variant. Default: none chosen.
    std::function<std::optional<ProductVariant>(QWidget*, const Product&, const QList<ProductVariant>&)> pickVariant;
    // The refund dialog, shown modal until it closes: (context, sale found or none, reference).
    // Default: nothing is shown.
    std::function<void(QWidget*, const std::optional<SaleOrder>&, const QString&)> openRefund;
    // The options sheet of a dish, which adds the line itself: (context, product) -> confirmed.
    // Default: not confirmed.
    std::function<bool(QWidget*, const Product&)> showModifierSheet;
    // The built-in option groups of a dish (its keyword groups): true when one of them is
    // required or has a minimum above 0. Default: false.
    std::function<bool(const Product&)> contextualGroupsRequired;
    // The combo composer: (context, products offered, combo) -> chosen products and quantity.
    // Default: dismissed.
    struct ComboChoice {
        QList<Product> products;
        qint64 quantity = 1;
    };
    std::function<std::optional<ComboChoice>(QWidget*, const QList<Product>&, const ComboMenu&)> composeCombo;
    // The per-warehouse stock of a product, not waited for. Default: nothing.
    std::function<void(QWidget*, const Product&)> showMultiStoreStock;
    // The auto-parts lookup, with or without the ticket's vehicle. Default: nothing.
    std::function<void(QWidget*, bool withTicketVehicle)> openAutoPartsLookup;
    // The new-product and category editors of the back office. Default: nothing.
    std::function<void(QWidget*)> openCreateProduct;
    std::function<void(QWidget*)> openCategoryManagement;
    // Ticket dialogs of the standard order view, each given the line index where it has one.
    // Defaults: nothing is shown.
    std::function<void(QWidget*)> openCustomerPicker;
    // The line-details dialog of the active ticket's line at that index (serial, note, price).
    std::function<void(QWidget*, int index)> openItemDetails;
    // The discount dialog (global or line): what the cashier chose, or none when dismissed.
    struct DiscountRequest {
        bool isGlobal = false;
        QString title;
        QString subtitle;
        double currentValue = 0;
        std::optional<DiscountType> currentType;
        double baseAmount = 0;
    };
    struct DiscountChoice {
        bool remove = false;
        double value = 0;
        std::optional<DiscountType> type;
    };
    std::function<std::optional<DiscountChoice>(QWidget*, const DiscountRequest&)> askDiscount;
    // The IMEI capture of phone lines: (context, line indices) -> true once captured.
    std::function<bool(QWidget*, const QList<int>&)> captureImei;
    // The checkout dialog, not waited for. Default: PaymentDialog::openFor.
    std::function<void(QWidget*)> openPayment;
};

// The process-wide "a refund dialog is showing" flag, shared by the product grid, the standard
// order view and the sales screen's scan router, so that only one refund dialog opens at a time.
namespace RefundDialogFlag {
bool isOpen();
void setOpen(bool open);
} // namespace RefundDialogFlag
