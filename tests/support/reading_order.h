#pragma once

#include <QAbstractButton>
#include <QGlyphRun>
#include <QRawFont>
#include <QStringList>
#include <QGuiApplication>
#include <QImage>
#include <QTextLayout>
#include <QWidget>

#include <limits>
#include <utility>

#include "picture_ink.h"

// How a French text of a screen comes out under Arabic, where the painter's
// paragraph runs right to left: the order its words are drawn in, and the side its ink takes.
namespace ReadingOrder {

// Where `part` of `text` starts when drawn in `direction` (the left edge of its glyphs).
inline double drawnAt(const QString& text, const QFont& font, Qt::LayoutDirection direction, const QString& part)
{
    const qsizetype from = text.indexOf(part);
    if (from < 0)
        return std::numeric_limits<double>::quiet_NaN();
    QTextLayout shaped(text, font);
    QTextOption option;
    option.setTextDirection(direction);
    shaped.setTextOption(option);
    shaped.beginLayout();
    shaped.createLine();
    shaped.endLayout();
    double left = std::numeric_limits<double>::max();
    for (const QGlyphRun& run : shaped.glyphRuns(int(from), int(part.size())))
        left = std::min(left, run.boundingRect().left());
    return left;
}

// Where `part` of a button's text starts, drawn as a paragraph of the button's own direction.
inline double drawnAt(const QAbstractButton* button, const QString& part)
{
    return drawnAt(button->text(), button->font(), button->layoutDirection(), part);
}

// The faces that draw `length` characters of `text` from `from` (the whole text by default) in
// `font`: which of a font's families really draws a word.
inline QStringList facesDrawing(const QString& text, const QFont& font, int from = -1, int length = -1)
{
    QTextLayout shaped(text, font);
    shaped.beginLayout();
    shaped.createLine();
    shaped.endLayout();
    QStringList faces;
    for (const QGlyphRun& run : shaped.glyphRuns(from, length))
        if (!faces.contains(run.rawFont().familyName()))
            faces << run.rawFont().familyName();
    return faces;
}

// True when the button draws `first` to the left of `then`, as French reads. A painter runs its
// paragraphs in the application's direction, whatever the button's own.
inline bool drawsBefore(const QString& text, const QFont& font, const QString& first, const QString& then)
{
    const Qt::LayoutDirection painter = QGuiApplication::layoutDirection();
    return drawnAt(text, font, painter, first) < drawnAt(text, font, painter, then);
}

inline bool drawsBefore(const QAbstractButton* button, const QString& first, const QString& then)
{
    return drawsBefore(button->text(), button->font(), first, then);
}

// The middle column of the ink `widget` shows, from its left edge; -1 when it shows none. The
// widget is taken from its window, over the ground it is painted on, read at its top right corner.
inline double inkMiddle(QWidget* widget)
{
    QWidget* window = widget->window();
    const QImage shot = window->grab(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size())).toImage();
    const auto [first, last] = TestSupport::inkColumns(shot, shot.pixelColor(shot.width() - 1, 0), shot.rect());
    return first < 0 ? -1 : (first + last) / 2.0;
}

// The columns where `widget` shows ink in the picture of `top`, which holds it, in `top`'s
// coordinates, over the ground read just before the widget's left edge; {-1, -1} when none.
inline std::pair<int, int> inkColumnsIn(QWidget* top, QWidget* widget, int threshold)
{
    const QImage shot = top->grab().toImage();
    const QRect box(widget->mapTo(top, QPoint(0, 0)), widget->size());
    return TestSupport::inkColumns(shot, shot.pixelColor(box.left() - 1, box.center().y()), box, threshold);
}

// The widths of the ink on either side of the widest blank gap inside `box` (the space between
// the words of "36,00 DH"): {0, 0} when the box holds no gap.
inline std::pair<int, int> inkAroundGap(const QImage& shot, const QColor& fill, const QRect& box)
{
    const auto [first, last] = TestSupport::inkColumns(shot, fill, box);
    if (first < 0)
        return {0, 0};
    int gapFrom = -1;
    int gapWidth = 0;
    int runFrom = -1;
    for (int x = first; x <= last; ++x) {
        const bool blank = TestSupport::inkColumns(shot, fill, QRect(x, box.top(), 1, box.height())).first < 0;
        if (blank && runFrom < 0)
            runFrom = x;
        if (!blank && runFrom >= 0) {
            if (x - runFrom > gapWidth) {
                gapWidth = x - runFrom;
                gapFrom = runFrom;
            }
            runFrom = -1;
        }
    }
    if (gapFrom < 0)
        return {0, 0};
    return {gapFrom - first, last - (gapFrom + gapWidth) + 1};
}

} // namespace ReadingOrder
