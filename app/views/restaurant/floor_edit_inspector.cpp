#include "views/restaurant/floor_edit_inspector.h"

#include "views/restaurant/floor_plan_workspace.h"

FloorEditInspector::FloorEditInspector(FloorPlanWorkspace& workspace, QWidget* parent)
    : QWidget(parent)
    , _workspace(workspace)
{
    setObjectName(QStringLiteral("floorEditInspector"));
}

void FloorEditInspector::refresh()
{
}
