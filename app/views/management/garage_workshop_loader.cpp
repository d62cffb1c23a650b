#include "views/management/garage_workshop_loader.h"

#include <exception>

#include <QFutureWatcher>
#include <QtConcurrent>

#include "core/database/pos_database.h"
#include "core/database/production_store.h"
#include "utils/log.h"

GarageWorkshopLoader::GarageWorkshopLoader(std::function<PosDatabase&()> database, QObject* parent)
    : QObject(parent)
    , _database(std::move(database))
{
}

GarageWorkshopLoader::~GarageWorkshopLoader()
{
    if (_running.isRunning())
        _running.waitForFinished();
}

void GarageWorkshopLoader::reload()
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
        kWarning("GarageWorkshopPanel").nospace() << "No database: " << error.what();
        finish(std::nullopt);
        return;
    }
    auto* watcher = new QFutureWatcher<std::optional<Lists>>(this);
    _running = QtConcurrent::run([db]() -> std::optional<Lists> {
        try {
            Lists read;
            read.orders = db->production().getRepairOrders();
            read.consignes = db->production().getConsigneDeposits();
            // Two rows of one id: the later one wins.
            for (const RepairOrder& order : read.orders)
                read.ordersById.insert(order.id, order);
            return read;
        } catch (const std::exception& error) {
            kWarning("GarageWorkshopPanel").nospace() << "Load failed: " << error.what();
        } catch (...) {
            kWarning("GarageWorkshopPanel") << "Load failed";
        }
        return std::nullopt;
    });
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        finish(watcher->result());
    });
    watcher->setFuture(_running);
}

void GarageWorkshopLoader::finish(const std::optional<Lists>& read)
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
