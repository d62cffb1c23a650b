/*
 * Exercises integrity checks, copies and the factory reset against real database files in
 * temporary directories. An integrity check reports its outcome as a flag and a message, even when
 * the file is no database, whereas a copy onto an existing file throws SqliteError. The reset is
 * judged by what is left in the tables.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "database_test_support.h"
#include "core/database/maintenance_store.h"
#include "core/database/catalog_store.h"

TEST(Maintenance, IntegrityCheckOfAHealthyADamagedAndAnUnreadableFile)
{
    TempDatabase t;
    const IntegrityCheckResult healthy = t.db->maintenance().runIntegrityCheck();
    EXPECT_TRUE(healthy.ok);
    EXPECT_EQ(healthy.message.toStdString(), "ok");

    // Damage an index page: the table and its index then disagree.
    SqliteConnection& c = t.conn();
    c.execute(QStringLiteral("PRAGMA writable_schema = ON"));
    c.execute(QStringLiteral("CREATE TABLE damaged (a INTEGER)"));
    c.execute(QStringLiteral("CREATE INDEX idx_damaged ON damaged(a)"));
    c.execute(QStringLiteral("INSERT INTO damaged VALUES (1), (2), (3)"));
    // The entries 1, 2, 3 stay stored in ascending order while the definition now promises
    // descending, so the check finds them out of order.
    c.execute(QStringLiteral("UPDATE sqlite_schema SET sql = 'CREATE INDEX idx_damaged ON damaged(a DESC)' WHERE name = 'idx_damaged'"));
    // The open connection keeps the schema it has already parsed; a new one reads the altered
    // text.
    t.reopen();
    const IntegrityCheckResult damaged = t.db->maintenance().runIntegrityCheck();
    EXPECT_FALSE(damaged.ok);
    EXPECT_FALSE(damaged.message.isEmpty());
    EXPECT_NE(damaged.message.toStdString(), "ok");

    QTemporaryDir dir;
    const QString garbage = dir.filePath(QStringLiteral("pas_une_base.db"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 4096 bytes without the SQLite header: the failure must come back as a result with a message,
    // not as an exception.
    file.write(QByteArray(4096, 'x'));
    file.close();
    PosDatabase unreadable(garbage);
    const IntegrityCheckResult failed = unreadable.maintenance().runIntegrityCheck();
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.message.isEmpty());
}

TEST(Maintenance, VacuumIntoTakesThePathAsAValue)
{
    TempDatabase t;
    insertProduct(t.conn(), 5000, QStringLiteral("COPIE"));
    const QString path = t.dir.filePath(QStringLiteral("copie d'un jour.db")); // a quote in the name
    ASSERT_TRUE(t.db->maintenance().vacuumInto(path));
    PosDatabase copy(path);
    EXPECT_TRUE(copy.catalog().getProductById(5000));
    EXPECT_THROW(t.db->maintenance().vacuumInto(path), SqliteError); // the target exists already
}

// The fiscal counter must still stand at 418 after the reset, while products and PIN lockouts are
// emptied.
TEST(Maintenance, FactoryResetKeepsTheFiscalCounters)
{
    TempDatabase t;
    t.conn().execute(QStringLiteral("INSERT INTO fiscal_sequences (seq_name, year, last_value, updated_at) VALUES ('ticket', 2025, 418, 'x')"));
    t.conn().execute(QStringLiteral("INSERT INTO pin_lockouts (scope_key, failed_attempts, updated_at) VALUES ('terminal_global', 3, 'x')"));
    t.db->resetEverything();
    EXPECT_EQ(t.conn().scalar(QStringLiteral("SELECT last_value FROM fiscal_sequences WHERE seq_name = 'ticket'")).toLongLong(), 418);
    EXPECT_EQ(t.count(QStringLiteral("pin_lockouts")), 0);
    EXPECT_EQ(t.count(QStringLiteral("products")), 0);
}
