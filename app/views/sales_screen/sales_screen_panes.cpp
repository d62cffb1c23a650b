/*
 * Builds the callbacks that let the product grid, the order view and the cart panel open dialogs,
 * and installs them on those widgets. Grids and order views share one hook set, made anew for each
 * widget; the cart panel takes four separate callbacks. Dialogs the till may lack are reached
 * through SalesScreenOpeners, which is read when the user asks, so an opener registered after
 * wiring still counts and an empty one gives a notice on screen. State of the active ticket comes
 * from RootHolders, looked up from the widget handed to the callback. Call wiring once the widget
 * sits under its root view, because the keyboard is looked up at that moment.
 */
#include "views/sales_screen/sales_screen_panes.h"

#include <QWidget>

#include "config/root_holders.h"
#include "providers/keyboard_provider.h"
#include "providers/cart_provider.h"
#include "views/management/category_management_dialog.h"
#include "views/management/multi_store_stock_dialog.h"
#include "views/restaurant/combo_builder_dialog.h"
#include "views/sales_screen/sales_screen_openers.h"
#include "views/widgets/cart_panel.h"
#include "views/widgets/customer_dialog.h"
#include "views/widgets/discount_dialog.h"
#include "views/widgets/item_details_dialog.h"
#include "views/widgets/out_of_stock_dialog.h"
#include "views/widgets/product_grid.h"
#include "views/widgets/product_grid_hooks.h"
#include "views/widgets/product_grid_notice.h"
#include "views/widgets/quick_cash_desk_dialogs.h"
#include "views/widgets/scan_phone_imei_dialog.h"
#include "views/widgets/standard_order_view.h"
#include "views/widgets/variant_matrix_picker_dialog.h"

namespace {

// The IMEI capture of the listed lines of the active ticket.
bool captureImeis(QWidget* context, const QList<int>& indices)
{
    // Outside a root view there is no cart to read, and the capture reports false as if it had not
    // been done.
    RootHolders* holders = RootHolders::of(context);
    if (!holders)
        return false;
    CartProvider& cart = holders->cart();
    QList<CartItem> lines;
    const QList<CartItem> items = cart.items();
    for (const int index : indices)
        if (index >= 0 && index < items.size())
            lines << items.at(index);
    return ScanPhoneImeiDialog::showList(context, cart, lines);
}

// What a screen this station lacks says when it is asked for.
void reportNotAvailable(QWidget* context)
{
    FloatingNotice::show(context, QStringLiteral("Écran non disponible sur ce poste."), FloatingNotice::Tone::warning, 3000);
}

// Used both by the order view's hook and directly by the cart panel, so its signature has to suit
// both. An empty vehicle is passed on as it is, and the lookup then opens without one.
void openAutoPartsLookup(QWidget* context, const std::optional<VehicleInfo>& initialVehicle)
{
    const SalesScreenOpeners& openers = SalesScreenOpeners::current();
    if (openers.autoPartsLookupFor)
        openers.autoPartsLookupFor(context, initialVehicle);
    else
        reportNotAvailable(context);
}

// The vehicle on the active ticket, when there is one.
std::optional<VehicleInfo> ticketVehicle(QWidget* context)
{
    RootHolders* holders = RootHolders::of(context);
    // Empty stands for two cases alike: no root view above the widget, or no vehicle chosen on the
    // ticket.
    return holders ? holders->cart().selectedVehicle() : std::nullopt;
}

// The callbacks hold no pointer to the widget they are installed on; what they need comes through
// their context argument, so a copy of the hooks may outlive the widget.
OrderViewHooks orderViewHooks()
{
    OrderViewHooks hooks;
    hooks.checkStock = [](QWidget* context, const Product& product, double quantity, std::optional<int> excluded) {
        return OutOfStockDialog::checkAndConfirm(context, product, quantity, excluded);
    };
    hooks.pickVariant = [](QWidget* context, const Product& product, const QList<ProductVariant>& variants) {
        return VariantMatrixPickerDialog::show(context, product, variants);
    };
    // The same function goes to the cart panel in wire(CartPanel*), so both places skip outdated
    // indices in the same way.
    hooks.captureImei = captureImeis;
    hooks.openCustomerPicker = [](QWidget* context) { CustomerDialog::openFor(context); };
    hooks.openItemDetails = ItemDetailsDialog::openForLine;
    // The view has asked for the refund right already.
    hooks.openRefund = [](QWidget* context, const std::optional<SaleOrder>& sale, const QString& reference) {
        // Asked for inside the callback rather than captured while wiring, so the opener used is
        // the one registered at the time of the click.
        const SalesScreenOpeners& openers = SalesScreenOpeners::current();
        if (openers.refund)
            openers.refund(context, sale, reference);
        else
            reportNotAvailable(context);
    };
    // Without the options sheet or the menu builder on this station, a dish that needs them
    // says so instead of doing nothing.
    hooks.showModifierSheet = [](QWidget* context, const Product& product) {
        const SalesScreenOpeners& openers = SalesScreenOpeners::current();
        if (openers.modifierSheet)
            return openers.modifierSheet(context, product);
        reportNotAvailable(context);
        // False tells the caller that no options were chosen, the notice having just been shown.
        return false;
    };
    hooks.openAutoPartsLookup = [](QWidget* context, bool withTicketVehicle) {
        // The ticket's vehicle is read at the click, not at wiring, so the lookup starts from the
        // vehicle of the ticket now in front.
        openAutoPartsLookup(context, withTicketVehicle ? ticketVehicle(context) : std::nullopt);
    };
    hooks.showMultiStoreStock = [](QWidget* context, const Product& product) { MultiStoreStockDialog::showFor(context, product); };
    hooks.openCreateProduct = [](QWidget* context) {
        const SalesScreenOpeners& openers = SalesScreenOpeners::current();
        // The empty string means that no barcode is known yet; the scan router passes the scanned
        // code to this same opener instead.
        if (openers.createProduct)
            openers.createProduct(context, QString());
        else
            reportNotAvailable(context);
    };
    hooks.openCategoryManagement = [](QWidget* context) { CategoryManagementDialog::open(context); };
    hooks.composeCombo = [](QWidget* context, const QList<Product>& products, const ComboMenu& menu)
        -> std::optional<OrderViewHooks::ComboChoice> {
        const std::optional<ComboSelectionResult> chosen = ComboBuilderDialog::show(context, products, menu);
        if (!chosen)
            return std::nullopt;
        // Only the products and the quantity are carried over to the view's own type, which keeps
        // the view free of the dialog's result type.
        return OrderViewHooks::ComboChoice{chosen->products, chosen->quantity};
    };
    hooks.askDiscount = [](QWidget* context, const OrderViewHooks::DiscountRequest& asked)
        -> std::optional<OrderViewHooks::DiscountChoice> {
        // Stays empty unless one of the two callbacks below runs, so closing the dialog without a
        // decision reaches the view as "no change", which differs from a removed discount.
        std::optional<OrderViewHooks::DiscountChoice> choice;
        DiscountDialogRequest request;
        request.title = asked.title;
        request.subtitle = asked.subtitle;
        request.isGlobal = asked.isGlobal;
        request.currentValue = asked.currentValue;
        request.currentType = asked.currentType;
        request.baseAmount = asked.baseAmount;
        // Writes to a local variable by reference, so the callback must run before show returns;
        // the choice is read straight after it. A value of 10 gives {false, 10, type}.
        request.onApply = [&choice](double value, DiscountType type) {
            choice = OrderViewHooks::DiscountChoice{false, value, type};
        };
        // The leading true marks a removal; the zero and the missing type are then mere fillers
        // and do not mean a discount of 0.
        request.onRemove = [&choice] { choice = OrderViewHooks::DiscountChoice{true, 0, std::nullopt}; };
        DiscountDialog::show(context, request);
        return choice;
    };
    return hooks;
}

} // namespace

