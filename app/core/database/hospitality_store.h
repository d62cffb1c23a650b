#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

#include "core/database/pos_database_hospitality_types.h"
#include "models/cart_item.h"
#include "models/product.h"
#include "models/sale_order.h"

class PosDatabase;
class SqliteConnection;

// Hospitality: open tabs, floors and tables, modifiers and promotions, print jobs, leisure
// tables, table moves and the shared restaurant snapshot, reached through
// PosDatabase::hospitality() (kitchen orders: PosDatabase::kitchen()). Every write fires its
// change signal of PosDatabase after the commit, delivered queued; writes that other stations
// must see are also handed to the store network unless they came from it (fromMesh).
class HospitalityStore {
public:
    HospitalityStore(const HospitalityStore&) = delete;
    HospitalityStore& operator=(const HospitalityStore&) = delete;

    // The clock of the hospitality writes (seated times, prepared times, tab times); tests set
    // a fixed one. An empty function restores the system clock.
    void setHospitalityClock(std::function<QDateTime()> clock);
    QDateTime hospitalityNow() const;

    // ----- open tabs ----------------------------------------------------------------------
    // Stores a ticket given as a row map (any subset of the open_order_tabs columns). Throws
    // RecordFormatError when a numeric key holds text, before anything is written.
    void saveOpenOrderTab(const QVariantMap& row, bool fromMesh = false);
    // Stores a check that the caller read (at `readVersion`) and changed, only if no other
    // writer stored it since: in one transaction, the stored row of its id must still hold that
    // version (0: no row of that id nor of its table may stand), and it then takes the next
    // one, which is returned. Throws OpenTabChangedError, writing nothing, otherwise; and
    // RecordFormatError when a numeric key holds text.
    qint64 saveOpenOrderTabIfUnchanged(const QVariantMap& row, qint64 readVersion);
    // A check's guest count changed alone: its lines and version stay as stored.
    void saveOpenOrderTabGuestCount(const QString& tabId, qint64 guestCount);
    // The compare-and-swap save of a table's check, in one transaction. On a version conflict
    // the stored check's kitchen-sent lines, and its unsent lines the request does not know
    // of, are carried into the given ones: nothing another writer added is lost.
    OpenTabCasResult saveOpenOrderTabWithCas(const OpenTabCasRequest& request);
    // The id a new check of a table takes: "tab_table_" + the table's id, unless a check moved
    // to another table still holds that id (a move keeps a check's id), when a fresh one.
    QString idForNewTableCheck(const QString& tableId);
    QList<QVariantMap> getOpenOrderTabs();
    std::optional<QVariantMap> getOpenOrderTabForTable(const QString& tableId);
    std::optional<QVariantMap> getOpenOrderTabByCallNumber(const QString& callNumber);
    void deleteOpenOrderTab(const QString& id, bool fromMesh = false);
    // Deletes the row only as `version` left it: a row another station wrote since is kept
    // (`changed`), one already gone is `gone`. Fires and broadcasts as deleteOpenOrderTab.
    enum class VersionedDeletion { deleted, changed, gone };
    VersionedDeletion deleteOpenOrderTabAtVersion(const QString& id, qint64 version);
    void deleteOpenOrderTabByTableId(const QString& tableId, bool fromMesh = false);
    // Never throws: malformed text gives no lines, a malformed line ends the list there.
    static QList<CartItem> parseCartItemsJsonWithFallback(const QString& itemsJson, const QHash<qint64, Product>& products);

    // ----- cart tabs: a shared table check written whole -------------------------------------
    // Stores the cart's whole row of a table tab (`row`, as OrderTab::toOpenTabMap gives it,
    // with `lines` its lines) against the version the writer last saw, in one transaction: the
    // version check, the merge and the write of every column. When the stored check has moved
    // on (`expectedVersion` set and different, 0 meaning "no row seen"), the stored lines the
    // writer does not know of, and the stored kitchen work, are carried into its lines (the
    // merge of saveOpenOrderTabWithCas); the writer's other columns stand. A row without a
    // table id is checked against the stored row of the same id. Throws RecordFormatError for
    // a numeric key holding text, before anything is written; fires the open-tabs stream and,
    // unless fromMesh, broadcasts "OPEN_TAB_UPDATED" with the stored row.
    // `base`: the lines as the expected version held them, by line id (see the merge).
    OpenTabCasResult saveOpenOrderTabRowWithCas(const QVariantMap& row, const QList<CartItem>& lines,
        std::optional<qint64> expectedVersion, bool fromMesh = false, const OpenTabBase& base = {});

