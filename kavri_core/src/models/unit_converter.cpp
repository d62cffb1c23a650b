/*
 * Recognises unit names and converts quantities by looking the normalised name up in fixed tables,
 * one for each family. Mass is counted in grams and volume in millilitres, so a conversion goes
 * through that base. Count units have no factors and are interchangeable.
 */
#include "unit_converter.h"

#include <optional>
#include <stdexcept>
#include <utility>

namespace {

// The factor says how many base units one of this unit holds, so kg has 1000 and mg 0.001.
struct Unit {
    const char* name;
    double factor;
};

const Unit kMass[] = {
    {"mg", 0.001}, {"milligramme", 0.001}, {"milligrammes", 0.001}, {"g", 1}, {"gr", 1}, {"gramme", 1},
    {"grammes", 1}, {"kg", 1000}, {"kilo", 1000}, {"kilogramme", 1000}, {"kilogrammes", 1000},
};

// Names are compared exactly after lower-casing, so accented and plain spellings each need an
// entry.
const Unit kVolume[] = {
    {"ml", 1}, {"millilitre", 1}, {"millilitres", 1}, {"cl", 10}, {"centilitre", 10}, {"centilitres", 10},
    {"dl", 100}, {"decilitre", 100}, {"décilitre", 100}, {"decilitres", 100}, {"décilitres", 100},
    {"l", 1000}, {"lt", 1000}, {"litre", 1000}, {"litres", 1000},
};

const char* const kCount[] = {
    "pcs", "pc", "pce", "piece", "pièce", "pieces", "pièces", "u", "unit", "unite", "unité", "unites", "unités",
    "portion", "portions", "",
};

// The array size is deduced, so a table can grow without a change here. The names are decoded as
// UTF-8 for the accented entries to match.
template <std::size_t N>
std::optional<double> factorIn(const Unit (&table)[N], const QString& normalized)
{
    for (const Unit& u : table)
        if (normalized == QString::fromUtf8(u.name))
            return u.factor;
    return std::nullopt;
}

bool isCount(const QString& normalized)
{
    for (const char* name : kCount)
        if (normalized == QString::fromUtf8(name))
            return true;
    return false;
}

} // namespace

QString UnitConverter::normalizeUnit(const QString& unit)
{
    return unit.trimmed().toLower();
}

QString UnitConverter::unitFamily(const QString& unit)
{
    const QString n = normalizeUnit(unit);
    if (factorIn(kMass, n))
        return QStringLiteral("mass");
    if (factorIn(kVolume, n))
        return QStringLiteral("volume");
    if (isCount(n))
        return QStringLiteral("count");
    return QStringLiteral("unknown");
}

bool UnitConverter::areCompatible(const QString& a, const QString& b)
{
    // Lets a unit outside all families be compatible with itself: "sac" and "Sac" are, "sac" and
    // "carton" are not.
    if (normalizeUnit(a) == normalizeUnit(b))
        return true;
    const QString family = unitFamily(a);
    if (family == QLatin1String("unknown"))
        return false;
    return family == unitFamily(b);
}

double UnitConverter::convert(const QString& from, const QString& to, double quantity)
{
    const QString source = normalizeUnit(from);
    const QString target = normalizeUnit(to);
    // Returns the quantity without any rounding, and lets an unknown unit convert to itself.
    if (source == target)
        return quantity;
    const auto massFrom = factorIn(kMass, source);
    const auto massTo = factorIn(kMass, target);
    // Both units must be of mass. 500 g to kg is 500 * 1 / 1000 = 0.5.
    if (massFrom && massTo)
        return quantity * *massFrom / *massTo;
    const auto volumeFrom = factorIn(kVolume, source);
    const auto volumeTo = factorIn(kVolume, target);
    if (volumeFrom && volumeTo)
        return quantity * *volumeFrom / *volumeTo;
    // Count units convert one to one: 3 portions are 3 pcs.
    if (isCount(source) && isCount(target))
        return quantity;
    // Reached for two families and also for two different unknown units. The message quotes the
    // names as the caller gave them, not normalised.
    throw std::invalid_argument(
        QStringLiteral("Unités incompatibles : \"%1\" -> \"%2\".").arg(from, to).toStdString());
}

QString UnitConverter::defaultStockUnitFor(const QString& unit)
{
    const QString family = unitFamily(unit);
    if (family == QLatin1String("mass"))
        return QStringLiteral("kg");
    if (family == QLatin1String("volume"))
        return QStringLiteral("l");
    if (family == QLatin1String("count"))
        return QStringLiteral("pcs");
    // An unknown unit comes back normalised, so " Sac " gives "sac".
    const QString n = normalizeUnit(unit);
    return n.isEmpty() ? QStringLiteral("pcs") : n;
}
