#pragma once

#include <optional>

#include <QString>
#include <QVariantMap>

// A room of the floor plan.
struct Floor {
    QString id;
    QString name = QStringLiteral("Salle");
    qint64 orderIndex = 0;
    double gridWidth = 1200;
    double gridHeight = 800;
    std::optional<QString> colorHex;
    bool isActive = true;

    Floor copyWith(const QString& newName) const;

    // 7 keys; is_active as 1 or 0.
    QVariantMap toMap() const;
    // Throws RecordFormatError when a numeric key, or is_active, holds a value of another kind.
    static Floor fromMap(const QVariantMap& map);
};
