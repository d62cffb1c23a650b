/*
 * Opens the slide editor dialog as a user would and checks both what it holds and what it gives
 * back. Each test builds an Editor, finds widgets by their object name, clicks or types, then
 * reads values() for the working state and result() for the saved slide. result() is empty until a
 * save is accepted, so tests that save assert it before looking inside. Media sizes arrive later
 * through the event loop, so tests that need them first wait on mediaDimensions or
 * pendingProbes(). The last test writes pictures of the dialog in both themes and both formats.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "studio_welcome_fixture.h"
#include "views/restaurant/studio/studio_banner_editor_dialog.h"
#include "views/restaurant/studio/studio_look.h"
#include "views/restaurant/studio/studio_slide_icon_picker.h"

using namespace StudioWelcomeTest;

namespace {

// The editor over a till window, shown without blocking.
struct Editor {
    // Declared first so that it is destroyed last: it is the dialog's parent and must still exist
    // while the dialog is deleted.
    QWidget window;
    // A QPointer turns null when the dialog is deleted, so the destructor cannot delete it a
    // second time.
    QPointer<StudioBannerEditorDialog> dialog;
    RestaurantVisualIdentity identity;

    // With nullopt the dialog edits a new slide. The landscape flag decides whether previewFormat
    // opens as "landscape" or "banner", and an empty product list leaves the product field out
    // altogether.
    explicit Editor(std::optional<KioskPromoBanner> banner, bool landscape = false, QList<Product> products = {},
                    QStringList categories = {QStringLiteral("Burgers"), QStringLiteral("Boissons")})
    {
        // The tests expect this same colour as the gradient start of a slide that stores none.
        identity.primaryColorHex = QStringLiteral("#0D9488");
        window.resize(1280, 800);
        window.show();
        dialog = new StudioBannerEditorDialog(std::move(banner), categories, products, identity, StudioLook::swatchHexes(), landscape, &window);
        dialog->show();
        // Runs the events that show() queued, so a test starts on a dialog that is already on
        // screen.
        QApplication::processEvents();
    }
    // The body of a destructor runs before the members go, so the dialog is deleted while its
    // parent window still lives.
    ~Editor() { delete dialog.data(); }

    // Buttons are the default because they are looked up most. The answer is null when no widget
    // of type W has that name, which the product field test uses to prove the field is absent.
    template <typename W = QPushButton>
    W* find(const QString& name) const
    {
        return dialog->findChild<W*>(name);
    }
    void setTitle(const QString& title) const { find<QLineEdit>(QStringLiteral("banner_title_field"))->setText(title); }
    // click() runs the connected slots before it returns, so result() can be read on the next
    // line.
    void save() const { find(QStringLiteral("banner_editor_save"))->click(); }
};

// Ids run from 1 to count and prices are 10 + id, so the first product is "Plat 1" at 11, the
// amount the product field test looks for.
QList<Product> products(int count)
{
    QList<Product> list;
    for (int i = 1; i <= count; ++i) {
        Product p;
        p.id = i;
        p.label = QStringLiteral("Plat %1").arg(i);
        p.priceTtc = 10 + i;
        list.append(p);
    }
    return list;
}

} // namespace

TEST(StudioBannerEditor, ANewSlideOpensWithTheDefaults)
{
    Editor e(std::nullopt);
    const StudioBannerValues& v = e.dialog->values();
    EXPECT_EQ(e.dialog->windowTitle(), QStringLiteral("Nouveau Slide Diaporama / Vidéo Légère"));
    EXPECT_EQ(v.title, QString());
    EXPECT_EQ(v.badge, QStringLiteral("OFFRE SIGNATURE"));
    EXPECT_EQ(v.startHex, QStringLiteral("#0D9488"));
    EXPECT_EQ(v.endHex, QStringLiteral("#1E293B"));
    EXPECT_EQ(v.mediaPath, std::nullopt);
    EXPECT_EQ(v.mediaType, QStringLiteral("auto"));
    EXPECT_EQ(v.mediaFit, QStringLiteral("cover"));
    EXPECT_EQ(v.mediaAlignment, QStringLiteral("center"));
    EXPECT_EQ(v.badgeIcon, QStringLiteral("auto"));
    EXPECT_EQ(v.priceIcon, QStringLiteral("none"));
    EXPECT_EQ(v.transitionStyle, QStringLiteral("kenBurns"));
    EXPECT_EQ(v.titleAnimation, QStringLiteral("slideUp"));
    EXPECT_EQ(v.durationSeconds, 6);
    EXPECT_DOUBLE_EQ(v.overlayDarkness, 0.48);
    EXPECT_EQ(v.linkedCategory, std::nullopt);
    EXPECT_EQ(v.linkedProductId, std::nullopt);
    EXPECT_EQ(v.previewFormat, QStringLiteral("banner"));
    EXPECT_EQ(e.find<QLabel>(QStringLiteral("banner_overlay_label"))->text(), QStringLiteral("Contraste voile texte (48%)"));
    ASSERT_NE(e.dialog->preview(), nullptr);
    // The preview shows a placeholder while the title is blank, yet values().title stays empty:
    // the placeholder must not leak into the edited values.
    EXPECT_EQ(e.dialog->preview()->activeBanner().title, QStringLiteral("TITRE DU SLIDE"));
    EXPECT_TRUE(e.find(QStringLiteral("slide_duration_6"))->isChecked());
    EXPECT_TRUE(e.find(QStringLiteral("slide_media_fit_cover"))->isChecked());
    EXPECT_TRUE(e.find(QStringLiteral("slide_badge_icon_picker_btn"))->toolTip() == QStringLiteral("Choisir l'icône du badge (Auto)"));
    EXPECT_TRUE(e.find(QStringLiteral("slide_price_icon_picker_btn"))->toolTip() == QStringLiteral("Choisir l'icône prix / formule (Aucune)"));
}

// What an existing slide's stored values open as.
TEST(StudioBannerEditor, AnExistingSlideOpensClampedAndWithDefaultsForEmptyFields)
{
    // The first three fields are what the slide stores; the open ones are what the editor must
    // hold once it has read them.
    struct Case {
        qint64 duration;
        double overlay;
        QString badge;
        int openDuration;
        double openOverlay;
        QString openBadge;
    };
    // Durations are held between 3 and 20 seconds and the overlay between 0 and 0.85: 30 opens as
    // 20, 1 as 3, 0.9 as 0.85 and -0.2 as 0, while 7 and 0.05 pass unchanged. The badge loses its
    // leading emoji and spaces, and an empty one stays empty instead of taking the new slide's
    // default text.
    const Case cases[] = {
        {30, 0.9, QStringLiteral("🔥 Offre duo"), 20, 0.85, QStringLiteral("Offre duo")},
        {1, -0.2, QString(), 3, 0.0, QString()},
        {7, 0.05, QStringLiteral("  Chaud"), 7, 0.05, QStringLiteral("Chaud")},
    };
    for (const Case& c : cases) {
        KioskPromoBanner b = slide(QStringLiteral("x"), QStringLiteral("Titre"));
        b.durationSeconds = c.duration;
        b.overlayDarkness = c.overlay;
        b.badgeText = c.badge;
        // Start, end and transition are emptied so that the editor has to fill them in. The fit
        // keeps a stored value that differs from the default "cover", which shows that defaults do
        // not overwrite what is there.
        b.gradientStartHex.clear();
        b.gradientEndHex.clear();
        b.transitionStyle.clear();
        b.mediaFit = QStringLiteral("contain");
        Editor e(b, true);
        const StudioBannerValues& v = e.dialog->values();
        EXPECT_EQ(v.durationSeconds, c.openDuration);
        EXPECT_DOUBLE_EQ(v.overlayDarkness, c.openOverlay);
        EXPECT_EQ(v.badge, c.openBadge);
        EXPECT_EQ(v.startHex, QStringLiteral("#0D9488"));
        EXPECT_EQ(v.endHex, QStringLiteral("#1E293B"));
        EXPECT_EQ(v.transitionStyle, QStringLiteral("kenBurns"));
        EXPECT_EQ(v.mediaFit, QStringLiteral("contain"));
        EXPECT_EQ(v.previewFormat, QStringLiteral("landscape"));
        EXPECT_EQ(e.dialog->windowTitle(), QStringLiteral("Modifier le Slide Diaporama"));
        // A duration that no pill offers highlights none and is saved as it is.
        bool anyDuration = false;
        // The opened durations 20, 3 and 7 are not among these pills, so no button may be checked
        // in any of the three cases.
        for (int s : {4, 6, 8, 10, 12, 15})
            anyDuration = anyDuration || e.find(QStringLiteral("slide_duration_%1").arg(s))->isChecked();
        EXPECT_EQ(anyDuration, c.openDuration == 6 || c.openDuration == 4);
        e.save();
        ASSERT_TRUE(e.dialog->result());
        // Saving keeps the exact number, for example 7, and does not move it to the nearest pill.
        EXPECT_EQ(e.dialog->result()->durationSeconds, c.openDuration);
    }
}

TEST(StudioBannerEditor, SavingIsRefusedWhileTheTitleIsBlank)
{
    Editor e(std::nullopt);
    // Spaces alone count as a blank title, so the save leaves the dialog open and the result
    // empty.
    e.setTitle(QStringLiteral("   "));
    e.save();
    EXPECT_TRUE(e.dialog->isVisible());
    EXPECT_FALSE(e.dialog->result());
    e.setTitle(QStringLiteral("  Menu Signature  "));
    // The badge is cleaned only in the saved slide: the result holds "Duo" while the field still
    // shows the text as it was typed.
    e.find<QLineEdit>(QStringLiteral("banner_badge_field"))->setText(QStringLiteral("🔥  Duo"));
    e.save();
    EXPECT_FALSE(e.dialog->isVisible());
    ASSERT_TRUE(e.dialog->result());
    EXPECT_EQ(e.dialog->result()->title, QStringLiteral("Menu Signature"));
    EXPECT_EQ(e.dialog->result()->badgeText, QStringLiteral("Duo"));
    EXPECT_EQ(e.find<QLineEdit>(QStringLiteral("banner_badge_field"))->text(), QStringLiteral("🔥  Duo"));
    // A new slide has no id of its own, so saving gives it one with this prefix and makes it
    // active.
    EXPECT_TRUE(e.dialog->result()->id.startsWith(QStringLiteral("banner_")));
    EXPECT_TRUE(e.dialog->result()->isActive);
}

TEST(StudioBannerEditor, AnInactiveSlideComesBackInactiveWithItsId)
{
    // The editor must carry the stored id and the inactive flag through a save, otherwise an edit
    // would turn into a new, active slide.
    KioskPromoBanner b = slide(QStringLiteral("banner_42"), QStringLiteral("Soir"));
    b.isActive = false;
    Editor e(b);
    e.find(QStringLiteral("slide_media_fit_fill"))->click();
    // Alignment buttons are hidden once the picture fills the frame. isVisibleTo asks about the
    // widget relative to the dialog, so the answer does not depend on whether the dialog itself is
    // on screen.
    EXPECT_FALSE(e.find<QWidget>(QStringLiteral("slide_media_align_top"))->isVisibleTo(e.dialog));
    e.save();
    ASSERT_TRUE(e.dialog->result());
    EXPECT_EQ(e.dialog->result()->id, QStringLiteral("banner_42"));
    EXPECT_FALSE(e.dialog->result()->isActive);
    EXPECT_EQ(e.dialog->result()->mediaFit, QStringLiteral("fill"));
    EXPECT_EQ(e.dialog->result()->mediaAlignment, QStringLiteral("center"));
}

TEST(StudioBannerEditor, ASwatchSetsTheStartAndADarkEnd)
{
    KioskPromoBanner b = slide(QStringLiteral("x"), QStringLiteral("T"));
    // This end colour differs from the expected #111827, so the check below proves that the swatch
    // replaced it.
    b.gradientEndHex = QStringLiteral("#ABCDEF");
    Editor e(b);
    const QString hex = StudioLook::swatchHexes().at(2);
    // The object names carry the colour without its leading "#", hence mid(1).
    e.find(QStringLiteral("banner_swatch_") + hex.mid(1))->click();
    EXPECT_EQ(e.dialog->values().startHex, hex);
    EXPECT_EQ(e.dialog->values().endHex, QStringLiteral("#111827"));
    EXPECT_TRUE(e.find(QStringLiteral("banner_swatch_") + hex.mid(1))->isChecked());
}

TEST(StudioBannerEditor, RemovingTheMediaSavesAGradientPoster)
{
    KioskPromoBanner b = slide(QStringLiteral("x"), QStringLiteral("T"));
    b.imagePath = QStringLiteral("assets/kiosk/absent_photo.jpg");
    b.mediaType = QStringLiteral("photo");
    Editor e(b);
    EXPECT_TRUE(e.find(QStringLiteral("banner_remove_media"))->isVisibleTo(e.dialog));
    EXPECT_EQ(e.find(QStringLiteral("banner_import_media"))->text(), QStringLiteral("Remplacer la photo / vidéo"));
    // Removal has to clear the path and also turn the type from "photo" to "gradient", so that the
    // saved slide does not announce a photo it no longer has.
    e.find(QStringLiteral("banner_remove_media"))->click();
    EXPECT_FALSE(e.find(QStringLiteral("banner_remove_media"))->isVisibleTo(e.dialog));
    e.save();
    ASSERT_TRUE(e.dialog->result());
    EXPECT_EQ(e.dialog->result()->imagePath, std::nullopt);
    EXPECT_EQ(e.dialog->result()->mediaType, QStringLiteral("gradient"));
}

TEST(StudioBannerEditor, ImportAnswersSetTheMediaOrShowTheirMessage)
{
    KioskPromoBanner b = slide(QStringLiteral("x"), QStringLiteral("T"));
    b.imagePath = QStringLiteral("assets/kiosk/slide.jpg");
    Editor e(b);
    // Taken before the failed import, so the later check for exactly one more also proves that the
    // failure did not count as a change.
    const int revision = e.dialog->values().previewRevision;
    // The answer is handed over directly, so no file chooser opens. An error keeps the current
    // path and shows its message in red; a success shows it in green.
    e.dialog->applyImportResult(KioskMediaImportResult::error(QStringLiteral("Fichier introuvable sur cet appareil.")));
    EXPECT_EQ(e.dialog->values().mediaPath, QStringLiteral("assets/kiosk/slide.jpg"));
    EXPECT_EQ(e.find<QLabel>(QStringLiteral("banner_editor_media_message"))->text(), QStringLiteral("Fichier introuvable sur cet appareil."));
    EXPECT_TRUE(e.find<QLabel>(QStringLiteral("banner_editor_media_message"))->styleSheet().contains(QStringLiteral("#DC2626")));

    QTemporaryDir dir;
    KioskMediaImportResult imported;
    imported.path = writePicture(dir, QStringLiteral("kiosk_slide.png"), QSize(160, 90));
    imported.message = QStringLiteral("Photo HD importée pour le diaporama.");
    e.dialog->applyImportResult(imported);
    EXPECT_EQ(e.dialog->values().mediaPath, imported.path);
    EXPECT_EQ(e.dialog->values().mediaType, QStringLiteral("photo"));
    EXPECT_EQ(e.dialog->values().previewRevision, revision + 1);
    EXPECT_TRUE(e.find<QLabel>(QStringLiteral("banner_editor_media_message"))->styleSheet().contains(QStringLiteral("#059669")));
    // The size is measured after applyImportResult returns, so it has to be waited for. 160 × 90
    // reduces to 16:9, which gives the landscape label below.
    KAVRI_WAIT_TRUE(e.dialog->values().mediaDimensions.has_value(), 5000);
    EXPECT_EQ(e.dialog->values().mediaDimensions->width, 160);
    EXPECT_EQ(e.find<QLabel>(QStringLiteral("banner_current_file"))->text().contains(QStringLiteral("Fichier actuel : 160 × 90 px (Paysage 16:9)")), true);

    // A cancelled pick changes nothing more.
    e.dialog->applyImportResult(KioskMediaImportResult());
    EXPECT_EQ(e.dialog->values().mediaPath, imported.path);
}

// A measurement that answers after the media changed must not stick to the new media.
TEST(StudioBannerEditor, AProbeAnswerIsDroppedWhenThePathChangedMeanwhile)
{
    QTemporaryDir dir;
    KioskPromoBanner b = slide(QStringLiteral("x"), QStringLiteral("T"));
    b.imagePath = writePicture(dir, QStringLiteral("a.png"), QSize(108, 192));
    {
        // First shows that this file can be measured: 108 × 192 reduces to 9:16. The missing size
        // further down is then due to the dropped answer and not to an unreadable picture.
        Editor e(b);
        KAVRI_WAIT_TRUE(e.dialog->pendingProbes() == 0, 5000);
        ASSERT_TRUE(e.dialog->values().mediaDimensions);
        EXPECT_EQ(e.dialog->values().mediaDimensions->orientationLabel(), QStringLiteral("Portrait 9:16"));
    }
    // The answer reaches the dialog through the event loop: nothing is delivered before the
    // media is removed.
    QWidget window;
    // Built without Editor on purpose, because its constructor runs the event loop and could
    // deliver the answer before removeMedia(). The dialog is declared after its parent window, so
    // it is destroyed first and the window does not delete it.
    StudioBannerEditorDialog dialog(b, {}, {}, RestaurantVisualIdentity(), StudioLook::swatchHexes(), false, &window);
    ASSERT_EQ(dialog.pendingProbes(), 1);
    dialog.removeMedia();
    // A dropped answer still lowers the pending count, so this wait ends although no size is
    // stored.
    KAVRI_WAIT_TRUE(dialog.pendingProbes() == 0, 5000);
    EXPECT_FALSE(dialog.values().mediaDimensions);
    EXPECT_FALSE(dialog.findChild<QLabel*>(QStringLiteral("banner_editor_size_chip"))->isVisibleTo(&dialog));
}

TEST(StudioBannerEditor, TheProductFieldListsAtMostEightyProducts)
{
    {
        Editor e(std::nullopt);
        EXPECT_EQ(e.find<QComboBox>(QStringLiteral("banner_product_field")), nullptr);
    }
    KioskPromoBanner b = slide(QStringLiteral("x"), QStringLiteral("T"));
    b.linkedProductId = 150; // not among the listed ones: kept unless changed
    b.linkedCategory = QStringLiteral("Boissons");
    Editor e(b, false, products(200));
    auto* field = e.find<QComboBox>(QStringLiteral("banner_product_field"));
    ASSERT_NE(field, nullptr);
    // Eighty products plus the leading "no product" entry make 81, although 200 were given.
    EXPECT_EQ(field->count(), 81);
    // Product 150 lies beyond the eighty listed, so the field falls back to the first entry.
    // Saving must still return 150, which means the untouched field is not read back as "no
    // product".
    EXPECT_EQ(field->currentIndex(), 0);
    EXPECT_EQ(field->itemText(0), QStringLiteral("Aucun article direct"));
    EXPECT_EQ(field->itemText(1), QStringLiteral("Plat 1 (") + AppTheme::formatCurrency(11) + QStringLiteral(")"));
    // Only the end is compared, as the entry may carry something in front of the category name.
    EXPECT_TRUE(e.find<QComboBox>(QStringLiteral("banner_category_field"))->currentText().endsWith(QStringLiteral("Boissons")));
    e.save();
    ASSERT_TRUE(e.dialog->result());
    EXPECT_EQ(e.dialog->result()->linkedProductId, 150);
    EXPECT_EQ(e.dialog->result()->linkedCategory, QStringLiteral("Boissons"));
}

TEST(StudioBannerEditor, IconButtonsOpenThePickerAndStoreItsKey)
{
    Editor e(std::nullopt);
    bool seen = false;
    // The handler is set up before the click because seen is checked as soon as click() returns:
    // the picker has to open, be answered and close within that call.
    whenModal<StudioSlideIconPicker>(
        [](StudioSlideIconPicker* p) {
            EXPECT_EQ(p->windowTitle(), QStringLiteral("Icône du badge promo"));
            EXPECT_NE(p->findChild<QPushButton*>(QStringLiteral("icon_picker_option_auto")), nullptr);
            p->findChild<QPushButton*>(QStringLiteral("icon_picker_option_pizza"))->click();
        },
        &seen);
    e.find(QStringLiteral("slide_badge_icon_picker_btn"))->click();
    ASSERT_TRUE(seen);
    EXPECT_EQ(e.dialog->values().badgeIcon, QStringLiteral("pizza"));
    EXPECT_EQ(e.find(QStringLiteral("slide_badge_icon_picker_btn"))->toolTip(), QStringLiteral("Choisir l'icône du badge (Pizza)"));

    // Reset so that the second picker cannot pass on the flag left by the first.
    seen = false;
    whenModal<StudioSlideIconPicker>(
        [](StudioSlideIconPicker* p) {
            EXPECT_EQ(p->windowTitle(), QStringLiteral("Icône mention prix / formule"));
            // The price icon has no automatic choice, and leaving through the done button keeps
            // the key it had.
            EXPECT_EQ(p->findChild<QPushButton*>(QStringLiteral("icon_picker_option_auto")), nullptr);
            p->findChild<QPushButton*>(QStringLiteral("icon_picker_done"))->click();
        },
        &seen);
    e.find(QStringLiteral("slide_price_icon_picker_btn"))->click();
    ASSERT_TRUE(seen);
    EXPECT_EQ(e.dialog->values().priceIcon, QStringLiteral("none"));

    // The quick buttons set the key directly, without going through the picker.
    e.find(QStringLiteral("quick_badge_icon_coffee"))->click();
    EXPECT_EQ(e.dialog->values().badgeIcon, QStringLiteral("coffee"));
    EXPECT_TRUE(e.find(QStringLiteral("quick_badge_icon_coffee"))->isChecked());
}

TEST(StudioBannerEditor, TransitionsRestartThePreviewAndCancelGivesNothing)
{
    Editor e(std::nullopt);
    // The QPointer tells whether the player was kept or replaced: a new duration leaves the same
    // one running, while a new transition raises previewRevision from 0 to 1 and deletes it.
    QPointer<KioskDiaporamaPlayer> first = e.dialog->preview();
    e.find(QStringLiteral("slide_duration_10"))->click();
    EXPECT_EQ(e.dialog->preview(), first.data());
    e.find(QStringLiteral("slide_transition_fade"))->click();
    EXPECT_EQ(e.dialog->values().transitionStyle, QStringLiteral("fade"));
    EXPECT_EQ(e.dialog->values().previewRevision, 1);
    EXPECT_TRUE(first.isNull());
    // A valid title is typed so that the empty result can only come from cancelling, not from the
    // blank title check.
    e.setTitle(QStringLiteral("Pas gardé"));
    e.find(QStringLiteral("banner_editor_cancel"))->click();
    EXPECT_FALSE(e.dialog->isVisible());
    EXPECT_FALSE(e.dialog->result());
}

TEST(StudioBannerEditor, Pictures)
{
    // Local media are shown only from the application's slide folder, so the picture is written
    // there, and it must outlive the editors that show it.
    SlidePicture picture(QSize(1920, 1080));
    for (const bool dark : {false, true}) {
        // The theme belongs to the whole application and is installed before the dialog is built.
        AppTheme::install(dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        for (const bool landscape : {false, true}) {
            KioskPromoBanner b = KioskPromoBanner::builtIns().front();
            b.imagePath = picture.path;
            b.priceText = QStringLiteral("79 DH");
            Editor e(b, landscape, products(3));
            KAVRI_WAIT_TRUE(e.dialog->pendingProbes() == 0, 5000);
            // Ends any running animation so that the saved picture does not depend on timing.
            e.dialog->preview()->finishTransitions();
            // Much taller than the opening size, so that more of the form fits into one picture.
            e.dialog->resize(e.dialog->width(), 2200);
            const QString name = QStringLiteral("studio_banner_editor_%1_%2").arg(landscape ? "landscape" : "banner", dark ? "dark" : "light");
            savePicture(e.dialog, name);
        }
    }
    // Puts the light theme back for the tests that run after this one.
    AppTheme::install(AppTheme::lightTheme());
}
