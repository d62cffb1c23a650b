// The change streams of the areas: each is emitted queued, after the write committed.

#include "core/database/pos_database.h"

#include <QMetaObject>

void PosDatabase::notifyShiftUpdated()
{
    QMetaObject::invokeMethod(this, [this] { emit onShiftUpdated(); }, Qt::QueuedConnection);
}
