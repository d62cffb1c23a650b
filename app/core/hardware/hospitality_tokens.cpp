#include "core/hardware/hospitality_tokens.h"

#include <initializer_list>

namespace {

bool containsAny(const QString& text, std::initializer_list<const char*> words)
{
    for (const char* word : words)
        if (text.contains(QString::fromUtf8(word)))
            return true;
    return false;
}

// Water only as a word of its own ("eau", "eaux", "l'eau"): as a part of a word it is lamb,
// veal, leeks or a cake (agneau, veau, poireaux, gâteau), dishes the bar does not make. The
// boundaries are ASCII ones, so the accented letter before "eau" in a word keeps it inside.
bool namesWater(const QString& text)
{
    static const QRegularExpression water(QStringLiteral("\\beaux?\\b"));
    return water.match(text).hasMatch();
}

} // namespace

const QRegularExpression& HospitalityTokens::_frenchTeaPattern()
{
    // Without Unicode properties, \b and \w are ASCII: accented letters are not word characters.
    static const QRegularExpression pattern(
        QString::fromUtf8("\\bth[eé]\\b(?:\\s+(?:vert|noir|menthe|glac|chaud|citron|infus|marocain|à|a))?"));
    return pattern;
}

bool HospitalityTokens::_isTeaDrink(const QString& text)
{
    if (text.contains(QString::fromUtf8("thé")))
        return true;
    static const QRegularExpression namedTea(
        QString::fromUtf8("\\bthe\\s+(?:vert|noir|menthe|glac|chaud|citron|infus|marocain|à|a)\\b"));
    if (namedTea.match(text).hasMatch())
        return true;
    if (_frenchTeaPattern().match(text).hasMatch())
        return !text.contains(QLatin1String("the "));
    return false;
}

CourseType HospitalityTokens::inferCourseForProduct(const Product& product)
{
    const QString defaultCourse = product.defaultCourse.value_or(QString()).trimmed();
    if (!defaultCourse.isEmpty())
        return courseTypeFromString(defaultCourse);

    const QString text = (product.category + QLatin1Char(' ') + product.label).toLower();
    if (containsAny(text, {"boisson", "soda", "jus"}) || namesWater(text)
        || containsAny(text, {"café", "cafe", "espresso", "expresso", "cappuccino", "latte"}) || _isTeaDrink(text)
        || containsAny(text, {"citronnade", "limonade", "milkshake", "smoothie", "mojito", "cocktail", "drink"}))
        return CourseType::drinks;
    if (containsAny(text, {"dessert", "glace", "tiramisu", "gâteau", "gateau", "crêpe", "crepe", "gaufre", "pâtisserie", "patisserie"}))
        return CourseType::dessert;
    if (containsAny(text, {"entrée", "entree", "soupe", "tapas", "starter"}))
        return CourseType::starter;
    if (containsAny(text, {"accompagnement", "frite", "garniture"}))
        return CourseType::side;
    return CourseType::main;
}

KitchenStation HospitalityTokens::inferStationForProduct(const Product& product, std::optional<CourseType> course)
{
    const QString own = product.kitchenStation.value_or(QString()).trimmed();
    if (!own.isEmpty() && own.compare(QLatin1String("auto"), Qt::CaseInsensitive) != 0)
        return kitchenStationFromString(own);

    const QString text = (product.category + QLatin1Char(' ') + product.label).toLower();
    if (course == CourseType::drinks)
        return KitchenStation::bar;
    if (containsAny(text, {"boisson", "café", "cafe", "espresso", "expresso", "cappuccino", "latte"}) || _isTeaDrink(text)
        || namesWater(text) || containsAny(text, {"jus", "soda", "citronnade", "limonade", "milkshake", "smoothie", "mojito", "cocktail"}))
        return KitchenStation::bar;
    static const QRegularExpression barWord(QStringLiteral("\\bbar\\b"));
    if (barWord.match(text).hasMatch())
        return KitchenStation::bar;
    // The oven as a word ("au four", "four à bois"): a stuffed pastry (fourré) is no pizza.
    static const QRegularExpression oven(QStringLiteral("\\bfour\\b"));
    if (containsAny(text, {"pizza", "calzone"}) || oven.match(text).hasMatch())
        return KitchenStation::pizza;
    if (course == CourseType::dessert
        || containsAny(text, {"dessert", "glace", "pâtisserie", "patisserie", "gaufre", "crêpe", "crepe"}))
        return KitchenStation::dessert;
    if (containsAny(text, {"grill", "burger", "viande", "steak", "entrecote", "entrecôte", "brochette", "bbq"}))
        return KitchenStation::grill;
    if (text.contains(QLatin1String("salade")) || containsAny(text, {"poke", "sushi"}) || course == CourseType::starter)
        return KitchenStation::coldKitchen;
    return KitchenStation::hotKitchen;
}

bool HospitalityTokens::shouldSkipKitchenForProduct(const Product& product)
{
    const QString value = product.kitchenStation.value_or(QString()).trimmed().toLower();
    return value == QLatin1String("none") || value == QLatin1String("aucune");
}