    // ----- floors and tables ----------------------------------------------------------------
    QList<Floor> getFloors(bool activeOnly = false);
    std::optional<Floor> getFloor(const QString& id);
    QList<RestaurantTable> getTables(const std::optional<QString>& floorId = std::nullopt);
    std::optional<RestaurantTable> getTable(const QString& id);
    void saveTable(const RestaurantTable& table);
    void saveFloor(const Floor& floor);
    void deleteTable(const QString& id);
    void deleteFloor(const QString& id);
    void updateTableStatus(const QString& tableId, TableStatus status, const TableStatusChange& change = {});
    void clearTable(const QString& tableId, bool cancelActiveKitchenOrders = true);
    int assignWaiterToTables(const QStringList& tableIds, std::optional<qint64> waiterId, const std::optional<QString>& waiterName);

    // ----- modifiers, pricing rules, combos, sold-out ---------------------------------------
    // Without a product id and category, every group in table order; with them, the groups
    // that apply to the product, listing it first, then by category, then the global ones.
    QList<ModifierGroup> getModifierGroups(std::optional<qint64> productId = std::nullopt, const QString& category = QString());
    void saveModifierGroup(const ModifierGroup& group);
    void deleteModifierGroup(const QString& groupId);
    QList<PricingRule> getPricingRules(bool onlyActive = false);
    QList<PricingRule> getActivePricingRulesAt(const QDateTime& moment);
    void savePricingRule(const PricingRule& rule);
    void deletePricingRule(const QString& ruleId);
    QList<ComboMenu> getComboMenus(bool onlyActive = false);
    void saveComboMenu(const ComboMenu& combo);
    void deleteComboMenu(const QString& comboId);
    void setProduct86(qint64 productId, bool is86);

    // ----- print jobs and void journal -------------------------------------------------------
    // The oldest 100 outstanding jobs (pending, retrying, failed).
    QList<PrintJob> getPendingOrFailedPrintJobs();
    void upsertPrintJob(const PrintJob& job);
    void updatePrintJobStatus(const QString& jobId, const QString& status, std::optional<qint64> retryCount = std::nullopt,
        const std::optional<QString>& lastError = std::nullopt, const std::optional<QString>& targetPrinter = std::nullopt);
    void deletePrintJob(const QString& jobId);
    void logHospitalityVoid(const HospitalityVoid& entry);
    // Both bounds included, newest first, at most 500 rows.
    QList<QVariantMap> getHospitalityVoidLogs(const QDateTime& periodStart, const QDateTime& periodEnd);

    // ----- leisure-table sessions -------------------------------------------------------------
    // "No row" is no session; a failed read throws (SqliteError), never reads as "no game".
    QList<BilliardSession> getOpenBilliardSessions();
    std::optional<BilliardSession> getOpenBilliardSessionForTable(const QString& tableId);
    void saveBilliardSession(const BilliardSession& session, bool notify = true);

    // ----- table moves ----------------------------------------------------------------------
    // Each is one transaction; false when a table does not exist. Transfer and merge throw
    // TableMoveException (nothing written) for a table moved onto itself, a transfer onto a
    // table whose check holds lines, and two running leisure sessions. A transfer takes the
    // source's running leisure session along.
    bool transferTable(const QString& fromTableId, const QString& toTableId);
    bool mergeTables(const QString& sourceTableId, const QString& targetTableId);
    bool transferTableOwner(const QString& tableId, bool alsoSection, std::optional<qint64> waiterId, const QString& waiterName);

