/*
 * Turns the stored settings of a restaurant's visual identity (hex texts, style names, a preset
 * id, lookup maps) into values a screen can draw: colours, text styles, button decorations and
 * icons. Style names are compared as exact lower-case texts, and a name that fits no branch takes
 * the look of the last one instead of raising an error. Surface, text and button colours build on
 * the same primary colour and light-surface test, so a change to either carries through to them.
 * Icon keys and modifier names that match nothing get a default glyph.
 */
#include "restaurant_visual_identity.h"

#include <algorithm>
#include <initializer_list>

#include "models/brand_theme_preset.h"
#include "utils/branding_helpers.h"
#include "utils/category_artwork.h"
#include "utils/kavri_color_utils.h"

namespace {

IconGlyph glyph(const char* name, bool outlined = false)
{
    return MaterialIcons::named(QString::fromLatin1(name), outlined);
}

// One icon rule: the icon applies when one of the words occurs anywhere in the lower-cased text,
// so words must be written in lower case. Spaces inside a word count, as in "sans ".
struct ModifierRow {
    std::initializer_list<const char*> words;
    const char* icon;
    bool outlined = false;
};

// Row order decides, because iconForModifier stops at the first hit. "Sans fromage" matches "sans
// " before the later "fromag", and "Sauce algérienne" gets whatshot because that row stands before
// the sauce row. Accented and bare spellings are both listed since the search does not fold
// accents.
const ModifierRow kModifierRows[] = {
    {{"sans ", "retirer"}, "remove_circle_outline", true},
    {{"bleu", "saignant", "point", "cuit", "cuisson"}, "outdoor_grill"},
    {{"algérienne", "algerienne", "harissa", "samouraï", "samourai", "piquant", "chili", "épic"}, "whatshot"},
    {{"fromag", "cheddar", "mozzarella", "raclette", "gruyère", "boursin"}, "layers"},
    {{"sauce", "mayo", "ketchup", "barbecue", "bbq", "biggy", "blanche", "moutarde", "curry"}, "water_drop", true},
    {{"frite", "potatoes", "accompagn"}, "tapas"},
    {{"coca", "sprite", "fanta", "eau", "boisson", "jus"}, "local_bar"},
};

} // namespace

QRgb RestaurantVisualIdentity::primaryColor() const
{
    return parseHexColor(primaryColorHex, 0xFFE11D48);
}

QRgb RestaurantVisualIdentity::secondaryColor() const
{
    return parseHexColor(secondaryColorHex, 0xFFF59E0B);
}

// Surface, text and outline-fill colours all branch on this test. A style other than exactly
// "light", an empty one included, counts as dark.
bool RestaurantVisualIdentity::isLightSurface() const
{
    return backgroundStyle == QLatin1String("light");
}

QRgb RestaurantVisualIdentity::surfaceColor() const
{
    if (isLightSurface())
        return 0xFFFFFFFF;
    if (backgroundStyle == QLatin1String("warm_dark"))
        return 0xFF1C1715;
    return 0xFF141C27;
}

QRgb RestaurantVisualIdentity::textPrimaryColor() const
{
    return isLightSurface() ? 0xFF0F172A : 0xFFF8FAFC;
}

QRgb RestaurantVisualIdentity::textSecondaryColor() const
{
    return isLightSurface() ? 0xFF475569 : 0xFF94A3B8;
}

std::vector<KioskPromoBanner> RestaurantVisualIdentity::activePromoBanners() const
{
    // The built-ins replace an empty list before the filter runs, not after it: banners that are
    // configured but all inactive give an empty result, not the built-ins.
    const std::vector<KioskPromoBanner>& source = promoBanners.empty() ? KioskPromoBanner::builtIns() : promoBanners;
    std::vector<KioskPromoBanner> active;
    std::copy_if(source.cbegin(), source.cend(), std::back_inserter(active),
                 [](const KioskPromoBanner& b) { return b.isActive; });
    return active;
}

IconGlyph RestaurantVisualIdentity::brandEmblemIcon() const
{
    // The stored id may be a preset's own id or its culinary key; the first preset in list order
    // that fits either one wins.
    for (const BrandThemePreset& preset : BrandThemePreset::all())
        if (preset.id == presetId || preset.culinaryPresetKey() == presetId)
            return preset.iconData();
    return HospitalityCulinaryArt::iconForPresetId(presetId);
}

bool RestaurantVisualIdentity::hasCustomAttractBackground() const
{
    return attractBackgroundImagePath && !attractBackgroundImagePath->trimmed().isEmpty();
}

double RestaurantVisualIdentity::clampedAttractOverlayOpacity() const
{
    // The cap keeps at least 15% of the background visible under the overlay: a stored 1.0 gives
    // 0.85, and -0.2 gives 0.
    return std::clamp(attractOverlayOpacity, 0.0, 0.85);
}

IconGlyph RestaurantVisualIdentity::iconForCategory(const QString& categoryName) const
{
    const auto entry = categoryEmojis.constFind(categoryName);
    if (entry != categoryEmojis.cend()) {
        const QString trimmed = entry.value().trimmed();
        // Only entries with the "icon:" prefix override the category art; other stored texts fall
        // through to it. "icon:pizza" leaves "pizza" after the five prefix characters, while an
        // unknown key still ends here, with iconFromKey's default.
        if (trimmed.startsWith(QLatin1String("icon:")))
            return iconFromKey(trimmed.mid(5));
    }
    return HospitalityCulinaryArt::iconForCategory(categoryName);
}

