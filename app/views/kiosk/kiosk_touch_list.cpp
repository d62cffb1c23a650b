/*
 * Configures a list view for touch and ties its repainting to the shared product picture source.
 */
#include "views/kiosk/kiosk_touch_list.h"

#include <QListView>
#include <QScroller>

#include "views/widgets/product_image_widget_source.h"

void setUpKioskTouchList(QListView* view)
{
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setFrameShape(QFrame::NoFrame);
    // A scroll bar would take a column's worth of width away.
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolling by whole items would make a drag jump from row to row.
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    view->viewport()->setAutoFillBackground(false);
    QScroller::grabGesture(view->viewport(), QScroller::TouchGesture);
    // The viewport is the receiver, so the connection ends with it; an arriving picture repaints
    // the whole visible area.
    QObject::connect(&ProductImageSource::instance(), &ProductImageSource::imageChanged, view->viewport(),
                     qOverload<>(&QWidget::update));
}
