#pragma once

class SqliteConnection;

// Upkeep of stored rows that the opening of a file runs (clearing the legacy forms of pictures
// and codes), remembered in the file itself once done, so that a large catalogue is not
// rewritten at every start.
//
// The memory is a row of `schema_upkeep` per task. Triggers on `products` delete those rows as
// soon as any program (this version or an older one that knows nothing of them) writes a row in
// one of the forms the upkeep clears, so the next open runs it again. A file whose triggers are
// gone (a table rebuilt by an older version) forgets every task. A file that never had the table
// (made or last upgraded by an older version, or restored from an old copy) has none done.
namespace SchemaUpkeep {

inline constexpr const char* kProductStoredForms = "products_stored_forms";
inline constexpr const char* kProductLegacyPaths = "products_legacy_paths";

// Whether the task was done on this file and nothing undid it since. Creates the table and the
// triggers when missing; false when they cannot be made (the task then runs, as before).
bool isDone(SqliteConnection& handle, const char* task);
void markDone(SqliteConnection& handle, const char* task);

} // namespace SchemaUpkeep
