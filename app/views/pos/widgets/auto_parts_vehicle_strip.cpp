#include "views/pos/widgets/auto_parts_vehicle_strip.h"

#include "views/pos/widgets/auto_parts_lookup_state.h"

AutoPartsVehicleStrip::AutoPartsVehicleStrip(AutoPartsLookupState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
{
    setObjectName(QStringLiteral("AutoPartsVehicleStrip"));
}
