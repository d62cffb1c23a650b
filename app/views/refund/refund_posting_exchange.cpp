// A direct exchange: the sale of the replacement articles and the difference settled.

#include "views/refund/refund_posting.h"

#include <QDateTime>
#include <QUuid>

#include <algorithm>

#include "config/app_theme.h"
#include "core/database/audit_log_options.h"
#include "core/database/pos_database.h"
#include "core/database/sales_store.h"
#include "core/database/shifts_store.h"
#include "views/refund/refund_dialog_state.h"

namespace {

// Half a cent: a difference of 0.004 either way counts as even, so nothing is collected or paid
// out for it.
constexpr double kEven = 0.005;

} // namespace

// Only fills the order in memory; createRefundSale() receives it through the choices. A ticket
// must be selected. Returned goods of 50 against 80 of replacement, paid in cash, give a voucher
// part of 50 and a cash part of 30. With 30 of replacement the voucher part is 30, and the
// remaining 20 is left to postExchange().
SaleOrder RefundPosting::exchangeSale(const RefundDialogState& state, const QString& operatorName)
{
    const SaleOrder& ticket = *state.selectedOrder();
    const double replacement = state.totalReplacementAmount();
    const double refunded = state.totalRefundAmount();
    const double diff = state.exchangeNetDifference();
    const bool card = state.exchangeComplementMethod() == QLatin1String("card");
    SaleOrder sale;
    sale.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The milliseconds keep the references apart when the same ticket is exchanged more than once.
    sale.localRef = QStringLiteral("ECH-") + ticket.localRef + QLatin1Char('-') + QString::number(QDateTime::currentMSecsSinceEpoch());
    sale.createdAt = QDateTime::currentDateTime();
    sale.customerId = ticket.customerId;
    sale.customerName = ticket.customerName;
    sale.items = state.replacementItems();
    double ht = 0;
    for (const CartItem& line : sale.items)
        ht += line.totalHt();
    sale.totalHt = ht;
    // VAT is what remains of the total once the net amounts are taken off: 120 with 100 net gives
    // 20. The clamp keeps rounding from making it negative, and the inner max keeps the upper
    // bound from falling below the lower one, which std::clamp does not allow.
    sale.totalVat = std::clamp(replacement - ht, 0.0, std::max(0.0, replacement));
    sale.totalTtc = replacement;
    sale.amountPaid = replacement;
    // The difference is tested first, so the chosen complement method counts only when the
    // customer has something to pay.
    sale.paymentMethod = diff <= kEven ? PaymentMethodType::voucher : card ? PaymentMethodType::card : PaymentMethodType::cash;
    sale.cashAmount = diff > kEven && !card ? diff : 0.0;
    sale.cardAmount = diff > kEven && card ? diff : 0.0;
    // The returned goods pay for the replacement up to its price, never more.
    sale.voucherAmount = std::min(refunded, replacement);
    sale.cashierName = operatorName;
    sale.vehicleNote = QStringLiteral("Échange du ticket ") + ticket.localRef;
    sale.syncStatus = QStringLiteral("pending");
    return sale;
}

// The sign of the difference picks the path: positive is money received, negative is money owed,
// and in between only the audit entry is written. post() must have filled the exchange sale
// before.
void RefundPosting::postExchange(const RefundDialogState& state, const Services& services, Outcome& outcome)
{
    PosDatabase& db = *services.database;
    const SaleOrder& ticket = *state.selectedOrder();
    const QString& who = services.operatorName;
    const double diff = state.exchangeNetDifference();

    const SaleOrder& sale = *outcome.exchangeSale;

    // The exchange is stored from here: what follows is told when it fails, not the exchange.
    const QString drawer = QStringLiteral("différence non portée à la session de caisse");
    if (diff > kEven) {
        // Just one of the two amounts is above zero, as exchangeSale() put the whole difference on
        // cash or on card.
        followUp(outcome, drawer, [&] { db.sales().recordSaleInShift(sale.cashAmount, sale.cardAmount); });
    } else if (diff < -kEven) {
        // Made positive for the calls below: -20 becomes 20 owed. The "credit" method has no
        // branch, since refusal() turns it down for a remainder.
        const double owed = -diff;
        const QString method = state.refundMethod();
        if (method == QLatin1String("voucher")) {
            followUp(outcome, QStringLiteral("bon d'avoir non émis"), [&] {
                outcome.voucher = db.sales().createStoreVoucher(owed, who, ticket.customerId,
                    ticket.customerName.isEmpty() ? std::nullopt : std::optional<QString>(ticket.customerName),
                    QStringLiteral("Reliquat échange direct ") + ticket.localRef, ticket.localRef);
            });
            // Empty when issuing failed, so no entry names a voucher that does not exist.
            if (outcome.voucher)
                db.recordAudit(QStringLiteral("voucher_issue"),
                    QStringLiteral("Bon d'avoir ") + outcome.voucher->code + QStringLiteral(" émis sur échange direct ") + ticket.localRef, who,
                    { .amount = outcome.voucher->original_amount, .entityId = outcome.voucher->code, .entityType = QStringLiteral("store_voucher") });
        } else if (method == QLatin1String("cash")) {
            followUp(outcome, drawer, [&] {
                // Without an active shift, or with a remote one, no cash movement is written and
                // no failure is reported.
                if (const std::optional<Shift> shift = db.shifts().getActiveShift(); shift && !shift->is_remote)
                    db.shifts().addCashMovement(shift->id, QStringLiteral("out"), owed, QStringLiteral("Rendu échange ") + ticket.localRef, who);
            });
        } else if (method == QLatin1String("card")) {
            followUp(outcome, drawer, [&] { db.shifts().recordCardRefundInShift(owed); });
        }
    }
    // Written for an even exchange too. The amount keeps its sign, so -20 reads as 20 given to the
    // customer.
    db.recordAudit(QStringLiteral("refund"),
        QStringLiteral("Échange direct ") + ticket.localRef + QStringLiteral(" → ") + sale.localRef + QStringLiteral(" (Retour ")
            + AppTheme::formatCurrency(state.totalRefundAmount()) + QStringLiteral(", Remplacement ") + AppTheme::formatCurrency(state.totalReplacementAmount())
            + QStringLiteral(", Net ") + AppTheme::formatCurrency(diff) + QLatin1Char(')'),
        who, { .amount = diff, .entityId = ticket.localRef, .entityType = QStringLiteral("exchange") });
}
