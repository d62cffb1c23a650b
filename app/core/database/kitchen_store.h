#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <vector>

#include "models/kitchen_enums.h"
#include "models/kitchen_order.h"

class PosDatabase;
class SqliteConnection;

// Kitchen orders and the cart's dispatch to the kitchen, reached through
// PosDatabase::kitchen(). Every write fires PosDatabase::onKdsUpdated after the commit,
// delivered queued; writes that other stations must see are also handed to the store network
// unless they came from it (fromMesh).
class KitchenStore {
public:
    KitchenStore(const KitchenStore&) = delete;
    KitchenStore& operator=(const KitchenStore&) = delete;

    // ----- kitchen orders -------------------------------------------------------------------
    // Oldest first. With activeOnly, only what a kitchen screen shows (live orders and
    // unacknowledged void notices), read in two bounded queries.
    QList<KitchenOrder> getKitchenOrders(bool activeOnly);
    std::optional<KitchenOrder> getKitchenOrder(const QString& id);
    void saveKitchenOrder(const KitchenOrder& order, bool fromMesh = false);
    // derivedFromLines: the status follows from lines written just before (a line ticked, a
    // station's lines bumped); the announcement says so, and whoever applies it sets the order
    // row only, since giving it to every line would undo what the kitchen set line by line.
    void updateKitchenOrderStatus(const QString& orderId, KitchenStatus status, bool fromMesh = false, bool derivedFromLines = false);
    void updateKitchenOrderItemStatus(const QString& itemId, KitchenStatus status, bool fromMesh = false);
    // What the kitchen does to one ticket in one tap: some of its lines set, in the order given,
    // then the ticket's own status when there is one (derivedFromLines as above).
    struct KitchenTicketStatusChange {
        QString orderId;
        QList<QPair<QString, KitchenStatus>> lines;
        std::optional<KitchenStatus> orderStatus;
        bool derivedFromLines = false;
    };
    // All of it in one transaction, so a refused write leaves the ticket and every line as they
    // were, never lines ready on a ticket still pending. The kitchen screens, then the other
    // stations (each line, the ticket last), are told after the commit only.
    void applyKitchenTicketStatusChange(const KitchenTicketStatusChange& change, bool fromMesh = false);
    void recallKitchenOrder(const QString& orderId);
    void deleteKitchenOrder(const QString& orderId);
    void cancelKitchenOrdersForTable(const QString& tableId, const QString& reason);
    int cancelActiveKitchenOrdersForTable(const QString& tableId);
    // The live counter orders of a call number or tent, but for those another sale paid. With
    // the ticket's tab id, only the orders sent for that ticket, or for no known ticket (those
    // of older stations): another till's ticket under the same number keeps its own.
    int cancelActiveKitchenOrdersForOrderNumber(const QString& number, const QString& saleId, const QString& tabId = QString());
    int markKitchenOrdersPaidForTable(const QString& tableId, std::optional<qint64> dailyCallNumber, const QString& saleId);
    int markKitchenOrdersPaidForOrderNumber(const QString& number, std::optional<qint64> dailyCallNumber, const QString& saleId,
        const QString& tabId = QString());
    // Served orders that are not void notices: those of `ids` and the `newestLimit` newest,
    // each once (a bounded read for the kitchen display's recently served list).
    QList<KitchenOrder> getServedKitchenOrders(const QStringList& ids, int newestLimit);

    // ----- cart kitchen dispatch ------------------------------------------------------------
    // One dispatch of a ticket to the kitchen: every station's order, and the ticket's stored
    // row with the dispatched lines marked sent (found by line id; their hold flag cleared).
    struct KitchenDispatchWrite {
        QList<KitchenOrder> orders;
        QString tabId;
        QHash<QString, double> sentQtyByLineId;
    };
    // The ticket row's version before and after the write; none when it has no stored row.
    struct KitchenDispatchStored {
        std::optional<qint64> previousTabVersion;
        std::optional<qint64> tabVersion;
    };
    // All of it in one transaction, so a failure stores no order and marks no line: a retry
    // sends each station's food once. The kitchen screens and the open-tab listeners are told,
    // and each order is broadcast as "KITCHEN_ORDER_NEW", after the commit only.
    KitchenDispatchStored saveKitchenDispatchAtomic(const KitchenDispatchWrite& dispatch);

    // ----- orders on their way to the master ------------------------------------------------
    // A till's order reaches the kitchen only through the master. Sent into a connection that
    // had died, or queued in memory by a till restarted since, it would be lost while its check
    // counts the dishes as sent: the till notes each order it sends until the master says it
    // holds it, and sends those it still holds again once the master's snapshot is in.
    void noteKitchenOrderAwaitingMaster(const QString& id);
    void acknowledgeKitchenOrderReceived(const QString& id);
    void resendKitchenOrdersAwaitingMaster();

private:
    friend class PosDatabase;
    friend class HospitalityStore;
    explicit KitchenStore(PosDatabase& db);
    PosDatabase& _db;

    static void _sortKitchenItemsByCulinaryCourse(std::vector<KitchenOrderItem>& items);
    std::vector<KitchenOrderItem> kitchenItemsOf(SqliteConnection& handle, const QString& orderId);
    QStringList selectKitchenOrderIds(const QString& whereSql, const QVariantList& args);
    int cancelKitchenOrderIds(const QString& whereSql, const QVariantList& args);
    int markKitchenOrderIdsPaid(const QString& whereSql, const QVariantList& args, std::optional<qint64> dailyCallNumber, const QString& saleId);
};
