/*
 * Checks that database files of older schema versions open at version 8 with their rows kept, and
 * that a failed upgrade leaves the file as it was. Old files are not stored: helpers read the
 * current schema from an in-memory database, drop the columns a given version lacked and write the
 * result through a raw connection that bypasses PosDatabase. A test then fills in rows, opens the
 * file through PosDatabase and compares it with a fresh reference. Other tests call single
 * migration steps through the access class to check that they can be repeated, and one follows
 * clear PINs through the upgrade.
 */
#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

#include "core/database/fiscal_store.h"
#include "database_test_support.h"
#include "app/models/pos_user.h"
#include "pos_database_test_access.h"

// Files of schema versions 1 to 7, rebuilt from the history of the schema: every table as the
// current version creates it, minus the columns that were added later (the reconciler's and
// the creators' column additions), the later of them missing from the older files.
namespace {

struct ColumnInfo {
    QString name;
    QString type;
    bool notNull = false;
    // The default as SQL text, quotes included, so it can be put after DEFAULT unchanged. It is
    // null when the column has none.
    QVariant defaultValue;
    bool primaryKey = false;
};

QList<ColumnInfo> currentColumns(SqliteConnection& conn, const QString& table)
{
    QList<ColumnInfo> columns;
    for (const QVariantMap& row : conn.query(QStringLiteral("PRAGMA table_info(") + table + QStringLiteral(")")))
        columns.append({ row.value(QStringLiteral("name")).toString(), row.value(QStringLiteral("type")).toString(),
            row.value(QStringLiteral("notnull")).toInt() == 1, row.value(QStringLiteral("dflt_value")),
            row.value(QStringLiteral("pk")).toInt() > 0 });
    return columns;
}

// Columns each table gained after its first version, oldest first.
const QHash<QString, QStringList>& laterColumns()
{
    // The order inside each list matters, since an older file keeps the first names and lacks the
    // rest. A name that is not a column of the current table has no effect on the rebuilt file. A
    // table without an entry is built with all its current columns.
    static const QHash<QString, QStringList> later = {
        { QStringLiteral("products"),
            QString("image_path subcategory subsubcategory supplier_id supplier_name warehouse_id kitchen_station default_course "
                    "is_86 min_stock_alert price_wholesale pack_barcode pack_qty pack_price_ttc track_imei track_lots has_variants")
                .split(' ') },
        { QStringLiteral("sales"),
            QString("shift_id credit_amount meal_voucher_amount check_amount transfer_amount mobile_pay_amount voucher_amount "
                    "voucher_code payment_meta_json sync_error retry_count last_sync_attempt vehicle_note order_type table_id "
                    "table_name floor_name waiter_name guest_count tip_amount service_charge_amount is_comp comp_reason "
                    "delivery_phone delivery_address delivery_fee delivery_driver delivery_source daily_call_number station_code "
                    "station_name origin_cash_account_id fiscal_hash prev_fiscal_hash")
                .split(' ') },
        { QStringLiteral("shifts"),
            QString("total_card_refunds difference total_credit_sales total_meal_voucher_sales total_check_sales "
                    "total_transfer_sales total_mobile_pay_sales total_voucher_sales total_tips station_code station_name "
                    "is_remote fiscal_hash prev_fiscal_hash")
                .split(' ') },
        { QStringLiteral("customers"), QString("outstanding_balance credit_limit loyalty_points is_wholesale").split(' ') },
        { QStringLiteral("parked_orders"), QString("note station_code station_name cashier_name updated_at").split(' ') },
        { QStringLiteral("users"),
            QString("pin_salt pin_hash pin_length must_change_pin failed_attempts locked_until nfc_badge_uid").split(' ') },
        { QStringLiteral("categories"), QString("dolibarr_id sync_status").split(' ') },
        { QStringLiteral("stock_movements"), QString("warehouse_id").split(' ') },
        { QStringLiteral("sync_queue"), QString("retry_count last_error next_retry_at").split(' ') },
        { QStringLiteral("warehouses"), QString("description address zip town phone statut status").split(' ') },
        { QStringLiteral("product_returns"), QString("updated_at").split(' ') },
        { QStringLiteral("restaurant_tables"),
            QString("table_kind billiard_billing_mode hourly_rate night_hourly_rate per_game_rate relay_type relay_host "
                    "relay_channel relay_trigger_mode active_waiter_id assigned_waiter_id assigned_waiter_name")
                .split(' ') },
        { QStringLiteral("kitchen_orders"),
            QString("guest_count station is_void_notice void_reason is_paid sale_id daily_call_number show_on_tv tab_id").split(' ') },
        { QStringLiteral("open_order_tabs"), QString("paid_partial_amount tab_version").split(' ') },
        { QStringLiteral("product_modifier_groups"), QString("product_ids").split(' ') },
        { QStringLiteral("customer_vehicles"),
            QString("fuel power_hp engine_code oil_norm oil_capacity platform precision_level").split(' ') },
        { QStringLiteral("recipe_ingredients"), QString("stock_unit").split(' ') },
    };
    return later;
}

// The tables a file of each version had, beyond the five founding ones.
QStringList tablesOfVersion(int version)
{
    QStringList tables { QStringLiteral("products"), QStringLiteral("customers"), QStringLiteral("sales"), QStringLiteral("shifts"),
        QStringLiteral("parked_orders") };
    // The conditions are not exclusive, so each version has the tables of the ones before it:
    // version 3 has 5 + 2 + 3 = 10 tables and version 7 has 24.
    if (version >= 2)
        tables << QStringLiteral("users") << QStringLiteral("categories");
    if (version >= 3)
        tables << QStringLiteral("stock_movements") << QStringLiteral("cash_movements") << QStringLiteral("sync_queue");
    if (version >= 4)
        tables << QStringLiteral("suppliers") << QStringLiteral("warehouses") << QStringLiteral("product_returns");
    if (version >= 5)
        tables << QStringLiteral("floors") << QStringLiteral("restaurant_tables") << QStringLiteral("kitchen_orders")
               << QStringLiteral("kitchen_order_items") << QStringLiteral("product_modifier_groups")
               << QStringLiteral("product_modifiers") << QStringLiteral("open_order_tabs");
    if (version >= 6)
        tables << QStringLiteral("customer_vehicles") << QStringLiteral("audit_logs");
    if (version >= 7)
        tables << QStringLiteral("recipe_ingredients") << QStringLiteral("product_recipes");
    return tables;
}

// How many of a table's later columns a file of this version already had.
int laterColumnsPresent(int version, int total)
{
    // Spreads the additions evenly over the versions, rounding down. For the 17 later columns of
    // products, version 1 has 0, version 4 has 17 * 3 / 7 = 7 and version 7 has 14. The result
    // stays below the total up to version 7, so each of these files lacks at least the last column
    // of every list, and a list of one name is missing from all of them.
    return total * (version - 1) / 7;
}

// Builds the statement from the columns that are not in the missing set. The table needs at least
// one primary key column among them: without one the text would end in an empty PRIMARY KEY () and
// SQLite would reject it.
QString oldCreateStatement(const QString& table, const QList<ColumnInfo>& columns, const QSet<QString>& missing)
{
    QStringList parts;
    QStringList keys;
    for (const ColumnInfo& column : columns) {
        if (missing.contains(column.name))
            continue;
        QString part = column.name + QLatin1Char(' ') + column.type;
        if (column.notNull)
            part += QStringLiteral(" NOT NULL");
        if (column.defaultValue.isValid() && !column.defaultValue.isNull())
            part += QStringLiteral(" DEFAULT ") + column.defaultValue.toString();
        parts << part;
        if (column.primaryKey)
            keys << column.name;
    }
    // The key is written once for the whole table and not beside a column, which serves single and
    // composite keys alike. A single key of type INTEGER still stands for the rowid in this form,
    // so ids are assigned as usual.
    parts << QStringLiteral("PRIMARY KEY (") + keys.join(QLatin1Char(',')) + QLatin1Char(')');
    return QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Creates the tables of the given version, except those in leaveOut, and no rows. The version must
// be between 1 and 8: outside that range the share of later columns can be negative or larger than
// the list, and the iterator below would leave it.
void buildOldFile(const QString& path, int version, const QStringList& leaveOut = {})
{
    PosDatabase reference(QStringLiteral(":memory:"));
    // The lease is held in a variable because current refers to the connection it gives access to,
    // which is used until the last table is read.
    const ConnectionLease currentLease = reference.writer();
    SqliteConnection& current = *currentLease;
    auto old = rawFile(path);
    for (const QString& table : tablesOfVersion(version)) {
        if (leaveOut.contains(table))
            continue;
        const QStringList later = laterColumns().value(table);
        // The missing columns are the tail of the list. For products in version 4 it starts after
        // the seventh name, so default_course and the nine that follow are left out.
        const QSet<QString> missing(later.begin() + laterColumnsPresent(version, int(later.size())), later.end());
        old->execute(oldCreateStatement(table, currentColumns(current, table), missing));
    }
    old->execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

// The inserts name only columns that are absent from the lists of later columns, so the same
// statements work for every version. Adding one of the later columns here would break the older
// files.
void fillOldRows(SqliteConnection& old, int version)
{
    old.execute(QStringLiteral("INSERT INTO products (id, ref, label, barcode, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, "
                               "is_service, category) VALUES (300, 'OLD-1', 'Ancien article', '6111111111116', 24, 20, 20, 9, 7, 0, 'Divers')"));
    // The flag goes in as 0 on purpose: the upgrade is expected to turn it into 1 for this
    // customer.
    old.execute(QStringLiteral("INSERT INTO customers (id, name, is_particulier) VALUES (12, 'Client Passager', 0)"));
    old.execute(QStringLiteral("INSERT INTO sales (id, local_ref, created_at, customer_id, customer_name, items_json, total_ht, "
                               "total_vat, total_ttc, discount_total, payment_method, amount_paid, change_given, cash_amount, "
                               "card_amount, sync_status, cashier_name) VALUES ('s1', 'T-1', '2024-01-01T10:00:00.000', 12, "
                               "'Client Passager', '[]', 20, 4, 24, 0, 'cash', 24, 0, 24, 0, 'synced', 'Sara')"));
    // These three tables exist only from version 5 on.
    if (version >= 5) {
        old.execute(QStringLiteral("INSERT INTO floors (id, name) VALUES ('f_old', 'Salle')"));
        old.execute(QStringLiteral("INSERT INTO restaurant_tables (id, floor_id, number_or_name) VALUES ('t_old', 'f_old', 'A1')"));
        old.execute(QStringLiteral("INSERT INTO open_order_tabs (id, title, items_json, updated_at) VALUES ('o1', 'Table A1', '[]', 'x')"));
    }
}

} // namespace

// The parameter is the schema version of the file to open.
class OlderVersion : public ::testing::TestWithParam<int> {
};

TEST_P(OlderVersion, OpensAtCurrentVersionWithEveryColumnAndNothingLost)
{
    const int version = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.db"));
    buildOldFile(path, version);
    {
        // The inner block ends the raw connection before PosDatabase opens the same file.
        auto old = rawFile(path);
        fillOldRows(*old, version);
    }

    PosDatabase db(path);
    // The upgrade has run by the time the writer is handed out; the failure tests further down
    // show that it is this call that throws, not the constructor.
    const ConnectionLease connLease = db.writer();
    SqliteConnection& conn = *connLease;
    EXPECT_EQ(conn.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 8);

    PosDatabase reference(QStringLiteral(":memory:"));
    const ConnectionLease currentLease = reference.writer();
    SqliteConnection& current = *currentLease;
    const QList<QVariantMap> tables = current.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
    // A table added to the schema has to change this number as well. The count is taken from the
    // reference; the loop below then looks for the same tables in the upgraded file.
    EXPECT_EQ(tables.size(), 51); // with sale_document_refs, schema_upkeep and the two awaiting-master tables
    for (const QVariantMap& row : tables) {
        const QString table = row.value(QStringLiteral("name")).toString();
        const QStringList upgraded = columnNames(conn, table);
        // The comparison goes one way: every column of a new file must exist in the upgraded one,
        // while an extra column left over in the old file is accepted. A table that was not
        // created shows up here too, because none of its columns are found.
        for (const QString& column : columnNames(current, table))
            EXPECT_TRUE(upgraded.contains(column)) << table.toStdString() << "." << column.toStdString() << " v" << version;
    }
    EXPECT_TRUE(columnNames(conn, QStringLiteral("cash_movements")).contains(QStringLiteral("station_code")));
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_products_lookup'")).toInt(), 1);
    // An upgraded file answers code and pack lookups as fast as a new one: it has every index a new file has.
    const QString indexes = QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%'");
    QStringList upgradedIndexes;
    for (const QVariantMap& row : conn.query(indexes))
        upgradedIndexes << row.value(QStringLiteral("name")).toString();
    for (const QVariantMap& row : current.query(indexes))
        EXPECT_TRUE(upgradedIndexes.contains(row.value(QStringLiteral("name")).toString()))
            << row.value(QStringLiteral("name")).toString().toStdString() << " v" << version;

    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT label FROM products WHERE id = 300")).toString(), QStringLiteral("Ancien article"));
    // The insert did not set this column. Versions 1 to 3 lack it altogether, as version 3 has
    // only the first four later columns and this is the sixth; from version 4 on it exists but was
    // left to its default. The result has to be 1 either way.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT warehouse_id FROM products WHERE id = 300")).toInt(), 1);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT is_particulier FROM customers WHERE id = 12")).toInt(), 1);
    EXPECT_DOUBLE_EQ(conn.scalar(QStringLiteral("SELECT total_ttc FROM sales WHERE id = 's1'")).toDouble(), 24.0);
    if (version >= 5) {
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT table_kind FROM restaurant_tables WHERE id = 't_old'")).toString(), QStringLiteral("dining"));
        // This is the ninth of twelve later columns. Versions 5 and 6 hold six and eight of them,
        // so there the value comes from the upgrade, while a version 7 file has ten and already
        // filled it in at the insert.
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT relay_trigger_mode FROM restaurant_tables WHERE id = 't_old'")).toString(),
            QStringLiteral("lampOnOff"));
        // With two later columns, versions 5 to 7 have just the first (2 * 6 / 7 = 1). The 1 read
        // here is therefore what the upgrade gives to a row that existed before the column.
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT tab_version FROM open_order_tabs WHERE id = 'o1'")).toInt(), 1);
        // The store's own floor plan stays; the default one is not added beside it.
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM floors")).toInt(), 1);
    }
}

// The upper bound is excluded, so the versions run from 1 to 7.
INSTANTIATE_TEST_SUITE_P(Versions, OlderVersion, ::testing::Range(1, 8));

TEST(SchemaMigration, ColumnThatCannotBeAddedFailsTheUpgrade)
{
    // parked_orders is a view in this file: its columns cannot be added.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.db"));
    // The table is left out so that a view can take its name below. To the upgrade the name
    // exists, but SQLite refuses to add a column to a view.
    buildOldFile(path, 3, { QStringLiteral("parked_orders") });
    {
        auto old = rawFile(path);
        fillOldRows(*old, 3);
        old->execute(QStringLiteral("CREATE VIEW parked_orders AS SELECT id, local_ref AS name FROM sales"));
    }
    PosDatabase db(path);
    // The constructor accepts the path; the error appears when the writer is first requested and
    // the upgrade runs.
    EXPECT_THROW(db.writer(), std::exception);
    auto raw = rawFile(path);
    EXPECT_EQ(raw->scalar(QStringLiteral("PRAGMA user_version")).toInt(), 3);
    // A version 3 file has 34 * 2 / 7 = 9 of the later sales columns and fiscal_hash is the 33rd,
    // so it was missing at the start. It must still be missing, together with the old version
    // number: a half-upgraded file marked as version 3 or 8 would be hard to tell from a good one.
    EXPECT_FALSE(columnNames(*raw, QStringLiteral("sales")).contains(QStringLiteral("fiscal_hash")));
    EXPECT_EQ(raw->scalar(QStringLiteral("SELECT COUNT(*) FROM sales")).toInt(), 1);
}

TEST(SchemaMigration, MissingFoundingTableFailsTheOpen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("noshifts.db"));
    // shifts is one of the five tables that even a version 1 file has. Tables from later versions
    // are created when absent, but a missing founding table stops the open instead of being
    // replaced by an empty one.
    buildOldFile(path, 4, { QStringLiteral("shifts") });
    PosDatabase db(path);
    EXPECT_THROW(db.writer(), std::exception);
    auto raw = rawFile(path);
    EXPECT_EQ(raw->scalar(QStringLiteral("PRAGMA user_version")).toInt(), 4);
}

