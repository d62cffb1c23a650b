/*
 * Creates the tables and indexes, for a new file as well as for an upgrade. Statements go through
 * helpers that differ in what a failure does: stop everything by an exception, be logged alone, or
 * end an optional block. Creators have to be repeatable, because an upgrade runs them over tables
 * that exist. Within the sequence, tables come first, then the columns that older tables lack,
 * then the indexes that name those columns.
 */
#include "core/database/pos_database.h"

#include <initializer_list>

#include "core/database/schema_tables.h"
#include "utils/log.h"

namespace {

using Sql = std::initializer_list<const char*>;

// For statements that the program cannot do without: the first failure leaves as an exception and
// the rest do not run. Sql is only a view of its array, so pass a braced list directly, as the
// callers do, or a constant that lives as long as the program.
void runAll(SqliteConnection& handle, Sql statements)
{
    for (const char* sql : statements)
        handle.execute(QString::fromUtf8(sql));
}

// Column additions for files that predate the column: each by itself. A column that is there
// already is expected; any other failure is logged and the next statement runs.
void runEachIgnoringFailures(SqliteConnection& handle, Sql statements)
{
    for (const char* sql : statements) {
        // SQLite has no "ADD COLUMN IF NOT EXISTS", so the attempt itself is the test. The try
        // sits inside the loop: a table that already has retry_count still gets last_error and
        // next_retry_at from the statements after it.
        try {
            handle.execute(QString::fromUtf8(sql));
        } catch (const std::exception& error) {
            // Recognised by SQLite's message text. Other errors, such as a locked database, are
            // logged, and the caller is not told that a column is missing.
            if (!QString::fromUtf8(error.what()).contains(QLatin1String("duplicate column name")))
                kWarning("PosDatabase") << "Schema step skipped:" << sql << error.what();
        }
    }
}

// Indexes that the tables work without: the first failure skips the rest of the block.
void runGuardedBlock(SqliteConnection& handle, Sql statements)
{
    // The try surrounds the whole list, so the order of the statements counts: put an index that
    // may fail after those that should exist regardless.
    try {
        runAll(handle, statements);
    } catch (const std::exception& error) {
        kWarning("PosDatabase") << "Optional indexes not all created:" << error.what();
    }
}

} // namespace

// The indexes of the five core tables. A new file gets them with its tables; an upgraded file
// gets them with the covering indexes, once its columns have been reconciled.
const Sql kFoundingIndexes = {
    "CREATE INDEX IF NOT EXISTS idx_products_barcode ON products(barcode)",
    "CREATE INDEX IF NOT EXISTS idx_products_pack_barcode ON products(pack_barcode)",
    "CREATE INDEX IF NOT EXISTS idx_products_ref ON products(ref)",
    "CREATE INDEX IF NOT EXISTS idx_products_category ON products(category)",
    "CREATE INDEX IF NOT EXISTS idx_products_subcategory ON products(subcategory)",
    "CREATE INDEX IF NOT EXISTS idx_products_subsubcategory ON products(subsubcategory)",
    "CREATE INDEX IF NOT EXISTS idx_sales_sync ON sales(sync_status)",
};

// An older categories table has no dolibarr_id until the column reconciliation has run: the
// upgrade creates these again with the covering indexes.
const Sql kCategoryIndexes = {
    "CREATE INDEX IF NOT EXISTS idx_categories_parent ON categories(parent_id)",
    "CREATE INDEX IF NOT EXISTS idx_categories_name ON categories(name)",
    "CREATE INDEX IF NOT EXISTS idx_categories_dolibarr ON categories(dolibarr_id)",
};

// Builds a new file from nothing. The five core tables are made here and not in the secondary
// list, so an upgrade relies on the file having them already.
void PosDatabase::_createDB(SqliteConnection& handle)
{
    runAll(handle, { SchemaTables::kProductsTable, SchemaTables::kCustomersTable, SchemaTables::kSalesTable,
                       SchemaTables::kShiftsTable, SchemaTables::kParkedOrdersTable });
    // Possible this early because the tables have just been made with their current columns. An
    // upgrade has to wait for the column reconciliation before it creates the same indexes.
    runAll(handle, kFoundingIndexes);
    _createSecondaryTablesIfNotExists(handle);
    // Has to follow the secondary tables, since it also indexes stock_movements, categories and
    // product_variants. The founding indexes come by a second time there and are passed over by IF
    // NOT EXISTS.
    _createCoveringIndexes(handle);
    // Last, because it needs the categories table that the secondary step creates.
    _seedCategoriesFromProductsIfEmpty(handle);
}

