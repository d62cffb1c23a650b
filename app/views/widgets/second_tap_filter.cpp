#include "views/widgets/second_tap_filter.h"

#include <utility>

#include <QAbstractItemView>
#include <QEvent>

SecondTapFilter::SecondTapFilter(QAbstractItemView* view)
    : QObject(view)
{
    view->viewport()->installEventFilter(this);
}

bool SecondTapFilter::takeSecondTap()
{
    return std::exchange(_secondTap, false);
}

bool SecondTapFilter::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport sees the real events before the view; the press the view makes of a double
    // click does not come through here. Any real press ends the double tap.
    if (event->type() == QEvent::MouseButtonDblClick)
        _secondTap = true;
    else if (event->type() == QEvent::MouseButtonPress)
        _secondTap = false;
    return QObject::eventFilter(watched, event);
}
