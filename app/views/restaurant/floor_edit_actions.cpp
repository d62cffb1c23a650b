#include "views/restaurant/floor_edit_actions.h"

#include "views/restaurant/floor_plan_workspace.h"

namespace FloorEditActions {

QSizeF sizeForPreset(TableShape, int)
{
    return QSizeF(112, 112);
}

int presetOf(const RestaurantTable&)
{
    return 1;
}

void autoArrange(FloorPlanWorkspace&, const Floor&, const QList<RestaurantTable>&)
{
}

void quickAddLeisureTable(FloorPlanWorkspace&, const Floor&, const QList<RestaurantTable>&, TableKind)
{
}

} // namespace FloorEditActions
