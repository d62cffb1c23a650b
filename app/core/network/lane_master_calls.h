#pragma once

#include <QHash>
#include <QList>
#include <QVariantMap>
#include <QString>

#include <optional>
#include <utility>

#include "models/sale_order.h"
#include "app/models/shift.h"

class LanMeshService;
class PosDatabase;

// What a secondary till asks of the master about its sales, vouchers and loyalty points.
// Each call waits (with a local event loop) at most the service's request timeout; without an
// answer it gives the offline result. Called on the service's thread.
namespace LaneMasterCalls {

// Hands one sale (still "pending_master" on the till) to the master; true when the master
// stored it or already had it, the sale then marked handed over.
bool submitSaleToMaster(LanMeshService& mesh, PosDatabase& database, const SaleOrder& sale, const std::optional<Shift>& shift);

struct RemoteSaleLookup {
    QHash<qint64, double> refundedQtyByProduct;
    // By sold line (RefundLines::keyOf); empty from a master that does not tell.
    QHash<QString, double> refundedQtyByLine;
    SaleOrder sale;
};
std::optional<RemoteSaleLookup> lookupRemoteSaleByRef(LanMeshService& mesh, const QString& ref);

struct VoucherRedemption {
    std::optional<QString> error;
    bool offline = false;
    double remaining = 0;
    bool success = false;
};
VoucherRedemption redeemVoucherOnMaster(LanMeshService& mesh, const QString& code, const QString& saleId, double amount);

struct LoyaltyTransaction {
    std::optional<double> balanceAfter;
    std::optional<QString> error;
    bool offline = false;
    bool success = false;
};
LoyaltyTransaction transactLoyaltyOnMaster(LanMeshService& mesh, const QString& cashierName, qint64 customerId, const QString& notes,
    const QString& saleId, const QString& saleRef, double amountEquivalent, double pointsDelta, const QString& type);

// ----- vouchers, cash sessions, shared parked tickets and refunds -----------------------------
// Each call is one attempt; an unreachable master gives the offline result, never a throw.

struct VoucherValidation {
    std::optional<QString> error;
    bool offline = false;
    bool valid = false;
    std::optional<QVariantMap> voucher;
};
VoucherValidation validateVoucherOnMaster(LanMeshService& mesh, const QString& code);

// Reports the till's cash session (with its count of sales still waiting for the master); false
// at once on a station that runs the master server.
bool syncLocalShiftToMaster(LanMeshService& mesh, PosDatabase& database, const Shift& shift);

// The master's shared parked tickets, newest first; empty when it cannot be asked.
QList<QVariantMap> fetchSharedParkedOrders(LanMeshService& mesh);
bool pushSharedParkedOrder(LanMeshService& mesh, const QVariantMap& parkedOrder);
// The row, taken from the master for this till alone; none when another till took it first.
std::optional<QVariantMap> claimSharedParkedOrder(LanMeshService& mesh, const QString& id);
// Whether the master still held the ticket and deleted it; none when it cannot be asked.
std::optional<bool> deleteSharedParkedOrder(LanMeshService& mesh, const QString& id);

struct RefundSubmission {
    std::optional<QString> error;
    bool offline = false;
    bool success = false;
};
// Hands a refund written on the till to the master, under the refund's id as key; a refund the
// master took is marked handed over.
RefundSubmission submitRefundToMaster(LanMeshService& mesh, PosDatabase& database, const SaleOrder& refundSale, const QString& refundedTicketRef);

} // namespace LaneMasterCalls
