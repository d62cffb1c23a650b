/*
 * Maps the courses of a meal to their stored names and French labels, and reads them back through
 * one shared table.
 */
#include "course_type.h"

#include "utils/enum_names.h"

namespace {

const EnumNames<CourseType>& names()
{
    // Built once, on the first call. The second argument is the course given for unknown text; the
    // last list holds extra spellings that are read but not written.
    static const EnumNames<CourseType> table(
        {{CourseType::drinks, "drinks"}, {CourseType::starter, "starter"}, {CourseType::main, "main"},
         {CourseType::dessert, "dessert"}, {CourseType::side, "side"}},
        CourseType::main, {{"boissons", CourseType::drinks}, {"entree", CourseType::starter},
                           {"accompagnement", CourseType::side}});
    return table;
}

} // namespace

QString enumName(CourseType course)
{
    return names().name(course);
}

CourseType courseTypeFromString(const QString& text)
{
    // The table's keys are in lower case, so "Boissons" has to be lowered before it can match.
    return names().read(text.toLower());
}

QString courseTypeDisplayName(CourseType course)
{
    switch (course) {
    case CourseType::drinks: return QStringLiteral("Boissons");
    case CourseType::starter: return QStringLiteral("Entrée");
    case CourseType::main: return QStringLiteral("Plat Principal");
    case CourseType::dessert: return QStringLiteral("Dessert");
    case CourseType::side: return QStringLiteral("Accompagnement");
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer.
    return QStringLiteral("Plat Principal");
}
