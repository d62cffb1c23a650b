#include "views/pos/widgets/auto_parts_vin_tab.h"

#include "views/pos/widgets/auto_parts_lookup_state.h"

AutoPartsVinTab::AutoPartsVinTab(AutoPartsLookupState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
{
    setObjectName(QStringLiteral("AutoPartsVinTab"));
}
