#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// A warehouse of the ERP, kept in the warehouses table and in the settings' cached list.
struct DolibarrWarehouse {
    qint64 id = 1;
    QString label;
    std::optional<QString> description;
    std::optional<QString> address;
    std::optional<QString> zip;
    std::optional<QString> town;
    std::optional<QString> phone;
    qint64 statut = 1;

    static DolibarrWarehouse fromMap(const QVariantMap& map);
    QVariantMap toMap() const;
    // "Label (Town)", or the label alone without a town.
    QString displayName() const;
};
