#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// One line of a workshop order: a part, or hours of labour.
struct RepairOrderLine {
    QString id;
    QString repair_order_id;
    QString line_type = QStringLiteral("part"); // part, labor
    std::optional<qint64> product_id;           // absent for labour
    QString label;
    double quantity = 1; // parts, or hours of labour
    double unit_price_ttc = 0;
    double vat_rate = 20;
    double labor_hours = 0;
    std::optional<QString> mechanic_name;

    // Never fails on a value's kind.
    static RepairOrderLine fromMap(const QVariantMap& map);
    QVariantMap toMap() const;
    QVariantMap toJson() const { return toMap(); }
    // Attaches the line to a newly stored order.
    RepairOrderLine copyWith(const QString& newId, const QString& newRepairOrderId) const;

    // Quantity times unit price, to the cent.
    double lineTotalTtc() const;
};
