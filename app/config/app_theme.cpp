#include "config/app_theme.h"

#include <initializer_list>

namespace {

struct Row {
    std::initializer_list<const char*> words;
    const char* icon;
};

// Substring tests on the trimmed, lower-cased name; the first row wins. Words are chosen so
// that they do not occur inside common names of other rows ("eau" is in "gâteau" and
// "bureau", "sav" in "savon", "thé" in "esthétique"), which is why such short words are left out.
const Row kRows[] = {
    // phones
    {{"smartphone", "téléphone", "telephone", "téléphonie", "telephonie", "iphone", "gsm"}, "smartphone"},
    // computers and tablets
    {{"ordinateur", "laptop", "informatique", "tablette", "ipad", "computer", "pc portable"}, "laptop"},
    // audio
    {{"audio", "casque", "écouteur", "ecouteur", "enceinte", "haut-parleur"}, "headphones"},
    // gaming
    {{"gaming", "console", "jeux vidéo", "jeu vidéo", "jeux video", "ps5", "xbox", "nintendo", "manette"},
     "sports_esports"},
    // watches and connected objects
    {{"montre", "watch", "connecté", "objet connect"}, "watch"},
    // optics
    {{"optique", "lunette", "lentille"}, "visibility"},
    // photo and video
    {{"photo", "vidéo", "video", "caméra", "camera"}, "photo_camera"},
    // network and home automation
    {{"réseau", "reseau", "wifi", "routeur", "domotique", "smart home"}, "router"},
    // storage
    {{"stockage", "ssd", "usb", "mémoire", "memoire", "carte sd", "disque dur"}, "sd_storage"},
    // energy and chargers
    {{"énergie", "energie", "solaire", "chargeur", "powerbank", "power bank", "batterie externe"}, "bolt"},
    // car accessories and bodywork
    {{"accessoire auto", "accessoires auto", "carrosserie", "voiture", "jante", "tuning"}, "directions_car"},
    // service and repair
    {{"service", "réparation", "reparation", "atelier", "dépannage", "depannage", "main d'"}, "build_circle"},
    // accessories and consumables
    {{"accessoire", "câble", "cable", "coque", "consommable", "cartouche", "encre"}, "cable"},
    // auto parts: brakes
    {{"frein", "plaquette"}, "car_repair"},
    // filters
    {{"filtre", "filtration"}, "filter_alt"},
    // oils
    {{"huile", "lubrifiant", "vidange"}, "oil_barrel"},
    // suspension and steering
    {{"suspension", "amortisseur", "direction", "rotule", "pneu"}, "tire_repair"},
    // clutch and transmission
    {{"embrayage", "transmission", "boîte de vitesse", "boite de vitesse", "cardan"}, "settings"},
    // timing
    {{"distribution", "courroie"}, "schedule"},
    // cooling
    {{"refroidissement", "radiateur", "climatisation", "thermostat"}, "ac_unit"},
    // battery and ignition
    {{"batterie", "allumage", "bougie", "démarreur", "demarreur", "alternateur"}, "battery_charging_full"},
    // exhaust
    {{"échappement", "echappement", "catalyseur"}, "air"},
    // lighting and sensors
    {{"éclairage", "eclairage", "phare", "ampoule", "capteur", "sonde"}, "lightbulb"},
    // engine and turbo
    {{"moteur", "turbo", "injection"}, "engineering"},
    // coffee
    {{"café", "cafe", "coffee", "espresso", "infusion"}, "local_cafe"},
    // burgers and snacks
    {{"burger", "sandwich", "snack", "frite", "fast"}, "lunch_dining"},
    // pizza
    {{"pizza"}, "local_pizza"},
    // tacos and kebabs
    {{"taco", "kebab", "shawarma", "wrap", "panini"}, "kebab_dining"},
    // drinks
    {{"boisson", "soda", "jus", "drink", "cocktail", "bière", "biere", "eau min"}, "local_bar"},
    // desserts and bakery
    {{"dessert", "gâteau", "gateau", "pâtisserie", "patisserie", "boulangerie", "viennoiserie", "glace"}, "cake"},
    // salads and groceries
    {{"salade", "épicerie", "epicerie", "fruit", "légume", "legume"}, "shopping_basket"},
    // dishes
    {{"plat", "repas", "tajine", "couscous"}, "restaurant"},
    // grills and menus
    {{"grill", "viande", "brochette", "menu", "formule"}, "outdoor_grill"},
    // clothing
    {{"vêtement", "vetement", "textile", "t-shirt", "tee-shirt", "pantalon", "chemise", "habillement"}, "checkroom"},
    // beauty
    {{"beauté", "beaute", "cosmétique", "cosmetique", "parfum", "maquillage", "coiffure"}, "spa"},
    // health
    {{"santé", "sante", "pharmacie", "médical", "medical", "hygiène", "hygiene"}, "local_pharmacy"},
    // home and furniture
    {{"maison", "meuble", "mobilier", "décoration", "decoration", "électroménager", "electromenager", "literie"},
     "chair"},
    // stationery
    {{"papeterie", "fourniture", "cahier", "stylo", "librairie"}, "edit_note"},
    // sport
    {{"sport", "fitness", "football", "musculation", "vélo", "velo"}, "fitness_center"},
};

} // namespace

IconGlyph AppTheme::categoryIconFor(const QString& categoryName)
{
    const QString lower = categoryName.trimmed().toLower();
    if (lower.isEmpty() || lower == QLatin1String("tous") || lower == QLatin1String("all")
        || lower == QLatin1String("tout"))
        return MaterialIcons::named(QStringLiteral("grid_view"));
    for (const Row& row : kRows)
        for (const char* word : row.words)
            if (lower.contains(QString::fromUtf8(word)))
                return MaterialIcons::named(QString::fromLatin1(row.icon));
    return MaterialIcons::named(QStringLiteral("inventory_2"));
}
