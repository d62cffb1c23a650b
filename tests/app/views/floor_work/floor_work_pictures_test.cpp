/*
 * Walks one workspace through service, edit mode, a mid width and a narrow width, and saves
 * pictures on the way. The steps build on each other, so each stop starts from the state the last
 * one left. A wait on what is visible comes before the pictures, so none is taken halfway through
 * a change.
 */
#include "floor_work_fixture.h"

// The workspace as the staff see it, light and dark: in service with the inspector, in edit
// mode, narrow with the bottom sheet, and the strip on both sides of 1150.
class FloorWorkPicturesTest : public FloorWorkTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FloorWorkPicturesTest, TheWorkspaceInServiceInEditModeAndNarrow)
{
    const bool dark = GetParam();
    const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
    begin(QSize(1366, 768), dark);
    // The theme goes into the file names, so the plan and the settings must both agree with it
    // before anything is saved.
    ASSERT_EQ(AppTheme::isDarkContext(plan), dark);
    ASSERT_EQ(holders().settings().isDarkMode(), dark);
    holders().restaurant().selectTable(plan->tableAt(0));
    work().setInspectorOpen(true);
    ASSERT_TRUE(waitFor([&] { return plan->inspector()->isVisible() && plan->dimmer()->isVisible(); }));
    pictureOf(plan, QStringLiteral("floor_work_service_inspector_") + theme + QStringLiteral(".png"));
    pictureOf(strip(), QStringLiteral("floor_work_strip_1366_") + theme + QStringLiteral(".png"));

    click(strip()->editorButton());
    ASSERT_TRUE(waitFor([&] { return plan->architectToolbar()->isVisible() && !plan->dimmer()->isVisible(); }));
    pictureOf(plan, QStringLiteral("floor_work_edit_mode_") + theme + QStringLiteral(".png"));
    // Back to service: the next wait looks for "Éditer", while edit mode shows "Terminer".
    click(strip()->editorButton());

    plan->resize(1100, 700);
    ASSERT_TRUE(waitFor([&] { return stripShows(QStringLiteral("Éditer")); }));
    TestSupport::settleLayouts();
    pictureOf(strip(), QStringLiteral("floor_work_strip_1100_") + theme + QStringLiteral(".png"));

    plan->resize(700, 900);
    // Leaving edit mode closed the inspector, so it is opened again here.
    work().setInspectorOpen(true);
    ASSERT_TRUE(waitFor([&] { return plan->mobileFloors()->isVisible() && plan->inspector()->isVisible(); }));
    EXPECT_TRUE(plan->inspector()->isBottomSheet());
    pictureOf(plan, QStringLiteral("floor_work_narrow_sheet_") + theme + QStringLiteral(".png"));
}

INSTANTIATE_TEST_SUITE_P(Themes, FloorWorkPicturesTest, ::testing::Values(false, true));
