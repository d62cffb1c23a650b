/*
 * Checks the promotional banners of the kiosk, the icons they can show and the visual badges of
 * products. Banner texts and numbers pass through fromMap, which replaces or limits unusable
 * values, and getters then derive what is displayed: media type, colours, icons and cleaned badge
 * text. The getters repeat some limits because members can also be set directly. One case writes a
 * small file to a temporary folder, since the media type can depend on file content.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "models/kiosk_promo_banner.h"
#include "models/product_visual_badge.h"
#include "models/record_reading.h"

TEST(KioskPromoBanner, ReaderFallbacksAndClamps)
{
    // A banner without an id gets one made from the current milliseconds. Taking the time before
    // and after the call brackets that stamp without knowing its exact value.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const KioskPromoBanner empty = KioskPromoBanner::fromMap({});
    ASSERT_TRUE(empty.id.startsWith("banner_"));
    // Skips the seven characters of "banner_". If the rest were not a number, toLongLong would
    // return 0 and the next check would fail.
    const qint64 stamp = empty.id.mid(7).toLongLong();
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, QDateTime::currentMSecsSinceEpoch());
    EXPECT_EQ(empty.gradientStartHex, "#B91C1C");
    EXPECT_EQ(empty.mediaType, "auto");
    EXPECT_EQ(empty.transitionStyle, "kenBurns");
    EXPECT_EQ(empty.titleAnimation, "slideUp");
    EXPECT_EQ(empty.durationSeconds, 6);
    EXPECT_DOUBLE_EQ(empty.overlayDarkness, 0.48);
    EXPECT_EQ(empty.badgeIcon, "auto");
    EXPECT_EQ(empty.priceIcon, "none");
    EXPECT_TRUE(empty.isActive);
    EXPECT_EQ(KioskPromoBanner::fromMap({{"id", 42}}).id, "42");

    // A numeric zero or a boolean false hides a banner. Texts such as "0" and "false" leave it
    // visible, and so does a null value.
    const struct { QVariant value; bool expected; } active[] = {
        {0, false}, {0.0, false}, {false, false}, {"0", true}, {"false", true}, {1, true}, {QVariant(), true},
    };
    for (const auto& c : active)
        EXPECT_EQ(KioskPromoBanner::fromMap({{"is_active", c.value}}).isActive, c.expected) << c.value.toString().toStdString();

    // The fraction is cut off and the result held between 3 and 20 seconds: 7.8 gives 7, -4.2
    // gives 3 and 45 gives 20.
    const struct { QVariant value; qint64 expected; } durations[] = {{1, 3}, {45, 20}, {7.8, 7}, {-4.2, 3}, {12, 12}};
    for (const auto& c : durations)
        EXPECT_EQ(KioskPromoBanner::fromMap({{"duration_seconds", c.value}}).durationSeconds, c.expected);
    EXPECT_DOUBLE_EQ(KioskPromoBanner::fromMap({{"overlay_darkness", 0.9}}).overlayDarkness, 0.85);
    EXPECT_DOUBLE_EQ(KioskPromoBanner::fromMap({{"overlay_darkness", -1}}).overlayDarkness, 0.0);
    // Numbers out of range are limited, but a text in place of a number throws, even when it would
    // be readable as one.
    EXPECT_THROW(KioskPromoBanner::fromMap({{"duration_seconds", "6"}}), RecordFormatError);
    EXPECT_THROW(KioskPromoBanner::fromMap({{"overlay_darkness", "0.5"}}), RecordFormatError);

    EXPECT_EQ(KioskPromoBanner::fromMap({{"linked_product_id", "15"}}).linkedProductId, 15);
    EXPECT_FALSE(KioskPromoBanner::fromMap({{"linked_product_id", "abc"}}).linkedProductId.has_value());
    EXPECT_EQ(KioskPromoBanner::fromMap({{"linked_product_id", 16}}).linkedProductId, 16);

    // Letter case matters here: "Contain" is not a known fit and becomes cover. Alignment follows
    // the same pattern with center as its fallback.
    EXPECT_EQ(KioskPromoBanner::fromMap({{"media_fit", "Contain"}}).mediaFit, "cover");
    EXPECT_EQ(KioskPromoBanner::fromMap({{"media_fit", "fitWidth"}}).mediaFit, "fitWidth");
    EXPECT_EQ(KioskPromoBanner::fromMap({{"media_alignment", "left"}}).mediaAlignment, "center");
    EXPECT_EQ(KioskPromoBanner::fromMap({{"media_alignment", "top"}}).mediaAlignment, "top");

    // Both icon keys are checked against the known options, but their fallbacks differ: an unknown
    // badge icon becomes auto, an unknown price icon becomes none.
    EXPECT_EQ(KioskPromoBanner::fromMap({{"badge_icon", "  pizza "}}).badgeIcon, "pizza");
    EXPECT_EQ(KioskPromoBanner::fromMap({{"badge_icon", "unicorn"}}).badgeIcon, "auto");
    EXPECT_EQ(KioskPromoBanner::fromMap({{"price_icon", "unicorn"}}).priceIcon, "none");
    EXPECT_EQ(KioskPromoBanner::fromMap({{"price_icon", " "}}).priceIcon, "none");
    // The reader keeps "auto" for a price, yet it resolves to no icon, because automatic choice
    // works from the badge text only.
    const KioskPromoBanner autoPrice = KioskPromoBanner::fromMap({{"price_icon", "auto"}});
    EXPECT_EQ(autoPrice.priceIcon, "auto");
    EXPECT_FALSE(autoPrice.resolvedPriceIcon().has_value());
    EXPECT_EQ(KioskPromoBanner::fromMap({{"price_icon", "sell"}}).resolvedPriceIcon()->name, "sell");
}

TEST(KioskPromoBanner, MapFormRoundTrips)
{
    // This is a copy, so the changes below do not reach the shared list of built-in banners.
    KioskPromoBanner b = KioskPromoBanner::builtIns()[1];
    b.imagePath = "/media/chef.webp";
    b.linkedProductId = 9;
    b.isActive = false;
    const QVariantMap map = b.toMap();
    EXPECT_EQ(map.size(), 20);
    EXPECT_EQ(map.value("is_active"), QVariant(false));
    EXPECT_TRUE(map.value("linked_category").isNull());
    EXPECT_EQ(KioskPromoBanner::fromMap(map).toMap(), map);
    // copyWith sets the active flag and leaves the rest, while the original banner stays inactive.
    EXPECT_TRUE(b.copyWith(true).isActive);
    EXPECT_EQ(b.copyWith(true).title, b.title);
}

TEST(KioskPromoBanner, EffectiveMediaType)
{
    KioskPromoBanner b;
    b.imagePath = "/media/promo.gif";
    // An explicit type beats the file extension: the gif counts as a photo until the type is auto.
    b.mediaType = "photo";
    EXPECT_EQ(b.effectiveMediaType(), "photo");
    EXPECT_EQ(b.mediaTypeLabel(), "Photo HD");
    b.mediaType = "auto";
    EXPECT_EQ(b.effectiveMediaType(), "animatedVideo");
    EXPECT_TRUE(b.isAnimatedVideo());
    EXPECT_EQ(b.mediaTypeLabel(), "Vidéo légère");
    // An unknown type is not passed through; the banner is judged by its image instead, and this
    // one counts as a photo.
    b.mediaType = "whatever";
    b.imagePath = "https://cdn.example/still.webp";
    EXPECT_EQ(b.effectiveMediaType(), "photo");
    b.mediaType = "animatedVideo";
    // A blank path wins over any chosen type, as there is nothing to show but the gradient.
    b.imagePath = "   ";
    EXPECT_EQ(b.effectiveMediaType(), "gradient");
    EXPECT_EQ(b.mediaTypeLabel(), "Affiche Dégradé");
    EXPECT_FALSE(b.hasMedia());

    // The folder and its content are removed when this object goes out of scope at the end of the
    // test.
    QTemporaryDir dir;
    QFile file(dir.filePath("clip.webp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file holds just the markers of an animated WebP and no picture: 4 + 4 + 8 + 10 + 4 = 30
    // bytes, with ANIM at offset 26. The zero bytes are added as counted arrays because a plain
    // string literal would end at the first of them.
    file.write(QByteArray("RIFF") + QByteArray(4, '\0') + "WEBPVP8X" + QByteArray(10, '\0') + "ANIM");
    // Closing writes the buffered bytes to disk, which must happen before the media type is asked
    // for.
    file.close();
    b.mediaType = "auto";
    b.imagePath = file.fileName();
    EXPECT_EQ(b.effectiveMediaType(), "animatedVideo");
}

TEST(KioskPromoBanner, ColoursAndIcons)
{
    KioskPromoBanner b;
    EXPECT_EQ(b.gradientStartColor(), 0xFFB91C1Cu);
    // An unreadable colour falls back to the default start colour. Six digits are given full
    // opacity, FF, while eight digits carry their own in front, as 80 does in the end colour.
    b.gradientStartHex = "pas une couleur";
    b.gradientEndHex = "#80112233";
    EXPECT_EQ(b.gradientStartColor(), 0xFFB91C1Cu);
    EXPECT_EQ(b.gradientEndColor(), 0x80112233u);
    // Direct assignment skips the limits of the reader, so code that displays a banner has to use
    // the clamped getters: 99 becomes 20 and 2 becomes 0.85.
    b.durationSeconds = 99;
    b.overlayDarkness = 2;
    EXPECT_EQ(b.clampedDurationSeconds(), 20);
    EXPECT_DOUBLE_EQ(b.clampedOverlayDarkness(), 0.85);

    const std::vector<KioskPromoBanner>& builtIns = KioskPromoBanner::builtIns();
    ASSERT_EQ(builtIns.size(), 3u);
    EXPECT_EQ(builtIns[0].resolvedBadgeIcon()->name, "local_fire_department");
    EXPECT_EQ(builtIns[1].resolvedBadgeIcon()->name, "auto_awesome");
    EXPECT_EQ(builtIns[2].resolvedBadgeIcon()->name, "bolt");
    EXPECT_EQ(builtIns[2].gradientStartColor(), 0xFF059669u);
    for (const KioskPromoBanner& banner : builtIns) {
        EXPECT_TRUE(banner.isActive);
        EXPECT_FALSE(banner.hasMedia());
        EXPECT_EQ(banner.badgeIcon, "auto");
        EXPECT_EQ(banner.priceIcon, "none");
    }

    // With auto, or with a key that is not known, the badge text chooses the icon. The words
    // decide and not the emoji: a flame before "Top vente" still gives thumb_up. A known key beats
    // the text, so "Nouveau" with pizza shows the pizza.
    const struct { const char* text; const char* key; const char* icon; } badges[] = {
        {"\U0001F525 Top vente", "auto", "thumb_up"},
        {"Recommandé", "auto", "thumb_up"},
        {"Édition été", "auto", "auto_awesome"},
        {"Happy hour", "auto", "local_offer"},
        {"Nouveau", "unknown", "auto_awesome"},
        {"Nouveau", "pizza", "local_pizza"},
    };
    for (const auto& c : badges) {
        KioskPromoBanner banner;
        banner.badgeText = QString::fromUtf8(c.text);
        banner.badgeIcon = c.key;
        EXPECT_EQ(banner.resolvedBadgeIcon()->name, c.icon) << c.text;
        EXPECT_EQ(banner.badgeIconGlyph().name, c.icon) << c.text;
    }
    KioskPromoBanner none;
    // The two getters differ for none: resolvedBadgeIcon reports no icon, while badgeIconGlyph
    // returns a stand-by icon so that its caller has something to draw.
    none.badgeIcon = "none";
    EXPECT_FALSE(none.resolvedBadgeIcon().has_value());
    EXPECT_EQ(none.badgeIconGlyph().name, "local_offer");
    none.badgeText = QStringLiteral("\U0001F525 NOUVEAU");
    // The emoji and the space after it are both removed.
    EXPECT_EQ(none.cleanBadgeText(), "NOUVEAU");

    EXPECT_EQ(KioskPromoBanner::iconLabelForKey("fire"), "Star / Chaud");
    // The second argument decides whether auto is a choice of its own. Without it, auto is
    // labelled like no icon at all.
    EXPECT_EQ(KioskPromoBanner::iconLabelForKey("auto", true), "Auto");
    EXPECT_EQ(KioskPromoBanner::iconLabelForKey("auto"), "Aucune");
    EXPECT_EQ(KioskPromoBanner::iconLabelForKey("none", true), "Aucune");
    EXPECT_EQ(KioskPromoBanner::iconLabelForKey("", true), "Auto");
    // Auto and an empty key are instructions, not icons, so the lookup finds nothing for them.
    EXPECT_FALSE(KioskPromoBanner::resolveIconByKey("auto").has_value());
    EXPECT_FALSE(KioskPromoBanner::resolveIconByKey("").has_value());
    EXPECT_EQ(KioskPromoBanner::resolveIconByKey("diamond")->name, "diamond");
}

TEST(KioskBadgeIconOption, FiftyTwoDistinctOptions)
{
    const auto& options = KioskBadgeIconOption::all();
    // Stops the test on a wrong count, because front and back below must not be called on an empty
    // list.
    ASSERT_EQ(options.size(), 52u);
    EXPECT_EQ(options.front().key, "fire");
    EXPECT_EQ(options.back().key, "diamond");
    // A set keeps one copy of each value, so a size of 52 proves that no key and no icon name
    // occurs twice.
    QSet<QString> keys;
    QSet<QString> icons;
    for (const KioskBadgeIconOption& o : options) {
        EXPECT_FALSE(o.icon.isNull()) << o.key.toStdString();
        keys.insert(o.key);
        icons.insert(o.icon.name);
    }
    EXPECT_EQ(keys.size(), 52);
    EXPECT_EQ(icons.size(), 52); // every option names a different icon
}

TEST(ProductVisualBadge, FromKey)
{
    ASSERT_EQ(ProductVisualBadge::all().size(), 7u);
    // The key is trimmed and compared without regard to case; an unknown or blank key gives no
    // badge rather than a default one.
    const auto halal = ProductVisualBadge::fromKey(" Halal ");
    ASSERT_TRUE(halal.has_value());
    EXPECT_EQ(halal->label, "CERTIFIÉ HALAL");
    EXPECT_EQ(halal->color, 0xFF0D9488u);
    EXPECT_EQ(halal->icon.name, "verified");
    EXPECT_FALSE(ProductVisualBadge::fromKey("vegan").has_value());
    EXPECT_FALSE(ProductVisualBadge::fromKey("  ").has_value());
    EXPECT_EQ(ProductVisualBadge::fromKey("BESTSELLER")->icon.name, "local_fire_department");
    for (const ProductVisualBadge& b : ProductVisualBadge::all())
        EXPECT_FALSE(b.icon.isNull()) << b.key.toStdString();
}