std::optional<ProductVisualBadge> RestaurantVisualIdentity::badgeForProduct(qint64 productId) const
{
    const auto entry = productBadges.constFind(productId);
    if (entry == productBadges.cend())
        return std::nullopt;
    return ProductVisualBadge::fromKey(entry.value());
}

KavriTextStyle RestaurantVisualIdentity::displayTextStyle(QRgb color, double fontSize,
                                                          std::optional<double> height) const
{
    KavriTextStyle style;
    style.color = color;
    if (typographyStyle == QLatin1String("street")) {
        // Street lettering is drawn 4% larger than asked, so 50 becomes 52; the other styles keep
        // the requested size.
        style.fontSize = fontSize * 1.04;
        style.fontWeight = 900;
        style.letterSpacing = 1.5;
        style.lineHeight = 1.06;
    } else if (typographyStyle == QLatin1String("bistro")) {
        style.fontSize = fontSize;
        style.fontWeight = 600;
        style.italic = true;
        style.letterSpacing = 1.8;
        style.lineHeight = 1.18;
    } else {
        style.fontSize = fontSize;
        style.fontWeight = 900;
        style.letterSpacing = 0.6;
        style.lineHeight = 1.12;
    }
    // Applied last so that a height given by the caller replaces the one chosen by the style.
    if (height)
        style.lineHeight = *height;
    return style;
}

// Must stay in step with ctaInkColor, which picks the label colour for the same style name and the
// same onDarkMedia value.
KavriBoxDecoration RestaurantVisualIdentity::buildCtaDecoration(bool onDarkMedia, double radius) const
{
    const QRgb p = primaryColor();
    KavriBoxDecoration decoration;
    decoration.borderRadius = radius;
    if (ctaButtonStyle == QLatin1String("glow")) {
        KavriLinearGradient gradient;
        gradient.colors = {p, KavriColors::lerp(p, secondaryColor(), 0.28)};
        decoration.gradient = gradient;
        decoration.shadows = {{KavriColors::withOpacity(p, 0.44), 22, 1, QPointF(0, 6)}};
    } else if (ctaButtonStyle == QLatin1String("outline")) {
        // Over dark media a translucent black fill keeps the label readable whatever the brand
        // colour is; elsewhere a faint tint of the primary colour is enough, a little stronger on
        // dark surfaces.
        if (onDarkMedia)
            decoration.color = KavriColors::withOpacity(0xFF000000, 0.48);
        else
            decoration.color = KavriColors::withOpacity(p, isLightSurface() ? 0.08 : 0.14);
        decoration.border = KavriBorder{onDarkMedia ? KavriColors::withOpacity(0xFFFFFFFF, 0.9) : p, 2};
    } else {
        decoration.color = p;
    }
    return decoration;
}

QRgb RestaurantVisualIdentity::ctaInkColor(bool onDarkMedia) const
{
    if (ctaButtonStyle == QLatin1String("outline"))
        return onDarkMedia ? 0xFFFFFFFF : primaryColor();
    // The glow and filled styles share an ink chosen against the primary colour alone; the glow
    // gradient starts there and moves 28% towards the secondary colour.
    return KavriColorUtils::contrastInkOn(primaryColor());
}

QRgb RestaurantVisualIdentity::parseHexColor(const QString& text, QRgb fallback)
{
    return BrandingHelpers::parseHexColor(text, fallback);
}

QString RestaurantVisualIdentity::stripLeadingEmoji(const QString& text)
{
    return BrandingHelpers::stripLeadingEmoji(text);
}

IconGlyph RestaurantVisualIdentity::iconFromKey(const QString& key)
{
    static const std::pair<const char*, const char*> keys[] = {
        {"burger", "lunch_dining"}, {"tacos", "kebab_dining"},    {"pizza", "local_pizza"},
        {"grill", "outdoor_grill"}, {"salad", "ramen_dining"},    {"seafood", "set_meal"},
        {"coffee", "local_cafe"},   {"drinks", "local_bar"},      {"dessert", "icecream"},
        {"bakery", "bakery_dining"}, {"combo", "fastfood"},       {"starter", "soup_kitchen"},
        {"tapas", "tapas"},
    };
    for (const auto& [name, icon] : keys)
        if (key == QLatin1String(name))
            return glyph(icon);
    return glyph("dinner_dining");
}

IconGlyph RestaurantVisualIdentity::iconForModifier(const QString& modifierName, const QString& groupName)
{
    // The group name takes part in the search, so "Cuisson" as a group gives the grill icon
    // whatever the modifier is called. The space between the two also lets a group "Sans" with
    // modifier "Oignon" match "sans ".
    const QString text = groupName.toLower() + QLatin1Char(' ') + modifierName.toLower();
    for (const ModifierRow& row : kModifierRows)
        for (const char* word : row.words)
            if (text.contains(QString::fromUtf8(word)))
                return glyph(row.icon, row.outlined);
    return glyph("add_circle_outline", true);
}
