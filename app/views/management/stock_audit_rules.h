#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "models/product.h"

// The rules of the physical inventory that need no screen: the quantity text, a typed count,
// the row filters and the product a scanned code names. Pure functions.
namespace StockAuditRules {

// Counts are kept between 0 and this.
constexpr double kMaxCount = 999999;
// A difference smaller than this is shown but not recorded.
constexpr double kRecordedDifference = 0.0001;

// "5" for 5.0, "2.50" for 2.5, "-0.25" for -0.25.
QString formatQty(double quantity);

// A count as typed ("2,5" reads 2.5), kept at most kMaxCount; none when it is not a number or
// is negative.
std::optional<double> readCount(const QString& text);

// Whether the row shows under the category ("Tous" is all) and the filter text (label, ref or
// barcode, letter case ignored).
bool isShown(const Product& product, const QString& category, const QString& filter);

// The first product whose barcode or ref is the code, letter case ignored; -1 when none.
qsizetype productForCode(const QList<Product>& products, const QString& code);

} // namespace StockAuditRules
