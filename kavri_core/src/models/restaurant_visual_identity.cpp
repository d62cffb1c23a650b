/*
 * Reads and writes the look and wording of the customer screens as a map or as JSON text. Text
 * enters through fromJson, which parses it, hands the object to fromMap and turns a format error
 * into the defaults; a direct caller of fromMap receives that error instead. The local helpers
 * read the nested parts leniently, skipping entries they cannot use. toMap is the inverse and
 * toJson only serialises its result, so a new field must be added to both fromMap and toMap to
 * survive a round trip.
 */
#include "restaurant_visual_identity.h"

#include <algorithm>

#include "models/hospitality_reading.h"
#include "utils/json_text.h"
#include "utils/number_text.h"

namespace {

// False only for the boolean false.
bool unlessFalse(const QVariant& value)
{
    // A missing key arrives as an invalid variant and so reads as true, matching the flags'
    // initialisers in the struct. The number 0 and the text "false" also read as true, so a writer
    // must supply a real boolean to switch something off.
    return !(value.typeId() == QMetaType::Bool && !value.toBool());
}

// Anything but a map gives an empty result, and absent values are dropped one by one. Other values
// are turned into text, so a number is kept as its written form; unlike badgeMap, an empty text is
// kept too.
QMap<QString, QString> textMap(const QVariant& value)
{
    QMap<QString, QString> result;
    if (value.typeId() != QMetaType::QVariantMap)
        return result;
    const QVariantMap map = value.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (!HospitalityReading::isAbsent(it.value()))
            result.insert(it.key(), NumberText::of(it.value()));
    return result;
}

// Map keys are text, so each must parse as a whole decimal integer: "12" becomes 12, while "abc"
// and "12.5" are skipped without affecting the other entries. Keys such as "012" and "12" collapse
// to the same id, and the later one in key order wins.
QMap<qint64, QString> badgeMap(const QVariant& value)
{
    QMap<qint64, QString> result;
    if (value.typeId() != QMetaType::QVariantMap)
        return result;
    const QVariantMap map = value.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        bool ok = false;
        const qint64 id = it.key().toLongLong(&ok);
        if (!ok || HospitalityReading::isAbsent(it.value()))
            continue;
        const QString key = NumberText::of(it.value());
        if (!key.isEmpty())
            result.insert(id, key);
    }
    return result;
}

// A missing value, a non-list and an empty list all give the built-in banners, so a record saved
// with no banners gets the built-ins when read again. The test looks at the incoming list, not at
// the result: a non-empty list without a single map, such as [1, 2], gives no banners at all. A
// format error in one banner is not caught here and ends the whole read.
std::vector<KioskPromoBanner> banners(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantList || value.toList().isEmpty())
        return KioskPromoBanner::builtIns();
    std::vector<KioskPromoBanner> result;
    for (const QVariant& element : value.toList())
        if (element.typeId() == QMetaType::QVariantMap)
            result.push_back(KioskPromoBanner::fromMap(element.toMap()));
    return result;
}

QVariantMap toVariantMap(const QMap<QString, QString>& map)
{
    QVariantMap result;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        result.insert(it.key(), it.value());
    return result;
}

} // namespace

// The values come from the member initialisers in the header, including the built-in banners, so
// that is the place to change a default.
RestaurantVisualIdentity RestaurantVisualIdentity::defaults()
{
    return {};
}

RestaurantVisualIdentity RestaurantVisualIdentity::fromJson(const QString& text)
{
    if (text.trimmed().isEmpty())
        return defaults();
    bool ok = false;
    const QVariant value = JsonText::parse(text.toUtf8(), &ok);
    if (!ok || value.typeId() != QMetaType::QVariantMap)
        return defaults();
    // The fallback is all or nothing: if carousel_interval_seconds holds the wrong kind of value,
    // a valid brand_name in the same text is dropped as well and the full default record is
    // returned.
    try {
        return fromMap(value.toMap());
    } catch (const RecordFormatError&) {
        return defaults();
    }
}

