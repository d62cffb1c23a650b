#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// One serial-numbered unit of a product (a phone and its IMEI numbers).
struct ProductSerial {
    QString id;
    qint64 product_id = 0;
    QString serial_number;       // or the first IMEI, trimmed
    std::optional<QString> imei2; // trimmed, never blank
    QString status = QStringLiteral("in_stock"); // in_stock, sold, returned, rma
    std::optional<QString> purchase_order_id;
    std::optional<QString> sale_id;
    std::optional<qint64> customer_id;
    QDateTime sold_at; // invalid when absent
    qint64 warranty_months = 12;
    std::optional<QString> notes;
    QDateTime created_at;

    // warranty_months must hold a number: text there throws RecordFormatError.
    static ProductSerial fromMap(const QVariantMap& map);
    QVariantMap toMap() const;
    QVariantMap toJson() const { return toMap(); }
};
