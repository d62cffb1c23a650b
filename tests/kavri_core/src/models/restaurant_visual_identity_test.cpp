/*
 * Checks the look of a restaurant's screens as data: reading it from JSON or a map, writing it
 * back, and deriving colours, icons, text styles and button decorations from it. fromJson and
 * fromMap agree on valid input but differ on failure, since a wrong type makes fromMap throw and
 * fromJson return the defaults. The derived values follow the current fields, so the tests change
 * a field on a plain object and ask again. Theme presets and media references are covered at the
 * end.
 */
#include <gtest/gtest.h>

#include "models/brand_theme_preset.h"
#include "models/media_asset_ref.h"
#include "models/record_reading.h"
#include "models/restaurant_visual_identity.h"
#include "utils/json_text.h"

using Identity = RestaurantVisualIdentity;

TEST(RestaurantVisualIdentity, FromJsonFallsBackToTheDefaults)
{
    const Identity defaults = Identity::defaults();
    EXPECT_EQ(defaults.promoBanners.size(), 3u);
    EXPECT_EQ(defaults.presetId, "burger_red_gold");
    // One wrongly typed field, even inside a banner, discards the whole identity here: the result
    // equals the defaults, not a partly read record.
    for (const QString& text : {QString("{}"), QString(""), QString("   "), QString("[1,2]"), QString("pas du json"),
                                QString(R"({"card_border_radius":"20"})"),
                                QString(R"({"promo_banners":[{"duration_seconds":"6"}]})")})
        EXPECT_EQ(Identity::fromJson(text), defaults) << text.toStdString();
    EXPECT_THROW(Identity::fromMap({{"card_border_radius", "20"}}), RecordFormatError);
    EXPECT_THROW(Identity::fromMap({{"carousel_interval_seconds", true}}), RecordFormatError);
}

TEST(RestaurantVisualIdentity, ReaderRules)
{
    // Only a real boolean false switches the carousel off. The number 0, the text "false" and null
    // leave it on.
    const struct { QVariant value; bool expected; } flags[] = {
        {0, true}, {"false", true}, {QVariant(), true}, {1, true}, {true, true}, {false, false},
    };
    for (const auto& c : flags)
        EXPECT_EQ(Identity::fromMap({{"show_attract_carousel", c.value}}).showAttractCarousel, c.expected)
            << c.value.toString().toStdString();

    EXPECT_DOUBLE_EQ(Identity::fromMap({{"attract_overlay_opacity", 1.2}}).attractOverlayOpacity, 0.85);
    EXPECT_DOUBLE_EQ(Identity::fromMap({{"attract_overlay_opacity", -0.3}}).attractOverlayOpacity, 0.0);
    // Assigning the field skips the reader, which is where 1.2 became 0.85, so code using the
    // value needs the clamped accessor to stay within 0 to 0.85.
    Identity copy = Identity::defaults();
    copy.attractOverlayOpacity = 3;
    EXPECT_DOUBLE_EQ(copy.clampedAttractOverlayOpacity(), 0.85);
    // The fraction is cut, not rounded, so 7.9 gives 7.
    EXPECT_EQ(Identity::fromMap({{"carousel_interval_seconds", 7.9}}).carouselIntervalSeconds, 7);
    EXPECT_EQ(Identity::fromMap({{"carousel_interval_seconds", 1}}).carouselIntervalSeconds, 1);
    EXPECT_DOUBLE_EQ(Identity::fromMap({{"card_border_radius", 12}}).cardBorderRadius, 12.0);
    EXPECT_EQ(Identity::fromMap({{"brand_name", 5}}).brandName, "5");
    EXPECT_EQ(Identity::fromMap({{"background_style", " light "}}).backgroundStyle, " light ");

    // There are two fallbacks. An empty list, or a value that is no list, is replaced by the three
    // default banners while reading. A list whose entries are all unusable leaves the field empty,
    // and activePromoBanners() supplies three instead.
    EXPECT_EQ(Identity::fromMap({{"promo_banners", QVariantList{}}}).promoBanners.size(), 3u);
    const Identity junk = Identity::fromMap({{"promo_banners", QVariantList{"texte", 3}}});
    EXPECT_TRUE(junk.promoBanners.empty());
    EXPECT_EQ(junk.activePromoBanners().size(), 3u);
    EXPECT_EQ(Identity::fromMap({{"promo_banners", "pas une liste"}}).promoBanners.size(), 3u);

    // Badge keys must read as integers and values must hold text: of these four entries "abc", the
    // blank 13 and the null 14 are dropped, leaving 12.
    const Identity badges = Identity::fromMap(
        {{"product_badges", QVariantMap{{"12", "chef"}, {"abc", "new"}, {"13", ""}, {"14", QVariant()}}}});
    ASSERT_EQ(badges.productBadges.size(), 1);
    EXPECT_EQ(badges.productBadges.value(12), "chef");
    EXPECT_EQ(badges.toMap().value("product_badges").toMap(), (QVariantMap{{"12", "chef"}}));
    EXPECT_EQ(badges.badgeForProduct(12)->label, "SIGNATURE");
    EXPECT_FALSE(badges.badgeForProduct(13).has_value());

    // A null entry is dropped but a number is kept as text, and a value that is not a map yields
    // an empty one.
    const Identity emojis = Identity::fromMap(
        {{"category_emojis", QVariantMap{{"Burgers", "🍔"}, {"Vide", QVariant()}, {"N", 3}}}, {"category_subtitles", 4}});
    EXPECT_EQ(emojis.categoryEmojis.size(), 2);
    EXPECT_EQ(emojis.categoryEmojis.value("N"), "3");
    EXPECT_TRUE(emojis.categorySubtitles.isEmpty());
}

