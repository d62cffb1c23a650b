/*
 * Builds the returns that the model test and the tab test share. `returned` fills a map with
 * common values, lays the extra values of one return over it and converts the result with
 * `ProductReturn::fromMap`; `sampleReturns` calls it four times. Expected totals, orders and texts
 * in both tests depend on these values, so a change here changes them too.
 */
#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include "app/models/product_return.h"

// Returns of a small shop, one of each kind the returns tab tells apart: with a supplier and out
// of stock, restocked and refunded, without a supplier and lost, and under a code of none of
// the five follow-up states.
namespace ReturnsTabSamples {

// The id must end in digits, as the ticket and the day are cut from it: RET-04 gives
// TK-2026-000104 and 2026-03-14. The quantity must not be zero, since it divides the refund.
inline ProductReturn returned(const QString& id, qint64 product, const QString& label, double quantity, double refund, QVariantMap more = {})
{
    QVariantMap map{{"id", id},
                    {"sale_order_id", QStringLiteral("sale-") + id},
                    {"original_ticket_ref", QStringLiteral("TK-2026-0001") + id.right(2)},
                    {"created_at", QStringLiteral("2026-03-1%1T10:15:00.000").arg(id.right(1))},
                    {"product_id", product},
                    {"product_ref", QStringLiteral("REF-%1").arg(product)},
                    {"product_label", label},
                    {"quantity", quantity},
                    {"unit_price_ttc", refund / quantity},
                    {"total_refund_amount", refund},
                    {"cost_price_ht", 40.0},
                    {"cashier_name", QStringLiteral("Sara")}};
    // Inserting replaces a value already there, which is how RET-03 gets the cashier Karim instead
    // of Sara.
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        map.insert(it.key(), it.value());
    return ProductReturn::fromMap(map);
}

inline QList<ProductReturn> sampleReturns()
{
    // The days rise with the ids, so newest first means RET-04 to RET-01. RET-01 has a broken
    // quantity, 1.5 for 300, which shows where quantities are cut to whole numbers.
    return {
        returned(QStringLiteral("RET-01"), 1, QStringLiteral("Casque Bluetooth"), 1.5, 300,
                 {{"supplier_id", 3}, {"supplier_name", QStringLiteral("Atlas Distribution")}, {"supplier_code", QStringLiteral("FRN-001")},
                  {"supplier_phone", QStringLiteral("0522 40 50 60")}, {"reason", QStringLiteral("Grésillement côté gauche")}}),
        returned(QStringLiteral("RET-02"), 2, QStringLiteral("Chargeur USB-C"), 2, 90,
                 {{"supplier_id", 5}, {"supplier_name", QStringLiteral("Sud Pièces")}, {"is_restocked", 1},
                  {"supplier_tracking_status", QStringLiteral("refunded")}, {"supplier_refund_amount", 80.0},
                  {"customer_name", QStringLiteral("Garage Bennani")}}),
        returned(QStringLiteral("RET-03"), 3, QStringLiteral("Câble HDMI"), 1, 45,
                 {{"supplier_tracking_status", QStringLiteral("loss")}, {"supplier_refund_amount", 20.0}, {"cashier_name", QStringLiteral("Karim")}}),
        returned(QStringLiteral("RET-04"), 4, QStringLiteral("Souris"), 1, 60,
                 {{"supplier_id", 3}, {"supplier_name", QStringLiteral("Atlas Distribution")}, {"supplier_tracking_status", QStringLiteral("archived")}}),
    };
}

} // namespace ReturnsTabSamples
