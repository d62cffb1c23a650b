#pragma once

#include <QList>

#include "models/batch_production.h"
#include "models/cake_order.h"
#include "models/product_recipe.h"
#include "views/management/worker_lists_loader.h"

struct BakeryProductionLists {
    QList<ProductRecipe> recipes;     // most recently updated first
    QList<BatchProduction> batches;   // newest first
    QList<CakeOrder> cakeOrders;      // earliest pickup first
};

// The bakery's own lists (recipes, batches, cake orders), read together on a worker.
class BakeryProductionLoader : public WorkerListsLoader<BakeryProductionLists> {
public:
    BakeryProductionLoader(std::function<PosDatabase&()> database, QObject* parent);
};