TEST(RestaurantVisualIdentity, WriterAndRoundTrip)
{
    Identity v = Identity::defaults();
    v.brandName = "Atlas Burger";
    v.logoPath = "/media/logo.png";
    v.productBadges = {{7, "new"}, {9, "halal"}};
    v.categoryEmojis = {{"Burgers", "icon:pizza"}};
    v.promoBanners[0].isActive = false;
    v.cardBorderRadius = 24;
    const QVariantMap map = v.toMap();
    EXPECT_EQ(map.size(), 36);
    EXPECT_EQ(map.value("show_attract_carousel").typeId(), QMetaType::Bool);
    EXPECT_TRUE(map.value("upsell_category").isNull());
    EXPECT_EQ(map.value("promo_banners").toList().size(), 3);
    EXPECT_EQ(Identity::fromJson(v.toJson()), v);
    EXPECT_EQ(Identity::fromMap(map), v);
    EXPECT_EQ(Identity::fromJson(Identity::defaults().toJson()), Identity::defaults());

    Identity cleared = v;
    cleared.logoPath.reset();
    EXPECT_TRUE(cleared.toMap().value("logo_path").isNull());
    // An emptied banner list does not survive a round trip: reading it back gives the three
    // defaults.
    Identity noBanners = v;
    noBanners.promoBanners.clear();
    EXPECT_EQ(Identity::fromJson(noBanners.toJson()).promoBanners.size(), 3u);
}

TEST(RestaurantVisualIdentity, ColoursAndSurfaces)
{
    // Colours are packed as 0xAARRGGBB. A malformed hex text falls back to a default of its own
    // field, crimson for the primary and amber for the secondary.
    Identity v;
    EXPECT_EQ(v.primaryColor(), 0xFFE11D48u);
    EXPECT_EQ(v.surfaceColor(), 0xFF1C1715u);
    v.primaryColorHex = "rouge";
    v.secondaryColorHex = "#12";
    EXPECT_EQ(v.primaryColor(), 0xFFE11D48u);
    EXPECT_EQ(v.secondaryColor(), 0xFFF59E0Bu);
    v.backgroundStyle = "light";
    EXPECT_TRUE(v.isLightSurface());
    EXPECT_EQ(v.surfaceColor(), 0xFFFFFFFFu);
    EXPECT_EQ(v.textPrimaryColor(), 0xFF0F172Au);
    EXPECT_EQ(v.textSecondaryColor(), 0xFF475569u);
    // An unknown style gets light text on a dark surface, though not the default surface: 141C27
    // and not 1C1715.
    v.backgroundStyle = "neon";
    EXPECT_EQ(v.surfaceColor(), 0xFF141C27u);
    EXPECT_EQ(v.textPrimaryColor(), 0xFFF8FAFCu);
    EXPECT_EQ(v.textSecondaryColor(), 0xFF94A3B8u);
    EXPECT_FALSE(v.hasCustomAttractBackground());
    v.attractBackgroundImagePath = "  ";
    EXPECT_FALSE(v.hasCustomAttractBackground());
    v.attractBackgroundImagePath = "https://cdn.example/fond.jpg";
    EXPECT_TRUE(v.hasCustomAttractBackground());
}

