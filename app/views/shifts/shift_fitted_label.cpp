/*
 * Draws a single line of text at the largest pixel size that fits the label's width. paintEvent
 * takes its font from _fittedFont and its text from shownText, and both work from the current
 * width, so nothing is cached and a resize needs no extra step.
 */
#include "views/shifts/shift_fitted_label.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QStyle>

namespace {

constexpr int kSmallestPixels = 9;

// A font set in points reports a pixel size of -1, so the size is estimated from its height: 20
// gives 16.
int pixelSizeOf(const QFont& font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return std::max(kSmallestPixels, int(std::lround(QFontMetricsF(font).height() * 0.8)));
}

} // namespace

ShiftFittedLabel::ShiftFittedLabel(QWidget* parent)
    : QLabel(parent)
{
}

QSize ShiftFittedLabel::minimumSizeHint() const
{
    QSize hint = QLabel::minimumSizeHint();
    // QLabel would ask for the whole text's width, and the layout could then never make the label
    // narrow enough to shrink its font.
    hint.setWidth(std::min(hint.width(), 40));
    return hint;
}

QFont ShiftFittedLabel::_fittedFont() const
{
    QFont fitted = font();
    if (_elides)
        return fitted;
    const int room = contentsRect().width();
    const int base = pixelSizeOf(fitted);
    fitted.setPixelSize(base);
    const qreal needed = QFontMetricsF(fitted).horizontalAdvance(text());
    if (room <= 0 || needed <= room)
        return fitted;
    // Scales by the ratio: 16 px needing 200 in a room of 150 gives 12.
    int size = std::max(kSmallestPixels, int(std::floor(base * room / needed)));
    fitted.setPixelSize(size);
    // Hinting does not scale exactly: step down until it fits.
    while (size > kSmallestPixels && QFontMetricsF(fitted).horizontalAdvance(text()) > room)
        fitted.setPixelSize(--size);
    return fitted;
}

int ShiftFittedLabel::fittedPixelSize() const
{
    return _fittedFont().pixelSize();
}

QString ShiftFittedLabel::shownText() const
{
    if (!_elides)
        return text();
    return QFontMetrics(font()).elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void ShiftFittedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(_fittedFont());
    painter.setPen(palette().color(foregroundRole()));
    // Placed as the widget's direction says, written in the text's own direction (an amount
    // stays "80,00 DH" in an Arabic layout).
    const Qt::Alignment placed = QStyle::visualAlignment(layoutDirection(), alignment());
    const QString shown = shownText();
    painter.setLayoutDirection(shown.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    painter.drawText(contentsRect(), int(placed | Qt::AlignAbsolute) | Qt::TextSingleLine, shown);
}
