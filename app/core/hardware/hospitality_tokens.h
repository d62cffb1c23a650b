#pragma once

#include <QRegularExpression>
#include <QString>

#include <optional>

#include "models/course_type.h"
#include "models/kitchen_enums.h"
#include "models/product.h"

// Kitchen routing from an article's own settings and, failing those, from the words of its
// category and label.
class HospitalityTokens {
public:
    // The article's default course when set, else inferred: drinks, dessert, starter, side, main.
    static CourseType inferCourseForProduct(const Product& product);

    // The article's own kitchen station unless blank or "auto", else routed by its course and
    // words. Always a station: callers split lines by it.
    static KitchenStation inferStationForProduct(const Product& product, std::optional<CourseType> course = std::nullopt);
    // Articles marked "none"/"aucune" never go to a kitchen.
    static bool shouldSkipKitchenForProduct(const Product& product);

    // Whether a lower-cased text names a tea ("thé", "the vert", a lone "the").
    static bool _isTeaDrink(const QString& text);
    static const QRegularExpression& _frenchTeaPattern();
};
