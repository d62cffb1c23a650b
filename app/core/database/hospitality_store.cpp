/*
 * Supplies the time from a replaceable function, or from the system clock when none is set, under
 * a mutex of its own.
 */
#include "core/database/hospitality_store.h"

#include "core/database/pos_database.h"

// The clock of the hospitality areas.

HospitalityStore::HospitalityStore(PosDatabase& db)
    : _db(db)
{
}

void HospitalityStore::setHospitalityClock(std::function<QDateTime()> clock)
{
    QMutexLocker lock(&_hospitalityMutex);
    _hospitalityClock = std::move(clock);
}

QDateTime HospitalityStore::hospitalityNow() const
{
    QMutexLocker lock(&_hospitalityMutex);
    // The function runs with the non-recursive mutex held, so it must not call either clock
    // method.
    return _hospitalityClock ? _hospitalityClock() : QDateTime::currentDateTime();
}

