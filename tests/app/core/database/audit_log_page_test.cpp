/*
 * Checks how audit log entries are read back from the database, page by page and through filters.
 * Each test opens its own temporary database, inserts entries and compares the returned ids, so
 * nothing carries over between tests. A page is continued by copying the time and id of its last
 * entry into the next query.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "database_test_support.h"
#include "core/database/audit_store.h"
#include "utils/iso_date_time.h"

namespace {

// A fixed instant, so the order of entries and the time filter do not depend on when the tests
// run.
const QDateTime kBase(QDate(2025, 3, 1), QTime(8, 0));

AuditLogEntry entry(const QString& id, const QString& action, const QString& user, const QDateTime& at, const QString& details = QString())
{
    AuditLogEntry e;
    e.id = id;
    e.created_at = at;
    e.user_name = user;
    e.action = action;
    e.details = details;
    return e;
}

// Keeps the order of the rows, so comparing the result checks the sorting as well as the
// selection.
QStringList idsOf(const QList<AuditLogEntry>& entries)
{
    QStringList ids;
    for (const AuditLogEntry& e : entries)
        ids << e.id;
    return ids;
}

} // namespace

// Pages follow each other newest first without losing or repeating an entry, also among
// entries written at the same instant.
TEST(AuditLogPage, PagesCoverTheJournalOnceAcrossEqualTimes)
{
    TempDatabase t;
    {
        // All inserts share one transaction, committed before the block ends and the reading
        // starts.
        Transaction batch(t.conn());
        // Integer division gives ten entries the same second. Ids are padded to five digits so
        // that their text order equals their number order, which makes the order within a second
        // predictable.
        for (int i = 0; i < 1234; ++i)
            t.db->audit().insertAuditLog(entry(QStringLiteral("id%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("discount"),
                                               QStringLiteral("Sara"), kBase.addSecs(i / 10)));
        batch.commit();
    }
    AuditLogQuery query;
    query.limit = 500;
    QStringList seen;
    // Pages hold 500, 500 and 234 entries; the fourth pass finds nothing and leaves the loop. The
    // cuts fall between 734 and 733 and between 234 and 233, each inside a group sharing one
    // second.
    for (int page = 0; page < 4; ++page) {
        const QList<AuditLogEntry> rows = t.db->audit().getAuditLogPage(query);
        if (rows.isEmpty())
            break;
        EXPECT_LE(rows.size(), 500);
        seen += idsOf(rows);
        // Both values are needed: with the time alone, the rest of a split second would be either
        // skipped or read twice.
        query.afterCreatedAt = IsoDateTime::toText(rows.last().created_at);
        query.afterId = rows.last().id;
    }
    ASSERT_EQ(seen.size(), 1234);
    // With the total already equal to 1234, as many distinct ids means none was repeated and none
    // lost.
    EXPECT_EQ(QSet<QString>(seen.begin(), seen.end()).size(), 1234);
    EXPECT_EQ(seen.first(), QStringLiteral("id01233"));
    EXPECT_EQ(seen.last(), QStringLiteral("id00000"));
}

TEST(AuditLogPage, FiltersCombineInTheDatabase)
{
    TempDatabase t;
    t.db->audit().insertAuditLog(entry("a", "discount", "Sara", kBase, "Remise 10% ticket TK-1"));
    t.db->audit().insertAuditLog(entry("b", "refund", "Karim", kBase.addSecs(60), "Retour TK-2"));
    AuditLogEntry withRef = entry("c", "void_item", "sara", kBase.addSecs(120), "Ligne retirée");
    withRef.entity_id = QStringLiteral("TK-9");
    withRef.station_name = QStringLiteral("Caisse Terrasse");
    t.db->audit().insertAuditLog(withRef);
    // Holds a literal percent sign and underscore for the wildcard cases below.
    t.db->audit().insertAuditLog(entry("d", "void_order", "Amina", kBase.addSecs(180), "100% offert_"));

    struct Case {
        const char* name;
        AuditLogQuery query;
        QStringList ids;
    };
    // Builds a query inside the table; fields the function does not set keep their defaults.
    const auto q = [](std::function<void(AuditLogQuery&)> set) {
        AuditLogQuery query;
        set(query);
        return query;
    };
    // Text search covers details, entity, station and action code: "tk-" finds c through its
    // entity alone. Codes in searchActions add matches, so "zz" still returns a. As a wildcard,
    // "t_" would also match "to" in "Retour". In the combined case, the start time is what
    // excludes a, written one second earlier.
    const QList<Case> cases{
        { "nothing", {}, { "d", "c", "b", "a" } },
        { "all is no filter", q([](auto& x) { x.action = "all"; x.userName = "all"; }), { "d", "c", "b", "a" } },
        { "action", q([](auto& x) { x.action = "refund"; }), { "b" } },
        { "user ignoring case", q([](auto& x) { x.userName = "SARA"; }), { "c", "a" } },
        { "since is included", q([](auto& x) { x.since = kBase.addSecs(120); }), { "d", "c" } },
        { "search in details", q([](auto& x) { x.search = "tk-"; }), { "c", "b", "a" } },
        { "search in entity and station", q([](auto& x) { x.search = "terrasse"; }), { "c" } },
        { "search in the action code", q([](auto& x) { x.search = "void"; }), { "d", "c" } },
        { "search by label codes", q([](auto& x) { x.search = "zz"; x.searchActions = QStringList{ "discount" }; }), { "a" } },
        { "wildcards are literal", q([](auto& x) { x.search = "0%"; }), { "d", "a" } },
        { "underscore is literal", q([](auto& x) { x.search = "t_"; }), QStringList{ "d" } },
        { "all combined", q([](auto& x) { x.userName = "sara"; x.since = kBase.addSecs(1); x.search = "TK"; }), { "c" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(idsOf(t.db->audit().getAuditLogPage(c.query)), c.ids) << c.name;
}

TEST(AuditLogPage, AFreshFileReadsEmpty)
{
    TempDatabase t;
    // The same default query returns all four entries in the filter test, so the empty result here
    // comes from the empty journal.
    EXPECT_TRUE(t.db->audit().getAuditLogPage({}).isEmpty());
}
