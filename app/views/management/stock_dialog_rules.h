#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "app/models/dolibarr_warehouse.h"
#include "models/product.h"

// The rules the stock entry and exit dialogs share that need no screen: the product's
// selection text, the quantity stepper, the whole-number stock figures and the warehouse a
// dialog settles on. Pure functions.
namespace StockDialogRules {

// The most one movement moves, as the stock count allows.
constexpr double kMaxQuantity = 999999;

// "Vis M6 (VM6)": what the search field holds once the product is chosen.
QString selectionText(const Product& product);

// The stepper: the field's number (0 when unreadable) plus the step, never below 1, written as a
// whole number when within 0.000001 of one, else with up to two decimals and a point ("2.5").
QString stepQuantity(const QString& text, double step);

// A stock figure truncated toward zero ("2" for 2.9, "-2" for -2.5, "0" for -0.4).
QString wholeStock(double stock);

// The quantity of the notices: always with a fractional part ("10.0", "2.5").
QString noticeQuantity(double quantity);

// The warehouse chosen at opening: the product's when it has one, else the settings warehouse
// when it is 1 or more, else none.
std::optional<qint64> openingWarehouse(const std::optional<Product>& product, qint64 settingsWarehouse);

// The warehouse once the list is read: the current one when the list is empty or holds it;
// otherwise the settings warehouse when listed, else the first listed, else (empty list) the
// settings warehouse when 1 or more, else 1.
qint64 settledWarehouse(std::optional<qint64> current, const QList<DolibarrWarehouse>& warehouses, qint64 settingsWarehouse);

// A picked product's warehouse replaces the current one when the list is empty or holds it.
std::optional<qint64> warehouseOnPick(std::optional<qint64> current, const Product& product, const QList<DolibarrWarehouse>& warehouses);

} // namespace StockDialogRules
