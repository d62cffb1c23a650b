/*
 * Cuts the text into the lines the width has room for and paints those. The cut is made in one
 * place, shownLines(); the height and the painting both rest on it, so the measured height matches
 * what is drawn at the same width. With a maximum of 0 the sizes are left to QLabel and only the
 * painting can differ.
 */
#include "views/widgets/eliding_label.h"

#include <algorithm>

#include <QPainter>
#include <QStyle>
#include <QTextLayout>

void ElidingLabel::setMaximumLines(int lines)
{
    // A negative count becomes 0, the one-line mode. The height depends on this value, so the
    // layout has to ask again as well as repaint.
    _maximumLines = std::max(0, lines);
    setWordWrap(_maximumLines > 0);
    updateGeometry();
    update();
}

QStringList ElidingLabel::shownLines(int width) const
{
    const QFontMetrics metrics = fontMetrics();
    if (_maximumLines == 0)
        return { metrics.elidedText(text(), Qt::ElideRight, width) };
    QStringList lines;
    const QString whole = text();
    QTextLayout layout(whole, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // With a maximum of 2, the first line is kept as laid out; the second finds one line
        // already in the list and gets all the remaining text. simplified() turns any line break
        // in that remainder into a space, so it stays one line.
        if (int(lines.size()) == _maximumLines - 1) {
            // The last line room allows takes the rest of the text, cut to fit.
            lines << metrics.elidedText(whole.mid(line.textStart()).simplified(), Qt::ElideRight, width);
            break;
        }
        lines << whole.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

QString ElidingLabel::shownText() const
{
    return shownLines(contentsRect().width()).join(u'\n');
}

int ElidingLabel::heightForWidth(int width) const
{
    if (_maximumLines == 0)
        return QLabel::heightForWidth(width);
    const QMargins margins = contentsMargins();
    const int lines = int(shownLines(width - margins.left() - margins.right()).size());
    return std::max(1, lines) * fontMetrics().lineSpacing() + margins.top() + margins.bottom();
}

QSize ElidingLabel::sizeHint() const
{
    const QSize hint = QLabel::sizeHint();
    if (_maximumLines == 0)
        return hint;
    // QLabel's own height would count every wrapped line, past the maximum too, so it is worked
    // out again for the hinted width.
    return { hint.width(), heightForWidth(hint.width()) };
}

QSize ElidingLabel::minimumSizeHint() const
{
    const QSize hint = QLabel::minimumSizeHint();
    if (_maximumLines == 0)
        return hint;
    const QMargins margins = contentsMargins();
    return { hint.width(), std::min(hint.height(), _maximumLines * fontMetrics().lineSpacing() + margins.top() + margins.bottom()) };
}

void ElidingLabel::paintEvent(QPaintEvent* event)
{
    const QString shown = shownText();
    if (shown == text() && _maximumLines == 0) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // A French text cut short keeps its ellipsis after its words: laid out in an Arabic
    // painter's direction, the ellipsis would open the line, as if the text's start were missing.
    const int direction = text().isRightToLeft() ? 0 : int(Qt::TextForceLeftToRight);
    // No word-wrap flag is passed: wrapped text breaks only where shownText() put its "\n".
    style()->drawItemText(&painter, contentsRect(), int(QStyle::visualAlignment(layoutDirection(), alignment())) | direction, palette(), isEnabled(),
                          shown, foregroundRole());
}
