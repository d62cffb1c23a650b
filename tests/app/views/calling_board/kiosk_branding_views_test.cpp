/*
 * Builds the kiosk's slideshow, animated title, brand logo and media surface directly, drives them
 * with synthetic input and reads back their state. The fixture points the process-wide image
 * source at a temporary folder, so a picture written by a test can be loaded while one elsewhere
 * is refused. Slideshow tests show the player and drain events before reading its timer, since no
 * advance is armed earlier. Slides are advanced and transitions ended by explicit calls; only the
 * logo's long press waits on a real timer. Grabs written to the output folder are for looking at
 * and are not compared with a reference.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "test_support.h"
#include "views/kiosk/widgets/kiosk_brand_logo.h"
#include "views/kiosk/widgets/kiosk_diaporama_player.h"
#include "views/kiosk/widgets/kiosk_gradient_poster.h"
#include "views/kiosk/widgets/kiosk_media_surface.h"
#include "views/kiosk/widgets/kiosk_motion_title.h"
#include "views/widgets/product_image_widget_source.h"

namespace {

// The duration is stored as given, so values such as 1 or 45 reach the player and its own limits
// are what gets tested. No image path is set here; a test about pictures fills it in.
KioskPromoBanner banner(const QString& id, qint64 seconds, const QString& fit = QStringLiteral("cover"))
{
    KioskPromoBanner b;
    b.id = id;
    b.title = QStringLiteral("Menu ") + id;
    b.subtitle = QStringLiteral("Frites et boisson");
    b.badgeText = QStringLiteral("OFFRE");
    b.priceText = QStringLiteral("9,90 €");
    b.durationSeconds = seconds;
    b.mediaFit = fit;
    return b;
}

// Several passes, because handling one event (a show, say) can post others such as layout and
// paint. It does not wait for timers that are not yet due, so an advance armed for seconds ahead
// is still pending afterwards.
void drain()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Local pictures are read only from the images folders: the test's own folder for its run.
class BrandingViewsTest : public ::testing::Test {
protected:
    // Each test gets a new fixture and so a new folder, deleted with the fixture. TearDown runs
    // before that, so the image source stops naming the folder before it disappears.
    QTemporaryDir folder;
    QStringList previousFolders;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Read before the replacement: the source is a singleton that outlives the test, and
        // TearDown must put back what other tests had.
        previousFolders = ProductImageSource::instance().imagesFolders();
        ProductImageSource::instance().setImagesFolders({folder.path()});
    }
    void TearDown() override { ProductImageSource::instance().setImagesFolders(previousFolders); }

    // Writes a plain one-colour picture into the allowed folder. Qt picks the file format from the
    // extension, so the name must carry one.
    QString picture(const QString& name, QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = folder.filePath(name);
        // ASSERT_TRUE cannot be used in a function that returns a value. A failed save is recorded
        // and the path is still returned.
        EXPECT_TRUE(image.save(path));
        return path;
    }

    static void savePicture(QWidget* widget, const QString& name)
    {
        // Saving does not create folders, and mkpath also succeeds when the folder is already
        // there.
        QDir().mkpath(TestSupport::outputDir());
        ASSERT_TRUE(widget->grab().save(QDir(TestSupport::outputDir()).filePath(name + QStringLiteral(".png"))));
    }
};

} // namespace

TEST_F(BrandingViewsTest, AnEmptyListPlaysTheThreeBuiltInSlides)
{
    KioskDiaporamaPlayer player({}, RestaurantVisualIdentity::defaults(), KioskDiaporamaOptions{});
    player.resize(900, 420);
    player.show();
    drain();
    // Fatal, because the checks below index the second and third slides.
    ASSERT_EQ(player.slides().size(), 3u);
    EXPECT_EQ(player.activeBanner().id, "promo_signature_menu");
    EXPECT_EQ(player.slides()[1].id, "promo_chef_special");
    EXPECT_EQ(player.slides()[2].id, "promo_fast_pickup");
    EXPECT_EQ(player.pendingAdvanceMs(), 6000);
    EXPECT_TRUE(player.isZooming()); // kenBurns on a gradient poster
    // Ends the entrance effects first, so the picture shows the settled slide and not a moment of
    // its animation.
    player.finishTransitions();
    savePicture(&player, QStringLiteral("kiosk_slide_builtin"));
    player.advanceNow();
    EXPECT_EQ(player.activeBanner().id, "promo_chef_special");
    EXPECT_FALSE(player.isZooming()); // zoomFade
    // The key joins the banner's id to a number. The title replays its entrance when this key
    // changes.
    EXPECT_EQ(player.title()->motionKey(), "promo_chef_special_1");
}

TEST_F(BrandingViewsTest, SlidesAdvanceAfterTheirOwnDurationKeptWithinThreeToTwentySeconds)
{
    // The three durations cover both limits and the middle: 1 s is raised to 3000 ms, 45 s is cut
    // to 20000 ms and 8 s stays 8000 ms.
    KioskDiaporamaPlayer player({banner("a", 1), banner("b", 45), banner("c", 8)}, RestaurantVisualIdentity::defaults(),
                                KioskDiaporamaOptions{});
    player.resize(600, 300);
    EXPECT_FALSE(player.pendingAdvanceMs()); // nothing runs before the slideshow is shown
    player.show();
    drain();
    EXPECT_EQ(player.pendingAdvanceMs(), 3000);
    player.advanceNow();
    EXPECT_EQ(player.currentIndex(), 1);
    EXPECT_EQ(player.pendingAdvanceMs(), 20000);
    player.advanceNow();
    EXPECT_EQ(player.pendingAdvanceMs(), 8000);
    player.advanceNow();
    EXPECT_EQ(player.currentIndex(), 0); // wraps

    // Without autoplay, or with one slide, no advance is armed.
    KioskDiaporamaOptions still;
    still.autoPlay = false;
    // The running slide already has an advance armed here, so the new options must also cancel a
    // pending one, not just avoid arming the next.
    player.setContent({banner("a", 1), banner("b", 45)}, RestaurantVisualIdentity::defaults(), still);
    EXPECT_FALSE(player.pendingAdvanceMs());
    KioskDiaporamaPlayer single({banner("solo", 6)}, RestaurantVisualIdentity::defaults(), KioskDiaporamaOptions{});
    single.show();
    drain();
    EXPECT_FALSE(single.pendingAdvanceMs());
    // The zoom does not depend on an advance: a lone slide still moves.
    EXPECT_TRUE(single.isZooming());
}

TEST_F(BrandingViewsTest, NewInputsRestartTheSlideOnlyWhenTheFirstBannerOrTheListChanges)
{
    const RestaurantVisualIdentity identity = RestaurantVisualIdentity::defaults();
    KioskDiaporamaPlayer player({banner("a", 6), banner("b", 6), banner("c", 6)}, identity, KioskDiaporamaOptions{});
    player.show();
    drain();
    player.goToSlide(2);
    // Taken after the jump to the third slide, so the checks below count only the starts caused by
    // setContent.
    const int starts = player.slideStarts();

    // Only a later banner changed: the slide keeps running.
    KioskPromoBanner later = banner("b", 12);
    later.imagePath = QStringLiteral("/nowhere/b.jpg");
    player.setContent({banner("a", 6), later, banner("c", 6)}, identity, KioskDiaporamaOptions{});
    EXPECT_EQ(player.slideStarts(), starts);
    // The first banner's fit changed: restart.
    player.setContent({banner("a", 6, QStringLiteral("contain")), later, banner("c", 6)}, identity, KioskDiaporamaOptions{});
    EXPECT_EQ(player.slideStarts(), starts + 1);
    // A restart replays the slide being shown. The change was in the first banner, yet the index
    // stays at 2.
    EXPECT_EQ(player.currentIndex(), 2);
    // Fewer slides than the index: back to the first.
    player.setContent({banner("a", 6), later}, identity, KioskDiaporamaOptions{});
    EXPECT_EQ(player.currentIndex(), 0);
    // Index 2 no longer exists in a list of two. Falling back to the first slide counts as one
    // start, not two.
    EXPECT_EQ(player.slideStarts(), starts + 2);

    // Empty to empty: no restart.
    KioskDiaporamaPlayer builtIn({}, identity, KioskDiaporamaOptions{});
    builtIn.show();
    drain();
    // The built-in slides stand in for the empty list, and passing another empty list must not be
    // taken for a change from them.
    const int once = builtIn.slideStarts();
    builtIn.setContent({}, identity, KioskDiaporamaOptions{});
    EXPECT_EQ(builtIn.slideStarts(), once);
}

TEST_F(BrandingViewsTest, ATapReportsTheBannerShownAndADotChangesSlide)
{
    KioskDiaporamaPlayer player({banner("a", 6), banner("b", 6), banner("c", 6)}, RestaurantVisualIdentity::defaults(),
                                KioskDiaporamaOptions{});
    player.resize(800, 400);
    player.show();
    drain();
    QSignalSpy taps(&player, &KioskDiaporamaPlayer::bannerTapped);
    QTest::mouseClick(&player, Qt::LeftButton, {}, QPoint(400, 150));
    // Fatal, since reading the first recorded signal needs one to exist.
    ASSERT_EQ(taps.count(), 1);
    EXPECT_EQ(taps.at(0).at(0).value<KioskPromoBanner>().id, "a");

    // The dot's place is asked of the player, so the click follows its layout instead of fixed
    // coordinates.
    QTest::mouseClick(&player, Qt::LeftButton, {}, player.dotRect(2).center().toPoint());
    EXPECT_EQ(player.currentIndex(), 2);
    EXPECT_EQ(taps.count(), 1); // a dot is not a banner tap
    // The chosen slide gets its full 6 s.
    EXPECT_EQ(player.pendingAdvanceMs(), 6000);
    QTest::mouseClick(&player, Qt::LeftButton, {}, QPoint(200, 100));
    EXPECT_EQ(taps.at(1).at(0).value<KioskPromoBanner>().id, "c");
}

TEST_F(BrandingViewsTest, ClosingASlideshowLeavesNoPendingAdvance)
{
    auto* player = new KioskDiaporamaPlayer({banner("a", 3), banner("b", 3)}, RestaurantVisualIdentity::defaults(),
                                            KioskDiaporamaOptions{});
    player->show();
    drain();
    // Proves that an advance is armed at the moment of deletion; without one the test would show
    // nothing.
    EXPECT_TRUE(player->pendingAdvanceMs());
    delete player; // its timer goes with it: nothing fires later (the sanitizer would catch it)
    drain();
}

TEST_F(BrandingViewsTest, TheTitleReplaysItsEntranceForANewSlideOrANewAnimation)
{
    KioskPromoBanner b = banner("a", 6);
    // The entrance starts at construction, before any show.
    KioskMotionTitle title(QStringLiteral("a_0"), b, RestaurantVisualIdentity::defaults(), false, Qt::AlignLeft);
    EXPECT_TRUE(title.isAnimating());
    title.finishAnimation();
    EXPECT_DOUBLE_EQ(title.progress(), 1.0);
    // Same key and same banner: a plain refresh must not replay the entrance.
    title.setContent(QStringLiteral("a_0"), b, RestaurantVisualIdentity::defaults());
    EXPECT_FALSE(title.isAnimating());
    b.titleAnimation = QStringLiteral("popImpact");
    title.setContent(QStringLiteral("a_0"), b, RestaurantVisualIdentity::defaults());
    EXPECT_TRUE(title.isAnimating());
    // Ended again so that the next check can only be satisfied by the new key, not by the
    // popImpact entrance still running.
    title.finishAnimation();
    title.setContent(QStringLiteral("a_1"), b, RestaurantVisualIdentity::defaults());
    EXPECT_TRUE(title.isAnimating());
}

TEST_F(BrandingViewsTest, TheLogoReportsATapAndALongPressAndScalesAsTheIdentitySays)
{
    RestaurantVisualIdentity identity = RestaurantVisualIdentity::defaults();
    identity.logoFrameStyle = QStringLiteral("rounded");
    KioskBrandLogo logo(identity, 64, false, true);
    logo.show();
    drain();
    QSignalSpy taps(&logo, &KioskBrandLogo::tapped);
    QSignalSpy holds(&logo, &KioskBrandLogo::longPressed);
    QTest::mouseClick(&logo, Qt::LeftButton);
    EXPECT_EQ(taps.count(), 1);
    QTest::mousePress(&logo, Qt::LeftButton);
    // Runs the event loop until the hold is reported. The 5000 ms is only an upper limit, and the
    // release comes after the signal on purpose.
    ASSERT_TRUE(holds.wait(5000));
    QTest::mouseRelease(&logo, Qt::LeftButton);
    EXPECT_EQ(taps.count(), 1); // the long press is not also a tap
    EXPECT_EQ(holds.count(), 1);

    // Expected sides for a base of 72: small gives 56.16, xl is 72 × 1.48 = 106.56, and "giant"
    // gives the same 87.84 as "large".
    const std::vector<std::pair<QString, double>> scales = {
        {"small", 72 * 0.78}, {"medium", 72}, {"xl", 106.56}, {"large", 72 * 1.22}, {"giant", 72 * 1.22}};
    for (const auto& [scale, side] : scales) {
        identity.logoScale = scale;
        EXPECT_NEAR(KioskBrandLogo(identity, 72, true, false).effectiveSize(), side, 1e-9) << scale.toStdString();
        // With the third argument false the identity's scale is ignored and the size stays 72.
        EXPECT_DOUBLE_EQ(KioskBrandLogo(identity, 72, false, false).effectiveSize(), 72);
    }
}

TEST_F(BrandingViewsTest, LogoPicturesFramesAndFallbacks)
{
    RestaurantVisualIdentity identity = RestaurantVisualIdentity::defaults();
    // A path made only of spaces counts as no logo.
    identity.logoPath = QStringLiteral("   ");
    EXPECT_FALSE(KioskBrandLogo(identity, 48, false, false).hasLogo());

    identity.logoFrameStyle = QStringLiteral("none");
    // At 8:1 and 40 high this picture would be 320 wide, so the width limit decides: 2.3 times the
    // height by default, or the factor given as last argument (2.6 × 40 = 104).
    identity.logoPath = picture(QStringLiteral("wide.png"), QSize(800, 100), QColor(0xFFE11D48));
    KioskBrandLogo wide(identity, 40, false, false);
    EXPECT_TRUE(wide.showsPicture());
    EXPECT_EQ(wide.sizeHint(), QSize(92, 40)); // 2.3 × 40
    EXPECT_EQ(KioskBrandLogo(identity, 40, false, false, 2.6).sizeHint(), QSize(104, 40));

    identity.logoFrameStyle = QStringLiteral("circle");
    // The folder is allowed but the file was never written. hasLogo() tells that a path is set,
    // showsPicture() that a picture was really obtained.
    identity.logoPath = folder.filePath(QStringLiteral("missing.png"));
    KioskBrandLogo missing(identity, 80, false, false);
    EXPECT_TRUE(missing.hasLogo());
    EXPECT_FALSE(missing.showsPicture());
    EXPECT_EQ(missing.sizeHint(), QSize(80, 80)); // the emblem inside the same circle
}

TEST_F(BrandingViewsTest, AMediaSurfaceShowsItsFallbackWhenThePictureCannotBeHad)
{
    const QString real = picture(QStringLiteral("dish.png"), QSize(40, 30), Qt::darkGreen);
    // The flag is whether the fallback is expected. The last case is the real file with spaces
    // around its path, which must still load.
    const std::vector<std::pair<QString, bool>> cases = {
        {"", true}, {"   ", true}, {folder.filePath("absent.jpg"), true}, {"assets/images/nothing_here.png", true},
        {real, false}, {"  " + real + "  ", false}};
    for (const auto& [path, fallback] : cases) {
        auto* stand = new QWidget;
        KioskMediaSurface surface(path, KioskMediaFit::cover, Qt::AlignCenter, stand);
        surface.resize(120, 80);
        surface.show();
        drain();
        EXPECT_EQ(surface.showsFallback(), fallback) << path.toStdString();
        // isVisible() is true only when the parents are visible too, so the surface has to be
        // shown before this check.
        EXPECT_EQ(stand->isVisible(), fallback) << path.toStdString();
    }
    // A file outside the images folders is never read.
    QTemporaryDir elsewhere;
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The file must be valid and present, so that its location is the only reason left for the
    // fallback.
    ASSERT_TRUE(image.save(elsewhere.filePath("x.png")));
    KioskMediaSurface outside(elsewhere.filePath("x.png"), KioskMediaFit::contain, Qt::AlignCenter, new QWidget);
    EXPECT_TRUE(outside.showsFallback());
}

TEST_F(BrandingViewsTest, ASlideWithAMissingPictureShowsItsPoster)
{
    KioskPromoBanner b = banner("photo", 6, QStringLiteral("contain"));
    b.imagePath = folder.filePath(QStringLiteral("gone.jpg"));
    b.gradientStartHex = QStringLiteral("#059669");
    b.gradientEndHex = QStringLiteral("#064E3B");
    b.linkedCategory = QStringLiteral("Pizzas");
    KioskDiaporamaOptions options;
    options.compact = true;
    options.borderRadius = 18;
    KioskDiaporamaPlayer player({b, banner("other", 6)}, RestaurantVisualIdentity::defaults(), options);
    player.resize(360, 200);
    player.show();
    drain();
    player.finishTransitions();
    const QImage shot = player.grab().toImage();
    // The poster's green, under the veil, at the top-left corner's inside.
    const QColor corner = shot.pixelColor(30, 30);
    EXPECT_GT(corner.green(), corner.red());
    savePicture(&player, QStringLiteral("kiosk_slide_compact_missing_picture"));
}
