/*
 * Checks when the clean-up passes over the products table run and when they are skipped. Each test
 * calls a migration step directly through PosDatabaseTestAccess, once to settle the file and again
 * after some writes. Looking at the rows cannot tell a skipped pass from one that found nothing,
 * so a statement log on the connection shows which SQL really ran.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QStringList>

#include "database_test_support.h"
#include "pos_database_test_access.h"

// The open-time passes over the whole products table run once per file and again only when a
// row in one of the forms they clear was written since, by any program.
namespace {

// The statements run on a connection while it lives.
class StatementLog {
public:
    explicit StatementLog(SqliteConnection& connection)
        : _connection(connection)
    {
        // SQLite keeps this raw pointer for the callback, so the log must stay at one address and
        // must not outlive the connection. A connection has one trace callback at a time, so two
        // logs cannot overlap on it.
        sqlite3_trace_v2(_connection.handle(), SQLITE_TRACE_STMT, &StatementLog::traced, this);
    }
    // An empty mask and a null callback switch tracing off; otherwise the next statement would
    // call into a destroyed object.
    ~StatementLog() { sqlite3_trace_v2(_connection.handle(), 0, nullptr, nullptr); }
    // Compares the start of the text exactly, case and spacing included, so the prefixes below
    // must match the way the migration writes its statements.
    bool ran(const QString& start) const
    {
        for (const QString& sql : _statements)
            if (sql.startsWith(start))
                return true;
        return false;
    }

private:
    // Static because SQLite calls it through a plain C function pointer; the object comes back as
    // self. fromUtf8 copies the text, so nothing points into SQLite's memory afterwards.
    static int traced(unsigned, void* self, void*, void* sql)
    {
        static_cast<StatementLog*>(self)->_statements << QString::fromUtf8(static_cast<const char*>(sql));
        return 0;
    }
    SqliteConnection& _connection;
    QStringList _statements;
};

const QString kBarcodePass = QStringLiteral("UPDATE products SET barcode = NULL");
const QString kPicturePass = QStringLiteral("UPDATE products SET image_path = NULL");

void insertArticle(SqliteConnection& conn, qint64 id, const QVariant& barcode, const QVariant& imagePath = QVariant())
{
    conn.execute(QStringLiteral("INSERT INTO products (id, ref, label, barcode, price_ttc, price_ht, vat_rate, cost_price_ht, "
                                "stock_reel, is_service, category, image_path) VALUES (?, ?, 'Article', ?, 1, 1, 20, 0, 0, 0, 'Divers', ?)"),
                 {id, QStringLiteral("UPK-%1").arg(id), barcode, imagePath});
}

QVariant barcodeOf(SqliteConnection& conn, qint64 id)
{
    return conn.scalar(QStringLiteral("SELECT barcode FROM products WHERE id = ?"), {id});
}

} // namespace

TEST(SchemaUpkeep, TheProductPassesRunOnceAndAgainOnlyAfterALegacyRowIsWritten)
{
    TempDatabase t;
    SqliteConnection& conn = t.conn();
    insertArticle(conn, 900, QStringLiteral("  "));
    PosDatabaseTestAccess::_migrateExistingBarcodesAndSubcategoriesOnly(*t.db, conn);
    EXPECT_TRUE(barcodeOf(conn, 900).isNull());

    // Done once: the next opens leave the table alone, while rows in the current forms come in.
    insertArticle(conn, 901, QStringLiteral("6110000000011"), QStringLiteral("/photos/a.png"));
    conn.execute(QStringLiteral("UPDATE products SET barcode = '6110000000028' WHERE id = 900"));
    {
        // The block ends the log before the writes below, so they are made without tracing.
        StatementLog log(conn);
        PosDatabaseTestAccess::_migrateExistingBarcodesAndSubcategoriesOnly(*t.db, conn);
        EXPECT_FALSE(log.ran(kBarcodePass));
        EXPECT_FALSE(log.ran(kPicturePass));
    }

    // A row written in a cleared form, inserted or updated: the next open runs the passes.
    const QList<std::pair<QString, QVariantList>> legacyWrites{
        {QStringLiteral("UPDATE products SET barcode = ' null ' WHERE id = ?"), {901}},
        {QStringLiteral("UPDATE products SET image_path = 'assets/images/products/cafe.png' WHERE id = ?"), {901}},
        {QStringLiteral("INSERT INTO products (id, ref, label, barcode, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, "
                        "is_service, category) VALUES (?, 'UPK-NEW', 'Neuf', '', 1, 1, 20, 0, 0, 0, 'Divers')"),
         {902}},
    };
    for (const auto& [sql, args] : legacyWrites) {
        conn.execute(sql, args);
        // Opened after the write, so it records the migration only. Each round starts from a file
        // the previous run has settled, so a pass seen here is due to this one write.
        StatementLog log(conn);
        PosDatabaseTestAccess::_migrateExistingBarcodesAndSubcategoriesOnly(*t.db, conn);
        EXPECT_TRUE(log.ran(kBarcodePass)) << sql.toStdString();
        // One write in either form brings back both passes: a bad barcode alone also reruns the
        // picture pass.
        EXPECT_TRUE(log.ran(kPicturePass)) << sql.toStdString();
    }
    EXPECT_TRUE(barcodeOf(conn, 901).isNull());
    EXPECT_TRUE(barcodeOf(conn, 902).isNull());
    EXPECT_TRUE(conn.scalar(QStringLiteral("SELECT image_path FROM products WHERE id = 901")).isNull());
}

// The triggers are what notices a write in a cleared form. With them gone the insert goes unseen,
// so their absence alone must make the next run repeat the pass.
TEST(SchemaUpkeep, AFileWhoseWatchWasDroppedForgetsWhatWasDone)
{
    TempDatabase t;
    SqliteConnection& conn = t.conn();
    PosDatabaseTestAccess::_migrateExistingBarcodesAndSubcategoriesOnly(*t.db, conn);
    // An older version rebuilt the table (its triggers went with it) and wrote a blank code.
    conn.execute(QStringLiteral("DROP TRIGGER schema_upkeep_products_insert"));
    conn.execute(QStringLiteral("DROP TRIGGER schema_upkeep_products_update"));
    insertArticle(conn, 910, QString());
    StatementLog log(conn);
    PosDatabaseTestAccess::_migrateExistingBarcodesAndSubcategoriesOnly(*t.db, conn);
    EXPECT_TRUE(log.ran(kBarcodePass));
    EXPECT_TRUE(barcodeOf(conn, 910).isNull());
}

TEST(SchemaUpkeep, TheFormerPictureFolderPassRunsOnceAndAfterAFormerPathIsWritten)
{
    TempDatabase t;
    SqliteConnection& conn = t.conn();
    const QString kFolderPass = QStringLiteral("UPDATE products SET image_path = REPLACE");
    PosDatabaseTestAccess::_migrateLegacyStoredPaths(*t.db, conn);
    {
        StatementLog log(conn);
        PosDatabaseTestAccess::_migrateLegacyStoredPaths(*t.db, conn);
        EXPECT_FALSE(log.ran(kFolderPass));
    }
    // Only the folder name inside the path is replaced; /home/u and p.png stay as they are.
    insertArticle(conn, 920, QVariant(), QStringLiteral("/home/u/morvel_pos_images/p.png"));
    StatementLog log(conn);
    PosDatabaseTestAccess::_migrateLegacyStoredPaths(*t.db, conn);
    EXPECT_TRUE(log.ran(kFolderPass));
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT image_path FROM products WHERE id = 920")).toString(),
              QStringLiteral("/home/u/kavri_pos_images/p.png"));
}
