/*
 * Checks where a database sends its audit entries and network events, using small recording
 * classes in place of the real receivers. Each test performs the same store operation with and
 * without a receiver set, then compares what was recorded. Receivers are passed as pointers and
 * must be cleared before they go out of scope.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

#include "core/database/database_audit_sink.h"
#include "core/database/database_broadcaster.h"
#include "hospitality_test_support.h"
#include "sales_test_support.h"
#include "core/database/audit_store.h"
#include "core/database/production_store.h"
#include "core/database/hospitality_store.h"

namespace {

struct RecordingSink : DatabaseAuditSink {
    QStringList actions;
    // Joins action and user name into one string, so a single list comparison checks both.
    void record(const QString& action, const QString&, const QString& userName, const AuditLogOptions&) override
    {
        actions << action + QLatin1Char('/') + userName;
    }
};

struct RecordingBroadcaster : DatabaseBroadcaster {
    QStringList events;
    void broadcastEvent(const QString& eventName, const QVariant&) override { events << eventName; }
};

struct NamedStation : FixedSettings {
    QString stationName() const override { return QStringLiteral("Caisse Terrasse"); }
};

WasteLog waste(qint64 productId)
{
    WasteLog log;
    log.product_id = productId;
    log.qty = 1;
    log.operator_name = QStringLiteral("Sara");
    return log;
}

} // namespace

// The database's own audit entries go to the sink it was handed, else into its own journal
// with the station's name from its settings; never into another database.
TEST(DatabaseOutlets, AuditEntriesGoToTheGivenSinkOrToTheFilesOwnJournal)
{
    SalesDatabase t;
    NamedStation station;
    t.db->setSettings(&station);
    insertProduct(t.conn(), 1, QStringLiteral("FARINE"), 10);

    // No sink is set yet, so this entry lands in the database's own journal.
    t.db->production().recordWasteLog(waste(1));
    const QList<AuditLogEntry> own = t.db->audit().getAuditLogs(QStringLiteral("waste_log"));
    ASSERT_EQ(own.size(), 1);
    EXPECT_EQ(own.first().user_name, QStringLiteral("Sara"));
    EXPECT_EQ(own.first().station_name, QStringLiteral("Caisse Terrasse"));

    RecordingSink sink;
    t.db->setAuditSink(&sink);
    t.db->production().recordWasteLog(waste(1));
    EXPECT_EQ(sink.actions, QStringList { QStringLiteral("waste_log/Sara") });
    // Still one entry: a given sink replaces the journal, it does not receive a copy.
    EXPECT_EQ(t.db->audit().getAuditLogs(QStringLiteral("waste_log")).size(), 1);
    // The sink and the settings are declared after the database and destroyed before it, so both
    // pointers are taken back first.
    t.db->setAuditSink(nullptr);
    t.db->setSettings(nullptr);
}

TEST(DatabaseOutlets, NetworkEventsGoToTheGivenBroadcasterOrNowhere)
{
    TempDatabase t;
    RecordingBroadcaster broadcaster;
    RestaurantTable table;
    table.id = QStringLiteral("t1");
    table.floorId = QStringLiteral("f1");
    table.name = QStringLiteral("1");

    t.db->hospitality().saveTable(table); // no broadcaster: the event is dropped
    // Events are drained before the broadcaster is set, so nothing pending from the first save can
    // reach it and make two.
    drainEvents();
    t.db->setBroadcaster(&broadcaster);
    t.db->hospitality().saveTable(table);
    drainEvents();
    EXPECT_EQ(broadcaster.events, QStringList { QStringLiteral("TABLE_UPDATED") });
    t.db->setBroadcaster(nullptr);
}