// Every table besides the five core ones; both a new file and an upgrade go through this list.
void PosDatabase::_createSecondaryTablesIfNotExists(SqliteConnection& handle)
{
    // On an upgrade this list runs before the reconciled columns are added. An index on such a
    // column therefore belongs in a guarded block here, or in the covering indexes; in a strict
    // list it would stop the upgrade of an older file.
    _createCategoriesTableIfNotExists(handle);
    _createUsersTableIfNotExists(handle);
    _createStockMovementsTableIfNotExists(handle);
    _createCashMovementsTableIfNotExists(handle);
    _createSuppliersTableIfNotExists(handle);
    _createSyncQueueTableIfNotExists(handle);
    _createWarehousesTableIfNotExists(handle);
    _createProductReturnsTableIfNotExists(handle);
    _createRestaurantTablesIfNotExists(handle);
    _createAutoPartsTablesIfNotExists(handle);
    _createProductionTablesIfNotExists(handle);
    _createWave2TablesIfNotExists(handle);
    _createWave3TablesIfNotExists(handle);
    _createWave5TablesIfNotExists(handle);
}

void PosDatabase::_createCategoriesTableIfNotExists(SqliteConnection& handle)
{
    runAll(handle, { SchemaTables::kCategoriesTable });
    // In an older table without dolibarr_id the third index fails. It stands last in the list, so
    // the parent and name indexes are made all the same, and the failure ends in the log.
    runGuardedBlock(handle, kCategoryIndexes);
}

void PosDatabase::_createUsersTableIfNotExists(SqliteConnection& handle)
{
    runAll(handle, { SchemaTables::kUsersTable });
    // Rows already in the table read the defaults once a column is added: an existing user gets
    // pin_length 4, no failed attempts and a NULL locked_until.
    runEachIgnoringFailures(handle, {
                                        "ALTER TABLE users ADD COLUMN pin_salt TEXT DEFAULT '';",
                                        "ALTER TABLE users ADD COLUMN pin_hash TEXT DEFAULT '';",
                                        "ALTER TABLE users ADD COLUMN pin_length INTEGER DEFAULT 4;",
                                        "ALTER TABLE users ADD COLUMN must_change_pin INTEGER DEFAULT 0;",
                                        "ALTER TABLE users ADD COLUMN failed_attempts INTEGER DEFAULT 0;",
                                        "ALTER TABLE users ADD COLUMN locked_until TEXT;",
                                        "ALTER TABLE users ADD COLUMN nfc_badge_uid TEXT;",
                                    });
    // After the columns, because the salt and hash that replace a clear PIN need somewhere to go.
    // It runs with each call of this creator and logs its own failures, so a failed conversion
    // does not stop the schema work.
    _migratePlainPins(handle);
}

void PosDatabase::_createStockMovementsTableIfNotExists(SqliteConnection& handle)
{
    runAll(handle, { SchemaTables::kStockMovementsTable });
    // These serve one-column searches. The index on product and date together is added with the
    // covering indexes.
    runGuardedBlock(handle, {
                                "CREATE INDEX IF NOT EXISTS idx_stock_movements_prod ON stock_movements(product_id)",
                                "CREATE INDEX IF NOT EXISTS idx_stock_movements_date ON stock_movements(created_at)",
                            });
}

// Also called from _ensureSalesSchema, so it must stay repeatable. In older tables the station
// columns come from the column reconciliation, not from here.
void PosDatabase::_createCashMovementsTableIfNotExists(SqliteConnection& handle)
{
    runAll(handle, { SchemaTables::kCashMovementsTable });
}

void PosDatabase::_createSuppliersTableIfNotExists(SqliteConnection& handle)
{
    runAll(handle, { SchemaTables::kSuppliersTable });
    runGuardedBlock(handle, { "CREATE INDEX IF NOT EXISTS idx_suppliers_name ON suppliers(name)" });
}

