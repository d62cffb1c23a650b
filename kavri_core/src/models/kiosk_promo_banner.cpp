/*
 * Holds the banners shown on an ordering kiosk: their built-in set, their reading and writing, and
 * the choices needed to draw them. fromMap replaces unknown fit, alignment and icon names and
 * bounds the numbers. The resolving methods then derive the media kind, colours and icons from the
 * stored fields on each call, without caching. Icons are stored as keys of the table in
 * KioskBadgeIconOption::all, plus the special keys "auto" and "none", which the table does not
 * contain.
 */
#include "kiosk_promo_banner.h"

#include <algorithm>

#include <QDateTime>

#include "models/hospitality_reading.h"
#include "utils/animated_media_detector.h"
#include "utils/branding_helpers.h"
#include "utils/number_text.h"

namespace {

// Labels and groups hold accented French letters and so are decoded as UTF-8; the icon names are
// plain ASCII.
KioskBadgeIconOption option(const char* key, const char* label, const char* group, const char* icon)
{
    return {QString::fromUtf8(key), QString::fromUtf8(label), QString::fromUtf8(group),
            MaterialIcons::named(QString::fromLatin1(icon))};
}

IconGlyph glyph(const char* name)
{
    return MaterialIcons::named(QString::fromLatin1(name));
}

// Blanks around a key are removed before it is checked, so " star " gives "star". A blank or
// unknown key gives the fallback. The comparison is case-sensitive.
QString normalisedIconKey(const QVariant& value, const QString& fallback)
{
    if (HospitalityReading::isAbsent(value))
        return fallback;
    const QString key = NumberText::of(value).trimmed();
    if (key.isEmpty())
        return fallback;
    // "auto" and "none" are accepted by name because find would not know them.
    if (key == QLatin1String("auto") || key == QLatin1String("none") || KioskBadgeIconOption::find(key))
        return key;
    return fallback;
}

// Accepts only an exact match, including case, so "Cover" gives the fallback just as an absent
// value does.
QString oneOf(const std::optional<QString>& value, std::initializer_list<const char*> known, const char* fallback)
{
    if (value)
        for (const char* k : known)
            if (*value == QLatin1String(k))
                return *value;
    return QString::fromLatin1(fallback);
}

// Sets only the texts, colours and animations; the other fields keep the defaults of the type.
KioskPromoBanner builtIn(const char* id, const char* title, const char* subtitle, const char* badge, const char* price,
                         const char* start, const char* end, const char* transition, const char* animation)
{
    KioskPromoBanner b;
    b.id = QString::fromUtf8(id);
    b.title = QString::fromUtf8(title);
    b.subtitle = QString::fromUtf8(subtitle);
    b.badgeText = QString::fromUtf8(badge);
    b.priceText = QString::fromUtf8(price);
    b.gradientStartHex = QString::fromLatin1(start);
    b.gradientEndHex = QString::fromLatin1(end);
    b.transitionStyle = QString::fromLatin1(transition);
    b.titleAnimation = QString::fromLatin1(animation);
    return b;
}

} // namespace

