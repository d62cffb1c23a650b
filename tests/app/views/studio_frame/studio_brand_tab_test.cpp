#include "studio_frame_fixture.h"

#include <QFile>
#include <QLabel>
#include <QSlider>

#include "views/kiosk/widgets/kiosk_brand_logo.h"
#include "views/restaurant/studio/studio_brand_choices.h"
#include "views/restaurant/studio/studio_brand_option_row.h"
#include "views/restaurant/studio/studio_brand_presets.h"
#include "views/restaurant/studio/studio_brand_tab.h"
#include "views/restaurant/studio/studio_look.h"

namespace {

StudioPresetCard* card(QWidget* studio, const QString& id)
{
    // `findChild` gives null when no card has this name, and the tests use the result without a
    // check, so the id has to be one the studio shows.
    return studio->findChild<StudioPresetCard*>(QStringLiteral("studioPreset_") + id);
}

StudioSwatchButton* swatch(QWidget* studio, const char* row, const QString& hex)
{
    // `mid(1)` drops the leading `#`: row `studioPrimarySwatches` with `#10B981` looks for
    // `studioPrimarySwatches_10B981`. Object names compare case-sensitively, so the hex must be
    // spelled as the swatch spells it.
    return studio->findChild<StudioSwatchButton*>(QString::fromLatin1(row) + u'_' + hex.mid(1));
}

bool selected(QPushButton* pill)
{
    // A missing pill counts as not selected, and so does one without the property, since an
    // invalid QVariant converts to false.
    return pill && pill->property("selected").toBool();
}

// Finds a caption by its fixed opening words so that the value after them can be compared. The
// first match wins, and with no match the null string makes the caller's comparison fail.
QString captionStartingWith(QWidget* studio, const QString& start)
{
    for (QLabel* label : studio->findChildren<QLabel*>())
        if (label->text().startsWith(start))
            return label->text();
    return QString();
}

TEST_F(StudioFrameTest, PresetCardsShowTheSelectionAndApplyTheirTheme)
{
    auto studio = open();
    ASSERT_EQ(studio->findChildren<StudioPresetCard*>().size(), 6);
    EXPECT_TRUE(card(studio.get(), QStringLiteral("burger_red_gold"))->isSelected());
    card(studio.get(), QStringLiteral("kavri_emerald"))->click();
    EXPECT_EQ(studio->state().draft().presetId, QStringLiteral("kavri_emerald"));
    EXPECT_TRUE(card(studio.get(), QStringLiteral("kavri_emerald"))->isSelected());
    EXPECT_FALSE(card(studio.get(), QStringLiteral("burger_red_gold"))->isSelected());
    EXPECT_TRUE(swatch(studio.get(), "studioPrimarySwatches", QStringLiteral("#10B981"))->isSelected());
    EXPECT_EQ(captionStartingWith(studio.get(), QStringLiteral("Couleur Principale")), QStringLiteral("Couleur Principale (#10B981)"));

    // A colour picked by hand makes the theme a custom one.
    swatch(studio.get(), "studioPrimarySwatches", QStringLiteral("#2563EB"))->click();
    // Only the primary colour differs from the preset just applied, and that alone is enough to
    // turn the preset id into `custom`. No card stands for that id, so the loop below expects them
    // all unselected.
    EXPECT_EQ(studio->state().draft().primaryColorHex, QStringLiteral("#2563EB"));
    EXPECT_EQ(studio->state().draft().presetId, QStringLiteral("custom"));
    for (StudioPresetCard* c : studio->findChildren<StudioPresetCard*>())
        EXPECT_FALSE(c->isSelected()) << c->preset().id.toStdString();
    swatch(studio.get(), "studioSecondarySwatches", QStringLiteral("#334155"))->click();
    EXPECT_EQ(studio->state().draft().secondaryColorHex, QStringLiteral("#334155"));
    EXPECT_EQ(StudioLook::swatchHexes().size(), 14);
}

TEST_F(StudioFrameTest, SwatchesAndRadiusPillsReadStoredValuesLeniently)
{
    auto studio = open();
    RestaurantVisualIdentity d = studio->state().draft();
    // The stored colour is in lower case while the swatch is named in upper case, so the match has
    // to ignore case. The secondary colour matches none of its swatches, which must leave the
    // whole row unselected instead of falling back to one.
    d.primaryColorHex = QStringLiteral("#16a34a");
    d.secondaryColorHex = QStringLiteral("#123456");
    // `d` is a copy, so edits to it reach the widgets only through `setDraft`.
    studio->state().setDraft(d);
    EXPECT_TRUE(swatch(studio.get(), "studioPrimarySwatches", QStringLiteral("#16A34A"))->isSelected());
    for (StudioSwatchButton* s : studio->findChild<StudioSwatchRow*>(QStringLiteral("studioSecondarySwatches"))->swatches())
        EXPECT_FALSE(s->isSelected());

    // A stored radius need not equal a pill's value: 18 selects 20, 14 selects 12, and 16, midway
    // between 12 and 20, selects 20. The caption keeps the stored number but cuts its fraction, so
    // 12.9 reads 12 where rounding would give 13.
    const struct {
        double radius;
        const char* pill;
        const char* caption;
    } cases[] = { { 18, "20", "18" }, { 16, "20", "16" }, { 14, "12", "14" }, { 24, "26", "24" }, { 12.9, "12", "12" } };
    auto* radius = studio->findChild<StudioOptionRow*>(QStringLiteral("studioCardRadius"));
    for (const auto& c : cases) {
        d.cardBorderRadius = c.radius;
        studio->state().setDraft(d);
        EXPECT_TRUE(selected(radius->pill(QString::fromLatin1(c.pill)))) << c.radius;
        EXPECT_EQ(captionStartingWith(studio.get(), QStringLiteral("Rayon des cartes")),
                  QStringLiteral("Rayon des cartes produits (%1 px)").arg(QString::fromLatin1(c.caption)));
    }
    // The draft still holds 12.9 from the last case, so 26 can only come from this click.
    radius->pill(QStringLiteral("26"))->click();
    EXPECT_EQ(studio->state().draft().cardBorderRadius, 26);
}

TEST_F(StudioFrameTest, LayoutPillsWriteTheirValueAndMoveThePreview)
{
    auto studio = open();
    ASSERT_EQ(studio->state().previewMode(), StudioPreviewMode::catalog);
    studio->findChild<QPushButton*>(QStringLiteral("studioAttractLayout_splitShowcase"))->click();
    EXPECT_EQ(studio->state().draft().attractLayout, QStringLiteral("splitShowcase"));
    EXPECT_EQ(studio->state().previewMode(), StudioPreviewMode::attract);
    // The previous click left the preview on the attract screen, so finding the catalogue
    // afterwards shows that this pill moves it back.
    studio->findChild<QPushButton*>(QStringLiteral("studioMenuLayout_editorialCards"))->click();
    EXPECT_EQ(studio->state().draft().kioskMenuLayout, QStringLiteral("editorialCards"));
    EXPECT_EQ(studio->state().previewMode(), StudioPreviewMode::catalog);
    // Member pointers let one loop check five different fields. `draft().*c.field` reads the field
    // named by the case, since `c.field` binds before `.*`.
    const struct {
        const char* pill;
        QString RestaurantVisualIdentity::*field;
        const char* value;
    } cases[] = {
        { "studioTypography_street", &RestaurantVisualIdentity::typographyStyle, "street" },
        { "studioCtaStyle_outline", &RestaurantVisualIdentity::ctaButtonStyle, "outline" },
        { "studioLogoFrame_circle", &RestaurantVisualIdentity::logoFrameStyle, "circle" },
        { "studioLogoScale_xl", &RestaurantVisualIdentity::logoScale, "xl" },
        { "studioBackgroundStyle_light", &RestaurantVisualIdentity::backgroundStyle, "light" },
    };
    for (const auto& c : cases) {
        auto* pill = studio->findChild<QPushButton*>(QString::fromLatin1(c.pill));
        ASSERT_NE(pill, nullptr) << c.pill;
        pill->click();
        EXPECT_EQ(studio->state().draft().*c.field, QString::fromLatin1(c.value)) << c.pill;
        EXPECT_TRUE(selected(pill)) << c.pill;
    }
    EXPECT_EQ(studio->state().previewMode(), StudioPreviewMode::catalog);
    // The clicks change the draft alone; the stored settings still hold the default layout.
    EXPECT_EQ(settings->visualIdentity().attractLayout, RestaurantVisualIdentity::defaults().attractLayout);
}

TEST_F(StudioFrameTest, TheLogoIsImportedAsACopyAndDeletedFromTheDraftOnly)
{
    QTemporaryDir sources;
    const QString picked = sources.filePath(QStringLiteral("Mon Logo.png"));
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(QColor(0xFFE11D48));
    ASSERT_TRUE(image.save(picked));
    // The picker is registered by address, so it has to stay alive for as long as a click may ask
    // it for a file.
    StudioChosenFile chooser(picked);
    PlatformChannels::instance().registerHost(QString::fromLatin1(PlatformChannelNames::fileSelector), &chooser);

    auto studio = open();
    QPushButton* remove = button(studio.get(), QStringLiteral("studioLogoDelete"));
    // `isHidden` tells whether the button itself was hidden, whereas `isVisible` would also depend
    // on its parents being shown.
    EXPECT_TRUE(remove->isHidden());
    button(studio.get(), QStringLiteral("studioLogoImport"))->click();
    // Kept by value because the path is needed after the draft has dropped it, to look for the
    // file on disk.
    const std::optional<QString> logo = studio->state().draft().logoPath;
    ASSERT_TRUE(logo);
    EXPECT_TRUE(QFileInfo(*logo).fileName().startsWith(QLatin1String("resto_logo_")));
    // The picked file lies in another temporary folder, so a path under `documents` proves that
    // the draft points to the copy and not to the source.
    EXPECT_TRUE(logo->startsWith(documents.path()));
    EXPECT_FALSE(remove->isHidden());
    auto* view = studio->findChild<KioskBrandLogo*>(QStringLiteral("studioLogoView"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->showsPicture());

    remove->click();
    EXPECT_FALSE(studio->state().draft().logoPath.has_value());
    EXPECT_TRUE(remove->isHidden());
    EXPECT_TRUE(QFile::exists(*logo)); // the copy stays on disk
    // Looked up again so that the check doesn't rely on the earlier widget having survived the
    // deletion.
    view = studio->findChild<KioskBrandLogo*>(QStringLiteral("studioLogoView"));
    EXPECT_FALSE(view->showsPicture());

    // A cancelled pick changes nothing.
    StudioChosenFile cancelled { QString() };
    // Takes the place of the first picker, which would otherwise answer with the logo again.
    PlatformChannels::instance().registerHost(QString::fromLatin1(PlatformChannelNames::fileSelector), &cancelled);
    button(studio.get(), QStringLiteral("studioLogoImport"))->click();
    EXPECT_FALSE(studio->state().draft().logoPath.has_value());
}

TEST_F(StudioFrameTest, TheBackgroundPictureShowsItsDarkeningSlider)
{
    QTemporaryDir sources;
    const QString picked = sources.filePath(QStringLiteral("fond.jpg"));
    QImage image(64, 36, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    // The format follows from the file's suffix, and a failed save stops the test here, before a
    // pick could fail for want of a file.
    ASSERT_TRUE(image.save(picked));
    StudioChosenFile chooser(picked);
    PlatformChannels::instance().registerHost(QString::fromLatin1(PlatformChannelNames::fileSelector), &chooser);

    auto studio = open();
    QPushButton* choose = button(studio.get(), QStringLiteral("studioBackgroundChoose"));
    auto* slider = studio->findChild<QSlider*>(QStringLiteral("studioOverlaySlider"));
    EXPECT_EQ(choose->text(), QStringLiteral("Choisir une image / WebP animé"));
    EXPECT_TRUE(slider->isHidden());
    choose->click();
    // An assertion, because the next line dereferences the optional.
    ASSERT_TRUE(studio->state().draft().attractBackgroundImagePath);
    EXPECT_TRUE(QFileInfo(*studio->state().draft().attractBackgroundImagePath).fileName().startsWith(QLatin1String("kiosk_bg_")));
    EXPECT_EQ(studio->state().previewMode(), StudioPreviewMode::attract);
    EXPECT_EQ(choose->text(), QStringLiteral("Remplacer l'image de fond"));
    EXPECT_FALSE(slider->isHidden());
    EXPECT_EQ(captionStartingWith(studio.get(), QStringLiteral("Assombrissement")), QStringLiteral("Assombrissement du fond (45%)"));
    // Position 6 stands for 6 x 0.05 = 0.30. `setValue` emits `valueChanged` just as a drag would,
    // so the draft follows without mouse events.
    slider->setValue(6);
    EXPECT_DOUBLE_EQ(studio->state().draft().attractOverlayOpacity, 0.30);

    button(studio.get(), QStringLiteral("studioBackgroundRemove"))->click();
    EXPECT_FALSE(studio->state().draft().attractBackgroundImagePath.has_value());
    EXPECT_TRUE(slider->isHidden());
    // The same picker answers with the same file. Removing the picture cleared its path but not
    // the opacity, so the slider comes back at 6 and not at the position for 45%.
    choose->click();
    EXPECT_EQ(slider->value(), 6); // the earlier darkening is kept

    RestaurantVisualIdentity d = studio->state().draft();
    // 0.95 lies beyond the slider's range: the slider stops at its maximum and the caption reads
    // 85%. Showing a draft must not write to it, or the value moved by the slider's own
    // `valueChanged` would replace 0.95 with 0.85.
    d.attractOverlayOpacity = 0.95;
    studio->state().setDraft(d);
    EXPECT_EQ(slider->value(), slider->maximum());
    EXPECT_EQ(captionStartingWith(studio.get(), QStringLiteral("Assombrissement")), QStringLiteral("Assombrissement du fond (85%)"));
    EXPECT_DOUBLE_EQ(studio->state().draft().attractOverlayOpacity, 0.95);
}

TEST_F(StudioFrameTest, TheBrandNameSwitchWritesTheDraft)
{
    auto studio = open();
    auto* toggle = studio->findChild<QAbstractButton*>(QStringLiteral("studioShowBrandName"));
    ASSERT_NE(toggle, nullptr);
    // A click toggles, so the switch has to start on for the click below to write false.
    EXPECT_TRUE(toggle->isChecked());
    toggle->click();
    EXPECT_FALSE(studio->state().draft().showBrandNameUnderLogo);
}

} // namespace