void PosDatabase::_createSyncQueueTableIfNotExists(SqliteConnection& handle)
{
    runAll(handle, { SchemaTables::kSyncQueueTable });
    // Gives older queues their retry columns. Rows queued before that read a retry_count of 0 and
    // a NULL next_retry_at.
    runEachIgnoringFailures(handle, {
                                        "ALTER TABLE sync_queue ADD COLUMN retry_count INTEGER DEFAULT 0;",
                                        "ALTER TABLE sync_queue ADD COLUMN last_error TEXT;",
                                        "ALTER TABLE sync_queue ADD COLUMN next_retry_at TEXT;",
                                    });
    runGuardedBlock(handle, { "CREATE INDEX IF NOT EXISTS idx_sync_queue_status ON sync_queue(status)" });
}

void PosDatabase::_createWarehousesTableIfNotExists(SqliteConnection& handle)
{
    runAll(handle, { SchemaTables::kWarehousesTable });
    // statut and status are two separate columns, each with default 1: writing one does not change
    // the other, so code has to know which of them it reads.
    runEachIgnoringFailures(handle, {
                                        "ALTER TABLE warehouses ADD COLUMN description TEXT;",
                                        "ALTER TABLE warehouses ADD COLUMN address TEXT;",
                                        "ALTER TABLE warehouses ADD COLUMN zip TEXT;",
                                        "ALTER TABLE warehouses ADD COLUMN town TEXT;",
                                        "ALTER TABLE warehouses ADD COLUMN phone TEXT;",
                                        "ALTER TABLE warehouses ADD COLUMN statut INTEGER DEFAULT 1;",
                                        "ALTER TABLE warehouses ADD COLUMN status INTEGER DEFAULT 1;",
                                    });
}

void PosDatabase::_createProductReturnsTableIfNotExists(SqliteConnection& handle)
{
    runAll(handle, { SchemaTables::kProductReturnsTable });
    // No default is given, so returns recorded before the column existed read NULL and not an
    // invented time.
    runEachIgnoringFailures(handle, { "ALTER TABLE product_returns ADD COLUMN updated_at TEXT;" });
    runGuardedBlock(handle, {
                                "CREATE INDEX IF NOT EXISTS idx_product_returns_sup ON product_returns(supplier_id)",
                                "CREATE INDEX IF NOT EXISTS idx_product_returns_date ON product_returns(created_at)",
                                "CREATE INDEX IF NOT EXISTS idx_product_returns_status ON product_returns(supplier_tracking_status)",
                            });
}

