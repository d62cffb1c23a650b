/*
 * Turns the choices held by the refund dialog's state into a stored refund and carries out what
 * depends on it. The selection first becomes refund lines with their stock and supplier choices,
 * then one database call writes the refund. Voucher, exchange settlement and audit entries come
 * after that write, because they use the reference or id it returns. The hand-over to the master
 * till or the ERP push closes the sequence. The check for a refused method is not part of posting,
 * so the caller has to ask for it first.
 */
#include "views/refund/refund_posting.h"

#include "utils/money.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <QTimer>
#include <QVariantMap>

#include "core/database/audit_log_options.h"
#include "core/database/pos_database.h"
#include "core/database/sales_store.h"
#include "core/network/lan_mesh_service.h"
#include "core/network/lane_master_calls.h"
#include "core/sync/dolibarr_sync_service.h"
#include "core/utils/exception_text.h"
#include "utils/log.h"
#include "views/refund/refund_dialog_state.h"

namespace {

// The serials of the units given back: a unit's IMEI left "sold" could never be sold again. The
// units already refunded took the first serials of the line, these take the next ones; a line
// with fewer serials than units gives its first one, as a single serial always did.
QStringList returnedSerials(const CartItem& sold, double alreadyRefunded, double quantity)
{
    const QStringList serials = sold.effectiveSerialNumbers();
    if (serials.isEmpty())
        return {};
    // Serials are handed out in line order: with five serials, two units already refunded and two
    // coming back, the third and fourth are returned. A negative count is taken as zero.
    const qsizetype from = qsizetype(std::llround(std::max(0.0, alreadyRefunded)));
    // The tolerance keeps floating-point noise just above a whole number from taking one serial
    // more; a larger part of a unit takes a whole serial, and at least one is asked for.
    const qsizetype units = std::max<qsizetype>(1, qsizetype(std::ceil(quantity - Money::kTolerance)));
    // With one serial on a line of three units, the second return starts at 1, past the end, and
    // gets that same serial again.
    if (from >= serials.size())
        return { serials.first() };
    // mid() stops at the end of the list, so two units asked from the third of three serials give
    // just one.
    return serials.mid(from, units);
}

} // namespace

RefundPosting::Built RefundPosting::build(const RefundDialogState& state)
{
    Built built;
    const std::optional<SaleOrder>& order = state.selectedOrder();
    // Without a ticket the result holds no lines; post() rules this case out before it builds.
    if (!order)
        return built;
    for (int i = 0; i < order->items.size(); ++i) {
        const double qty = state.returnQty(i);
        if (qty <= 0)
            continue;
        const CartItem& sold = order->items.at(i);
        // The refund line carries the discounted unit price of the sold line as its own price, so
        // a later change of the product's price does not alter what is given back.
        const double unit = sold.unitPriceDiscountedTtc();
        CartItem::Init init;
        init.customUnitPriceTtc = unit;
        init.vatRateOverride = sold.vatRateOverride;
        init.serialNumbers = returnedSerials(sold, state.alreadyRefunded(i), qty);
        init.variantId = sold.variantId;
        init.variantLabel = sold.variantLabel;
        init.lotId = sold.lotId;
        init.lotNumber = sold.lotNumber;
        init.note = (state.isExchangeMode() ? QStringLiteral("ÉCHANGE DIRECT : ") : QStringLiteral("RETOUR SAV : ")) + state.returnReason();
        const int k = int(built.lines.size());
        built.lines << CartItem(sold.product, qty, init);
        built.receiptLines << QVariantMap { { QStringLiteral("label"), sold.product.label }, { QStringLiteral("quantity"), qty },
            { QStringLiteral("price"), unit } };

        const bool restock = state.restockOf(i);
        const std::optional<Supplier> supplier = state.supplierOf(i);
        // A supplier picked in the dialog wins over the product's own. Id and name follow the same
        // test, so they come from the same source; both can be empty.
        const std::optional<qint64> supplierId = supplier ? std::optional<qint64>(supplier->id) : sold.product.supplierId;
        const std::optional<QString> supplierName = supplier ? std::optional<QString>(supplier->name) : sold.product.supplierName;
        built.choices.restockByLine.insert(k, restock);
        // Two returned lines of the same product share this key; only the by-line maps tell them
        // apart.
        built.choices.restockByProduct.insert(sold.product.id, restock);
        built.choices.supplierIdByLine.insert(k, supplierId);
        built.choices.supplierIdByProduct.insert(sold.product.id, supplierId);
        built.choices.supplierNameByLine.insert(k, supplierName);
        built.choices.supplierNameByProduct.insert(sold.product.id, supplierName);
    }
    built.choices.refuseBeyondSold = true;
    return built;
}

