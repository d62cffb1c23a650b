#include "studio_preview_fixture.h"

#include "views/kiosk/widgets/kiosk_diaporama_player.h"
#include "views/restaurant/studio/studio_preview_scene.h"

TEST_F(StudioPreviewTest, TheSlideshowPlaysOnlyWhileTheWelcomeScreenIsShown)
{
    showPanel();
    state->setPreviewMode(StudioPreviewMode::attract);
    ASSERT_TRUE(StudioPreviewAttract::showsSlides(*state));
    StudioPreviewCanvas* canvas = panel->canvas();
    canvas->grab();
    ASSERT_NE(canvas->player(), nullptr);

    // Another device stops it at once, before any drawing.
    state->setPreviewMode(StudioPreviewMode::catalog);
    EXPECT_EQ(canvas->player(), nullptr);

    state->setPreviewMode(StudioPreviewMode::attract);
    canvas->grab();
    ASSERT_NE(canvas->player(), nullptr);
    panel->hide();
    EXPECT_EQ(canvas->player(), nullptr);
    // Drawing the hidden panel leaves no player running behind it.
    canvas->grab();
    EXPECT_EQ(canvas->player(), nullptr);
}
