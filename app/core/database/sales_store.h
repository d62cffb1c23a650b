#pragma once

#include <QHash>

#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <utility>

#include "core/database/refund_request.h"
#include "core/database/sale_write_options.h"
#include "models/cart_item.h"
#include "models/kitchen_order.h"
#include "models/product_variant.h"
#include "models/sale_order.h"
#include "app/models/store_voucher.h"

class PosDatabase;
class SqliteConnection;
namespace SaleStockJournal {
struct Entry;
}

// Tickets: the sale write with its stock, reads and synchronisation states, refunds,
// cancellation, vouchers and loyalty points, parked tickets, tickets of other stations with
// their idempotency keys, and customer credit settlement; reached through PosDatabase::sales().
class SalesStore {
public:
    SalesStore(const SalesStore&) = delete;
    SalesStore& operator=(const SalesStore&) = delete;

    // ----- sale write -----------------------------------------------------------------------------
    // Stores one sale with all its effects in one transaction, or nothing. Returns false, writing
    // nothing, when a sale with that id is already stored. Throws the refusals of
    // sale_exceptions.h (French what()) and database errors; nothing is then written.
    bool insertSaleAtomic(const SaleOrder& order, bool attachToOpenShift, const SaleWriteOptions& options = {});
    // The body of the sale write inside the caller's transaction; fires no stream.
    // `options.allowExpiredLots` and `options.enforcePositiveStock` are ignored in favour of the
    // two explicit flags.
    SaleInsertOutcome insertSaleInTxn(SqliteConnection& txn, const SaleOrder& order, bool allowExpiredLots,
        bool attachToOpenShift, bool enforcePositiveStock, const SaleWriteOptions& options = {});
    // A sale stored without a shift (exchange and kiosk tickets); see insertSaleAtomic.
    bool insertSale(const SaleOrder& order);
    // Adds cash and card takings to the active local shift, when one is open.
    void recordSaleInShift(double cashAmount, double cardAmount);

    // ----- stock of a sale --------------------------------------------------------------------
    // The combo component ids a line's note carries ("[COMBO_IDS:1,2]"), in order.
    static QList<qint64> extractComboComponentIds(const std::optional<QString>& note);
    // Each combo component of the lines with the quantity the lines take of it, in the order met.
    static QList<std::pair<qint64, double>> comboComponentTotals(const QList<CartItem>& lines);
    // Text from outside the till (a customer's note on a platform or a kiosk, a tablet's line)
    // with no component marker left in it, however it was spelled to survive one removal: the
    // sale takes stock off every article a marker names.
    static QString withoutComboComponentMarker(const QString& text);
    bool isSerialAlreadySold(const QString& serialNumber);

    // ----- reading sales and synchronisation states ------------------------------------------
    // Rows back to tickets. Only the products that the lines name are read. A row whose
    // items_json or a line of it cannot be read is returned with placeholder lines and its id
    // added to `unreadableSaleIds`; it never makes the whole read fail.
    QList<SaleOrder> parseSalesRows(const QList<QVariantMap>& rows, QStringList* unreadableSaleIds = nullptr);
    std::optional<SaleOrder> getSaleByRefOrBarcode(const QString& input);
    static bool looksLikeTicketScan(const QString& text);
    // Whether a text typed in a product search may name a ticket to refund: the shape of a scan,
    // six characters at least, and not the shape of a word that begins as a reference does
    // ("avocat", "posters"), which is a product search when no sale answers it.
    static bool mayNameATicket(const QString& typed);
    QList<SaleOrder> getRecentSales(int limit);
    // The station's own latest sales: the sales of other tills stored here (a lane's hand-over at
    // the master, a relayed sale) are not this till's last ticket. A sale without a station code
    // (an older file's, a kiosk's) counts as the station's own.
    QList<SaleOrder> getRecentSalesOfStation(const QString& stationCode, int limit);
    QList<SaleOrder> getSalesHistory();
    // The newest tickets that stand: a cancelled one keeps its row, with every effect reversed.
    QList<SaleOrder> getRecentStandingSales(int limit);
    QList<SaleOrder> searchSalesIncludingImei(const QString& query);
    QList<SaleOrder> getSalesByCustomer(qint64 customerId, const QString& customerName,
        const std::optional<QDateTime>& startDate = std::nullopt, const std::optional<QDateTime>& endDate = std::nullopt);
    // `pushed` is the ticket as the push sent it: a credit settlement taken on it since then
    // reached the ERP by neither road (the push had read its tenders, and a pending ticket's
    // settlement is not queued), so what it added is queued now against the invoice.
    void markSaleSynced(const QString& saleId, qint64 invoiceId, const QString& invoiceRef, const SaleOrder* pushed = nullptr);
    // The ERP validated the ticket's invoice (its stock moved there) while the ticket still
    // waits, for its payments: its goods are no longer counted as unknown to the ERP.
    void markSaleInvoiceValidated(const QString& saleId, qint64 invoiceId);
    // What the customer still owes on each invoice the ERP validated for a ticket whose payments
    // still wait, by the invoice's ERP id: the ERP's own figure counts those payments as unpaid.
    QHash<qint64, double> openCreditOfInvoicesAwaitingPayments();
    void recordSaleSyncError(const QString& saleId, const QString& message);
    QList<SaleOrder> getPendingSales();
    void markSaleDelegatedToMaster(const QString& saleId);
    QList<SaleOrder> getPendingMasterRelaySales();
    // A till made the master keeps the sales it held for the master it replaces: they are its
    // own to push to the ERP now (no master will ever take them).
    void takeOverPendingMasterRelaySales();