std::optional<QString> RefundPosting::refusal(const RefundDialogState& state)
{
    // The customer account takes back only what a credit sale left owing: for any other ticket
    // it would pay the customer nothing while reading as refunded.
    if (state.refundMethod() != QLatin1String("credit"))
        return std::nullopt;
    // Only money owed to the customer matters here: 50 returned against 30 of replacement gives
    // -20 and is refused, while an even exchange or one where the customer pays extra passes.
    if (state.isExchangeMode()) {
        // A difference owed to the customer must go somewhere.
        if (state.exchangeNetDifference() < -Money::kTolerance)
            return QStringLiteral("Le reliquat d'un échange ne peut pas être porté au compte client : choisissez Espèces, Bon d'Avoir ou Re-crédit CB / TPE.");
        return std::nullopt;
    }
    const SaleOrder* ticket = state.selectedOrder() ? &*state.selectedOrder() : nullptr;
    // Credit needs a known customer and a ticket with a credit part: a ticket of 100 paid by card
    // with 40 left on credit passes, the same ticket without the 40 does not. With no ticket
    // selected nothing is refused here.
    if (ticket && (ticket->customerId <= 0 || (ticket->paymentMethod != PaymentMethodType::credit && !Money::isPositive(ticket->creditAmount))))
        return QStringLiteral("Ce ticket n'a pas été payé à crédit : choisissez Espèces, Bon d'Avoir ou Re-crédit CB / TPE.");
    return std::nullopt;
}

void RefundPosting::followUp(Outcome& outcome, const QString& failure, const std::function<void()>& step)
{
    // The step runs at once, before this returns, which is why callers can capture their locals by
    // reference. Only exceptions derived from std::exception are held back; what the step did
    // before throwing is not undone.
    try {
        step();
    } catch (const std::exception& error) {
        const QString reason = exceptionText(error);
        kWarning("RefundDialog") << "follow-up of the stored refund failed:" << failure << reason;
        outcome.followUpFailures << failure + QStringLiteral(" (") + reason + u')';
    }
}

