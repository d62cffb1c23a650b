#include "floor_work_fixture.h"

#include <QScrollBar>
#include <QWheelEvent>

#include "views/restaurant/floor_plan_rail_card.h"
#include "views/restaurant/floor_plan_status_filter_menu.h"
#include "views/restaurant/floor_plan_status_filter_pills.h"
#include "views/widgets/sideways_wheel.h"

// Whatever room the strip leaves them, the status pills keep their whole label and the row
// reads from "Toutes": what does not fit scrolls, it is not cut.
TEST_F(FloorWorkTest, TheStatusPillsKeepTheirWholeLabelsAndStartAtToutes)
{
    begin();
    for (const int width : {1366, 1280, 1150, 1100, 960}) {
        plan->resize(width, 768);
        ASSERT_TRUE(waitFor([&] { return strip()->width() <= width && strip()->pills()->isVisible(); })) << width;
        TestSupport::settleLayouts();
        for (const FloorStatusFilter member : FloorPlanStatusFilter::members()) {
            QPushButton* pill = strip()->pills()->pill(member);
            ASSERT_NE(pill, nullptr);
            EXPECT_GE(pill->width(), pill->sizeHint().width()) << width << " " << pill->text().toStdString();
        }
        QPushButton* first = strip()->pills()->pill(FloorStatusFilter::all);
        EXPECT_EQ(first->mapTo(strip()->pills()->viewport(), QPoint(0, 0)).x(), 0) << width;
        pictureOf(strip(), QStringLiteral("floor_work_strip_mend_") + QString::number(width) + QStringLiteral(".png"));
    }
}

// A light station draws the pills and the floors it does not show on light grounds: their
// transparent scroll areas must not pass for a dark theme.
TEST_F(FloorWorkTest, TheUnchosenPillsAndFloorsAreLightOnALightStation)
{
    begin(QSize(1366, 768), false);
    ASSERT_FALSE(AppTheme::isDarkContext(plan));
    const auto ground = [](QWidget* widget) { return widget->grab().toImage().pixelColor(widget->width() / 2, 4).lightness(); };
    QPushButton* pill = strip()->pills()->pill(FloorStatusFilter::free);
    ASSERT_NE(pill, nullptr);
    EXPECT_GT(ground(pill), 200);
    const QList<FloorRailCard*> cards = plan->rail()->findChildren<FloorRailCard*>();
    ASSERT_EQ(cards.size(), 2);
    // The second floor, "Terrasse Extérieure", is not the one shown.
    EXPECT_GT(ground(cards.last()), 200);
}

// The narrow strip's filter menu button, in its transparent scroll row, is light too.
TEST_F(FloorWorkTest, TheNarrowFilterMenuIsLightOnALightStation)
{
    begin(QSize(700, 900), false);
    ASSERT_FALSE(AppTheme::isDarkContext(plan));
    FloorStatusFilterMenuButton* menu = strip()->filterMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_GT(menu->grab().toImage().pixelColor(menu->width() / 2, 4).lightness(), 200);
}

// Where the pills do not all fit, the edge that hides some fades under a chevron, and a tap on
// it brings the next pill into sight, up to the last one; the edge then turns to the other end.
TEST_F(FloorWorkTest, TheEdgeThatHidesPillsShowsACueThatScrollsThem)
{
    begin();
    plan->resize(1024, 768);
    ASSERT_TRUE(waitFor([&] { return strip()->width() <= 1024 && strip()->pills()->isVisible(); }));
    TestSupport::settleLayouts();
    FloorStatusFilterPills* pills = strip()->pills();
    auto* leftCue = pills->findChild<QWidget*>(QStringLiteral("floorPlanFilterPillsLeftCue"));
    auto* rightCue = pills->findChild<QWidget*>(QStringLiteral("floorPlanFilterPillsRightCue"));
    ASSERT_NE(leftCue, nullptr);
    ASSERT_NE(rightCue, nullptr);
    QPushButton* last = pills->pill(FloorPlanStatusFilter::members().last());
    ASSERT_FALSE(TestSupport::wholeInSight(last));
    ASSERT_TRUE(waitFor([&] { return rightCue->isVisible(); }));
    EXPECT_FALSE(leftCue->isVisible());
    EXPECT_EQ(rightCue->mapTo(pills, QPoint(rightCue->width(), 0)).x(), pills->viewport()->geometry().right() + 1);
    pictureOf(strip(), QStringLiteral("floor_work_strip_cue_1024.png"));
    for (int tap = 0; tap < 6 && rightCue->isVisible(); ++tap)
        QTest::mouseClick(rightCue, Qt::LeftButton, Qt::NoModifier, rightCue->rect().center());
    EXPECT_TRUE(TestSupport::wholeInSight(last)) << last->text().toStdString();
    EXPECT_FALSE(rightCue->isVisible());
    EXPECT_TRUE(leftCue->isVisible());
    pictureOf(strip(), QStringLiteral("floor_work_strip_cue_1024_end.png"));
    // Wide enough for every pill: no cue at all.
    plan->resize(2400, 768);
    const auto inRow = [&](QPushButton* pill) { return pills->viewport()->rect().contains(QRect(pill->mapTo(pills->viewport(), QPoint(0, 0)), pill->size())); };
    ASSERT_TRUE(waitFor([&] { return inRow(last) && inRow(pills->pill(FloorStatusFilter::all)); }));
    EXPECT_TRUE(waitFor([&] { return !leftCue->isVisible() && !rightCue->isVisible(); }));
}

// On a till with a mouse, the pills cut at the strip's end are reached with the wheel.
TEST_F(FloorWorkTest, AMouseWheelBringsTheLastStatusPillsIntoSight)
{
    SidewaysWheel::installOnce();
    begin();
    plan->resize(1100, 768);
    ASSERT_TRUE(waitFor([&] { return strip()->width() <= 1100 && strip()->pills()->isVisible(); }));
    TestSupport::settleLayouts();
    FloorStatusFilterPills* pills = strip()->pills();
    QPushButton* last = pills->pill(FloorPlanStatusFilter::members().last());
    ASSERT_FALSE(TestSupport::wholeInSight(last));
    QWidget* viewport = pills->viewport();
    for (int notch = 0; notch < 40 && !TestSupport::wholeInSight(last); ++notch) {
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }
    EXPECT_TRUE(TestSupport::wholeInSight(last)) << last->text().toStdString();
    pictureOf(strip(), QStringLiteral("floor_work_strip_wheel_1100.png"));
}
