#include "core/database/pos_database.h"

#include "core/database/database_broadcaster.h"

// Shared pieces of the hospitality areas: their clock and their way out to the store network
// (the broadcaster the start-up hands in).

void PosDatabase::setHospitalityClock(std::function<QDateTime()> clock)
{
    QMutexLocker lock(&_hospitalityMutex);
    _hospitalityClock = std::move(clock);
}

QDateTime PosDatabase::hospitalityNow() const
{
    QMutexLocker lock(&_hospitalityMutex);
    return _hospitalityClock ? _hospitalityClock() : QDateTime::currentDateTime();
}

void PosDatabase::broadcastMeshEvent(const QString& eventName, const QVariant& payload)
{
    if (DatabaseBroadcaster* broadcaster = _broadcaster.load())
        broadcaster->broadcastEvent(eventName, payload);
}
