#include "views/pos/widgets/auto_parts_make_model_tab.h"

#include "views/pos/widgets/auto_parts_lookup_state.h"

AutoPartsMakeModelTab::AutoPartsMakeModelTab(AutoPartsLookupState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
{
    setObjectName(QStringLiteral("AutoPartsMakeModelTab"));
}
