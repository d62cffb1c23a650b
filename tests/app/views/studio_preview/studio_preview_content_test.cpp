/*
 * Checks the functions that decide what the studio's preview shows, without drawing it: live
 * texts, dishes, badges, categories and the cart figure. They take a state or an identity together
 * with plain lists, so no panel is opened here. The common pattern is that the venue's own data
 * comes first and the preset's samples or default texts stand in where it is missing or too short.
 */
#include "studio_preview_fixture.h"

#include "views/restaurant/studio/studio_preview_content.h"

namespace {

using namespace StudioPreviewContent;

// Without an image argument the product has no image path, which differs from a path that is set
// but points to a built-in placeholder.
Product dishProduct(qint64 id, const QString& label, double price, const QString& category,
                    const std::optional<QString>& image = std::nullopt)
{
    Product p;
    p.id = id;
    p.label = label;
    p.priceTtc = price;
    p.category = category;
    p.imagePath = image;
    return p;
}

} // namespace

TEST_F(StudioPreviewTest, LiveTextsAreTrimmedUpperCasedAndFallBackWhenBlank)
{
    // Blank means empty or just spaces, and then the default text is shown. Titles and the button
    // are upper-cased, accents included, so "à emporter" becomes "À EMPORTER"; the slogan and the
    // ticker keep their case.
    const struct {
        StudioText field;
        QString typed;
        QString shown;
    } cases[] = {
        {StudioText::brandName, QStringLiteral("   "), QStringLiteral("MAISON KAVRI")},
        {StudioText::brandName, QStringLiteral("  le Comptoir "), QStringLiteral("LE COMPTOIR")},
        {StudioText::welcomeHeadline, QString(), QStringLiteral("BIENVENUE")},
        {StudioText::ctaButton, QStringLiteral(" "), QStringLiteral("TOUCHER POUR COMMANDER")},
        {StudioText::ctaButton, QStringLiteral("commander ici"), QStringLiteral("COMMANDER ICI")},
        {StudioText::dineInTitle, QString(), QStringLiteral("SUR PLACE")},
        {StudioText::takeawayTitle, QStringLiteral("à emporter"), QStringLiteral("À EMPORTER")},
        {StudioText::brandSlogan, QString(), QStringLiteral("Commandez en quelques touches et retirez au comptoir")},
        {StudioText::brandSlogan, QStringLiteral(" Vite et bon "), QStringLiteral("Vite et bon")},
        {StudioText::tvTicker, QString(),
         QStringLiteral("Bienvenue • Présentez votre ticket au comptoir dès affichage de votre numéro.")},
        {StudioText::tvTicker, QStringLiteral("Merci de patienter"), QStringLiteral("Merci de patienter")},
    };
    for (const auto& c : cases) {
        // The cases share one state, but each sets its field anew before reading it, so the row
        // before has no effect.
        state->setText(c.field, c.typed);
        EXPECT_EQ(liveText(*state, c.field), c.shown) << c.typed.toStdString();
        // The field itself keeps what was typed.
        EXPECT_EQ(state->text(c.field), c.typed);
    }
}

TEST_F(StudioPreviewTest, EmptyCatalogueShowsThePresetsSamplesCategoriesAndCartFigure)
{
    RestaurantVisualIdentity identity = RestaurantVisualIdentity::defaults();
    identity.presetId = QStringLiteral("steakhouse_gold");
    // With no products, the four places are filled by the samples of the chosen preset.
    const QList<StudioPreviewDish> dishes = resolveDishes(identity, {});
    ASSERT_EQ(dishes.size(), 4);
    EXPECT_EQ(dishes.at(0).name, QStringLiteral("Entrecôte Maturée 300g"));
    EXPECT_EQ(dishes.at(3).name, QStringLiteral("Fondant Chocolat 70%"));
    const QStringList badges = {QStringLiteral("SIGNATURE"), QStringLiteral("POPULAIRE"), QStringLiteral("FAIT MAISON"),
                                QStringLiteral("NOUVEAU")};
    // Badge colours in the same order as the badge names above, compared with their alpha byte, so
    // they must be fully opaque.
    const QRgb colours[] = {0xFFD97706, 0xFFDC2626, 0xFF059669, 0xFF2563EB};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(dishes.at(i).badge, badges.at(i));
        EXPECT_EQ(dishes.at(i).badgeColor.rgba(), colours[i]);
        EXPECT_FALSE(dishes.at(i).imagePath.has_value());
    }
    // The figure counts the first two dishes and adds up their prices, 280 for this preset.
    EXPECT_EQ(cartFigure(dishes), QStringLiteral("2 articles • ") + AppTheme::formatCurrency(280));
    EXPECT_EQ(categories(identity, {}), (QStringList{QStringLiteral("Grillades"), QStringLiteral("Burgers"),
                                                     QStringLiteral("Garnitures"), QStringLiteral("Desserts"),
                                                     QStringLiteral("Boissons")}));

    // Every other preset id, blanks included, takes the burger row.
    for (const QString& other : {QStringLiteral("custom"), QStringLiteral("smash_burger"), QString(), QStringLiteral(" pizza_italia")}) {
        // The id is compared as it stands: " pizza_italia" with its leading space is not
        // recognised and gets the burger samples too.
        identity.presetId = other;
        EXPECT_EQ(resolveDishes(identity, {}).at(0).name, QStringLiteral("Double Smash Signature")) << other.toStdString();
        EXPECT_EQ(categories(identity, {}).first(), QStringLiteral("Burgers"));
    }
}

