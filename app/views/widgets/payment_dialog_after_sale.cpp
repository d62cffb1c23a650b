// What follows a written sale: catalogue stock, voucher audit, customer display, restaurant
// follow-up, receipt (or the retry queue), drawer, confirmation and lock. The sale already
// stands, so nothing here may undo it: every trouble becomes a warning on the window below.

#include "views/widgets/payment_dialog.h"

#include <exception>


#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "core/hardware/customer_display_service.h"
#include "core/hardware/print_queue_service.h"
#include "core/hardware/printer_service.h"
#include "core/database/audit_log_options.h"
#include "core/services/sound_service.h"
#include "providers/auth_provider.h"
#include "providers/cart_provider.h"
#include "providers/catalog_provider.h"
#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"
#include "providers/shift_provider.h"
#include "utils/log.h"
#include "utils/money.h"
#include "views/auth/lock_screen_dialog.h"
#include "views/widgets/payment/checkout_capture.h"
#include "views/widgets/payment/checkout_tender.h"
#include "views/widgets/payment/payment_notice.h"
#include "views/widgets/payment/receipt_preview_dialog.h"
#include "core/utils/future_wait.h"

namespace {

// The printer's own answer wins because it names where the job really went. A missing or blank
// destination, such as "  ", falls back to the printer chosen in the settings, so the retry queue
// gets a target either way.
QString targetOf(const PrinterResult& result, const SettingsProvider& settings)
{
    if (result.destination && !result.destination->trimmed().isEmpty())
        return result.destination->trimmed();
    return PaymentDialog::resolvePrinterTarget(settings);
}

// A count rather than a flag, since the follow-ups of two sales can overlap while one of them
// waits on the event loop. With two scopes due it stands at 2, and the first to end leaves 1, so
// the lock is still reported as due.
int g_lockDueAfterSale = 0;

} // namespace

// The answer is kept in `_due` so that the destructor takes back exactly what was added here, even
// if the lock setting changes while the follow-ups run.
PaymentDialog::LockDueScope::LockDueScope(bool due) : _due(due)
{
    if (_due)
        ++g_lockDueAfterSale;
}

PaymentDialog::LockDueScope::~LockDueScope()
{
    if (_due)
        --g_lockDueAfterSale;
}

// The type is tested before its detail, and a network or system printer with a blank detail
// matches no later test. Type "network" with an IP of spaces, for example, passes over the system
// and USB cases and ends at the generic name.
QString PaymentDialog::resolvePrinterTarget(const SettingsProvider& settings)
{
    if (settings.printerType() == u"network" && !settings.printerIp().trimmed().isEmpty())
        return settings.printerIp().trimmed() + u':' + QString::number(settings.printerPort());
    if (settings.printerType() == u"system" && !settings.selectedSystemPrinter().trimmed().isEmpty())
        return settings.selectedSystemPrinter().trimmed();
    if (settings.printerType() == u"usb")
        return QStringLiteral("USB");
    return QStringLiteral("Imprimante Principale");
}

