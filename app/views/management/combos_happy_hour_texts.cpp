/*
 * Turns combos, pricing rules, VAT rates and category lists into the French texts shown to the
 * user. The functions keep no state and can be called in any order; they read the models passed in
 * and return new strings. Values outside the expected set give a readable fallback, such as a dash
 * or the bare number, instead of an error. Whole numbers are recognised in one place, isWhole, so
 * badges and editable fields agree on when to drop the decimals.
 */
#include "views/management/combos_happy_hour_texts.h"

#include <algorithm>
#include <cmath>

#include <QSet>

#include "config/app_theme.h"
#include "utils/number_text.h"
#include "utils/rounding.h"

namespace CombosHappyHourTexts {

namespace {

QString dayName(int day)
{
    // Days count from 1 for Monday, hence the shift by one: 1 gives "Lun" and 7 gives "Dim". A
    // number outside 1 to 7 is printed as it is, so 9 gives "9".
    static const char* const kNames[] = {"Lun", "Mar", "Mer", "Jeu", "Ven", "Sam", "Dim"};
    return day >= 1 && day <= 7 ? QString::fromLatin1(kNames[day - 1]) : QString::number(day);
}

bool isWhole(double value)
{
    // The bound keeps the later cast to qint64 in range, and below it a double still holds whole
    // numbers exactly. NaN and infinity are not whole.
    return std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15;
}

// Plain character-code order, as the names were always listed: upper case first, accents last.
QStringList distinctSorted(const QStringList& names)
{
    QStringList out;
    QSet<QString> seen;
    for (const QString& raw : names) {
        // Trimmed before the comparison, so " Plat" and "Plat" count once; case still matters, so
        // "plat" stays a separate name.
        const QString name = raw.trimmed();
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        out.append(name);
    }
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
    return out;
}

} // namespace

QString daysLabel(const QList<int>& days)
{
    if (days.isEmpty() || days.size() == 7)
        return QStringLiteral("Tous les jours");
    QList<int> sorted = days;
    std::sort(sorted.begin(), sorted.end());
    QStringList names;
    for (int day : sorted)
        names.append(dayName(day));
    return names.join(QStringLiteral(", "));
}

QString scopeLabel(const PricingRule& rule, const QList<Product>& products)
{
    if (rule.targetScope == QLatin1String("all"))
        return QStringLiteral("Tout le menu");
    // A product id that is not in the list falls through to the number, so id 12 gives "Article :
    // Article #12"; a rule without an id ends in a dash.
    if (rule.targetScope == QLatin1String("product")) {
        if (rule.targetProductId) {
            for (const Product& product : products) {
                if (product.id == *rule.targetProductId)
                    return QStringLiteral("Article : ") + product.label;
            }
        }
        return QStringLiteral("Article : Article #") + (rule.targetProductId ? QString::number(*rule.targetProductId) : QStringLiteral("-"));
    }
    // Any scope other than "all" and "product" is read as a category.
    return QStringLiteral("Catégorie : ") + rule.targetCategory.value_or(QStringLiteral("-"));
}

QString discountBadge(const PricingRule& rule, const QString& currencySymbol)
{
    if (rule.discountType == QLatin1String("fixed_price"))
        return QStringLiteral("Prix fixe ") + AppTheme::formatCurrency(rule.discountValue, currencySymbol);
    if (rule.discountType == QLatin1String("fixed_amount"))
        return u'-' + AppTheme::formatCurrency(rule.discountValue, currencySymbol);
    // Reached for every type but the two fixed ones, so an unknown type reads as a percentage. 20
    // is whole and gives "-20%"; 12.5 keeps one decimal.
    const QString value = isWhole(rule.discountValue) ? QString::number(qint64(rule.discountValue)) : Rounding::fixedText(rule.discountValue, 1);
    return u'-' + value + u'%';
}

QString stepSummary(const ComboMenu& combo)
{
    const auto& steps = combo.comboSlots;
    if (steps.empty())
        return QStringLiteral("Aucune étape");
    QStringList names;
    for (const ComboSlot& slot : steps)
        names.append(slot.name);
    // The plural starts at two: one step gives "1 étape : Plat".
    return QString::number(steps.size()) + QStringLiteral(" étape") + (steps.size() >= 2 ? QStringLiteral("s") : QString()) + QStringLiteral(" : ")
           + names.join(QStringLiteral(" · "));
}

QString vatLabel(double rate)
{
    // Rounded to the nearest whole rate, halves away from zero: 5.5 shows as "TVA 6%". A rate that
    // is not finite shows as 0, since llround has no defined result for it.
    return QStringLiteral("TVA ") + QString::number(qint64(std::llround(std::isfinite(rate) ? rate : 0))) + u'%';
}

QStringList categoryNames(const QList<PosCategory>& categories, const QList<Product>& products)
{
    QStringList names;
    for (const PosCategory& category : categories)
        names.append(category.name);
    QStringList out = distinctSorted(names);
    // Stored categories whose names are all blank count as none, so the products' texts are used
    // then too.
    if (!out.isEmpty() || products.isEmpty())
        return out;
    names.clear();
    for (const Product& product : products)
        names.append(product.category);
    return distinctSorted(names);
}

QString editableNumber(double value)
{
    if (isWhole(value))
        return QString::number(qint64(value));
    return NumberText::real(value);
}

} // namespace CombosHappyHourTexts
