/*
 * Turns the name of a product category into a Material icon by looking for known word fragments in
 * it. The name is trimmed and lower-cased once, the catch-all names leave early with the grid
 * icon, and the rest is tested against a constant table from top to bottom. A second copy of the
 * name, with a few longer words blanked out, serves the two fragments too short to be tested on
 * the plain name. The lookup keeps no state between calls and gives an icon for every name.
 */
#include "config/app_theme.h"

#include <initializer_list>

namespace {

// The third value may be left out of a table entry; the icon is then the filled variant.
struct Row {
    std::initializer_list<const char*> words;
    const char* icon;
    bool outlined = false;
};

// Substring tests on the trimmed, lower-cased name (accents kept); the first row wins.
const Row kRows[] = {
    {{"smartphone", "téléphone", "telephone", "mobile", "gsm", "iphone", "samsung"}, "smartphone"},
    {{"tablette", "pc", "ordinateur", "laptop", "informatique", "macbook"}, "laptop"},
    {{"audio", "casque", "écouteur", "ecouteur", "enceinte", "son", "micro"}, "headphones"},
    {{"gaming", "console", "jeu", "manette", "playstation", "xbox"}, "sports_esports"},
    {{"montre", "watch", "bracelet", "objet", "connecté", "connecte"}, "watch"},
    {{"optique", "lunett", "verre", "tremp"}, "visibility", true},
    {{"photo", "vidéo", "video", "caméra", "camera", "appareil"}, "photo_camera"},
    {{"réseau", "reseau", "wifi", "smart home", "routeur", "domotique"}, "router"},
    {{"stockage", "périphérique", "peripherique", "disque", "ssd", "usb", "mémoire", "memoire"}, "storage"},
    {{"énergie", "energie", "solaire", "power", "chargeur", "câble", "cable"}, "bolt"},
    {{"support", "voiture", "auto", "carrosserie", "vitrage"}, "directions_car"},
    {{"service", "sav", "réparation", "reparation", "maintenance"}, "build_circle", true},
    {{"accessoire", "coque", "étui", "etui", "outillage", "consommable"}, "devices_other"},
    {{"frein"}, "album", true},
    {{"filtr"}, "filter_alt", true},
    {{"huile", "lubrifiant"}, "oil_barrel", true},
    {{"suspension", "direction"}, "settings_input_component", true},
    {{"embrayage", "transmission"}, "settings_suggest", true},
    {{"distribution", "courroie"}, "sync"},
    {{"refroidissement", "thermique"}, "ac_unit"},
    {{"batterie", "démarrage", "allumage"}, "battery_charging_full"},
    {{"échappement", "dépollution"}, "air"},
    {{"éclairage", "capteur"}, "lightbulb", true},
    {{"moteur", "turbo"}, "speed"},
    {{"café", "cafe", "coffee", "thé"}, "local_cafe"},
    {{"burger", "sandwich", "snack"}, "lunch_dining"},
    {{"pizza"}, "local_pizza"},
    {{"taco", "wrap", "kebab"}, "kebab_dining"},
    {{"boisson", "jus", "soda", "eau"}, "local_bar"},
    {{"dessert", "glace", "pâtiss", "boulangerie"}, "bakery_dining"},
    {{"salade", "fruit", "légume", "épicerie"}, "eco"},
    {{"plat", "grill", "viande", "menu"}, "restaurant"},
    {{"vêtement", "vetement", "mode", "textile"}, "checkroom"},
    {{"beauté", "beaute", "parfum", "cosmétique"}, "spa", true},
    {{"santé", "sante", "pharma", "médical"}, "medical_services", true},
    {{"maison", "déco", "meuble"}, "chair", true},
    {{"papeterie", "livre", "bureau"}, "menu_book"},
    {{"sport", "fitness"}, "fitness_center"},
};

// "son" and "eau" are parts of other rows' words; there they do not count.
const char* const kMaskedWords[] = {"boisson", "maison", "beauté", "beaute", "bureau"};

// Both arguments are the same lower-cased name, the second with kMaskedWords blanked. For example
// "maison" contains "son", but its masked copy is a single space, so the audio row is passed over
// and the later furniture row gives "chair".
bool containsWord(const QString& name, const QString& masked, const char* word)
{
    const QString w = QString::fromUtf8(word);
    if (w == QLatin1String("son") || w == QLatin1String("eau"))
        return masked.contains(w);
    return name.contains(w);
}

} // namespace

IconGlyph AppTheme::categoryIconFor(const QString& categoryName)
{
    const QString lower = categoryName.trimmed().toLower();
    // Whole-name comparison: "Tous" gives the grid, while "Tous les jus" goes on to the table and
    // gets "local_bar".
    if (lower.isEmpty() || lower == QLatin1String("tous") || lower == QLatin1String("all")
        || lower == QLatin1String("tout"))
        return MaterialIcons::named(QStringLiteral("grid_view"));
    QString masked = lower;
    // A space is put in place of each word so that the letters on either side are not joined into
    // a new match. Only the masked word goes: "maison du son" still holds a separate "son" and
    // gets the headphones.
    for (const char* word : kMaskedWords)
        masked.replace(QString::fromUtf8(word), QStringLiteral(" "));
    // Row order settles names that fit several rows: "Accessoires auto" stops at "auto"
    // (directions_car) and never reaches "accessoire". A new row belongs above the more general
    // ones it must beat.
    for (const Row& row : kRows)
        for (const char* word : row.words)
            if (containsWord(lower, masked, word))
                return MaterialIcons::named(QString::fromLatin1(row.icon), row.outlined);
    return MaterialIcons::named(QStringLiteral("inventory_2"), true);
}
