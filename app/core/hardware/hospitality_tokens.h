#pragma once

#include <QRegularExpression>
#include <QString>

#include "models/course_type.h"
#include "models/product.h"

// Kitchen routing from an article's own settings and, failing those, from the words of its
// category and label.
class HospitalityTokens {
public:
    // The article's default course when set, else inferred: drinks, dessert, starter, side, main.
    static CourseType inferCourseForProduct(const Product& product);

    // Whether a lower-cased text names a tea ("thé", "the vert", a lone "the").
    static bool _isTeaDrink(const QString& text);
    static const QRegularExpression& _frenchTeaPattern();
};
