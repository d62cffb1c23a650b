/*
 * Paints furniture and the blueprint grid into images and reads single pixels back to check tints,
 * cloth, outlines, shadows and lines. The probe points come from the same layout functions the
 * other tests use, or from the table top's known edges, and must stay clear of anything else drawn
 * nearby. Colours are compared with a tolerance because of antialiasing and shadows. The last test
 * measures time instead of pixels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QDir>
#include <QElapsedTimer>

#include "furniture_paint_support.h"
#include "test_support.h"
#include "views/restaurant/floor_furniture_paint.h"

using namespace FurnitureTest;

namespace {

QColor at(const QImage& image, QPointF point)
{
    // The cast cuts off the fraction, so (14, 65) reads the pixel that covers x from 14 to 15 and
    // y from 65 to 66.
    return image.pixelColor(int(point.x()), int(point.y()));
}

} // namespace

// A taken chair is filled with the free fill moved toward the status colour: more in the dark theme.
TEST(TableFurniturePixels, TakenChairsAreTintedWithTheStatusBlend)
{
    for (bool dark : {false, true}) {
        const TableFurnitureLook l = look(TableShape::square, 4, 2, dark);
        const QSize box(142, 142);
        const QImage image = paint(box, l);
        const std::vector<FurnitureChair> chairs = tableChairs(QSizeF(box), l);
        ASSERT_EQ(chairs.size(), 4u);
        // The look is passed in with its free chair fill; the tint is worked out while painting,
        // with a share that depends on the theme.
        const QColor taken = FloorFurniturePaint::blend(l.chairFill, kStatus, dark ? 0.52 : 0.36);
        for (int i = 0; i < 4; ++i) {
            // The seat's outer half, clear of its backrest line and of most of the table's shadow.
            const QPointF away(std::sin(chairs[i].rotation), -std::cos(chairs[i].rotation));
            const QColor seen = at(image, chairs[i].centre + away * (chairs[i].depth * 0.2) + QPointF(0.5, 0.5));
            // Two of the four seats are occupied, so the first two chairs, top and bottom, carry
            // the tint and the left and right ones stay free.
            EXPECT_TRUE(near(seen, i < 2 ? taken : l.chairFill, 6)) << dark << " chair " << i << " " << seen.name().toStdString();
        }
        // The table top is painted over the chairs.
        EXPECT_TRUE(near(at(image, QPointF(71, 71)), l.tableFill));
    }
}

TEST(TableFurniturePixels, BoothTintsTheCushionsInBenchOrder)
{
    // 4 seats, 3 taken: both top cushions and the first bottom one.
    for (bool dark : {false, true}) {
        const TableFurnitureLook l = look(TableShape::booth, 4, 3, dark);
        const QSize box(186, 138);
        const QImage image = paint(box, l);
        const QRectF r = tableTopRect(QSizeF(box), 15);
        const QColor taken = FloorFurniturePaint::blend(l.chairFill, kStatus, dark ? 0.5 : 0.34);
        // With two cushions on a bench, the quarter points are the middles of its halves. The top
        // runs from x = 15 to 171, so the probes are at x = 54 and 132, half a pixel outside the
        // table's top and bottom edges.
        const double quarter = r.width() / 4;
        struct Probe { QPointF point; bool taken; };
        const Probe probes[] = {
            {{r.left() + quarter, r.top() - 0.5}, true},
            {{r.right() - quarter, r.top() - 0.5}, true},
            {{r.left() + quarter, r.bottom() + 0.5}, true},
            {{r.right() - quarter, r.bottom() + 0.5}, false},
        };
        for (const Probe& p : probes) {
            const QColor seen = at(image, p.point);
            EXPECT_TRUE(near(seen, p.taken ? taken : l.chairFill, 12)) << dark << " " << p.point.x() << "," << p.point.y()
                                                                   << " " << seen.name().toStdString();
        }
        EXPECT_TRUE(near(at(image, r.center()), l.tableFill));
    }
}

TEST(TableFurniturePixels, SnookerClothShadowAndOutline)
{
    const QSize box(186, 130);
    const double midY = 65;
    TableFurnitureLook l = look(TableShape::rectangle, 4, 0);
    l.kind = TableKind::snooker;
    // Idle: the darker cloth, a thin outline in the border colour, a short shadow.
    QImage idle = paint(box, l);
    EXPECT_TRUE(near(at(idle, QPointF(120, midY)), QColor(0x06, 0x5F, 0x46)));
    const QColor thin = at(idle, QPointF(14, midY));
    EXPECT_FALSE(near(thin, l.borderColor, 2)) << "a 1.5 outline only partly covers the pixel beside the edge";
    // The blended pixel still leans clearly to the red of the border colour; the background alone
    // has nearly equal channels.
    EXPECT_GT(thin.red(), thin.green() + 40);
    EXPECT_TRUE(near(at(idle, QPointF(93, 115 + 13)), kBackground, 2)) << "sigma 5 shadow stays close";

    l.selected = true;
    QImage selected = paint(box, l);
    EXPECT_TRUE(near(at(selected, QPointF(14, midY)), QColor(0x25, 0x63, 0xEB), 4)) << "2.4 wide blue outline";

    l.selected = false;
    l.sessionActive = true;
    QImage running = paint(box, l);
    EXPECT_TRUE(near(at(running, QPointF(120, midY)), QColor(0x04, 0x78, 0x57)));
    EXPECT_TRUE(near(at(running, QPointF(14, midY)), kStatus, 4));
    EXPECT_FALSE(near(at(running, QPointF(93, 115 + 13)), kBackground, 2)) << "sigma 9 shadow in the status colour";

    // The session is still active here, so the first check sees the running cloth and the one
    // after it the idle cloth.
    l.kind = TableKind::billiardPool;
    EXPECT_TRUE(near(at(paint(box, l), QPointF(120, midY)), QColor(0x0F, 0x76, 0x6E)));
    l.sessionActive = false;
    EXPECT_TRUE(near(at(paint(box, l), QPointF(120, midY)), QColor(0x11, 0x5E, 0x59)));
}

TEST(BlueprintGridPixels, LinesAtEverySpacingButNotAtZero)
{
    QImage image(QSize(250, 250), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner block destroys the painter, which ends the painting before any pixel is read.
        QPainter painter(&image);
        paintBlueprintGrid(painter, QSizeF(250, 250), {QColor(Qt::black), 1.0, true, true});
    }
    // On a white ground with black lines one channel is enough: 0 is untouched and 255 is full
    // black.
    const auto darkness = [&](int x, int y) { return 255 - image.pixelColor(x, y).red(); };
    // y = 25 lies between the horizontal lines at 0 and 40, so these probes meet vertical lines
    // only.
    EXPECT_EQ(darkness(0, 25), 0);
    EXPECT_EQ(darkness(20, 25), 0);
    // A line centred on x = 40 can be spread over the pixels on both sides of it, so the two are
    // added up.
    EXPECT_GT(darkness(40, 25) + darkness(39, 25), 60); // a fine line
    EXPECT_GT(darkness(120, 25) + darkness(119, 25), darkness(40, 25) + darkness(39, 25)); // the coarse line is stronger
    EXPECT_GT(darkness(25, 80) + darkness(25, 79), 60); // horizontal lines too
}

// A floor of sixty tables is repainted at each change: log what that costs here.
TEST(TableFurniturePixels, SixtyTablesPaintQuickly)
{
    QImage image(QSize(1600, 1000), QImage::Format_ARGB32_Premultiplied);
    image.fill(kBackground);
    QPainter painter(&image);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 60; ++i) {
        // Seats run from 1 to 12 and guests from 0 to 4, so some tables are overfull: table 24 has
        // 1 seat and 4 guests.
        TableFurnitureLook l = look(TableShape(i % 4), 1 + i % 12, i % 5);
        if (i % 7 == 0)
            l.kind = TableKind::snooker;
        painter.save();
        // Ten columns and six rows, 160 apart. The last box ends at 1440 + 150 = 1590 by 800 + 140
        // = 940, inside the image.
        painter.translate((i % 10) * 160, (i / 10) * 160);
        paintTableFurniture(painter, QSizeF(150, 140), l);
        painter.restore();
    }
    // The time is printed and held to no limit.
    std::printf("sixty tables painted in %lld ms\n", static_cast<long long>(timer.elapsed()));
    SUCCEED();
}
