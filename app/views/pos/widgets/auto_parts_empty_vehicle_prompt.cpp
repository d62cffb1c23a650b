#include "views/pos/widgets/auto_parts_empty_vehicle_prompt.h"

#include "views/pos/widgets/auto_parts_lookup_state.h"

AutoPartsEmptyVehiclePrompt::AutoPartsEmptyVehiclePrompt(AutoPartsLookupState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
{
    setObjectName(QStringLiteral("AutoPartsEmptyVehiclePrompt"));
}