    // ----- refunds -------------------------------------------------------------------------------
    // The refund ticket "AV-" + ticket ref (then "-R2", "-R3", ...) with its return records,
    // serial states, restock, customer credit and drawer effect, in one transaction.
    SaleOrder createRefundSale(const SaleOrder& refundedOrder, const QList<CartItem>& refundItems, double refundAmount,
        const QString& reason, const QString& refundMethod, const QString& cashierName, bool restockByDefault,
        const RefundChoices& choices = {});
    QList<SaleOrder> getRefundsForOriginalRef(const QString& originalRef);

    // ----- cancellation ----------------------------------------------------------------------------
    // Cancels a ticket: its fiscal row stays, marked cancelled (cancelled_at, sync_status
    // "cancelled"), and every effect (stock, serials, combo components, credit, vouchers,
    // points, shift takings, kitchen order) is reversed in one transaction; a failure rolls all
    // of it back and reaches the caller. False when no ticket has that id or it is cancelled.
    bool deleteSale(const QString& saleId, bool restoreStock);

    // ----- store vouchers and loyalty points --------------------------------------------------
    StoreVoucher createStoreVoucher(double amount, const QString& createdBy, qint64 customerId, const std::optional<QString>& customerName,
        const QString& notes, const std::optional<QString>& sourceSaleRef);
    std::optional<StoreVoucher> getStoreVoucherByCode(const QString& code);
    // The credit note names the voucher it was paid as, so that its cancellation takes the
    // voucher back (or is refused once the voucher has paid for something).
    void linkRefundVoucher(const QString& refundId, const QString& voucherCode);
    // Read and write in one transaction.
    std::optional<StoreVoucher> redeemStoreVoucher(const QString& code, const QString& saleId, double amount);
    double adjustCustomerLoyaltyPoints(qint64 customerId, double pointsDelta, const QString& type, const std::optional<QString>& saleId,
        const std::optional<QString>& saleRef, double amountEquivalent, const QString& cashierName, const std::optional<QString>& notes);

