/*
 * Lays out the payment choices in a row or a stack according to width, and draws a turning ring
 * that shows work in progress. The choices' height request and their arrangement use the same
 * width limit, so a parent layout reserves the height that the arrangement needs.
 */
#include "views/kiosk/kiosk_payment_widgets.h"

#include <QBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>

KioskPaymentChoices::KioskPaymentChoices(QWidget* parent)
    : QWidget(parent)
    , _layout(new QBoxLayout(QBoxLayout::TopToBottom, this))
{
    setObjectName(QStringLiteral("kioskPaymentChoices"));
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(18);
}

void KioskPaymentChoices::setChoices(const QList<QWidget*>& choices)
{
    for (QWidget* old : std::as_const(_choices)) {
        _layout->removeWidget(old);
        // Deletion waits for the event loop, so a card may be replaced while its own click is
        // still being handled.
        old->deleteLater();
    }
    _choices = choices;
    for (QWidget* choice : choices)
        _layout->addWidget(choice, 1);
    // New choices need not cause a resize, so the arrangement is checked here too.
    arrange(width());
}

bool KioskPaymentChoices::isSideBySide() const
{
    return _layout->direction() == QBoxLayout::LeftToRight || _layout->direction() == QBoxLayout::RightToLeft;
}

int KioskPaymentChoices::heightForWidth(int width) const
{
    int tallest = 0;
    int total = 0;
    for (const QWidget* choice : _choices) {
        const int h = std::max(choice->minimumSizeHint().height(), choice->minimumHeight());
        tallest = std::max(tallest, h);
        total += h;
    }
    // Two choices of 200 need 200 at a width of 560, but 200 + 200 + 18 = 418 at 559. Fewer than
    // two never need the spacing term, which would be negative for an empty list.
    if (_choices.size() < 2 || width >= kSideBySideWidth)
        return tallest;
    return total + _layout->spacing() * int(_choices.size() - 1);
}

void KioskPaymentChoices::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

void KioskPaymentChoices::arrange(int width)
{
    // The box follows the interface's direction, so the first choice leads in Arabic too.
    const QBoxLayout::Direction wanted = width >= kSideBySideWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // A change of direction changes the height needed, so the parent layout is told. Skipping it
    // otherwise avoids a new layout pass on each resize.
    if (_layout->direction() != wanted) {
        _layout->setDirection(wanted);
        updateGeometry();
    }
}

KioskProgressRing::KioskProgressRing(const QColor& colour, int side, QWidget* parent)
    : QWidget(parent)
    , _colour(colour)
    , _timer(new QTimer(this))
{
    setObjectName(QStringLiteral("kioskProgressRing"));
    setFixedSize(side, side);
    _timer->setInterval(40);
    connect(_timer, &QTimer::timeout, this, [this] {
        // 18 degrees every 40 ms makes a full turn in 20 ticks, or 800 ms.
        _angle = (_angle + 18) % 360;
        update();
    });
}

void KioskProgressRing::setColour(const QColor& colour)
{
    _colour = colour;
    update();
}

void KioskProgressRing::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A side of 56 gives a stroke of about 4.7; below 36 the minimum of 3 applies. The pen is
    // centred on the outline, so the inset keeps its outer half inside the widget.
    const qreal stroke = std::max(3.0, width() / 12.0);
    const QRectF box = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    QColor track = _colour;
    track.setAlphaF(0.18f);
    p.setPen(QPen(track, stroke));
    p.drawEllipse(box);
    p.setPen(QPen(_colour, stroke, Qt::SolidLine, Qt::RoundCap));
    // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. The negated
    // start makes the 100 degree arc turn clockwise: an angle of 90 starts it at six o'clock.
    p.drawArc(box, -_angle * 16, 100 * 16);
}

void KioskProgressRing::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    _timer->start();
}

void KioskProgressRing::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    _timer->stop();
}
