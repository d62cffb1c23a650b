/*
 * Holds the built-in theme presets as a fixed table and turns a preset's stored texts into usable
 * values. Colours are parsed from their hex text at each call, and the icon is found in two steps:
 * the preset's id becomes a culinary key, which then selects the glyph. Nothing is cached on the
 * preset, so a changed id or hex text shows in the next call.
 */
#include "brand_theme_preset.h"

#include "utils/branding_helpers.h"
#include "utils/category_artwork.h"

const std::vector<BrandThemePreset>& BrandThemePreset::all()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference
    // or pointers to its entries.
    static const std::vector<BrandThemePreset> presets{
        {QStringLiteral("burger_red_gold"), QStringLiteral("Smash Burger & Diner"),
         QStringLiteral("Carmin intense & ambre doré • Burgers & crispy chicken"), QStringLiteral("#E11D48"),
         QStringLiteral("#F59E0B"), QStringLiteral("warm_dark"), 20},
        {QStringLiteral("tacos_neon_orange"), QStringLiteral("French Tacos & Street Food"),
         QStringLiteral("Orange vif & carbone urbain • Tacos, wraps & street-food"), QStringLiteral("#EA580C"),
         QStringLiteral("#F59E0B"), QStringLiteral("dark"), 18},
        {QStringLiteral("pizza_italia"), QStringLiteral("Pizzeria Artisanale"),
         QStringLiteral("Vert basilic & rouge tomate • Trattoria & four à bois"), QStringLiteral("#16A34A"),
         QStringLiteral("#DC2626"), QStringLiteral("warm_dark"), 18},
        {QStringLiteral("coffee_bakery_light"), QStringLiteral("Coffee Shop & Bakery"),
         QStringLiteral("Brun expresso & fond clair • Torréfaction & boulangerie"), QStringLiteral("#B45309"),
         QStringLiteral("#0D9488"), QStringLiteral("light"), 20},
        {QStringLiteral("steakhouse_gold"), QStringLiteral("Steakhouse & Grill"),
         QStringLiteral("Ambre champagne & ardoise • Grillades & table prestige"), QStringLiteral("#D97706"),
         QStringLiteral("#FBBF24"), QStringLiteral("dark"), 16},
        {QStringLiteral("kavri_emerald"), QStringLiteral("Poke Bowl & Healthy"),
         QStringLiteral("Émeraude frais & bleu océan • Bowls, salades & bar frais"), QStringLiteral("#10B981"),
         QStringLiteral("#2563EB"), QStringLiteral("dark"), 20},
    };
    return presets;
}

QRgb BrandThemePreset::primaryColor() const
{
    // The second argument is opaque, with FF as alpha, and equals the primary colour of
    // kavri_emerald.
    return BrandingHelpers::parseHexColor(primaryColorHex, 0xFF10B981);
}

QRgb BrandThemePreset::secondaryColor() const
{
    return BrandingHelpers::parseHexColor(secondaryColorHex, 0xFFF59E0B);
}

QString BrandThemePreset::culinaryPresetKey() const
{
    // The ids in all() need a row here: a preset without one would pass its own id on to the icon
    // lookup. For example pizza_italia gives artisan_pizza, and artisan_pizza gives itself.
    static const std::pair<const char*, const char*> keys[] = {
        {"burger_red_gold", "smash_burger"},  {"smash_burger", "smash_burger"},
        {"tacos_neon_orange", "french_tacos"}, {"french_tacos", "french_tacos"},
        {"pizza_italia", "artisan_pizza"},    {"artisan_pizza", "artisan_pizza"},
        {"coffee_bakery_light", "coffee_bakery"}, {"coffee_bakery", "coffee_bakery"},
        {"steakhouse_gold", "steakhouse_lounge"}, {"steakhouse_lounge", "steakhouse_lounge"},
        {"kavri_emerald", "poke_healthy"},    {"poke_healthy", "poke_healthy"},
    };
    for (const auto& [presetId, key] : keys)
        if (id == QLatin1String(presetId))
            return QString::fromLatin1(key);
    return id;
}

IconGlyph BrandThemePreset::iconData() const
{
    return HospitalityCulinaryArt::iconForPresetId(culinaryPresetKey());
}
