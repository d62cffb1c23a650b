/*
 * Checks the geometry behind the furniture painting as plain numbers: chairs per side, cushions
 * per bench, chair positions and turns, the table top's rectangle and the grid spacings. Looks
 * come from the shared look() helper and go straight to the layout functions; just the tiny box
 * test also paints. The last test covers differsFrom(), which compares two looks field by field
 * with small tolerances on some of them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <QLineF>

#include "furniture_paint_support.h"

using namespace FurnitureTest;

// The sides are in the order top, bottom, left, right. A square deals its seats round evenly with
// the extras going to the first sides, so 5 gives 2, 1, 1, 1. A rectangle keeps its short ends
// empty up to 4 seats and then puts at most one chair on each: 12 leaves 10 for the long sides, 5
// and 5.
TEST(TableFurnitureLayout, ChairsPerSideFollowTheShape)
{
    struct Case { int seats; bool square; std::array<int, 4> sides; };
    const Case cases[] = {
        {1, true, {1, 0, 0, 0}},  {2, true, {1, 1, 0, 0}},  {3, true, {1, 1, 1, 0}},  {4, true, {1, 1, 1, 1}},
        {5, true, {2, 1, 1, 1}},  {12, true, {3, 3, 3, 3}}, {3, false, {2, 1, 0, 0}}, {4, false, {2, 2, 0, 0}},
        {5, false, {2, 2, 1, 0}}, {6, false, {2, 2, 1, 1}}, {7, false, {3, 2, 1, 1}}, {12, false, {5, 5, 1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tableChairsPerSide(c.seats, c.square), c.sides) << c.seats << (c.square ? " square" : " rectangle");
}

// The first number is the top bench, which takes the odd cushion: 5 seats give 3 and 2. A single
// seat still gives one cushion on both benches, so the cushions can outnumber the seats.
TEST(TableFurnitureLayout, BoothAlwaysShowsACushionOnEachBench)
{
    EXPECT_EQ(boothCushions(1), (std::array<int, 2> {1, 1}));
    EXPECT_EQ(boothCushions(4), (std::array<int, 2> {2, 2}));
    EXPECT_EQ(boothCushions(5), (std::array<int, 2> {3, 2}));
    EXPECT_EQ(boothCushions(12), (std::array<int, 2> {6, 6}));
}

TEST(TableFurnitureLayout, RoundChairsStartAboveAndGoClockwise)
{
    const QSizeF box(142, 142); // a 112 table with its 15 margin
    const QPointF centre(71, 71);
    const std::vector<FurnitureChair> one = tableChairs(box, look(TableShape::round, 1, 0));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NEAR(one[0].centre.x(), centre.x(), 1e-9);
    EXPECT_LT(one[0].centre.y(), 15); // above the table top
    EXPECT_NEAR(one[0].rotation, 0, 1e-9);

    const std::vector<FurnitureChair> four = tableChairs(box, look(TableShape::round, 4, 0));
    ASSERT_EQ(four.size(), 4u);
    // This comes to 63.25, so the chair above the table is centred at y = 71 - 63.25 = 7.75 and
    // the one to its right at x = 134.25.
    const double r = 56 + 2.5 + 9.5 / 2;
    const QPointF expected[] = {{71, 71 - r}, {71 + r, 71}, {71, 71 + r}, {71 - r, 71}}; // above, right, below, left
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(four[i].centre.x(), expected[i].x(), 1e-9) << i;
        EXPECT_NEAR(four[i].centre.y(), expected[i].y(), 1e-9) << i;
        // With y growing downward, a growing angle turns clockwise, so chair 1 at a quarter turn
        // is the one on the right.
        EXPECT_NEAR(four[i].rotation, i * std::numbers::pi / 2, 1e-9) << i;
    }
}

// The seat's back (local -y after the chair's turn) must face away from the table, and no chair
// may overlap the table top.
TEST(TableFurnitureLayout, ChairsSitAroundTheTableFacingIt)
{
    for (TableShape shape : {TableShape::round, TableShape::square, TableShape::rectangle}) {
        for (int seats : {1, 2, 3, 5, 7, 12}) {
            const QSizeF box = shape == TableShape::rectangle ? QSizeF(186, 130) : QSizeF(142, 142);
            const QRectF top = tableTopRect(box, 15);
            for (const FurnitureChair& chair : tableChairs(box, look(shape, seats, 0))) {
                // Local -y after the turn: rotation 0 gives (0, -1), straight up, and a quarter
                // turn gives (1, 0), to the right.
                const QPointF away(std::sin(chair.rotation), -std::cos(chair.rotation));
                const QPointF outward = chair.centre - top.center();
                // A positive dot product means the back points to the same side as the line from
                // the table's centre to the chair. It need not be parallel to that line, since
                // chairs along a straight side sit off the middle.
                EXPECT_GT(away.x() * outward.x() + away.y() * outward.y(), 0) << int(shape) << " " << seats;
                // The edge of the seat nearest the table, one half-depth toward it.
                const QPointF inner = chair.centre - away * (chair.depth / 2);
                if (shape == TableShape::round) {
                    // Scaling by the half width and half height turns the round top into a unit
                    // circle, so a squared distance above 1 lies outside it.
                    const double nx = (inner.x() - top.center().x()) / (top.width() / 2);
                    const double ny = (inner.y() - top.center().y()) / (top.height() / 2);
                    EXPECT_GT(nx * nx + ny * ny, 1.0) << seats;
                } else {
                    // contains() also accepts points on the edge. Shrinking the top by 0.01 keeps
                    // a seat that just touches it, or is off by rounding, from counting as an
                    // overlap.
                    EXPECT_FALSE(top.adjusted(0.01, 0.01, -0.01, -0.01).contains(inner)) << int(shape) << " " << seats;
                }
                EXPECT_TRUE(QRectF(QPointF(0, 0), box).contains(chair.centre)) << int(shape) << " " << seats;
            }
        }
    }
}

// Chairs come back in seat order, side after side, and a chair is taken when its index is below
// the number of occupied seats. Reordering the sides would therefore change which chairs are
// tinted.
TEST(TableFurnitureLayout, TakenChairsFollowTheRunningSeatNumber)
{
    const QSizeF box(186, 130);
    // 7 seats on a rectangle: 3 top, 2 bottom, 1 left, 1 right; 4 taken = the top row and the first bottom.
    std::vector<FurnitureChair> chairs = tableChairs(box, look(TableShape::rectangle, 7, 4));
    ASSERT_EQ(chairs.size(), 7u);
    const bool expected[] = {true, true, true, true, false, false, false};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(chairs[i].taken, expected[i]) << i;
    // More guests than seats tints every chair.
    for (TableShape shape : {TableShape::round, TableShape::square, TableShape::rectangle})
        for (const FurnitureChair& chair : tableChairs(box, look(shape, 5, 9)))
            EXPECT_TRUE(chair.taken);
}

// The margin is taken off both ends of each dimension and the result is held to at least 20: 30 -
// 2 × 15 = 0 becomes 20, while 142 - 30 = 112 stays. The top left corner remains at the margin
// even when the top then reaches past the box.
TEST(TableFurnitureLayout, TinyBoxStillGetsATwentyByTwentyTop)
{
    EXPECT_EQ(tableTopRect(QSizeF(30, 24), 15), QRectF(15, 15, 20, 20));
    EXPECT_EQ(tableTopRect(QSizeF(8, 8), 15), QRectF(15, 15, 20, 20));
    EXPECT_EQ(tableTopRect(QSizeF(142, 130), 15), QRectF(15, 15, 112, 100));
    // Painting such boxes, of every kind, draws without failing.
    for (TableShape shape : {TableShape::round, TableShape::square, TableShape::rectangle, TableShape::booth}) {
        for (TableKind kind : {TableKind::dining, TableKind::snooker}) {
            TableFurnitureLook l = look(shape, 12, 12);
            l.kind = kind;
            l.scale = 0.2;
            l.chairMargin = 3;
            const QImage image = paint(QSize(8, 8), l);
            EXPECT_FALSE(image.isNull());
        }
    }
}

// The first number is the fine spacing and the second the coarse one, three times as wide. The
// pairs fit a fine step of 40 times the scale held between 10 and 200: scale 0.2 would give 8 and
// becomes 10, scale 6 would give 240 and becomes 200.
TEST(BlueprintGridLayout, SpacingsFollowTheScaleWithinTheirLimits)
{
    EXPECT_EQ(blueprintGridSpacings(0.2), (std::array<double, 2> {10, 30}));
    EXPECT_EQ(blueprintGridSpacings(6), (std::array<double, 2> {200, 600}));
    EXPECT_EQ(blueprintGridSpacings(1), (std::array<double, 2> {40, 120}));
    EXPECT_EQ(blueprintGridSpacings(0.05), (std::array<double, 2> {10, 30}));
}

TEST(FurnitureRepaint, DiffersOnlyBeyondTheTolerances)
{
    const TableFurnitureLook base = look(TableShape::square, 4, 1);
    // Each change is applied to a fresh copy of the base look, so one case differs from the base
    // by one field at most.
    struct Case { const char* what; std::function<void(TableFurnitureLook&)> change; bool differs; };
    const Case cases[] = {
        {"same", [](TableFurnitureLook&) {}, false},
        {"margin within 0.01", [](TableFurnitureLook& l) { l.chairMargin += 0.009; }, false},
        {"margin beyond 0.01", [](TableFurnitureLook& l) { l.chairMargin += 0.02; }, true},
        {"scale within 0.001", [](TableFurnitureLook& l) { l.scale += 0.0009; }, false},
        {"scale beyond 0.001", [](TableFurnitureLook& l) { l.scale += 0.002; }, true},
        {"border width exactly", [](TableFurnitureLook& l) { l.borderWidth += 1e-6; }, true},
        {"chair fill ignored", [](TableFurnitureLook& l) { l.chairFill = Qt::red; }, false},
        {"chair stroke ignored", [](TableFurnitureLook& l) { l.chairStroke = Qt::red; }, false},
        {"occupied", [](TableFurnitureLook& l) { l.occupiedSeats = 2; }, true},
        {"seats", [](TableFurnitureLook& l) { l.seats = 5; }, true},
        {"shape", [](TableFurnitureLook& l) { l.shape = TableShape::round; }, true},
        {"kind", [](TableFurnitureLook& l) { l.kind = TableKind::consoleVip; }, true},
        {"session", [](TableFurnitureLook& l) { l.sessionActive = true; }, true},
        {"fill", [](TableFurnitureLook& l) { l.tableFill = Qt::gray; }, true},
        {"border", [](TableFurnitureLook& l) { l.borderColor = Qt::gray; }, true},
        {"selected", [](TableFurnitureLook& l) { l.selected = true; }, true},
        {"status", [](TableFurnitureLook& l) { l.statusColor = Qt::gray; }, true},
        {"dark", [](TableFurnitureLook& l) { l.dark = true; }, true},
    };
    for (const Case& c : cases) {
        TableFurnitureLook other = base;
        c.change(other);
        EXPECT_EQ(base.differsFrom(other), c.differs) << c.what;
    }

    // The last two values are editMode, off, and snapToGrid, on; the cases below flip one at a
    // time.
    const BlueprintGridLook grid {QColor(0xE2, 0xE8, 0xF0), 1.0, false, true};
    BlueprintGridLook g = grid;
    g.scale += 0.0009;
    EXPECT_FALSE(grid.differsFrom(g));
    // This adds to the 0.0009 already there, so the scale is now 0.0029 away from the original.
    g.scale += 0.002;
    EXPECT_TRUE(grid.differsFrom(g));
    // Going back to the original first keeps the earlier scale change from hiding a field that is
    // not compared.
    g = grid;
    g.snapToGrid = false;
    EXPECT_TRUE(grid.differsFrom(g));
    g = grid;
    g.editMode = true;
    EXPECT_TRUE(grid.differsFrom(g));
    g = grid;
    g.lineColor = Qt::black;
    EXPECT_TRUE(grid.differsFrom(g));
}
