/*
 * Remembers finished upkeep tasks as rows in the database file and forgets them all when a
 * matching product write comes in. isDone first has prepare create the table and triggers, then
 * looks the task up; markDone writes the row and relies on that table already being there. A
 * std::exception in any of them is logged and not passed on, so the cost of a failure is a
 * repeated upkeep.
 */
#include "core/database/schema_upkeep.h"

#include <QString>
#include <QVariant>

#include "core/database/sqlite_connection.h"
#include "utils/iso_date_time.h"
#include "utils/log.h"

namespace {

// The forms that the open-time upkeep clears from products: the demonstration's bundled
// pictures, the former product's picture folder, blank or "null" barcodes.
#define KAVRI_UPKEEP_FORMS                                                                                  \
    "NEW.image_path LIKE 'assets/images/products/%' OR NEW.image_path LIKE '%morvel_pos_images%' "         \
    "OR (NEW.barcode IS NOT NULL AND (TRIM(NEW.barcode) = '' OR LOWER(TRIM(NEW.barcode)) = 'null'))"

// The conditions test the new values, so an update that clears these forms does not fire them. A
// NULL image_path with barcode ' NULL ' still fires, as NULL OR true is true in SQL. Triggers are
// looked up by name, so a changed condition reaches files that already have them only under new
// names, here and in prepare.
const char* const kTriggers[] = {
    "CREATE TRIGGER IF NOT EXISTS schema_upkeep_products_insert AFTER INSERT ON products WHEN " KAVRI_UPKEEP_FORMS
    " BEGIN DELETE FROM schema_upkeep; END",
    "CREATE TRIGGER IF NOT EXISTS schema_upkeep_products_update AFTER UPDATE OF image_path, barcode ON products WHEN "
    KAVRI_UPKEEP_FORMS " BEGIN DELETE FROM schema_upkeep; END",
};

bool prepare(SqliteConnection& handle)
{
    try {
        handle.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_upkeep (task TEXT PRIMARY KEY, done_at TEXT NOT NULL)"));
        const qint64 triggers = handle.scalar(QStringLiteral(
            "SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'products' "
            "AND name IN ('schema_upkeep_products_insert', 'schema_upkeep_products_update')")).toLongLong();
        if (triggers < 2) {
            // Rows may have been written while the watch was missing: nothing done counts.
            handle.execute(QStringLiteral("DELETE FROM schema_upkeep"));
            // With one trigger left (count 1), IF NOT EXISTS passes over it and adds the other.
            for (const char* sql : kTriggers)
                handle.execute(QString::fromLatin1(sql));
        }
        return true;
    } catch (const std::exception& error) {
        kWarning("PosDatabase") << "Upkeep memory not available, the upkeep runs:" << error.what();
        return false;
    }
}

} // namespace

bool SchemaUpkeep::isDone(SqliteConnection& handle, const char* task)
{
    if (!prepare(handle))
        return false;
    try {
        // Only the row's presence counts; done_at is not read.
        return handle.scalar(QStringLiteral("SELECT 1 FROM schema_upkeep WHERE task = ?"), {QString::fromLatin1(task)}).isValid();
    } catch (const std::exception& error) {
        kWarning("PosDatabase") << "Upkeep memory not read, the upkeep runs:" << error.what();
        return false;
    }
}

// Call it after the task's own writes, since a later write in a watched form deletes the mark.
void SchemaUpkeep::markDone(SqliteConnection& handle, const char* task)
{
    try {
        handle.execute(QStringLiteral("INSERT OR REPLACE INTO schema_upkeep (task, done_at) VALUES (?, ?)"),
                       {QString::fromLatin1(task), IsoDateTime::nowText()});
    } catch (const std::exception& error) {
        kWarning("PosDatabase") << "Upkeep not remembered, it runs again at the next open:" << error.what();
    }
}
