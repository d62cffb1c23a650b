/*
 * Brings an existing database up to the current schema by comparing its tables as they are with a
 * fixed list of later columns, instead of replaying version steps. Control passes through three
 * stages whose order matters: missing tables are created, missing columns are added, then the
 * indexes that name those columns are built. The per-table step turns a failure into a bool, and
 * the upgrade decides whether that ends in an exception.
 */
#include "core/database/pos_database.h"

#include <QSet>

#include "utils/log.h"

namespace {

using Columns = QList<std::pair<QString, QString>>;

struct ReconciledTable {
    const char* table;
    Columns columns;
};

Columns columns(std::initializer_list<std::pair<const char*, const char*>> list)
{
    // The texts are copied into QStrings, so the result does not depend on the braced list, which
    // ends with the call. A type keeps its whole clause: "INTEGER NOT NULL DEFAULT 1" stays one
    // text.
    Columns result;
    for (const auto& [name, type] : list)
        result.append({ QString::fromLatin1(name), QString::fromLatin1(type) });
    return result;
}

// The columns that tables gained after their first version, in the order they are tried.
// Every name and type here is ours: they are the only text spliced into the statements.
const QList<ReconciledTable>& reconciledTables()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // A new entry has to be something SQLite accepts in ADD COLUMN: no PRIMARY KEY or UNIQUE, and
    // NOT NULL just with a non-null default, as for tab_version. Rows already stored read the
    // default: an old product gets warehouse_id 1, while its image_path reads NULL.
    static const QList<ReconciledTable> tables = {
        { "products",
            columns({ { "image_path", "TEXT" }, { "subcategory", "TEXT" }, { "subsubcategory", "TEXT" }, { "supplier_id", "INTEGER" },
                { "supplier_name", "TEXT" }, { "warehouse_id", "INTEGER DEFAULT 1" }, { "kitchen_station", "TEXT" },
                { "default_course", "TEXT" }, { "is_86", "INTEGER DEFAULT 0" }, { "min_stock_alert", "REAL DEFAULT 0.0" },
                { "price_wholesale", "REAL DEFAULT 0.0" }, { "pack_barcode", "TEXT" }, { "pack_qty", "REAL DEFAULT 0.0" },
                { "pack_price_ttc", "REAL DEFAULT 0.0" }, { "track_imei", "INTEGER DEFAULT 0" }, { "track_lots", "INTEGER DEFAULT 0" },
                { "has_variants", "INTEGER DEFAULT 0" } }) },
        { "recipe_ingredients", columns({ { "stock_unit", "TEXT" } }) },
        { "sales",
            columns({ { "shift_id", "TEXT" }, { "credit_amount", "REAL DEFAULT 0.0" }, { "meal_voucher_amount", "REAL DEFAULT 0.0" },
                { "check_amount", "REAL DEFAULT 0.0" }, { "transfer_amount", "REAL DEFAULT 0.0" },
                { "mobile_pay_amount", "REAL DEFAULT 0.0" }, { "voucher_amount", "REAL DEFAULT 0.0" }, { "voucher_code", "TEXT" },
                { "payment_meta_json", "TEXT" }, { "sync_error", "TEXT" }, { "retry_count", "INTEGER DEFAULT 0" },
                { "last_sync_attempt", "TEXT" }, { "vehicle_note", "TEXT" }, { "order_type", "TEXT" }, { "table_id", "TEXT" },
                { "table_name", "TEXT" }, { "floor_name", "TEXT" }, { "waiter_name", "TEXT" }, { "guest_count", "INTEGER DEFAULT 0" },
                { "tip_amount", "REAL DEFAULT 0.0" }, { "service_charge_amount", "REAL DEFAULT 0.0" }, { "is_comp", "INTEGER DEFAULT 0" },
                { "comp_reason", "TEXT" }, { "delivery_phone", "TEXT" }, { "delivery_address", "TEXT" },
                { "delivery_fee", "REAL DEFAULT 0.0" }, { "delivery_driver", "TEXT" }, { "delivery_source", "TEXT" },
                { "daily_call_number", "INTEGER" }, { "station_code", "TEXT" }, { "station_name", "TEXT" },
                { "origin_cash_account_id", "INTEGER" }, { "fiscal_hash", "TEXT" }, { "prev_fiscal_hash", "TEXT" } }) },
        { "shifts",
            columns({ { "total_card_refunds", "REAL DEFAULT 0.0" }, { "difference", "REAL" }, { "total_credit_sales", "REAL DEFAULT 0.0" },
                { "total_meal_voucher_sales", "REAL DEFAULT 0.0" }, { "total_check_sales", "REAL DEFAULT 0.0" },
                { "total_transfer_sales", "REAL DEFAULT 0.0" }, { "total_mobile_pay_sales", "REAL DEFAULT 0.0" },
                { "total_voucher_sales", "REAL DEFAULT 0.0" }, { "total_tips", "REAL DEFAULT 0.0" }, { "station_code", "TEXT" },
                { "station_name", "TEXT" }, { "is_remote", "INTEGER DEFAULT 0" }, { "fiscal_hash", "TEXT" },
                { "prev_fiscal_hash", "TEXT" } }) },
        { "cash_movements", columns({ { "station_code", "TEXT" }, { "station_name", "TEXT" } }) },
        { "customers",
            columns({ { "outstanding_balance", "REAL DEFAULT 0.0" }, { "credit_limit", "REAL DEFAULT 0.0" },
                { "loyalty_points", "REAL DEFAULT 0.0" }, { "is_wholesale", "INTEGER DEFAULT 0" } }) },
        { "stock_movements", columns({ { "warehouse_id", "INTEGER DEFAULT 1" } }) },
        { "categories", columns({ { "dolibarr_id", "INTEGER" }, { "sync_status", "TEXT DEFAULT 'synced'" } }) },
        { "parked_orders",
            columns({ { "note", "TEXT" }, { "station_code", "TEXT" }, { "station_name", "TEXT" }, { "cashier_name", "TEXT" },
                { "updated_at", "TEXT" } }) },
        { "open_order_tabs", columns({ { "paid_partial_amount", "REAL DEFAULT 0.0" }, { "tab_version", "INTEGER NOT NULL DEFAULT 1" } }) },
        { "kitchen_orders",
            columns({ { "is_paid", "INTEGER DEFAULT 0" }, { "sale_id", "TEXT" }, { "daily_call_number", "INTEGER" },
                { "show_on_tv", "INTEGER DEFAULT 0" }, { "tab_id", "TEXT" } }) },
        { "product_modifier_groups", columns({ { "product_ids", "TEXT" } }) },
    };
    return tables;
}

} // namespace