void PosDatabase::_createRestaurantTablesIfNotExists(SqliteConnection& handle)
{
    // The method goes group by group: a table is created strictly, then its later columns are
    // tried, then its indexes. A failed table stops the groups after it, while a failed column or
    // index does not.
    runAll(handle, { SchemaTables::kFloorsTable, SchemaTables::kRestaurantTablesTable });
    // SQLite refuses to add a NOT NULL column without a non-null default, which is why the NOT
    // NULL ones here carry one. Tables laid out earlier thereby read as 'dining', billed 'hourly',
    // with relay 'none'.
    runEachIgnoringFailures(handle, {
                                        "ALTER TABLE restaurant_tables ADD COLUMN table_kind TEXT NOT NULL DEFAULT 'dining';",
                                        "ALTER TABLE restaurant_tables ADD COLUMN billiard_billing_mode TEXT NOT NULL DEFAULT 'hourly';",
                                        "ALTER TABLE restaurant_tables ADD COLUMN hourly_rate REAL DEFAULT 60.0;",
                                        "ALTER TABLE restaurant_tables ADD COLUMN night_hourly_rate REAL DEFAULT 0.0;",
                                        "ALTER TABLE restaurant_tables ADD COLUMN per_game_rate REAL DEFAULT 10.0;",
                                        "ALTER TABLE restaurant_tables ADD COLUMN relay_type TEXT NOT NULL DEFAULT 'none';",
                                        "ALTER TABLE restaurant_tables ADD COLUMN relay_host TEXT;",
                                        "ALTER TABLE restaurant_tables ADD COLUMN relay_channel INTEGER DEFAULT 1;",
                                        "ALTER TABLE restaurant_tables ADD COLUMN relay_trigger_mode TEXT NOT NULL DEFAULT 'lampOnOff';",
                                        "ALTER TABLE restaurant_tables ADD COLUMN active_waiter_id INTEGER;",
                                        "ALTER TABLE restaurant_tables ADD COLUMN assigned_waiter_id INTEGER;",
                                        "ALTER TABLE restaurant_tables ADD COLUMN assigned_waiter_name TEXT;",
                                    });
    runGuardedBlock(handle, {
                                "CREATE INDEX IF NOT EXISTS idx_tables_floor ON restaurant_tables(floor_id);",
                                "CREATE INDEX IF NOT EXISTS idx_tables_status ON restaurant_tables(status);",
                            });

    runAll(handle, { SchemaTables::kKitchenOrdersTable });
    // Some of these columns, is_paid and tab_id among them, are also in the list of reconciled
    // columns. On an upgrade that later step finds them present and adds nothing; if an addition
    // failed here, it is tried again there and can then stop a strict upgrade.
    runEachIgnoringFailures(handle, {
                                        "ALTER TABLE kitchen_orders ADD COLUMN guest_count INTEGER DEFAULT 0;",
                                        "ALTER TABLE kitchen_orders ADD COLUMN station TEXT;",
                                        "ALTER TABLE kitchen_orders ADD COLUMN is_void_notice INTEGER DEFAULT 0;",
                                        "ALTER TABLE kitchen_orders ADD COLUMN void_reason TEXT;",
                                        "ALTER TABLE kitchen_orders ADD COLUMN is_paid INTEGER DEFAULT 0;",
                                        "ALTER TABLE kitchen_orders ADD COLUMN sale_id TEXT;",
                                        "ALTER TABLE kitchen_orders ADD COLUMN daily_call_number INTEGER;",
                                        "ALTER TABLE kitchen_orders ADD COLUMN show_on_tv INTEGER DEFAULT 0;",
                                        "ALTER TABLE kitchen_orders ADD COLUMN tab_id TEXT;",
                                    });
    // Both columns indexed here are absent from the additions above, so the indexes do not depend
    // on whether those succeeded.
    runGuardedBlock(handle, {
                                "CREATE INDEX IF NOT EXISTS idx_kitchen_orders_status ON kitchen_orders(status);",
                                "CREATE INDEX IF NOT EXISTS idx_kitchen_orders_created ON kitchen_orders(created_at);",
                            });

    runAll(handle, { SchemaTables::kKitchenOrderItemsTable });
    // The first index serves reading the items of one order, the second reading items by status
    // across orders.
    runGuardedBlock(handle, {
                                "CREATE INDEX IF NOT EXISTS idx_kitchen_items_order ON kitchen_order_items(kitchen_order_id);",
                                "CREATE INDEX IF NOT EXISTS idx_kitchen_items_status ON kitchen_order_items(status);",
                            });

    // Both tables are created before the index, which is on the second of them.
    runAll(handle, { SchemaTables::kProductModifierGroupsTable, SchemaTables::kProductModifiersTable });
    runGuardedBlock(handle, { "CREATE INDEX IF NOT EXISTS idx_prod_mod_group ON product_modifiers(group_id);" });

    runAll(handle, { SchemaTables::kOpenOrderTabsTable });
    // Looks at the table first instead of trying and failing. The result is not used: a failure is
    // logged by the method itself, and an upgrade checks the same two columns again in its
    // reconciliation.
    _ensureTableColumns(handle, QStringLiteral("open_order_tabs"),
        { { QStringLiteral("paid_partial_amount"), QStringLiteral("REAL DEFAULT 0.0") },
            { QStringLiteral("tab_version"), QStringLiteral("INTEGER NOT NULL DEFAULT 1") } });
    // Tabs are indexed by table and by call number separately, since one index on both columns
    // could not be searched by call number alone.
    runGuardedBlock(handle, {
                                "CREATE INDEX IF NOT EXISTS idx_open_tabs_table ON open_order_tabs(table_id);",
                                "CREATE INDEX IF NOT EXISTS idx_open_tabs_call ON open_order_tabs(call_number);",
                            });

    runAll(handle, { SchemaTables::kHospitalityVoidLogsTable });
    runGuardedBlock(handle, { "CREATE INDEX IF NOT EXISTS idx_void_logs_date ON hospitality_void_logs(created_at);" });

    runAll(handle, { SchemaTables::kBilliardSessionsTable });
    // Three indexes of one column each, so that sessions can be searched by status, by table or by
    // start time independently.
    runGuardedBlock(handle, {
                                "CREATE INDEX IF NOT EXISTS idx_billiard_status ON billiard_sessions(status);",
                                "CREATE INDEX IF NOT EXISTS idx_billiard_table ON billiard_sessions(table_id);",
                                "CREATE INDEX IF NOT EXISTS idx_billiard_started ON billiard_sessions(started_at);",
                            });
}