    // ----- parked tickets ---------------------------------------------------------------------
    // With the ticket's open check (by tab id, by table id or both), the check is removed in the
    // same transaction: the ticket ends up parked or still open, never both. The removal is not
    // announced: the caller's usual delete of the check (which then finds it gone) does that.
    // With expectedOpenTabVersion, the check goes only as the caller last saw it (0: no check
    // stored): a stored check of another version, or another check on the table, throws
    // OpenTabChangedError and nothing is written; a check expected at a stored version (1 or
    // more) and no longer stored throws OpenTabGoneError, nothing written either.
    void parkOrder(const QString& id, const QString& name, qint64 customerId, const QString& customerName, const QList<CartItem>& items,
        const std::optional<QString>& note, const std::optional<QString>& stationCode = std::nullopt,
        const std::optional<QString>& stationName = std::nullopt, const std::optional<QString>& cashierName = std::nullopt,
        const std::optional<QString>& openTabId = std::nullopt, const std::optional<QString>& openTableId = std::nullopt,
        std::optional<qint64> expectedOpenTabVersion = std::nullopt);
    // Throws RecordFormatError when customer_id is present but not a number.
    void upsertParkedOrderRaw(const QVariantMap& row);
    QList<QVariantMap> getParkedOrders();
    // Every line comes back; a line whose article is gone gets a placeholder product.
    // Throws RecordFormatError when the text is not a JSON array.
    QList<CartItem> parseParkedItems(const QString& itemsJson);
    // The row taken by exactly one caller, or none.
    // A shared parked ticket is kept by the till that parked it and by the master: taking one
    // up or deleting it tells the other stations to drop their copy, unless the change came
    // from (or is announced to) the network already (`fromMesh`). The row is taken by exactly
    // one caller, or none.
    std::optional<QVariantMap> claimParkedOrder(const QString& id, bool fromMesh = false);
    // True when this file held the ticket. A ticket this till took from the master and keeps
    // until it is opened (keepClaimedParkedOrder) stays when the network says it is gone: the
    // master tells every till, this one too, that it was taken, and this copy is then the only one.
    bool deleteParkedOrder(const QString& id, bool fromMesh = false);
    // Stores the ticket the master gave up to this till, kept until it is taken up here
    // (claimParkedOrder) or deleted here.
    void keepClaimedParkedOrder(const QVariantMap& row);

    // ----- tickets of other stations and idempotency keys ------------------------------------
    // Stored once per id and per non-empty local reference, both tested inside the write
    // transaction; a refund ticket goes through the refund path (restock, no fiscal link).
    RemoteSaleResult insertRemoteSaleFromLane(const SaleOrder& order, bool pushToErp);
    // The answer is bound to the key, the calling device and the route.
    void saveIdempotentResponse(const QString& key, const QString& responseJson, const QString& deviceId, const QString& route);
    std::optional<QString> getIdempotentResponse(const QString& key, const QString& deviceId, const QString& route);

    // ----- customer credit settlement -------------------------------------------------------------
    // The journal names the operator (by default "Caisse") and the station; it is written once
    // the payment is stored, and its failure does not undo the payment.
    void settleCustomerCredit(qint64 customerId, double amount, PaymentMethodType method, const QString& reference, bool allSynced,
        const QSet<qint64>& syncedInvoiceIds, const QString& operatorName = QString(), const QString& operatorRole = QString());
    // The tender name a settlement is recorded under ("cash" for one it does not know).
    static QString normalizeSettlementTender(const QString& method);

    // ----- spending for the sales of other tills (new) -----
    // A store voucher spent for one sale of a till, at most once: the voucher is read, tested and
    // updated, and the spending recorded under (sale id, voucher), in one transaction, so a retry
    // of the same request spends nothing more and two tills never take the same balance.
    struct LaneVoucherSpend {
        enum class Outcome { spent, alreadySpentForSale, notFound, notRedeemable };
        Outcome outcome = Outcome::notFound;
        // After the spending (spent), as stored (the others).
        std::optional<StoreVoucher> voucher;
        // What was left once this sale's spending was made (spent, alreadySpentForSale).
        double remainingAfter = 0;
    };
    LaneVoucherSpend redeemStoreVoucherForLaneSale(const QString& code, const QString& saleId, double amount);
    // A loyalty movement asked by a till, once per (customer, sale id, type) when a sale id is
    // given: the balance test, the balance update and the movement row are one transaction. A
    // spending (negative delta) is refused, writing nothing, when the customer is unknown or the
    // balance is short by more than half a cent; points added to an unknown customer write
    // nothing and give a balance of 0.
    struct LaneLoyaltyMove {
        enum class Outcome { applied, alreadyApplied, customerNotFound, insufficientPoints };
        Outcome outcome = Outcome::applied;
        double balance = 0; // after the movement, or the balance that was short
    };
    LaneLoyaltyMove applyLaneLoyaltyMove(qint64 customerId, double pointsDelta, const QString& type, const std::optional<QString>& saleId,
        const std::optional<QString>& saleRef, double amountEquivalent, const QString& cashierName, const std::optional<QString>& notes);

