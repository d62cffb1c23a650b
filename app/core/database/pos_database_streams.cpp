// The change streams of the areas, each emitted queued after the write committed, and the way
// out to the store network (the broadcaster the start-up hands in).

#include "core/database/pos_database.h"

#include <QMetaObject>

#include "core/database/database_broadcaster.h"

void PosDatabase::notifyShiftUpdated()
{
    // Queued delivery runs the lambda later, from the event loop of the thread this object lives
    // in. A direct emit would run directly connected slots inside the caller, possibly while it
    // still holds a connection.
    QMetaObject::invokeMethod(this, [this] { emit onShiftUpdated(); }, Qt::QueuedConnection);
}

void PosDatabase::notifyOpenTabsUpdated()
{
    QMetaObject::invokeMethod(this, [this] { emit onOpenTabsUpdated(); }, Qt::QueuedConnection);
}

void PosDatabase::notifyRestaurantUpdated()
{
    QMetaObject::invokeMethod(this, [this] { emit onRestaurantUpdated(); }, Qt::QueuedConnection);
}

void PosDatabase::notifyKdsUpdated()
{
    QMetaObject::invokeMethod(this, [this] { emit onKdsUpdated(); }, Qt::QueuedConnection);
}

void PosDatabase::notifyPromotionsUpdated()
{
    QMetaObject::invokeMethod(this, [this] { emit onPromotionsUpdated(); }, Qt::QueuedConnection);
}

void PosDatabase::notifyProduct86Updated(qint64 productId, bool is86)
{
    // The id and the flag are captured by value because the lambda runs after this method has
    // returned and its parameters are gone.
    QMetaObject::invokeMethod(this, [this, productId, is86] { emit onProduct86Updated(productId, is86); }, Qt::QueuedConnection);
}

void PosDatabase::notifyPrintQueueUpdated()
{
    QMetaObject::invokeMethod(this, [this] { emit onPrintQueueUpdated(); }, Qt::QueuedConnection);
}

void PosDatabase::notifyBilliardUpdated()
{
    QMetaObject::invokeMethod(this, [this] { emit onBilliardUpdated(); }, Qt::QueuedConnection);
}

void PosDatabase::broadcastMeshEvent(const QString& eventName, const QVariant& payload)
{
    // The pointer is loaded once, so the null test and the call use the same broadcaster. Until
    // one is set, the event is dropped. Unlike the notifications above, this call runs directly on
    // the caller's thread.
    if (DatabaseBroadcaster* broadcaster = _broadcaster.load())
        broadcaster->broadcastEvent(eventName, payload);
}
