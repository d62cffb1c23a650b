/*
 * Reads and writes groups of product options, decides which products a group applies to, and
 * supplies a starting set for restaurants. A group is tied to products by a list of ids, by a text
 * of category names, or both. Ids may arrive as a list, a number or a text and end up as one list
 * without duplicates; category names are folded to plain lower case before they are compared.
 */
#include "modifier_group.h"

#include <cmath>

#include <QRegularExpression>

#include "models/record_reading.h"
#include "utils/checked_number.h"

using namespace RecordReading;

namespace {

// Adds one id, or skips it quietly when it cannot be read, so that one bad entry does not lose the
// others. The first occurrence fixes an id's place.
void appendCandidate(QList<qint64>& ids, const QVariant& candidate)
{
    if (isAbsent(candidate))
        return;
    qint64 id = 0;
    if (isNumber(candidate)) {
        // A number loses its decimals, so 12.9 gives 12, while the text "12.9" is not a whole
        // integer and is skipped below.
        const std::optional<qint64> n = CheckedNumber::truncatedInteger(candidate);
        if (!n)
            return;
        id = *n;
    } else {
        bool ok = false;
        id = textForm(candidate).trimmed().toLongLong(&ok);
        if (!ok)
            return;
    }
    if (!ids.contains(id))
        ids.append(id);
}

ModifierGroup preset(const char* id, const char* name, const char* filter, bool required, qint64 min, qint64 max,
                     std::initializer_list<std::tuple<const char*, const char*, double, bool>> options)
{
    ModifierGroup g;
    g.id = QString::fromUtf8(id);
    g.name = QString::fromUtf8(name);
    g.category_filter = QString::fromUtf8(filter);
    g.is_required = required;
    g.min_selections = min;
    g.max_selections = max;
    // Each option takes its group_id from the group being built, so the two cannot disagree.
    for (const auto& [optionId, optionName, delta, isDefault] : options) {
        ProductModifier m;
        m.id = QString::fromUtf8(optionId);
        m.group_id = g.id;
        m.name = QString::fromUtf8(optionName);
        m.price_delta = delta;
        m.is_default = isDefault;
        m.max_qty = 1;
        g.modifiers.append(m);
    }
    return g;
}

} // namespace

ModifierGroup ModifierGroup::fromMap(const QVariantMap& map, const QList<ProductModifier>& modifiers)
{
    ModifierGroup g;
    g.id = textForm(map.value("id"));
    g.name = textForm(map.value("name"));
    const std::optional<QString> filter = trimmedText(map.value("category_filter"));
    g.category_filter = filter;
    // The second spelling is consulted when product_ids is missing or null; an empty list there
    // still wins.
    const QVariant ids = isAbsent(map.value("product_ids")) ? map.value("productIds") : map.value("product_ids");
    g.product_ids = parseProductIds(ids);
    // Without these keys a group is required, with 0 to 1 selections. A value of the wrong kind
    // throws.
    g.is_required = integerFlag(map, "is_required", true);
    g.min_selections = strictTruncated(map, "min_selections").value_or(0);
    g.max_selections = strictTruncated(map, "max_selections").value_or(1);
    g.modifiers = modifiers;
    return g;
}

// The modifiers are not written here, just as fromMap receives them separately; whoever stores a
// group must store them too.
QVariantMap ModifierGroup::toMap() const
{
    return {
        {"id", id},
        {"name", name},
        {"category_filter", orNull(category_filter)},
        {"product_ids", serializedProductIds()},
        {"is_required", is_required ? 1 : 0},
        {"min_selections", min_selections},
        {"max_selections", max_selections},
    };
}

QVariant ModifierGroup::serializedProductIds() const
{
    // No ids are written as null rather than as an empty text; otherwise ids 3 and 7 become "3,7",
    // which parseProductIds reads back.
    if (product_ids.isEmpty())
        return {};
    QStringList parts;
    for (qint64 id : product_ids)
        parts.append(QString::number(id));
    return parts.join(u',');
}

QList<qint64> ModifierGroup::parseProductIds(const QVariant& value)
{
    QList<qint64> ids;
    if (isAbsent(value))
        return ids;
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        for (const QVariant& candidate : value.toList())
            appendCandidate(ids, candidate);
        return ids;
    }
    if (isNumber(value)) {
        appendCandidate(ids, value);
        return ids;
    }
    QString text = textForm(value).trimmed();
    // Accepts a list kept as text: "[3, 7]" loses its brackets and is then split like "3, 7".
    if (text.startsWith(u'[') && text.endsWith(u']'))
        text = text.mid(1, text.size() - 2).trimmed();
    if (text.isEmpty())
        return ids;
    // A run of separators counts as one, so "3; 7 | 7" gives 3 and 7.
    static const QRegularExpression separators(QStringLiteral("[,;|\\s]+"));
    for (const QString& piece : text.split(separators, Qt::SkipEmptyParts))
        appendCandidate(ids, piece);
    return ids;
}

bool ModifierGroup::hasCategoryFilter() const
{
    return !category_filter.value_or(QString()).trimmed().isEmpty();
}