TEST(RestaurantVisualIdentity, IconsOfCategoriesPresetsAndModifiers)
{
    Identity v;
    // Category names are matched exactly, so "burgers" misses the "Burgers" entry. Spaces around
    // an icon value are trimmed, but one after the colon is enough to lose the pizza icon.
    v.categoryEmojis = {{"Burgers", " icon:pizza "}, {"Wraps", "icon: pizza"}, {"Frites", "🍟"}};
    EXPECT_EQ(v.iconForCategory("Burgers").name, "local_pizza");
    EXPECT_EQ(v.iconForCategory("Wraps").name, "dinner_dining");
    EXPECT_EQ(v.iconForCategory("Frites").name, "tapas");
    EXPECT_EQ(v.iconForCategory("burgers").name, "lunch_dining"); // no entry: keyword rules
    EXPECT_EQ(Identity::iconFromKey("dining").name, "dinner_dining");
    EXPECT_EQ(Identity::iconFromKey("bakery").name, "bakery_dining");
    EXPECT_EQ(Identity::iconFromKey("Pizza").name, "dinner_dining");

    const struct { const char* presetId; const char* icon; } emblems[] = {
        {"pizza_italia", "local_pizza"}, {"artisan_pizza", "local_pizza"}, {"kavri_emerald", "ramen_dining"},
        {"steakhouse_lounge", "outdoor_grill"}, {"mystere", "restaurant_menu"},
    };
    for (const auto& c : emblems) {
        v.presetId = c.presetId;
        EXPECT_EQ(v.brandEmblemIcon().name, c.icon) << c.presetId;
    }

    EXPECT_EQ(Identity::iconForModifier("Cheddar", QString::fromUtf8("Suppléments")).name, "layers");
    EXPECT_EQ(Identity::iconForModifier("A point", "Cuisson").name, "outdoor_grill");
    EXPECT_EQ(Identity::iconForModifier("Bien", "Cuisson").name, "outdoor_grill");
    const IconGlyph without = Identity::iconForModifier("Sans oignon");
    EXPECT_EQ(without.name, "remove_circle_outline");
    EXPECT_TRUE(without.outlined);
    EXPECT_EQ(Identity::iconForModifier("Sauce algérienne").name, "whatshot");
    EXPECT_EQ(Identity::iconForModifier("Ketchup").name, "water_drop");
    EXPECT_EQ(Identity::iconForModifier("Potatoes").name, "tapas");
    EXPECT_EQ(Identity::iconForModifier("Coca-Cola", "Boisson").name, "local_bar");
    EXPECT_EQ(Identity::iconForModifier("Oeuf", "Extras").name, "add_circle_outline");
}

