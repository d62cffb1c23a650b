/*
 * Picks icons and accent colours for category names by looking for known words in the lower-cased
 * name. Each table is scanned from the top and the first hit wins, so row order decides whenever a
 * name holds words of several rows. The culinary lookup runs first and hands over to a fallback,
 * by default the retail lookup, which ends in a general icon. Colours have their own table, so a
 * name's icon and colour can come from unrelated words.
 */
#include "category_artwork.h"

#include <initializer_list>

namespace {

// Words must be written in lower case, since they are compared with a lowered name. An
// initializer_list does not own its elements: the table rows have static storage, but a copy of a
// row made from a temporary list would dangle.
struct IconRow {
    std::initializer_list<const char*> words;
    const char* icon;
    bool outlined = false;
};

struct ColourRow {
    std::initializer_list<const char*> words;
    QRgb colour;
};

// Finds the word anywhere, even inside a longer one, and does not fold accents, which is why the
// tables list both "café" and "cafe". The words hold accented letters, hence fromUtf8.
bool occurs(const QString& lowerName, const char* word)
{
    return lowerName.contains(QString::fromUtf8(word));
}

bool isAsciiWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

// "bar" with a word boundary on both sides, word characters being ASCII letters, digits
// and the underscore (so "snack-bar" and "bar à jus" have it, "barbecue" does not).
bool hasStandaloneBar(const QString& lowerName)
{
    const QString bar = QStringLiteral("bar");
    // Searching on after a failed hit matters: in "barbecue bar" the hit at 0 is followed by a
    // letter and fails, and the one at 9 ends the name and succeeds.
    for (qsizetype at = lowerName.indexOf(bar); at >= 0; at = lowerName.indexOf(bar, at + 1)) {
        const bool startOk = at == 0 || !isAsciiWordChar(lowerName.at(at - 1));
        const qsizetype end = at + bar.size();
        const bool endOk = end == lowerName.size() || !isAsciiWordChar(lowerName.at(end));
        if (startOk && endOk)
            return true;
    }
    return false;
}

// Order matters: the first row with a word in the name wins. "gâteau" stands before the
// drinks because every such name also holds "eau".
const IconRow kCulinaryRows[] = {
    {{"burger", "smash", "sandwich"}, "lunch_dining"},
    {{"pizza", "italien", "pasta"}, "local_pizza"},
    {{"taco", "wrap", "shawarma", "panini", "kebab", "burrito"}, "kebab_dining"},
    {{"café", "cafe", "coffee", "thé", "petit-déj", "bakery", "boulangerie"}, "local_cafe"},
    {{"gâteau"}, "icecream"},
    {{"boisson", "soda", "jus", "cocktail", "eau"}, "local_bar"}, // and "bar" standing alone
    {{"dessert", "glace", "pâtiss", "patiss", "sucré", "tiramisu"}, "icecream"},
    {{"salade", "poke", "healthy", "bowl", "végé", "vegan"}, "ramen_dining"},
    {{"viande", "grill", "steak", "bbq", "poulet", "rotisserie"}, "outdoor_grill"},
    {{"poisson", "mer", "sushi", "seafood"}, "set_meal"},
    {{"menu", "formule", "combo", "box"}, "fastfood"},
    {{"entrée", "entree", "soupe"}, "soup_kitchen"},
    {{"frite", "snack", "tapas"}, "tapas"},
};
// Zero-based index of the "boisson" row in kCulinaryRows. Inserting, removing or moving a row
// above it requires changing this number, or the standalone "bar" test attaches to another row.
constexpr int kDrinkRow = 5;

// First hit wins here as well: "Casque gaming" gives headphones, because the audio row stands
// above the gaming row.
const IconRow kRetailRows[] = {
    {{"smartphone", "téléphone", "iphone"}, "smartphone"},
    {{"audio", "casque", "écouteur"}, "headphones"},
    {{"gaming", "console", "ps5"}, "sports_esports"},
    {{"montre", "watch"}, "watch"},
    {{"photo", "vidéo", "caméra"}, "photo_camera"},
    {{"réseau", "wifi", "smart home"}, "router"},
    {{"service", "sav", "réparation"}, "build_circle", true},
    {{"stockage", "ssd", "usb"}, "storage"},
    {{"auto", "voiture", "support"}, "directions_car"},
    {{"tablette", "pc", "ordinateur"}, "laptop"},
    {{"énergie", "solaire", "batterie"}, "bolt"},
    {{"accessoire", "câble", "chargeur"}, "cable"},
};

// Colours are opaque, alpha first. "Menu poisson" takes the colour of the first row through
// "menu", although its icon comes from the fish row, which precedes the menu row in the icon
// table.
const ColourRow kAccentRows[] = {
    {{"burger", "smash", "menu"}, 0xFFD97706},
    {{"pizza", "grill", "viande"}, 0xFFDC2626},
    {{"taco", "wrap", "snack"}, 0xFFEA580C},
    {{"salade", "poke", "entrée"}, 0xFF059669},
    {{"boisson", "eau", "poisson"}, 0xFF0284C7},
    {{"café", "cafe", "bakery"}, 0xFF92400E},
    {{"dessert", "glace", "pâtiss"}, 0xFF7C3AED},
};

bool rowMatches(const IconRow& row, const QString& lowerName)
{
    for (const char* word : row.words)
        if (occurs(lowerName, word))
            return true;
    return false;
}

// Expects a name already lowered and does not trim it; that is left to the caller.
bool isAllCategories(const QString& lowerName)
{
    return lowerName.isEmpty() || lowerName == QLatin1String("tous") || lowerName == QLatin1String("all");
}

IconGlyph glyph(const char* name, bool outlined = false)
{
    return MaterialIcons::named(QString::fromLatin1(name), outlined);
}

} // namespace

