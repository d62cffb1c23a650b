#pragma once

#include <QDateTime>
#include <QString>

#include "models/kitchen_order.h"

// The texts and measures of the kitchen display that the screen and its cards share. Pure
// functions of their arguments.
namespace KitchenDisplayFormat {

enum class LayoutClass { phone, compact, wide };

struct Thresholds {
    int warning = 8;
    int urgent = 15;
};

// Warning clamped to 1..240, urgent to warning..480.
Thresholds thresholds(int warningMinutes, int urgentMinutes);
// Phone below 720, compact below 1180, else wide.
LayoutClass layoutClassFor(int width);
// "14:05" when compact (phones too), "14:05:09" when wide.
QString clockText(const QTime& time, LayoutClass layout);
// "0 ACTIF", "1 ACTIF", "2 ACTIFS".
QString activeCountText(int count);

// Trimmed; "#01" when empty; "#" put in front unless it starts with one.
QString formatTicketNumber(const QString& orderNumber);
// "3×", "1.5×".
QString formatQuantity(double quantity);
// Where the ticket goes: "Sur Place 12", the table, "Chevalet 7", "Borne", "Livraison", "À Emporter".
QString channelSummary(const KitchenOrder& ticket);
// The icon glyph name of the channel chip of a card.
QString channelIconName(const KitchenOrder& ticket);
bool isExclusionOrAllergyModifier(const QString& modifier);

// Grid of cards over a body of `width` × `height`.
int gridColumns(int width);
int cardHeight(int height, int rowsNeeded);

} // namespace KitchenDisplayFormat
