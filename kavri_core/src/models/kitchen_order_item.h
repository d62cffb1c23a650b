#pragma once

#include <optional>

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "models/kitchen_enums.h"

// One line of a kitchen order: what the cook prepares, with its own progress.
struct KitchenOrderItem {
    QString id;
    QString kitchenOrderId;
    qint64 productId = 0;
    QString productRef;
    QString productLabel;
    double quantity = 1.0;
    CourseType course = CourseType::main;
    KitchenStatus status = KitchenStatus::pending;
    QStringList modifiers; // stored as modifiers_json
    std::optional<QString> notes;
    KitchenStation station = KitchenStation::hotKitchen;
    QDateTime preparedAt; // invalid when absent

    // The row form, 12 keys.
    QVariantMap toMap() const;
    // Throws RecordFormatError when product_id or quantity holds something other than a number.
    static KitchenOrderItem fromMap(const QVariantMap& map);
};