TEST_F(StudioPreviewTest, ProductsComeFirstWithTheirBadgesAndSamplesFillTheRest)
{
    RestaurantVisualIdentity identity = RestaurantVisualIdentity::defaults();
    identity.presetId = QStringLiteral("pizza_italia");
    // Badge ids are matched without regard to case or outer spaces, so this one gives SIGNATURE.
    identity.productBadges.insert(11, QStringLiteral("  CHEF "));
    // An unknown badge id is not an error: the dish gets an empty badge and a fully transparent
    // colour.
    identity.productBadges.insert(12, QStringLiteral("not-a-badge"));
    const QList<Product> two = {dishProduct(11, QStringLiteral("Calzone"), 61.5, QStringLiteral("Pizzas")),
                                dishProduct(12, QStringLiteral("Lasagne"), 48, QStringLiteral("Pasta"),
                                            QStringLiteral("assets/images/products/lasagne.png"))};
    // Two products take places 0 and 1 in their given order, and the preset's samples fill places
    // 2 and 3.
    const QList<StudioPreviewDish> dishes = resolveDishes(identity, two);
    ASSERT_EQ(dishes.size(), 4);
    EXPECT_EQ(dishes.at(0).name, QStringLiteral("Calzone"));
    EXPECT_EQ(dishes.at(0).badge, QStringLiteral("SIGNATURE"));
    EXPECT_EQ(dishes.at(0).badgeColor.rgba(), 0xFFD97706u);
    EXPECT_TRUE(dishes.at(1).badge.isEmpty());
    EXPECT_EQ(dishes.at(1).badgeColor.alpha(), 0);
    // A built-in placeholder path draws the artwork placeholder.
    EXPECT_FALSE(dishes.at(1).imagePath.has_value());
    EXPECT_EQ(dishes.at(2).name, QStringLiteral("Focaccia Romarin & Huile"));
    EXPECT_EQ(dishes.at(3).name, QStringLiteral("Tiramisu Classico"));
    // Both dishes counted are real products here: 61.5 + 48 = 109.5.
    EXPECT_EQ(cartFigure(dishes), QStringLiteral("2 articles • ") + AppTheme::formatCurrency(109.5));

    QList<Product> six;
    for (int i = 0; i < 6; ++i)
        six << dishProduct(20 + i, QStringLiteral("Plat %1").arg(i), 10 + i, QStringLiteral("Plats"),
                           QStringLiteral("/photos/plat%1.jpg").arg(i));
    // More than four products are cut to the first four, so "Plat 4" and "Plat 5" are left out and
    // no sample is used.
    const QList<StudioPreviewDish> firstFour = resolveDishes(identity, six);
    ASSERT_EQ(firstFour.size(), 4);
    EXPECT_EQ(firstFour.at(3).name, QStringLiteral("Plat 3"));
    // A path outside the built-in images is kept, unlike that of the lasagne above.
    EXPECT_EQ(firstFour.at(0).imagePath, QStringLiteral("/photos/plat0.jpg"));
    // Prices run from 10 upwards, so the first two give 10 + 11 = 21, even with four dishes shown.
    EXPECT_EQ(cartFigure(firstFour), QStringLiteral("2 articles • ") + AppTheme::formatCurrency(21));
}

TEST_F(StudioPreviewTest, VenueCategoriesReplaceTheDefaultsFromFourNames)
{
    RestaurantVisualIdentity identity = RestaurantVisualIdentity::defaults();
    identity.presetId = QStringLiteral("kavri_emerald");
    // Three names are one too few, so the preset's own categories are shown and the venue's are
    // not mixed in.
    const QStringList three = {QStringLiteral("Tous"), QStringLiteral("Bols"), QStringLiteral("Jus")};
    EXPECT_EQ(categories(identity, three).first(), QStringLiteral("Poke Bowls"));
    const QStringList six = three + QStringList{QStringLiteral("Thés"), QStringLiteral("Soupes"), QStringLiteral("Extras")};
    // Four names are enough to replace the defaults, and the list is not padded to five.
    EXPECT_EQ(categories(identity, six.mid(0, 4)), six.mid(0, 4));
    // At most five are shown: of the six, "Extras" is dropped.
    EXPECT_EQ(categories(identity, six), six.mid(0, 5));
}