void PosDatabase::_createProductionTablesIfNotExists(SqliteConnection& handle)
{
    // The list is run once per connection object: the member remembers the address of the handle
    // it was done for, and a call with another handle runs it again.
    if (_productionTablesReadyFor == &handle)
        return;
    // Tables and indexes share one strict list, so an index has to stand after its table, and a
    // failed index stops the setup just as a failed table does.
    runAll(handle, {
                       SchemaTables::kAuditLogsTable,
                       "CREATE INDEX IF NOT EXISTS idx_audit_logs_created ON audit_logs(created_at DESC)",
                       "CREATE INDEX IF NOT EXISTS idx_audit_logs_action ON audit_logs(action)",
                       SchemaTables::kStoreVouchersTable,
                       "CREATE INDEX IF NOT EXISTS idx_store_vouchers_code ON store_vouchers(code)",
                       SchemaTables::kPrintJobsTable,
                       "CREATE INDEX IF NOT EXISTS idx_print_jobs_status ON print_jobs(status)",
                       SchemaTables::kComboMenusTable,
                       SchemaTables::kPricingRulesTable,
                       SchemaTables::kPurchaseOrdersTable,
                       SchemaTables::kLoyaltyTransactionsTable,
                       "CREATE INDEX IF NOT EXISTS idx_loyalty_tx_customer ON loyalty_transactions(customer_id, created_at DESC)",
                   });
    // Set only after the whole list has succeeded. If runAll throws, the member keeps its former
    // value and the next call starts the list again, where the parts already made are passed over.
    _productionTablesReadyFor = &handle;
}

void PosDatabase::_createWave2TablesIfNotExists(SqliteConnection& handle)
{
    // The stock table made here holds the rows that deleting a product removes along with it. The
    // table of sale document references is also created by _ensureSalesSchema, so either call may
    // come first.
    runAll(handle, {
                       SchemaTables::kProductWarehouseStockTable,
                       "CREATE INDEX IF NOT EXISTS idx_pws_warehouse ON product_warehouse_stock(warehouse_id)",
                       SchemaTables::kIdempotencyKeysTable,
                       SchemaTables::kPinLockoutsTable,
                       SchemaTables::kFiscalSequencesTable,
                       SchemaTables::kSaleDocumentRefsTable,
                   });
}

void PosDatabase::_createWave3TablesIfNotExists(SqliteConnection& handle)
{
    // The lots index puts the expiry date after product and warehouse, so the lots of one product
    // in one warehouse can be read in expiry order without a sort. SQLite orders NULL before other
    // values, so a lot without a date comes first in that order.
    runAll(handle, {
                       SchemaTables::kProductSerialsTable,
                       "CREATE INDEX IF NOT EXISTS idx_product_serials_prod_status ON product_serials(product_id, status)",
                       SchemaTables::kProductRecipesTable,
                       SchemaTables::kRecipeIngredientsTable,
                       "CREATE INDEX IF NOT EXISTS idx_recipe_ingredients_recipe ON recipe_ingredients(recipe_id)",
                       SchemaTables::kWasteLogsTable,
                       "CREATE INDEX IF NOT EXISTS idx_waste_logs_date ON waste_logs(created_at)",
                       SchemaTables::kProductVariantsTable,
                       "CREATE INDEX IF NOT EXISTS idx_product_variants_parent ON product_variants(parent_product_id)",
                       "CREATE INDEX IF NOT EXISTS idx_product_variants_barcode ON product_variants(barcode)",
                       SchemaTables::kProductLotsTable,
                       "CREATE INDEX IF NOT EXISTS idx_product_lots_fefo ON product_lots(product_id, warehouse_id, expiry_date)",
                   });
}