PaymentDialog::PrintOutcome PaymentDialog::printReceiptOrOpenDrawer(const SaleOrder& sale, const SettingsProvider& settings, const ReceiptRoute& route)
{
    PrinterService& printer = PrinterService::instance();
    PrintOutcome outcome;
    // With nothing to print there is nothing to fail, so both the queued and the lost flags stay
    // false, and a delivery's slip is left out too.
    if (!route.print) {
        if (route.drawerKick)
            printer.openCashDrawer();
        return outcome;
    }
    const PaperSizeWidth width = settings.printerWidth();
    // A failed document is kept only with bytes to print again: a job without them, or one the
    // queue's file refused, would be announced as waiting and never come out.
    const auto keep = [&](const std::function<QByteArray()>& build, const QString& jobType, const QString& error, const QString& target) {
        try {
            // Bytes are built only after a print has failed, so a successful print never pays for
            // this second rendering.
            const QByteArray bytes = build();
            if (bytes.isEmpty()) {
                kWarning(route.logComponent) << "No bytes built for the failed" << jobType << "print of" << sale.localRef;
                return false;
            }
            PrintQueueService::instance().enqueueFailedJob(bytes, jobType, error, sale.localRef, target);
            return true;
        } catch (const std::exception& failure) {
            kWarning(route.logComponent) << "Failed to enqueue" << jobType << "print job:" << failure.what();
        }
        return false;
    };
    // The drawer kick is not passed on here: it belongs to the first print attempt, and a reprint
    // from the queue is asked for without it.
    const auto receiptBytes = [&] { return waitForFuture(printer.generateReceiptBytes(sale, width, false)); };
    try {
        // Two kinds of failure are told apart. A result without success carries its own reason and
        // perhaps a destination; an exception carries neither a result nor a target, so the
        // handler below takes the target from the settings.
        const PrinterResult result = waitForFuture(printer.printReceipt(sale, width, false, route.drawerKick));
        if (!result.success) {
            outcome.receiptQueued = keep(receiptBytes, QStringLiteral("receipt"), result.errorMessage.value_or(route.unavailableText), targetOf(result, settings));
            outcome.receiptLost = !outcome.receiptQueued;
        }
    } catch (const std::exception& error) {
        kWarning(route.logComponent) << route.receiptErrorLog + QString::fromUtf8(error.what());
        // Without `thrownText` both receipt flags stay false, so the caller learns of the thrown
        // print from the log alone.
        if (route.thrownText) {
            outcome.receiptQueued = keep(receiptBytes, QStringLiteral("receipt"), *route.thrownText + QString::fromUtf8(error.what()),
                                         resolvePrinterTarget(settings));
            outcome.receiptLost = !outcome.receiptQueued;
        }
    }
    // Tried whatever became of the receipt, so one sale can return with its receipt queued and its
    // slip printed, or the other way round.
    if (sale.orderType && *sale.orderType == u"delivery") {
        try {
            const PrinterResult slip = waitForFuture(printer.printDeliverySlip(sale, width));
            if (!slip.success) {
                outcome.slipQueued = keep([&] { return waitForFuture(printer.generateDeliverySlipBytes(sale, width)); }, QStringLiteral("delivery"),
                                          slip.errorMessage.value_or(QStringLiteral("Échec impression bon de livraison")), targetOf(slip, settings));
                outcome.slipLost = !outcome.slipQueued;
            }
        } catch (const std::exception& error) {
            kWarning(route.logComponent) << route.slipErrorLog + QString::fromUtf8(error.what());
            // Unlike a receipt, a slip print that throws is not offered to the queue, so it counts
            // as lost at once.
            outcome.slipLost = true;
        }
    }
    return outcome;
}

void PaymentDialog::lockTillAfterSale(AuthProvider& auth, QWidget* root, CartProvider& cart, const SaleOrder& sale)
{
    // Locking comes first and does not depend on the window: with `root` null or hidden the till
    // is still locked, only without a lock screen being shown from here.
    auth.lock();
    if (root && root->isVisible()) {
        // The callback runs when someone unlocks, by which time the cart may be gone; the guard
        // then turns it into a no-op.
        QPointer<CartProvider> cartGuard(&cart);
        LockScreenDialog::show(root, sale.cashierName, [cartGuard](const QString& name) {
            if (cartGuard)
                cartGuard->setCashierName(name);
        });
    }
}

bool PaymentDialog::lockDueAfterSale()
{
    return g_lockDueAfterSale > 0;
}

