#include "views/restaurant/floor_architect_toolbar.h"

#include "views/restaurant/floor_plan_workspace.h"

FloorArchitectToolbar::FloorArchitectToolbar(FloorPlanWorkspace& workspace, QWidget* parent)
    : QWidget(parent)
    , _workspace(workspace)
{
    setObjectName(QStringLiteral("floorArchitectToolbar"));
}

void FloorArchitectToolbar::refresh()
{
}