void PosDatabase::_createWave5TablesIfNotExists(SqliteConnection& handle)
{
    // The order of the columns decides what an index can serve. Repair orders and deposits start
    // with the status, for one status over a span of dates; cake orders start with the pickup
    // time, for a span of pickup times whatever the status.
    runAll(handle, {
                       SchemaTables::kRepairOrdersTable,
                       "CREATE INDEX IF NOT EXISTS idx_repair_orders_status_date ON repair_orders(status, created_at)",
                       SchemaTables::kRepairOrderLinesTable,
                       "CREATE INDEX IF NOT EXISTS idx_repair_order_lines_order ON repair_order_lines(repair_order_id)",
                       SchemaTables::kConsigneDepositsTable,
                       "CREATE INDEX IF NOT EXISTS idx_consigne_status ON consigne_deposits(status, created_at)",
                       SchemaTables::kBatchProductionsTable,
                       "CREATE INDEX IF NOT EXISTS idx_batch_productions_date ON batch_productions(created_at)",
                       SchemaTables::kCakeOrdersTable,
                       "CREATE INDEX IF NOT EXISTS idx_cake_orders_pickup ON cake_orders(pickup_date_time, status)",
                   });
}

void PosDatabase::_createAutoPartsTablesIfNotExists(SqliteConnection& handle)
{
    runAll(handle, { SchemaTables::kCustomerVehiclesTable });
    // An added default also shows in older rows: a vehicle saved before the fuel column existed
    // reads 'Diesel', which is then a default and not something entered. The other columns read as
    // empty text, not NULL.
    runEachIgnoringFailures(handle, {
                                        "ALTER TABLE customer_vehicles ADD COLUMN fuel TEXT DEFAULT 'Diesel'",
                                        "ALTER TABLE customer_vehicles ADD COLUMN power_hp TEXT DEFAULT ''",
                                        "ALTER TABLE customer_vehicles ADD COLUMN engine_code TEXT DEFAULT ''",
                                        "ALTER TABLE customer_vehicles ADD COLUMN oil_norm TEXT DEFAULT ''",
                                        "ALTER TABLE customer_vehicles ADD COLUMN oil_capacity TEXT DEFAULT ''",
                                        "ALTER TABLE customer_vehicles ADD COLUMN platform TEXT DEFAULT ''",
                                        "ALTER TABLE customer_vehicles ADD COLUMN precision_level TEXT DEFAULT ''",
                                    });
    // Both tables have to exist before the block below, whose last index is on vehicle_part_links.
    runAll(handle, { SchemaTables::kAutoPartsLocalCacheTable, SchemaTables::kVehiclePartLinksTable });
    runGuardedBlock(handle, {
                                "CREATE INDEX IF NOT EXISTS idx_customer_vehicles_vin ON customer_vehicles(vin)",
                                "CREATE INDEX IF NOT EXISTS idx_customer_vehicles_plate ON customer_vehicles(plate_number)",
                                "CREATE INDEX IF NOT EXISTS idx_vehicle_part_links_key ON vehicle_part_links(vehicle_key)",
                            });
}

// Precondition: all tables exist and the later columns have been added, as the indexes name
// station_code, is_remote, pack_barcode and others of them. Apart from the category block a
// failure throws, so a column still missing ends the upgrade here.
void PosDatabase::_createCoveringIndexes(SqliteConnection& handle)
{
    runAll(handle, kFoundingIndexes);
    // The second attempt for an upgraded file: dolibarr_id has been reconciled by now, so the
    // index that failed in the categories creator can be made.
    runGuardedBlock(handle, kCategoryIndexes);
    // An index is searched from its leftmost column: the one on shift and status serves a search
    // by shift, with or without a status, but not by status alone. The wide lookup indexes let
    // SQLite read their columns without touching the table rows.
    runAll(handle, {
                       "CREATE INDEX IF NOT EXISTS idx_sales_created_at ON sales(created_at)",
                       "CREATE INDEX IF NOT EXISTS idx_sales_shift_status ON sales(shift_id, sync_status)",
                       "CREATE INDEX IF NOT EXISTS idx_sales_customer ON sales(customer_id)",
                       "CREATE INDEX IF NOT EXISTS idx_sales_local_ref ON sales(local_ref)",
                       "CREATE INDEX IF NOT EXISTS idx_sales_station_created ON sales(station_code, created_at)",
                       "CREATE INDEX IF NOT EXISTS idx_customers_lookup ON customers(name, phone, ice)",
                       "CREATE INDEX IF NOT EXISTS idx_shifts_status_start ON shifts(status, start_time)",
                       "CREATE INDEX IF NOT EXISTS idx_shifts_station_status ON shifts(station_code, status, is_remote)",
                       "CREATE INDEX IF NOT EXISTS idx_products_lookup ON products(label, barcode, ref, pack_barcode, category)",
                       "CREATE INDEX IF NOT EXISTS idx_stock_movements_prod_date ON stock_movements(product_id, created_at)",
                   });
    // Comes after the secondary tables because two of its indexes are on product_variants.
    _createCatalogLookupIndexes(handle);
}

