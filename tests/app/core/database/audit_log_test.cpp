/*
 * Checks the audit trail of a temporary database through insertAuditLog and getAuditLogs. The
 * first test covers the filters by action, start time and user name, and the newest-first cap of
 * 500 rows. The second shows that a stored id cannot be overwritten. Entries come from one helper
 * that draws a fresh UUID, so ids clash only where a test copies an entry.
 */
#include <gtest/gtest.h>

#include <QUuid>

#include "database_test_support.h"
#include "core/database/audit_store.h"

namespace {

AuditLogEntry entry(const QString& action, const QString& user, const QDateTime& at)
{
    AuditLogEntry e;
    e.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    e.created_at = at;
    e.user_name = user;
    e.action = action;
    e.details = QStringLiteral("détail");
    return e;
}

} // namespace

TEST(AuditLog, FiltersAndNewestFiveHundred)
{
    TempDatabase t;
    const QDateTime base(QDate(2025, 3, 1), QTime(8, 0));
    {
        // One transaction holds the 600 inserts, which spares SQLite a commit per row.
        Transaction batch(t.conn());
        for (int i = 0; i < 600; ++i)
            t.db->audit().insertAuditLog(entry(QStringLiteral("drawer_open"), QStringLiteral("Sara"), base.addSecs(i)));
        batch.commit();
    }
    t.db->audit().insertAuditLog(entry(QStringLiteral("refund"), QStringLiteral("Élodie"), base.addSecs(-60)));
    const QList<AuditLogEntry> newest = t.db->audit().getAuditLogs(QStringLiteral("drawer_open"));
    ASSERT_EQ(newest.size(), 500);
    EXPECT_EQ(newest.first().created_at, base.addSecs(599));
    // The rows sit at seconds 0 to 599; dropping the oldest 100 leaves 100 to 599.
    EXPECT_EQ(newest.last().created_at, base.addSecs(100));
    // Both the word "all" and a null string mean no action filter. From second 598 on, only 598
    // and 599 remain.
    for (const std::optional<QString>& all : { std::optional<QString>(QStringLiteral("all")), std::optional<QString>(QString()) })
        EXPECT_EQ(t.db->audit().getAuditLogs(all, base.addSecs(598)).size(), 2);
    EXPECT_EQ(t.db->audit().getAuditLogs(std::nullopt, std::nullopt, QStringLiteral("sara")).size(), 500);
    // SQLite lowers ASCII only: an accented capital must be typed as stored.
    EXPECT_EQ(t.db->audit().getAuditLogs(std::nullopt, std::nullopt, QStringLiteral("éLODIE")).size(), 0);
    EXPECT_EQ(t.db->audit().getAuditLogs(std::nullopt, std::nullopt, QStringLiteral("ÉLODIE")).size(), 1);
    EXPECT_EQ(t.db->audit().getAuditLogs(QStringLiteral("refund"), base.addSecs(-60)).size(), 1); // the since time itself is included
    EXPECT_EQ(t.db->audit().getAuditLogs(QStringLiteral("refund"), base.addSecs(-59)).size(), 0);
}

TEST(AuditLog, AnExistingIdIsRefusedNotReplaced)
{
    TempDatabase t;
    AuditLogEntry first = entry(QStringLiteral("price_override"), QStringLiteral("Sara"), QDateTime::currentDateTime());
    first.amount = 12.5;
    t.db->audit().insertAuditLog(first);
    // The copy keeps the id, and that alone makes the second insert clash.
    AuditLogEntry forged = first;
    forged.action = QStringLiteral("unknown");
    forged.amount = 0.0;
    EXPECT_THROW(t.db->audit().insertAuditLog(forged), SqliteError);
    const QList<AuditLogEntry> rows = t.db->audit().getAuditLogs();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().action.toStdString(), "price_override");
    EXPECT_EQ(rows.first().amount.value_or(0), 12.5);
}
