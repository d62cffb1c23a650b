#include "views/widgets/eliding_label.h"

#include <QPainter>
#include <QStyle>

QString ElidingLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void ElidingLabel::paintEvent(QPaintEvent* event)
{
    const QString shown = shownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // A French text cut short keeps its ellipsis after its words: laid out in an Arabic
    // painter's direction, the ellipsis would open the line, as if the text's start were missing.
    const int direction = text().isRightToLeft() ? 0 : int(Qt::TextForceLeftToRight);
    style()->drawItemText(&painter, contentsRect(), int(QStyle::visualAlignment(layoutDirection(), alignment())) | direction, palette(), isEnabled(),
                          shown, foregroundRole());
}
