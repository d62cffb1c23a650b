#pragma once

#include <QString>

#include <optional>

// One hospitality cancellation for the void journal: who, why, what and whether the kitchen
// had it already. void_type is one of "void_item", "reduce_sent_qty", "void_order",
// "comp_item", "modify_sent_item", "billiard_cancel".
struct HospitalityVoid {
    QString operatorName;
    QString reason;
    std::optional<QString> tableId;
    std::optional<QString> tableName;
    QString voidType;
    double amountTtc = 0;
    double quantity = 0;
    std::optional<QString> orderRef;
    std::optional<qint64> productId;
    std::optional<QString> productLabel;
    std::optional<QString> supervisorName;
    bool wasSentToKitchen = false;
};
