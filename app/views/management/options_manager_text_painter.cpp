#include "views/management/options_manager_text_painter.h"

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
    p->setLayoutDirection(option.direction);
}

} // namespace

void line(QPainter* p, const QStyleOptionViewItem& option, const QRect& logical, bool leading, const QString& text)
{
    const bool leftEdge = leading == (option.direction == Qt::LeftToRight);
    const Qt::Alignment align = Qt::AlignAbsolute | Qt::AlignVCenter | (leftEdge ? Qt::AlignLeft : Qt::AlignRight);
    inTextDirection(p, option, text, [&] { p->drawText(ManagementCardPainter::shown(option, logical), int(align), text); });
}

void chip(QPainter* p, const QStyleOptionViewItem& option, const QRect& logical, const QString& text, const QColor& colour, const QFont& font)
{
    inTextDirection(p, option, text, [&] { ManagementCardPainter::drawChip(*p, ManagementCardPainter::shown(option, logical), text, colour, font); });
}

} // namespace OptionsManagerTextPainter
