#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// One lot of a product in one warehouse, with its expiry and the quantity left.
struct ProductLot {
    std::optional<qint64> id; // absent until the database assigns one
    qint64 product_id = 0;
    qint64 warehouse_id = 1;
    QString lot_number;
    // Only the calendar date matters. Invalid when the stored value could not be read: such a
    // lot counts as expired, so that a corrupt row is never sold as fresh.
    QDateTime expiry_date;
    // The stored text of an unreadable expiry, written back unchanged so that the row stays
    // unreadable (and expired) instead of becoming a fresh date.
    QString unreadable_expiry_text;
    double qty_remaining = 0;
    double cost_ht = 0;
    QDateTime created_at;

    // Number keys must hold numbers: text there throws RecordFormatError.
    static ProductLot fromMap(const QVariantMap& map);
    // Without `id` while it is absent, so that the database assigns one.
    QVariantMap toMap() const;
    QVariantMap toJson() const { return toMap(); }

    // Calendar days from today to the expiry date: 0 on the expiry day, negative once past,
    // -1 when the expiry is unreadable.
    int daysUntilExpiry() const;
    bool isExpired() const { return daysUntilExpiry() < 0; }
};
