#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>

#include "database_test_support.h"
#include "core/database/database_broadcaster.h"

// A fixed hospitality clock that a test moves by hand.
struct ManualClock {
    QDateTime now = QDateTime(QDate(2026, 3, 14), QTime(12, 0, 0));
    std::function<QDateTime()> function()
    {
        return [this] { return now; };
    }
};

// Counts the emissions of one PosDatabase signal.
struct SignalCounter {
    int count = 0;
    template <typename Signal>
    SignalCounter(PosDatabase* db, Signal signal)
    {
        QObject::connect(db, signal, db, [this] { ++count; });
    }
};

// Runs the queued deliveries (change signals, the table broadcast).
inline void drainEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The kitchen orders announced to the other stations, by id.
struct KitchenOrdersAnnounced : DatabaseBroadcaster {
    QStringList orderIds;
    void broadcastEvent(const QString& eventName, const QVariant& payload) override
    {
        if (eventName == QLatin1String("KITCHEN_ORDER_NEW"))
            orderIds << payload.toMap().value(QStringLiteral("id")).toString();
    }
};
