/*
 * Works in two passes: QTextLayout first finds where the lines break, then each line is drawn from
 * its recorded span, one font height below the last. The layout itself is never drawn, which lets
 * the last line be replaced by an elided one.
 */
#include "views/widgets/wrapped_text.h"

#include <QFontMetricsF>
#include <QList>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include "views/widgets/cell_mirror.h"

double WrappedText::paint(QPainter& p, const QRectF& rect, const QString& text, const QFont& font, const QColor& ink, int maxLines)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const QFontMetricsF metrics(font);
    double y = 0;
    int lines = 0;
    QList<QPair<int, int>> spans;
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(rect.width());
        spans.append({line.textStart(), line.textLength()});
        if (++lines >= maxLines)
            break;
    }
    layout.endLayout();
    p.save();
    p.setFont(font);
    p.setPen(ink);
    for (int i = 0; i < spans.size(); ++i) {
        // The last span is widened to the end of the text, so the elision sees what did not fit:
        // with maxLines 2 and text for three lines, the second part holds lines two and three.
        QString part = text.mid(spans.at(i).first, i == spans.size() - 1 ? -1 : spans.at(i).second).trimmed();
        if (i == spans.size() - 1)
            part = metrics.elidedText(part, Qt::ElideRight, rect.width());
        // The first line is drawn even in a rect too short for it; the half pixel absorbs
        // rounding.
        if (y + metrics.height() > rect.height() + 0.5 && i > 0)
            break;
        CellMirror::drawText(p, QRectF(rect.left(), rect.top() + y, rect.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, part);
        y += metrics.height();
    }
    p.restore();
    return y;
}