TEST(SchemaMigration, ReconcilerIgnoresCaseAndMissingTables)
{
    TempDatabase t;
    SqliteConnection& conn = t.conn();
    // SQLite compares column names without regard to case, so adding fiscal_hash beside
    // Fiscal_Hash would fail as a duplicate. The reconciler has to see them as the same and add
    // only the column named extra.
    conn.execute(QStringLiteral("CREATE TABLE legacy_x (ID INTEGER, Fiscal_Hash TEXT)"));
    EXPECT_TRUE(PosDatabaseTestAccess::_ensureTableColumns(*t.db, conn, QStringLiteral("legacy_x"),
        { { QStringLiteral("fiscal_hash"), QStringLiteral("TEXT") }, { QStringLiteral("extra"), QStringLiteral("REAL DEFAULT 0.0") } }));
    EXPECT_EQ(columnNames(conn, QStringLiteral("legacy_x")).join(QLatin1Char(',')).toStdString(), "ID,Fiscal_Hash,extra");
    // A table that does not exist is skipped and counts as success.
    EXPECT_TRUE(PosDatabaseTestAccess::_ensureTableColumns(*t.db, conn, QStringLiteral("no_such_table"), { { QStringLiteral("a"), QStringLiteral("TEXT") } }));

    // The whole upgrade path on a complete file (one upgraded already) changes nothing.
    PosDatabaseTestAccess::_runSchemaMigrations(*t.db, conn, 7, 8);
    QStringList before;
    // The stored CREATE statements are compared as text, in name order, so an added column, index
    // or table would show as a difference.
    for (const QVariantMap& row : conn.query(QStringLiteral("SELECT sql FROM sqlite_master ORDER BY name")))
        before << row.value(QStringLiteral("sql")).toString();
    PosDatabaseTestAccess::_runSchemaMigrations(*t.db, conn, 8, 8);
    QStringList after;
    for (const QVariantMap& row : conn.query(QStringLiteral("SELECT sql FROM sqlite_master ORDER BY name")))
        after << row.value(QStringLiteral("sql")).toString();
    // Joined into one string each, so that a failure prints the statements and not just two sizes.
    EXPECT_EQ(after.join(QLatin1Char('\n')).toStdString(), before.join(QLatin1Char('\n')).toStdString());
}