// The table is built on the first call and then stays unchanged, so references and pointers into
// it remain valid. The keys are what banners store: renaming one makes saved banners lose that
// icon, because normalisedIconKey no longer accepts it. Labels and icons can change without
// touching stored records. Each key should appear once, since find stops at the first match.
const std::vector<KioskBadgeIconOption>& KioskBadgeIconOption::all()
{
    static const std::vector<KioskBadgeIconOption> options{
        option("fire", "Star / Chaud", "Promos", "local_fire_department"),
        option("star", "Étoile", "Promos", "star"),
        option("sparkles", "Nouveau", "Promos", "auto_awesome"),
        option("bolt", "Express", "Promos", "bolt"),
        option("percent", "Promo %", "Promos", "percent"),
        option("offer", "Étiquette", "Promos", "local_offer"),
        option("verified", "Certifié", "Promos", "verified"),
        option("crown", "Premium", "Promos", "workspace_premium"),
        option("gift", "Cadeau", "Promos", "card_giftcard"),
        option("trophy", "Top N°1", "Promos", "emoji_events"),
        option("burger", "Burger", "Plats", "lunch_dining"),
        option("pizza", "Pizza", "Plats", "local_pizza"),
        option("kebab", "Tacos / Grill", "Plats", "kebab_dining"),
        option("grill", "Barbecue", "Plats", "outdoor_grill"),
        option("fastfood", "Menu Duo", "Plats", "fastfood"),
        option("ramen", "Bol / Pâtes", "Plats", "ramen_dining"),
        option("rice", "Wok / Riz", "Plats", "rice_bowl"),
        option("restaurant", "Cuisine", "Plats", "restaurant"),
        option("menu", "Carte", "Plats", "restaurant_menu"),
        option("bakery", "Boulangerie", "Plats", "bakery_dining"),
        option("setmeal", "Assiette", "Plats", "set_meal"),
        option("egg", "Petit-Déj", "Plats", "egg_alt"),
        option("coffee", "Café", "Boissons", "coffee"),
        option("espresso", "Espresso", "Boissons", "local_cafe"),
        option("drink", "Boisson", "Boissons", "local_drink"),
        option("cocktail", "Cocktail", "Boissons", "local_bar"),
        option("smoothie", "Smoothie", "Boissons", "blender"),
        option("cake", "Pâtisserie", "Boissons", "cake"),
        option("icecream", "Glace", "Boissons", "icecream"),
        option("cookie", "Cookie", "Boissons", "cookie"),
        option("wine", "Signature", "Boissons", "wine_bar"),
        option("lounge", "Lounge", "Boissons", "nightlife"),
        option("dinein", "Sur Place", "Service", "table_restaurant"),
        option("takeaway", "À Emporter", "Service", "takeout_dining"),
        option("bag", "Panier", "Service", "shopping_bag"),
        option("delivery", "Livraison", "Service", "delivery_dining"),
        option("clock", "Rapide", "Service", "schedule"),
        option("timer", "Limité", "Service", "timer"),
        option("group", "Famille", "Service", "group"),
        option("favorite", "Cœur", "Service", "favorite"),
        option("thumbup", "Parfait", "Service", "thumb_up"),
        option("celebration", "Spécial", "Service", "celebration"),
        option("sell", "Prix", "Qualité", "sell"),
        option("payments", "Tarif", "Qualité", "payments"),
        option("savings", "Économie", "Qualité", "savings"),
        option("eco", "Frais / Bio", "Qualité", "eco"),
        option("spa", "Healthy", "Qualité", "spa"),
        option("spicy", "Épicé", "Qualité", "whatshot"),
        option("cold", "Glacé", "Qualité", "ac_unit"),
        option("sunny", "Terrasse", "Qualité", "wb_sunny"),
        option("night", "Soirée", "Qualité", "nightlight"),
        option("diamond", "Luxe", "Qualité", "diamond"),
    };
    return options;
}

// Returns a pointer into the static table, which the caller must not delete, or null for an
// unknown key, including "auto" and "none".
const KioskBadgeIconOption* KioskBadgeIconOption::find(const QString& key)
{
    for (const KioskBadgeIconOption& o : all())
        if (o.key == key)
            return &o;
    return nullptr;
}

// Shared and constant; a caller that wants to change a built-in banner works on a copy, for
// example through copyWith.
const std::vector<KioskPromoBanner>& KioskPromoBanner::builtIns()
{
    static const std::vector<KioskPromoBanner> banners{
        builtIn("promo_signature_menu", "MENU SIGNATURE XL",
                "Préparé à la commande avec ingrédients frais, accompagnement croustillant et boisson",
                "OFFRE SIGNATURE", "Menu Complet", "#DC2626", "#7F1D1D", "kenBurns", "slideUp"),
        builtIn("promo_chef_special", "CRÉATION DU CHEF",
                "Personnalisez votre recette avec nos sauces maison et suppléments affinés", "NOUVEAUTÉ",
                "Édition Limitée", "#EA580C", "#7C2D12", "zoomFade", "popImpact"),
        builtIn("promo_fast_pickup", "COMMANDE EXPRESS SUR BORNE",
                "Commandez en quelques secondes sans file d'attente et suivez votre numéro à l'écran", "ZÉRO ATTENTE",
                "Sur Place & À Emporter", "#059669", "#064E3B", "slide", "shimmer"),
    };
    return banners;
}

