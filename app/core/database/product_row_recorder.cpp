/*
 * Hooks into SQLite's row updates so that each changed main.products row reaches the innermost
 * live recorder, whose note() keeps the id and passes it outward.
 */
#include "core/database/product_row_recorder.h"

#include <sqlite3.h>

#include <cstring>

#include "core/database/sqlite_connection.h"

namespace {

void onRowChanged(void* recorder, int /*operation*/, const char* database, const char* table, sqlite3_int64 rowId)
{
    // products.id is the table's rowid, so the hook's row id is the product id.
    if (std::strcmp(table, "products") == 0 && std::strcmp(database, "main") == 0)
        static_cast<ProductRowRecorder*>(recorder)->note(rowId);
}

} // namespace

ProductRowRecorder::ProductRowRecorder(SqliteConnection& connection)
    : _connection(connection)
    , _lock(connection.mutex())
{
    // Installed after _lock is held. SQLite returns the replaced hook's context pointer, null if
    // none, and the cast needs it to be a recorder.
    void* previous = sqlite3_update_hook(_connection.handle(), &onRowChanged, this);
    _outer = static_cast<ProductRowRecorder*>(previous);
}

ProductRowRecorder::~ProductRowRecorder()
{
    // Runs before the _lock member is released.
    if (_outer)
        sqlite3_update_hook(_connection.handle(), &onRowChanged, _outer);
    else
        sqlite3_update_hook(_connection.handle(), nullptr, nullptr);
}

void ProductRowRecorder::note(qint64 productId)
{
    _ids.insert(productId);
    if (_outer)
        _outer->note(productId);
}
