#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// A deposit on a returnable part of the garage trade, refunded when the old core comes back.
struct ConsigneDeposit {
    QString id;
    std::optional<QString> repair_order_id;
    std::optional<QString> sale_id;
    std::optional<qint64> customer_id;
    QString customer_name;
    std::optional<qint64> part_product_id;
    QString part_label;
    double deposit_amount_ttc = 0;
    QString status = QStringLiteral("held"); // held, returned_refunded, forfeited
    std::optional<QString> refund_method;    // cash when not said
    std::optional<QString> notes;
    QDateTime created_at;
    QDateTime returned_at; // invalid when absent

    // Never fails on a value's kind.
    static ConsigneDeposit fromMap(const QVariantMap& map);
    QVariantMap toMap() const;
    QVariantMap toJson() const { return toMap(); }

    // Exact comparisons: only a deposit that is exactly "held" can be refunded.
    bool isHeld() const { return status == QLatin1String("held"); }
    bool isReturnedRefunded() const { return status == QLatin1String("returned_refunded"); }
    QString statusLabel() const;
};
