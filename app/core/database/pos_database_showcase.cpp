#include "core/database/pos_database.h"

void PosDatabase::_seedAndMigrateRealEanAndSubcategories(SqliteConnection& handle)
{
    Q_UNUSED(handle)
}

void PosDatabase::_migrateExistingBarcodesAndSubcategoriesOnly(SqliteConnection& handle)
{
    Q_UNUSED(handle)
}