// A file of the current version made before invoice numbers were kept gets their table at its
// next open, and its A4 invoices numbers of the fiscal sequence.
TEST(SchemaMigration, AFileOfTheCurrentVersionWithoutTheInvoiceNumbersGetsThemAtOpen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("v8.db"));
    {
        PosDatabase made(path);
        // The lease is a temporary and ends with the statement, and made itself goes at the end of
        // the block, before the file is opened again.
        made.writer()->execute(QStringLiteral("DROP TABLE sale_document_refs"));
    }
    // The file already carries the current number, so the version gives no reason to upgrade it.
    // The table has to come back through a step that does not depend on the version.
    EXPECT_EQ(rawFile(path)->scalar(QStringLiteral("PRAGMA user_version")).toInt(), 8);
    PosDatabase db(path);
    const QString first = db.fiscal().invoiceRefForSale(QStringLiteral("sale-1"), QStringLiteral("FAC"));
    EXPECT_TRUE(first.startsWith(QStringLiteral("FAC-"))) << first.toStdString();
    // The number belongs to the sale: asking again gives the same one and does not use up another,
    // while a different sale gets its own.
    EXPECT_EQ(db.fiscal().invoiceRefForSale(QStringLiteral("sale-1"), QStringLiteral("FAC")), first);
    EXPECT_NE(db.fiscal().invoiceRefForSale(QStringLiteral("sale-2"), QStringLiteral("FAC")), first);
}