void PosDatabase::_runSchemaMigrations(SqliteConnection& handle, int oldVersion, int newVersion, bool strict)
{
    // The version numbers play no part: what is missing is read from the file itself, so a partly
    // upgraded file is simply completed.
    Q_UNUSED(oldVersion)
    Q_UNUSED(newVersion)
    _createSecondaryTablesIfNotExists(handle);

    // Collected over the whole loop so that the exception names each table that failed, not just
    // the first.
    QStringList failedTables;
    for (const ReconciledTable& entry : reconciledTables()) {
        if (!_ensureTableColumns(handle, QString::fromLatin1(entry.table), entry.columns))
            failedTables << QString::fromLatin1(entry.table);
    }
    // A file must not be stamped with the current version while columns that the program
    // relies on are missing: the version step rolls back and the next open tries again.
    if (strict && !failedTables.isEmpty())
        throw SqliteError(1,
            QStringLiteral("Mise à niveau de la base impossible : colonnes manquantes dans %1.").arg(failedTables.join(QStringLiteral(", "))));
    // Last, because these indexes name columns such as shift_id and pack_barcode that the loop may
    // just have added. Without strict this is reached even after a failed table.
    _createCoveringIndexes(handle);
}

bool PosDatabase::_ensureTableColumns(SqliteConnection& handle, const QString& table, const QList<std::pair<QString, QString>>& columns)
{
    try {
        const QList<QVariantMap> info = handle.query(QStringLiteral("PRAGMA table_info(%1)").arg(SqliteConnection::quoteIdentifier(table)));
        // No rows means that the table does not exist. That counts as success: creating tables is
        // the work of the creators, not of this method.
        if (info.isEmpty())
            return true;
        // SQLite compares column names without regard to case, so both sides are lower-cased.
        // Otherwise an existing "Image_Path" would look missing and ADD COLUMN would fail as a
        // duplicate.
        QSet<QString> existing;
        for (const QVariantMap& row : info) {
            const QString name = row.value(QStringLiteral("name")).toString().trimmed().toLower();
            if (!name.isEmpty())
                existing.insert(name);
        }
        // Columns are added one at a time and the first failure ends the loop. Those already added
        // are found by the next run, which goes on from there.
        for (const auto& [name, type] : columns) {
            if (existing.contains(name.toLower()))
                continue;
            handle.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3;")
                               .arg(SqliteConnection::quoteIdentifier(table), SqliteConnection::quoteIdentifier(name), type));
        }
        return true;
    } catch (const std::exception& error) {
        // The exception stops here, so a caller learns of the failure from the returned false
        // alone.
        qWarning().noquote() << QStringLiteral("[PosDatabase] _ensureTableColumns(%1) notice: %2").arg(table, QString::fromUtf8(error.what()));
        return false;
    }
}
