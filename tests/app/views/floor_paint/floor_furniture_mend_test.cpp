#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "views/restaurant/floor_table_furniture.h"

namespace {

// How much a 100 × 100 grid (fine lines only, at 40 and 80) darkens the two columns of x = 40.
int fineLineDarkness(const QColor& line, bool editMode)
{
    QImage image(QSize(100, 100), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paintBlueprintGrid(painter, QSizeF(100, 100), {line, 1.0, editMode, true});
    }
    return (255 - image.pixelColor(39, 20).red()) + (255 - image.pixelColor(40, 20).red());
}

} // namespace

// The grid's pens take the line colour at 65 % (edit) or 42 % opacity: that opacity replaces the
// colour's own, so a translucent line colour draws the same grid as an opaque one.
TEST(BlueprintGridOpacity, FinePenOpacityFollowsEditModeAndReplacesTheColoursOwn)
{
    const int edit = fineLineDarkness(Qt::black, true);
    const int normal = fineLineDarkness(Qt::black, false);
    ASSERT_GT(normal, 20);
    EXPECT_NEAR(double(edit) / normal, 0.65 / 0.42, 0.12);
    QColor halfBlack(Qt::black);
    halfBlack.setAlphaF(0.5f);
    EXPECT_NEAR(fineLineDarkness(halfBlack, true), edit, 4);
    EXPECT_NEAR(fineLineDarkness(halfBlack, false), normal, 4);
}
