#include "views/management/bakery_production_loader.h"

#include <exception>

#include <QFutureWatcher>
#include <QtConcurrent>

#include "core/database/pos_database.h"
#include "core/database/production_store.h"
#include "utils/log.h"

BakeryProductionLoader::BakeryProductionLoader(std::function<PosDatabase&()> database, QObject* parent)
    : QObject(parent)
    , _database(std::move(database))
{
}

BakeryProductionLoader::~BakeryProductionLoader()
{
    if (_running.isRunning())
        _running.waitForFinished();
}

void BakeryProductionLoader::reload()
{
    if (_inFlight) {
        _pending = true;
        return;
    }
    _inFlight = true;
    PosDatabase* db = nullptr;
    try {
        db = &_database();
    } catch (const std::exception& error) {
        kWarning("BakeryProductionPanel").nospace() << "No database: " << error.what();
        finish(std::nullopt);
        return;
    }
    auto* watcher = new QFutureWatcher<std::optional<Lists>>(this);
    _running = QtConcurrent::run([db]() -> std::optional<Lists> {
        try {
            Lists read;
            read.recipes = db->production().getAllRecipes();
            read.batches = db->production().getBatchProductions();
            read.cakeOrders = db->production().getCakeOrders();
            return read;
        } catch (const std::exception& error) {
            kWarning("BakeryProductionPanel").nospace() << "Load failed: " << error.what();
        } catch (...) {
            kWarning("BakeryProductionPanel") << "Load failed";
        }
        return std::nullopt;
    });
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        finish(watcher->result());
    });
    watcher->setFuture(_running);
}

void BakeryProductionLoader::finish(const std::optional<Lists>& read)
{
    if (read)
        _lists = *read;
    _loading = false;
    _inFlight = false;
    emit loaded();
    if (_pending) {
        _pending = false;
        reload();
    }
}
