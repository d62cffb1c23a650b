#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <cstdlib>
#include <utility>
#include <vector>

namespace TestSupport {

// The columns of `box` in `shot` holding ink: pixels whose colour is far from `fill`, the
// background they were painted on. {-1, -1} when the box holds none. Tells where a text or an
// icon was really painted, which a widget's geometry does not (a painter's alignment, a bidi
// run, an icon's side).
inline std::pair<int, int> inkColumns(const QImage& shot, const QColor& fill, const QRect& box, int threshold = 160)
{
    int first = -1;
    int last = -1;
    const QRect within = box.intersected(shot.rect());
    for (int x = within.left(); x <= within.right(); ++x)
        for (int y = within.top(); y <= within.bottom(); ++y) {
            const QColor c = shot.pixelColor(x, y);
            if (std::abs(c.red() - fill.red()) + std::abs(c.green() - fill.green()) + std::abs(c.blue() - fill.blue()) > threshold) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    return {first, last};
}

// The runs of columns of `band` holding ink, the letters of a word and the words of a line run
// together (gaps up to 8 px): where each text, icon and button of a row was really painted,
// whichever way its letters face.
inline std::vector<std::pair<int, int>> inkRuns(const QImage& shot, const QColor& fill, const QRect& band)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = band.left(); x <= band.right(); ++x) {
        if (inkColumns(shot, fill, QRect(x, band.top(), 1, band.height())).first < 0)
            continue;
        if (!runs.empty() && x - runs.back().second <= 8)
            runs.back().second = x;
        else
            runs.emplace_back(x, x);
    }
    return runs;
}

} // namespace TestSupport