TEST(SchemaMigration, ProductionCreatorRunsOncePerHandle)
{
    TempDatabase t;
    SqliteConnection& conn = t.conn();
    conn.execute(QStringLiteral("DROP TABLE audit_logs"));
    PosDatabaseTestAccess::_createProductionTablesIfNotExists(*t.db, conn); // already ran on this handle at open
    // The table stays gone although the creator was called: the first run on a handle is
    // remembered and the second returns without creating anything.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'audit_logs'")).toInt(), 0);
    // The memory of that run has to end with the handle. A restored file may lack these tables, so
    // the creator must work again on the connection opened next.
    t.db->closeDatabaseForRestore();
    const ConnectionLease reopenedLease = t.db->writer();
    SqliteConnection& reopened = *reopenedLease;
    PosDatabaseTestAccess::_createProductionTablesIfNotExists(*t.db, reopened);
    EXPECT_EQ(reopened.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'audit_logs'")).toInt(), 1);
}

TEST(PlainPins, ClearPinsAreHashedOrBlankedOnUpgrade)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pins.db"));
    // In version 2 the users table has only pin_salt of its seven later columns (7 * 1 / 7 = 1),
    // so pin_hash does not exist yet and the upgrade has to add it before it can hash anything.
    buildOldFile(path, 2);
    {
        auto old = rawFile(path);
        fillOldRows(*old, 2);
        // The first PIN has spaces around it. They are dropped before hashing, as the checks below
        // expect the hash of 1234 and a length of 4.
        old->execute(QStringLiteral("INSERT INTO users (id, name, role, pin, is_active, permissions_json) VALUES "
                                    "(1, 'Weak', 'cashier', ' 1234 ', 1, '{}'), (2, 'Strong', 'admin', '4829', 1, '{}'), "
                                    "(3, 'Empty', 'cashier', '', 1, '{}')"));
    }
    PosDatabase db(path);
    const ConnectionLease connLease = db.writer();
    SqliteConnection& conn = *connLease;
    // The file is now current; a user who kept a clear PIN beside a hash gets it blanked too.
    conn.execute(QStringLiteral("INSERT INTO users (id, name, role, pin, pin_hash, permissions_json) VALUES (4, 'Both', 'cashier', '5555', 'abc', '{}')"));
    // Called by hand because the upgrade was over before user 4 was inserted.
    PosDatabaseTestAccess::_createUsersTableIfNotExists(db, conn);

    const QList<QVariantMap> users = conn.query(QStringLiteral("SELECT * FROM users ORDER BY id"));
    ASSERT_EQ(users.size(), 4);
    for (const QVariantMap& user : users)
        EXPECT_EQ(user.value(QStringLiteral("pin")).toString(), QString()) << user.value(QStringLiteral("name")).toString().toStdString();
    const QVariantMap weak = users[0];
    EXPECT_EQ(weak.value(QStringLiteral("pin_salt")).toString().size(), 32);
    // The salt differs from user to user, so the expected hash is computed from the one stored in
    // the row.
    EXPECT_EQ(weak.value(QStringLiteral("pin_hash")).toString(),
        PosUser::hashPin(QStringLiteral("1234"), weak.value(QStringLiteral("pin_salt")).toString()));
    EXPECT_EQ(weak.value(QStringLiteral("pin_length")).toInt(), 4);
    // Both PINs are hashed, but only 1234 is marked for a change at the next opportunity; 4829
    // goes on as it is.
    EXPECT_EQ(weak.value(QStringLiteral("must_change_pin")).toInt(), 1);
    EXPECT_EQ(users[1].value(QStringLiteral("must_change_pin")).toInt(), 0);
    EXPECT_TRUE(PosUser::fromMap(users[1]).verifyPin(QStringLiteral("4829")));
    // An empty PIN gets no hash, since hashing it would turn a user without a PIN into one whose
    // PIN is the empty text.
    EXPECT_EQ(users[2].value(QStringLiteral("pin_hash")).toString(), QString());
    // An existing hash is kept as it stands. The clear 5555 beside it is discarded, not hashed
    // over it.
    EXPECT_EQ(users[3].value(QStringLiteral("pin_hash")).toString(), QStringLiteral("abc"));
}
