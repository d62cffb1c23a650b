/*
 * Keeps the choices made on a modifier sheet as lists, one per group id, with one entry per unit
 * taken. Counts, limits, the price delta and the minimum check are read from those lists, so no
 * separate counter has to be kept in step. _initializeSelections() has to run first, as it fills
 * the groups the other steps walk. Taps then change one group's list or leave a refusal in
 * errorText, and validationError() reports the first group still short. The note functions work on
 * text alone.
 */
#include "views/restaurant/widgets/pos_modifier_sheet_state.h"

#include <algorithm>
#include <utility>

#include "utils/rounding.h"

namespace {

QString folded(const QString& text)
{
    return text.trimmed().toLower();
}

// The groups' option a line's modifier stands for: by id in any group first, so that an
// earlier group's option of the same name does not take a later one's (a free "Frites" of the
// garnish for the paid one of the extras); by name only for a modifier whose id none has.
std::pair<const ModifierGroup*, const ProductModifier*> findOption(const QList<ModifierGroup>& groups, const ProductModifier& modifier)
{
    // The pointers lead into the caller's list, so they hold only while that list is left
    // unchanged.
    const auto find = [&](auto matches) -> std::pair<const ModifierGroup*, const ProductModifier*> {
        for (const ModifierGroup& g : groups)
            for (const ProductModifier& option : g.modifiers)
                if (matches(option))
                    return { &g, &option };
        return { nullptr, nullptr };
    };
    // A blank id goes straight to the names, as it would otherwise match an option whose id is
    // blank too.
    if (!modifier.id.isEmpty()) {
        if (const auto byId = find([&](const ProductModifier& option) { return option.id == modifier.id; }); byId.first)
            return byId;
    }
    return find([&](const ProductModifier& option) { return folded(option.name) == folded(modifier.name); });
}

QString groupLimitText(qint64 limit, const QString& groupName)
{
    return QStringLiteral("Maximum ") + QString::number(limit) + QStringLiteral(" choix autorisés pour « ") + groupName + QStringLiteral(" ».");
}

} // namespace

// The minimum binds optional groups as well. Required with 0 gives 1, required with 2 stays 2, and
// a negative minimum counts as 0.
int PosModifierSheetState::effectiveMinimum(const ModifierGroup& group)
{
    const int minimum = int(std::max<qint64>(0, group.min_selections));
    return group.is_required && minimum < 1 ? 1 : minimum;
}

bool PosModifierSheetState::isMultiQuantity(const ModifierGroup& group, const ProductModifier& option)
{
    return !isSingleChoice(group) && option.max_qty >= 2;
}

int PosModifierSheetState::groupLimit(const ModifierGroup& group)
{
    return group.max_selections < 1 ? 99 : int(group.max_selections);
}

int PosModifierSheetState::optionLimit(const ModifierGroup& group, const ProductModifier& option)
{
    return isSingleChoice(group) ? 1 : int(std::clamp<qint64>(option.max_qty, 1, 99));
}

void PosModifierSheetState::_initializeSelections(const QList<ModifierGroup>& shown, const std::optional<CartItem>& existingItem)
{
    groups = shown;
    selections.clear();
    keptModifiers.clear();
    for (const ModifierGroup& g : groups)
        selections.insert(g.id, {});
    if (!existingItem) {
        // With a maximum of 2 and three defaults, the third is left out. The minimum is not looked
        // at here, so a group may start below it until validationError() reports it.
        for (const ModifierGroup& g : groups) {
            // A group without a maximum still preselects one default only.
            const qint64 most = g.max_selections <= 0 ? 1 : g.max_selections;
            QList<ProductModifier>& chosen = selections[g.id];
            for (const ProductModifier& option : g.modifiers)
                if (option.is_default && chosen.size() < most)
                    chosen.append(option);
        }
        return;
    }
    for (const ProductModifier& modifier : existingItem->selectedModifiers) {
        // A unit beyond the option's limit goes into neither list: with a limit of 2, the third
        // copy on the line is dropped.
        const auto [holder, match] = findOption(groups, modifier);
        // Kept as it is, so that the edit loses neither the modifier nor its price.
        if (!holder) {
            keptModifiers.append(modifier);
            continue;
        }
        // The group's option, so that its present name and price are the ones written back.
        if (_modifierCount(*holder, *match) < optionLimit(*holder, *match))
            selections[holder->id].append(*match);
    }
}

const ModifierGroup* PosModifierSheetState::group(const QString& groupId) const
{
    for (const ModifierGroup& g : groups)
        if (g.id == groupId)
            return &g;
    return nullptr;
}

int PosModifierSheetState::_modifierCount(const ModifierGroup& g, const ProductModifier& option) const
{
    const QList<ProductModifier> chosen = selections.value(g.id);
    return int(std::count_if(chosen.cbegin(), chosen.cend(), [&](const ProductModifier& entry) { return entry.id == option.id; }));
}

QList<ProductModifier> PosModifierSheetState::_allSelectedModifiers() const
{
    QList<ProductModifier> all = keptModifiers;
    // Walks `groups`, since a QHash has no display order to offer.
    for (const ModifierGroup& g : groups)
        all += selections.value(g.id);
    return all;
}

// An option of 1.50 taken twice adds 3.00; the line's quantity is not applied here.
double PosModifierSheetState::_modifiersDelta() const
{
    double delta = 0;
    for (const ProductModifier& modifier : _allSelectedModifiers())
        delta += modifier.price_delta;
    return delta;
}

