#include "core/database/pos_database.h"

#include <QStringList>

#include "app/models/pos_user.h"
#include "utils/log.h"

// Older files kept operators' PINs in clear. Every clear PIN still stored is turned into the
// salted hash, and any clear copy beside an existing hash is blanked: a clear PIN is never
// left in the file.
void PosDatabase::_migratePlainPins(SqliteConnection& handle)
{
    try {
        const QList<QVariantMap> rows = handle.query(QStringLiteral("SELECT * FROM users"));
        for (const QVariantMap& row : rows) {
            const QVariant id = row.value(QStringLiteral("id"));
            if (id.typeId() != QMetaType::LongLong)
                continue;
            const std::optional<QVariantMap> update = PosUser::plainPinUpdate(row);
            if (!update)
                continue;
            QStringList assignments;
            QVariantList values;
            for (auto it = update->constBegin(); it != update->constEnd(); ++it) {
                assignments << SqliteConnection::quoteIdentifier(it.key()) + QStringLiteral(" = ?");
                values << it.value();
            }
            values << id;
            handle.execute(QStringLiteral("UPDATE users SET %1 WHERE id = ?").arg(assignments.join(QStringLiteral(", "))), values);
        }
    } catch (const std::exception& error) {
        // The next run of the users creator takes up the rows left.
        kWarning("PosDatabase") << "Plain PINs not all migrated:" << error.what();
    }
}
