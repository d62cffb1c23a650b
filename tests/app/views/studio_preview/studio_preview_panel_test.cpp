/*
 * Tests the preview panel as a user sees it: the selectors, the device they choose and the pixels
 * that are drawn. A click on a segment or a change to the draft goes into the studio state, and
 * the canvas follows that state. Checks on drawing grab the canvas and compare images or count
 * pixels of a known colour. The picture tests first let segment animations and slide transitions
 * finish, so that no frame is caught half way.
 */
#include "studio_preview_fixture.h"

#include <QFileInfo>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "providers/catalog_provider.h"
#include "views/kiosk/widgets/kiosk_diaporama_player.h"
#include "views/restaurant/studio/studio_preview_segment.h"
#include "views/widgets/product_image_widget_source.h"

namespace {

// Finds a segment by its visible text, so a changed label breaks these tests. Gives null when no
// segment has that text.
StudioPreviewSegment* segment(QWidget* panel, const QString& label)
{
    for (auto* s : panel->findChildren<StudioPreviewSegment*>())
        if (s->text() == label)
            return s;
    return nullptr;
}

QString frameLabel(QWidget* panel)
{
    return panel->findChild<QLabel*>(QStringLiteral("studioPreviewFrameLabel"))->text();
}

} // namespace

TEST_F(StudioPreviewTest, ModeSelectorChoosesTheDeviceLabelAndOrientationSwitch)
{
    showPanel();
    StudioPreviewCanvas* canvas = panel->canvas();
    QWidget* orientation = panel->findChild<QWidget*>(QStringLiteral("studioPreviewOrientation"));
    // A studio opened on the brand tab.
    EXPECT_TRUE(segment(panel, QStringLiteral("Catalogue Menu"))->isCurrent());
    EXPECT_EQ(frameLabel(panel), QStringLiteral("Borne 9:16 Totem"));
    EXPECT_EQ(canvas->device(), StudioPreviewCanvas::Device::catalogKiosk);
    // The canvas draws at a fixed logical size per device and orientation: 310 by 556 upright, 464
    // by 274 in landscape.
    EXPECT_EQ(canvas->logicalSize(), QSizeF(310, 556));

    QTest::mouseClick(segment(panel, QStringLiteral("16:9 Paysage")), Qt::LeftButton);
    // The choice is kept in the studio state and not in the button, which lets it outlast the
    // change to TV below.
    EXPECT_TRUE(state->landscapePreview());
    EXPECT_EQ(frameLabel(panel), QStringLiteral("Borne 16:9 Paysage"));
    EXPECT_EQ(canvas->logicalSize(), QSizeF(464, 274));

    QTest::mouseClick(segment(panel, QStringLiteral("Écran TV")), Qt::LeftButton);
    EXPECT_EQ(state->previewMode(), StudioPreviewMode::tv);
    EXPECT_EQ(canvas->device(), StudioPreviewCanvas::Device::monitor);
    EXPECT_EQ(frameLabel(panel), QStringLiteral("Ratio 16:9 TV"));
    // The TV has a single ratio, so the orientation selector is hidden in this mode.
    EXPECT_TRUE(orientation->isHidden());

    QTest::mouseClick(segment(panel, QStringLiteral("Accueil Borne")), Qt::LeftButton);
    EXPECT_EQ(canvas->device(), StudioPreviewCanvas::Device::attractKiosk);
    EXPECT_FALSE(orientation->isHidden());
    // The orientation chosen before comes back with the selector.
    EXPECT_TRUE(segment(panel, QStringLiteral("16:9 Paysage"))->isCurrent());
    EXPECT_EQ(frameLabel(panel), QStringLiteral("Borne 16:9 Paysage"));

    // The keyboard reaches the segments too.
    StudioPreviewSegment* totem = segment(panel, QStringLiteral("9:16 Totem"));
    // Return is sent to the segment that has the focus and must act like a click.
    totem->setFocus();
    QTest::keyClick(totem, Qt::Key_Return);
    EXPECT_FALSE(state->landscapePreview());

    // The device follows the studio state whoever sets it; a tab settling on the brand tab keeps it.
    state->tabSettled(3);
    // Settling on tab 3 moves the preview to the TV monitor without a click on the selector.
    EXPECT_EQ(canvas->device(), StudioPreviewCanvas::Device::monitor);
    state->tabSettled(0);
    // Settling on tab 0 does not choose a device, so the monitor from the step before stays.
    EXPECT_EQ(canvas->device(), StudioPreviewCanvas::Device::monitor);
}