    // The key under which saveIdempotentResponse stores an answer, for a write that stores its
    // answer in its own transaction (a kiosk order) and a later replay through the usual read.
    static QString idempotencyStorageKey(const QString& key, const QString& deviceId, const QString& route);

private:
    friend class PosDatabase;
    friend class PurchasingStore; // a returned size put back on sale keeps its article the sum of its sizes
    explicit SalesStore(PosDatabase& db);
    PosDatabase& _db;
    // Tickets taken from the master and not yet opened here; network notices run on the mesh's
    // thread.
    QSet<QString> _claimedFromMaster;
    mutable QMutex _claimedMutex;

    qint64 _saleStockWarehouseId() const;
    // Sets the customer's points to `balanceAfter` and journals the move, in the caller's
    // transaction: the one write of every loyalty change.
    void _writeLoyaltyMoveInTxn(SqliteConnection& txn, qint64 customerId, double balanceAfter, double pointsDelta, const QString& type,
        const std::optional<QString>& saleId, const std::optional<QString>& saleRef, double amountEquivalent, const QString& cashierName,
        const std::optional<QString>& notes);
    bool _enforcePositiveStockSetting() const;
    void _applySaleLineStockInTxn(SqliteConnection& txn, const SaleOrder& order, const CartItem& line, bool allowExpiredLots,
        bool enforcePositiveStock, bool recipesExist, qint64 warehouseId, const QString& nowIso, const QString& createdAtIso,
        QSet<QString>& serialsSeen, bool madeElsewhere = false);
    void _deductComboComponentsInTxn(SqliteConnection& txn, const SaleOrder& order, const QList<std::pair<qint64, double>>& comboTotals,
        bool enforcePositiveStock, bool recipesExist, qint64 warehouseId, const QString& nowIso, const QString& createdAtIso);
    void _insertRemoteRefundInTxn(SqliteConnection& txn, const SaleOrder& order);
    // A refunded line back on its shelf: its size or colour when it names one (the article's
    // stock then is the sum of its variants), else the article. Fills the movement's new stock,
    // and for a variant its reference, label and cost; answers the variant it went back to.
    std::optional<ProductVariant> _restockRefundedLineInTxn(SqliteConnection& txn, const CartItem& item, const Product& product, double stock,
        qint64 warehouseId, const QString& nowIso, SaleStockJournal::Entry& movement);
    void _queueSettlementsSincePushInTxn(SqliteConnection& txn, const SaleOrder& pushed, qint64 invoiceId);
    double _syncParentStockFromVariantsInTxn(SqliteConnection& txn, qint64 parentProductId,
        std::optional<qint64> warehouseId = std::nullopt, const QString& nowIso = QString());
    // Throws SerialAlreadySoldError, unless the sale was `madeElsewhere`: a serial sold already is
    // then logged and kept on its earlier sale.
    void markSerialsSoldInTxn(SqliteConnection& txn, std::optional<qint64> customerId, qint64 productId, const QString& saleId,
        const QStringList& serialNumbers, const QString& soldAtIso, bool madeElsewhere = false);
    // Lots only; the caller lowers the product's own stock. Throws ExpiredLotException and
    // InsufficientStockException.
    void _deductLotsFefoInTxn(SqliteConnection& txn, bool allowExpiredLots, std::optional<qint64> lotId, qint64 productId,
        const QString& productLabel, double quantity, bool enforcePositiveStock, qint64 warehouseId);
    // True when the product has a recipe with ingredient rows (its own stock stays untouched).
    bool _deductBomRecipeInTxn(SqliteConnection& txn, const QString& cashierName, const QString& nowIso, qint64 productId,
        const QString& productLabel, double quantity, const QString& saleCreatedAtIso, const QString& localRef,
        bool enforcePositiveStock, qint64 warehouseId);
    bool _restoreBomRecipeInTxn(SqliteConnection& txn, const QString& cashierName, const QString& nowIso, qint64 productId,
        const QString& productLabel, double quantity, const QString& saleRef, qint64 warehouseId);
};
