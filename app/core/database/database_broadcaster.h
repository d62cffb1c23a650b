#pragma once

#include <QString>
#include <QVariant>

// Where the database sends the events that the other stations of the shop follow (tables,
// open tabs, kitchen orders, modifiers). The start-up hands the store network's sender to
// PosDatabase::setBroadcaster; without one, an event has nowhere to go and is dropped.
// Called from any thread after the write has committed; never throws towards the database.
class DatabaseBroadcaster {
public:
    virtual ~DatabaseBroadcaster() = default;
    virtual void broadcastEvent(const QString& eventName, const QVariant& payload) = 0;
};
