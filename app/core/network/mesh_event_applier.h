#pragma once

#include <QObject>
#include <QQueue>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class LanMeshService;
class PosDatabase;

// How a station applies to its own database the events that the store network brings it:
// tables and tabs, kitchen orders, sales of other tills, stock and sold-out changes. Nothing
// written here is announced again (every store call is made as coming from the network); on
// the master, a lane's sale stored for the first time announces its stock changes, as a sale
// handed over by the lane's route does.
//
// Events are applied one after the other in the order they arrived: an event that comes while
// another is being applied (a store call that lets the event loop run) waits its turn in a
// queue, it is never dropped. Lives on the service's thread.
//
// An event whose write failed is reported as not applied, so that the master does not pass on
// to the other stations a change it did not store. An event this station does not apply (one it
// only relays, one it ignores, a late kitchen tap it leaves as stored) counts as applied.
class MeshEventApplier : public QObject {
    Q_OBJECT

public:
    // A child of the service, installed on it as its event applier.
    MeshEventApplier(LanMeshService& mesh, PosDatabase& database);

    // The applier of the service, created and installed at the first call.
    static MeshEventApplier& installOn(LanMeshService& mesh);
    // False when the event's write failed. An event that arrives while another is being applied
    // waits its turn and is answered true at once: its outcome is not known yet.
    bool apply(const QString& eventName, const QVariantMap& payload, bool onMaster);
    // Throws RecordFormatError naming the first figure of a stock change that is not a number:
    // a sender that is answered (the stock route) is told its change was refused rather than
    // applied, and nothing unreadable is sent on to the tills.
    static void checkStockChange(const QVariantMap& payload);

    // The station's stock warehouse, read at each event (the setting may change): events for
    // another warehouse are ignored.
    void setWarehouseSource(std::function<qint64()> source) { _warehouseId = std::move(source); }

private:
    bool applyOne(const QString& eventName, const QVariantMap& payload, bool onMaster);
    bool applyRemoteSale(const QVariantMap& payload, bool onMaster);
    bool applyKitchenOrder(const QVariantMap& payload);
    bool applyStock(const QVariantMap& payload);
    void applySoldOut(const QVariantMap& payload);

    struct Pending {
        QString eventName;
        QVariantMap payload;
        bool onMaster = false;
    };

    LanMeshService& _mesh;
    PosDatabase& _database;
    std::function<qint64()> _warehouseId = [] { return qint64 {0}; };
    bool _applying = false;
    QQueue<Pending> _queue;
};
