#pragma once

#include <functional>

#include <QSize>
#include <QWidget>

#include "providers/restaurant_provider.h"
#include "views/restaurant/floor_plan_workspace.h"

// What the floor plan view does for its parts, done by hand in their tests.
namespace FloorPlanTesting {

// The frame the view hands its workspace at a redraw: the floor on show, its tables, the
// selected table and the ready sets.
inline FloorPlanFrame frameOf(const RestaurantProvider& restaurant, const FloorPlanReadySets& ready)
{
    FloorPlanFrame frame;
    frame.floor = restaurant.selectedFloor();
    frame.shown = restaurant.tablesForSelectedFloor();
    frame.selected = restaurant.selectedTable();
    frame.ready = ready;
    return frame;
}

// Shows `part` as a window of `size`, `sync` run again whenever the workspace or the
// restaurant change.
inline void showAsWindow(QWidget* part, QSize size, FloorPlanWorkspace& workspace, RestaurantProvider& restaurant,
    const std::function<void()>& sync)
{
    part->setWindowFlag(Qt::Window);
    part->resize(size);
    part->show();
    QObject::connect(&workspace, &FloorPlanWorkspace::changed, part, sync);
    QObject::connect(&restaurant, &RestaurantProvider::changed, part, sync);
}

} // namespace FloorPlanTesting
