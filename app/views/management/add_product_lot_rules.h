#pragma once

#include <optional>
#include <variant>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include "models/product.h"
#include "models/product_lot.h"

// The lot entry form's rules, apart from its widgets: the texts it starts with, the quick
// expiry dates and the lot a save writes.
namespace AddProductLotRules {

// "LOT-" + yyyyMMdd + "-" + a number from 10 to 99 taken from the clock.
QString defaultLotNumber(const QDateTime& now);
// The day at midnight plus `days` days.
QDateTime expiryInDays(const QDate& today, int days);
// The cost as it is pre-filled: two decimals and a point.
QString costText(double cost);
// The entry of a product in the list: label, " (", ref, ")".
QString productEntry(const Product& product);
// The picker's range: 1 January two years back to 1 January ten years ahead.
QDate earliestPick(const QDate& today);
QDate latestPick(const QDate& today);

struct Entry {
    std::optional<qint64> productId;
    std::optional<Product> product; // the selected one, when it is among the loaded products
    QString lotNumber;
    QString quantity;
    QString cost;
    QDateTime expiry;
    std::optional<ProductLot> existing;
    qint64 settingsWarehouseId = 1;
};
// The lot to write, or the French refusal that stops the save.
std::variant<ProductLot, QString> lotToSave(const Entry& entry, const QDateTime& now);

} // namespace AddProductLotRules
