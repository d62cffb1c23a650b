/*
 * Opens the studio in the light theme and then in the dark one, pictures its four tabs at both
 * widths, and then walks down the brand tab a screenful at a time, wide first and narrow after.
 * Only the presence of the preview is asserted. The light pass has to come first, because nothing
 * here undoes dark().
 */
#include "studio_frame_fixture.h"

#include <QScrollArea>
#include <QScrollBar>

#include "views/restaurant/studio/studio_brand_tab.h"

namespace {

// The frame with each tab, wide (with the preview) and narrow (without), light and dark, and
// the brand tab scrolled through, for a person to look at.
TEST_F(StudioFrameTest, PicturesOfTheFrameAndTheBrandTab)
{
    for (bool isDark : { false, true }) {
        if (isDark)
            dark();
        const QString theme = isDark ? QStringLiteral("dark") : QStringLiteral("light");
        for (int tab = 0; tab < 4; ++tab) {
            auto studio = open(tab, QSize(1360, 860));
            ASSERT_TRUE(studio->isPreviewShown());
            picture(studio.get(), QStringLiteral("studio_frame_tab%1_wide_%2").arg(tab).arg(theme));
            studio->resize(900, 700);
            TestSupport::settleLayouts();
            ASSERT_FALSE(studio->isPreviewShown());
            picture(studio.get(), QStringLiteral("studio_frame_tab%1_narrow_%2").arg(tab).arg(theme));
        }
        auto studio = open(0, QSize(1360, 860));
        QScrollArea* scroll = studio->findChild<StudioBrandTab*>()->scroller();
        QScrollBar* bar = scroll->verticalScrollBar();
        // Each step is the viewport's height less 40 pixels, so neighbouring pictures overlap: a
        // viewport of 700 moves by 660. The bar clamps at its maximum, which ends the loop, and
        // `part` stops it after seven pictures in any case.
        for (int part = 1; bar->value() < bar->maximum() && part < 8; ++part) {
            bar->setValue(bar->value() + scroll->viewport()->height() - 40);
            TestSupport::settleLayouts();
            picture(studio.get(), QStringLiteral("studio_brand_tab_part%1_%2").arg(part).arg(theme));
        }
        studio->resize(900, 700);
        TestSupport::settleLayouts();
        // The narrow layout has its own scroll range, so the walk restarts from the top once the
        // resize has settled.
        bar->setValue(0);
        for (int part = 1; bar->value() < bar->maximum() && part < 10; ++part) {
            bar->setValue(bar->value() + scroll->viewport()->height() - 40);
            TestSupport::settleLayouts();
            picture(studio.get(), QStringLiteral("studio_brand_tab_narrow_part%1_%2").arg(part).arg(theme));
        }
    }
}

} // namespace