RestaurantVisualIdentity RestaurantVisualIdentity::fromMap(const QVariantMap& map)
{
    using namespace HospitalityReading;
    // `d` stays untouched and serves as the source of the text fallbacks, so those are written
    // only in the header; `v` is the record being filled.
    RestaurantVisualIdentity d;
    RestaurantVisualIdentity v;
    const auto textKey = [&map](const char* key, const QString& fallback) {
        return textOr(map, QString::fromLatin1(key), fallback);
    };
    const auto flagKey = [&map](const char* key) { return unlessFalse(map.value(QString::fromLatin1(key))); };
    v.brandName = textKey("brand_name", d.brandName);
    v.brandSlogan = textKey("brand_slogan", d.brandSlogan);
    v.logoPath = text(map, QStringLiteral("logo_path"));
    v.presetId = textKey("preset_id", d.presetId);
    v.primaryColorHex = textKey("primary_color_hex", d.primaryColorHex);
    v.secondaryColorHex = textKey("secondary_color_hex", d.secondaryColorHex);
    v.backgroundStyle = textKey("background_style", d.backgroundStyle);
    // Numeric fallbacks are literals, here 20, then 5 seconds and 0.45 below, and do not come from
    // `d`. They must be kept equal to the member initialisers.
    v.cardBorderRadius = realOr(map, QStringLiteral("card_border_radius"), 20);
    v.welcomeHeadline = textKey("welcome_headline", d.welcomeHeadline);
    v.ctaButtonText = textKey("cta_button_text", d.ctaButtonText);
    v.dineInTitle = textKey("dine_in_title", d.dineInTitle);
    v.dineInSubtitle = textKey("dine_in_subtitle", d.dineInSubtitle);
    v.takeawayTitle = textKey("takeaway_title", d.takeawayTitle);
    v.takeawaySubtitle = textKey("takeaway_subtitle", d.takeawaySubtitle);
    v.showAttractCarousel = flagKey("show_attract_carousel");
    v.showCatalogTopBanner = flagKey("show_catalog_top_banner");
    v.carouselIntervalSeconds = truncatedOr(map, QStringLiteral("carousel_interval_seconds"), 5);
    v.promoBanners = banners(map.value(QStringLiteral("promo_banners")));
    v.categoryEmojis = textMap(map.value(QStringLiteral("category_emojis")));
    v.categorySubtitles = textMap(map.value(QStringLiteral("category_subtitles")));
    v.productBadges = badgeMap(map.value(QStringLiteral("product_badges")));
    v.showCaloriesOrPrepTime = flagKey("show_calories_or_prep_time");
    v.upsellEnabled = flagKey("upsell_enabled");
    v.upsellTitle = textKey("upsell_title", d.upsellTitle);
    v.upsellCategory = text(map, QStringLiteral("upsell_category"));
    v.logoFrameStyle = textKey("logo_frame_style", d.logoFrameStyle);
    v.logoScale = textKey("logo_scale", d.logoScale);
    v.showBrandNameUnderLogo = flagKey("show_brand_name_under_logo");
    v.attractLayout = textKey("attract_layout", d.attractLayout);
    v.kioskMenuLayout = textKey("kiosk_menu_layout", d.kioskMenuLayout);
    v.typographyStyle = textKey("typography_style", d.typographyStyle);
    v.ctaButtonStyle = textKey("cta_button_style", d.ctaButtonStyle);
    v.attractBackgroundImagePath = text(map, QStringLiteral("attract_background_image_path"));
    // Limits the stored opacity to 0 to 0.85, so 0.95 becomes 0.85 and -1 becomes 0. The limit
    // applies on reading only: a value assigned directly to the field is written by toMap
    // unchanged.
    v.attractOverlayOpacity = std::clamp(realOr(map, QStringLiteral("attract_overlay_opacity"), 0.45), 0.0, 0.85);
    v.tvUseBrandIdentity = flagKey("tv_use_brand_identity");
    v.tvTickerMessage = textKey("tv_ticker_message", d.tvTickerMessage);
    return v;
}

