#pragma once

#include <QString>

#include "models/course_type.h"

// Preparation steps of a kitchen order or line, in their sequence.
enum class KitchenStatus { held, pending, preparing, ready, served, cancelled };

// Places of preparation; `all` is no place: on a screen every station, on an order none in particular.
enum class KitchenStation { all, hotKitchen, coldKitchen, bar, pizza, grill, dessert };

QString enumName(KitchenStatus value);
QString enumName(KitchenStation value);

// Lower-cased, not trimmed; null or unknown text gives `pending`.
KitchenStatus kitchenStatusFromString(const QString& text);
// Trimmed and lower-cased; null, blank or unknown text gives `hotKitchen`.
KitchenStation kitchenStationFromString(const QString& text);
// The station a kitchen screen starts on: blank gives `all`, other text as kitchenStationFromString.
KitchenStation kitchenStationFromDefaultSetting(const QString& text);

QString kitchenStationDisplayName(KitchenStation value);
