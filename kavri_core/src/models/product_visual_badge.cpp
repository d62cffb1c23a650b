/*
 * Holds the fixed table of kiosk badges and finds one by its key. The table is built once, on the
 * first call of all(); fromKey scans it and returns a copy.
 */
#include "product_visual_badge.h"

namespace {

ProductVisualBadge badge(const char* key, const char* label, QRgb color, const char* icon)
{
    // Labels carry accents, as in "ÉPICÉ", and need UTF-8; icon names are plain ASCII.
    return {QString::fromUtf8(key), QString::fromUtf8(label), color, MaterialIcons::named(QString::fromLatin1(icon))};
}

} // namespace

const std::vector<ProductVisualBadge>& ProductVisualBadge::all()
{
    static const std::vector<ProductVisualBadge> badges{
        badge("bestseller", "POPULAIRE", 0xFFDC2626, "local_fire_department"),
        badge("new", "NOUVEAU", 0xFF2563EB, "auto_awesome"),
        badge("chef", "SIGNATURE", 0xFFD97706, "workspace_premium"),
        badge("spicy", "ÉPICÉ", 0xFFB91C1C, "whatshot"),
        badge("promo", "OFFRE PROMO", 0xFF7C3AED, "local_offer"),
        badge("homemade", "FAIT MAISON", 0xFF059669, "soup_kitchen"),
        badge("halal", "CERTIFIÉ HALAL", 0xFF0D9488, "verified"),
    };
    return badges;
}

std::optional<ProductVisualBadge> ProductVisualBadge::fromKey(const QString& key)
{
    // Table keys are lower case, so " Halal " can match "halal" only after this step.
    const QString wanted = key.trimmed().toLower();
    if (wanted.isEmpty())
        return std::nullopt;
    for (const ProductVisualBadge& b : all())
        if (b.key == wanted)
            return b;
    return std::nullopt;
}
