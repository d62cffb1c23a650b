#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// A catalogue article; also the synthetic articles of the till (negative ids). The map form
// is at once the `products` row and the article's form in store-network payloads.
struct Product {
    qint64 id = 0;
    QString ref;
    QString label;
    std::optional<QString> barcode;
    double priceTtc = 0;
    double priceHt = 0;
    double vatRate = 0;
    double costPriceHt = 0;
    double stockReel = 0;
    qint64 isService = 0;
    QString category;
    std::optional<QString> subcategory;
    std::optional<QString> subsubcategory;
    std::optional<QString> colorHex;
    std::optional<QString> imagePath;
    std::optional<qint64> supplierId;
    std::optional<QString> supplierName;
    std::optional<qint64> warehouseId;
    std::optional<QString> kitchenStation;
    std::optional<QString> defaultCourse;
    bool is86 = false;
    double minStockAlert = 0;
    double priceWholesale = 0;
    std::optional<QString> packBarcode;
    double packQty = 0;
    double packPriceTtc = 0;
    bool trackImei = false;
    bool trackLots = false;
    bool hasVariants = false;

    // Lenient: never fails, every odd value falls back to its key's default.
    static Product fromMap(const QVariantMap& map);
    // Exactly the 29 columns of the products table.
    QVariantMap toMap() const;
    QVariantMap toJson() const { return toMap(); }

    // Absent for a blank path and for the bundled placeholder pictures.
    static std::optional<QString> resolveImagePath(const std::optional<QString>& path);
    std::optional<QString> effectiveImagePath() const { return resolveImagePath(imagePath); }

    // A handset (its sale lines need IMEI numbers), not one of its accessories.
    bool isPhone() const;
    bool hasPackPricing() const;
    // A 13-digit code for labels; the same generated code on every print for an article
    // without a usable barcode.
    QString effectiveBarcodeEan() const;
};