QString ModifierGroup::_normalizeCatToken(const QString& token)
{
    // Lower-casing comes first because the table holds only lower-case accents: "Épicé" becomes
    // "épicé", then "epice".
    QString t = token.trimmed().toLower();
    static const std::pair<const char*, char> folds[] = {
        {"é", 'e'}, {"è", 'e'}, {"ê", 'e'}, {"à", 'a'}, {"â", 'a'}, {"ô", 'o'},
        {"û", 'u'}, {"ù", 'u'}, {"ç", 'c'}, {"î", 'i'}, {"ï", 'i'},
    };
    for (const auto& [from, to] : folds)
        t.replace(QString::fromUtf8(from), QString(QLatin1Char(to)));
    return t;
}

bool ModifierGroup::_matchesCategoryTokens(const QString& categoryName) const
{
    if (!hasCategoryFilter())
        return false;
    const QString category = _normalizeCatToken(categoryName);
    // An empty category must stop here: every text contains the empty text, so it would match any
    // token.
    if (category.isEmpty())
        return false;
    static const QRegularExpression separator(QStringLiteral("[,;|]"));
    for (const QString& piece : category_filter->split(separator)) {
        const QString token = _normalizeCatToken(piece);
        // The same holds for the empty piece in "Plats,,Frites", which would match every category.
        if (token.isEmpty())
            continue;
        // Containment is tried both ways, so the filter "Burgers" matches the category "Burger" as
        // well as "Burgers maison".
        if (token == category || category.contains(token) || token.contains(category))
            return true;
    }
    return false;
}

// Looks at the category alone; product_ids is not consulted, which matchesProduct adds.
bool ModifierGroup::matchesCategory(const QString& categoryName) const
{
    if (isGlobal())
        return true;
    return hasCategoryFilter() && _matchesCategoryTokens(categoryName);
}

bool ModifierGroup::matchesProduct(const QString& categoryName, qint64 productId) const
{
    // One link is enough: a listed product matches even when its category does not fit the filter.
    if (isGlobal() || product_ids.contains(productId))
        return true;
    return hasCategoryFilter() && _matchesCategoryTokens(categoryName);
}

// Orders the groups without removing any: those naming the product come first, then those matching
// its category, then the rest, including groups that do not apply. Callers that want only matching
// groups must filter with matchesProduct. A group that fits both ways appears once, under its id,
// and the incoming order is kept within each part.
QList<ModifierGroup> ModifierGroup::sortForProduct(const QList<ModifierGroup>& groups, const QString& categoryName,
                                                   qint64 productId)
{
    QList<ModifierGroup> byId;
    QList<ModifierGroup> byCategory;
    QList<ModifierGroup> rest;
    for (const ModifierGroup& g : groups) {
        if (g.product_ids.contains(productId))
            byId.append(g);
        else if (g.hasCategoryFilter() && g._matchesCategoryTokens(categoryName))
            byCategory.append(g);
        else
            rest.append(g);
    }
    return byId + byCategory + rest;
}

// These groups carry no product ids and rely on category names. The first demands exactly one
// choice and has a default; the others are optional, with up to 2 or 5 choices.
QList<ModifierGroup> ModifierGroup::defaultRestaurantPresets()
{
    return {
        preset("group_cuisson", "Cuisson de la viande", "Viandes, Grillades, Burgers", true, 1, 1,
               {{"m_bleu", "Bleu", 0, false},
                {"m_saignant", "Saignant", 0, true},
                {"m_apoint", "À point", 0, false},
                {"m_biencuit", "Bien cuit", 0, false}}),
        preset("group_sauces", "Choix de la Sauce", "Plats, Grillades, Burgers, Frites", false, 0, 2,
               {{"m_sauce_poivre", "Sauce Poivre Vert", 0, false},
                {"m_sauce_champ", "Sauce Champignons", 0, false},
                {"m_sauce_fromage", "Sauce Fromagère", 0, false},
                {"m_sauce_mayo", "Mayonnaise", 0, false},
                {"m_sauce_ketchup", "Ketchup", 0, false},
                {"m_sauce_algerienne", "Sauce Algérienne", 0, false},
                {"m_sauce_barbecue", "Barbecue BBQ", 0, false}}),
        preset("group_supplements", "Suppléments Gourmands", "Burgers, Pizzas, Plats", false, 0, 5,
               {{"m_sup_cheddar", "+ Double Cheddar", 5, false},
                {"m_sup_bacon", "+ Bacon Grillé (Halal)", 8, false},
                {"m_sup_oeuf", "+ Œuf au Plat", 4, false},
                {"m_sup_oignons_caram", "+ Oignons Caramélisés", 5, false},
                {"m_sup_frites", "+ Grande Portion Frites", 10, false}}),
        preset("group_retrait", "Ingrédients à Retirer (Allergies / Préférences)", "Burgers, Salades, Plats", false, 0,
               5,
               {{"m_ret_oignon", "SANS Oignon", 0, false},
                {"m_ret_tomate", "SANS Tomate", 0, false},
                {"m_ret_cornichon", "SANS Cornichons", 0, false},
                {"m_ret_sel", "SANS Sel ajouté", 0, false},
                {"m_ret_sauce", "SANS Sauce (Nature)", 0, false}}),
    };
}
