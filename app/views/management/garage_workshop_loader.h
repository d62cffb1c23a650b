#pragma once

#include <functional>
#include <optional>

#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>

#include "models/consigne_deposit.h"
#include "models/repair_order.h"

class PosDatabase;

// The workshop's own lists (repair orders, deposits), read together on a worker. One read runs
// at a time: asked for meanwhile, one more read follows it, so the latest read is the one that
// stays. A failed read keeps the lists as they were. UI thread only; the read is a worker's.
class GarageWorkshopLoader : public QObject {
    Q_OBJECT

public:
    struct Lists {
        QList<RepairOrder> orders;            // newest first
        QHash<QString, RepairOrder> ordersById;
        QList<ConsigneDeposit> consignes;     // newest first
    };

    GarageWorkshopLoader(std::function<PosDatabase&()> database, QObject* parent);
    // A read still running ends first, so that none outlives the database it reads.
    ~GarageWorkshopLoader() override;

    const Lists& lists() const { return _lists; }
    // No read has ended yet.
    bool isLoading() const { return _loading; }
    bool isInFlight() const { return _inFlight; }
    bool isPending() const { return _pending; }

    void reload();

signals:
    // A read ended (its lists applied when it succeeded), before any follow-up starts.
    void loaded();

private:
    void finish(const std::optional<Lists>& read);

    std::function<PosDatabase&()> _database;
    Lists _lists;
    QFuture<std::optional<Lists>> _running;
    bool _loading = true;
    bool _inFlight = false;
    bool _pending = false;
};
