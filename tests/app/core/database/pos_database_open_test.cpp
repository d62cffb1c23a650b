/*
 * Drives PosDatabase against real SQLite files in temporary folders, and in memory, to pin down
 * what an open must create, refuse, remember or leave alone. Most tests take a TempDatabase or a
 * PosDatabase on a chosen path, obtain the connection through conn() or writer(), and then check
 * the result with plain SQL. Where a file must be prepared or inspected without triggering the
 * schema setup, rawFile() gives a bare connection, scoped so that it is gone before PosDatabase
 * opens the same path. Further tests cover tenant file names and switching, temporary ids for
 * offline records, and the full reset. Schema version 8 and the seed counts are written in as
 * literals, so a schema or seed change has to be carried over here.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>

#include <future>
#include <thread>

#include "database_test_support.h"
#include "core/database/catalog_store.h"
#include "pos_database_test_access.h"

namespace {

// Hashes the whole content, so two equal digests mean that not a byte of the main database file
// changed between the two calls.
QByteArray fileDigest(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Names beginning with sqlite_ are SQLite's own objects, such as the automatic indexes behind
// UNIQUE constraints. Leaving them out keeps the counts to what the schema declares.
QSet<QString> schemaNames(SqliteConnection& conn, const char* type)
{
    QSet<QString> names;
    for (const QVariantMap& row : conn.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? AND name NOT LIKE 'sqlite_%'"),
             { QString::fromLatin1(type) }))
        names.insert(row.value(QStringLiteral("name")).toString());
    return names;
}

} // namespace

TEST(PosDatabaseOpen, NewFileHasEveryTableIndexAndVersionAndSeeds)
{
    TempDatabase t;
    SqliteConnection& conn = t.conn();
    EXPECT_EQ(conn.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 8);
    const QSet<QString> tables = schemaNames(conn, "table");
    // The list below holds the same 51 names, so count and list together fix the exact set: an
    // added table fails here, a renamed one fails in the loop.
    EXPECT_EQ(tables.size(), 51);
    for (const char* name : { "products", "customers", "sales", "shifts", "parked_orders", "categories", "users", "stock_movements",
             "cash_movements", "suppliers", "sync_queue", "warehouses", "product_returns", "floors", "restaurant_tables",
             "kitchen_orders", "kitchen_order_items", "product_modifier_groups", "product_modifiers", "open_order_tabs",
             "hospitality_void_logs", "billiard_sessions", "audit_logs", "store_vouchers", "print_jobs", "combo_menus",
             "pricing_rules", "purchase_orders", "loyalty_transactions", "product_warehouse_stock", "idempotency_keys",
             "pin_lockouts", "fiscal_sequences", "sale_document_refs", "product_serials", "product_recipes", "recipe_ingredients", "waste_logs",
             "product_variants", "product_lots", "repair_orders", "repair_order_lines", "consigne_deposits",
             "batch_productions", "cake_orders", "customer_vehicles", "auto_parts_local_cache", "vehicle_part_links",
             "schema_upkeep", "open_tabs_awaiting_master", "kitchen_orders_awaiting_master" })
        EXPECT_TRUE(tables.contains(QString::fromLatin1(name))) << name;
    const QSet<QString> indexes = schemaNames(conn, "index");
    // Sixty indexes of the schema itself; the store areas add their own (code lookups, sales).
    EXPECT_GE(indexes.size(), 60);
    for (const char* name : { "idx_products_lookup", "idx_sales_sync", "idx_open_tabs_call", "idx_loyalty_tx_customer",
             "idx_vehicle_part_links_key", "idx_stock_movements_prod_date", "idx_product_lots_fefo" })
        EXPECT_TRUE(indexes.contains(QString::fromLatin1(name))) << name;

    EXPECT_EQ(columnNames(conn, QStringLiteral("cash_movements")).size(), 7);
    EXPECT_EQ(t.count(QStringLiteral("floors")), 2);
    EXPECT_EQ(t.count(QStringLiteral("restaurant_tables")), 12);
    EXPECT_EQ(t.count(QStringLiteral("product_modifier_groups")), 4);
    EXPECT_EQ(t.count(QStringLiteral("product_modifiers")), 21);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT journal_mode FROM pragma_journal_mode")).toString(), QStringLiteral("wal"));
    // A sale committed, then a power cut: it is on the disk.
    EXPECT_EQ(conn.scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2);
    // Readable by no other account of the machine, its log included.
    for (const QString& file : {conn.path(), conn.path() + QStringLiteral("-wal")})
        EXPECT_EQ(QFileInfo(file).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions()) << file.toStdString();

    // A second open writes nothing more.
    t.reopen();
    // Unlike the WAL mode, which is stored in the file, synchronous belongs to the connection and
    // has to be set again at each open. That is why it is checked a second time after the reopen.
    EXPECT_EQ(t.conn().scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2);
    EXPECT_EQ(t.count(QStringLiteral("floors")), 2);
    EXPECT_EQ(t.count(QStringLiteral("product_modifiers")), 21);
}

TEST(PosDatabaseOpen, SchemaConstraintsHold)
{
    TempDatabase t;
    SqliteConnection& conn = t.conn();
    // Empties the table first, so that id 1 and ref A-1 cannot clash with a row already there.
    conn.execute(QStringLiteral("DELETE FROM products"));
    insertProduct(conn, 1, QStringLiteral("A-1"));
    // The id differs from the first row, so it is the repeated ref that must be refused.
    EXPECT_THROW(insertProduct(conn, 2, QStringLiteral("A-1")), SqliteError);
    conn.execute(QStringLiteral("INSERT INTO users (name, role, permissions_json) VALUES ('Sara', 'cashier', '{}')"));
    // The role is different but the name is the same: a user name is unique across roles.
    EXPECT_THROW(conn.execute(QStringLiteral("INSERT INTO users (name, role, permissions_json) VALUES ('Sara', 'admin', '{}')")), SqliteError);
    conn.execute(QStringLiteral("INSERT INTO kitchen_orders (id, order_number, created_at) VALUES ('k1', '1', 'x')"));
    // The insert gives no server_name, so the value read back is the column default.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT server_name FROM kitchen_orders")).toString(), QStringLiteral("Serveur"));
    conn.execute(QStringLiteral("INSERT INTO product_recipes (id, product_id, updated_at) VALUES ('r1', 5, 'x')"));
    // A new recipe id does not help: product 5 already has its recipe, and a product may have one
    // only.
    EXPECT_THROW(conn.execute(QStringLiteral("INSERT INTO product_recipes (id, product_id, updated_at) VALUES ('r2', 5, 'x')")), SqliteError);
    conn.execute(QStringLiteral("INSERT INTO product_warehouse_stock (product_id, warehouse_id, updated_at) VALUES (1, 1, 'x')"));
    // The key is the pair of product and warehouse. A different updated_at still makes a second
    // row for pair (1, 1), which must be refused.
    EXPECT_THROW(conn.execute(QStringLiteral("INSERT INTO product_warehouse_stock (product_id, warehouse_id, updated_at) VALUES (1, 1, 'y')")),
        SqliteError);
}

TEST(PosDatabaseOpen, CreatorsRunTwiceChangeNothing)
{
    TempDatabase t;
    SqliteConnection& conn = t.conn();
    // Collects the CREATE statement of each schema object in name order. Automatic indexes have no
    // SQL and appear as empty strings, so one more or one less of them would still change the
    // list.
    const auto schemaText = [&conn] {
        QStringList all;
        for (const QVariantMap& row : conn.query(QStringLiteral("SELECT sql FROM sqlite_master ORDER BY name")))
            all << row.value(QStringLiteral("sql")).toString();
        return all;
    };
    const QStringList before = schemaText();
    PosDatabaseTestAccess::_createCategoriesTableIfNotExists(*t.db, conn);
    PosDatabaseTestAccess::_createUsersTableIfNotExists(*t.db, conn);
    PosDatabaseTestAccess::_createSyncQueueTableIfNotExists(*t.db, conn);
    PosDatabaseTestAccess::_createWarehousesTableIfNotExists(*t.db, conn);
    PosDatabaseTestAccess::_createRestaurantTablesIfNotExists(*t.db, conn);
    PosDatabaseTestAccess::_createAutoPartsTablesIfNotExists(*t.db, conn);
    PosDatabaseTestAccess::_createWave3TablesIfNotExists(*t.db, conn);
    EXPECT_EQ(schemaText(), before);
}

TEST(PosDatabaseOpen, ConcurrentFirstCallersShareOneOpen)
{
    TempDatabase t;
    SqliteConnection* first = nullptr;
    SqliteConnection* second = nullptr;
    // The lease returned by writer() ends with the statement, so neither thread keeps the
    // connection from the other. Only its address is kept, to compare once both threads are
    // joined.
    std::thread a([&] { first = &*t.db->writer(); });
    std::thread b([&] { second = &*t.db->writer(); });
    a.join();
    b.join();
    EXPECT_EQ(first, second);
    EXPECT_EQ(t.count(QStringLiteral("floors")), 2);
}

TEST(PosDatabaseOpen, FailedOpenIsRememberedUntilReset)
{
    QTemporaryDir dir;
    // SQLite creates a missing file but not a missing folder, so the first open has to fail.
    const QString folder = dir.filePath(QStringLiteral("missing"));
    PosDatabase db(folder + QStringLiteral("/x.db"));
    std::string firstError;
    try {
        db.writer();
    } catch (const std::exception& error) {
        firstError = error.what();
    }
    // Stops here if the first call did not throw; without an error text there is nothing for the
    // second call to repeat.
    ASSERT_FALSE(firstError.empty());
    QDir().mkpath(folder); // the next call would now succeed, but it must not try again
    try {
        db.writer();
        FAIL() << "expected the remembered failure";
    } catch (const std::exception& error) {
        EXPECT_EQ(firstError, error.what());
    }
    // Closing also clears the remembered failure. The folder exists by now, so the next writer()
    // makes a fresh attempt and succeeds.
    db.closeDatabaseForRestore();
    EXPECT_NO_THROW(db.writer());
}

// Another process holding the file for a moment (a backup tool, a second window closing) is
// waited for: the station opens its file once it is let go, instead of failing at start.
TEST(PosDatabaseOpen, AFileHeldForAMomentIsWaitedFor)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("held.db"));
    {
        // Creates the complete schema and closes again, so the later open meets a finished
        // database whose only obstacle is the lock.
        PosDatabase first(path);
        first.writer();
    }
    std::promise<void> held;
    std::thread holder([&] {
        auto raw = rawFile(path);
        // On a WAL file, BEGIN EXCLUSIVE alone still lets other connections read. This locking
        // mode, set before the first access, shuts them out altogether, and SQLite keeps the lock
        // past the ROLLBACK until the connection closes.
        raw->execute(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        raw->execute(QStringLiteral("BEGIN EXCLUSIVE"));
        raw->execute(QStringLiteral("CREATE TABLE holder_mark (id INTEGER)"));
        // Signals only once the lock is really held; otherwise the main thread could open the file
        // first and the test would pass without any waiting.
        held.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the other process's moment
        raw->execute(QStringLiteral("ROLLBACK"));
    });
    held.get_future().wait();
    PosDatabase db(path);
    EXPECT_NO_THROW(db.writer());
    // Must run before holder goes out of scope, since destroying a thread that is still joinable
    // ends the process.
    holder.join();
}

TEST(PosDatabaseOpen, NewerFileIsRefusedAndLeftUntouched)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("newer.db"));
    {
        auto raw = rawFile(path);
        raw->execute(QStringLiteral("CREATE TABLE products (id INTEGER PRIMARY KEY, ref TEXT)"));
        // One above the version 8 that this code writes, the smallest value that counts as newer.
        raw->execute(QStringLiteral("PRAGMA user_version = 9"));
    }
    const QByteArray before = fileDigest(path);
    PosDatabase db(path);
    try {
        db.writer();
        FAIL() << "a newer file must be refused";
    } catch (const DatabaseVersionException& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("version plus récente")));
    }
    // Compared before the raw connection below opens the file, so that only the refused open can
    // account for a difference.
    EXPECT_EQ(fileDigest(path), before);
    auto raw = rawFile(path);
    EXPECT_EQ(raw->scalar(QStringLiteral("PRAGMA user_version")).toInt(), 9);
}

TEST(PosDatabaseOpen, InMemoryDatabaseOpens)
{
    PosDatabase db(QStringLiteral(":memory:"));
    // The lease is held in a variable for as long as conn, a reference obtained through it, is in
    // use.
    const ConnectionLease connLease = db.writer();
    SqliteConnection& conn = *connLease;
    EXPECT_EQ(conn.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 8);
    EXPECT_EQ(conn.scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
    EXPECT_NE(conn.scalar(QStringLiteral("PRAGMA busy_timeout")).toInt(), 5000);
}

TEST(PosDatabaseOpen, StockEventIsDeliveredLaterFromTheEventLoop)
{
    PosDatabase db(QStringLiteral(":memory:"));
    QSignalSpy spy(&db, &PosDatabase::onStockUpdated);
    db.notifyStockUpdated();
    // Nothing may arrive during the call itself: a receiver runs later, from the event loop, and
    // not in the middle of the code that reported the change. The database need not have been
    // opened for this.
    EXPECT_EQ(spy.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 1);
}

TEST(PosDatabaseTenants, FileNameForTenant)
{
    // The slug is lowercased and loses each character other than ASCII letters, digits, hyphen and
    // underscore: "Café Central" drops é and the space and gives cafcentral. If nothing is left,
    // as with "é è !", or the result is default, the plain file name is used. "../etc/x" loses its
    // dots and slashes, so the result stays a bare file name and cannot lead to another folder.
    const QList<std::pair<QString, QString>> cases = {
        { QString(), QStringLiteral("kavri_pos.db") },
        { QStringLiteral("  DeFault "), QStringLiteral("kavri_pos.db") },
        { QStringLiteral("é è !"), QStringLiteral("kavri_pos.db") },
        { QStringLiteral("Café Central"), QStringLiteral("kavri_pos_cafcentral.db") },
        { QStringLiteral("shop-2_b"), QStringLiteral("kavri_pos_shop-2_b.db") },
        { QStringLiteral("../etc/x"), QStringLiteral("kavri_pos_etcx.db") },
    };
    for (const auto& [slug, expected] : cases)
        EXPECT_EQ(PosDatabase::dbFileNameForTenant(slug), expected) << slug.toStdString();
}

TEST(PosDatabaseTenants, SwitchOpensTheTenantFile)
{
    PosDatabase db;
    db.switchTenantDatabase(QStringLiteral("default"));
    // Under the test-run flag the default tenant is a throw-away file in the temporary folder.
    EXPECT_TRUE(db.getActiveDatabasePath().startsWith(QDir::tempPath() + QStringLiteral("/kavri_pos_test_")));
    EXPECT_EQ(db.getActiveDatabasePath(), PosDatabase::testDefaultDbPath());
    SqliteConnection* handle = &*db.writer();
    // Differs only in case and a leading space, so it names the tenant already active. The open
    // connection must stay, shown by the unchanged address.
    db.switchTenantDatabase(QStringLiteral(" DEFAULT"));
    EXPECT_EQ(&*db.writer(), handle);

    db.switchTenantDatabase(QStringLiteral("Boutique 2"));
    EXPECT_EQ(db.activeTenantSlug(), QStringLiteral("boutique2"));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(db.getActiveDatabasePath(), QDir(documents).filePath(QStringLiteral("kavri_pos_boutique2.db")));
    // There is no writer() call between the switch and this check: the switch itself is expected
    // to open the file.
    EXPECT_TRUE(QFile::exists(db.getActiveDatabasePath()));

    db.closeDatabaseForRestore();
    // The tenant is unchanged but its connection was closed just before, so switching to the same
    // slug must still leave a usable database.
    db.switchTenantDatabase(QStringLiteral("boutique2"));
    EXPECT_EQ(db.writer()->scalar(QStringLiteral("PRAGMA user_version")).toInt(), 8);
    QFile::remove(PosDatabase::testDefaultDbPath());
}

TEST(PosDatabaseTempIds, IncreaseAndSkipTakenIds)
{
    // The method is static and needs no open database: the sequence belongs to the process, not to
    // one PosDatabase.
    qint64 previous = PosDatabase::nextTempEntityId();
    EXPECT_GE(previous, 900000000);
    for (int i = 0; i < 1000; ++i) {
        const qint64 id = PosDatabase::nextTempEntityId();
        EXPECT_GT(id, previous);
        previous = id;
    }
    TempDatabase t;
    SqliteConnection& conn = t.conn();
    // Fill the ids the next calls are about to hand out, as records of an earlier run would.
    const qint64 base = PosDatabase::nextTempEntityId();
    // Takes the 20000 ids from base + 1 to base + 20000. The next id in sequence would be base +
    // 1, already in use, so createProduct has to move past the whole block.
    conn.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                                "INSERT INTO products (id, ref, label, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, "
                                "is_service, category) SELECT ? + i, 'TAKEN-' || i, 'L', 1, 1, 20, 1, 0, 0, 'C' FROM n"),
        { base });
    // Id 0 means the product has none yet, so one is drawn from the temporary range.
    const qint64 id = t.db->catalog().createProduct(productRow(0, QStringLiteral("NEW-1")));
    EXPECT_GT(id, base);
    // Still 20000 rows: the new product did not replace one of the existing ones.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM products WHERE ref LIKE 'TAKEN-%'")).toInt(), 20000);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT ref FROM products WHERE id = ?"), { id }).toString(), QStringLiteral("NEW-1"));
}

TEST(PosDatabaseTempIds, FreeIdsForOtherOfflineRecords)
{
    TempDatabase t;
    const qint64 base = PosDatabase::nextTempEntityId();
    t.conn().execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                                    "INSERT INTO customers (id, name, is_particulier) SELECT ? + i, 'Hors ligne', 1 FROM n"),
        { base });
    const qint64 id = t.db->nextFreeTempEntityId(QStringLiteral("customers"));
    // No matching row makes scalar() return an invalid QVariant, which here means that the id is
    // free.
    EXPECT_FALSE(t.conn().scalar(QStringLiteral("SELECT 1 FROM customers WHERE id = ?"), { id }).isValid());
    // SQL cannot bind a table name as a parameter, so the name has to be checked before use, and
    // text that is no plain table name must throw.
    EXPECT_THROW(t.db->nextFreeTempEntityId(QStringLiteral("sales; DROP TABLE x")), std::invalid_argument);
}

TEST(PosDatabaseTempIds, CreateProductKeepsOwnIdAndRecordsInitialStock)
{
    TempDatabase t;
    EXPECT_EQ(t.db->catalog().createProduct(productRow(5, QStringLiteral("P-5"), 12.5)), 5);
    // Has stock 3 but is a service, and P-7 is a normal product with stock 0. Neither may record a
    // movement, which leaves P-5 with its 12.5 as the single row expected below.
    Product service = productRow(6, QStringLiteral("P-6"), 3);
    service.isService = 1;
    t.db->catalog().createProduct(service);
    t.db->catalog().createProduct(productRow(7, QStringLiteral("P-7"), 0));
    const QList<QVariantMap> moves = t.conn().query(QStringLiteral("SELECT * FROM stock_movements"));
    // Stops the test unless there is exactly one row, because first() on an empty list is not
    // allowed.
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves.first().value(QStringLiteral("product_id")).toLongLong(), 5);
    EXPECT_DOUBLE_EQ(moves.first().value(QStringLiteral("quantity")).toDouble(), 12.5);
    EXPECT_EQ(moves.first().value(QStringLiteral("warehouse_id")).toLongLong(), 1);
    EXPECT_EQ(moves.first().value(QStringLiteral("movement_type")).toString(), QStringLiteral("initial"));
}

TEST(PosDatabaseReset, ResetEverythingKeepsJournalAndReseedsFloors)
{
    TempDatabase t;
    SqliteConnection& conn = t.conn();
    insertProduct(conn, 1000, QStringLiteral("A"));
    conn.execute(QStringLiteral("INSERT INTO users (name, role, permissions_json) VALUES ('Sara', 'admin', '{}')"));
    conn.execute(QStringLiteral("INSERT INTO audit_logs (id, created_at, user_name, action) VALUES ('a1', 'x', 'Sara', 'login')"));
    // Damages the seeds on purpose: the 12 tables counted after the reset then prove that the
    // missing one was put back, not merely left alone.
    conn.execute(QStringLiteral("DELETE FROM restaurant_tables WHERE id = 'tab_1'"));
    conn.execute(QStringLiteral("DELETE FROM product_modifiers"));
    const QString images = QDir(PosDatabase::getPlatformDocumentsPath()).filePath(QStringLiteral("kavri_pos_images"));
    // Created beforehand, so that its absence at the end shows the reset removed it.
    QDir().mkpath(images);
    t.db->resetEverything();
    EXPECT_EQ(t.count(QStringLiteral("users")), 0);
    EXPECT_EQ(t.count(QStringLiteral("products")), 0);
    // The journal entry written above survives, and the reset adds none of its own.
    EXPECT_EQ(t.count(QStringLiteral("audit_logs")), 1);
    EXPECT_EQ(t.count(QStringLiteral("floors")), 2);
    EXPECT_EQ(t.count(QStringLiteral("restaurant_tables")), 12);
    // Modifier groups are seeded when a new file is created, 4 of them, but not after a reset:
    // only floors and tables come back.
    EXPECT_EQ(t.count(QStringLiteral("product_modifier_groups")), 0);
    EXPECT_FALSE(QDir(images).exists());
}

TEST(PosDatabaseOpen, FailedCreateLeavesTheFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("odd.db"));
    {
        auto raw = rawFile(path);
        raw->execute(QStringLiteral("CREATE TABLE other (x)"));
        // A view occupies the name products, so the setup cannot get the table it needs and fails
        // with an SqliteError.
        raw->execute(QStringLiteral("CREATE VIEW products AS SELECT x FROM other"));
    }
    PosDatabase db(path);
    EXPECT_THROW(db.writer(), SqliteError);
    auto raw = rawFile(path);
    // Zero is the version of a file that was never stamped. With the two objects counted next, the
    // table and the view made above, it shows that a failed setup leaves no partial schema behind.
    EXPECT_EQ(raw->scalar(QStringLiteral("PRAGMA user_version")).toInt(), 0);
    EXPECT_EQ(raw->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")).toInt(), 2);
}
