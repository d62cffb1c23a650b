/*
 * Works out what the customiser displays from the group, the current selection and the free-text
 * note. The functions keep no state, so each answer is recomputed from its arguments. neededFor
 * and chosenIn are the base on which satisfaction, shortage and status text rest, so a change to
 * either moves all three together. hasQuickNote and toggleQuickNote both split the note through
 * partsOf, which keeps them in agreement on what counts as a part.
 */
#include "views/kiosk/widgets/kiosk_customizer_rules.h"

#include <algorithm>


namespace KioskCustomizerRules {

int chosenIn(const ModifierGroup& group, const QList<ProductModifier>& selected)
{
    return int(std::count_if(selected.begin(), selected.end(), [&](const ProductModifier& m) { return m.group_id == group.id; }));
}

int neededFor(const ModifierGroup& group)
{
    if (group.min_selections >= 1)
        return int(group.min_selections);
    return group.is_required ? 1 : 0;
}

bool isSatisfied(const ModifierGroup& group, const QList<ProductModifier>& selected)
{
    // A group that needs nothing is neither satisfied nor short: this function and isShort both
    // return false for it.
    const int needed = neededFor(group);
    return needed > 0 && chosenIn(group, selected) >= needed;
}

bool isShort(const ModifierGroup& group, const QList<ProductModifier>& selected)
{
    const int needed = neededFor(group);
    return needed > 0 && chosenIn(group, selected) < needed;
}

bool isSelected(const ProductModifier& option, const QList<ProductModifier>& selected)
{
    return std::any_of(selected.begin(), selected.end(), [&](const ProductModifier& m) { return m.id == option.id; });
}

QString statusText(const ModifierGroup& group, const QList<ProductModifier>& selected)
{
    const int chosen = chosenIn(group, selected);
    const int needed = neededFor(group);
    // Tested first, so an optional group never shows its count, even with options chosen. For the
    // others the second number changes meaning: the minimum while short, the maximum once met.
    // With a minimum of 2 and a maximum of 3, one choice gives "REQUIS (1/2)" and two give "OK
    // (2/3)".
    if (needed == 0)
        return QStringLiteral("OPTIONNEL • MAX %1").arg(group.max_selections);
    if (chosen >= needed)
        return QStringLiteral("OK (%1/%2)").arg(chosen).arg(group.max_selections);
    return QStringLiteral("REQUIS (%1/%2)").arg(chosen).arg(needed);
}

QString missingText(const ModifierGroup& group)
{
    // The name is appended after the substitution, so a percent sign in it cannot be taken for a
    // placeholder.
    return QStringLiteral("Veuillez sélectionner au moins %1 option(s) dans ").arg(neededFor(group)) + group.name;
}

double lineTotal(const Product& product, const QList<ProductModifier>& selected, double quantity)
{
    double unit = product.priceTtc;
    for (const ProductModifier& option : selected)
        unit += option.price_delta;
    return unit * quantity;
}

QStringList quickNotes()
{
    return { QStringLiteral("Sans oignon"), QStringLiteral("Sauce à part"), QStringLiteral("Bien cuit"), QStringLiteral("Sans sel") };
}

namespace {

QStringList partsOf(const QString& note)
{
    QStringList parts;
    for (const QString& part : note.split(u','))
        if (!part.trimmed().isEmpty())
            parts << part.trimmed();
    return parts;
}

} // namespace

bool hasQuickNote(const QString& note, const QString& chip)
{
    const QString wanted = chip.toLower();
    const QStringList parts = partsOf(note);
    return std::any_of(parts.begin(), parts.end(), [&](const QString& part) { return part.toLower() == wanted; });
}

QString toggleQuickNote(const QString& note, const QString& chip)
{
    QStringList parts = partsOf(note);
    const QString wanted = chip.toLower();
    const auto found = std::find_if(parts.begin(), parts.end(), [&](const QString& part) { return part.toLower() == wanted; });
    // One call removes one match only: toggling "Sans sel" on "sans sel, Sans sel" leaves "Sans
    // sel", which still counts as present.
    if (found == parts.end())
        parts << chip;
    else
        parts.erase(found);
    return parts.join(QStringLiteral(", "));
}

} // namespace KioskCustomizerRules
