// The ready-made option groups of a dish, chosen from the words of its category and label, so
// that every dish can be composed in a venue that has configured no groups of its own.

#include "views/restaurant/widgets/pos_modifier_sheet.h"

#include <initializer_list>

namespace {

// One row of the tables below. It holds plain literals in UTF-8, which group() turns into QString,
// and leaves out what is the same for every row: the group's id and the quantity limit.
struct Option {
    const char* id;
    const char* name;
    double priceDelta;
    bool isDefault;
};

// Turns a table of rows into a ModifierGroup in the same form as a stored one. Each option is
// given the id of its group and a max_qty of 1. `minimum` and `maximum` bound the choices of the
// group, not of a single option, so the sauces with 0 and 2 may be left unanswered or take two.
ModifierGroup group(const char* id, const char* name, bool required, qint64 minimum, qint64 maximum, std::initializer_list<Option> options)
{
    ModifierGroup g;
    g.id = QString::fromUtf8(id);
    g.name = QString::fromUtf8(name);
    g.is_required = required;
    g.min_selections = minimum;
    g.max_selections = maximum;
    for (const Option& o : options) {
        ProductModifier m;
        m.id = QString::fromUtf8(o.id);
        m.group_id = g.id;
        m.name = QString::fromUtf8(o.name);
        m.price_delta = o.priceDelta;
        m.is_default = o.isDefault;
        m.max_qty = 1;
        g.modifiers << m;
    }
    return g;
}

// Built at the first call and kept for the life of the program. None of its groups is required and
// each has a minimum of 0, so contextualGroupsRequired() answers false for a burger.
const QList<ModifierGroup>& fastFoodSet()
{
    static const QList<ModifierGroup> set{
        group("ctx_qsr_sauces", "Choix des Sauces", false, 0, 2,
              {{"qsr_s_algerienne", "Sauce Algérienne", 0, false},
               {"qsr_s_biggy", "Sauce Biggy", 0, false},
               {"qsr_s_andalouse", "Andalouse", 0, false},
               {"qsr_s_mayo", "Mayonnaise", 0, false},
               {"qsr_s_ketchup", "Ketchup", 0, false},
               {"qsr_s_bbq", "Barbecue BBQ", 0, false},
               {"qsr_s_fromagere", "Sauce Fromagère", 0, false},
               {"qsr_s_poivre", "Sauce Poivre", 0, false}}),
        group("ctx_qsr_supplements", "Suppléments", false, 0, 5,
              {{"qsr_sup_cheddar", "+ Double Cheddar", 5, false},
               {"qsr_sup_bacon", "+ Bacon Halal Grillé", 8, false},
               {"qsr_sup_oeuf", "+ Œuf", 4, false},
               {"qsr_sup_viande", "+ Galette / Viande", 15, false},
               {"qsr_sup_frites", "+ Frites Maison", 10, false}}),
        group("ctx_qsr_sans", "Retraits / Sans", false, 0, 4,
              {{"qsr_no_oignon", "Sans Oignon", 0, false},
               {"qsr_no_tomate", "Sans Tomate", 0, false},
               {"qsr_no_cornichon", "Sans Cornichons", 0, false},
               {"qsr_no_sauce", "Sans Sauce", 0, false}}),
    };
    return set;
}

// Of the four sets here, the only one with a required group: Cuisson, with a minimum and maximum
// of 1, and "À point" marked as its default. Lowering that minimum alone would not make it
// optional, since is_required is tested as well.
const QList<ModifierGroup>& meatSet()
{
    static const QList<ModifierGroup> set{
        group("ctx_meat_cuisson", "Cuisson", true, 1, 1,
              {{"meat_c_bleu", "Bleu", 0, false},
               {"meat_c_saignant", "Saignant", 0, false},
               {"meat_c_apoint", "À point", 0, true},
               {"meat_c_biencuit", "Bien cuit", 0, false}}),
        group("ctx_meat_sauce", "Sauce d'accompagnement", false, 0, 2,
              {{"meat_s_poivre", "Poivre Vert", 0, false},
               {"meat_s_champ", "Champignons", 0, false},
               {"meat_s_roquefort", "Roquefort", 0, false},
               {"meat_s_beurre", "Beurre Maître d'Hôtel", 0, false}}),
        group("ctx_meat_garniture", "Garniture", false, 0, 2,
              {{"meat_g_frites", "Frites", 0, false},
               {"meat_g_puree", "Purée Maison", 0, false},
               {"meat_g_legumes", "Légumes Grillés", 0, false},
               {"meat_g_riz", "Riz", 0, false},
               {"meat_g_salade", "Salade", 0, false}}),
    };
    return set;
}

// Both groups are optional. The supplements carry prices, while the finishing choices have a delta
// of 0 and leave the price of the line as it is.
const QList<ModifierGroup>& pizzaSet()
{
    static const QList<ModifierGroup> set{
        group("ctx_pizza_sup", "Suppléments Pizza", false, 0, 5,
              {{"piz_sup_mozza", "+ Mozzarella Fior di Latte", 8, false},
               {"piz_sup_champ", "+ Champignons", 5, false},
               {"piz_sup_olives", "+ Olives", 4, false},
               {"piz_sup_viande", "+ Viande Hachée", 12, false},
               {"piz_sup_oeuf", "+ Œuf", 5, false}}),
        group("ctx_pizza_finition", "Finition", false, 0, 4,
              {{"piz_fin_cuite", "Bien cuite", 0, false},
               {"piz_fin_fine", "Pâte fine", 0, false},
               {"piz_fin_huile", "Huile piquante à part", 0, false},
               {"piz_fin_origan", "Sans origan", 0, false}}),
    };
    return set;
}

// Shared by drinks and desserts, hence ice cubes next to whipped cream. Chantilly, at 4, is the
// one option of this set that costs extra.
const QList<ModifierGroup>& serviceSet()
{
    static const QList<ModifierGroup> set{
        group("ctx_service_opts", "Options Service", false, 0, 4,
              {{"srv_glacons", "Frais / Avec glaçons", 0, false},
               {"srv_sans_glacons", "Sans glaçons", 0, false},
               {"srv_citron", "Tranche citron", 0, false},
               {"srv_sans_sucre", "Sans sucre", 0, false},
               {"srv_sucre_apart", "Sucre à part", 0, false},
               {"srv_chantilly", "Chantilly", 4, false}}),
    };
    return set;
}

// The test is case-sensitive and keeps accents apart, so the words must be written in lower case,
// as the caller's text is, and a word met with and without its accent has to be listed in both
// spellings.
bool containsAny(const QString& text, std::initializer_list<const char*> words)
{
    for (const char* word : words)
        if (text.contains(QString::fromUtf8(word)))
            return true;
    return false;
}

} // namespace