// Runs the follow-ups in a fixed order: stock, shift, voucher audit, customer display, kitchen,
// printing, notices, then the lock. Everything about the ticket is read from the capture `c` and
// not from the cart, which may have moved on to another ticket by now.
void PaymentDialog::runAfterSale(const CheckoutCapture& c, const SaleOrder& sale)
{
    RootHolders* holders = c.holders.data();
    if (!holders)
        return;
    SettingsProvider& settings = holders->settings();
    // Lives until the function returns, so payments are refused through the printing, the preview
    // and the locking itself, and the count is also released when an exception leaves the
    // function.
    const LockDueScope lockDue(settings.lockAfterSale() && c.auth);
    CartProvider& cart = holders->cart();
    QStringList warnings;
    // Each follow-up gets its own try block, so one that throws adds its text to `warnings` and
    // the next still runs. A stock update that fails, for instance, does not keep the kitchen from
    // getting its order.
    const auto step = [&](const char* what, const std::function<void()>& run) {
        try {
            run();
        } catch (const std::exception& error) {
            kWarning("PaymentDialog") << what << "failed after the sale was stored:" << error.what();
            warnings << QString::fromUtf8(error.what());
        }
    };

    step("catalog stock", [&] {
        if (holders->hasCatalog())
            holders->catalog().decrementStockForItems(c.lines);
    });
    step("shift reload", [&] { holders->shift().loadActiveShift(); });
    // Audited only when a voucher really paid something: an amount within the rounding tolerance,
    // or a missing or empty code, leaves no entry.
    if (c.tender.voucherAmount > Money::kTolerance && c.tender.voucherCode && !c.tender.voucherCode->isEmpty()) {
        const std::optional<PosUser> user = c.auth ? c.auth->currentUser() : std::nullopt;
        AuditLogOptions options;
        options.amount = c.tender.voucherAmount;
        options.entityType = QStringLiteral("store_voucher");
        options.entityId = *c.tender.voucherCode;
        options.userRole = user ? user->role : QStringLiteral("cashier");
        holders->database().recordAudit(QStringLiteral("voucher_redeem"),
                          QStringLiteral("Utilisation bon d'avoir ") + *c.tender.voucherCode + QStringLiteral(" (") + PaymentUi::money(c.tender.voucherAmount)
                              + QStringLiteral(") sur vente ") + sale.localRef,
                          sale.cashierName, options);
    }
    step("customer display", [&] { CustomerDisplayService::instance().showPaymentSummary(c.tender.changeGiven, c.tender.amountPaid); });

    // Declared outside the step so that it outlives it. If the dispatch throws, it keeps its
    // defaults: no orders, no unsent stations, and the rest goes on with the exception's text as
    // the warning.
    PostPaymentKitchenDispatchResult hospitality;
    step("hospitality follow-up", [&] {
        PostPaymentInputs inputs;
        inputs.callNumber = c.callNumber;
        inputs.tabId = c.tabId;
        inputs.guestCount = c.guestCount;
        inputs.serviceType = c.serviceType;
        inputs.cart = &cart;
        inputs.customerName = c.customerName;
        inputs.isWalkIn = c.walkIn;
        // Floor and table names go along only with a table id, so a counter sale cannot carry the
        // name of a table it does not belong to.
        inputs.floorName = c.tableId ? c.floorName : std::nullopt;
        inputs.tableId = c.tableId;
        inputs.tableName = c.tableId ? c.tableName : std::nullopt;
        inputs.restaurant = &holders->restaurant();
        inputs.billiard = &holders->billiard();
        inputs.sale = sale;
        inputs.settings = &settings;
        inputs.kitchenLines = c.kitchenLines;
        hospitality = dispatchPostPaymentHospitalityWorkflow(inputs);
    });
    // These stations raised no exception, so their lines are added by hand to be shown with the
    // warnings of the steps.
    warnings << hospitality.unsentStations;
    SoundService::instance().playSuccess();

    // A split counts as cash only through its cash part: 20.00 in cash and 30.00 by card can open
    // the drawer, while the same 50.00 split without cash cannot.
    const bool cashSale = sale.paymentMethod == PaymentMethodType::cash || (sale.paymentMethod == PaymentMethodType::split && sale.cashAmount > Money::kTolerance);
    const bool drawer = cashSale && settings.cashDrawerEnabled() && settings.openDrawerOnCash() && c.openDrawerToggle;
    const PaperSizeWidth width = settings.printerWidth();
    const bool printing = c.printReceipt && settings.printMode() != u"disabled";
    // The other fields keep their defaults, so a receipt print that throws is queued here as well
    // as one that merely fails.
    ReceiptRoute route;
    route.print = printing;
    route.drawerKick = drawer;
    const PrintOutcome printed = printReceiptOrOpenDrawer(sale, settings, route);
    // True for a lost receipt too: both cases need the amber notice, and its text tells them apart
    // below.
    const bool queued = printed.receiptQueued || printed.receiptLost;

    // Read only after the printing, because the event loop ran meanwhile and the window may have
    // closed. Without a window the notices are skipped, but the lock below still applies.
    QWidget* root = c.root.data();
    const std::optional<QString> kitchenMessage = hospitality.hospitalityConfirmationMessage();
    // Reached only when no receipt was asked for, so nothing was printed before the preview.
    // `exec()` holds the function until the preview is closed, which keeps the lock screen from
    // coming up over it.
    if (settings.displayReceiptPrintDialog() && !c.printReceipt && root) {
        if (kitchenMessage)
            PaymentNotice::show(root, *kitchenMessage, PaymentPalette::success(), QStringLiteral("soup_kitchen"));
        ReceiptPreviewDialog preview(sale, false, root);
        preview.exec();
    } else if (root) {
        const QString ref = sale.localRef;
        // A slip that did not print is said with the ticket: the driver would leave without it.
        const QString slipTrouble = printed.slipQueued ? QStringLiteral("Bon de livraison placé en file de reprise.")
            : printed.slipLost                          ? QStringLiteral("Bon de livraison non imprimé, et il n'a pas pu être placé en file de reprise.")
                                                        : QString();
        // The first matching case wins, so one notice is shown: receipt trouble, then the kitchen
        // message, then slip trouble, then plain success.
        if (queued) {
            QString text = QStringLiteral("Vente ") + ref
                + (printed.receiptLost ? QStringLiteral(" enregistrée — Ticket non imprimé, et il n'a pas pu être placé en file de reprise.")
                                       : QStringLiteral(" enregistrée — Ticket placé en file de reprise."));
            if (printed.slipLost)
                text += u' ' + slipTrouble;
            PaymentNotice::show(root, text, PaymentPalette::amber(), QStringLiteral("print_disabled"));
        } else if (kitchenMessage) {
            PaymentNotice::show(root, *kitchenMessage, PaymentPalette::success(), QStringLiteral("soup_kitchen"));
        } else if (printing && !slipTrouble.isEmpty()) {
            PaymentNotice::show(root, QStringLiteral("Vente ") + ref + QStringLiteral(" enregistrée et ticket imprimé — ") + slipTrouble, PaymentPalette::amber(),
                                QStringLiteral("print_disabled"));
        } else if (printing) {
            const bool delivery = sale.orderType && *sale.orderType == u"delivery";
            PaymentNotice::show(root,
                                delivery ? QStringLiteral("Vente ") + ref + QStringLiteral(" enregistrée, ticket & bon de livraison imprimés !")
                                         : QStringLiteral("Vente ") + ref + QStringLiteral(" enregistrée et ticket imprimé !"),
                                PaymentPalette::success(), QStringLiteral("check_circle"));
        } else {
            // Nothing was printed in this branch, so a delivery sale gets a button to print its
            // slip, unless printing is disabled.
            const bool slipAction = settings.printMode() != u"disabled" && sale.orderType && *sale.orderType == u"delivery";
            std::function<void()> action;
            if (slipAction)
                action = [sale, width] { PrinterService::instance().printDeliverySlip(sale, width); };
            PaymentNotice::show(root, QStringLiteral("Vente ") + ref + QStringLiteral(" enregistrée avec succès !"), PaymentPalette::success(),
                                QStringLiteral("check_circle"), 4000, slipAction ? QStringLiteral("Bon Livraison") : QString(), action);
        }
    }
    // Comes in addition to the notice above, so a sale announced as successful still has its
    // failed follow-ups told.
    if (!warnings.isEmpty() && root)
        PaymentNotice::show(root, saleRecordedWithWarnings(sale.localRef, warnings), PaymentPalette::amber(), QStringLiteral("warning"), 8000);

    // Kept last so that the notices and the preview are done with before the till is locked.
    // `c.auth` is tested again because it may have gone while the follow-ups were waiting.
    if (settings.lockAfterSale() && c.auth)
        lockTillAfterSale(*c.auth, root, cart, sale);
}
