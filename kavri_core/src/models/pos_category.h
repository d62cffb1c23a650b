#pragma once

#include <QColor>
#include <QString>
#include <QVariantMap>

#include <optional>

// A catalogue category, possibly nested under a parent.
struct PosCategory {
    qint64 id = 0; // 0 until stored
    QString name;
    std::optional<qint64> parent_id;
    std::optional<QString> color_hex; // RRGGBB or AARRGGBB, "#" optional
    std::optional<QString> image_path;
    qint64 display_order = 0;
    std::optional<QString> created_at; // ISO-8601 text, kept as given
    std::optional<qint64> dolibarr_id;
    QString sync_status = QStringLiteral("synced");

    static PosCategory fromMap(const QVariantMap& map);
    // Leaves out `id` while it is 0 so that a new row takes the next row id; stamps created_at
    // with the current time when the category has none.
    QVariantMap toMap() const;

    std::optional<QColor> color() const;
};