TEST_F(StudioPreviewTest, TheDrawingFollowsTypingAtOnce)
{
    showPanel();
    const QImage before = panel->canvas()->grab().toImage();
    state->setText(StudioText::brandName, QStringLiteral("Chez Nour"));
    // grab() renders the canvas itself, so the new text must show without any wait between typing
    // and drawing.
    const QImage typed = panel->canvas()->grab().toImage();
    EXPECT_NE(before, typed);
    state->setText(StudioText::dineInTitle, QStringLiteral("ICI"));
    EXPECT_NE(typed, panel->canvas()->grab().toImage());
}

TEST_F(StudioPreviewTest, MalformedBrandColoursFallBackToTheDefaultRedAndAmber)
{
    showPanel();
    // Starts with valid colours, to prove that they are really drawn and to get a pixel count for
    // comparison.
    change([](RestaurantVisualIdentity& id) {
        id.primaryColorHex = QStringLiteral("#7C3AED");
        id.secondaryColorHex = QStringLiteral("#059669");
        id.backgroundStyle = QStringLiteral("dark");
    });
    const int validPrimary = pixelsOf(0xFF7C3AED);
    EXPECT_GT(validPrimary, 200);
    change([](RestaurantVisualIdentity& id) {
        // One value is no colour code at all and the other has too few digits; both must be
        // handled as malformed.
        id.primaryColorHex = QStringLiteral("rouge");
        id.secondaryColorHex = QStringLiteral("#12");
    });
    EXPECT_EQ(pixelsOf(0xFF7C3AED), 0);
    // The default red takes over the surfaces of the lost colour. Half the earlier count is asked
    // for and not the same number, which leaves room for differences at blended edges.
    EXPECT_GT(pixelsOf(0xFFE11D48), validPrimary / 2);
    // The prices of a dark style are drawn in the secondary colour.
    EXPECT_GT(pixelsOf(0xFFF59E0B), 20);
}

TEST_F(StudioPreviewTest, WithAnEmptyCatalogueHolderTheStudiosOwnProductsAreShown)
{
    stored(501, QStringLiteral("Tajine Poulet"), 72, 10);
    showPanel();
    // The catalogue holder stays empty throughout, so the products seen after loadCatalog() can
    // come from nowhere but the studio state.
    EXPECT_TRUE(holders->catalog().products().isEmpty());
    EXPECT_TRUE(panel->canvas()->previewProducts().isEmpty());
    loadCatalog();
    ASSERT_FALSE(state->products().isEmpty());
    // The preview has four places, so it shows four products or as many as there are.
    EXPECT_EQ(panel->canvas()->previewProducts().size(), std::min<qsizetype>(4, state->products().size()));
    EXPECT_EQ(panel->canvas()->previewProducts().first().id, state->products().first().id);
}

TEST_F(StudioPreviewTest, PicturesOfTheThreeMockUps)
{
    for (const bool dark : {true, false}) {
        for (const QString& preset : {QStringLiteral("burger_red_gold"), QStringLiteral("coffee_bakery_light")}) {
            // Assigning a new window destroys the old one together with its panel. The holders
            // must be provided on the new window before showPanel() builds a panel in it. The
            // studio state is shared by all rounds.
            window = std::make_unique<QWidget>();
            holders->provideOn(window.get());
            showPanel(dark);
            usePreset(preset);
            const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
            for (const StudioPreviewMode mode : {StudioPreviewMode::attract, StudioPreviewMode::catalog, StudioPreviewMode::tv}) {
                for (const bool landscape : {false, true}) {
                    // The TV has no landscape variant, which leaves five pictures per preset and
                    // theme, twenty in all.
                    if (mode == StudioPreviewMode::tv && landscape)
                        continue;
                    state->setPreviewMode(mode);
                    state->setLandscapePreview(landscape);
                    TestSupport::settleLayouts();
                    const auto segments = panel->findChildren<StudioPreviewSegment*>();
                    KAVRI_WAIT_TRUE(std::none_of(segments.begin(), segments.end(), [](auto* s) { return s->isEasing(); }), 3000);
                    // The player can be null, as not every mock-up has a slideshow. Where there is
                    // one, its transition is ended at once so that the picture is repeatable.
                    if (KioskDiaporamaPlayer* player = panel->canvas()->player())
                        player->finishTransitions();
                    const QString modeName = mode == StudioPreviewMode::attract ? QStringLiteral("attract")
                        : mode == StudioPreviewMode::catalog                     ? QStringLiteral("catalog")
                                                                                 : QStringLiteral("tv");
                    picture(panel, QStringLiteral("studio_preview_%1_%2_%3_%4")
                                       .arg(modeName, landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"),
                                            preset, theme));
                }
            }
        }
    }
}

