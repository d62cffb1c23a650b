#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// One declared loss of a product with its value at cost.
struct WasteLog {
    QString id;
    qint64 product_id = 0;
    QString product_label;
    qint64 warehouse_id = 1;
    double qty = 0;
    QString unit = QStringLiteral("pcs");
    QString reason = QStringLiteral("autre"); // peremption, casse, invendu, erreur_cuisine, autre
    double cost_value_ht = 0;
    std::optional<QString> operator_name;
    std::optional<QString> notes;
    QDateTime created_at;

    // Number keys must hold numbers: text there throws RecordFormatError.
    static WasteLog fromMap(const QVariantMap& map);
    QVariantMap toMap() const;
    QVariantMap toJson() const { return toMap(); }
    // The French label used in stock movements and the audit journal.
    QString reasonLabel() const;
};