TEST(RestaurantVisualIdentity, TypographyAndCallToAction)
{
    Identity v;
    const KavriTextStyle modern = v.displayTextStyle(0xFFFFFFFF, 40);
    EXPECT_EQ(modern.fontWeight, 900);
    EXPECT_DOUBLE_EQ(modern.letterSpacing, 0.6);
    EXPECT_DOUBLE_EQ(*modern.lineHeight, 1.12);
    v.typographyStyle = "street";
    // A line height passed in replaces the style's own, and the size may change too: 50 is asked
    // for and 52 returned.
    const KavriTextStyle street = v.displayTextStyle(0xFFFFFFFF, 50, 1.3);
    EXPECT_DOUBLE_EQ(street.fontSize, 52);
    EXPECT_DOUBLE_EQ(*street.lineHeight, 1.3);
    EXPECT_DOUBLE_EQ(street.letterSpacing, 1.5);
    v.typographyStyle = "bistro";
    const KavriTextStyle bistro = v.displayTextStyle(0xFF000000, 30);
    EXPECT_TRUE(bistro.italic);
    EXPECT_EQ(bistro.fontWeight, 600);
    EXPECT_DOUBLE_EQ(*bistro.lineHeight, 1.18);

    Identity solid;
    const KavriBoxDecoration plain = solid.buildCtaDecoration(false, 18);
    EXPECT_EQ(plain.color, 0xFFE11D48u);
    EXPECT_EQ(plain.borderRadius, 18);
    EXPECT_FALSE(plain.border.has_value());
    EXPECT_EQ(solid.ctaInkColor(true), 0xFFFFFFFFu); // white on the crimson

    Identity outline;
    outline.ctaButtonStyle = "outline";
    // The alpha byte is the opacity times 255, rounded: 0.48 gives 122.4 and 0x7A, 0.9 gives 229.5
    // and 0xE6, 0.14 gives 35.7 and 0x24. The last one tints the primary colour and applies when
    // the first argument is false.
    const KavriBoxDecoration dark = outline.buildCtaDecoration(true, 20);
    EXPECT_EQ(dark.color, 0x7A000000u); // black at 0.48
    ASSERT_TRUE(dark.border.has_value());
    EXPECT_EQ(dark.border->color, 0xE6FFFFFFu); // white at 0.9
    EXPECT_EQ(dark.border->width, 2);
    EXPECT_EQ(outline.ctaInkColor(true), 0xFFFFFFFFu);
    EXPECT_EQ(outline.ctaInkColor(false), 0xFFE11D48u);
    EXPECT_EQ(outline.buildCtaDecoration(false, 20).color, 0x24E11D48u); // 0.14 on a dark surface
    outline.backgroundStyle = "light";
    EXPECT_EQ(outline.buildCtaDecoration(false, 20).color, 0x14E11D48u); // 0.08 on light
    EXPECT_EQ(outline.buildCtaDecoration(false, 20).border->color, 0xFFE11D48u);

    Identity glow;
    glow.ctaButtonStyle = "glow";
    glow.primaryColorHex = "#F59E0B"; // light amber: dark ink
    glow.secondaryColorHex = "#000000";
    // Mixing cuts the fraction where opacity rounds it: 158 x 0.72 is 113.76 and gives 113, and 11
    // x 0.72 is 7.92 and gives 7.
    const KavriBoxDecoration lit = glow.buildCtaDecoration(false, 20);
    ASSERT_TRUE(lit.gradient.has_value());
    EXPECT_EQ(lit.gradient->begin, QPointF(-1, -1));
    EXPECT_EQ(lit.gradient->end, QPointF(1, 1));
    // 28 % of the way to black: 245 -> 176, 158 -> 113, 11 -> 7
    EXPECT_EQ(lit.gradient->colors, (QList<QRgb>{0xFFF59E0B, qRgba(176, 113, 7, 255)}));
    // ASSERT stops the test here on a wrong size, so the index below cannot run past an empty
    // list.
    ASSERT_EQ(lit.shadows.size(), 1);
    EXPECT_EQ(lit.shadows[0].color, 0x70F59E0Bu); // 0.44 x 255 = 112
    EXPECT_EQ(lit.shadows[0].blurRadius, 22);
    EXPECT_EQ(lit.shadows[0].spreadRadius, 1);
    EXPECT_EQ(lit.shadows[0].offset, QPointF(0, 6));
    EXPECT_EQ(glow.ctaInkColor(false), 0xFF0F172Au);
}

TEST(BrandThemePreset, SixPresets)
{
    const auto& presets = BrandThemePreset::all();
    ASSERT_EQ(presets.size(), 6u);
    EXPECT_EQ(presets[3].id, "coffee_bakery_light");
    EXPECT_EQ(presets[3].culinaryPresetKey(), "coffee_bakery");
    EXPECT_EQ(presets[3].iconData().name, "local_cafe");
    EXPECT_EQ(presets[3].backgroundStyle, "light");
    EXPECT_EQ(presets[4].cardRadius, 16);
    EXPECT_EQ(presets[5].primaryColor(), 0xFF10B981u);
    // The edits go to a copy, so the preset list stays as it was. An id without a shorter key is
    // returned as it is, and a bad primary colour falls back to green 10B981, not to the crimson
    // that RestaurantVisualIdentity uses.
    BrandThemePreset odd = presets[0];
    odd.id = "custom";
    odd.primaryColorHex = "x";
    EXPECT_EQ(odd.culinaryPresetKey(), "custom");
    EXPECT_EQ(odd.primaryColor(), 0xFF10B981u);
    EXPECT_EQ(odd.iconData().name, "restaurant_menu");
}

TEST(MediaAssetRef, JsonForm)
{
    // Filled by position: several members are texts, so reordering them would still compile and
    // put the wrong value under a key.
    const MediaAssetRef ref{"logo 1.png", "ab12", 2048, "/api/media/logo%201.png", "/home/u/Documents/logo 1.png"};
    const QVariantMap json = ref.toJson();
    EXPECT_EQ(json.size(), 5);
    EXPECT_EQ(json.value("size_bytes").toLongLong(), 2048);
    EXPECT_EQ(json.value("relative_url").toString(), "/api/media/logo%201.png");
}