TEST_F(StudioPreviewTest, PicturesOfTheOtherLayouts)
{
    showPanel();
    // An empty attract or menu layout means "leave as it is", so values carry over from row to
    // row: the three catalogue rows still have the cinemaFullscreen attract layout. The carousel
    // flag is set by each row.
    const struct {
        const char* name;
        StudioPreviewMode mode;
        bool landscape;
        QString attract;
        QString menu;
        bool carousel;
    } cases[] = {
        {"split_portrait", StudioPreviewMode::attract, false, QStringLiteral("splitShowcase"), QString(), true},
        {"split_landscape", StudioPreviewMode::attract, true, QStringLiteral("splitShowcase"), QString(), false},
        {"minimal_portrait", StudioPreviewMode::attract, false, QStringLiteral("minimalLuxury"), QString(), true},
        {"minimal_landscape_no_slides", StudioPreviewMode::attract, true, QStringLiteral("minimalLuxury"), QString(), false},
        {"cinema_no_slides", StudioPreviewMode::attract, false, QStringLiteral("cinemaFullscreen"), QString(), false},
        {"top_tabs_landscape", StudioPreviewMode::catalog, true, QString(), QStringLiteral("topTabsCinema"), true},
        {"editorial_portrait", StudioPreviewMode::catalog, false, QString(), QStringLiteral("editorialCards"), true},
        {"editorial_landscape", StudioPreviewMode::catalog, true, QString(), QStringLiteral("editorialCards"), true},
    };
    for (const auto& c : cases) {
        change([&](RestaurantVisualIdentity& id) {
            if (!c.attract.isEmpty())
                id.attractLayout = c.attract;
            if (!c.menu.isEmpty())
                id.kioskMenuLayout = c.menu;
            id.showAttractCarousel = c.carousel;
        });
        state->setPreviewMode(c.mode);
        state->setLandscapePreview(c.landscape);
        TestSupport::settleLayouts();
        const auto segments = panel->findChildren<StudioPreviewSegment*>();
        KAVRI_WAIT_TRUE(std::none_of(segments.begin(), segments.end(), [](auto* s) { return s->isEasing(); }), 3000);
        if (KioskDiaporamaPlayer* player = panel->canvas()->player())
            player->finishTransitions();
        // Pictures the canvas alone, without the panel's selectors around it.
        picture(panel->canvas(), QStringLiteral("studio_preview_layout_%1").arg(QLatin1String(c.name)));
    }
}

// Draws a plain white picture behind the welcome screen, so that the strength of the dark layer
// can be read from the resulting grey.
TEST_F(StudioPreviewTest, WelcomeBackgroundIsDarkenedAtMostToTheCapAndBlankPathsShowThePlainScreen)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("fond.png"));
    QImage white(64, 64, QImage::Format_RGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(white.save(path));
    ProductImageSource& pictures = ProductImageSource::instance();
    const QStringList folders = pictures.imagesFolders();
    // The temporary folder is added to the ones already listed. Its canonical path is used because
    // a temporary folder may be reached through a symbolic link.
    pictures.setImagesFolders(folders + QStringList{QFileInfo(folder.path()).canonicalFilePath()});
    // The picture source is shared by the whole process, so the folder list is put back even when
    // an assertion ends the test early.
    const auto restore = qScopeGuard([&] { pictures.setImagesFolders(folders); });
    showPanel();
    state->setPreviewMode(StudioPreviewMode::attract);
    auto greyPixels = [this] {
        TestSupport::settleLayouts();
        const QImage image = panel->canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // White under a 0.85 black layer keeps 255 × 0.15 = 38.25, so each channel should
                // be near 38; 36 to 40 is accepted to allow for rounding.
                count += std::abs(c.red() - 38) <= 2 && std::abs(c.green() - 38) <= 2 && std::abs(c.blue() - 38) <= 2;
            }
        return count;
    };
    change([&](RestaurantVisualIdentity& id) {
        id.attractLayout = QStringLiteral("minimalLuxury");
        id.showAttractCarousel = false;
        id.backgroundStyle = QStringLiteral("warm_dark");
        id.attractBackgroundImagePath = path;
        // Above the cap on purpose. Taken literally, 1.2 would cover the picture completely and
        // give black instead of grey.
        id.attractOverlayOpacity = 1.2;
    });
    // White under a black layer of 0.85.
    KAVRI_WAIT_TRUE(greyPixels() > 20000, 5000);
    change([](RestaurantVisualIdentity& id) { id.attractBackgroundImagePath = QStringLiteral("   "); });
    EXPECT_LT(greyPixels(), 200); // anti-aliased edges only
    // With a path of nothing but spaces, the plain warm_dark background colour fills the screen
    // again.
    EXPECT_GT(pixelsOf(0xFF120F0E), 20000);
}