QVariantMap RestaurantVisualIdentity::toMap() const
{
    using HospitalityReading::orNull;
    QVariantList bannerList;
    for (const KioskPromoBanner& banner : promoBanners)
        bannerList.append(banner.toMap());
    // QVariantMap needs text keys, so id 42 is written as "42", which badgeMap parses back to 42.
    // Text order puts "10" before "9", but numeric order returns on reading because the field is
    // keyed by integer.
    QVariantMap badges;
    for (auto it = productBadges.cbegin(); it != productBadges.cend(); ++it)
        badges.insert(QString::number(it.key()), it.value());
    // Flags must go in as booleans: written as 1 and 0, a disabled flag would read back as
    // enabled, because unlessFalse recognises only the boolean false. Absent optional texts still
    // get their key, through orNull.
    return {
        {QStringLiteral("brand_name"), brandName},
        {QStringLiteral("brand_slogan"), brandSlogan},
        {QStringLiteral("logo_path"), orNull(logoPath)},
        {QStringLiteral("preset_id"), presetId},
        {QStringLiteral("primary_color_hex"), primaryColorHex},
        {QStringLiteral("secondary_color_hex"), secondaryColorHex},
        {QStringLiteral("background_style"), backgroundStyle},
        {QStringLiteral("card_border_radius"), cardBorderRadius},
        {QStringLiteral("welcome_headline"), welcomeHeadline},
        {QStringLiteral("cta_button_text"), ctaButtonText},
        {QStringLiteral("dine_in_title"), dineInTitle},
        {QStringLiteral("dine_in_subtitle"), dineInSubtitle},
        {QStringLiteral("takeaway_title"), takeawayTitle},
        {QStringLiteral("takeaway_subtitle"), takeawaySubtitle},
        {QStringLiteral("show_attract_carousel"), showAttractCarousel},
        {QStringLiteral("show_catalog_top_banner"), showCatalogTopBanner},
        {QStringLiteral("carousel_interval_seconds"), carouselIntervalSeconds},
        {QStringLiteral("promo_banners"), bannerList},
        {QStringLiteral("category_emojis"), toVariantMap(categoryEmojis)},
        {QStringLiteral("category_subtitles"), toVariantMap(categorySubtitles)},
        {QStringLiteral("product_badges"), badges},
        {QStringLiteral("show_calories_or_prep_time"), showCaloriesOrPrepTime},
        {QStringLiteral("upsell_enabled"), upsellEnabled},
        {QStringLiteral("upsell_title"), upsellTitle},
        {QStringLiteral("upsell_category"), orNull(upsellCategory)},
        {QStringLiteral("logo_frame_style"), logoFrameStyle},
        {QStringLiteral("logo_scale"), logoScale},
        {QStringLiteral("show_brand_name_under_logo"), showBrandNameUnderLogo},
        {QStringLiteral("attract_layout"), attractLayout},
        {QStringLiteral("kiosk_menu_layout"), kioskMenuLayout},
        {QStringLiteral("typography_style"), typographyStyle},
        {QStringLiteral("cta_button_style"), ctaButtonStyle},
        {QStringLiteral("attract_background_image_path"), orNull(attractBackgroundImagePath)},
        {QStringLiteral("attract_overlay_opacity"), attractOverlayOpacity},
        {QStringLiteral("tv_use_brand_identity"), tvUseBrandIdentity},
        {QStringLiteral("tv_ticker_message"), tvTickerMessage},
    };
}

// Takes its content wholly from toMap, so a key added there reaches the JSON text without a change
// here.
QString RestaurantVisualIdentity::toJson() const
{
    return JsonText::writeString(toMap());
}
