#include "views/pos/widgets/auto_parts_reference_tab.h"

#include "views/pos/widgets/auto_parts_lookup_state.h"

AutoPartsReferenceTab::AutoPartsReferenceTab(AutoPartsLookupState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
{
    setObjectName(QStringLiteral("AutoPartsReferenceTab"));
}
