#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// One returned article with its refund, its restocking and the follow-up with its supplier.
// The table's updated_at column is written by the follow-up update and is not carried here.
struct ProductReturn {
    QString id;
    QString sale_order_id;
    QString original_ticket_ref;
    QDateTime created_at;
    qint64 product_id = 0;
    QString product_ref;
    QString product_label;
    double quantity = 1;
    double unit_price_ttc = 0;
    double total_refund_amount = 0;
    double cost_price_ht = 0;
    std::optional<qint64> supplier_id;
    std::optional<QString> supplier_name;
    std::optional<QString> supplier_code;
    std::optional<QString> supplier_phone;
    qint64 customer_id = 0;
    QString customer_name = QStringLiteral("Client Passager");
    QString reason = QStringLiteral("SAV / Défectueux");
    bool is_restocked = false;
    QString supplier_tracking_status = QStringLiteral("pending"); // pending, refunded, credit_note, replaced, loss
    double supplier_refund_amount = 0;
    QDateTime supplier_refund_date; // invalid when absent
    std::optional<QString> supplier_refund_ref;
    QString cashier_name = QStringLiteral("Caissier");
    std::optional<QString> notes;
    QString sync_status = QStringLiteral("local");

    // Number keys must hold numbers: text there throws RecordFormatError.
    static ProductReturn fromMap(const QVariantMap& map);
    QVariantMap toMap() const;
};
