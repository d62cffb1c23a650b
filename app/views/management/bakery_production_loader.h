#pragma once

#include <functional>
#include <optional>

#include <QFuture>
#include <QList>
#include <QObject>

#include "models/batch_production.h"
#include "models/cake_order.h"
#include "models/product_recipe.h"

class PosDatabase;

// The bakery's own lists (recipes, batches, cake orders), read together on a worker. One read
// runs at a time: asked for meanwhile, one more read follows it, however often it was asked.
// A failed read keeps the lists as they were. UI thread only; the read itself is a worker's.
class BakeryProductionLoader : public QObject {
    Q_OBJECT

public:
    struct Lists {
        QList<ProductRecipe> recipes;     // most recently updated first
        QList<BatchProduction> batches;   // newest first
        QList<CakeOrder> cakeOrders;      // earliest pickup first
    };

    BakeryProductionLoader(std::function<PosDatabase&()> database, QObject* parent);
    // A read still running ends first, so that none outlives the database it reads.
    ~BakeryProductionLoader() override;

    const Lists& lists() const { return _lists; }
    // No read has ended yet.
    bool isLoading() const { return _loading; }
    bool isInFlight() const { return _inFlight; }
    // Another read was asked for while this one ran: it starts right after loaded().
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
