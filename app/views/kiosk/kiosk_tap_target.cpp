/*
 * Turns a left-button release or an activation key into clicked() and leaves other keys to
 * QWidget.
 */
#include "views/kiosk/kiosk_tap_target.h"

#include <QKeyEvent>
#include <QMouseEvent>

KioskTapTarget::KioskTapTarget(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void KioskTapTarget::mouseReleaseEvent(QMouseEvent* event)
{
    // The pressed widget also receives a release outside it, so sliding off before lifting cancels
    // the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void KioskTapTarget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        emit clicked();
    else
        QWidget::keyPressEvent(event);
}
