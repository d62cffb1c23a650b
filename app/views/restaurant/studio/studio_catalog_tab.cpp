#include "views/restaurant/studio/studio_catalog_tab.h"

#include "views/restaurant/studio/studio_state.h"

StudioCatalogTab::StudioCatalogTab(VisualIdentityStudioState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
{
    setObjectName(QStringLiteral("StudioCatalogTab"));
}