// Joins category and label with a space, lowers the case and returns the set of the first list
// with a matching word: category "Boissons" with label "Coca" becomes "boissons coca", passes the
// first three lists and matches "boisson". The result is a QList of its own, so a caller may
// change it without touching the static set.
QList<ModifierGroup> PosModifierSheet::buildContextualGroupsForProduct(const Product& product)
{
    // Plain substring tests on purpose: "tacos" finds "taco", and "veau" finds "eau". The lists
    // are tried in this order, so a "Burger grillé" is fast food before it is a grill.
    const QString text = (product.category + u' ' + product.label).toLower();
    if (containsAny(text, {"burger", "smash", "taco", "sandwich", "kebab", "wrap", "panini", "shawarma", "burrito"}))
        return fastFoodSet();
    if (containsAny(text, {"viande", "grill", "steak", "entrecôte", "entrecote", "filet", "brochette", "côte", "cote", "bbq", "méchoui",
                           "mechoui"}))
        return meatSet();
    if (containsAny(text, {"pizza", "calzone", "focaccia"}))
        return pizzaSet();
    if (containsAny(text, {"boisson", "soda", "jus", "eau", "café", "cafe", "coffee", "thé", "cocktail", "drink", "dessert", "glace",
                           "tiramisu", "gâteau", "gateau", "crêpe", "crepe", "pâtiss", "patiss"}))
        return serviceSet();
    // No word matched, so the dish gets the general presets of the model, except the one whose id
    // is "group_cuisson".
    QList<ModifierGroup> presets;
    for (const ModifierGroup& preset : ModifierGroup::defaultRestaurantPresets())
        if (preset.id != u"group_cuisson")
            presets << preset;
    return presets;
}

// Chooses the groups anew at each call and stops at the first that demands an answer. Either sign
// is enough: the required flag or a minimum above 0. A steak gives true through Cuisson, a pizza
// false.
bool PosModifierSheet::contextualGroupsRequired(const Product& product)
{
    for (const ModifierGroup& g : buildContextualGroupsForProduct(product))
        if (g.is_required || g.min_selections > 0)
            return true;
    return false;
}
