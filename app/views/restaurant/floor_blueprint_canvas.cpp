#include "views/restaurant/floor_blueprint_canvas.h"

#include "views/restaurant/floor_plan_workspace.h"

FloorBlueprintCanvas::FloorBlueprintCanvas(FloorPlanWorkspace& workspace, QWidget* parent)
    : QWidget(parent)
    , _workspace(workspace)
{
    setObjectName(QStringLiteral("floorBlueprintCanvas"));
}

void FloorBlueprintCanvas::refresh()
{
    update();
}
