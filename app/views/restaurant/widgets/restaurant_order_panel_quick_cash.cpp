// One-click cash: the whole balance of the active check settled in cash for exactly what is
// due, without the payment dialog, followed by the same steps as a cash payment of the dialog.

#include "views/restaurant/widgets/restaurant_order_panel.h"

#include <algorithm>
#include <exception>

#include <QEventLoop>
#include <QPointer>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/hardware/customer_display_service.h"
#include "core/hardware/hospitality_tokens.h"
#include "core/services/sound_service.h"
#include "providers/auth_provider.h"
#include "providers/cart_provider.h"
#include "providers/catalog_provider.h"
#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"
#include "providers/shift_provider.h"
#include "utils/log.h"
#include "utils/money.h"
#include "utils/rounding.h"
#include "views/restaurant/billiard_time_on_check.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/shifts/shift_dialog.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/payment/receipt_preview_dialog.h"
#include "views/widgets/payment_dialog.h"
#include "views/widgets/scan_phone_imei_dialog.h"

using namespace CartViews;

namespace {

std::optional<QString> nonBlank(const std::optional<QString>& text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

// Opens the shift dialog on its summary and waits for it; true when a shift is open after it.
bool openShiftFirst(QWidget* context, ShiftProvider& shift)
{
    QEventLoop loop;
    ShiftDialog* dialog = ShiftDialog::openFor(context, 0, false, [&loop](const QString&) { loop.quit(); });
    QObject::connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    if (!shift.hasActiveShift())
        shift.loadActiveShift();
    return shift.hasActiveShift();
}

// The lines the kitchen has not had yet, each with its unsent quantity; held lines included,
// products that skip the kitchen left out.
QList<CartItem> unsentKitchenLines(const QList<CartItem>& lines)
{
    QList<CartItem> unsent;
    for (const CartItem& line : lines) {
        const double left = std::clamp(line.quantity - line.sentToKitchenQty, 0.0, std::max(0.0, line.quantity));
        if (left > 1e-6 && !HospitalityTokens::shouldSkipKitchenForProduct(line.product)) {
            CartItem copy = line;
            copy.quantity = left;
            unsent.append(copy);
        }
    }
    return unsent;
}

} // namespace

void RestaurantOrderPanel::_handleQuickBarCashCheckout()
{
    RootHolders* found = RootHolders::of(this);
    if (_quickCashBusy || !_cart || !found)
        return;
    // No sale may begin while the previous one's follow-ups run with the till's lock due.
    if (PaymentDialog::refuseWhileLockDue(this))
        return;
    // A game still running on the table is part of what is due, as the payment dialog's
    // checkout counts it.
    putBilliardTimeOnActiveCheck(*found);
    if (_cart->activeTab().items.isEmpty())
        return;
    QPointer<RestaurantOrderPanel> self(this);
    // The checks before the sale are questions: the check they were asked for must still be the
    // one in front when they are answered (another station may pay or merge it meanwhile).
    const QString ticket = _cart->activeTab().id;
    ShiftProvider& shift = found->shift();
    if (!shift.hasActiveShift()) {
        const bool open = openShiftFirst(this, shift);
        if (!self || !stillShown() || !open || !sameTicketAfterDialog(this, *_cart, ticket))
            return;
    }
    const QList<CartItem> pending = _cart->pendingPhoneItemsWithoutImei();
    if (!pending.isEmpty()
        && (!ScanPhoneImeiDialog::showList(this, *_cart, pending) || !self || !stillShown() || !sameTicketAfterDialog(this, *_cart, ticket)))
        return;

    _quickCashBusy = true;
    refreshBottom(_cart->activeTab());
    // Cleared on every way out, a thrown one too, unless the panel went meanwhile.
    struct Release {
        QPointer<RestaurantOrderPanel> panel;
        ~Release()
        {
            if (!panel)
                return;
            panel->_quickCashBusy = false;
            panel->refresh();
        }
    } release {self};

    // Taken before the write, which closes the check; only guarded pointers and copies, since
    // the waits below (printer, preview) may take the panel away.
    const QPointer<RootHolders> holders(found);
    const QPointer<QWidget> root(window());
    const QPointer<AuthProvider> auth(AuthProvider::of(this));
    CartProvider& cart = *_cart;
    SettingsProvider& settings = found->settings();
    const OrderTab tab = cart.activeTab();
    const double amountDue = Rounding::cents(cart.amountDueTtc());
    const Customer customer = tab.selectedCustomer;
    const bool walkIn = settings.isCustomerPassager(customer.id, customer.name);
    const QList<CartItem> lines = cart.items();
    const QList<CartItem> kitchenLines = unsentKitchenLines(lines);
    const std::optional<QString> tableId = nonBlank(tab.tableId);

    try {
        CheckoutRequest request;
        request.method = PaymentMethodType::cash;
        request.amountPaid = amountDue;
        request.cashAmount = amountDue;
        request.changeGiven = 0;
        request.deliveryAddress = tab.deliveryAddress;
        request.deliveryDriver = tab.deliveryDriver;
        request.deliveryPhone = tab.deliveryPhone;
        request.deliverySource = tab.deliverySource;
        // The fee the amount due counts: a check taken off delivery keeps its fee but owes none.
        if (tab.effectiveDeliveryFee() > Money::kTolerance)
            request.deliveryFee = tab.effectiveDeliveryFee();
        request.expectedTicket = cart.checkoutSnapshot();
        const SaleOrder sale = cart.completeCheckout(request);

        if (holders && holders->hasCatalog()) {
            try {
                holders->catalog().decrementStockForItems(lines);
            } catch (const std::exception& error) {
                kDebug("RestaurantOrderPanel") << QStringLiteral("Quick bar stock decrement error: ") + QString::fromUtf8(error.what());
            }
        }
        CustomerDisplayService::instance().showPaymentSummary(0, amountDue);

        PostPaymentInputs inputs;
        inputs.callNumber = tab.callNumber;
        inputs.tabId = tab.id;
        inputs.guestCount = tab.guestCount;
        inputs.serviceType = tab.serviceType;
        inputs.cart = &cart;
        inputs.customerName = customer.name;
        inputs.isWalkIn = walkIn;
        inputs.tableId = tableId;
        inputs.tableName = tableId ? nonBlank(tab.tableName) : std::nullopt;
        inputs.floorName = tableId ? nonBlank(tab.floorName) : std::nullopt;
        inputs.restaurant = holders ? &holders->restaurant() : nullptr;
        inputs.billiard = holders ? &holders->billiard() : nullptr;
        inputs.sale = sale;
        inputs.settings = &settings;
        inputs.kitchenLines = kitchenLines;
        const PostPaymentKitchenDispatchResult hospitality = PaymentDialog::dispatchPostPaymentHospitalityWorkflow(inputs);
        SoundService::instance().playSuccess();

        // Taken now: the lock is due from here to its end, and no payment may begin meanwhile.
        const PaymentDialog::LockDueScope lockDue(settings.lockAfterSale() && auth);
        PaymentDialog::ReceiptRoute route;
        route.print = settings.autoPrintReceiptAfterSale() && settings.printMode() != u"disabled";
        route.drawerKick = settings.cashDrawerEnabled() && settings.openDrawerOnCash();
        route.unavailableText = QStringLiteral("Imprimante indisponible");
        route.thrownText = std::nullopt;
        route.logComponent = "RestaurantOrderPanel";
        route.receiptErrorLog = QStringLiteral("Quick bar print error: ");
        route.slipErrorLog = QStringLiteral("Quick delivery slip print error: ");
        PaymentDialog::printReceiptOrOpenDrawer(sale, settings, route);

        if (root) {
            const std::optional<QString> kitchen = hospitality.hospitalityConfirmationMessage();
            hideNotice(root);
            if (!hospitality.unsentStations.isEmpty()) {
                // Paid, an order that never reached its station is told, not said sent.
                OrderPanelStyle::showTintedNotice(root, saleRecordedWithWarnings(sale.localRef, hospitality.unsentStations),
                                                  QColor::fromRgba(OrderPanelStyle::amber), 8000);
            } else {
                OrderPanelStyle::showTintedNotice(root,
                                                  kitchen.value_or(QStringLiteral("Encaissé Espèces 1-Clic · ") + AppTheme::formatCurrency(sale.totalTtc)
                                                                   + QStringLiteral(" (") + sale.localRef + u')'),
                                                  QColor::fromRgba(OrderPanelStyle::green), 2000);
            }
        }
        if (!settings.quickBarCashMode() && !settings.autoPrintReceiptAfterSale() && settings.displayReceiptPrintDialog() && root) {
            ReceiptPreviewDialog preview(sale, false, root);
            preview.exec();
        }
        if (settings.lockAfterSale() && auth && holders)
            PaymentDialog::lockTillAfterSale(*auth, root, holders->cart(), sale);
    } catch (const std::exception& error) {
        SoundService::instance().playError();
        if (self)
            OrderPanelStyle::showTintedNotice(this, QStringLiteral("Erreur encaissement rapide : ") + QString::fromUtf8(error.what()),
                                              QColor::fromRgba(OrderPanelStyle::red), 4000);
    }
}
