#pragma once

#include <QString>

// Preparation steps of a kitchen order or line, in their sequence.
enum class KitchenStatus { held, pending, preparing, ready, served, cancelled };

// Places of preparation; `all` is no place: on a screen every station, on an order none in particular.
enum class KitchenStation { all, hotKitchen, coldKitchen, bar, pizza, grill, dessert };

// Courses of a meal, in serving order.
enum class CourseType { drinks, starter, main, dessert, side };

QString enumName(KitchenStatus value);
QString enumName(KitchenStation value);
QString enumName(CourseType value);

// Lower-cased, not trimmed; null or unknown text gives `pending`.
KitchenStatus kitchenStatusFromString(const QString& text);
// Trimmed and lower-cased; null, blank or unknown text gives `hotKitchen`.
KitchenStation kitchenStationFromString(const QString& text);
// The station a kitchen screen starts on: blank gives `all`, other text as kitchenStationFromString.
KitchenStation kitchenStationFromDefaultSetting(const QString& text);
// Lower-cased, not trimmed; null or unknown text gives `main`.
CourseType courseTypeFromString(const QString& text);

QString displayName(KitchenStation value);
QString displayName(CourseType value);
