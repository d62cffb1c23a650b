#include "core/database/pos_database.h"

void PosDatabase::_migratePlainPins(SqliteConnection& handle)
{
    Q_UNUSED(handle)
}
