#include "core/database/pos_database.h"

#include "core/network/lan_mesh_service.h"

// Shared pieces of the hospitality areas: their clock and their way out to the store network.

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
    LanMeshService::instance().broadcastEvent(eventName, payload);
}
