/*
 * Checks how billiard sessions are stored and read back through the hospitality store. Sessions
 * that differ in status and start minute show which ones count as open and which one a table read
 * returns. Other tests cover saving over an existing id, the update signal that a save may send,
 * and the error raised when the table cannot be read.
 */
#include <gtest/gtest.h>

#include "hospitality_test_support.h"
#include "core/database/hospitality_store.h"

namespace {

BilliardSession session(const QString& id, const QString& tableId, BilliardSessionStatus status, int startMinute)
{
    BilliardSession s;
    s.id = id;
    s.tableId = tableId;
    s.tableKind = TableKind::billiardPool;
    s.status = status;
    s.startedAt = QDateTime(QDate(2026, 3, 14), QTime(14, startMinute));
    s.updatedAt = s.startedAt;
    return s;
}

} // namespace

TEST(BilliardSessionStore, OpenReadsPickTheLatestOpenSessionOfATable)
{
    TempDatabase t;
    // The billed session starts last, at 14:50, so a pick by start time alone would wrongly return
    // it.
    t.db->hospitality().saveBilliardSession(session(QStringLiteral("billed"), QStringLiteral("b1"), BilliardSessionStatus::billed, 50));
    t.db->hospitality().saveBilliardSession(session(QStringLiteral("paused"), QStringLiteral("b1"), BilliardSessionStatus::paused, 10));
    EXPECT_EQ(t.db->hospitality().getOpenBilliardSessionForTable(QStringLiteral("b1"))->id, QStringLiteral("paused"));
    t.db->hospitality().saveBilliardSession(session(QStringLiteral("later"), QStringLiteral("b1"), BilliardSessionStatus::active, 20));
    t.db->hospitality().saveBilliardSession(session(QStringLiteral("other"), QStringLiteral("b2"), BilliardSessionStatus::cancelled, 0));
    EXPECT_EQ(t.db->hospitality().getOpenBilliardSessionForTable(QStringLiteral("b1"))->id, QStringLiteral("later"));
    EXPECT_FALSE(t.db->hospitality().getOpenBilliardSessionForTable(QStringLiteral("b2")));
    const auto open = t.db->hospitality().getOpenBilliardSessions();
    ASSERT_EQ(open.size(), 2);
    // The full list runs from the earliest start, 14:10 before 14:20, whereas the read for one
    // table takes the latest.
    EXPECT_EQ(open[0].id, QStringLiteral("paused"));
    EXPECT_EQ(open[1].id, QStringLiteral("later"));
}

TEST(BilliardSessionStore, SaveReplacesTheRowAndNotifiesOnRequest)
{
    TempDatabase t;
    // Pending events are run before the counter is attached, so that it does not count what the
    // setup queued.
    drainEvents();
    SignalCounter billiard(t.db.get(), &PosDatabase::onBilliardUpdated);
    BilliardSession s = session(QStringLiteral("s"), QStringLiteral("b1"), BilliardSessionStatus::active, 0);
    s.notes = QStringLiteral("Habitué");
    t.db->hospitality().saveBilliardSession(s, false);
    drainEvents();
    EXPECT_EQ(billiard.count, 0);
    // Clearing the note checks that a save also writes absent values over stored ones, instead of
    // keeping the old text.
    s.notes.reset();
    s.gamesCount = 3;
    t.db->hospitality().saveBilliardSession(s);
    drainEvents();
    EXPECT_EQ(billiard.count, 1);
    EXPECT_EQ(t.count(QStringLiteral("billiard_sessions")), 1);
    const auto stored = *t.db->hospitality().getOpenBilliardSessionForTable(QStringLiteral("b1"));
    EXPECT_EQ(stored.gamesCount, 3);
    EXPECT_FALSE(stored.notes);
}

TEST(BilliardSessionStore, AnUnreadableTableFailsTheReadsInsteadOfReadingAsNoGame)
{
    TempDatabase t;
    // Without the table each statement fails, and the error must reach the caller: an empty answer
    // would look like a table with no game running.
    t.conn().execute(QStringLiteral("DROP TABLE billiard_sessions"));
    EXPECT_THROW(t.db->hospitality().getOpenBilliardSessions(), SqliteError);
    EXPECT_THROW(t.db->hospitality().getOpenBilliardSessionForTable(QStringLiteral("b1")), SqliteError);
    EXPECT_THROW(t.db->hospitality().saveBilliardSession(session(QStringLiteral("s"), QStringLiteral("b1"), BilliardSessionStatus::active, 0)), SqliteError);
}
