/*
 * Draws a contact sheet of table furniture for a person to look at and saves it as two PNG files
 * in the test output folder. The big sheet is 12 columns by 8 rows: shape and occupancy run
 * across, kind runs down, and the four light rows stand above the four dark ones. The second file
 * is cut from the finished sheet. The assertions cover the saving, not the look of the tables.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "furniture_paint_support.h"
#include "test_support.h"

using namespace FurnitureTest;

// Every shape × kind × occupancy, light above and dark below, over the blueprint's floor and grid.
TEST(TableFurniturePicture, EveryShapeKindAndOccupancy)
{
    const TableShape shapes[] = {TableShape::round, TableShape::square, TableShape::rectangle, TableShape::booth};
    const TableKind kinds[] = {TableKind::dining, TableKind::billiardPool, TableKind::snooker, TableKind::consoleVip};
    const int occupancies[] = {0, 3, 12};
    const QSize cell(200, 150);
    const int columns = 4 * 3;
    // 2400 by 1200 pixels. A new QImage holds undefined pixels; the two floor fills below cover it
    // completely.
    QImage image(QSize(cell.width() * columns, cell.height() * 4 * 2), QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int theme = 0; theme < 2; ++theme) {
        const bool dark = theme == 1;
        const QRect half(0, theme * cell.height() * 4, image.width(), cell.height() * 4);
        painter.fillRect(half, HospitalityTokens::blueprintFloorBg(dark));
        // The grid is drawn from its own origin, so the painter is moved to the corner of the half
        // and put back before the tables are placed.
        painter.save();
        painter.translate(half.topLeft());
        paintBlueprintGrid(painter, QSizeF(half.size()), {HospitalityTokens::blueprintGridLine(dark), 1.0, theme == 0, true});
        painter.restore();
        for (int k = 0; k < 4; ++k) {
            for (int s = 0; s < 4; ++s) {
                for (int o = 0; o < 3; ++o) {
                    // 12 guests exceed both 6 and 8 seats, so the three occupancies show an empty,
                    // a partly taken and an overfull table.
                    TableFurnitureLook l = look(shapes[s], shapes[s] == TableShape::round ? 6 : 8, occupancies[o], dark);
                    l.kind = kinds[k];
                    l.sessionActive = occupancies[o] > 0;
                    // The selected outline appears just on the overfull square, once per kind in
                    // each theme.
                    l.selected = s == 1 && o == 2;
                    l.borderColor = dark ? QColor(0x47, 0x55, 0x69) : QColor(0x94, 0xA3, 0xB8);
                    const QSizeF box = shapes[s] == TableShape::round || shapes[s] == TableShape::square
                        ? QSizeF(142, 142)
                        : QSizeF(186, shapes[s] == TableShape::booth ? 138 : 130);
                    painter.save();
                    // Centres the box in its cell. A rectangle with 3 guests has s = 2 and o = 1,
                    // so column 7: x = 1400 + (200 - 186) / 2 = 1407.
                    painter.translate(half.left() + (s * 3 + o) * cell.width() + (cell.width() - box.width()) / 2,
                                      half.top() + k * cell.height() + (cell.height() - box.height()) / 2);
                    paintTableFurniture(painter, box, l);
                    painter.restore();
                }
            }
        }
    }
    // Painting must be finished before the image is saved and copied from.
    painter.end();
    // QImage::save() does not create missing folders.
    QDir().mkpath(TestSupport::outputDir());
    ASSERT_TRUE(image.save(QDir(TestSupport::outputDir()).filePath(QStringLiteral("floor_furniture_all.png"))));
    // The dining tables of both themes at full size, to judge the chairs' fit.
    QImage detail(QSize(image.width(), cell.height() * 2), QImage::Format_ARGB32);
    QPainter join(&detail);
    join.drawImage(0, 0, image, 0, 0, image.width(), cell.height());
    // Dining is the first kind, so its dark row starts at y = 4 × 150 = 600, right at the top of
    // the dark half.
    join.drawImage(0, cell.height(), image, 0, cell.height() * 4, image.width(), cell.height());
    join.end();
    ASSERT_TRUE(detail.save(QDir(TestSupport::outputDir()).filePath(QStringLiteral("floor_furniture_dining.png"))));
}
