/*
 * Reads the repair orders and the deposits in one pass and indexes the orders by id. List and
 * index are filled from the same read, so they agree with each other when the base loader hands
 * them over.
 */
#include "views/management/garage_workshop_loader.h"

#include "core/database/pos_database.h"
#include "core/database/production_store.h"

namespace {

GarageWorkshopLists readWorkshop(PosDatabase& db)
{
    GarageWorkshopLists read;
    read.orders = db.production().getRepairOrders();
    read.consignes = db.production().getConsigneDeposits();
    // Two rows of one id: the later one wins.
    for (const RepairOrder& order : read.orders)
        read.ordersById.insert(order.id, order);
    return read;
}

} // namespace

GarageWorkshopLoader::GarageWorkshopLoader(std::function<PosDatabase&()> database, QObject* parent)
    : WorkerListsLoader(std::move(database), "GarageWorkshopPanel", readWorkshop, parent)
{
}
