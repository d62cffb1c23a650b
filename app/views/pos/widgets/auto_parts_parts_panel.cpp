#include "views/pos/widgets/auto_parts_parts_panel.h"

#include "views/pos/widgets/auto_parts_lookup_state.h"

AutoPartsPartsPanel::AutoPartsPartsPanel(AutoPartsLookupState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
{
    setObjectName(QStringLiteral("AutoPartsPartsPanel"));
}
