#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

#include "models/cart_item.h"

class PosDatabase;

// Ticket lines received from another station (a lane's sale, a tablet's tab), read against the
// master's own catalogue so that prices and labels of known articles are the master's.
namespace RemoteCartLines {

// The JSON array the text holds, or an empty list for anything else.
QVariantList decodeJsonList(const QString& text);
// One line per map element, in order; other elements are skipped. A line whose article is not
// in the catalogue is rebuilt on a placeholder made from the line itself. Throws
// RecordFormatError when a line's numbers are missing or not numbers.
QList<CartItem> parseCartItemsList(PosDatabase& database, const QVariantList& list);
Product placeholderProduct(const QVariantMap& line);

} // namespace RemoteCartLines