namespace SalesScreenPanes {

VirtualKeyboardProvider* keyboardOf(QWidget* widget)
{
    return VirtualKeyboardProvider::of(widget);
}

void wire(ProductGrid* grid)
{
    grid->setHooks(orderViewHooks());
    // Without a root view above the grid the setter is skipped, so the grid keeps the keyboard it
    // had, or none. The hooks are set either way.
    if (VirtualKeyboardProvider* keyboard = keyboardOf(grid))
        grid->setKeyboard(keyboard);
}

void wire(StandardOrderView* view)
{
    view->setHooks(orderViewHooks());
    if (VirtualKeyboardProvider* keyboard = keyboardOf(view))
        view->setKeyboard(keyboard);
}

void wire(CartPanel* panel)
{
    // The panel gets no keyboard and no hook set, just these four callbacks. An opener added to
    // OrderViewHooks therefore does not reach the panel by itself.
    panel->setImeiCapture(captureImeis);
    panel->setVehicleLookup(openAutoPartsLookup);
    panel->setDiversOpener([](QWidget* context) -> std::optional<std::pair<Product, double>> {
        const std::optional<ArticleDiversResult> result = ArticleDiversDialog::show(context);
        if (!result)
            return std::nullopt;
        // Product and quantity travel as a plain pair, and a closed dialog as an empty optional,
        // so the panel can tell a cancel from an article.
        return std::make_pair(result->product, result->quantity);
    });
    panel->setPriceCheckOpener([](QWidget* context) -> std::optional<std::pair<bool, Product>> {
        const std::optional<PriceStockCheckResult> result = PriceStockCheckDialog::show(context);
        if (!result)
            return std::nullopt;
        // The flag comes first in the pair: true means the check ended on the pack, false on the
        // single article.
        return std::make_pair(result->isPack, result->product);
    });
}

void wireAll(QWidget* scope)
{
    if (!scope)
        return;
    // findChildren searches all descendants but leaves out the scope, so an order view passed as
    // the scope has to be wired here.
    if (auto* view = qobject_cast<StandardOrderView*>(scope))
        wire(view);
    for (StandardOrderView* view : scope->findChildren<StandardOrderView*>())
        wire(view);
    // Grids nested inside an order view are found here too and get their own hooks after the
    // view's. Setting hooks replaces the view's earlier choice for them, so the order of these
    // loops matters if the two sets ever differ.
    for (ProductGrid* grid : scope->findChildren<ProductGrid*>())
        wire(grid);
    for (CartPanel* panel : scope->findChildren<CartPanel*>())
        wire(panel);
}

} // namespace SalesScreenPanes
