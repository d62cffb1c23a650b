#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <functional>

#include "views/widgets/cell_mirror.h"

namespace {

QImage drawn(Qt::LayoutDirection direction, const std::function<void(QPainter&, const QRectF&)>& draw)
{
    QImage image(320, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setLayoutDirection(direction);
    QFont font = painter.font();
    font.setPixelSize(18);
    painter.setFont(font);
    painter.setPen(Qt::black);
    draw(painter, QRectF(0, 0, 320, 40));
    return image;
}

} // namespace

// In an Arabic window every painter starts right to left: a text is placed as the painter
// places it, and reads in its own direction.
TEST(CellMirror, ATextIsPlacedByThePainterAndReadsInItsOwnDirection)
{
    struct Case {
        QString text;
        int flags;
        int placedLeftToRight; // where a left-to-right painter puts it
    };
    for (const Case& c : { Case { QStringLiteral("1 234,50 DH"), int(Qt::AlignLeft | Qt::AlignVCenter), int(Qt::AlignRight | Qt::AlignVCenter) },
             Case { QStringLiteral("-9,00 DH"), int(Qt::AlignRight | Qt::AlignVCenter), int(Qt::AlignLeft | Qt::AlignVCenter) },
             Case { QStringLiteral("1.5 × 1 200,00 DH · R2"), int(Qt::AlignVCenter), int(Qt::AlignRight | Qt::AlignVCenter) },
             Case { QStringLiteral("2×"), int(Qt::AlignCenter), int(Qt::AlignCenter) } }) {
        SCOPED_TRACE(c.text.toStdString());
        const QImage expected = drawn(Qt::LeftToRight, [&](QPainter& p, const QRectF& r) { p.drawText(r, c.placedLeftToRight, c.text); });
        const QImage placed = drawn(Qt::RightToLeft, [&](QPainter& p, const QRectF& r) { CellMirror::drawTextAsPlaced(p, r, c.flags, c.text); });
        EXPECT_EQ(placed, expected);
    }
    // What the painter alone does to a price, and an Arabic text, which reads as before.
    const QString price = QStringLiteral("1 234,50 DH");
    EXPECT_NE(drawn(Qt::RightToLeft, [&](QPainter& p, const QRectF& r) { p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, price); }),
        drawn(Qt::LeftToRight, [&](QPainter& p, const QRectF& r) { p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, price); }));
    const QString arabic = QStringLiteral("طاجين 2");
    EXPECT_EQ(drawn(Qt::RightToLeft, [&](QPainter& p, const QRectF& r) { CellMirror::drawTextAsPlaced(p, r, Qt::AlignLeft | Qt::AlignVCenter, arabic); }),
        drawn(Qt::RightToLeft, [&](QPainter& p, const QRectF& r) { p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, arabic); }));
}
