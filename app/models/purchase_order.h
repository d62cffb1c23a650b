#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

#include "utils/json_text.h"

// One line of an order to a supplier.
struct PurchaseOrderItem {
    qint64 product_id = 0;
    QString product_ref;
    QString product_label;
    double ordered_qty = 0;
    double received_qty = 0;
    double unit_cost_ht = 0;
    double vat_rate = 20;

    // Quantities, cost and rate must hold numbers: text there throws RecordFormatError.
    static PurchaseOrderItem fromMap(const QVariantMap& map);
    QVariantMap toMap() const;
    JsonText::OrderedObject toOrderedMap() const;
    PurchaseOrderItem copyWith(double receivedQty) const;
};

// An order to a supplier, drafted, sent and received into stock from the back office.
struct PurchaseOrder {
    QString id;
    QString po_ref;
    QDateTime created_at;
    QDateTime expected_date; // invalid when absent
    std::optional<qint64> supplier_id;
    QString supplier_name = QStringLiteral("Fournisseur");
    QString status = QStringLiteral("draft"); // draft, sent, received
    QList<PurchaseOrderItem> items_json;
    double total_ht = 0;
    double total_ttc = 0;
    std::optional<QString> notes;
    QString created_by = QStringLiteral("Admin");
    QDateTime received_at; // invalid when absent

    // A line that fails to read leaves the order with no lines; the totals must be numbers.
    static PurchaseOrder fromMap(const QVariantMap& map);
    QVariantMap toMap() const;
};
