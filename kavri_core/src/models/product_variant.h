#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// One size and/or colour version of a product, with its own barcode, price and stock.
struct ProductVariant {
    std::optional<qint64> id; // absent until the database assigns one
    qint64 parent_product_id = 0;
    std::optional<QString> sku;     // trimmed, never blank
    std::optional<QString> barcode; // trimmed, never blank
    QString size_label;
    QString color_label;
    std::optional<QString> color_hex;
    std::optional<double> price_ttc_override; // absent: the parent's price
    std::optional<double> cost_ht_override;
    double stock_reel = 0;
    double min_stock_alert = 0;
    bool is_active = true;

    // Number keys must hold numbers: text there throws RecordFormatError.
    static ProductVariant fromMap(const QVariantMap& map);
    // Without `id` while it is absent, so that the database assigns one.
    QVariantMap toMap() const;
    QVariantMap toJson() const { return toMap(); }
    // "M / Noir", or whichever of the two labels is set.
    QString displayLabel() const;
};
