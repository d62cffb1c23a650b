#pragma once

#include <optional>

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "models/kitchen_enums.h"

class CartItem;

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
    // Throws RecordFormatError when product_id or quantity holds something other than a number,
    // or when the quantity is beyond what a ticket line may hold (FigureLimits).
    static KitchenOrderItem fromMap(const QVariantMap& map);
    // What the cook reads of a ticket line: the dish, its course, options and note, for the
    // quantity sent.
    static KitchenOrderItem fromCartLine(const CartItem& line, double quantity, const QString& id, const QString& kitchenOrderId,
        KitchenStation station, KitchenStatus status = KitchenStatus::pending);
};
