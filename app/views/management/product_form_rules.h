#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "app/models/dolibarr_warehouse.h"
#include "core/services/station_settings_enums.h"
#include "models/pos_category.h"
#include "models/product.h"

// The rules of the product forms that need no screen: numbers as typed, prices with and
// without tax, margin, the VAT choices, the category paths, the stock stepper, the defaults
// of a new article, its validation and the Product it becomes. Pure functions.
namespace ProductFormRules {

// One selectable place in the three-level category tree.
struct CategoryPathItem {
    QString category;
    std::optional<QString> subcategory;
    std::optional<QString> subsubcategory;

    // "Top||Sub||SubSub", trimmed, missing parts empty.
    QString key() const;
    QString lowerKey() const { return key().toLower(); }
    // 0 for a top category, 1 and 2 below it.
    int level() const;
    QString displayLabel() const;
};

// "Général" alone.
CategoryPathItem generalPath();
// Built from a path's parts as the form holds them (blank parts count as absent).
CategoryPathItem pathOf(const QString& category, const QString& subcategory, const QString& subsubcategory);
// "Général", then the tree (each top, its children, their children), then the paths found on
// products; blank tops, "tous" in any case and repeated lower-case keys left out (the first
// spelling met stays). `leading` paths come first (the edit form's current path).
QList<CategoryPathItem> buildCategoryPaths(const QList<PosCategory>& categories, const QList<Product>& products,
                                           const QList<CategoryPathItem>& leading = {});
// The position of the path with the same lower-case key, else 0 (the first path).
int selectedPathIndex(const QList<CategoryPathItem>& paths, const CategoryPathItem& current);

// A typed number: trimmed, every comma read as a point; none when it does not read.
std::optional<double> parseNumber(const QString& text);
// The same, 0 when it does not read.
double readNumber(const QString& text);

struct Prices {
    double ttc = 0;
    double ht = 0;
    double rate = 0;
};
// From the entered sale price and rate, as the settings say prices are entered; unrounded.
Prices pricesFrom(double entered, double rate, bool vatDisabled, bool pricesIncludeTax);
// Price without tax minus cost, and that over the cost in per cent (0 when the cost is 0 or less).
double grossMargin(double priceHt, double cost);
double markupPercent(double priceHt, double cost);
// One decimal, a point, then " %" ("25.0 %").
QString percentText(double value);

struct VatChoice {
    double rate = 0;
    QString label;
};
// "20" for a whole rate, "5.5" for another.
QString formatRate(double rate);
// 0, 10, 20, 7, 14, then the default rate and the current one; 5.5 and negatives never
// added, equal rates (within 0.001) once. `offerCurrent` offers the current rate even at 5.5
// (an edited article keeps showing the rate it is stored with).
QList<VatChoice> vatChoices(double defaultRate, double currentRate, bool offerCurrent = false);
// The entry equal to the rate, else 0.
int vatChoiceIndex(const QList<VatChoice>& choices, double rate);

// The stock stepper: the field's number (0 when unreadable) plus the step, never below
// `lowest`, written as a whole number when it is one (within 0.000001), else with up to two
// decimals and a point ("3.5", "1.33").
QString stepQuantity(const QString& text, double step, double lowest = 0.0);

// A new article starts without stock in a restaurant or fast-food trade.
bool startsWithoutStock(PosOperatingMode mode);
// The warehouse a new article gets when none is chosen: the effective one when listed, else
// the first listed, else the effective id when above 0, else 1.
qint64 defaultWarehouseId(const QList<DolibarrWarehouse>& warehouses, qint64 effectiveId);
// "#3 Dépôt (Fès)".
QString warehouseLabel(const DolibarrWarehouse& warehouse);

// "Prix unitaire en pack : 2,50 DH / unité" when the quantity is above 1 and the price above 0.
std::optional<QString> packUnitPriceText(const QString& packQty, const QString& packPrice, const QString& currencySymbol);

// Everything the new-article form holds at save time, as typed.
struct ProductDraft {
    QString name;
    QString reference;
    QString barcode;
    QString salePrice = QStringLiteral("0.00");
    QString costPrice = QStringLiteral("0.00");
    QString initialStock = QStringLiteral("10");
    QString minStockAlert = QStringLiteral("0");
    QString wholesalePrice = QStringLiteral("0.00");
    QString packBarcode;
    QString packQty = QStringLiteral("0");
    QString packPrice = QStringLiteral("0.00");
    QString category = QStringLiteral("Général");
    QString subcategory;
    QString subsubcategory;
    double vatRate = 0;
    bool isService = false;
    bool trackImei = false;
    bool trackLots = false;
    bool hasVariants = false;
    std::optional<QString> kitchenStation;
    std::optional<QString> defaultCourse;
    std::optional<QString> imagePath;
    std::optional<qint64> warehouseId;
    std::optional<qint64> supplierId;
    std::optional<QString> supplierName;
};

// The first refusal of the draft in the form's order, or none.
std::optional<QString> validationMessage(const ProductDraft& draft);
// The article handed to the catalogue (id 0): prices by the settings, bounded values clamped,
// barcodes trimmed and AZERTY-decoded, stock and alert 0 without stock.
Product buildProduct(const ProductDraft& draft, bool vatDisabled, bool pricesIncludeTax);
QString createdMessage(const QString& name);
QString createErrorMessage(const QString& error);

} // namespace ProductFormRules
