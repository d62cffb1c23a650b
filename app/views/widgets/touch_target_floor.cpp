#include "views/widgets/touch_target_floor.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

void TouchTargetFloor::installOnce()
{
    auto* app = QCoreApplication::instance();
    if (!app || app->property("kavriTouchTargetFloor").toBool())
        return;
    app->setProperty("kavriTouchTargetFloor", true);
    app->installEventFilter(new TouchTargetFloor(app));
}

namespace {

// The small buttons Qt places inside its own widgets (a field's clear and action icons, a tab
// bar's arrows, a tool bar's overflow) are laid out by that widget at the size it chooses.
bool isPartOfAQtWidget(const QObject* button)
{
    const QObject* parent = button->parent();
    return qobject_cast<const QLineEdit*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent)
        || qobject_cast<const QComboBox*>(parent) || qobject_cast<const QTabBar*>(parent)
        || (qobject_cast<const QToolBar*>(parent) && button->objectName() == u"qt_toolbar_ext_button");
}

} // namespace

bool TouchTargetFloor::eventFilter(QObject* watched, QEvent* event)
{
    // Polish comes once per widget, after the style has polished it: a size the screen gave
    // is in place by then and only raised, never past a maximum the screen fixed on purpose.
    if (event->type() == QEvent::Polish && (qobject_cast<QPushButton*>(watched) || qobject_cast<QToolButton*>(watched))
        && !isPartOfAQtWidget(watched)) {
        auto* button = static_cast<QWidget*>(watched);
        const int width = std::min(std::max(button->minimumWidth(), kSide), button->maximumWidth());
        const int height = std::min(std::max(button->minimumHeight(), kSide), button->maximumHeight());
        if (width != button->minimumWidth() || height != button->minimumHeight())
            button->setMinimumSize(width, height);
    }
    return QObject::eventFilter(watched, event);
}
