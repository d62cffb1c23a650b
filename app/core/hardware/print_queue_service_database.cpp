/*
 * Switches the print queue to database storage, first carrying over the jobs that an in-memory
 * store held, and ends with a refresh.
 */
#include "core/hardware/print_queue_service.h"

#include "core/database/pos_database.h"
#include "core/hardware/print_job_store.h"
#include "core/hardware/print_job_store_database.h"
#include "utils/log.h"

void PrintQueueService::useDatabase(PosDatabase& database)
{
    PrintJobStore* previous = _store.data();
    const bool ownsPrevious = previous && previous->parent() == this;
    auto store = std::make_unique<PrintJobStoreDatabase>(database);
    if (auto* memory = qobject_cast<InMemoryPrintJobStore*>(previous); memory && ownsPrevious) {
        const QList<PrintJob> kept = memory->allJobs();
        for (const PrintJob& job : kept)
            store->upsertPrintJob(job);
        if (!kept.isEmpty())
            kDebug("PrintQueueService") << kept.size() << "job(s) kept in memory moved to the database";
    }
    store->setParent(this);
    setStore(store.release());
    // Deleted only after the setStore call, and only when this service is its parent; a store
    // owned elsewhere is neither copied nor destroyed.
    if (ownsPrevious)
        delete previous;
    refresh();
}
