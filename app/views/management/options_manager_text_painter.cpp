/*
 * Draws single lines and rows of badges on cards that may be mirrored. Rectangles are computed
 * left to right, ManagementCardPainter::shown maps them to the row's real side, and the painter
 * takes the text's direction only for the length of one draw.
 */
#include "views/management/options_manager_text_painter.h"

#include <algorithm>

#include <QPainter>
#include <QStyleOptionViewItem>

#include "views/management/management_card_painter.h"

namespace OptionsManagerTextPainter {

namespace {

// Runs `draw` with the painter in the text's own direction, then back in the row's.
template <typename Draw>
void inTextDirection(QPainter* p, const QStyleOptionViewItem& option, const QString& text, Draw draw)
{
    p->setLayoutDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    draw();
    // Set to the row's direction, not to whatever the painter had before the call.
    p->setLayoutDirection(option.direction);
}

} // namespace

void line(QPainter* p, const QStyleOptionViewItem& option, const QRect& logical, bool leading, const QString& text)
{
    // In a right-to-left row the leading edge is the right one, so there it is trailing text that
    // goes left.
    const bool leftEdge = leading == (option.direction == Qt::LeftToRight);
    // AlignAbsolute stops Qt from swapping left and right when the painter's direction is
    // right-to-left.
    const Qt::Alignment align = Qt::AlignAbsolute | Qt::AlignVCenter | (leftEdge ? Qt::AlignLeft : Qt::AlignRight);
    inTextDirection(p, option, text, [&] { p->drawText(ManagementCardPainter::shown(option, logical), int(align), text); });
}

void chips(QPainter* p, const QStyleOptionViewItem& option, QPoint at, int right, int height, int extra,
           const QList<std::pair<QString, QColor>>& badges)
{
    const QFont font = ManagementCardPainter::chipFont(option.font);
    int x = at.x();
    for (const auto& [text, colour] : badges) {
        // With 40 px left, a 60 px badge is cut to 40; with 20 px left, the loop ends.
        const int width = std::min(ManagementCardPainter::chipWidth(text, option.font, extra), right - x);
        if (width < 24)
            break;
        // A badge cut short keeps 8 px less padding around its text than a whole one.
        const QString shownText = QFontMetrics(font).elidedText(text, Qt::ElideRight, width - extra + 8);
        const QRect logical(x, at.y(), width, height);
        inTextDirection(p, option, shownText, [&] {
            ManagementCardPainter::drawChip(*p, ManagementCardPainter::shown(option, logical), shownText, colour, font);
        });
        x += width + 6;
    }
}

} // namespace OptionsManagerTextPainter
