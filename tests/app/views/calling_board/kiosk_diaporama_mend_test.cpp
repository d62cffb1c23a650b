#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "test_support.h"
#include "views/kiosk/kiosk_attract_widgets.h"
#include "views/kiosk/widgets/kiosk_diaporama_player.h"

namespace {

void drain()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace

// The welcome screen places its slideshow in a 220-high frame on a layer whose empty areas let
// touches through: the whole slide shows there, not only the part behind its title.
TEST(KioskDiaporamaMend, ASlideshowOnAPassThroughLayerShowsAndTakesTapsOverItsWholeFrame)
{
    QWidget page;
    page.setStyleSheet(QStringLiteral("background:#F1F5F9;"));
    auto* layer = new KioskPassThroughLayer(&page);
    auto* column = new QVBoxLayout(layer);
    column->addStretch(1);
    auto* frame = new QFrame(layer);
    frame->setFixedHeight(220);
    auto* inside = new QVBoxLayout(frame);
    inside->setContentsMargins(1, 1, 1, 1);
    KioskDiaporamaOptions options;
    options.borderRadius = 18;
    auto* player = new KioskDiaporamaPlayer({}, RestaurantVisualIdentity::defaults(), options, frame);
    player->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    inside->addWidget(player);
    column->addWidget(frame);
    column->addStretch(1);
    page.resize(900, 600);
    layer->resize(900, 600);
    page.show();
    drain();
    player->finishTransitions();
    drain();
    ASSERT_EQ(player->height(), 218);

    // A point of the slide well below its title block: part of the layer, painted red.
    const QPoint low = player->mapTo(layer, QPoint(60, 208));
    EXPECT_TRUE(layer->mask().isEmpty() || layer->mask().contains(low));
    const QImage shot = page.grab().toImage();
    QDir().mkpath(TestSupport::outputDir());
    shot.save(QDir(TestSupport::outputDir()).filePath(QStringLiteral("kiosk_slide_on_pass_through_layer.png")));
    const QColor pixel = shot.pixelColor(player->mapTo(&page, QPoint(60, 208)));
    EXPECT_GT(pixel.red(), pixel.blue() + 20) << pixel.name().toStdString();

    // Enter on the focused slideshow reports its banner, as a tap does.
    QSignalSpy taps(player, &KioskDiaporamaPlayer::bannerTapped);
    player->setFocus();
    QTest::keyClick(player, Qt::Key_Return);
    ASSERT_EQ(taps.count(), 1);
    EXPECT_EQ(taps.at(0).at(0).value<KioskPromoBanner>().id, player->activeBanner().id);
}
