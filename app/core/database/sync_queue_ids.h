#pragma once

#include <QSet>
#include <QString>
#include <QVariantMap>

#include "core/database/sqlite_connection.h"
#include "utils/json_text.h"
#include "utils/map_values.h"

// Ids of one kind of record whose local change still waits in the ERP sync queue: a create
// or update that is pending or failed, or a pending delete (a failed delete is given up).
struct PendingQueueIds {
    QSet<qint64> edits;
    QSet<qint64> deletes;

    // The record id of a queue row: its local id as an integer, else the payload's "id".
    static qint64 rowId(const QVariantMap& row)
    {
        if (const std::optional<qint64> id = MapValues::integerOrText(row.value(QStringLiteral("local_id")).toString().trimmed()))
            return *id;
        bool ok = false;
        const QVariant payload = JsonText::parse(row.value(QStringLiteral("payload")).toString().toUtf8(), &ok);
        if (!ok)
            return 0;
        const std::optional<double> id = MapValues::number(payload.toMap().value(QStringLiteral("id")));
        return id ? qint64(*id) : 0;
    }

    void collect(SqliteConnection& handle, const QString& entityType)
    {
        const QList<QVariantMap> rows = handle.query(QStringLiteral("SELECT action, local_id, payload, status FROM sync_queue "
                                                                    "WHERE entity_type = ? AND status IN ('pending', 'failed')"),
            { entityType });
        for (const QVariantMap& row : rows) {
            const qint64 id = rowId(row);
            if (id < 1)
                continue;
            const QString action = row.value(QStringLiteral("action")).toString();
            const QString status = row.value(QStringLiteral("status")).toString();
            if (action == QLatin1String("create") || action == QLatin1String("update"))
                edits.insert(id);
            else if (action == QLatin1String("delete") && (status.isEmpty() || status == QLatin1String("pending")))
                deletes.insert(id);
        }
    }
};