// SQLite uses an expression index only when the query contains the same expression, so a lookup
// has to write LOWER(TRIM(barcode)) in just this form. The reference has two indexes because
// LOWER(ref) and LOWER(TRIM(ref)) are different expressions. The built-in LOWER folds ASCII
// letters only: "É" stays as it is, which matters when the compared key is folded in C++.
void PosDatabase::_createCatalogLookupIndexes(SqliteConnection& handle)
{
    // The code lookups compare trimmed, lower-cased codes; plain column indexes cannot serve
    // those comparisons, so each compared expression has an index of its own.
    for (const char* sql : {
             "CREATE INDEX IF NOT EXISTS idx_products_barcode_key ON products(LOWER(TRIM(barcode)))",
             "CREATE INDEX IF NOT EXISTS idx_products_ref_key ON products(LOWER(TRIM(ref)))",
             "CREATE INDEX IF NOT EXISTS idx_products_ref_lower ON products(LOWER(ref))",
             "CREATE INDEX IF NOT EXISTS idx_product_variants_barcode_key ON product_variants(LOWER(TRIM(barcode)))",
             "CREATE INDEX IF NOT EXISTS idx_product_variants_sku_key ON product_variants(LOWER(TRIM(sku)))",
         })
        handle.execute(QString::fromLatin1(sql));
}

// The sales tables' later columns and their one unique index.
void PosDatabase::_ensureSalesSchema(SqliteConnection& handle)
{
    // Adds what files already at the current version may lack, so each step has to be repeatable.
    // The results of the column checks are not used: a failed addition is logged and the next step
    // still runs. Shifts without a number read NULL.
    _ensureTableColumns(handle, QStringLiteral("shifts"), { { QStringLiteral("fiscal_seal_seq"), QStringLiteral("INTEGER") } });
    // A cancelled ticket keeps its fiscal row: the time of its cancellation marks it.
    _ensureTableColumns(handle, QStringLiteral("sales"), { { QStringLiteral("cancelled_at"), QStringLiteral("TEXT") } });
    // Set once the ERP holds the ticket's validated invoice (and its stock), however long its
    // payments then wait.
    _ensureTableColumns(handle, QStringLiteral("sales"), { { QStringLiteral("erp_validated_invoice_id"), QStringLiteral("INTEGER") } });
    // Strict, unlike the column checks above: if the table cannot be created, the exception leaves
    // this method and the steps after it do not run.
    _createCashMovementsTableIfNotExists(handle);
    // Added after files of the current version existed: an A4 invoice without it took a
    // number of no sequence.
    handle.execute(QString::fromLatin1(SchemaTables::kSaleDocumentRefsTable));
    // Executed directly like the one before it, so a failure here throws as well and is not merely
    // logged.
    handle.execute(QString::fromLatin1(SchemaTables::kOpenTabsAwaitingMasterTable));
    handle.execute(QString::fromLatin1(SchemaTables::kKitchenOrdersAwaitingMasterTable));
    // A UNIQUE index cannot be built over rows that already break it. In a file holding the same
    // refund number twice the statement fails, and the catch turns that into a log entry, so the
    // schema work still completes, without the index. Where it exists, a second row "AV-12-R2" is
    // refused on insert. Its WHERE clause limits it to "AV-" references: other tickets are not
    // checked.
    const auto guarded = [&handle](const char* sql) {
        try {
            handle.execute(QString::fromLatin1(sql));
        } catch (const std::exception& error) {
            kWarning("PosDatabase") << "index not created:" << sql << error.what();
        }
    };
    // A refund number is issued once: two refunds of one ticket never share "AV-...-R2".
    guarded("CREATE UNIQUE INDEX IF NOT EXISTS idx_sales_refund_ref ON sales(local_ref) WHERE local_ref LIKE 'AV-%'");
}
