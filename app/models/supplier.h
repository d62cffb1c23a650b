#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// A supplier created locally or mirrored from an ERP third party.
struct Supplier {
    qint64 id = 0;
    QString name;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> address;
    std::optional<QString> town;
    std::optional<QString> ice;
    std::optional<QString> code_fournisseur;

    static Supplier fromMap(const QVariantMap& map);
    QVariantMap toMap() const;
    QString toString() const;
};