IconGlyph KavriCategoryIcons::forCategory(const QString& categoryName)
{
    const QString lower = categoryName.trimmed().toLower();
    if (isAllCategories(lower))
        return glyph("grid_view");
    for (const IconRow& row : kRetailRows)
        if (rowMatches(row, lower))
            return glyph(row.icon, row.outlined);
    return glyph("restaurant_menu");
}

std::optional<IconGlyph> HospitalityCulinaryArt::culinaryIconFor(const QString& categoryName)
{
    const QString lower = categoryName.toLower();
    // The index is needed to recognise the drinks row, which also accepts "bar" as a separate
    // word. "Snack-bar" therefore gets local_bar, as that row comes before the one holding
    // "snack".
    for (int i = 0; i < static_cast<int>(std::size(kCulinaryRows)); ++i) {
        const IconRow& row = kCulinaryRows[i];
        if (rowMatches(row, lower) || (i == kDrinkRow && hasStandaloneBar(lower)))
            return glyph(row.icon, row.outlined);
    }
    return std::nullopt;
}

IconGlyph HospitalityCulinaryArt::iconForCategory(const QString& categoryName, IconFallback fallback)
{
    // The name is not trimmed here, so " tous " passes this test and matches no culinary word; the
    // default fallback then trims it and still returns the grid icon.
    if (isAllCategories(categoryName.toLower()))
        return glyph("grid_view");
    if (const auto culinary = culinaryIconFor(categoryName))
        return *culinary;
    // A null fallback is allowed and means the retail lookup.
    return fallback ? fallback(categoryName) : KavriCategoryIcons::forCategory(categoryName);
}

IconGlyph HospitalityCulinaryArt::iconForPresetId(const QString& presetId)
{
    // Keys are matched whole and case-sensitively, unlike category words; an unknown preset gets
    // the general restaurant icon.
    static const std::pair<const char*, const char*> presets[] = {
        {"smash_burger", "lunch_dining"},       {"french_tacos", "kebab_dining"},
        {"artisan_pizza", "local_pizza"},       {"coffee_bakery", "local_cafe"},
        {"steakhouse_lounge", "outdoor_grill"}, {"poke_healthy", "ramen_dining"},
    };
    for (const auto& [key, icon] : presets)
        if (presetId == QLatin1String(key))
            return glyph(icon);
    return glyph("restaurant_menu");
}

QRgb HospitalityCulinaryArt::accentForCategory(const QString& categoryName, std::optional<QRgb> fallback)
{
    // Empty names, "tous" and "all" have no special case here: they match no row and take the
    // fallback colour.
    const QString lower = categoryName.toLower();
    for (const ColourRow& row : kAccentRows)
        for (const char* word : row.words)
            if (occurs(lower, word))
                return row.colour;
    return fallback.value_or(0xFF2563EB);
}
