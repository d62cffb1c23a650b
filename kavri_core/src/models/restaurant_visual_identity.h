#pragma once

#include <optional>
#include <vector>

#include <QMap>
#include <QRgb>
#include <QString>
#include <QVariantMap>

#include "models/kiosk_promo_banner.h"
#include "models/product_visual_badge.h"
#include "utils/kavri_decoration.h"
#include "utils/kavri_typography.h"
#include "utils/material_icons.h"

// How the venue's customer-facing screens look and what they say. Kept by the settings as
// the JSON text of toJson and sent to satellites as toMap.
//
// Optional texts are emptied by assigning std::nullopt on a copy; the record has no other
// copy operation.
struct RestaurantVisualIdentity {
    QString brandName;
    QString brandSlogan = QStringLiteral("Commandez facilement sur la borne et retirez au comptoir");
    std::optional<QString> logoPath;
    QString presetId = QStringLiteral("burger_red_gold");
    QString primaryColorHex = QStringLiteral("#E11D48");
    QString secondaryColorHex = QStringLiteral("#F59E0B");
    QString backgroundStyle = QStringLiteral("warm_dark");
    double cardBorderRadius = 20;
    QString welcomeHeadline = QStringLiteral("BIENVENUE");
    QString ctaButtonText = QStringLiteral("TOUCHER POUR COMMANDER");
    QString dineInTitle = QStringLiteral("SUR PLACE");
    QString dineInSubtitle = QStringLiteral("Service à table ou sur plateau");
    QString takeawayTitle = QStringLiteral("À EMPORTER");
    QString takeawaySubtitle = QStringLiteral("Commande emballée prête à partir");
    bool showAttractCarousel = true;
    bool showCatalogTopBanner = true;
    qint64 carouselIntervalSeconds = 5;
    std::vector<KioskPromoBanner> promoBanners = KioskPromoBanner::builtIns();
    QMap<QString, QString> categoryEmojis;
    QMap<QString, QString> categorySubtitles;
    QMap<qint64, QString> productBadges;
    bool showCaloriesOrPrepTime = true;
    bool upsellEnabled = true;
    QString upsellTitle = QStringLiteral("Complétez votre commande en un geste");
    std::optional<QString> upsellCategory;
    QString logoFrameStyle = QStringLiteral("none");
    QString logoScale = QStringLiteral("large");
    bool showBrandNameUnderLogo = true;
    QString attractLayout = QStringLiteral("cinemaFullscreen");
    QString kioskMenuLayout = QStringLiteral("leftRail");
    QString typographyStyle = QStringLiteral("modern");
    QString ctaButtonStyle = QStringLiteral("solid");
    std::optional<QString> attractBackgroundImagePath;
    double attractOverlayOpacity = 0.45;
    bool tvUseBrandIdentity = true;
    QString tvTickerMessage = QStringLiteral(
        "Bienvenue • Suivez l'avancement de votre commande à l'écran et présentez votre ticket au comptoir.");

    static RestaurantVisualIdentity defaults();
    // Never fails: blank, malformed or non-object text, or an unreadable map, gives defaults().
    static RestaurantVisualIdentity fromJson(const QString& text);
    // Throws RecordFormatError when a numeric key (or one of a banner) is not a number.
    static RestaurantVisualIdentity fromMap(const QVariantMap& map);
    // 36 keys; truth values as JSON booleans, product ids as decimal text keys.
    QVariantMap toMap() const;
    QString toJson() const;

    QRgb primaryColor() const;
    QRgb secondaryColor() const;
    bool isLightSurface() const;
    QRgb surfaceColor() const;
    QRgb textPrimaryColor() const;
    QRgb textSecondaryColor() const;
    std::vector<KioskPromoBanner> activePromoBanners() const;
    IconGlyph brandEmblemIcon() const;
    bool hasCustomAttractBackground() const;
    double clampedAttractOverlayOpacity() const;
    IconGlyph iconForCategory(const QString& categoryName) const;
    std::optional<ProductVisualBadge> badgeForProduct(qint64 productId) const;
    KavriTextStyle displayTextStyle(QRgb color, double fontSize, std::optional<double> height = std::nullopt) const;
    // `onDarkMedia`: the button is drawn over a photo, a video or another dark backdrop.
    KavriBoxDecoration buildCtaDecoration(bool onDarkMedia, double radius) const;
    QRgb ctaInkColor(bool onDarkMedia) const;

    static QRgb parseHexColor(const QString& text, QRgb fallback);
    static QString stripLeadingEmoji(const QString& text);
    static IconGlyph iconFromKey(const QString& key);
    static IconGlyph iconForModifier(const QString& modifierName, const QString& groupName = QString());

    bool operator==(const RestaurantVisualIdentity&) const = default;
};