    // ----- restaurant snapshot --------------------------------------------------------------
    void setHospitalitySettings(HospitalitySettings* settings);
    // The shared restaurant state; the catalogue only with `withCatalog` (table events leave it out).
    QVariantMap buildMeshSnapshot(bool withCatalog);
    // Served or ready orders, newest first, at most 40.
    QList<KitchenOrder> getRecentRecalledOrders();
    // Writes what the snapshot carries in one transaction; the sections it lacks are left alone.
    void applyMeshSnapshot(const QVariantMap& snapshot);
    // The checks this till sent the master and the master has not confirmed yet (a till's
    // own writes only). A snapshot that holds one at an older version, for the same party,
    // leaves the till's and it is sent again; the master's receipt of the version, or a
    // snapshot holding it (or not holding the check at all), ends the wait.
    void noteOpenTabAwaitingMaster(const QString& id, qint64 version);
    void acknowledgeOpenTabReceived(const QString& id, qint64 version);
    // The stored version of the check `id`; none when it is not stored.
    std::optional<qint64> openTabVersion(const QString& id);
    // A table change received from the network. One that names its "changed_table_ids" changes
    // those rows only (a named row the list lacks was deleted), so that a station's list, sent
    // late or while another station wrote, never takes back the other tables' changes; one
    // without (floors edited, a station of an older build) replaces the floors and tables.
    void applyMeshTableUpdate(const QVariantMap& payload);

    // ----- waiter tablets (new) -----
    // A table fired from a tablet, in one transaction: the kitchen orders, the table's tab with
    // `lines` (the fired ones marked sent) at the stored version + 1, and `table`. Throws
    // OpenTabChangedError, writing nothing, when the tab is gone or its version is no longer
    // `expectedTabVersion` (0 for a row without one). Returns the new version.
    qint64 saveWaiterFireAtomic(const QList<KitchenOrder>& orders, const QString& tableId, qint64 expectedTabVersion,
        const QList<CartItem>& lines, const RestaurantTable& table);
    struct WaiterTablePayment {
        SaleOrder sale;
        QString tableId;
        // The tab's version the sale was valued on; none: the table had no tab then.
        std::optional<qint64> expectedTabVersion;
        // The leisure session billed with the sale (it must still be running).
        std::optional<QString> billiardSessionId;
        double billiardAmount = 0;
        bool enforcePositiveStock = false;
        bool moveTableToCleaning = false;
    };
    // A table paid from a tablet, in one transaction: the sale with its stock and shift effects,
    // the removal of the tab it paid, the billing of its leisure session and the table freed
    // (or left to clean). A sale without a reference takes the next "TK" ticket number in the
    // same transaction. Throws OpenTabChangedError, writing nothing, when the tab or the session
    // moved on since they were valued, and the sale write's refusals. Returns the sale's
    // reference; none, writing nothing, when a sale with that id is stored already.
    std::optional<QString> settleWaiterPaymentAtomic(const WaiterTablePayment& payment);

private:
    friend class PosDatabase;
    explicit HospitalityStore(PosDatabase& db);
    PosDatabase& _db;

    // Queued: reads and sends what is stored when it runs; failures are logged only.
    // Empty `changedTableIds`: the whole floor plan changed (floors, a floor deleted).
    void _broadcastTablesToMesh(const QStringList& changedTableIds = {});
    // Queued; failures are logged only.
    void _broadcastModifiersToMesh();
    void sendSnapshotAfterMove();
    // The snapshot's open checks in place of the stored ones, but for the checks still
    // awaiting the master that it holds at an older version for the same party (its `tables`,
    // the parties seated here before it), kept as stored; returns those kept, to be sent again.
    QList<QVariantMap> _replaceOpenTabsFromSnapshot(SqliteConnection& handle, const QVariantList& rows, const QVariantList& tables,
        const QHash<QString, QDateTime>& partiesBefore);
    // The seating time of the tables of the checks awaiting the master.
    QHash<QString, QDateTime> _awaitingPartiesInTxn(SqliteConnection& handle);

    // Its own lock: the clock is read inside transactions, which hold the connection's lock,
    // while the state mutex is taken before the connection's lock when a file opens.
    mutable QMutex _hospitalityMutex;
    std::function<QDateTime()> _hospitalityClock;
    HospitalitySettings* _hospitalitySettings = nullptr;
};
