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