KioskPromoBanner KioskPromoBanner::fromMap(const QVariantMap& map)
{
    using namespace HospitalityReading;
    KioskPromoBanner b;
    // A record without an id gets one from the current time in milliseconds, so the id is not the
    // same from one reading to the next until the banner has been saved.
    b.id = textOr(map, QStringLiteral("id"),
                  QStringLiteral("banner_") + QString::number(QDateTime::currentMSecsSinceEpoch()));
    b.title = textOr(map, QStringLiteral("title"), QString());
    b.subtitle = textOr(map, QStringLiteral("subtitle"), QString());
    b.badgeText = textOr(map, QStringLiteral("badge_text"), QString());
    b.priceText = textOr(map, QStringLiteral("price_text"), QString());
    b.imagePath = text(map, QStringLiteral("image_path"));
    b.gradientStartHex = textOr(map, QStringLiteral("gradient_start_hex"), QStringLiteral("#B91C1C"));
    b.gradientEndHex = textOr(map, QStringLiteral("gradient_end_hex"), QStringLiteral("#7F1D1D"));
    b.linkedCategory = text(map, QStringLiteral("linked_category"));
    b.isActive = flagUnlessZero(map.value(QStringLiteral("is_active")));
    b.mediaType = textOr(map, QStringLiteral("media_type"), QStringLiteral("auto"));
    b.transitionStyle = textOr(map, QStringLiteral("transition_style"), QStringLiteral("kenBurns"));
    b.titleAnimation = textOr(map, QStringLiteral("title_animation"), QStringLiteral("slideUp"));
    // An absent duration gives 6 seconds; 1 is raised to 3 and 45 lowered to 20. A value that is
    // not a number throws RecordFormatError, as it does for the darkness.
    b.durationSeconds = std::clamp<qint64>(truncatedOr(map, QStringLiteral("duration_seconds"), 6), 3, 20);
    // The upper bound keeps the overlay from becoming fully opaque: 1.0 is stored as 0.85.
    b.overlayDarkness = std::clamp(realOr(map, QStringLiteral("overlay_darkness"), 0.48), 0.0, 0.85);
    // An integer is taken directly and a text is parsed; an unreadable id leaves the banner
    // without a linked product instead of failing the record.
    const QVariant productId = map.value(QStringLiteral("linked_product_id"));
    if (RecordReading::isIntegral(productId)) {
        b.linkedProductId = productId.toLongLong();
    } else if (!isAbsent(productId)) {
        bool ok = false;
        const qint64 n = NumberText::of(productId).toLongLong(&ok);
        if (ok)
            b.linkedProductId = n;
    }
    // Media type, transition and title animation are taken as they come, but fit and alignment are
    // limited to these names.
    b.mediaFit = oneOf(text(map, QStringLiteral("media_fit")), {"contain", "fill", "fitWidth", "fitHeight", "cover"},
                       "cover");
    b.mediaAlignment = oneOf(text(map, QStringLiteral("media_alignment")), {"top", "bottom", "center"}, "center");
    // The fallbacks differ on purpose of use: a badge without a valid key picks its icon from its
    // text, while a price without one shows no icon.
    b.badgeIcon = normalisedIconKey(map.value(QStringLiteral("badge_icon")), QStringLiteral("auto"));
    b.priceIcon = normalisedIconKey(map.value(QStringLiteral("price_icon")), QStringLiteral("none"));
    return b;
}

QVariantMap KioskPromoBanner::toMap() const
{
    using HospitalityReading::orNull;
    // Values are written as the fields hold them, without bounding; fromMap applies the limits at
    // the next reading. is_active is written as a truth value, which flagUnlessZero reads as well
    // as it reads 1 or 0.
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("title"), title},
        {QStringLiteral("subtitle"), subtitle},
        {QStringLiteral("badge_text"), badgeText},
        {QStringLiteral("price_text"), priceText},
        {QStringLiteral("image_path"), orNull(imagePath)},
        {QStringLiteral("gradient_start_hex"), gradientStartHex},
        {QStringLiteral("gradient_end_hex"), gradientEndHex},
        {QStringLiteral("linked_category"), orNull(linkedCategory)},
        {QStringLiteral("is_active"), isActive},
        {QStringLiteral("media_type"), mediaType},
        {QStringLiteral("transition_style"), transitionStyle},
        {QStringLiteral("title_animation"), titleAnimation},
        {QStringLiteral("duration_seconds"), durationSeconds},
        {QStringLiteral("overlay_darkness"), overlayDarkness},
        {QStringLiteral("linked_product_id"), orNull(linkedProductId)},
        {QStringLiteral("media_fit"), mediaFit},
        {QStringLiteral("media_alignment"), mediaAlignment},
        {QStringLiteral("badge_icon"), badgeIcon},
        {QStringLiteral("price_icon"), priceIcon},
    };
}

KioskPromoBanner KioskPromoBanner::copyWith(bool active) const
{
    // The copy keeps the id, so saving it is meant for the same banner with its active state
    // changed.
    KioskPromoBanner copy = *this;
    copy.isActive = active;
    return copy;
}

bool KioskPromoBanner::hasMedia() const
{
    // A path made only of blanks counts as no media.
    return imagePath && !imagePath->trimmed().isEmpty();
}

// Gives one of "gradient", "animatedVideo" or "photo". An explicit type wins over the path; "auto"
// and unknown types are decided by the path.
QString KioskPromoBanner::effectiveMediaType() const
{
    // Must come first: it shows the gradient for a banner without media whatever its stored type,
    // and it guarantees that imagePath has a value when it is dereferenced below.
    if (!hasMedia())
        return QStringLiteral("gradient");
    if (mediaType == QLatin1String("animatedVideo"))
        return QStringLiteral("animatedVideo");
    if (mediaType == QLatin1String("photo"))
        return QStringLiteral("photo");
    return AnimatedMediaDetector::isAnimatedMediaPath(*imagePath) ? QStringLiteral("animatedVideo")
                                                                  : QStringLiteral("photo");
}

