#pragma once

#include <optional>

#include <QString>

#include "core/services/kiosk_media_dimensions.h"
#include "models/kiosk_promo_banner.h"
#include "models/restaurant_visual_identity.h"

// The working values of one opening of the banner editor: what the slide will be once saved.
// A plain value; the dialog redraws from it.
struct StudioBannerValues {
    QString title;
    QString subtitle;
    QString badge;
    QString price;
    QString startHex;
    QString endHex;
    std::optional<QString> mediaPath;
    QString mediaType;
    QString mediaFit;
    QString mediaAlignment;
    QString badgeIcon;
    QString priceIcon;
    QString transitionStyle;
    QString titleAnimation;
    int durationSeconds = 6;
    double overlayDarkness = 0.48;
    std::optional<QString> linkedCategory;
    std::optional<qint64> linkedProductId;
    QString previewFormat;
    int previewRevision = 0;
    std::optional<KioskMediaDimensions> mediaDimensions;

    // The values the editor opens with for `banner` (none: a new slide).
    static StudioBannerValues opening(const std::optional<KioskPromoBanner>& banner, const RestaurantVisualIdentity& identity,
                                      bool landscapePreview);

    // The slide the live preview plays.
    KioskPromoBanner draftSlide(const std::optional<KioskPromoBanner>& banner) const;
    // The slide "Enregistrer" returns; none while the title is blank. A new slide is named
    // "banner_" and `nowMs`.
    std::optional<KioskPromoBanner> savedSlide(const std::optional<KioskPromoBanner>& banner, qint64 nowMs) const;
};
