/*
 * Shared helpers for the report tests: dates in March 2026, a product with its tax rate and cost,
 * and lookups in the maps a report returns.
 */
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariantList>
#include <QVariantMap>

#include "sales_test_support.h"

// A local time on a fixed day of March 2026.
inline QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute));
}

inline void insertRatedProduct(SqliteConnection& conn, qint64 id, const QString& ref, double priceTtc, double vatRate, double cost,
    const QString& category)
{
    // The price before tax is derived: 12 at 20 % gives 10. Each product starts with 100 in stock.
    conn.execute(QStringLiteral("INSERT INTO products (id, ref, label, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, "
                                "is_service, category) VALUES (?, ?, ?, ?, ?, ?, ?, 100, 0, ?)"),
        { id, ref, QStringLiteral("Article ") + ref, priceTtc, priceTtc / (1 + vatRate / 100), vatRate, cost, category });
}

// The row of `list` whose `key` equals `value`.
inline QVariantMap rowWhere(const QVariant& list, const QString& key, const QVariant& value)
{
    for (const QVariant& row : list.toList()) {
        if (row.toMap().value(key) == value)
            return row.toMap();
    }
    return {};
}

inline double num(const QVariantMap& map, const QString& key)
{
    // A missing key reads as 0, so a check for 0 does not prove that the key is there.
    return map.value(key).toDouble();
}
