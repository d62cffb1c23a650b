#include "views/restaurant/floor_inspector_panel.h"

#include "views/restaurant/floor_plan_workspace.h"

FloorInspectorPanel::FloorInspectorPanel(FloorPlanWorkspace& workspace, QWidget* parent)
    : QWidget(parent)
    , _workspace(workspace)
{
    setObjectName(QStringLiteral("floorInspectorPanel"));
}

void FloorInspectorPanel::setBottomSheet(bool bottomSheet)
{
    _bottomSheet = bottomSheet;
}

void FloorInspectorPanel::refresh()
{
}
