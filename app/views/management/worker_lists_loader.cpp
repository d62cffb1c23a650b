/*
 * Runs one load at a time: reload obtains the database and calls start, and finish must follow
 * each start to release the next load.
 */
#include "views/management/worker_lists_loader.h"

WorkerListsLoaderBase::WorkerListsLoaderBase(std::function<PosDatabase&()> database, const char* logCategory, QObject* parent)
    : QObject(parent)
    , _logCategory(logCategory)
    , _database(std::move(database))
{
}

void WorkerListsLoaderBase::reload()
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
        kWarning(_logCategory).nospace() << "No database: " << error.what();
        finish();
        return;
    }
    start(*db);
}

void WorkerListsLoaderBase::finish()
{
    _loading = false;
    _inFlight = false;
    emit loaded();
    // Requests made during a load collapse into one: three calls to reload give a single further
    // run.
    if (_pending) {
        _pending = false;
        reload();
    }
}
