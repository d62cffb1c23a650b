#pragma once

#include <QString>

#include <optional>

#include "models/billiard_session.h"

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

    // The entry of a game cancelled at `at`, for what it had run up by then.
    static HospitalityVoid ofCancelledGame(const BilliardSession& game, const QDateTime& at, const QString& operatorName,
        const QString& reason, const std::optional<QString>& supervisorName)
    {
        HospitalityVoid entry;
        entry.operatorName = operatorName;
        entry.reason = reason;
        entry.tableId = game.tableId;
        entry.tableName = game.tableName;
        entry.voidType = QStringLiteral("billiard_cancel");
        entry.amountTtc = game.calculateCurrentAmount(at);
        entry.quantity = 1;
        entry.productId = game.timeArticleId();
        entry.productLabel = game.buildReceiptLineLabel(at);
        entry.supervisorName = supervisorName;
        return entry;
    }
};
