/*
 * Supplies the words, dishes and categories shown by the preview, so that a mock-up looks filled
 * even when the restaurant has entered little. Real data from the studio state, the identity and
 * the product list comes first, and the gaps are filled with samples picked by the identity's
 * preset. The functions keep no state between calls. The drawing code relies on resolveDishes()
 * returning exactly four dishes, which in turn relies on each sample list having four.
 */
#include "views/restaurant/studio/studio_preview_content.h"

#include "config/app_theme.h"
#include "models/product_visual_badge.h"
#include "views/restaurant/studio/studio_state.h"

namespace StudioPreviewContent {

namespace {

// The upper flag belongs to the field, not just to the fallback text: liveText() applies it to
// what the user typed as well.
struct Fallback {
    QString text;
    bool upper = false;
};

// Fields not listed get an empty text, so liveText() can return an empty string for them.
Fallback fallbackOf(StudioText field)
{
    switch (field) {
    case StudioText::brandName: return {QStringLiteral("MAISON KAVRI"), true};
    case StudioText::welcomeHeadline: return {QStringLiteral("BIENVENUE"), true};
    case StudioText::brandSlogan: return {QStringLiteral("Commandez en quelques touches et retirez au comptoir"), false};
    case StudioText::ctaButton: return {QStringLiteral("TOUCHER POUR COMMANDER"), true};
    case StudioText::dineInTitle: return {QStringLiteral("SUR PLACE"), true};
    case StudioText::takeawayTitle: return {QStringLiteral("À EMPORTER"), true};
    case StudioText::tvTicker:
        return {QStringLiteral("Bienvenue • Présentez votre ticket au comptoir dès affichage de votre numéro."), false};
    default: return {QString(), false};
    }
}

// Position picks both the badge and its colour and must be 0 to 3, as nothing checks it. The names
// are UTF-8 bytes because of their accents. The missing picture path leaves the artwork to work
// from name and category.
StudioPreviewDish sample(const char* name, const char* category, double price, int position)
{
    static const QString badges[] = {QStringLiteral("SIGNATURE"), QStringLiteral("POPULAIRE"), QStringLiteral("FAIT MAISON"),
                                     QStringLiteral("NOUVEAU")};
    static const QRgb colours[] = {0xFFD97706, 0xFFDC2626, 0xFF059669, 0xFF2563EB};
    return {QString::fromUtf8(name), QString::fromUtf8(category), price, badges[position], QColor::fromRgba(colours[position]),
            std::nullopt};
}

} // namespace

// Trimming first makes a text of spaces count as empty and fall back. A headline typed as
// "bonjour" shows as "BONJOUR", while a slogan keeps its case.
QString liveText(const VisualIdentityStudioState& state, StudioText field)
{
    const Fallback fallback = fallbackOf(field);
    QString shown = state.text(field).trimmed();
    if (shown.isEmpty())
        shown = fallback.text;
    return fallback.upper ? shown.toUpper() : shown;
}

// The orientation has no effect in tv mode, which is tested first.
QString frameLabel(StudioPreviewMode mode, bool landscape)
{
    if (mode == StudioPreviewMode::tv)
        return QStringLiteral("Ratio 16:9 TV");
    return landscape ? QStringLiteral("Borne 16:9 Paysage") : QStringLiteral("Borne 9:16 Totem");
}

// An unknown or empty id gets the burger list at the end. Keep four dishes in each list, at
// positions 0 to 3, since resolveDishes() reads them by index.
QList<StudioPreviewDish> sampleDishesForPreset(const QString& id)
{
    using R = QList<StudioPreviewDish>;
    if (id == u"tacos_neon_orange")
        return R{sample("French Tacos XL Gratiné", "Tacos", 62, 0), sample("Menu Suprême Crispy", "Menus", 72, 1),
                 sample("Tenders Maison 5 pcs", "Snacks", 39, 2), sample("Citronnade Menthe Fraîche", "Boissons", 26, 3)};
    if (id == u"pizza_italia")
        return R{sample("Pizza Tartufo & Burrata", "Pizza", 85, 0), sample("Margherita Fior di Latte", "Pizza", 58, 1),
                 sample("Focaccia Romarin & Huile", "Entrée", 34, 2), sample("Tiramisu Classico", "Dessert", 42, 3)};
    if (id == u"coffee_bakery_light")
        return R{sample("Flat White Torréfaction", "Café", 32, 0), sample("Croissant Crème Pistache", "Bakery", 26, 1),
                 sample("Avocado Toast Brioché", "Salade", 54, 2), sample("Cheesecake San Sebastian", "Dessert", 45, 3)};
    if (id == u"steakhouse_gold")
        return R{sample("Entrecôte Maturée 300g", "Grill", 165, 0), sample("Burger Rossini Brioché", "Burger", 115, 1),
                 sample("Gratin Dauphinois Truffé", "Tapas", 45, 2), sample("Fondant Chocolat 70%", "Dessert", 52, 3)};
    if (id == u"kavri_emerald")
        return R{sample("Poke Bowl Saumon Avocat", "Poke", 78, 0), sample("Bowl Crispy Teriyaki", "Bowl", 68, 1),
                 sample("Gyozas Grillés 5 pcs", "Entrée", 42, 2), sample("Matcha Latte Glacé", "Café", 36, 3)};
    return R{sample("Double Smash Signature", "Burger", 65, 0), sample("Menu Classic Crispy", "Menu", 75, 1),
             sample("Loaded Fries Cheddar", "Frites", 34, 2), sample("Milkshake Artisanal", "Dessert", 38, 3)};
}

// Each list has five names, the same number categories() keeps from real ones. The first is the
// one drawn as selected.
QStringList defaultCategoriesForPreset(const QString& id)
{
    if (id == u"pizza_italia")
        return {QStringLiteral("Pizzas"), QStringLiteral("Antipasti"), QStringLiteral("Pasta"), QStringLiteral("Desserts"),
                QStringLiteral("Boissons")};
    if (id == u"coffee_bakery_light")
        return {QStringLiteral("Cafés"), QStringLiteral("Viennoiseries"), QStringLiteral("Brunch"),
                QStringLiteral("Pâtisseries"), QStringLiteral("Boissons")};
    if (id == u"steakhouse_gold")
        return {QStringLiteral("Grillades"), QStringLiteral("Burgers"), QStringLiteral("Garnitures"),
                QStringLiteral("Desserts"), QStringLiteral("Boissons")};
    if (id == u"kavri_emerald")
        return {QStringLiteral("Poke Bowls"), QStringLiteral("Salades"), QStringLiteral("Entrées"),
                QStringLiteral("Desserts"), QStringLiteral("Boissons")};
    if (id == u"tacos_neon_orange")
        return {QStringLiteral("Tacos"), QStringLiteral("Menus"), QStringLiteral("Snacks"), QStringLiteral("Boissons"),
                QStringLiteral("Desserts")};
    return {QStringLiteral("Burgers"), QStringLiteral("Menus"), QStringLiteral("Frites"), QStringLiteral("Boissons"),
            QStringLiteral("Desserts")};
}

// Takes the first four products in the order given and completes them with samples.
QList<StudioPreviewDish> resolveDishes(const RestaurantVisualIdentity& identity, const QList<Product>& products)
{
    const QList<StudioPreviewDish> samples = sampleDishesForPreset(identity.presetId);
    QList<StudioPreviewDish> dishes;
    for (const Product& product : products) {
        if (dishes.size() == 4)
            break;
        // Starts with no badge: the empty text makes the grid card skip the chip, so the
        // transparent colour is not drawn. It stays so if the product has no badge key or the key
        // is not recognised.
        StudioPreviewDish dish{product.label, product.category, product.priceTtc, QString(), Qt::transparent,
                               Product::resolveImagePath(product.imagePath)};
        const auto key = identity.productBadges.constFind(product.id);
        if (key != identity.productBadges.constEnd()) {
            if (const auto badge = ProductVisualBadge::fromKey(key.value())) {
                dish.badge = badge->label;
                dish.badgeColor = QColor::fromRgba(badge->color);
            }
        }
        dishes.append(dish);
    }
    // Samples are taken from the current length on, not from the start: with two products, samples
    // 2 and 3 fill the last places and keep their own badges.
    while (dishes.size() < 4)
        dishes.append(samples.at(dishes.size()));
    return dishes;
}

// Fewer than four names are dropped altogether rather than mixed with the preset's, so three real
// names give five defaults. Four are kept as they are, and seven are cut to the first five.
QStringList categories(const RestaurantVisualIdentity& identity, const QStringList& names)
{
    if (names.size() < 4)
        return defaultCategoriesForPreset(identity.presetId);
    return names.mid(0, 5);
}

// The label always says two articles, so the sum covers the first two dishes: the default samples
// give 65 + 75 = 140. The bound keeps at() within a shorter list.
QString cartFigure(const QList<StudioPreviewDish>& dishes)
{
    double sum = 0;
    for (int i = 0; i < std::min<qsizetype>(2, dishes.size()); ++i)
        sum += dishes.at(i).price;
    return QStringLiteral("2 articles • ") + AppTheme::formatCurrency(sum);
}

} // namespace StudioPreviewContent
