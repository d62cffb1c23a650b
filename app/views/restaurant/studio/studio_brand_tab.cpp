#include "views/restaurant/studio/studio_brand_tab.h"

#include "views/restaurant/studio/studio_state.h"

StudioBrandTab::StudioBrandTab(VisualIdentityStudioState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
{
    setObjectName(QStringLiteral("StudioBrandTab"));
}
