#include "views/restaurant/floor_table_inspector_card.h"

#include "views/restaurant/floor_plan_workspace.h"

FloorTableInspectorCard::FloorTableInspectorCard(FloorPlanWorkspace& workspace, QWidget* parent)
    : QWidget(parent)
    , _workspace(workspace)
{
    setObjectName(QStringLiteral("floorTableInspectorCard"));
}

void FloorTableInspectorCard::showTable(const RestaurantTable&, bool)
{
}

QString FloorTableInspectorCard::formatElapsedLong(qint64 minutes)
{
    return QString::number(minutes);
}
