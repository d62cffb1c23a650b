/*
 * Converts between a stored promo slide and the text, colour and media choices being edited, in
 * both directions. opening fills the working values from a slide, or from defaults and the
 * restaurant's primary colour when there is none. draftSlide turns the values back into a slide
 * that can be drawn at any moment, with a placeholder for a blank title. savedSlide builds on
 * draftSlide but refuses a blank title and settles the final id. The same optional banner should
 * be passed to all three, because its presence decides between editing and creating.
 */
#include "views/restaurant/studio/studio_banner_values.h"

namespace {

QString orDefault(const QString& value, const QString& fallback)
{
    // Trimming serves the test alone: a value of spaces gives the fallback, while " #fff " comes
    // back with its spaces kept.
    return value.trimmed().isEmpty() ? fallback : value;
}

} // namespace

StudioBannerValues StudioBannerValues::opening(const std::optional<KioskPromoBanner>& banner, const RestaurantVisualIdentity& identity,
                                               bool landscapePreview)
{
    StudioBannerValues v;
    v.previewFormat = landscapePreview ? QStringLiteral("landscape") : QStringLiteral("banner");
    // For a new slide, the title, subtitle, price, media path and links stay empty, and the
    // duration and darkness keep the struct's initial 6 and 0.48.
    if (!banner) {
        v.badge = QStringLiteral("OFFRE SIGNATURE");
        v.startHex = identity.primaryColorHex;
        v.endHex = QStringLiteral("#1E293B");
        v.mediaType = QStringLiteral("auto");
        v.mediaFit = QStringLiteral("cover");
        v.mediaAlignment = QStringLiteral("center");
        v.badgeIcon = QStringLiteral("auto");
        v.priceIcon = QStringLiteral("none");
        v.transitionStyle = QStringLiteral("kenBurns");
        v.titleAnimation = QStringLiteral("slideUp");
        return v;
    }
    const KioskPromoBanner& b = *banner;
    v.title = b.title;
    v.subtitle = b.subtitle;
    v.badge = RestaurantVisualIdentity::stripLeadingEmoji(b.badgeText);
    v.price = b.priceText;
    v.startHex = orDefault(b.gradientStartHex, identity.primaryColorHex);
    v.endHex = orDefault(b.gradientEndHex, QStringLiteral("#1E293B"));
    v.mediaPath = b.imagePath;
    v.mediaType = orDefault(b.mediaType, QStringLiteral("auto"));
    v.mediaFit = orDefault(b.mediaFit, QStringLiteral("cover"));
    v.mediaAlignment = orDefault(b.mediaAlignment, QStringLiteral("center"));
    v.badgeIcon = orDefault(b.badgeIcon, QStringLiteral("auto"));
    v.priceIcon = orDefault(b.priceIcon, QStringLiteral("none"));
    v.transitionStyle = orDefault(b.transitionStyle, QStringLiteral("kenBurns"));
    v.titleAnimation = orDefault(b.titleAnimation, QStringLiteral("slideUp"));
    // The cast drops any fraction, so 6.9 would become 6.
    v.durationSeconds = int(b.clampedDurationSeconds());
    v.overlayDarkness = b.clampedOverlayDarkness();
    v.linkedCategory = b.linkedCategory;
    v.linkedProductId = b.linkedProductId;
    return v;
}

KioskPromoBanner StudioBannerValues::draftSlide(const std::optional<KioskPromoBanner>& banner) const
{
    KioskPromoBanner s;
    // An existing slide keeps its id; a new one gets an id that follows previewRevision, so
    // revision 3 gives "preview_3".
    s.id = banner ? banner->id : QStringLiteral("preview_%1").arg(previewRevision);
    const QString trimmedTitle = title.trimmed();
    s.title = trimmedTitle.isEmpty() ? QStringLiteral("TITRE DU SLIDE") : trimmedTitle;
    s.subtitle = subtitle.trimmed();
    s.priceText = price.trimmed();
    s.badgeText = RestaurantVisualIdentity::stripLeadingEmoji(badge);
    s.imagePath = mediaPath;
    s.gradientStartHex = startHex;
    s.gradientEndHex = endHex;
    s.linkedCategory = linkedCategory;
    s.linkedProductId = linkedProductId;
    s.mediaType = mediaType;
    s.transitionStyle = transitionStyle;
    s.titleAnimation = titleAnimation;
    s.durationSeconds = durationSeconds;
    s.overlayDarkness = overlayDarkness;
    s.mediaFit = mediaFit;
    s.mediaAlignment = mediaAlignment;
    s.badgeIcon = badgeIcon;
    s.priceIcon = priceIcon;
    s.isActive = banner ? banner->isActive : true;
    return s;
}

std::optional<KioskPromoBanner> StudioBannerValues::savedSlide(const std::optional<KioskPromoBanner>& banner, qint64 nowMs) const
{
    const QString trimmedTitle = title.trimmed();
    // This test must come before draftSlide, which would replace the blank title with its
    // placeholder and so hide that nothing was typed.
    if (trimmedTitle.isEmpty())
        return std::nullopt;
    KioskPromoBanner s = draftSlide(banner);
    // Replaces the preview id that draftSlide gives a new slide; for an existing one it is the
    // same id again.
    s.id = banner ? banner->id : QStringLiteral("banner_%1").arg(nowMs);
    s.title = trimmedTitle;
    return s;
}
