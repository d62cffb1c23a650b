#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include "models/kitchen_order.h"
#include "models/restaurant_visual_identity.h"

// What the calling board shows of an order and of the venue's colours.
namespace OrderCallingFormat {

inline constexpr int kPreparingPageSize = 12;
inline constexpr int kReadyPageSize = 9;
inline constexpr QRgb kReadyGreen = 0xFF10B981;

// "#007", "K-05", "#A12"...: the number a customer reads on the ticket.
QString formatCallNumber(const QString& orderNumber);
QString channelLabel(const KitchenOrder& order);
QString channelIconName(const KitchenOrder& order);

// A colour readable on the board's near-black panels.
QColor ensureDarkSurfaceContrast(const QColor& colour);
// The board's primary and secondary colours, already made readable.
QColor primaryColour(const RestaurantVisualIdentity& identity);
QColor secondaryColour(const RestaurantVisualIdentity& identity);

int pageCount(int entries, int pageSize);
// The entries of the page that `tick` shows.
QList<KitchenOrder> pageOf(const QList<KitchenOrder>& entries, int pageSize, int tick, int* page = nullptr, int* pages = nullptr);

} // namespace OrderCallingFormat