RefundPosting::Outcome RefundPosting::post(const RefundDialogState& state, const Services& services)
{
    // Thrown before anything is written; the references taken below rely on both being present.
    if (!services.database || !state.selectedOrder())
        throw std::logic_error("refund posting without database or ticket");
    PosDatabase& db = *services.database;
    const SaleOrder& ticket = *state.selectedOrder();
    const double total = state.totalRefundAmount();
    const bool exchange = state.isExchangeMode();
    // An exchange is stored under its own method; the refund method of the dialog then only says
    // how a remainder is paid out.
    const QString method = exchange ? QStringLiteral("exchange") : state.refundMethod();
    const QString reason = exchange ? QStringLiteral("Échange direct (") + state.returnReason() + QLatin1Char(')') : state.returnReason();
    const QString who = services.operatorName;
    Built built = build(state);
    // Must be set before the write below, which stores the replacement sale together with the
    // refund.
    if (exchange)
        built.choices.exchangeSale = exchangeSale(state, who);

    Outcome outcome;
    // Deliberately outside followUp(): if this throws, there is no refund, and none of the later
    // steps may run.
    outcome.refund = db.sales().createRefundSale(ticket, built.lines, total, reason, method, who, state.restockToStock(), built.choices);
    if (exchange) {
        outcome.exchangeSale = *built.choices.exchangeSale;
        // The refund's reference is known only after the write, so it is put on the returned copy
        // of the sale here.
        outcome.exchangeSale->voucherCode = outcome.refund.localRef;
    }

    if (exchange) {
        postExchange(state, services, outcome);
    } else if (method == QLatin1String("voucher")) {
        // The refund is stored from here: a voucher that cannot be issued is told, since the
        // refund said failed would leave the customer with neither and could not be posted again.
        followUp(outcome, QStringLiteral("bon d'avoir non émis"), [&] {
            outcome.voucher = db.sales().createStoreVoucher(total, who, ticket.customerId,
                ticket.customerName.isEmpty() ? std::nullopt : std::optional<QString>(ticket.customerName),
                QStringLiteral("Bon d'avoir retour ") + ticket.localRef + QStringLiteral(" (") + reason + QLatin1Char(')'), ticket.localRef);
        });
        if (outcome.voucher) {
            // Linking is a step of its own: if it fails, the voucher still exists and the cashier
            // is told its code.
            const QString code = outcome.voucher->code;
            followUp(outcome, QStringLiteral("bon d'avoir ") + code + QStringLiteral(" émis mais non rattaché à l'avoir"),
                [&] {
                    db.sales().linkRefundVoucher(outcome.refund.id, code);
                    // Reached only when the link was stored, so the refund sent to the master
                    // below carries the code only in that case.
                    outcome.refund.voucherCode = code;
                });
        }
        if (outcome.voucher)
            db.recordAudit(QStringLiteral("voucher_issue"),
                QStringLiteral("Bon d'avoir magasin ") + outcome.voucher->code + QStringLiteral(" émis suite retour ") + ticket.localRef, who,
                { .amount = outcome.voucher->original_amount, .entityId = outcome.voucher->code, .entityType = QStringLiteral("store_voucher") });
    }
    // postExchange() writes the entry of an exchange itself; a voucher refund gets this one
    // besides its voucher entry.
    if (!exchange) {
        const QString methodText = method == QLatin1String("voucher") ? QStringLiteral("Bon d'avoir") : method;
        db.recordAudit(QStringLiteral("refund"),
            QStringLiteral("Retour ticket ") + ticket.localRef + QStringLiteral(" (") + methodText + QStringLiteral(") — ") + reason, who,
            { .amount = total, .entityId = outcome.refund.localRef, .entityType = QStringLiteral("refund") });
    }

    if (services.secondaryPos && services.mesh) {
        if (services.syncViaMaster) {
            const LaneMasterCalls::RefundSubmission answer = LaneMasterCalls::submitRefundToMaster(*services.mesh, db, outcome.refund, ticket.localRef);
            // Being offline is not a refusal: the outcome then carries no message, and the refund
            // stays stored here.
            if (!answer.success && !answer.offline)
                outcome.masterRefusal = answer.error.value_or(QStringLiteral("Remboursement refusé par la Caisse Principale."));
            return outcome;
        }
        // Not waited for: the ticket came from the master, but this till does not sync through it.
        if (state.fromRemoteHub()) {
            LanMeshService* mesh = services.mesh;
            // Runs once the event loop is back in control, and not at all if the mesh service is
            // gone by then. Refund and reference are copied because the outcome and the dialog's
            // ticket may no longer exist; the database is held by reference and must still be
            // there.
            QTimer::singleShot(0, mesh, [mesh, &db, refund = outcome.refund, ref = ticket.localRef] {
                (void)LaneMasterCalls::submitRefundToMaster(*mesh, db, refund, ref);
            });
        }
    }
    // A secondary till that syncs through the master leaves the ERP to it, even when it has no
    // mesh service and skipped the block above.
    if (!(services.secondaryPos && services.syncViaMaster) && services.erp)
        (void)services.erp->pushPendingSalesAsync();
    return outcome;
}
