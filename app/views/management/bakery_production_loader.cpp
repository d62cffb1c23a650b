/*
 * Fetches the recipes, batch productions and cake orders in one function, readProduction, which
 * the constructor hands to the WorkerListsLoader base with the database getter and a name.
 */
#include "views/management/bakery_production_loader.h"

#include "core/database/pos_database.h"
#include "core/database/production_store.h"

namespace {

BakeryProductionLists readProduction(PosDatabase& db)
{
    BakeryProductionLists read;
    read.recipes = db.production().getAllRecipes();
    read.batches = db.production().getBatchProductions();
    read.cakeOrders = db.production().getCakeOrders();
    return read;
}

} // namespace

BakeryProductionLoader::BakeryProductionLoader(std::function<PosDatabase&()> database, QObject* parent)
    : WorkerListsLoader(std::move(database), "BakeryProductionPanel", readProduction, parent)
{
}
