#pragma once

#include <QHash>
#include <QList>

#include "models/consigne_deposit.h"
#include "models/repair_order.h"
#include "views/management/worker_lists_loader.h"

struct GarageWorkshopLists {
    QList<RepairOrder> orders;            // newest first
    QHash<QString, RepairOrder> ordersById;
    QList<ConsigneDeposit> consignes;     // newest first
};

// The workshop's own lists (repair orders, deposits), read together on a worker.
class GarageWorkshopLoader : public WorkerListsLoader<GarageWorkshopLists> {
public:
    GarageWorkshopLoader(std::function<PosDatabase&()> database, QObject* parent);
};
