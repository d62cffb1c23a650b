#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

#include "app/models/store_voucher.h"
#include "core/database/refund_request.h"
#include "models/cart_item.h"
#include "models/sale_order.h"

class DolibarrSyncService;
class LanMeshService;
class PosDatabase;
class RefundDialogState;

// The write of a plain return chosen in the refund dialog: the refund ticket with its returns,
// stock and shift effects (the database refuses more than is left of the ticket), the store
// voucher, the audit entries, the hand-over to the master or the push to the ERP. Database
// errors reach the caller as exceptions; a refusal by the master comes back in the outcome.
// UI thread (the master call waits on a local event loop).
class RefundPosting {
public:
    struct Services {
        PosDatabase* database = nullptr;
        LanMeshService* mesh = nullptr;     // none: no store network
        DolibarrSyncService* erp = nullptr; // none: nothing pushed
        bool secondaryPos = false;
        bool syncViaMaster = false;
        QString operatorName;
    };

    struct Built {
        QList<CartItem> lines;
        QVariantList receiptLines;
        RefundChoices choices;
    };

    struct Outcome {
        SaleOrder refund;
        // The sale of the replacement articles of a direct exchange.
        std::optional<SaleOrder> exchangeSale;
        std::optional<StoreVoucher> voucher;
        // The master refused the refund (it stays written here): its message.
        std::optional<QString> masterRefusal;
        // What the follow-ups of the stored refund could not do, one line each for the cashier
        // ("bon d'avoir non émis (…)"): the refund stands, and is not posted again.
        QStringList followUpFailures;
    };

    // The refund lines, receipt lines and per-line choices of the selection, in ticket order.
    static Built build(const RefundDialogState& state);
    static Outcome post(const RefundDialogState& state, const Services& services);
    // Runs a follow-up of the stored refund: a failure is logged and told in the outcome as
    // `failure` with its reason, instead of failing the refund.
    static void followUp(Outcome& outcome, const QString& failure, const std::function<void()>& step);

    // The sale of the replacement articles, paid by the returned ones and the difference.
    static SaleOrder exchangeSale(const RefundDialogState& state, const QString& operatorName);
    // Why the return cannot be posted as chosen, before anything is written; none when it can.
    static std::optional<QString> refusal(const RefundDialogState& state);

private:
    // The settlement of the difference and the exchange's audit entry; the exchange sale was
    // written with the credit note.
    static void postExchange(const RefundDialogState& state, const Services& services, Outcome& outcome);
};
