#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "core/database/sqlite_connection.h"

// "UPDATE table SET a = ?, b = ? WHERE id = ?" from a record's map form (its `id` key left
// out); the keys are our own records' column names, quoted as identifiers, and every value is
// bound. Returns the number of rows changed.
inline int updateRowMap(SqliteConnection& handle, const QString& table, QVariantMap row, const QVariant& id)
{
    row.remove(QStringLiteral("id"));
    QStringList assignments;
    QVariantList values;
    for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
        assignments << SqliteConnection::quoteIdentifier(it.key()) + QStringLiteral(" = ?");
        values << it.value();
    }
    values << id;
    return handle.update(QStringLiteral("UPDATE %1 SET %2 WHERE id = ?")
                             .arg(SqliteConnection::quoteIdentifier(table), assignments.join(QStringLiteral(", "))),
        values);
}
