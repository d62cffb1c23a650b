/*
 * Wires the dialogs of other areas to the functions the sales screen calls, and keeps the one set
 * the whole process shares. A caller takes the set from current() and calls a member, which builds
 * a dialog or hands over to that dialog's static function. Because current() gives out a mutable
 * reference, a member replaced by one caller stays replaced for later ones until reset() assigns a
 * fresh set.
 */
#include "views/sales_screen/sales_screen_openers.h"

#include "core/hardware/print_queue_service.h"
#include "views/management/create_product_dialog.h"
#include "views/management/management_dialog.h"
#include "views/management/purchase_order_dialog.h"
#include "views/management/stock_transfer_dialog.h"
#include "views/pos/widgets/auto_parts_lookup_dialog.h"
#include "views/refund/refund_dialog.h"
#include "views/settings/settings_dialog.h"
#include "views/restaurant/connected_screens_hub_dialog.h"
#include "views/restaurant/visual_identity_studio_dialog.h"
#include "views/restaurant/widgets/pos_modifier_sheet.h"
#include "views/restaurant/widgets/restaurant_order_panel.h"
#include "views/widgets/payment/credit_payment_dialog.h"
#include "views/widgets/payment/receipt_preview_dialog.h"
#include "views/widgets/item_details_dialog.h"
#include "views/widgets/print_queue_dialog.h"
#include "views/widgets/variant_matrix_picker_dialog.h"

namespace {

// Builds a new set on each call and touches no shared state, so first use and reset() start from
// the same wiring. A field left unassigned here would be an empty std::function, which throws
// std::bad_function_call when called.
SalesScreenOpeners standingOpeners()
{
    SalesScreenOpeners openers;
    openers.receiptPreview = [](QWidget* context, const SaleOrder& order, bool isDuplicate) {
        // Lives on the stack: exec() returns only once the window closes, so the order must stay
        // alive until then.
        ReceiptPreviewDialog preview(order, isDuplicate, context);
        preview.exec();
    };
    openers.itemDetails = ItemDetailsDialog::openForLine;
    openers.pickVariant = VariantMatrixPickerDialog::show;
    // The queue service is fetched at each opening, not while the set is being built.
    openers.printQueue = [](QWidget* context) { PrintQueueDialog::openFor(context, PrintQueueService::instance()); };
    openers.connectedScreens = [](QWidget* context) { ConnectedScreensHubDialog::show(context); };
    openers.dispatchToKitchen = [](QWidget* context) { RestaurantOrderPanel::dispatchCurrentTabToKitchen(context); };
    openers.modifierSheet = [](QWidget* context, const Product& product) { return PosModifierSheet::show(context, product); };
    openers.creditPayments = [](QWidget* context) { CreditPaymentDialog::openFor(context); };
    // The drawer asked the management right before calling; the window does not ask again.
    openers.management = [](QWidget* context, int initialTab) {
        ManagementDialog window(initialTab, context);
        window.exec();
    };
    openers.createProduct = [](QWidget* context, const QString& barcode) { CreateProductDialog::open(context, barcode); };
    openers.refund = &RefundDialog::open;
    openers.isRefundShowing = &RefundDialog::isOpen;
    openers.settings = &QuillonSettingsDialog::open;
    // The sales screen asked "accessManagement" before; without a PDF callback the history has no PDF button.
    openers.purchaseOrders = [](QWidget* context) { PurchaseOrderDialog::showOver(context); };
    openers.stockTransfer = [](QWidget* context) { StockTransferDialog::ask(context); };
    openers.autoPartsLookup = [](QWidget* context) { AutoPartsLookupDialog::show(context); };
    openers.autoPartsLookupFor = [](QWidget* context, const std::optional<VehicleInfo>& vehicle) { AutoPartsLookupDialog::show(context, vehicle); };
    // The drawer and the hospitality menu asked "changeSettings" before.
    openers.visualStudio = [](QWidget* context) { VisualIdentityStudioDialog::show(context); };
    return openers;
}

} // namespace

SalesScreenOpeners& SalesScreenOpeners::current()
{
    // Built on the first call, not at program start.
    static SalesScreenOpeners openers = standingOpeners();
    return openers;
}

void SalesScreenOpeners::reset()
{
    // Assigns into the same object, so references taken earlier stay valid and see the restored
    // functions.
    current() = standingOpeners();
}
