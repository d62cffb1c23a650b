#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "core/database/sqlite_connection.h"

// Inserts a record's map form as one row. The column names are the keys of our own records'
// map writers (never outside text) and are quoted as identifiers; every value is bound.
inline qint64 insertRowMap(SqliteConnection& handle, const QString& table, const QVariantMap& row, const QString& verb = QStringLiteral("INSERT"))
{
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
        names << SqliteConnection::quoteIdentifier(it.key());
        marks << QStringLiteral("?");
        values << it.value();
    }
    return handle.insert(QStringLiteral("%1 INTO %2 (%3) VALUES (%4)")
                             .arg(verb, SqliteConnection::quoteIdentifier(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
        values);
}
