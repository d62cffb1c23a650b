#pragma once

#include <optional>
#include <vector>

#include <QRgb>
#include <QString>
#include <QVariantMap>

#include "utils/material_icons.h"

// One icon a banner's badge or price may carry, as offered by the studio's picker.
struct KioskBadgeIconOption {
    QString key;
    QString label;
    QString group;
    IconGlyph icon;

    // The 52 options, in picker order.
    static const std::vector<KioskBadgeIconOption>& all();
    static const KioskBadgeIconOption* find(const QString& key);
};

// A promotional banner of the kiosk: a gradient poster, or a photo or short clip, with its
// texts, motion settings and optional icons.
struct KioskPromoBanner {
    QString id;
    QString title;
    QString subtitle;
    QString badgeText;
    QString priceText;
    std::optional<QString> imagePath;
    QString gradientStartHex = QStringLiteral("#B91C1C");
    QString gradientEndHex = QStringLiteral("#7F1D1D");
    std::optional<QString> linkedCategory;
    bool isActive = true;
    QString mediaType = QStringLiteral("auto");
    QString transitionStyle = QStringLiteral("kenBurns");
    QString titleAnimation = QStringLiteral("slideUp");
    qint64 durationSeconds = 6;
    double overlayDarkness = 0.48;
    std::optional<qint64> linkedProductId;
    QString mediaFit = QStringLiteral("cover");
    QString mediaAlignment = QStringLiteral("center");
    QString badgeIcon = QStringLiteral("auto");
    QString priceIcon = QStringLiteral("none");

    // The three banners that stand in for an empty list.
    static const std::vector<KioskPromoBanner>& builtIns();

    // Throws RecordFormatError when duration_seconds or overlay_darkness is not a number.
    static KioskPromoBanner fromMap(const QVariantMap& map);
    // 20 keys; is_active as a JSON boolean.
    QVariantMap toMap() const;
    KioskPromoBanner copyWith(bool active) const;

    bool hasMedia() const;
    // "gradient", "photo" or "animatedVideo"; may read the first bytes of a local WebP.
    QString effectiveMediaType() const;
    bool isAnimatedVideo() const;
    QString mediaTypeLabel() const;
    qint64 clampedDurationSeconds() const;
    double clampedOverlayDarkness() const;
    QRgb gradientStartColor() const;
    QRgb gradientEndColor() const;
    QString cleanBadgeText() const;
    std::optional<IconGlyph> resolvedBadgeIcon() const;
    // resolvedBadgeIcon, else the price tag icon.
    IconGlyph badgeIconGlyph() const;
    std::optional<IconGlyph> resolvedPriceIcon() const;

    static std::optional<IconGlyph> resolveIconByKey(const QString& key);
    static QString iconLabelForKey(const QString& key, bool isAutoDefault = false);

    bool operator==(const KioskPromoBanner&) const = default;
};
