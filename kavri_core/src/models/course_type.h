#pragma once

#include <QString>

// The courses of a meal in serving order. Carried by ticket lines and kitchen orders.
enum class CourseType { drinks, starter, main, dessert, side };

QString enumName(CourseType course);
// Absent or unknown text gives `main`; French names are accepted too.
CourseType courseTypeFromString(const QString& text);
QString courseTypeDisplayName(CourseType course);
