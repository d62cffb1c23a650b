#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <stdexcept>

#include "utils/money.h"

// The optional arguments of a sale write: lot and stock guards, loyalty points and the store
// voucher used as tender. Defaults: nothing of the kind.
struct SaleWriteOptions {
    bool allowExpiredLots = false;
    // A copy of a sale another station already made (the phone left with its customer): a
    // serial this file holds as sold is logged and left to its earlier sale, never a refusal
    // that would keep the copy, and every later sale of that station, out of this file.
    bool madeElsewhere = false;
    // Empty: the setting "pos_prevent_negative_inv", read when the write starts.
    std::optional<bool> enforcePositiveStock;
    std::optional<qint64> loyaltyCustomerId;
    double loyaltyPointsToRedeem = 0;
    double loyaltyDiscountAmount = 0;
    double loyaltyPointsToEarn = 0;
    double loyaltyPointValue = 0;
    std::optional<QString> redeemVoucherCode;
    double redeemVoucherAmount = 0;
    // This file decides for the voucher and the points (a lone till, or the master, whose other
    // tills spend them here meanwhile): a voucher no longer holding the amount, or points no
    // longer there, refuse the whole sale with VoucherOrPointsGoneError instead of recording as
    // paid what was not taken. Off for a copy of a sale made elsewhere.
    bool refuseShortVoucherOrPoints = false;
    // The open tab this sale pays, settled in the sale's own transaction: a crash right after the
    // write never brings back a tab, or a balance, that is already paid. Applied only when the
    // sale is new. closeOpenTabId / closeOpenTableId delete the tab's row (by id, and every row of
    // that table); openTabRowUpdate rewrites the paid amount and lines of a tab that stays open.
    std::optional<QString> closeOpenTabId;
    std::optional<QString> closeOpenTableId;
    struct OpenTabRowUpdate {
        QString tabId;
        double paidPartialAmount = 0;
        QString itemsJson;
    };
    std::optional<OpenTabRowUpdate> openTabRowUpdate;
    // The billiard games whose time lines this sale pays, ended in the sale's own transaction: a
    // till stopping, or a write refused, before the payment's follow-up ends them would leave them
    // running on a paid table, their time put on its next check and paid again. The follow-up
    // still writes each game's end as the checkout reckoned it. A game no longer running is left.
    struct PaidGame {
        QString sessionId;
        double amount = 0;
    };
    QList<PaidGame> paidGames;
    // The version of the paid table check's row as this station last saw it. A row that has moved
    // on since (another station changed the check) refuses the sale with OpenTabChangedError:
    // settling it would drop, or rewrite, lines the cashier has not seen.
    std::optional<qint64> expectedOpenTabVersion;
    // The till's own sale: a customer still under the temporary id of an offline creation, whose
    // row this file renamed to the ERP's meanwhile, refuses the sale with CustomerIdChangedError (booked
    // under the old id, its credit would lower no balance and its invoice reach no third party).
    bool refuseRenamedTemporaryCustomer = false;

    bool usesVoucher() const
    {
        return redeemVoucherCode && !redeemVoucherCode->trimmed().isEmpty() && Money::isPositive(redeemVoucherAmount);
    }
    bool touchesLoyalty() const
    {
        return loyaltyCustomerId && *loyaltyCustomerId > 0 && (Money::isPositive(loyaltyPointsToRedeem) || Money::isPositive(loyaltyPointsToEarn));
    }
};

// The voucher or the points a sale counts on were spent elsewhere since they were read.
class VoucherOrPointsGoneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The shared check a sale pays was changed on another station after this station last read it.
class OpenTabChangedError : public std::runtime_error {
public:
    OpenTabChangedError()
        : std::runtime_error("La commande de cette table a été modifiée sur un autre poste : vérifiez-la avant d'encaisser.")
    {
    }
    explicit OpenTabChangedError(const std::string& message)
        : std::runtime_error(message)
    {
    }
};

// The shared check this station last read at a stored version is no longer stored: another
// station paid or deleted it.
class OpenTabGoneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The ticket's customer was given another id (the ERP's) after the ticket read it.
class CustomerIdChangedError : public std::runtime_error {
public:
    CustomerIdChangedError()
        : std::runtime_error("La fiche du client vient d'être mise à jour par le serveur : vérifiez le client du ticket puis encaissez à nouveau.")
    {
    }
};

// What the body of a sale write did. A sale whose id is already stored is not written again:
// its effects were applied when it was first stored.
struct SaleInsertOutcome {
    bool stored = false;        // false: the id was already stored, nothing was written
    bool shiftAttached = false; // the sale was attached to the open shift and its totals moved
    bool openTabsChanged = false; // an open-tab row was deleted or rewritten with the sale
};

// What storing a ticket of another station did: whether it was new, and the stock changes to
// broadcast (product_id, ref, delta_qty, stock_reel, warehouse_id per product).
struct RemoteSaleResult {
    bool inserted = false;
    QList<QVariantMap> stockDeltas;
};