bool KioskPromoBanner::isAnimatedVideo() const
{
    return effectiveMediaType() == QLatin1String("animatedVideo");
}

QString KioskPromoBanner::mediaTypeLabel() const
{
    const QString type = effectiveMediaType();
    if (type == QLatin1String("animatedVideo"))
        return QStringLiteral("Vidéo légère");
    if (type == QLatin1String("photo"))
        return QStringLiteral("Photo HD");
    // What remains is the gradient, the only other type that effectiveMediaType gives.
    return QStringLiteral("Affiche Dégradé");
}

// Bounds the value again because fromMap is not the only way to make a banner: builtIn, for one,
// fills the fields directly.
qint64 KioskPromoBanner::clampedDurationSeconds() const
{
    return std::clamp<qint64>(durationSeconds, 3, 20);
}

double KioskPromoBanner::clampedOverlayDarkness() const
{
    return std::clamp(overlayDarkness, 0.0, 0.85);
}

QRgb KioskPromoBanner::gradientStartColor() const
{
    // The second argument is the same red that fromMap uses by default, with full opacity in its
    // top byte. The two should be changed together, and likewise for the end colour.
    return BrandingHelpers::parseHexColor(gradientStartHex, 0xFFB91C1C);
}

QRgb KioskPromoBanner::gradientEndColor() const
{
    return BrandingHelpers::parseHexColor(gradientEndHex, 0xFF7F1D1D);
}

QString KioskPromoBanner::cleanBadgeText() const
{
    return BrandingHelpers::stripLeadingEmoji(badgeText);
}

// "none" gives no icon and a key of the table gives its own icon. Any other key, normally "auto",
// is settled by searching the badge text for known words.
std::optional<IconGlyph> KioskPromoBanner::resolvedBadgeIcon() const
{
    if (badgeIcon == QLatin1String("none"))
        return std::nullopt;
    if (const KioskBadgeIconOption* o = KioskBadgeIconOption::find(badgeIcon))
        return o->icon;
    // An aggregate, so that the word lists live as long as the table.
    struct Row {
        std::initializer_list<const char*> words;
        const char* icon;
    };
    // The order of the rows is a priority: a text with both "nouveau" and "star" gets the icon of
    // the first row. The words must be in lower case, because the text is lowered before the
    // search.
    static const Row rows[] = {
        {{"nouveau", "édition", "edition"}, "auto_awesome"},
        {{"express", "attente", "rapide"}, "bolt"},
        {{"star", "populaire", "signature"}, "local_fire_department"},
        {{"parfait", "top", "recommand"}, "thumb_up"},
    };
    // Words are found anywhere in the text, even inside a longer word. "NOUVEAUTÉ" contains
    // "nouveau" and gives auto_awesome, "ZÉRO ATTENTE" gives bolt and "OFFRE SIGNATURE" gives
    // local_fire_department.
    const QString text = cleanBadgeText().toLower();
    for (const auto& [words, icon] : rows)
        for (const char* word : words)
            if (text.contains(QString::fromUtf8(word)))
                return glyph(icon);
    // A text without a known word, or an empty one, gets the price tag icon.
    return glyph("local_offer");
}

// Always gives a glyph, even for "none"; code that has to honour "none" needs resolvedBadgeIcon.
IconGlyph KioskPromoBanner::badgeIconGlyph() const
{
    return resolvedBadgeIcon().value_or(glyph("local_offer"));
}

std::optional<IconGlyph> KioskPromoBanner::resolvedPriceIcon() const
{
    // The price has no search by words, so both "none" and "auto" give no icon here.
    return resolveIconByKey(priceIcon);
}

std::optional<IconGlyph> KioskPromoBanner::resolveIconByKey(const QString& key)
{
    if (const KioskBadgeIconOption* o = KioskBadgeIconOption::find(key))
        return o->icon;
    return std::nullopt;
}

QString KioskPromoBanner::iconLabelForKey(const QString& key, bool isAutoDefault)
{
    // Tested first, as "none" is not in the table and would otherwise be labelled "Auto" when
    // isAutoDefault is set.
    if (key == QLatin1String("none"))
        return QStringLiteral("Aucune");
    if (const KioskBadgeIconOption* o = KioskBadgeIconOption::find(key))
        return o->label;
    // Reached by "auto" and by unknown keys. The caller passes isAutoDefault according to the
    // field: true suits the badge, whose unknown keys are settled from its text, and false suits
    // the price, where they show nothing.
    return isAutoDefault ? QStringLiteral("Auto") : QStringLiteral("Aucune");
}