bool PosModifierSheetState::_toggleModifier(const ModifierGroup& g, const ProductModifier& option)
{
    // The first tap adds one unit through the stepper's path; later taps change nothing, not even
    // the error text.
    if (isMultiQuantity(g, option)) {
        if (_modifierCount(g, option) > 0)
            return false;
        _incrementModifier(g, option);
        return true;
    }
    errorText.reset();
    QList<ProductModifier>& chosen = selections[g.id];
    const bool taken = _modifierCount(g, option) > 0;
    // Another option replaces the present one without a limit message. Tapping the chosen one
    // clears it, unless the group is required.
    if (isSingleChoice(g)) {
        if (!taken)
            chosen = {option};
        else if (!g.is_required)
            chosen.clear();
        return true;
    }
    if (taken) {
        const auto first = std::find_if(chosen.begin(), chosen.end(), [&](const ProductModifier& entry) { return entry.id == option.id; });
        chosen.erase(first);
    } else if (chosen.size() < groupLimit(g)) {
        chosen.append(option);
    } else {
        errorText = groupLimitText(groupLimit(g), g.name);
    }
    return true;
}

void PosModifierSheetState::_incrementModifier(const ModifierGroup& g, const ProductModifier& option)
{
    errorText.reset();
    const int perOption = int(std::clamp<qint64>(option.max_qty, 1, 99));
    QList<ProductModifier>& chosen = selections[g.id];
    // The option's own limit is tested before the group's, so its message wins when both are full.
    // In a group with a maximum of 1, an option with max_qty 5 that is already chosen passes this
    // test and is stopped by the group's limit below.
    if (_modifierCount(g, option) >= perOption) {
        errorText = QStringLiteral("Maximum ") + QString::number(perOption) + QStringLiteral("× autorisé pour « ") + option.name
            + QStringLiteral(" ».");
        return;
    }
    if (chosen.size() < groupLimit(g))
        chosen.append(option);
    else
        errorText = groupLimitText(groupLimit(g), g.name);
}

void PosModifierSheetState::_decrementModifier(const ModifierGroup& g, const ProductModifier& option)
{
    QList<ProductModifier>& chosen = selections[g.id];
    // Searching from the end drops the unit added last and leaves the order of the others alone.
    for (qsizetype i = chosen.size() - 1; i >= 0; --i)
        if (chosen.at(i).id == option.id) {
            chosen.removeAt(i);
            errorText.reset();
            return;
        }
}

std::optional<QString> PosModifierSheetState::validationError() const
{
    for (const ModifierGroup& g : groups) {
        const int minimum = effectiveMinimum(g);
        if (minimum > 0 && selectionCount(g) < minimum)
            return QStringLiteral("Sélection requise : veuillez choisir au moins ") + QString::number(minimum) + QStringLiteral(" option")
                + (minimum >= 2 ? QStringLiteral("s") : QString()) + QStringLiteral(" dans « ") + g.name + QStringLiteral(" ».");
    }
    return std::nullopt;
}

// These texts are stored in the note itself and found again by comparison, so a chip must hold no
// comma: _parseNoteTokens() would split it.
QStringList PosModifierSheetState::quickChips()
{
    return {QStringLiteral("Sauce à part"), QStringLiteral("Bien cuit"), QStringLiteral("Bien chaud"),
            QStringLiteral("Sans sel"), QStringLiteral("Servir vite"), QStringLiteral("Allergie")};
}

QStringList PosModifierSheetState::_parseNoteTokens(const QString& note)
{
    QStringList tokens;
    for (const QString& piece : note.split(u','))
        if (const QString token = piece.trimmed(); !token.isEmpty())
            tokens << token;
    return tokens;
}

bool PosModifierSheetState::_isQuickChipActive(const QString& note, const QString& chip)
{
    return _parseNoteTokens(note).contains(chip, Qt::CaseInsensitive);
}

// The whole note is rebuilt, so its spacing is evened out too: "bien cuit,Sans sel , Allergie"
// loses "Bien cuit" and becomes "Sans sel, Allergie".
QString PosModifierSheetState::_toggleQuickChip(const QString& note, const QString& chip)
{
    QStringList tokens = _parseNoteTokens(note);
    qsizetype at = -1;
    for (qsizetype i = 0; i < tokens.size() && at < 0; ++i)
        if (tokens.at(i).compare(chip, Qt::CaseInsensitive) == 0)
            at = i;
    if (at >= 0)
        tokens.removeAt(at);
    else
        tokens << chip;
    return tokens.join(QStringLiteral(", "));
}

// With the price in the key, the same option at another price counts as a different one.
QString PosModifierSheetState::modifierKey(const ProductModifier& modifier)
{
    return modifier.id + u':' + modifier.name + u':' + Rounding::fixedText(modifier.price_delta, 2);
}

bool PosModifierSheetState::_sameModifierList(const QList<ProductModifier>& a, const QList<ProductModifier>& b)
{
    if (a.size() != b.size())
        return false;
    QStringList left;
    QStringList right;
    for (const ProductModifier& m : a)
        left << modifierKey(m);
    for (const ProductModifier& m : b)
        right << modifierKey(m);
    // Sorting removes the order but keeps repeats: A, A, B and B, A, A match, while A, B, B does
    // not.
    left.sort();
    right.sort();
    return left == right;
}
